// "Info.log" entries of the confirmation questions: the bytes of an entry, the folders tried in order and
// the one message when none takes the entry.
#include <gtest/gtest.h>

#include <string>

#include "pelloran/pages/infolog.h"
#include "pelloran/pages/pagemessage.h"
#include "tests/engine/testutil.h"

using enginetest::ReadFile;
using enginetest::TempDir;

namespace {

// tm_year counts from 1900 and tm_mon from 0, so 4 gives the 05 of May. The single digits check
// the zero padding.
struct tm When()
{
    struct tm t = {};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 4;
    t.tm_mday = 1;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 7;
    return t;
}

TEST(InfoLog, AnEntryIsTheTimeTheButtonAndTheQuestionWithCrLfLines)
{
    EXPECT_EQ("2024/05/01-09:05:07 已点击“是”按钮(确认发送?)\r\n\r\n", CInfoLog::Entry(When(), true, "确认发送?"));
    EXPECT_EQ("2024/05/01-09:05:07 已点击“否”按钮(第一行\r\n第二行,完)\r\n\r\n",
              CInfoLog::Entry(When(), false, "第一行\r\n第二行,完"));
}

TEST(InfoLog, EntriesGoToTheFirstFolderThatTakesThem)
{
    TempDir dir;
    PageMessage::Recorder messages;
    const std::string good = dir.Path() + "/SaveData/";
    // The first folder lies two levels below what exists and cannot take the entry. SaveData is
    // not there yet either, but Append() gets its log into it.
    CInfoLog::SetFolders({dir.Path() + "/missing/deeper/", good});
    ASSERT_TRUE(CInfoLog::Append(true, "Q1", false));
    ASSERT_TRUE(CInfoLog::Append(false, "Q2", false));
    std::string log = ReadFile(good + "Info.log");
    EXPECT_NE(std::string::npos, log.find(" 已点击“是”按钮(Q1)\r\n\r\n"));
    EXPECT_NE(std::string::npos, log.find(" 已点击“否”按钮(Q2)\r\n\r\n"));
    // The 20 bytes are the 19 of the time and a blank. The exact total also shows that the second
    // entry was appended to the first.
    EXPECT_EQ(2 * (20 + std::string("已点击“是”按钮(Q1)\r\n\r\n").size()), log.size());
    EXPECT_TRUE(messages.Entries.empty());

    CInfoLog::SetFolders({dir.Path() + "/no/such/", dir.Path() + "/nor/this/"});
    EXPECT_FALSE(CInfoLog::Append(true, "Q3", true));
    ASSERT_EQ(1u, messages.Entries.size());
    EXPECT_EQ("Info.log could not be written.", messages.Entries[0].text);
    // The folders are static, so later tests would otherwise inherit these.
    CInfoLog::SetFolders({});
}

}  // namespace
