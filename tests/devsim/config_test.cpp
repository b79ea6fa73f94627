// devsim's reader of the main channel configuration: what it keeps, and where it stops with which message.
#include <gtest/gtest.h>

#include <string>

#include "tools/devsim/channelconfig.h"
#include "tests/devsim/testfiles.h"

namespace {

// Writes small configurations into a temporary folder, loads them with CChannelConfig and checks
// the channels and signals it keeps or the message it stops with. Channels and signals come back
// as two flat lists, a channel pointing at its signals by first index and count. Loading ends at a
// fault, whose message starts with the path and line, so the line numbers expected here depend on
// the exact line breaks of each text. The last test loads the demo pack's own configuration.
const char kTypes[] = ";SHOWTYPE,1,\r\n&OnOff,2,0-off-1-on,\r\n&end\r\n";

TEST(ChannelConfig, ReadsChannelsAndSignals)
{
    TempFolder dir;
    std::string text = std::string(kTypes) +
        ";CH,Pack,1810F4XX,1,1800F4XX,RECV,1000,G,B,0,0,12,ENABLE,\r\n"
        "@Voltage,DEC,     ,16,UINT16,0.1,0,0x1F2,TRUE,,\r\n"
        "@Current,DEC,,16,INT16,0.1,-5,-1,TRUE,,\r\n"
        "@Relay,DEC,40,1,UINT8,1,0,1,FALSE,OnOff,\r\n"
        "@end\r\n"
        ";CH,Info,18FF0012,7,18FE0000,SEND,200,S,L,1,2,3,DISABLE,\r\n"
        "@Version,DEC,,32,STR,1,0,\"V1.2\",FALSE,,\r\n"
        "@Serial,HEX,,16,PCHAR,1,0,\"a1 B2 c3\",FALSE,,\r\n"
        "@end\r\n";
    CChannelConfig config;
    std::string error;
    ASSERT_TRUE(config.Load(dir.Write("main.txt", text), &error)) << error;
    ASSERT_EQ(2u, config.Channels().size());
    ASSERT_EQ(5u, config.Signals().size());

    const ConfigChannel& pack = config.Channels()[0];
    EXPECT_EQ("Pack", pack.name);
    EXPECT_EQ(0x1810F400u, pack.frameId);
    // Each X digit reads as 0 in the identifier and clears its four bits in the mask, so the XX
    // ending leaves the low byte open for the address.
    EXPECT_EQ(0xFFFFFF00u, pack.frameIdMask);
    EXPECT_TRUE(pack.nodeAddressed);
    EXPECT_EQ(1, pack.command);
    EXPECT_EQ(0x1800F400u, pack.requestId);
    EXPECT_EQ(DIR_RECV, pack.direction);
    EXPECT_EQ(1000u, pack.periodMs);
    EXPECT_EQ(FRAME_G, pack.frameType);
    EXPECT_FALSE(pack.littleOrder);
    EXPECT_TRUE(pack.sendEnable);
    EXPECT_EQ(0, pack.firstSignal);
    EXPECT_EQ(3, pack.signalCount);
    // The size follows from the summed widths, not from the highest bit: 16 + 16 + 1 = 33 bits
    // need 5 bytes, rounded up to two G frames of 4. Relay at bit 40 lies in byte 5 and so still
    // fits.
    EXPECT_EQ(8u, pack.bufferSize);  // 33 bits in G frames of 4 bytes

    const ConfigChannel& info = config.Channels()[1];
    EXPECT_EQ(0x18FF0012u, info.frameId);
    EXPECT_FALSE(info.nodeAddressed);
    EXPECT_EQ(DIR_SEND, info.direction);
    EXPECT_EQ(FRAME_S, info.frameType);
    EXPECT_TRUE(info.littleOrder);
    EXPECT_FALSE(info.sendEnable);
    // The index runs on over the whole file: Pack owns signals 0 to 2, Info 3 and 4.
    EXPECT_EQ(3, info.firstSignal);
    EXPECT_EQ(6u, info.bufferSize);

    const std::vector<ConfigSignal>& s = config.Signals();
    // Voltage's first-bit field holds spaces, which count as empty just as Current's missing text
    // does.
    EXPECT_EQ(0u, s[0].firstBit);
    EXPECT_EQ(15u, s[0].lastBit);
    EXPECT_EQ(0x01F2u, s[0].initialValue);
    EXPECT_EQ(16u, s[1].firstBit);  // an empty first-bit field follows on
    // The initial value is taken as raw bits, without factor or offset: -1 cut to 16 bits is
    // 0xFFFF.
    EXPECT_EQ(0xFFFFu, s[1].initialValue);
    EXPECT_DOUBLE_EQ(-5.0, s[1].offset);
    EXPECT_EQ(40u, s[2].firstBit);
    EXPECT_EQ("OnOff", s[2].typeName);
    EXPECT_EQ(0u, s[3].firstBit);   // first signal of its channel
    EXPECT_EQ((std::vector<uint8_t>{'V', '1', '.', '2'}), s[3].initialBytes);
    // Surplus hex bytes of a PCHAR are dropped without a fault, whereas a STR that is too long is
    // refused, as the fault table below shows.
    EXPECT_EQ((std::vector<uint8_t>{0xA1, 0xB2}), s[4].initialBytes);  // room for two bytes only
}

TEST(ChannelConfig, IdentifierXRules)
{
    // An X anywhere opens its digit in the mask, but the channel is addressed only when the last
    // two digits are both X. So 1810F4X2 gets the mask 0xFFFFFF0F and still takes no address; a
    // small x works like a capital one.
    struct Case {
        const char* field;
        uint32_t id, mask;
        bool addressed;
    } cases[] = {
        {"1810F4XX", 0x1810F400, 0xFFFFFF00, true},
        {"X810F412", 0x0810F412, 0x0FFFFFFF, false},
        {"1810F4X2", 0x1810F402, 0xFFFFFF0F, false},
        {"1810f4xx", 0x1810F400, 0xFFFFFF00, true},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        std::string text = std::string(";CH,A,") + c.field + ",1,0,RECV,1000,N,B,0,0,1,ENABLE,\n@a,DEC,,8,UINT8,1,0,0,TRUE,,\n@end\n";
        CChannelConfig config;
        std::string error;
        ASSERT_TRUE(config.Load(dir.Write("m.txt", text), &error)) << error;
        EXPECT_EQ(c.id, config.Channels()[0].frameId) << c.field;
        EXPECT_EQ(c.mask, config.Channels()[0].frameIdMask) << c.field;
        EXPECT_EQ(c.addressed, config.Channels()[0].nodeAddressed) << c.field;
    }
}

TEST(ChannelConfig, FullWidthCommasBlocksAndLongLines)
{
    TempFolder dir;
    std::string fw = Gbk("，");
    std::string longComment(400, 'x');  // read as two pieces: two lines in the count
    std::string text =
        "#if 0\n;CH,Hidden,00000001,1,0,RECV,1000,N,B,0,0,1,ENABLE,\n@h,DEC,,8,UINT8,1,0,0,TRUE,,\n@end\n#endif\n"
        "#if 1\n" + longComment + "\n#endif\n"
        ";CH" + fw + "Wide" + fw + "00000002" + fw + "1" + fw + "0" + fw + "RECV" + fw + "1000" + fw + "N" + fw + "B" +
        fw + "0" + fw + "0" + fw + "1" + fw + "ENABLE" + fw + "\n"
        "@w,DEC,,8,UINT8,1,0,0,TRUE,,\n@end\n"
        "@late,DEC,,8,UINT8,1,0,0,TRUE,,\n";  // line 13: the long line counts as two
    CChannelConfig config;
    std::string error;
    EXPECT_FALSE(config.Load(dir.Write("m.txt", text), &error));
    EXPECT_NE(std::string::npos, error.find("m.txt:13: signal line outside a channel")) << error;
    // What was read before the fault stays in the lists after a failed load. Hidden is absent
    // because its block is switched off.
    ASSERT_EQ(1u, config.Channels().size());
    EXPECT_EQ("Wide", config.Channels()[0].name);
    EXPECT_EQ(2u, config.Channels()[0].frameId);
}

TEST(ChannelConfig, FaultsNameFileAndLine)
{
    const std::string ch = ";CH,A,18000001,1,0,RECV,1000,G,B,0,0,1,ENABLE,\n";
    const std::string sig = "@a,DEC,,8,UINT8,1,0,0,TRUE,,\n";
    struct Case {
        std::string text;
        int line;
        const char* message;
    } cases[] = {
        {"\n;CH,A,18000001,1,0,RECV,1000,G,B,0,0,1,ENABLE\n", 2, "needs 13 commas, this one has 12"},
        {";CH,A,18000001,1,0,RECV,1000,G,B,0,0,1,ENABLE,,\n", 1, "needs 13 commas, this one has 14"},
        {";CH,A,18000001,1,0,RECEIVE,1000,G,B,0,0,1,ENABLE,\n", 1, "direction \"RECEIVE\""},
        {";CH,A,18000001,1,0,RECV,1000,Q,B,0,0,1,ENABLE,\n", 1, "frame type \"Q\""},
        {";CH,A,18000001,1,0,RECV,1000,G,M,0,0,1,ENABLE,\n", 1, "byte order \"M\""},
        {";CH,A,18000001,1,0,RECV,1000,G,B,0,0,1,ON,\n", 1, "send enable \"ON\""},
        {";CH,A,GG000001,1,0,RECV,1000,G,B,0,0,1,ENABLE,\n", 1, "not hexadecimal"},
        {ch + "@a,DEC,,8,UINT8,1,0,0,TRUE,\n", 2, "needs 10 commas, this one has 9"},
        {ch + "@a,DEC,,8,UINT9,1,0,0,TRUE,,\n", 2, "data type \"UINT9\""},
        {ch + "@a,DEC,,8,UINT8 ,1,0,0,TRUE,,\n", 2, "data type \"UINT8 \""},
        {ch + "@a,DEC,,8,UINT8,1,0,0,YES,,\n", 2, "save flag \"YES\""},
        {ch + "@a,DEC,,8,UINT8,1,0,0,TRUE,Colour,\n", 2, "type \"Colour\" is not defined"},
        {ch + "@a,DEC,,40,UINT32,1,0,0,TRUE,,\n", 2, "at most 32 bits"},
        {ch + "@a,DEC,,0,UINT8,1,0,0,TRUE,,\n", 2, "not a positive number"},
        {ch + "@a,DEC,,16,STR,1,0,\"ABC\",TRUE,,\n", 2, "longer than the signal's 2 bytes"},
        {ch + "@a,DEC,40,8,UINT8,1,0,0,TRUE,,\n@end\n", 2, "reaches beyond the 4-byte payload"},
        {ch + sig, 1, "has no @end line"},
        {ch + sig + ch, 3, "channel line before the @end"},
        {sig, 1, "signal line outside a channel"},
        {"@end\n", 1, "@end without a channel"},
        {";CH,A,18000001,1,0,RECV,1000,S,B,0,0,1,ENABLE,\n@a,DEC,,32,UINT32,1,0,0,TRUE,,\n@b,DEC,,32,UINT32,1,0,0,TRUE,,\n@end\n",
         1, "carries 64 bits; one S frame holds 48"},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        std::string path = dir.Write("cfg.txt", c.text);
        CChannelConfig config;
        std::string error;
        EXPECT_FALSE(config.Load(path, &error)) << c.message;
        std::string where = path + ":" + std::to_string(c.line) + ": ";
        // Position 0 means the message must begin with the path and line, not merely contain them.
        EXPECT_EQ(0u, error.find(where)) << error;
        EXPECT_NE(std::string::npos, error.find(c.message)) << error;
    }
}

TEST(ChannelConfig, MissingFile)
{
    CChannelConfig config;
    std::string error;
    EXPECT_FALSE(config.Load("/nonexistent/main.txt", &error));
    // There is no line to name here, so the path is followed directly by the message.
    EXPECT_EQ("/nonexistent/main.txt: cannot open the channel configuration", error);
}

TEST(ChannelConfig, TheDemoPackLoads)
{
    std::string demo = DEMO_SCENARIO;
    demo = demo.substr(0, demo.rfind('/')) + "/Systems/DemoPack/MainConfig.txt";
    CChannelConfig config;
    std::string error;
    ASSERT_TRUE(config.Load(demo, &error)) << error;
    EXPECT_EQ(14u, config.Channels().size());
    int cells = 0;
    // Counts the names that start with the prefix and go on after it; a signal named by the bare
    // prefix is left out. The prefix is converted to GBK because names keep the bytes of the file.
    for (const ConfigSignal& s : config.Signals())
        cells += s.name.compare(0, Gbk("单体电压").size(), Gbk("单体电压")) == 0 && s.name.size() > Gbk("单体电压").size();
    EXPECT_EQ(48, cells);
}

}  // namespace
