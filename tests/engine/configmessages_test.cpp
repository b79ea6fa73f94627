// Every configuration message, with the file and the line, from a table of faulty lines: the reader stops
// at the faulty line and the engine carries on with what was read before it.
#include <gtest/gtest.h>

#include "os/messagesink.h"
#include "pelloran/engine/mainchannelconfig.h"
#include "tests/engine/testutil.h"

using namespace enginetest;

namespace {

struct FaultCase {
    const char* what;
    std::string channelLine;  // line 5 (a channel line, faulty or not)
    std::string signalLine;   // line 6
    std::string tail;         // expected message after "文件：<path>，第<n>行"
    int line;                 // expected line number
};

std::string GoodChannel(const char* name, const char* id)
{
    return ChannelLine(name, id, 1, "00000200", "RECV", 0, "N");
}

std::vector<FaultCase> Cases()
{
    const std::string sig = SignalLine("b", "UINT8", "", 8);
    const std::string ch = GoodChannel("B", "00000101");
    return {
        {"channel line with 12 separators", ";CH,B,00000101,1,00000200,RECV,0,N,L,0,0,0,ENABLE\r\n", sig,
         "缺少一个逗号！", 5},
        {"channel line with 14 separators", ";CH,B,00000101,1,00000200,RECV,0,N,L,0,0,0,ENABLE,,\r\n", sig,
         "多了一个逗号！", 5},
        {"channel line with 60 separators", ";CH,B" + std::string(59, ',') + "\r\n", sig, "多了一个逗号！", 5},
        {"signal line with 9 separators", ch, "@b,,,8,UINT8,1,0,0,TRUE\r\n", "缺少一个逗号！", 6},
        {"signal line with 11 separators", ch, "@b,,,8,UINT8,1,0,0,TRUE,,,\r\n", "多了一个逗号！", 6},
        {"direction", ";CH,B,00000101,1,00000200,RECEIVE,0,N,L,0,0,0,ENABLE,\r\n", sig,
         "\n通道方向：RECEIVE 无法识别\n请参考:RECV，SEND", 5},
        {"frame type", ";CH,B,00000101,1,00000200,RECV,0,X,L,0,0,0,ENABLE,\r\n", sig,
         "\n通道类型：X 无法识别\n请参考:G,S,N,M,E", 5},
        {"byte order", ";CH,B,00000101,1,00000200,RECV,0,N,M,0,0,0,ENABLE,\r\n", sig,
         "\n字节顺序：M 无法识别\n请参考:L,B", 5},
        {"send enable", ";CH,B,00000101,1,00000200,RECV,0,N,L,0,0,0,ON,\r\n", sig,
         "\n通道使能：ON 无法识别\n请参考:ENABLE,DISABLE", 5},
        {"data type", ch, "@b,,,8,UINT64,1,0,0,TRUE,,\r\n",
         "\n数据类型：UINT64 无法识别\n请参考:INT8，UINT8，INT16，UING16，INT32，UINT32，STR,PCHAR", 6},
        {"data type is matched whole", ch, "@b,,,8,UINT8 ,1,0,0,TRUE,,\r\n",
         "\n数据类型：UINT8  无法识别\n请参考:INT8，UINT8，INT16，UING16，INT32，UINT32，STR,PCHAR", 6},
        {"save flag", ch, "@b,,,8,UINT8,1,0,0,YES,,\r\n", "\n数据保存标示：YES 无法识别\n请参考:TRUE,FALSE", 6},
        {"type name", ch, "@b,,,8,UINT8,1,0,0,TRUE,Nope,\r\n", "\n类型编号：Nope 无法识别，请仔细核对", 6},
        {"signal name of 50 characters", ch, "@" + std::string(50, 'n') + ",,,8,UINT8,1,0,0,TRUE,,\r\n",
         "\n信号名称：" + std::string(50, 'n') + " 超过49个字符", 6},
        {"display format of 50 characters", ch, "@b," + std::string(50, 'f') + ",,8,UINT8,1,0,0,TRUE,,\r\n",
         "\n显示格式：" + std::string(50, 'f') + " 超过49个字符", 6},
        {"type name of 22 characters", ch, "@b,,,8,UINT8,1,0,0,TRUE," + std::string(22, 't') + ",\r\n",
         "\n类型编号：" + std::string(22, 't') + " 超过21个字符", 6},
        {"signal beyond its channel's buffer", ch, SignalLine("b", "UINT8", "60", 8),
         "\n信号：b 超出通道的数据长度，请核对起始位和长度", 6},
        {"signal of no length", ch, SignalLine("b", "UINT8", "", 0),
         "\n信号：b 超出通道的数据长度，请核对起始位和长度", 6},
        {"G sequence of 1025 frames", ChannelLine("B", "00000101", 1, "00000200", "RECV", 0, "G"),
         SignalLine("b", "PCHAR", "", 4100 * 8), "\n通道：B 的帧数超过1024，请核对信号长度", 7},
        {"E sequence of 1025 frames", ChannelLine("B", "00000101", 1, "00000200", "RECV", 0, "E"),
         SignalLine("b", "PCHAR", "", 6150 * 8), "\n通道：B 的帧数超过1024，请核对信号长度", 7},
    };
}

TEST(ConfigMessages, EachFaultNamesFileAndLineAndStopsTheReader)
{
    for (const FaultCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        std::string text = "// system A\r\n" + GoodChannel("A", "00000100") + SignalLine("a", "UINT8", "", 8) +
                           "@end\r\n" + c.channelLine + c.signalLine + "@end\r\n" +
                           GoodChannel("C", "00000102") + SignalLine("c", "UINT8", "", 8) + "@end\r\n";
        // Must exist before the Engine, because the messages come while its constructor reads the
        // configuration.
        os::RecordingSink sink;
        Engine e(text);
        std::vector<os::RecordingSink::Message> msgs = sink.Messages();
        ASSERT_EQ(1u, msgs.size());
        EXPECT_EQ("错误提示", msgs[0].caption);
        EXPECT_EQ("文件：" + e.path + "，第" + std::to_string(c.line) + "行" + c.tail, msgs[0].text);
        // What came before the fault is there; what came after is not.
        EXPECT_STREQ("A", e.m.channels[0].name);
        EXPECT_EQ(1, e.m.runtime[0].usable);
        // The count comes from a pass of its own over the whole file, so it includes the channels
        // after the fault; their records exist but stay unfilled.
        ASSERT_EQ(3u, e.m.channelCount);
        EXPECT_STREQ("", e.m.channels[2].name);
        // Holds also when only the signal line is faulty: a channel becomes usable at its @end,
        // which B never reaches.
        EXPECT_EQ(0, e.m.runtime[1].usable);
        EXPECT_EQ(0, e.m.runtime[2].usable);
    }
}

TEST(ConfigMessages, LineWithoutSeparatorStopsSilently)
{
    os::RecordingSink sink;
    // The line still starts with ;CH and so counts as a channel, which gives the record at index 2
    // checked below.
    Engine e(GoodChannel("A", "00000100") + "@end\r\n;CH no separators\r\n@end\r\n" + GoodChannel("C", "00000102") +
             "@end\r\n");
    EXPECT_EQ(0u, sink.Messages().size());
    EXPECT_STREQ("A", e.m.channels[0].name);
    EXPECT_STREQ("", e.m.channels[2].name);
    EXPECT_EQ(0u, CountDataBytes(e.path.c_str())) << "no separator: no data count either";
}

TEST(ConfigMessages, MoreThan500ChannelsAreRefused)
{
    std::string text;
    for (int i = 0; i < 501; ++i) {
        char id[16];
        snprintf(id, sizeof id, "%08X", 0x100 + i);
        text += GoodChannel(("C" + std::to_string(i)).c_str(), id) + "@end\r\n";
    }
    os::RecordingSink sink;
    Engine e(text);
    ASSERT_EQ(1u, sink.Messages().size());
    EXPECT_EQ("文件：" + e.path + "，第1001行\n通道数目超过500个，其后的通道无法读取", sink.Messages()[0].text);
    // The count still says 501, so code that walks the channels must look at usable: index 499 is
    // the last one filled, index 500 is not.
    EXPECT_EQ(501u, e.m.channelCount);
    EXPECT_STREQ("C499", e.m.channels[499].name);
    EXPECT_EQ(1, e.m.runtime[499].usable);
    EXPECT_EQ(0, e.m.runtime[500].usable);
}

// A missing file gives no message, only zero counts and a null channel array. The control block is
// there even so, and callers may rely on that.
TEST(ConfigMessages, AFileThatCannotBeOpenedGivesAnEmptyEngine)
{
    os::RecordingSink sink;
    TempDir dir;
    CChannelManager m;
    m.Init(dir.File("missing.txt").c_str(), "", 1);
    EXPECT_EQ(0u, sink.Messages().size());
    EXPECT_EQ(0u, m.channelCount);
    EXPECT_EQ(0u, m.signalCount);
    EXPECT_EQ(nullptr, m.channels);
    ASSERT_NE(nullptr, m.controlBlock);
}

}  // namespace
