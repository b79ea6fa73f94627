// Alarm records and warning snapshots: which sources are watched, a line per bit that comes or goes, names
// by single-bit masks, snapshots only for a new non-empty set of reporting sources, and the failures told.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "pelloran/devicewindow/alarmlines.h"
#include "pelloran/devicewindow/alarmrecorder.h"
#include "pelloran/devicewindow/recordclock.h"
#include "pelloran/devicewindow/recordfailures.h"
#include "tests/engine/testutil.h"

using namespace enginetest;
namespace fs = std::filesystem;

namespace {

// Pokes raw words into an engine's signals, runs the alarm recorder over them and compares the
// text files it leaves. Tick is one round: the snapshot writer first, then the record writer, both
// with the same clock and the same failure list. The recorder remembers words and reporting
// sources between rounds, so what a Tick writes depends on the Set and Tick calls before it, and
// each test starts with a fresh fixture. Time stands still until a test adds seconds to the clock.
class FixedClock : public CRecordClock {
public:
    time_t Now() override { return now; }
    // 2024-05-17 10:20:30 UTC; the stamps in the files use the local time made from it.
    time_t now = 1715941230;
};

// The order of the signals here is the order of the columns in the snapshot header.
std::string Table()
{
    return ChannelLine("Alarm", "00000100", 1, "00000000", "RECV", 100, "S") + SignalLine("A", "UINT16", "", 16) +
           SignalLine("B", "INT16", "", 16) + SignalLine("C", "UINT8", "", 8) + SignalLine("D", "UINT8", "", 8) +
           SignalLine("E", "UINT8", "", 8) + SignalLine("F", "UINT8", "", 8) + SignalLine("Txt", "STR", "", 16) +
           "@end\r\n";
}

DeviceAlarmItem Item(const char* name, const char* signal, uint32_t mask)
{
    DeviceAlarmItem a;
    a.Name = name;
    a.Signal = signal;
    a.Value = mask;
    return a;
}

class Alarms : public ::testing::Test {
protected:
    // The comma expression creates the run folder before CurrentDir enters it. The recorder writes
    // to "../RecordWarnInfoFile", which therefore lands beside run, inside the engine's test
    // folder.
    Alarms() : e(Table()), run(e.dir.File("run")), cwd((fs::create_directory(run), run))
    {
        list.Items = {Item("过压", "A", 0x01), Item("双位", "A", 0x06), Item("欠压", "A", 0x04), Item("负值", "B", 0x8000),
                      Item("c", "C", 1), Item("d", "D", 1), Item("a again", "A", 0x10), Item("f", "F", 1)};
        // Each pair is the first and last item index, both included: items 0 to 3 watch A and B,
        // items 4 to 7 watch C, D, A again and F.
        list.Groups = {{0, 3}, {4, 7}};
    }
    // Writes the signal's word directly, with no frame received or decoded.
    void Set(const char* name, uint32_t raw) { e.m.signals[e.SigIndex(name)].value = raw; }
    std::string Record() { return ReadFile(e.dir.File("RecordWarnInfoFile/AlarmRecord.txt")); }
    void Tick()
    {
        recorder.WriteWarnInfoFile(&list, &e.m, clock, failures);
        recorder.WriteAlarmRecords(&list, &e.m, false, clock, failures);
    }
    std::string Stamp()
    {
        // Uses the same local conversion as the recorder's clock class, so the expected text holds
        // in any time zone. tm_year counts from 1900 and tm_mon from 0.
        const struct tm t = CRecordClock::Local(clock.now);
        char text[32];
        snprintf(text, sizeof text, "%04d/%02d/%02d-%02d:%02d:%02d,", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                 t.tm_hour, t.tm_min, t.tm_sec);
        return text;
    }
    // The date stands in both the folder and the file name and follows the clock at the moment of
    // the call, so the same call names another file once the clock has moved a day.
    std::string Day(const char* suffix)
    {
        const struct tm t = CRecordClock::Local(clock.now);
        char text[96];
        snprintf(text, sizeof text, "RecordWarnInfoFile/warninfo-%04d%02d%02d/warninfo-%04d%02d%02d%s",
                 t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, suffix);
        return e.dir.File(text);
    }

    // The order of these members matters: run is built from e, and cwd needs both.
    Engine e;
    std::string run;
    CurrentDir cwd;
    DeviceAlarmList list;
    FixedClock clock;
    CRecordFailures failures;
    CAlarmRecorder recorder;
};

TEST_F(Alarms, SourcesAreTakenInGroupOrderUpToFive)
{
    // A, B, C, D, A (taken again after another), F is the sixth and is left out.
    EXPECT_EQ((std::vector<std::string>{"A", "B", "C", "D", "A"}), CAlarmRecorder::SourceList(list));
    std::string name = "kept";
    CAlarmRecorder::FindAlarmName(list, name, "A", 0x06);
    EXPECT_EQ("双位", name);
    // A mask must match whole: 0x02 is one of the bits in 0x06 but equals no item's mask, so the
    // name stays as it was.
    CAlarmRecorder::FindAlarmName(list, name, "A", 0x02);
    EXPECT_EQ("双位", name);
}

TEST_F(Alarms, EachBitThatComesOrGoesGetsALine)
{
    // 0x0005 has bits 0 and 2 set, which gives two lines, named by masks 0x01 and 0x04. The item
    // with mask 0x06 names neither.
    Set("A", 0x0005);
    Set("B", 0xFFFF);
    Tick();
    const std::string s = Stamp();
    std::string want = s + "A,0x00000005,0x00000001,过压,产生,\r\n" + s + "A,0x00000005,0x00000004,欠压,产生,\r\n";
    // B is a signed 16-bit signal, so 0xFFFF is extended to 0xFFFFFFFF and 32 bits come at once.
    // Bit 15 alone has a name, from mask 0x8000; the others get an empty name field.
    for (int b = 0; b < 32; ++b) {
        char line[128];
        snprintf(line, sizeof line, "B,0xFFFFFFFF,0x%08X,%s,产生,\r\n", 1u << b, b == 15 ? "负值" : "");
        want += s + line;
    }
    // The fifth source is A again: its word is read again and changes like the first's.
    want += s + "A,0x00000005,0x00000001,过压,产生,\r\n" + s + "A,0x00000005,0x00000004,欠压,产生,\r\n";
    EXPECT_EQ(want, Record());
    EXPECT_EQ(Record(), ReadFile(e.dir.File("RecordWarnInfoFile/AlarmRecord-backup.txt")));
    clock.now += 5;
    Set("A", 0);
    Set("B", 0);
    Tick();
    // The record is appended to, so what lies beyond the first round's text is what the second
    // Tick wrote.
    const std::string after = Record().substr(want.size());
    EXPECT_EQ(0u, after.find(Stamp() + "A,0x00000000,0x00000001,过压,结束,\r\n"));
    EXPECT_EQ(Record(), ReadFile(e.dir.File("RecordWarnInfoFile/AlarmRecord-backup.txt")));
    EXPECT_TRUE(failures.Take().empty());
}

TEST_F(Alarms, TheViewerSplitsTheLinesAtTheirCommas)
{
    // A line gives at most six fields; what follows the sixth comma is dropped.
    EXPECT_EQ((std::vector<std::string>{"t", "A", "0x1", "0x1", "过压", "产生"}),
              CAlarmLines::Split("t,A,0x1,0x1,过压,产生,extra,more\r\n"));
    // The full-width comma separates too, and "rest" is dropped because no separator follows it.
    // The literal is in two pieces because A is a hex digit and would otherwise be read as part of
    // the escape.
    EXPECT_EQ((std::vector<std::string>{"t", "A", "x"}), CAlarmLines::Split("t\xA3\xAC" "A,x,rest"));
    EXPECT_TRUE(CAlarmLines::Split("no separator\r\n").empty());
    EXPECT_TRUE(CAlarmLines::Split("").empty());
}

TEST_F(Alarms, ASnapshotIsTakenForEachNewNonEmptySetOfReportingSources)
{
    Tick();
    EXPECT_FALSE(fs::exists(Day(".txt")));
    Set("A", 1);
    // For a text signal the value is the offset of its bytes in the data area, not a number to
    // report.
    Set("Txt", 0);
    Tick();
    ASSERT_TRUE(fs::exists(Day(".txt")));
    std::string text = ReadFile(Day(".txt"));
    EXPECT_EQ(0u, text.find("时间\tA\tB\tC\tD\tE\tF\tTxt\t\r\n"));
    EXPECT_EQ(2u, std::count(text.begin(), text.end(), '\n'));
    EXPECT_EQ(text, ReadFile(Day("-查询.txt")));
    // A clears (no row), reports again (same set as the last snapshot: no row).
    Set("A", 0);
    Tick();
    // The value differs from the last snapshot's, but the set of reporting sources is {A} again,
    // and the set is what decides.
    Set("A", 2);
    Tick();
    EXPECT_EQ(text, ReadFile(Day(".txt")));
    // B reports too: a new set, a row.
    Set("B", 1);
    Tick();
    text = ReadFile(Day(".txt"));
    EXPECT_EQ(3u, std::count(text.begin(), text.end(), '\n'));
    // After midnight the next day's folder and file, with a header.
    clock.now += 86400;
    // C joins the set so that a row is due; the new date alone is not what this step relies on.
    Set("C", 1);
    Tick();
    text = ReadFile(Day(".txt"));
    EXPECT_EQ(2u, std::count(text.begin(), text.end(), '\n'));
}

TEST_F(Alarms, AFolderThatCannotBeMadeIsToldOnceAndTheRecordingRetries)
{
    // A plain file in the folder's place makes creating the folder and opening the record both
    // fail.
    WriteFile(e.dir.File("RecordWarnInfoFile"), "a file");
    Set("A", 1);
    Tick();
    Set("A", 3);
    Tick();
    auto messages = failures.Take();
    // Two failing rounds give two messages, one per kind of failure, not four.
    ASSERT_EQ(2u, messages.size());
    EXPECT_EQ(0u, messages[0].find("1、Create Directory failed."));
    EXPECT_EQ(0u, messages[1].find("file open failed（../RecordWarnInfoFile/AlarmRecord.txt）"));
    fs::remove(e.dir.File("RecordWarnInfoFile"));
    Set("A", 7);
    Tick();
    EXPECT_TRUE(failures.Take().empty());
    EXPECT_NE(std::string::npos, Record().find(",0x00000004,欠压,产生,"));
    // The set {A} was already reporting while writing failed. Had the failed attempts counted as
    // snapshots, no new set would be seen here and this file would be missing.
    EXPECT_TRUE(fs::exists(Day(".txt")));
}

TEST_F(Alarms, TheBackupIsCopiedOnlyWhenTheRecordChanged)
{
    const std::string backup = e.dir.File("RecordWarnInfoFile/AlarmRecord-backup.txt");
    Set("A", 0x01);
    Tick();
    ASSERT_TRUE(fs::exists(backup));
    fs::remove(backup);  // what the viewer's clearing leaves, or a user's own deletion
    Tick();              // no word changed: nothing written, nothing copied
    Tick();
    EXPECT_FALSE(fs::exists(backup));
    // Clearing the bit adds a line to the record, and the backup comes back as a copy of the whole
    // record, not just of the new line.
    Set("A", 0x00);
    Tick();
    EXPECT_EQ(Record(), ReadFile(backup));
    EXPECT_TRUE(failures.Take().empty());
}

}  // namespace
