// The CAN item against a fixture that takes new port codes when "Sarn下发控制使能开关" carries
// SarnC_PARA4 = 86, and a board that answers each port's probe 0x55 with its reply on the port's status
// channel.
#include <gtest/gtest.h>

#include <array>

#include "SarnTest/items/cantest.h"
#include "SarnTest/signalaccess.h"
#include "SarnTest/testplan.h"
#include "tests/sarntest/items/itemboard.h"

using namespace sarntest;

namespace {

// Runs RunCanTest against a simulated fixture and board whose channels live in one shared table.
// The constructor points the channel roles at those channels, Plan fills the global item list, and
// Board plays both the fixture that holds the port codes and the ports that reply to probes. A
// case sets the plan, codes and flags before the run, because Board reads them while the item
// polls. It then checks the result, the console transcript, the report or the number of code
// writes.
std::string CanConfig()
{
    return SendChannel("SarnC_SysCfg", {"SarnC_CAN0BUAD", "SarnC_CAN1BUAD", "SarnC_CAN2BUAD"}) +
           RecvChannel("SarnS_SysCfg", {"SarnS_CAN0BUAD", "SarnS_CAN1BUAD", "SarnS_CAN2BUAD"}) +
           SendChannel("Sarn下发控制使能开关", {"SarnC_PARA4"}) +
           SendChannel("CAN控制", {"探测1", "探测2", "探测3", "探测4", "探测5"}) +
           RecvChannel("CAN1状态", {"回复1"}) + RecvChannel("CAN2状态", {"回复2"}) +
           RecvChannel("CAN3状态", {"回复3"}) + RecvChannel("CAN4状态", {"回复4"});
}

class CanTest : public ItemBoardTest {
protected:
    CanTest() : ItemBoardTest(CanConfig())
    {
        const ChannelRole roles[] = {ROLE_CAN1_TEST_STATUS, ROLE_CAN2_TEST_STATUS, ROLE_CAN3_TEST_STATUS,
                                     ROLE_CAN4_TEST_STATUS};
        for (int i = 0; i < 4; ++i)
            g_ChannelRoles.entries[roles[i]].value = "CAN" + std::to_string(i + 1) + "状态";
        g_ChannelRoles.entries[ROLE_CAN_TEST_CONTROL].value = "CAN控制";
        // Code 2 stands for a planned rate of 250, so plans at 250 need no write. The rate case
        // below shows 500 going with 4 and 125 with 1.
        for (int p = 0; p < 3; ++p)
            codes[p] = 2;
    }
    // Lines "name=reply,probe,baud,port".
    void Plan(std::initializer_list<std::array<std::string, 5>> lines)
    {
        // The list is stored by column, so entry i of names, texts[0..2] and numbers[0] together
        // make one plan line. Clearing and reassigning the columns lets a test call Plan a second
        // time without keeping old lines.
        ConfigItemList& items = g_CanTest.items;
        items.Clear();
        items.count = (uint32_t)lines.size();
        items.texts.assign(3, {});
        items.numbers.assign(1, {});
        for (const auto& l : lines) {
            items.names.push_back(l[0]);
            items.texts[0].push_back(l[1]);
            items.texts[1].push_back(l[2]);
            items.numbers[0].push_back(std::stoi(l[3]));
            items.texts[2].push_back(l[4]);
        }
    }
    void Board(uint64_t) override
    {
        const char* status[] = {"SarnS_CAN0BUAD", "SarnS_CAN1BUAD", "SarnS_CAN2BUAD"};
        const char* command[] = {"SarnC_CAN0BUAD", "SarnC_CAN1BUAD", "SarnC_CAN2BUAD"};
        // New codes are taken when both channels are requested in the same call and the switch
        // signal reads 86; codes sent without the switch change nothing.
        if (Requested("Sarn下发控制使能开关") && Value("SarnC_PARA4") == 86 && Requested("SarnC_SysCfg") &&
            fixtureTakesCodes) {
            ++applied;
            for (int p = 0; p < 3; ++p)
                codes[p] = Value(command[p]);
            // Without this, the request would still stand at the next call and applied would count
            // one write many times.
            table.Ch("Sarn下发控制使能开关").sendEnable = 0;  // taken once
        }
        // The codes are published on every call, also when a write was ignored, so a fixture that
        // refuses reads back its old codes.
        for (int p = 0; p < 3; ++p)
            Set(status[p], codes[p]);
        Answer("SarnS_SysCfg");
        for (int i = 1; i <= 4; ++i) {
            const std::string probe = "探测" + std::to_string(i), ch = "CAN" + std::to_string(i) + "状态";
            // A port replies only while the control channel and its own status channel are both
            // requested, so probing port 1 never produces a reply on port 2.
            if (Requested("CAN控制") && Value(probe.c_str()) == 0x55 && Requested(ch.c_str()) && answers) {
                Set(("回复" + std::to_string(i)).c_str(), i == badPort ? 0xA4 : 0xA5);
                Receive(ch.c_str());
            }
        }
    }
    uint32_t codes[3];
    int applied = 0;
    bool fixtureTakesCodes = true;
    bool answers = true;
    // 0 means no bad port, since the reply loop counts from 1.
    int badPort = 0;
};

TEST_F(CanTest, PortsAtTheirRatesNeedNoFixtureWriteAndEveryPortAnswers)
{
    Plan({{"CAN1", "回复1", "探测1", "250", "CAN0"}, {"CAN2", "回复2", "探测2", "250", "CAN1"}});
    const uint64_t start = Now();
    EXPECT_TRUE(RunCanTest(1));
    EXPECT_LT(Now() - start, 5000u) << "no 5000 ms wait";
    EXPECT_EQ(0, applied);
    EXPECT_EQ(">>>CAN检测开始...\n<2>         CAN1测试成功\n<7><2>         CAN2测试成功\n<7>", console.transcript);
    EXPECT_EQ("\n\n>>>CAN功能测试:\n        测试依据： 被测板能够检测到探测帧，并回复指定报文\n"
              "        测试结果： CAN1测试成功\n        测试结果： CAN2测试成功\n",
              Report());
    EXPECT_EQ(0, table.Ch("CAN1状态").sendEnable);
    EXPECT_EQ(0, table.Ch("CAN控制").sendEnable);
}

TEST_F(CanTest, ANewRateIsWrittenAndAPortNoLineNamesKeepsItsCode)
{
    // Differs from the starting code 2, so a write that put port 2 back to a default would be
    // noticed.
    codes[2] = 4;
    Plan({{"CAN1", "回复1", "探测1", "500", "CAN0"}, {"CAN2", "回复2", "探测2", "125", "CAN1"}});
    EXPECT_TRUE(RunCanTest(1));
    EXPECT_EQ(1, applied);
    EXPECT_EQ(4u, codes[0]);
    EXPECT_EQ(1u, codes[1]);
    EXPECT_EQ(4u, codes[2]) << "written back unchanged";
}

TEST_F(CanTest, AFixtureThatKeepsItsRatesFailsTheItemButThePortsAreStillTested)
{
    fixtureTakesCodes = false;
    // 125 needs code 1 but the fixture stays at 2; the item fails on that alone, as the port
    // itself still replies 0xA5.
    Plan({{"CAN1", "回复1", "探测1", "125", "CAN0"}});
    EXPECT_FALSE(RunCanTest(1));
    EXPECT_NE(std::string::npos, console.transcript.find("CAN1测试成功"));
}

TEST_F(CanTest, ABadRateWarnsWithTheCanZeroTextAndLeavesThePort)
{
    Plan({{"CAN3", "回复1", "探测1", "1000", "CAN2"}});
    EXPECT_TRUE(RunCanTest(1));
    EXPECT_EQ(0u, console.transcript.find(">>>CAN检测开始...\n<4>        CAN0通道波特率设置不合理\n<7>"));
    EXPECT_EQ(0, applied);
}

TEST_F(CanTest, WrongReplySilentPortAndAFifthLine)
{
    badPort = 2;
    // Port 2 replies 0xA4 and is reported as failed, yet the later lines are still handled. Four
    // status roles are mapped, so the fifth line has no channel, although its reply signal exists.
    Plan({{"A", "回复1", "探测1", "250", "CAN0"},
          {"B", "回复2", "探测2", "250", "CAN0"},
          {"C", "回复3", "探测3", "250", "CAN0"},
          {"D", "回复4", "探测4", "250", "CAN0"},
          {"E", "回复1", "探测5", "250", "CAN0"}});
    EXPECT_FALSE(RunCanTest(1));
    const std::string& out = console.transcript;
    EXPECT_NE(std::string::npos, out.find("<2>         A测试成功\n<7><4>         B测试失败\n<7>"));
    EXPECT_NE(std::string::npos, out.find("<4>        没有E的测试通道，请核对CAN测试数量\n<7>"));
    EXPECT_EQ(std::string::npos, Report().find("没有E")) << "console only";

    answers = false;
    // Resetting the bad port leaves silence as the sole cause of the second failure, and it must
    // give the read-failure text, not the wrong-reply text.
    badPort = 0;
    Plan({{"A", "回复1", "探测1", "250", "CAN0"}});
    console.transcript.clear();
    EXPECT_FALSE(RunCanTest(1));
    EXPECT_NE(std::string::npos, console.transcript.find("<4>         A测试信息读取失败\n<7>"));
}

}  // namespace
