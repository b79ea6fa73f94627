// The record files' life: a new file every 36000 rows with the finished one closed by the next tick, one
// message per run of failures (a file standing where the record folder must be, a full disk) while the
// rows go on and recording resumes, and the storage limit deleting the oldest files first.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "os/messagesink.h"
#include "pelloran/devicewindow/recordclock.h"
#include "pelloran/devicewindow/recordfailures.h"
#include "pelloran/devicewindow/recordfolder.h"
#include "pelloran/devicewindow/recordstate.h"
#include "pelloran/devicewindow/recordstorage.h"
#include "pelloran/devicewindow/textrecordwriter.h"
#include "tests/engine/testutil.h"

using namespace enginetest;
namespace fs = std::filesystem;

namespace {

// Stands still until a test moves it, so FileName called with the same time gives the very name
// the writer used.
class FixedClock : public CRecordClock {
public:
    time_t Now() override { return now; }
    time_t now = 1715941230;
};

std::string Table()
{
    return ChannelLine("Data", "00000100", 1, "00000000", "RECV", 100, "S") + SignalLine("v", "UINT16", "", 16) +
           "@end\r\n";
}

class RecordFiles : public ::testing::Test {
protected:
    // Members are built in the order of their declaration, and the comma expression creates the
    // run folder before cwd enters it. The writer's "../RecordDataFile" therefore lies inside the
    // test's temporary folder.
    RecordFiles() : e(Table()), run(e.dir.File("run")), cwd((fs::create_directory(run), run))
    {
        source.Engine = &e.m;
        source.Address = 1;
    }
    std::string Data(const std::string& name = "") { return e.dir.File("RecordDataFile") + (name.empty() ? "" : "/" + name); }
    // Each line keeps its line end, and an unfinished last line is left out, so the counts in the
    // tests are of complete rows.
    std::vector<std::string> Lines(const std::string& path)
    {
        std::vector<std::string> lines;
        std::string text = ReadFile(path), line;
        for (char c : text) {
            line += c;
            if (c == '\n') {
                lines.push_back(line);
                line.clear();
            }
        }
        return lines;
    }
    void Row() { writer.WriteRow(state, source, clock, failures); }

    Engine e;
    std::string run;
    CurrentDir cwd;
    FixedClock clock;
    CRecordFailures failures;
    CRecordState state;
    CTextRecordWriter writer{'\t'};
    RecordRowSource source;
    os::RecordingSink sink;
};

TEST_F(RecordFiles, TheFirstTickWritesTheHeaderAndEvery36000RowsANewFileBegins)
{
    Row();
    const std::string first = writer.FileName(CRecordClock::Local(clock.now), 1, 1);
    // The compared prefix stops before the last digit of the day, because the name uses local time
    // and the day can be 16, 17 or 18 depending on the time zone.
    EXPECT_EQ(0u, first.find("../RecordDataFile/2024051"));
    // The eight characters at the end are the address 1, the file index 1 and the extension.
    EXPECT_EQ(first.size() - 8, first.find("-1-1.txt"));
    EXPECT_EQ(1u, Lines(first).size());
    Row();
    EXPECT_EQ(2u, Lines(first).size());
    EXPECT_EQ(0u, Lines(first)[1].find("1\t"));
    // Setting the counter stands in for writing the rows. The next tick prints 35999 and leaves
    // 36000, which makes the tick after it change files.
    state.rowCounter = 35999;  // a long run, not run
    Row();
    EXPECT_EQ(0u, Lines(first)[2].find("35999\t"));
    clock.now += 3600;
    Row();  // row counter 36000: the next file, header only
    const std::string second = writer.FileName(CRecordClock::Local(clock.now), 1, 2);
    EXPECT_EQ(1u, Lines(second).size());
    // Changing files does not close the old one at once: it stays held until DeferredClose runs.
    EXPECT_EQ(1, state.closePending);
    EXPECT_TRUE(state.Holds(first));
    state.DeferredClose();
    EXPECT_FALSE(state.Holds(first));
    EXPECT_EQ(3u, Lines(first).size());
    Row();
    EXPECT_EQ(0u, Lines(second)[1].find("1\t"));
    EXPECT_TRUE(failures.Take().empty());
}

TEST_F(RecordFiles, AFileWhereTheFolderMustBeGivesOneMessageAndRecordingResumes)
{
    WriteFile(Data(), "not a folder");
    for (int i = 0; i < 3; ++i)
        Row();
    auto messages = failures.Take();
    ASSERT_EQ(1u, messages.size());
    EXPECT_NE(std::string::npos, messages[0].find("Can not open file"));
    EXPECT_NE(std::string::npos, messages[0].find(writer.FileName(CRecordClock::Local(clock.now), 1, 1)));
    // No header was written, so the row counter stays at 0 and each tick tries a new file. Three
    // ticks use up the indexes 1 to 3, yet give one message.
    EXPECT_EQ(0u, state.rowCounter);
    EXPECT_EQ(3u, state.fileIndex);
    // With the obstacle gone, the next tick creates the folder and file number 4 with its header,
    // and the second tick adds a row.
    fs::remove(Data());
    Row();
    Row();
    EXPECT_TRUE(failures.Take().empty());
    EXPECT_EQ(2u, Lines(writer.FileName(CRecordClock::Local(clock.now), 1, 4)).size());
    // A new run of failures is told again.
    state.CloseAll();
    fs::remove_all(Data());
    WriteFile(Data(), "x");
    // A counter of 0 makes the next tick open a file again, which fails. The successful rows in
    // between ended the first run of failures, so a message is due once more.
    state.rowCounter = 0;
    Row();
    EXPECT_EQ(1u, failures.Take().size());
}

TEST_F(RecordFiles, AFullDiskGivesOneMessageTheLogLinesAndTheNextFileRecordsAgain)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    fs::create_directory(Data());
    // /dev/full can be opened but refuses each write for lack of space. The link bears the name of
    // the first record file, so the writer opens it without noticing.
    fs::create_symlink("/dev/full", writer.FileName(CRecordClock::Local(clock.now), 1, 1));
    for (int i = 0; i < 4; ++i)
        Row();
    auto messages = failures.Take();
    ASSERT_EQ(1u, messages.size());
    EXPECT_NE(std::string::npos, messages[0].find("fwrite failed: write title."));
    // The log in the current folder gets a line for each failed write, one for the title and three
    // for rows, while the user gets a single message.
    const std::vector<std::string> log = Lines(run + "/MsgLog.csv");
    ASSERT_EQ(4u, log.size());
    EXPECT_NE(std::string::npos, log[0].find("fwrite failed: write title."));
    EXPECT_NE(std::string::npos, log[3].find("fwrite failed: write recorddata."));
    // Unlike a failed open, a failed write still counts its row, so a full disk does not start a
    // new file on each tick.
    EXPECT_EQ(4u, state.rowCounter);
    state.rowCounter = 36000;
    Row();
    Row();
    EXPECT_TRUE(failures.Take().empty());
    EXPECT_EQ(2u, Lines(writer.FileName(CRecordClock::Local(clock.now), 1, 2)).size());
}

TEST_F(RecordFiles, TheStorageLimitDeletesTheOldestFilesFirstAndSparesHeldOnes)
{
    fs::create_directories(Data("sub"));
    WriteFile(Data("20240101-000000-1-1.txt"), std::string(400, 'a'));
    WriteFile(Data("20230101-000000-1-1.txt"), std::string(400, 'b'));
    WriteFile(Data("20240601-000000-1-1.txt"), std::string(400, 'c'));
    WriteFile(Data("sub/inner.txt"), std::string(300, 'd'));
    // Held files are given by bare name, without the folder.
    CRecordStorage::Held held = {"20230101-000000-1-1.txt"};
    EXPECT_EQ(1500u, CRecordStorage::GetFolderSize(Data()));
    EXPECT_EQ(1100u, CRecordStorage::GetFolderSize(Data(), held));
    // The held file is left out of the sum, which starts at 1100. Deleting the 400 bytes of the
    // January file gives 700, within the limit of 800, so the June file stays.
    EXPECT_EQ(1, CRecordStorage::Enforce(Data(), 800, held));
    EXPECT_TRUE(fs::exists(Data("20230101-000000-1-1.txt")));
    EXPECT_FALSE(fs::exists(Data("20240101-000000-1-1.txt")));
    EXPECT_TRUE(fs::exists(Data("20240601-000000-1-1.txt")));
    // Only the sub-folder's file would be left: it is counted, never deleted.
    EXPECT_EQ(1, CRecordStorage::Enforce(Data(), 100, held));
    EXPECT_TRUE(fs::exists(Data("sub/inner.txt")));
    // 300 bytes still exceed the limit, but nothing is left that may be deleted, so the call
    // returns 0 instead of trying on.
    EXPECT_EQ(0, CRecordStorage::Enforce(Data(), 100, held));
    // A limit of 0 means no limit. The file held before is not protected in this call and still
    // remains.
    EXPECT_EQ(0, CRecordStorage::Enforce(Data(), 0));
    // 64-bit sums and limits.
    EXPECT_EQ(0, CRecordStorage::Enforce(Data(), 5000ull * 1073741824ull));
    fs::remove_all(Data());
    // A missing folder is no error: nothing is deleted and the folder is created.
    EXPECT_EQ(0, CRecordStorage::Enforce(Data(), 10));
    EXPECT_TRUE(fs::is_directory(Data()));
}

TEST_F(RecordFiles, SilentRowsRepeatTheLastFreshValues)
{
    Row();
    e.m.signals[0].value = 11;
    Row();
    e.m.signals[0].value = 22;
    // The new value 22 is not yet fresh, so the row repeats 11; 22 appears once FreshData is 1
    // again.
    source.FreshData = 0;
    Row();
    source.FreshData = 1;
    Row();
    const auto lines = Lines(writer.FileName(CRecordClock::Local(clock.now), 1, 1));
    ASSERT_EQ(4u, lines.size());
    EXPECT_NE(std::string::npos, lines[1].find("\t11\t\r\n"));
    EXPECT_NE(std::string::npos, lines[2].find("\t11\t\r\n"));
    EXPECT_NE(std::string::npos, lines[3].find("\t22\t\r\n"));
}

TEST_F(RecordFiles, AReplayRowShowsTheReplayTime)
{
    Row();
    // The replay time goes into the second column as the plain number, right after the row
    // counter.
    source.TimeValue = 3600000;
    Row();
    const auto lines = Lines(writer.FileName(CRecordClock::Local(clock.now), 1, 1));
    EXPECT_EQ(0u, lines[1].find("1\t3600000\t"));
}

}  // namespace
