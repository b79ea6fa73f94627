// The channel configuration file: separators, counting passes, channel and signal lines, blocks.
#include <gtest/gtest.h>

#include <cstring>

#include "os/messagesink.h"
#include "pelloran/engine/findseparators.h"
#include "pelloran/engine/linefields.h"
#include "pelloran/engine/mainchannelconfig.h"
#include "tests/engine/testutil.h"

using namespace enginetest;

namespace {

const std::string FW = "\xA3\xAC";  // the full-width comma in GBK

// Mind the return values: FindAll gives 0 when it has searched and 1 when the text is not longer
// than the pattern, while FindSeparators gives 1 on success, even with nothing found.
TEST(Separators, FindAllFindInsertPosAndTheUnion)
{
    uint16_t pos[50];
    uint8_t n = 99;
    EXPECT_EQ(1, FindAll(",", ",", pos, &n)) << "text not longer than the pattern";
    EXPECT_EQ(0, n);
    EXPECT_EQ(0, FindAll("a,b,,c", ",", pos, &n));
    ASSERT_EQ(3, n);
    EXPECT_EQ(1, pos[0]);
    EXPECT_EQ(3, pos[1]);
    EXPECT_EQ(4, pos[2]);

    uint8_t idx;
    // The index is that of the first position not below the new one. In 1, 3, 4 the value 2
    // belongs at index 1, an existing 4 gives its own index 2, and 9 goes to the end.
    FindInsertPos(pos, 3, 2, &idx);
    EXPECT_EQ(1, idx);
    FindInsertPos(pos, 3, 4, &idx);
    EXPECT_EQ(2, idx);
    FindInsertPos(pos, 3, 9, &idx);
    EXPECT_EQ(3, idx);

    // Positions are byte offsets of the first byte of a separator. The full-width commas take two
    // bytes, at 2 and 7, and the plain ones stand at 5 and 9; the result is one list in rising
    // order.
    std::string line = "ab" + FW + "c,d" + FW + ",";
    ASSERT_EQ(1, FindSeparators(line.c_str(), ",", FW.c_str(), pos, &n));
    ASSERT_EQ(4, n);
    EXPECT_EQ(2, pos[0]);
    EXPECT_EQ(5, pos[1]);
    EXPECT_EQ(7, pos[2]);
    EXPECT_EQ(9, pos[3]);
    EXPECT_EQ(1, FindSeparators("no separator", ",", FW.c_str(), pos, &n));
    EXPECT_EQ(0, n);
}

TEST(Separators, ListLimitIsReportedNotOverrun)
{
    std::string line(60, ',');
    uint16_t pos[51];
    // A guard behind the 50 allowed entries: it changes if the search writes one too many.
    pos[50] = 0xBEEF;
    uint8_t n;
    EXPECT_EQ(0, FindSeparators(line.c_str(), ",", FW.c_str(), pos, &n, 50));
    EXPECT_EQ(50, n);
    EXPECT_EQ(0xBEEF, pos[50]);
    uint16_t wide[100];
    EXPECT_EQ(1, FindSeparators(line.c_str(), ",", FW.c_str(), wide, &n, 100)) << "callers with room for 100";
    EXPECT_EQ(60, n);
}

TEST(Separators, FieldsCutAtBothKindsOfComma)
{
    CLineFields f;
    std::string line = "@name" + FW + "fmt,," + FW + "x,tail";
    // The 1 skips the leading @, so the first field is "name" and not "@name".
    ASSERT_TRUE(f.Split(line.c_str(), 1));
    EXPECT_EQ(5, f.Count());
    char field[300];
    const char* want[] = {"name", "fmt", "", "", "x"};
    for (int k = 0; k < 5; ++k) {
        ASSERT_TRUE(f.Get(k, field, sizeof field)) << k;
        EXPECT_STREQ(want[k], field) << k;
        EXPECT_EQ(want[k], f.Text(k)) << k;
    }
    EXPECT_FALSE(f.Get(5, field, sizeof field)) << "text after the last separator is no field";
    EXPECT_EQ("", f.Text(5));
    // Only GetOpen reaches the text after the last separator; Get and Text treat index 5 as
    // absent.
    ASSERT_TRUE(f.GetOpen(5, field, sizeof field));
    EXPECT_STREQ("tail", field);
}

TEST(ConfigReader, CountsSkipBlocksAndCountDataBytes)
{
    TempDir dir;
    std::string path = dir.File("c.txt");
    // Counting goes by how a line starts, so ";CHANNELS" is a second channel. The block under #if
    // 0 adds nothing to the three counts. Only STR and PCHAR need data bytes: 12 bits round up to
    // 2 bytes, 16 bits are 2, and the UINT8 signal adds none.
    WriteFile(path, ChannelLine("A", "00000100", 1, "00000200", "RECV", 0, "G") + SignalLine("s", "STR", "", 12) +
                        SignalLine("p", "PCHAR", "", 16) + SignalLine("u", "UINT8", "", 8) + "@end\r\n" +
                        "#if 0\r\n" + ChannelLine("Z", "00000101", 1, "00000200", "RECV", 0, "G") +
                        SignalLine("z", "STR", "", 64) + "@end\r\n#endif\r\n" + ";CHANNELS are counted too\r\n");
    EXPECT_EQ(2u, CountChannels(path.c_str()));
    EXPECT_EQ(3u, CountSignals(path.c_str()));
    EXPECT_EQ(4u, CountDataBytes(path.c_str())) << "ceil(12/8) + ceil(16/8)";
    std::string missing = dir.File("none.txt");
    EXPECT_EQ(0u, CountChannels(missing.c_str()));
    EXPECT_EQ(0u, CountSignals(missing.c_str()));
    EXPECT_EQ(0u, CountDataBytes(missing.c_str()));
    // A signal line without any separator makes the data count 0.
    WriteFile(path, SignalLine("s", "STR", "", 16) + "@broken line\r\n");
    EXPECT_EQ(0u, CountDataBytes(path.c_str()));
}

TEST(ConfigReader, ChannelLineFieldsAndIdentifierRule)
{
    // An X digit, in either case, becomes 0 in the identifier and in its mask, so 18FF50XX gives
    // 0x18FF5000 with mask 0xFFFFFF00. The node flag is set only when both of the last two digits
    // are X, which the second channel shows with a single X in two other places.
    Engine e(";CH,Status,18FF50XX,33,1CEC00xX,SEND,250,E,B,3,4,12,DISABLE,\r\n" + SignalLine("s", "UINT8", "", 8) +
             "@end\r\n" + ";CH,Two,X8FF5001,0,18FF50X1,RECV,2,M,L,0,0,0,ENABLE,\r\n" + "@end\r\n");
    const ChannelRecord& c = e.Ch("Status");
    EXPECT_EQ(0x18FF5000u, c.frameId);
    EXPECT_EQ(0xFFFFFF00u, c.frameIdMask);
    EXPECT_EQ(1, c.nodeAddressed);
    EXPECT_EQ(33, c.command);
    EXPECT_EQ(0x1CEC0000u, c.requestId);
    EXPECT_EQ(0xFFFFFF00u, c.requestIdMask);
    EXPECT_EQ(1, c.requestNodeAddressed);
    EXPECT_EQ(CHANNEL_SEND, c.direction);
    EXPECT_EQ(250u, c.periodMs);
    EXPECT_EQ((uint32_t)FRAME_E, c.frameType);
    EXPECT_EQ(0u, c.byteOrder);
    EXPECT_EQ(3, c.tab);
    EXPECT_EQ(4, c.list);
    EXPECT_EQ(12, c.rows);
    EXPECT_EQ(0, c.sendEnable);
    // Both ends of the signal range are included, so one signal gives 0 to 0. An empty channel has
    // its first index above its last, and a loop from first to last runs zero times.
    EXPECT_EQ(0u, c.firstSignal);
    EXPECT_EQ(0u, c.lastSignal);

    const ChannelRecord& t = e.Ch("Two");
    EXPECT_EQ(0x08FF5001u, t.frameId);
    EXPECT_EQ(0x0FFFFFFFu, t.frameIdMask) << "X only in the first position";
    EXPECT_EQ(0, t.nodeAddressed);
    EXPECT_EQ(0xFFFFFF0Fu, t.requestIdMask) << "X only in the seventh position";
    EXPECT_EQ(0, t.requestNodeAddressed);
    EXPECT_EQ(CHANNEL_RECV, t.direction);
    EXPECT_EQ((uint32_t)FRAME_M, t.frameType);
    EXPECT_EQ((uint32_t)BYTE_ORDER_L, t.byteOrder);
    EXPECT_EQ(1, t.sendEnable);
    EXPECT_EQ(1u, t.firstSignal);
    EXPECT_EQ(0u, t.lastSignal) << "no signal lines: last one below first";
}

// Direction, frame type, byte order and send enable need only begin with a known keyword, unlike
// the data type of a signal, which must match whole.
TEST(ConfigReader, KeywordsMatchAsPrefixes)
{
    Engine e(";CH,A,00000100,1,00000200,SENDER,0,GX,Little,0,0,0,ENABLED,\r\n@end\r\n");
    const ChannelRecord& c = e.Ch("A");
    EXPECT_EQ(CHANNEL_SEND, c.direction);
    EXPECT_EQ((uint32_t)FRAME_G, c.frameType);
    EXPECT_EQ((uint32_t)BYTE_ORDER_L, c.byteOrder);
    EXPECT_EQ(1, c.sendEnable);
}

// A name that is too long is left empty instead of being cut, so such a channel can be reached by
// index but not by its name.
TEST(ConfigReader, ChannelNameOf48IsKeptOf49Dropped)
{
    std::string n48(48, 'a'), n49(49, 'b');
    Engine e(ChannelLine(n48, "00000100", 1, "00000200", "RECV", 0, "N") + "@end\r\n" +
             ChannelLine(n49, "00000101", 7, "00000200", "RECV", 0, "N") + "@end\r\n");
    EXPECT_STREQ(n48.c_str(), e.m.channels[0].name);
    EXPECT_STREQ("", e.m.channels[1].name);
    EXPECT_EQ(7, e.m.channels[1].command) << "the rest of the line is still read";
}

TEST(ConfigReader, FollowingFirstBits)
{
    // A first bit that is empty or only spaces continues after the signal before it: b takes 8 to
    // 23 and c goes on at 24. An explicit 40 for d leaves 32 to 39 unused, and e follows d at 44.
    // The count starts again at 0 with each channel, as f shows.
    Engine e(ChannelLine("A", "00000100", 1, "00000200", "RECV", 0, "G") + SignalLine("a", "UINT8", "     ", 8) +
             SignalLine("b", "UINT16", "     ", 16) + SignalLine("c", "UINT8", "", 8) +
             SignalLine("d", "UINT8", "40", 4) + SignalLine("e", "UINT8", "  ", 4) + "@end\r\n" +
             ChannelLine("B", "00000101", 1, "00000200", "RECV", 0, "N") + SignalLine("f", "UINT8", "", 8) +
             "@end\r\n");
    struct Want {
        const char* name;
        uint32_t first, last;
    };
    const Want want[] = {{"a", 0, 7}, {"b", 8, 23}, {"c", 24, 31}, {"d", 40, 43}, {"e", 44, 47}, {"f", 0, 7}};
    for (const Want& w : want) {
        EXPECT_EQ(w.first, e.Sig(w.name).firstBit) << w.name;
        EXPECT_EQ(w.last, e.Sig(w.name).lastBit) << w.name;
    }
}

TEST(ConfigReader, SignalFieldsAndInitialValues)
{
    // Numbers are cut to the signal's width: -1 in 16 bits is stored as 0xFFFF and 0X1FF in 8 bits
    // as 0xFF.
    Engine e(ChannelLine("A", "00000100", 1, "00000200", "SEND", 100, "G") +
             "@volt,V,,16,UINT16,0.1,-40.5,0x1F2,FALSE,,\r\n" + SignalLine("neg", "INT16", "", 16, "-1") +
             SignalLine("big", "UINT32", "", 32, "4000000000") + SignalLine("hex8", "UINT8", "", 8, "0X1FF") +
             SignalLine("p", "PCHAR", "", 32, "\"01 A2  ff 3 44\"") + SignalLine("s", "STR", "", 64, "\"ABCDEFGH\"") +
             SignalLine("s9", "STR", "", 64, "\"ABCDEFGHI\"") + SignalLine("long", "PCHAR", "", 32, "\"1 234 5\"") +
             SignalLine("nofactor", "UINT8", "", 8, "1", "x", "") + "@end\r\n");
    const SignalRecord& v = e.Sig("volt");
    EXPECT_STREQ("V", v.displayFormat);
    EXPECT_DOUBLE_EQ(0.1, v.factor);
    EXPECT_DOUBLE_EQ(-40.5, v.offset);
    EXPECT_EQ(0x01F2u, v.value);
    EXPECT_EQ(0, v.saveFlag);
    EXPECT_EQ((uint32_t)DATATYPE_UINT16, v.dataType);
    EXPECT_EQ(0xFFFFu, e.Sig("neg").value);
    EXPECT_EQ(4000000000u, e.Sig("big").value);
    EXPECT_EQ(0xFFu, e.Sig("hex8").value) << "low 8 bits";
    EXPECT_EQ(1, e.Sig("p").saveFlag);

    // For STR and PCHAR signals value is not the content but the offset of their bytes in
    // dataArea.
    const uint8_t* d = e.m.dataArea;
    ASSERT_NE(nullptr, d);
    EXPECT_EQ("01 A2 FF 03", Hex(d + e.Sig("p").value, 4)) << "five values: the first four kept";
    // Eight characters fill the 64 bits completely, so readers must go by the length and not look
    // for a NUL. A ninth character means that nothing is copied and the area stays zero.
    EXPECT_EQ("ABCDEFGH", std::string((const char*)d + e.Sig("s").value, 8)) << "8 characters whole, no NUL";
    EXPECT_EQ(std::string(8, '\0'), std::string((const char*)d + e.Sig("s9").value, 8)) << "9 characters: nothing";
    // The list is hexadecimal. The token 234 still stores its low byte 34, but the 5 after it is
    // ignored and the remaining bytes stay 0.
    EXPECT_EQ("01 34 00 00", Hex(d + e.Sig("long").value, 4)) << "a three-character token ends the list";
    EXPECT_DOUBLE_EQ(0.0, e.Sig("nofactor").factor) << "a field without a number leaves the field";
}

TEST(ConfigReader, FullWidthCommasGiveTheSameFields)
{
    std::string ascii = ChannelLine("A", "00000100", 5, "00000200", "RECV", 100, "S") +
                        SignalLine("a", "UINT16", "", 16, "7", "0.5", "1", "HEX") + "@end\r\n";
    std::string wide, mixed;
    bool alternate = false;
    // Builds two copies of the line set: wide has a full-width comma at every separator, mixed
    // takes the two kinds in turn. Field positions therefore shift by one byte for each full-width
    // comma.
    for (char c : ascii) {
        wide += c == ',' ? FW : std::string(1, c);
        mixed += c == ',' ? ((alternate = !alternate) ? FW : ",") : std::string(1, c);
    }
    for (const std::string& text : {wide, mixed}) {
        Engine e(text);
        ASSERT_EQ(1u, e.m.channelCount);
        const ChannelRecord& c = e.Ch("A");
        EXPECT_EQ(5, c.command);
        EXPECT_EQ((uint32_t)FRAME_S, c.frameType);
        const SignalRecord& g = e.Sig("a");
        EXPECT_EQ(7u, g.value);
        EXPECT_STREQ("HEX", g.displayFormat);
        EXPECT_DOUBLE_EQ(0.5, g.factor);
    }
}

TEST(ConfigReader, IfBlocks)
{
    struct Case {
        const char* name;
        std::string body;
        std::vector<const char*> present;
    };
    // All channels share one identifier, because the cases tell them apart by name and position
    // only.
    auto ch = [](const char* n) {
        return ChannelLine(n, "00000100", 1, "00000200", "RECV", 0, "N") + "@end\r\n";
    };
    // Blocks nest: in the second case the inner #endif does not end the outer #if 0, so C is
    // skipped and D is the first channel read. The last case pins what follows an #endif without
    // its #if: B is skipped, and C is read although it comes after #if 0.
    const Case cases[] = {
        {"if 1 changes nothing", "#if 1\r\n" + ch("A") + "#endif\r\n" + ch("B"), {"A", "B"}},
        {"nested if 1 inside if 0", "#if 0\r\n" + ch("A") + "#if 1\r\n" + ch("B") + "#endif\r\n" + ch("C") +
                                        "#endif\r\n" + ch("D"),
         {"D"}},
        {"if 0 inside if 1", "#if 1\r\n" + ch("A") + "#if 0\r\n" + ch("B") + "#endif\r\n" + ch("C") + "#endif\r\n" +
                                 ch("D"),
         {"A", "D"}},
        {"stray endif", ch("A") + "#endif\r\n" + ch("B") + "#if 0\r\n" + ch("C"), {"A", "C"}},
    };
    for (const Case& c : cases) {
        Engine e(c.body);
        ASSERT_EQ(c.present.size(), e.m.channelCount) << c.name;
        for (size_t i = 0; i < c.present.size(); ++i)
            EXPECT_STREQ(c.present[i], e.m.channels[i].name) << c.name;
    }
}

// The reader moves to the next record at @end only. Second therefore overwrites First in record 0,
// while the count of 2 comes from the number of ;CH lines.
TEST(ConfigReader, ChannelLineWithoutEndIsReplacedByTheNext)
{
    Engine e(ChannelLine("First", "00000100", 1, "00000200", "RECV", 0, "N") +
             ChannelLine("Second", "00000101", 2, "00000200", "RECV", 0, "N") + SignalLine("x", "UINT8", "", 8) +
             "@end\r\n");
    ASSERT_EQ(2u, e.m.channelCount);
    EXPECT_STREQ("Second", e.m.channels[0].name);
    EXPECT_STREQ("", e.m.channels[1].name) << "the second record stays unfilled";
}

TEST(ConfigReader, LongLinesAreReadInPieces)
{
    // A 350-byte comment line is two pieces: line numbers in later messages count both.
    os::RecordingSink sink;
    // The channel line has only 12 separators, to provoke a message that carries a line number.
    // The comment takes pieces 1 and 2, so this line is number 3.
    Engine e("#" + std::string(349, 'c') + "\r\n" + ";CH,A,00000100,1,00000200,RECV,0,N,L,0,0,0,ENABLE\r\n");
    ASSERT_EQ(1u, sink.Messages().size());
    EXPECT_NE(std::string::npos, sink.Messages()[0].text.find("第3行"));
}

TEST(ConfigReader, SignalTypeNamesMustBeDeclared)
{
    os::RecordingSink sink;
    // The type block has to come before the channels that use it. Its texts are pairs of value and
    // text, here 0 for Off and 1 for On.
    Engine e(";SHOWTYPE,1,\r\n&State,2,0-Off-1-On,\r\n&end\r\n" +
             ChannelLine("A", "00000100", 1, "00000200", "RECV", 0, "N") +
             SignalLine("known", "UINT8", "", 4, "0", "1", "0", "", "State") +
             SignalLine("unknown", "UINT8", "", 4, "0", "1", "0", "", "Mode") + "@end\r\n");
    ASSERT_EQ(1u, sink.Messages().size());
    EXPECT_NE(std::string::npos, sink.Messages()[0].text.find("类型编号：Mode 无法识别"));
    // The signal before the unknown type keeps what was read for it.
    EXPECT_STREQ("State", e.Sig("known").typeName);
    const TypeRecord* t = e.m.FindType("State");
    ASSERT_NE(nullptr, t);
    EXPECT_STREQ("On", t->TextOf(1));
}

TEST(ConfigReader, CompletedChannelsOnlyTakeFrames)
{
    // The parse stops inside channel B: A is complete, B is not and receives nothing.
    os::RecordingSink sink;
    // FLOAT is no known data type, so reading stops after b has its record but before B reaches
    // @end.
    Engine e(ChannelLine("A", "00000100", 1, "00000200", "RECV", 0, "N") + SignalLine("a", "UINT8", "", 8) +
             "@end\r\n" + ChannelLine("B", "00000101", 1, "00000200", "RECV", 0, "N") +
             SignalLine("b", "UINT8", "", 8) + "@bad,,,8,FLOAT,1,0,0,TRUE,,\r\n@end\r\n");
    ASSERT_EQ(1u, sink.Messages().size());
    EXPECT_EQ(1, e.m.runtime[0].usable);
    EXPECT_EQ(0, e.m.runtime[1].usable);
    // The identifier is that of channel B. The frame must be ignored although the record of b
    // exists, so b does not become valid.
    CanFrame f = RecvFrame(0x101, {5});
    e.m.OnFrame(&f);
    EXPECT_EQ(0u, e.Sig("b").valid);
    // Channel A was closed before the fault, so it still takes its frame: the error in B does not
    // switch off the whole engine.
    f = RecvFrame(0x100, {6});
    e.m.OnFrame(&f);
    EXPECT_EQ(6u, e.Sig("a").value);
}

}  // namespace
