// The customer save formats: FN2 (one file per scanned pack, columns from "CustomStoreConfig.txt" with
// expressions) and HN (one file per day, continued after a restart), and the bar-code frames they build on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "os/messagesink.h"
#include "pelloran/devicewindow/barcodestate.h"
#include "pelloran/devicewindow/customstore.h"
#include "pelloran/devicewindow/feynrecordwriter.h"
#include "pelloran/devicewindow/hnrecordwriter.h"
#include "pelloran/devicewindow/recordclock.h"
#include "pelloran/devicewindow/recordfailures.h"
#include "pelloran/devicewindow/signalreaders.h"
#include "tests/engine/testutil.h"

using namespace enginetest;
namespace fs = std::filesystem;

namespace {

// Runs the two customer record writers on raw signal words and compares the files they leave, then
// checks the words and bytes a scanned code puts into the engine. CCustomStore turns the
// configuration into columns and CFeynRecordWriter writes them for one pack at a time;
// CHnRecordWriter writes the day's file from the engine and address in the row source. For both
// writers the first call on a new file writes the header, not a row. A finished file is marked
// closePending and waits for DeferredClose. The bar-code tests use no fixture and build their own
// engines.
class MovedClock : public CRecordClock {
public:
    time_t Now() override { return now; }
    time_t now = 1714989600;  // 2024-05-06 10:00 UTC
};

// The signals cover the ways a value is printed: a factor, hexadecimal, binary, a time format and
// text. S has 32 bits, which is four bytes of text.
std::string Table()
{
    return ChannelLine("Data", "00000100", 1, "00000000", "RECV", 100, "S") + SignalLine("A", "UINT16", "", 16, "0", "0.25") +
           SignalLine("B", "UINT16", "", 16) + SignalLine("C", "INT16", "", 16) + SignalLine("H", "UINT16", "", 16, "0", "1", "0", "HEX") +
           SignalLine("Bits", "UINT8", "", 8, "0", "1", "0", "BIN") + SignalLine("When", "UINT32", "", 32, "0", "1", "0", "H:M:S-Y/M/D") +
           SignalLine("S", "STR", "", 32) + "@end\r\n";
}

class Formats : public ::testing::Test {
protected:
    // As the comma expression runs first, the folder exists when CurrentDir enters it. The data
    // files land beside run, in RecordDataFile.
    Formats() : e(Table()), run(e.dir.File("run")), cwd((fs::create_directory(run), run))
    {
        source.Engine = &e.m;
        // Appears in the HN file names as the hexadecimal "1A".
        source.Address = 0x1A;
    }
    size_t Lines(const std::string& path)
    {
        const std::string text = ReadFile(path);
        // Counts line ends, so the header is included and an unfinished last line is not.
        return (size_t)std::count(text.begin(), text.end(), '\n');
    }
    void Set(const char* name, uint32_t raw) { e.m.signals[e.SigIndex(name)].value = raw; }
    std::string Data(const std::string& name) { return e.dir.File("RecordDataFile/" + name); }
    std::string Store(const std::string& text)
    {
        const std::string path = e.dir.File("CustomStoreConfig.txt");
        WriteFile(path, text);
        return path;
    }
    Engine e;
    std::string run;
    CurrentDir cwd;
    RecordRowSource source;
    MovedClock clock;
    CRecordFailures failures;
    os::RecordingSink sink;
};

TEST_F(Formats, ExpressionsRunLeftToRightAndSkipWhatCannotBeDone)
{
    const struct {
        const char* expression;
        uint32_t a, b, c;
        double x;
    } cases[] = {
        {"A*B", 6, 2, 0, 3.0},        // A is 1.5 (factor 0.25)
        {"A+B*C", 4, 2, 3, 9.0},      // no precedence: (1 + 2) x 3
        {"A/B", 8, 0, 0, 2.0},        // a division by 0 is skipped
        {"B&C", 0, 6, 3, 2.0},
        {"B|C", 0, 6, 3, 7.0},
        {"B%C", 0, 7, 0, 7.0},        // modulo 0 skipped
        {"B%C", 0, 7, 4, 3.0},
        {"B-Nope", 0, 5, 0, 5.0},     // an unknown name counts as 0
    };
    for (const auto& c : cases) {
        Set("A", c.a);
        Set("B", c.b);
        Set("C", c.c);
        EXPECT_DOUBLE_EQ(c.x, CCustomStore::Evaluate(e.m, c.expression)) << c.expression;
    }
    // An operator may not stand at either end or next to another, and an expression may not be
    // empty. Whether the names exist is not looked at here.
    for (const char* bad : {"+A", "A+", "A++B", "A+B*", ""})
        EXPECT_FALSE(CCustomStore::WellFormed(bad)) << bad;
    // Twenty operands joined by nineteen operators pass and a twenty-first is refused. That text
    // has only 41 characters, so this limit is separate from the one of 49 characters tested
    // below.
    std::string many = "A";
    for (int i = 0; i < 19; ++i)
        many += "+A";
    EXPECT_TRUE(CCustomStore::WellFormed(many.c_str()));
    EXPECT_FALSE(CCustomStore::WellFormed((many + "+A").c_str()));
    EXPECT_FALSE(CCustomStore::WellFormed(std::string(50, 'x').c_str()));
    EXPECT_TRUE(CCustomStore::WellFormed(std::string(49, 'x').c_str()));
}

TEST_F(Formats, APacksFileHoldsItsColumnsAndEndsWhenThePackGoes)
{
    CCustomStore store;
    // After its title a column gives a signal, an expression, a bit mask and a default text. The
    // first column has none of them and becomes the row number. Mask 4 picks bit 2 of B. The line
    // after "@end" is not read, which is why eight columns match the declared 8.
    store.Load(Store(";CUSTOMSTOREMODE,8,\r\n@序号,,,,,\r\n@A值,A,,,,\r\n@B位2,B,,4,,\r\n@乘积,,A*B,,,\r\n@十六,H,,,,\r\n"
                     "@二进制,Bits,,,,\r\n@缺省,Nope,,,无,\r\n@文本,S,,,,\r\n@end\r\n@ignored,,,,,\r\n")
                   .c_str(),
               false);
    ASSERT_TRUE(sink.Messages().empty());
    // The unknown signal Nope does not spoil the configuration: its column stays and prints its
    // default text.
    ASSERT_EQ(8, store.Count());
    CFeynRecordWriter writer;
    Set("A", 6);    // 1.5
    Set("B", 5);    // bit 2 set
    Set("H", 0xAB);
    Set("Bits", 5);
    writer.WriteRow(store, true, "PACK-01", source, failures);  // header
    writer.WriteRow(store, true, "PACK-01", source, failures);
    Set("B", 3);
    writer.WriteRow(store, true, "PACK-01", source, failures);
    // A call without a pack writes no row; it only marks the file as finished.
    writer.WriteRow(store, false, "", source, failures);  // the pack goes
    EXPECT_EQ(1, writer.State().closePending);
    // The file is closed here, before its text is read back.
    writer.State().DeferredClose();
    // The product is 1.5 x 5 = 7.5 and then 1.5 x 3 = 4.5, with three decimals, while A by itself
    // has six. B's bit 2 is 1 for 5 and 0 for 3. The 16-bit 0xAB is padded to four digits, but
    // binary 101 gets no leading zeros. The text column is written at its full four bytes, zeros
    // included, so the expected text is built with an explicit length.
    EXPECT_EQ("序号,A值,B位2,乘积,十六,二进制,缺省,文本,\r\n"
              "1,1.500000,1,7.500,00AB,101,无," + std::string(4, '\0') + ",\r\n"
              "2,1.500000,0,4.500,00AB,101,无," + std::string(4, '\0') + ",\r\n",
              ReadFile(Data("PACK-01.csv")));
    // The same code again never empties the first file.
    writer.WriteRow(store, true, "PACK-01", source, failures);
    // The first of the two calls only opens the new file with its header; this one adds row 1.
    writer.WriteRow(store, true, "PACK-01", source, failures);
    EXPECT_TRUE(fs::exists(Data("PACK-01_2.csv")));
    EXPECT_EQ(3u, Lines(Data("PACK-01.csv")));
    // A whole file goes on under the next free name.
    writer.State().rowCounter = CFeynRecordWriter::kRowsPerFile;
    // Setting the counter to the limit stands for a full file without writing its rows. The name
    // _2 is taken by now, so _3 is next.
    writer.WriteRow(store, true, "PACK-01", source, failures);
    EXPECT_TRUE(fs::exists(Data("PACK-01_3.csv")));
    EXPECT_TRUE(failures.Take().empty());
}

TEST_F(Formats, ACodeThatIsNoFileNameWritesNothingAndSaysSoOnce)
{
    CCustomStore store;
    store.Load(Store(";CUSTOMSTOREMODE,2,\r\n@n,,,,,\r\n@A,A,,,,\r\n").c_str(), false);
    CFeynRecordWriter writer;
    // Path separators and blanks make a code unusable as a file name, so nothing can be written
    // outside the record folder.
    for (const char* code : {"..\\..\\x", "a/b", "a b"}) {
        writer.WriteRow(store, true, code, source, failures);
        writer.WriteRow(store, true, code, source, failures);
    }
    const auto messages = failures.Take();
    // Six refused calls with three different codes give one message, and it names the first code.
    ASSERT_EQ(1u, messages.size());
    EXPECT_NE(std::string::npos, messages[0].find("..\\..\\x"));
    // The folder itself may have been made; what must not exist is a file in it.
    EXPECT_FALSE(fs::exists(e.dir.File("RecordDataFile")) && !fs::is_empty(e.dir.File("RecordDataFile")));
}

TEST_F(Formats, TheConfigurationIsRefusedWithItsMessage)
{
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {";CUSTOMSTOREMODE,3,\r\n@a,,,,,\r\n@b,,,,,\r\n", "配置文件中指定数据数量(3)与实际数量(2)不符，请重新配置！"},
        {";x\r\n", "自定义存储模式配置文件中，数据数量未指定！"},
        {";CUSTOMSTOREMODE,2,\r\n@a,,,,,\r\n@b,,A++B,,,\r\n", "文件：" + e.dir.File("CustomStoreConfig.txt") + "，第3行\n表达式：A++B 格式不对"},
    };
    for (const auto& c : cases) {
        sink.Clear();
        CCustomStore store;
        store.Load(Store(c.text).c_str(), false);
        // A refused configuration keeps no columns, not even the good ones before the fault.
        EXPECT_EQ(0, store.Count());
        ASSERT_EQ(1u, sink.Messages().size()) << c.text;
        EXPECT_EQ(c.message, sink.Messages()[0].text);
    }
    sink.Clear();
    CCustomStore store;
    store.Load(e.dir.File("none.txt").c_str(), false);
    ASSERT_EQ(2u, sink.Messages().size());
    EXPECT_EQ("file open failed" + e.dir.File("none.txt"), sink.Messages()[0].text);
}

TEST_F(Formats, TheDaysFileIsContinuedAfterARestartOnlyTheSameDayAndAddress)
{
    CHnRecordWriter hn;
    // Without a saved place the counters begin at 0.
    hn.Continue(nullptr, 0x1A, clock);
    hn.WriteRow(source, clock, failures);
    Set("B", 7);
    hn.WriteRow(source, clock, failures);
    const std::string first = hn.FileName(0x1A, 1);
    EXPECT_NE(std::string::npos, first.find("-1A-1.txt"));
    const RecordFileInfoRecord place = hn.Place(0x1A);
    // The header and one row have been written, so the counter stands at 2, which is also the
    // number the next row gets.
    EXPECT_EQ(2u, place.RowCounter);
    // The file must be closed before another writer opens it to go on.
    hn.State().CloseAll();
    ASSERT_TRUE(place.Save(e.dir.File("run/RecordFileInfo.bin")));
    RecordFileInfoRecord loaded;
    ASSERT_TRUE(loaded.Load(e.dir.File("run/RecordFileInfo.bin")));
    // The saved place has a fixed size of 12 bytes; a change to its fields shows up here.
    EXPECT_EQ(12u, fs::file_size(e.dir.File("run/RecordFileInfo.bin")));

    CHnRecordWriter again;  // the same day: the next row, no header
    // Address and date both match the saved place, so the old counters are taken over and the same
    // file is opened again.
    again.Continue(&loaded, 0x1A, clock);
    again.WriteRow(source, clock, failures);
    again.State().CloseAll();
    const std::string text = ReadFile(first);
    // Header, row 1 and row 2: a header repeated after the restart would make a fourth line.
    EXPECT_EQ(3u, Lines(first));
    EXPECT_EQ(0u, text.find("序号\t时间\t"));
    EXPECT_NE(std::string::npos, text.find("\r\n2\t"));

    CHnRecordWriter other;  // another address: its own file 1
    other.Continue(&loaded, 0x2B, clock);
    EXPECT_EQ(0u, other.State().rowCounter);
    clock.now += 86400;  // the next day: counters from 0
    CHnRecordWriter tomorrow;
    // The address matches this time and the date does not, which is enough to drop the saved
    // counters.
    tomorrow.Continue(&loaded, 0x1A, clock);
    EXPECT_EQ(0u, tomorrow.State().rowCounter);
    EXPECT_EQ(0u, tomorrow.State().fileIndex);
}

TEST_F(Formats, MidnightFinishesTheFileAnd65530RowsBeginTheNext)
{
    CHnRecordWriter hn;
    hn.Continue(nullptr, 0x1A, clock);
    hn.WriteRow(source, clock, failures);
    hn.WriteRow(source, clock, failures);
    const std::string day1 = hn.FileName(0x1A, 1);
    clock.now += 86400;
    // The row due at this moment is given up: the call notices the new date and only ends the old
    // file.
    hn.WriteRow(source, clock, failures);  // after midnight: no row, the file is finished
    EXPECT_EQ(1, hn.State().closePending);
    // Has to come before the next WriteRow, which opens the new day's file.
    hn.State().DeferredClose();
    hn.WriteRow(source, clock, failures);  // the new day's file 1, header
    const std::string day2 = hn.FileName(0x1A, 1);
    EXPECT_NE(day1, day2);
    // One line, the header; the first row would come with the next call.
    EXPECT_EQ(1u, Lines(day2));
    // Puts the counter at the limit directly instead of writing 65530 rows.
    hn.State().rowCounter = CHnRecordWriter::kRowsPerFile;
    hn.WriteRow(source, clock, failures);
    EXPECT_EQ(2u, hn.State().fileIndex);
    EXPECT_TRUE(fs::exists(hn.FileName(0x1A, 2)));
}

// The values do not follow the alphabet without gaps: from J to O is five letters but only four
// steps, 18 to 22, and from O to Q two letters but one step. Subtracting 'A' would therefore give
// wrong values. Characters outside the table, here '0' and 'Z', give -1.
TEST(BarCode, CharactersAndCodesParseAsTheFactoryWroteThem)
{
    EXPECT_EQ(17, CBarCodeState::CharValue('I'));
    EXPECT_EQ(18, CBarCodeState::CharValue('J'));
    EXPECT_EQ(22, CBarCodeState::CharValue('O'));
    EXPECT_EQ(23, CBarCodeState::CharValue('Q'));
    EXPECT_EQ(31, CBarCodeState::CharValue('Y'));
    EXPECT_EQ(-1, CBarCodeState::CharValue('0'));
    EXPECT_EQ(-1, CBarCodeState::CharValue('Z'));
}

// The S_ signals stand in the same order and with the same sizes as the C_ signals, which the echo
// test uses when it pairs them by index. Without the status channel there is nothing to compare a
// sent code with.
std::string BarCodeTable(bool withStatus = true)
{
    std::string t = ChannelLine("条形码信息控制", "00000200", 1, "00000000", "SEND", 100, "G", "L", "DISABLE") +
                    SignalLine("C_生产日期-年", "UINT16", "", 16) + SignalLine("C_生产日期-月", "UINT8", "", 8) +
                    SignalLine("C_生产日期-日", "UINT8", "", 8) + SignalLine("C_流水号", "UINT16", "", 16) +
                    SignalLine("C_电池编号", "STR", "", 128) + SignalLine("C_供应商代码", "STR", "", 56) + "@end\r\n";
    if (withStatus)
        t += ChannelLine("条形码信息状态", "00000201", 2, "00000000", "RECV", 100, "G") +
             SignalLine("S_年", "UINT16", "", 16) + SignalLine("S_月", "UINT8", "", 8) + SignalLine("S_日", "UINT8", "", 8) +
             SignalLine("S_流水号", "UINT16", "", 16) + SignalLine("S_电池编号", "STR", "", 128) +
             SignalLine("S_供应商代码", "STR", "", 56) + "@end\r\n";
    t += ChannelLine("系统时间控制", "00000202", 3, "00000000", "SEND", 100, "S", "L", "DISABLE") +
         SignalLine("T", "UINT32", "", 32) + "@end\r\n" + ChannelLine("RTC时间", "00000203", 4, "00000000", "RECV", 100, "S") +
         SignalLine("R", "UINT32", "", 32) + "@end\r\n";
    return t;
}

std::string Text(Engine& e, const char* name)
{
    const SignalRecord& s = e.Sig(name);
    // firstBit and lastBit are both included, so 128 bits give 16 bytes. The length is passed on
    // because the bytes may contain zeros, where a C string would end.
    const uint32_t n = (s.lastBit - s.firstBit + 1) / 8;
    return std::string((const char*)e.m.dataArea + s.value, n);
}

TEST(BarCode, CodesFillTheControlChannelWithTheirFields)
{
    // Material codes (30): "X", battery number (16), supplier (7), year, month, day, serial (3).
    auto material = [](const char* ymd, const char* serial) {
        return std::string("XBATTERYNUMBER001SUPPLYJ") + ymd + serial;
    };
    // Battery codes (24): supplier (3), battery number (11), year, month, day, serial (7).
    auto battery = [](const char* ymd, const char* serial) { return std::string("SUPBATTERY0001") + ymd + serial; };
    const struct {
        std::string code;
        uint16_t year, month, day;
        uint32_t serial;
        const char* battery;
        const char* supplier;
    } cases[] = {
        {material("JCF", "A07") + "X", 0, 0, 0, 0, "", ""},  // 31 characters: refused
        {material("JCF", "A0"), 0, 0, 0, 0, "", ""},         // 29: refused
        {material("JCF", "A07"), 2018, 12, 15, 1007, "BATTERYNUMBER001", "SUPPLYJ"},
        {material("1D9", "012"), 2001, 0, 9, 12, "BATTERYNUMBER001", "SUPPLYJ"},
        {material("I@Z", "307"), 2017, 16, 0, 307, "BATTERYNUMBER001", "SUPPLYJ"},
        {material("JCF", "A0X"), 2018, 12, 15, 0, "BATTERYNUMBER001", "SUPPLYJ"},  // serial kept (0)
        {battery("J3F", "0012345"), 2028, 3, 15, 12345, "BATTERY0001", "SUP"},
        {battery("IC1", "0A1B2C3"), 2027, 12, 1, 10203, "BATTERY0001", "SUP"},
        {battery("0Z0", "1234567"), 0, 0, 0, 1234567, "BATTERY0001", "SUP"},
    };
    for (const auto& c : cases) {
        // Each case needs a new engine and state: a serial that cannot be read keeps the previous
        // one, so the expected 0 holds only for an unused state.
        Engine e(BarCodeTable());
        CBarCodeState state;
        const std::string& code = c.code;
        const bool sent = code.size() == 30 ? state.SendMaterialCode(e.m, code)
                                            : code.size() == 24 ? state.SendBatteryCode(e.m, code) : false;
        if (code.size() != 30 && code.size() != 24) {
            EXPECT_FALSE(sent) << code;
            EXPECT_EQ(0, e.Ch("条形码信息控制").sendEnable);
            continue;
        }
        ASSERT_TRUE(sent) << code;
        EXPECT_EQ(c.year, e.Sig("C_生产日期-年").value) << code;
        EXPECT_EQ(c.month, e.Sig("C_生产日期-月").value) << code;
        EXPECT_EQ(c.day, e.Sig("C_生产日期-日").value) << code;
        // The signal has 16 bits while the state keeps the whole number: 1234567 is sent as 54919.
        EXPECT_EQ(c.serial & 0xFFFF, e.Sig("C_流水号").value) << code;
        EXPECT_EQ(c.serial, state.Serial) << code;
        // Shorter fields are filled with zero bytes to the full width, so no bytes of an earlier,
        // longer code remain. "SUP" is followed by four zeros.
        EXPECT_EQ(std::string(c.battery) + std::string(16 - strlen(c.battery), '\0'), Text(e, "C_电池编号")) << code;
        EXPECT_EQ(std::string(c.supplier) + std::string(7 - strlen(c.supplier), '\0'), Text(e, "C_供应商代码")) << code;
        // Sending switches on the receive channels and the time channels as well, not just the one
        // that carries the code.
        for (const char* channel : {"条形码信息控制", "条形码信息状态", "系统时间控制", "RTC时间"})
            EXPECT_EQ(1, e.Ch(channel).sendEnable) << channel;
        EXPECT_EQ(1, state.Waiting);
    }
}

TEST(BarCode, TheEchoConfirmsAtOnceOrFailsAtTheSixthComparison)
{
    Engine e(BarCodeTable());
    CBarCodeState state;
    ASSERT_TRUE(state.SendBatteryCode(e.m, "SUPBATTERY0001J3F0012345"));
    // The device reports what was sent: confirmed at the first comparison.
    CChannelManager& m = e.m;
    const int s = e.SigIndex("S_年"), c = e.SigIndex("C_生产日期-年");
    for (int k = 0; k < 6; ++k) {
        // A text signal keeps its own value, because that is the offset of its bytes. Copying it
        // would point the status signal at the control channel's text, and the comparison would
        // then compare those bytes with themselves.
        m.signals[s + k].value = m.signals[c + k].dataType == DATATYPE_STR ? m.signals[s + k].value : m.signals[c + k].value;
    }
    memcpy(m.dataArea + e.Sig("S_电池编号").value, m.dataArea + e.Sig("C_电池编号").value, 16);
    memcpy(m.dataArea + e.Sig("S_供应商代码").value, m.dataArea + e.Sig("C_供应商代码").value, 7);
    state.CheckBarCodeEcho(m);
    EXPECT_EQ(1, state.Confirmed);
    EXPECT_EQ(0, state.Waiting);
    EXPECT_EQ(0, e.Ch("条形码信息控制").sendEnable);
    // One value differs: the sixth comparison ends the wait unconfirmed.
    ASSERT_TRUE(state.SendBatteryCode(e.m, "SUPBATTERY0001J3F0012346"));
    // Five failed comparisons leave the wait running, which gives the device time to answer.
    for (int i = 1; i <= 5; ++i) {
        state.CheckBarCodeEcho(m);
        EXPECT_EQ(1, state.Waiting) << i;
    }
    state.CheckBarCodeEcho(m);
    EXPECT_EQ(0, state.Waiting);
    // Confirmed was 1 after the first code, so 0 here also shows that the earlier success is not
    // carried over.
    EXPECT_EQ(0, state.Confirmed);
    EXPECT_EQ(0, e.Ch("条形码信息控制").sendEnable);
    // Without a status channel nothing can confirm.
    Engine lone(BarCodeTable(false));
    CBarCodeState other;
    // The missing status channel does not stop the sending; it shows only in the wait, which ends
    // unconfirmed after six comparisons.
    ASSERT_TRUE(other.SendBatteryCode(lone.m, "SUPBATTERY0001J3F0012345"));
    for (int i = 0; i < 6; ++i)
        other.CheckBarCodeEcho(lone.m);
    EXPECT_EQ(0, other.Confirmed);
    EXPECT_EQ(0, other.Waiting);
}

}  // namespace
