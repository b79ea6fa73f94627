// The core records of the test plan: channel roles, switches, order, debug channel, device information,
// and LoadConfig / FreeConfig over all records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/sarntest/plantestutil.h"
#include "SarnTest/testplan.h"

namespace {

// Loads plan files through the single record loaders and through LoadConfig, then compares the
// filled records and the printed messages with what the file should give. Small plans are written
// by the test that reads them, while full.ini and partial.ini are opened by name without being
// written here. The loader tests fill local records; the LoadConfig tests work on globals that
// outlive a test, so FreeConfig has to empty the lists between them. This message is shared by the
// tests that reach the stage comparison error directly and through LoadConfig.
const char kStageMessage[] =
    "INI_ERROR:区间比较起始号和比对长度必须成对出现，请检查SECTION[StageComparion区间]\n";

TEST(TestPlan, EveryCoreRecordStartsEmptyAndKeepsItsDefaults)
{
    // The file exists and can be parsed but has none of the core sections, so whatever the records
    // hold afterwards comes from their defaults and not from a failed open.
    WritePlanFile("other.ini", "[其他]\r\nx=1\r\n");
    CIniFile ini("other.ini");
    ChannelRoleConfig roles;
    DebugCommandConfig debug;
    TestSwitchConfig switches;
    TestOrderConfig order;
    DeviceInfoConfig info;
    LoadChannelRoles(ini, roles);
    LoadDebugChannel(ini, debug);
    LoadTestSwitches(ini, switches);
    LoadTestOrder(ini, order);
    EXPECT_TRUE(LoadDeviceInfo(ini, info));

    for (int r = 0; r < CHANNEL_ROLE_COUNT; r++) {
        EXPECT_EQ(roles.entries[r].key, "");
        EXPECT_EQ(roles.Channel((ChannelRole)r), "");
    }
    for (int i = 0; i < TEST_ITEM_COUNT; i++) {
        EXPECT_FALSE(switches.IsOn((TestItem)i));
        // Positions count from 1, and 21 is the last one tried; an item without an order entry
        // must match none of them.
        for (int p = 1; p <= 21; p++)
            EXPECT_FALSE(order.RunsAt((TestItem)i, p));
    }
    for (const ConfigIntEntry& e : debug.entries) {
        EXPECT_EQ(e.key, "");
        EXPECT_EQ(e.value, 0);
    }
    EXPECT_EQ(info.model.value, "");
    EXPECT_EQ(info.deviceIdControlItem.value, "");
    EXPECT_EQ(info.idDownloadMode.value, 0);
    EXPECT_EQ(info.hvmCalibGainMin, 0);
    // These two defaults are not zero, so a plan that leaves the keys out still gets an error
    // coefficient of 5 and an error value of 400000.
    EXPECT_EQ(info.hvmErrorCoef, 5);
    EXPECT_EQ(info.hvmGpvError, 400000);
    EXPECT_EQ(info.idStartPosition, 0);
    EXPECT_EQ(info.idLength, 0);
    EXPECT_EQ(info.comparisonRangeCount, 0u);
    EXPECT_TRUE(info.comparisonRanges.empty());
}

TEST(TestPlan, FullPlanFillsEveryCoreField)
{
    CIniFile ini("full.ini");
    ChannelRoleConfig roles;
    DebugCommandConfig debug;
    TestSwitchConfig switches;
    TestOrderConfig order;
    DeviceInfoConfig info;
    LoadChannelRoles(ini, roles);
    LoadDebugChannel(ini, debug);
    LoadTestSwitches(ini, switches);
    LoadTestOrder(ini, order);
    ASSERT_TRUE(LoadDeviceInfo(ini, info));

    for (int r = 0; r < CHANNEL_ROLE_COUNT; r++) {
        char channel[8];
        // Each role has its own channel, numbered one above its index (role 0 has R01, role 40 has
        // R41), so two roles mixed up in the loader show as a wrong number.
        snprintf(channel, sizeof channel, "R%02d", r + 1);
        EXPECT_EQ(roles.entries[r].key, ChannelRoleKey((ChannelRole)r));
        EXPECT_EQ(roles.Channel((ChannelRole)r), channel) << ChannelRoleKey((ChannelRole)r);
    }
    for (int i = 0; i < TEST_ITEM_COUNT; i++) {
        EXPECT_EQ(switches.items[i].key, TestItemKey((TestItem)i));
        // One switch is off in the plan on purpose: a loader that turned on every item it found
        // would pass otherwise.
        EXPECT_EQ(switches.IsOn((TestItem)i), i != ITEM_WAKEUP) << TestItemKey((TestItem)i);
        // Item i stands at position i + 1, so item 0 runs at 1. The next position must be refused,
        // which catches an order that is off by one or matches too much.
        EXPECT_TRUE(order.RunsAt((TestItem)i, i + 1)) << TestItemKey((TestItem)i);
        EXPECT_FALSE(order.RunsAt((TestItem)i, i + 2));
    }
    // The entries have no names in the record, only their place, so the keys here must keep the
    // order of the plan; entry 0 has the value 1 and entry 6 the value 7.
    const char* debugKeys[] = {"调试使能", "继电器1", "继电器2", "电源", "负载", "模式", "保留"};
    for (int i = 0; i < DebugCommandConfig::kEntries; i++) {
        EXPECT_EQ(debug.entries[i].key, debugKeys[i]);
        EXPECT_EQ(debug.entries[i].value, i + 1);
    }

    // The rows refer to the fields of info instead of copying them, so info has to outlive the
    // table. Key and value are both checked because a loader could put the right value under a
    // wrong key.
    struct TextField {
        const ConfigEntry& entry;
        const char* key;
        const char* value;
    } texts[] = {
        {info.deviceIdStatusItem, "设备ID状态项", "设备ID"},
        {info.deviceIdControlItem, "设备ID控制项", "产品ID"},
        {info.hardwareVersionItem, "设备硬件版本控制项", "硬件版本"},
        {info.softwareVersionItem, "设备软件版本控制项", "软件版本"},
        {info.vendorNumber, "设备厂商号", "厂商号"},
        {info.idAutoIncrement, "设备ID自增控制开关", "ENABLE"},
        {info.voltageCalibDownload, "设备电压校准参数下发", "DISABLE"},
        {info.useCs5480, "使用Sarn_CS5480", "ENABLE"},
        {info.cs5480Base, "5480校准基准", "RTP1"},
        {info.genericPwmCheck, "使用通用PWM检测", "ENABLE"},
        {info.hvmCalib, "HVM_CALIB", "ENABLE"},
        {info.idRadix, "设备ID进制", "HEX"},
        {info.model, "设备型号", "BMS-A1"},
        {info.stageComparison, "StageComparion", "ENABLE"},
        {info.typicalComparison, "TypicalComparion", "DISABLE"},
        {info.ftpServer, "FTP服务器地址", "127.0.0.1"},
        {info.ftpUser, "FTP服务器登录用户名", "tester"},
        {info.ftpPassword, "FTP服务器登录密码", "secret"},
    };
    for (const TextField& f : texts) {
        EXPECT_EQ(f.entry.key, f.key);
        EXPECT_EQ(f.entry.value, f.value) << f.key;
    }
    struct IntField {
        const ConfigIntEntry& entry;
        const char* key;
        int32_t value;
    } ints[] = {
        {info.productionVoltageBase, "设备电压生产校准基准", 3300},
        {info.factoryVoltageBase, "设备电压出厂校准基准", 3700},
        {info.idProjectNumber, "设备ID项目号", 12},
        {info.idDownloadMode, "设备ID下发模式选择", 1},
    };
    for (const IntField& f : ints) {
        EXPECT_EQ(f.entry.key, f.key);
        EXPECT_EQ(f.entry.value, f.value) << f.key;
    }
    EXPECT_EQ(info.hvmCalibGainMin, 900);
    EXPECT_EQ(info.hvmCalibGainMax, 1100);
    EXPECT_EQ(info.hvmErrorCoef, 7);
    EXPECT_EQ(info.hvmGpvError, 250000);
    EXPECT_EQ(info.idStartPosition, 4);
    EXPECT_EQ(info.idLength, 8);
    ASSERT_EQ(info.comparisonRangeCount, 4u);
    ASSERT_EQ(info.comparisonRanges.size(), 4u);
    // The list is flat, start and length in turn: 0 with 8, then 20 with 4. The count is therefore
    // 4 values, not 2 ranges, and index 1 holds the first length.
    const int32_t ranges[] = {0, 8, 20, 4};
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(info.comparisonRanges[i].value, ranges[i]);
    EXPECT_EQ(info.comparisonRanges[1].key, "长度1");
}

TEST(TestPlan, MissingKeysBadNumbersAndOverLongValues)
{
    CIniFile ini("partial.ini");
    TestSwitchConfig switches;
    TestOrderConfig order;
    DeviceInfoConfig info;
    DebugCommandConfig debug;
    LoadTestSwitches(ini, switches);
    LoadTestOrder(ini, order);
    ASSERT_TRUE(LoadDeviceInfo(ini, info));
    // Output is captured for this loader alone, so the messages checked below cannot come from the
    // others.
    std::string printed = Printed([&] { LoadDebugChannel(ini, debug); });

    EXPECT_FALSE(switches.IsOn(ITEM_DEVICE_INFO));  // "Enable"
    EXPECT_TRUE(switches.IsOn(ITEM_CONFIG_PARAM));
    EXPECT_TRUE(switches.IsOn(ITEM_WAKEUP));        // trailing blanks are not part of the value
    EXPECT_FALSE(switches.IsOn(ITEM_IO));           // empty value
    // The key is recorded although its value is empty; the switch simply stays off.
    EXPECT_EQ(switches.items[ITEM_IO].key, "IO测试");
    EXPECT_FALSE(switches.IsOn(ITEM_CAN));          // missing key

    // A runsAt of 0 equals no p from 1 to 21, so the loop below then expects false at every
    // position; with 3 it expects true at 3 and false at the other 20.
    struct OrderCase {
        TestItem item;
        int runsAt;  // 0: at no position of the sequence
    } orders[] = {{ITEM_DEVICE_INFO, 0}, {ITEM_CONFIG_PARAM, 0}, {ITEM_WAKEUP, 0}, {ITEM_IO, 3}, {ITEM_CAN, 0}};
    for (const OrderCase& c : orders)
        for (int p = 1; p <= 21; p++)
            EXPECT_EQ(order.RunsAt(c.item, p), p == c.runsAt) << TestItemKey(c.item) << " at " << p;

    EXPECT_EQ(info.model.value, "AB");
    EXPECT_EQ(info.idStartPosition, 44);  // low byte of 300
    EXPECT_EQ(info.idLength, 0);          // "abc"
    EXPECT_EQ(info.hvmCalibGainMin, 12);  // "12abc"
    EXPECT_EQ(info.idRadix.value, "HEX");
    EXPECT_EQ(info.hvmErrorCoef, 5);
    EXPECT_EQ(info.hvmGpvError, 400000);
    // The value is cut with the whole word at 199 bytes, never inside a character.
    std::string longValue = info.deviceIdStatusItem.value;
    // Sizes are in bytes, two for each Chinese character in GBK: the last three characters take 6,
    // and 180 + 6 = 186.
    EXPECT_EQ(longValue.size(), 186u);
    EXPECT_EQ(longValue.compare(0, 18, "设备ID状态项的名称"), 0);
    EXPECT_EQ(longValue.substr(180), "非常长");

    // Two complaints are printed, yet the loader goes on: the last entry is still filled.
    EXPECT_EQ(printed, "config error\nconfig error\n");
    EXPECT_EQ(debug.entries[6].key, "g");
    EXPECT_EQ(debug.entries[6].value, 7);
}

TEST(TestPlan, StageComparisonRangesComeInPairs)
{
    WritePlanFile("stage_odd.ini", "[StageComparion区间]\na=1\nb=2\nc=3\n");
    WritePlanFile("stage_even.ini", "[StageComparion区间]\na=1\nb=2\nc=3\nd=4\n");
    DeviceInfoConfig odd, even;
    CIniFile oddIni("stage_odd.ini"), evenIni("stage_even.ini");
    bool ok = true;
    // Three values leave the last start without a length, which fails the load; the fourth value
    // in the other file completes the second pair and nothing is printed.
    EXPECT_EQ(Printed([&] { ok = LoadDeviceInfo(oddIni, odd); }), kStageMessage);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Printed([&] { ok = LoadDeviceInfo(evenIni, even); }), "");
    EXPECT_TRUE(ok);
    EXPECT_EQ(even.comparisonRangeCount, 4u);
    EXPECT_EQ(even.comparisonRanges[2].value, 3);
}

// The model names the reports and their folders on the server: a text that is no file name, or could
// climb out of the folder, stops the plan where it enters; a GBK character whose second byte is '\\'
// or '|' is a character like any other.
TEST(TestPlan, AModelThatIsNoFileNameStopsThePlan)
{
    // The literal before "8" is split because a hex escape takes every hex digit that follows, so
    // \x7c8 would be read as one number. Single dots are allowed, two in a row are not.
    const struct {
        const char* model;
        bool loads;
    } cases[] = {
        {"SARN-BMS8", true},  {"BMS\xb1\x5c", true}, {"BMS\xc2\x7c" "8", true}, {"A.B", true},
        {"BMS/8", false},     {"BMS\\8", false},    {"..", false},           {"A..B", false},
        {"C:BMS", false},     {"BMS*", false},       {"BMS?", false},         {"BMS\"8", false},
        {"<BMS>", false},     {"BMS|8", false},
    };
    for (const auto& c : cases) {
        WritePlanFile("model.ini", std::string("[设备信息]\n设备型号=") + c.model + "\n");
        CIniFile ini("model.ini");
        DeviceInfoConfig info;
        // Starts at the opposite of the expected result, so the check passes only if the loader's
        // own answer is right.
        bool ok = !c.loads;
        const std::string printed = Printed([&] { ok = LoadDeviceInfo(ini, info); });
        EXPECT_EQ(c.loads, ok) << c.model;
        if (c.loads)
            EXPECT_EQ("", printed) << c.model;
        else
            EXPECT_EQ(std::string("INI_ERROR:设备型号“") + c.model +
                          "”含有文件名不允许的字符（\\ / : * ? \" < > |）或“..”，请检查SECTION[设备信息]\n",
                      printed);
    }
}

TEST(TestPlan, LaterSectionsOfTheSecondKindOverwrite)
{
    WritePlanFile("twice.ini",
                  "[测试开关]\nIO测试=ENABLE\n[设备信息]\n设备型号=A\n设备ID长度=3\n"
                  "[测试开关]\nCAN测试=ENABLE\n[设备信息]\n设备型号=B\n");
    CIniFile ini("twice.ini");
    TestSwitchConfig switches;
    DeviceInfoConfig info;
    LoadTestSwitches(ini, switches);
    LoadDeviceInfo(ini, info);
    EXPECT_TRUE(switches.IsOn(ITEM_IO));
    EXPECT_FALSE(switches.IsOn(ITEM_CAN));  // only the first [测试开关] counts
    // The second [设备信息] has no length key, so the 3 read from the first one stays: a repeated
    // section changes only the keys it contains.
    EXPECT_EQ(info.idLength, 3);
}

TEST(TestPlan, LoadConfigFillsTheGlobalsAndFreeConfigEmptiesTheLists)
{
    CIniFile ini("full.ini");
    bool ok = false;
    std::string printed = Printed([&] { ok = LoadConfig(ini); });
    ASSERT_TRUE(ok) << printed;
    EXPECT_EQ(g_ChannelRoles.Channel(ROLE_MAIN_TEMPERATURE), "R41");
    EXPECT_TRUE(g_TestSwitches.IsOn(ITEM_REPORT_UPLOAD));
    EXPECT_TRUE(g_TestOrder.RunsAt(ITEM_REPORT_UPLOAD, 21));
    EXPECT_EQ(g_DeviceInfo.comparisonRangeCount, 4u);
    // One or two figures from several test records show that LoadConfig ran loaders beyond the
    // core ones.
    EXPECT_EQ(g_IoTest.ioInputs.count, 2u);
    EXPECT_EQ(g_CanTest.items.count, 2u);
    EXPECT_EQ(g_AfeCurrentTest.topCellCount, 3u);
    EXPECT_EQ(g_EepromTest.compareRanges.size(), 4u);
    EXPECT_EQ(g_WakeupTest.ioInputItems.size(), 2u);

    // Both the counts and the lists must be reset, since a count left at 2 over an empty list
    // would send a loop past its end.
    FreeConfig();
    EXPECT_TRUE(g_DeviceInfo.comparisonRanges.empty());
    EXPECT_EQ(g_IoTest.ioInputs.count, 0u);
    EXPECT_TRUE(g_IoTest.ioInputs.names.empty());
    EXPECT_EQ(g_CanTest.items.count, 0u);
    EXPECT_TRUE(g_EepromTest.compareRanges.empty());
    EXPECT_TRUE(g_WakeupTest.ioInputItems.empty());
    EXPECT_TRUE(g_ExternalCommTest.items.empty());
    EXPECT_EQ(g_HighVoltageTest.relays.count, 0u);
}

TEST(TestPlan, APlanWithoutCoreSectionsLoadsSilently)
{
    WritePlanFile("bare.ini", "[其他]\r\nx=1\r\n");
    CIniFile ini("bare.ini");
    bool ok = false;
    std::string printed = Printed([&] { ok = LoadConfig(ini); });
    EXPECT_TRUE(ok);
    // Only the AFE values, which are shown at every start.
    EXPECT_EQ(printed.compare(0, strlen("测试标志: 0 \n"), "测试标志: 0 \n"), 0) << printed;
    EXPECT_EQ(printed.find("INI_ERROR"), std::string::npos);
    FreeConfig();
}

TEST(TestPlan, LoadConfigStopsAtThePlanError)
{
    WritePlanFile("stop.ini",
                  "[StageComparion区间]\na=1\n[IO输入测试项目]\n输入1=a,b,c,d,e,1,2\n"
                  "[AFE电流采样检测项目]\n工作最小电流=5\n");
    // The globals may still hold lists from an earlier test; without emptying them the zero count
    // at the end would prove nothing.
    FreeConfig();
    CIniFile ini("stop.ini");
    bool ok = true;
    // The whole output is compared, so the AFE values that a complete load prints must be absent
    // too.
    EXPECT_EQ(Printed([&] { ok = LoadConfig(ini); }), kStageMessage);
    EXPECT_FALSE(ok);
    EXPECT_EQ(g_IoTest.ioInputs.count, 0u);  // the loaders after the failing one did not run
}

}  // namespace
