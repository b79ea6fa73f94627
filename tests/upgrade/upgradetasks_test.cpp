// The upgrade tasks: "OrderUpdateCfg.txt" written and read, the list text, the firmware path beside a
// configuration, the limits; and the runner that starts the tasks in turn once each upgrade has finished.
// Also the upgrade log's entries.
#include <gtest/gtest.h>

#include <string>

#include "pelloran/engine/findseparators.h"
#include "pelloran/tools/upgradelog.h"
#include "pelloran/tools/upgradetasks.h"
#include "tests/upgrade/upgradetest.h"

using namespace upgradetest;

// Saves a list, compares the file byte for byte and reads it back, so the writer and the reader
// are held to the same format.
TEST(UpgradeTasks, TwoAddsWriteTwoNumberedLinesWithTheirTrailingSeparator)
{
    Folder folder;
    CUpgradeTasks tasks;
    ASSERT_TRUE(tasks.Add("D:\\fw\\a.txt", "D:\\fw\\a.bin"));
    ASSERT_TRUE(tasks.Add("D:\\fw\\b.txt", "D:\\fw\\b.bin"));
    const std::string path = folder.File("OrderUpdateCfg.txt");
    ASSERT_TRUE(tasks.Save(path));
    // Each path is followed by a comma, the last one too. The reader needs that trailing comma to
    // accept the firmware path, as the next test shows.
    EXPECT_EQ("@升级任务1,D:\\fw\\a.txt,D:\\fw\\a.bin,\r\n@升级任务2,D:\\fw\\b.txt,D:\\fw\\b.bin,\r\n", ReadFile(path));
    EXPECT_EQ("任务 1\tD:\\fw\\a.txt\tD:\\fw\\a.bin\r\n任务 2\tD:\\fw\\b.txt\tD:\\fw\\b.bin\r\n", tasks.ListText(false));
    // A position of 0 means that the English list begins with this text; the rest of it is left
    // open.
    EXPECT_EQ(0u, tasks.ListText(true).find("Tadk 1\tD:\\fw\\a.txt\tD:\\fw\\a.bin\r\nTadk 2\t"));
    CUpgradeTasks read;
    read.Load(path);
    ASSERT_EQ(2, read.Count());
    EXPECT_EQ("D:\\fw\\b.txt", read.At(1).ConfigPath);
    EXPECT_EQ("D:\\fw\\b.bin", read.At(1).FilePath);
}

TEST(UpgradeTasks, TheReaderTakesOnlyTaskLinesEitherSeparatorAndAtMostFive)
{
    Folder folder;
    // The number after the task mark does not matter: task 9 stands first and becomes entry 0. The
    // "@other" line is skipped, further fields are ignored, and tasks 9, 2, 3, 4 and 5 fill the
    // list so that task 6 is dropped.
    const std::string path = folder.Write(
        "OrderUpdateCfg.txt",
        "comment\n"
        "@升级任务9" FULLWIDTH_COMMA "c1.txt" FULLWIDTH_COMMA "f1.bin" FULLWIDTH_COMMA "\n"
        "@other,x,y,\n"
        "@升级任务2,c2.txt,f2.bin\n"
        "@升级任务3,c3.txt,f3.bin,extra,\n"
        "@升级任务4,c4.txt,f4.bin,\n@升级任务5,c5.txt,f5.bin,\n@升级任务6,c6.txt,f6.bin,\n");
    CUpgradeTasks tasks;
    tasks.Load(path);
    ASSERT_EQ(5, tasks.Count()) << "at most five tasks";
    EXPECT_EQ("c1.txt", tasks.At(0).ConfigPath);
    EXPECT_EQ("f1.bin", tasks.At(0).FilePath);
    EXPECT_EQ("c2.txt", tasks.At(1).ConfigPath);
    EXPECT_EQ("", tasks.At(1).FilePath) << "a line without its trailing separator";
    EXPECT_EQ("f3.bin", tasks.At(2).FilePath);
    EXPECT_EQ("c5.txt", tasks.At(4).ConfigPath);

    // The second line has the task mark but no separator, so the valid third line is not reached.
    // The count of 1 also shows that Load replaces the five earlier tasks instead of adding to
    // them.
    const std::string stops = folder.Write("stops.txt", "@升级任务1,a,b,\n@升级任务2 no separator\n@升级任务3,c,d,\n");
    tasks.Load(stops);
    EXPECT_EQ(1, tasks.Count()) << "a task line without a separator ends the reading";
    // A file that cannot be read leaves an empty list, not the one loaded before.
    tasks.Load(folder.File("missing.txt"));
    EXPECT_EQ(0, tasks.Count());
}

TEST(UpgradeTasks, PathsOf250CharactersAreRefusedNeverCut)
{
    Folder folder;
    // 250 characters is the first refused length. Either path can cause the refusal, and then
    // nothing is added.
    const std::string longPath(250, 'c');
    CUpgradeTasks tasks;
    EXPECT_FALSE(tasks.Add(longPath, "f.bin"));
    EXPECT_FALSE(tasks.Add("c.txt", longPath));
    EXPECT_EQ(0, tasks.Count());
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(tasks.Add("c.txt", "f.bin"));
    EXPECT_FALSE(tasks.Add("c.txt", "f.bin")) << "the sixth";
    // Reading keeps to the same limit: task 1 stays, task 2 is left out, and its path is handed
    // back through the second argument so that the caller can name it.
    const std::string path = folder.Write("t.txt", "@升级任务1,short.txt,f.bin,\n@升级任务2,x.txt," + longPath + ",\n");
    std::string refused;
    tasks.Load(path, &refused);
    EXPECT_EQ(1, tasks.Count());
    EXPECT_EQ(longPath, refused);
}

TEST(UpgradeTasks, TheFirmwareLiesInTheConfigurationsFolder)
{
    // The folder is what stands up to and including the last backslash. An empty firmware name
    // therefore gives the bare folder, and a configuration without a folder gives the current one.
    EXPECT_EQ("D:\\fw\\cfg\\app.bin", CUpgradeTasks::FirmwarePath("D:\\fw\\cfg\\updcfg.txt", "app.bin"));
    EXPECT_EQ("D:\\fw\\cfg\\", CUpgradeTasks::FirmwarePath("D:\\fw\\cfg\\updcfg.txt", ""));
    EXPECT_EQ(".\\app.bin", CUpgradeTasks::FirmwarePath("updcfg.txt", "app.bin"));
    // "\xD5\x5C" is one GBK character whose second byte is a backslash: not a folder separator.
    EXPECT_EQ("C:\\\xD5\x5Cx\\a.bin", CUpgradeTasks::FirmwarePath("C:\\\xD5\x5Cx\\c.txt", "a.bin"));
}

namespace {

// Three ready tasks in one session, each with its own firmware, configuration and device address,
// so that Status().Address tells which task is running.
class TaskRunner : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestClock::Ms = 50000;
        for (int i = 1; i <= 3; ++i) {
            const std::string n = std::to_string(i);
            m_folder.Write("fw" + n + ".bin", "12345678");
            // Addresses 32 + i give 33, 34 and 35. The status codes 1 to 4 at the end are the same
            // for all three, as RunUpgrade relies on them.
            std::string line = "1,ABCD,258," + std::to_string(32 + i) + ",0,fw" + n + ".bin,239,1,239,2,239,3,1,2,3,4,\n";
            const std::string config = m_folder.Write("cfg" + n + ".txt", line);
            ASSERT_TRUE(m_session.Tasks().Add(config, m_folder.File("fw" + n + ".bin")));
        }
    }
    // The device of task i completes its upgrade (or, with `silent`, never answers).
    void RunUpgrade(uint8_t address, bool silent)
    {
        // The order follows the protocol: this pass sends the request, the access answer opens the
        // file, the next pass sends the header, and the end answer closes the upgrade.
        m_session.UpdateTick();
        if (silent) {
            // Exactly the 20 s after which an unanswered request times out; the step itself has to
            // be called, as no real timer runs here.
            TestClock::Ms += 20000;
            m_session.RequestTimeoutStep();
        } else {
            m_session.OnUpgradeAnswer(Answer(1, 1, address));
            m_session.UpdateTick();
            m_session.OnUpgradeAnswer(Answer(2, 0, address));
        }
        m_session.UpdateTick();  // the outcome: State 0xDD
    }
    Folder m_folder;
    RecordingOutlet m_outlet;
    UpgradeProcessState m_process;
    CUpgradeSession m_session{m_outlet, m_process, TestClock::Clock()};
};

}  // namespace

TEST_F(TaskRunner, ThreeTasksRunInTurnWithTheButtonsCaptionsEvenAfterATimeOut)
{
    // The argument chooses the caption's language, false for Chinese and true for English. It is
    // given anew with each step, so the third caption can be English within the same run.
    CUpgradeSession::TaskStep step = m_session.ExecuteTasks(false);
    EXPECT_TRUE(step.Acted);
    EXPECT_TRUE(step.StartTimer);
    EXPECT_EQ("任务1执行中...", step.Caption);
    EXPECT_EQ(33, m_session.Status().Address);
    // The timer may fire at any time during an upgrade, so a step must leave things alone until
    // the outcome has been handled.
    EXPECT_FALSE(m_session.TaskTimerStep(false).Acted) << "the upgrade still runs";
    RunUpgrade(33, true);  // task 1 times out
    step = m_session.TaskTimerStep(false);
    EXPECT_EQ("任务2执行中...", step.Caption);
    EXPECT_EQ(34, m_session.Status().Address);
    RunUpgrade(34, false);
    step = m_session.TaskTimerStep(true);
    EXPECT_EQ("Task:3 executing...", step.Caption);
    RunUpgrade(35, false);
    // No fourth task is left, so this step stops the timer and gives the button its idle caption
    // back.
    step = m_session.TaskTimerStep(false);
    EXPECT_TRUE(step.StopTimer);
    EXPECT_EQ("执行升级任务", step.Caption);
    EXPECT_FALSE(m_session.TasksRunning());
    int finished = 0;
    // Adds 1 for a line that is either text: one time-out and two completions make 3, so a failed
    // task does not end the run.
    for (const std::string& line : m_outlet.Logs)
        finished += line == "升级完成" || line == "升级超时";
    EXPECT_EQ(3, finished);
    EXPECT_EQ("关闭定时器\n", m_outlet.Traces.back());
}

TEST_F(TaskRunner, ClearDuringARunLetsTheCurrentUpgradeFinishThenStops)
{
    m_session.ExecuteTasks(true);
    // The running upgrade does not depend on the list any more. The next step finds no further
    // task and ends the run as after the last one.
    m_session.Tasks().Clear();
    RunUpgrade(33, false);
    CUpgradeSession::TaskStep step = m_session.TaskTimerStep(true);
    EXPECT_TRUE(step.StopTimer);
    EXPECT_EQ("Execute Update Task.", step.Caption);
}

TEST_F(TaskRunner, ExecuteWithoutATaskStartsNothing)
{
    // Removes the three tasks that SetUp added. With an empty list the session must stay idle,
    // without even a log line.
    m_session.Tasks().Clear();
    EXPECT_FALSE(m_session.ExecuteTasks(false).Acted);
    EXPECT_FALSE(m_session.TasksRunning());
    EXPECT_EQ(0, m_session.Status().State);
    EXPECT_TRUE(m_outlet.Logs.empty());
}

TEST(UpgradeLog, AnEntryIsTheTimeTheTextAndCrLfForEveryLineFeed)
{
    struct tm when = {};
    // The fields of struct tm count years from 1900 and months from 0, so 124 and 2 stand for
    // March 2024.
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = 14;
    when.tm_min = 7;
    when.tm_sec = 9;
    EXPECT_EQ("2024-03-05 14:07:09 Epara参数升级前后数据一致\r\n",
              CUpgradeLog::FormatEntry(when, "Epara参数升级前后数据一致"));
    // The text's own line feed becomes CR LF and the entry's closing CR LF follows, so a text that
    // ends in a line feed leaves an empty line in the log.
    EXPECT_EQ("2024-03-05 14:07:09 请求12超时.\r\n\r\n", CUpgradeLog::FormatEntry(when, "请求12超时.\n"));
    EXPECT_EQ("2024-03-05 14:07:09 old---\r\nSoc = 1\r\n\r\n", CUpgradeLog::FormatEntry(when, "old---\nSoc = 1\n"));
}

TEST(UpgradeLog, EntriesAreAppendedAndAnUnopenableFileDropsThem)
{
    Folder folder;
    CUpgradeLog log(folder.File("UpdateLog.txt"));
    // A fixed time makes the file comparable byte for byte: year 100 and month 0 are January 2000.
    // Returning true marks the time as valid.
    log.SetTime([](struct tm* out) {
        *out = tm();
        out->tm_year = 100;
        out->tm_mday = 1;
        return true;
    });
    log.Write("开始升级");
    log.Write("升级完成");
    EXPECT_EQ("2000-01-01 00:00:00 开始升级\r\n2000-01-01 00:00:00 升级完成\r\n", ReadFile(folder.File("UpdateLog.txt")));
    CUpgradeLog nowhere(folder.Path());  // a folder cannot be opened as the log
    // There is nothing to compare; the test passes if the entry is dropped without an exception or
    // a crash.
    nowhere.Write("x");
}
