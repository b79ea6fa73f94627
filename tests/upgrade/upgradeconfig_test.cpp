// "updcfg.txt" and the files in its format: the parameter line after the "@" lines, its 16 or 17 fields
// closed by "," or the full-width comma (GBK A3 AC, written so here for both builds), numbers kept to their width, the file name's bounds, and every failure with its
// message and line number; the field-6 reader of the tasks with its own English wording.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pelloran/engine/findseparators.h"
#include "pelloran/tools/upgradeconfigreader.h"
#include "pelloran/tools/upgradetasks.h"
#include "tests/upgrade/upgradetest.h"

using namespace upgradetest;

namespace {

const char kTitles[] = "@设备编号,厂商信息,硬件版本,起始地址,结束地址,文件名,\n@说明\n";

}  // namespace

TEST(UpgradeConfig, TheParameterLineAfterTheTitleLinesFillsEveryField)
{
    Folder folder;
    const std::string path = folder.Write("updcfg.txt", kTitles + ParameterLine("app.bin", 1) + "2,XXXX,\n");
    UpgradeParameters p;
    UpgradeConfigResult r = LoadUpgradeConfig(path.c_str(), p);
    EXPECT_EQ(UPGRADE_CONFIG_LOADED, r.Status);
    EXPECT_EQ(3, r.Line);
    EXPECT_EQ(1, p.DevNo);
    EXPECT_EQ(std::string("ABCD"), std::string((const char*)p.ManuInfo, 4));
    EXPECT_EQ(258, p.HardVer);
    EXPECT_EQ(33, p.StartAddr);
    EXPECT_EQ(34, p.EndAddr);
    EXPECT_STREQ("app.bin", p.UpgradeFileName);
    EXPECT_STREQ("", p.UpgradeFilePath) << "the window sets the path, not the file";
    EXPECT_EQ(239, p.CommandPf);
    EXPECT_EQ(1, p.CommandPs);
    EXPECT_EQ(239, p.DataPf);
    EXPECT_EQ(2, p.DataPs);
    EXPECT_EQ(239, p.AnsPf);
    EXPECT_EQ(3, p.AnsPs);
    EXPECT_EQ(1, p.AccessVal);
    EXPECT_EQ(2, p.EndVal);
    EXPECT_EQ(3, p.ErrVal);
    EXPECT_EQ(4, p.CheckErrVal);
    EXPECT_EQ(1, p.SaveRestoreFlag);
    EXPECT_EQ(0x18EF0121u, p.CommandId(p.StartAddr));
    EXPECT_EQ(0x18EF0221u, p.DataId(p.StartAddr));
    EXPECT_EQ(0x18EF0321u, p.AnswerId(p.StartAddr));
}

TEST(UpgradeConfig, FieldsAreReadByTheirSeparatorsAndWidths)
{
    struct Case {
        const char* name;
        std::string line;
        int devNo, hardVer, startAddr, flag;
        const char* manuInfo;  // four bytes
        const char* fileName;
    } cases[] = {
        {"16 commas", "1,ABCD,258,33,34,a.bin,239,1,239,2,239,3,1,2,3,4,\n", 1, 258, 33, 0, "ABCD", "a.bin"},
        {"full-width commas mixed in", "1" FULLWIDTH_COMMA "ABCD,258" FULLWIDTH_COMMA "33,34" FULLWIDTH_COMMA "a.bin,239,1,239,2,239,3,1,2,3,4" FULLWIDTH_COMMA "\n", 1, 258, 33, 0,
         "ABCD", "a.bin"},
        {"17th field closed", "1,ABCD,258,33,34,a.bin,239,1,239,2,239,3,1,2,3,4,1,\n", 1, 258, 33, 1, "ABCD",
         "a.bin"},
        {"17th field without its separator is ignored", "1,ABCD,258,33,34,a.bin,239,1,239,2,239,3,1,2,3,4,1\n", 1,
         258, 33, 0, "ABCD", "a.bin"},
        {"300 in a byte keeps 44, abc is 0", "300,ABCD,70000,abc,34,a.bin,239,1,239,2,239,3,1,2,3,4,\n", 44,
         70000 & 0xFFFF, 0, 0, "ABCD", "a.bin"},
        {"blanks and a sign as atoi reads them", "  7x,ABCD,-1,+33,34,a.bin,239,1,239,2,239,3,1,2,3,4,\n", 7, 0xFFFF,
         33, 0, "ABCD", "a.bin"},
        {"a short ManuInfo is padded with zero bytes", "1,AB,258,33,34,a.bin,239,1,239,2,239,3,1,2,3,4,\n", 1, 258,
         33, 0, "AB\0\0", "a.bin"},
        {"a long ManuInfo keeps four bytes", "1,ABCDEF,258,33,34,a.bin,239,1,239,2,239,3,1,2,3,4,\n", 1, 258, 33,
         0, "ABCD", "a.bin"},
        {"a file name of 247 characters is kept",
         "1,ABCD,258,33,34," + std::string(247, 'f') + ",239,1,239,2,239,3,1,2,3,4,\n", 1, 258, 33, 0, "ABCD",
         nullptr},
        {"a file name of 248 characters is too long for ./ and the terminator",
         "1,ABCD,258,33,34," + std::string(248, 'f') + ",239,1,239,2,239,3,1,2,3,4,\n", 1, 258, 33, 0, "ABCD", ""},
    };
    Folder folder;
    for (const Case& c : cases) {
        const std::string path = folder.Write("updcfg.txt", c.line);
        UpgradeParameters p;
        EXPECT_EQ(UPGRADE_CONFIG_LOADED, LoadUpgradeConfig(path.c_str(), p).Status) << c.name;
        EXPECT_EQ(c.devNo, p.DevNo) << c.name;
        EXPECT_EQ(c.hardVer, p.HardVer) << c.name;
        EXPECT_EQ(c.startAddr, p.StartAddr) << c.name;
        EXPECT_EQ(c.flag, p.SaveRestoreFlag) << c.name;
        EXPECT_EQ(0, memcmp(c.manuInfo, p.ManuInfo, 4)) << c.name;
        if (c.fileName)
            EXPECT_STREQ(c.fileName, p.UpgradeFileName) << c.name;
        else
            EXPECT_EQ(247u, strlen(p.UpgradeFileName)) << c.name;
        EXPECT_EQ(4, p.CheckErrVal) << c.name;
    }
}

TEST(UpgradeConfig, FailuresLeaveEveryFieldClearedAndNameTheirLine)
{
    struct Case {
        const char* name;
        std::string text;
        UpgradeConfigStatus status;
        int line;
        const char* chinese;
        const char* english;
    } cases[] = {
        {"no parameter line", "@a\n@b\n", UPGRADE_CONFIG_NO_LINE, 2, "", ""},
        {"empty file", "", UPGRADE_CONFIG_NO_LINE, 0, "", ""},
        {"no separator", "@a\nhello\n", UPGRADE_CONFIG_NO_SEPARATOR, 2, "", ""},
        {"15 separators", "@a\n@b\n1,ABCD,258,33,34,a.bin,239,1,239,2,239,3,1,2,3,\n", UPGRADE_CONFIG_MISSING_COMMA, 3,
         "文件：PATH，第3行缺少一个逗号！", "File：PATH，The 3 line is missing a comma！"},
        {"18 separators", "@a\n1,ABCD,258,33,34,a.bin,239,1,239,2,239,3,1,2,3,4,1,9,\n", UPGRADE_CONFIG_EXTRA_COMMA,
         2, "文件：PATH，第2行多了一个逗号！", "File：PATH，The 2 line has an an extra comma!"},
    };
    Folder folder;
    for (const Case& c : cases) {
        const std::string path = folder.Write("cfg.txt", c.text);
        UpgradeParameters p;
        p.DevNo = 9;
        UpgradeConfigResult r = LoadUpgradeConfig(path.c_str(), p);
        EXPECT_EQ(c.status, r.Status) << c.name;
        EXPECT_EQ(c.line, r.Line) << c.name;
        EXPECT_EQ(0, p.DevNo) << c.name;
        EXPECT_EQ(0, p.EndVal) << c.name;
        auto expand = [&](std::string text) {
            size_t at = text.find("PATH");
            if (at != std::string::npos)
                text.replace(at, 4, path);
            return text;
        };
        EXPECT_EQ(expand(c.chinese), UpgradeConfigMessage(r, path.c_str(), false, UPGRADE_READER_PARAMETERS).Text)
            << c.name;
        EXPECT_EQ(expand(c.english), UpgradeConfigMessage(r, path.c_str(), true, UPGRADE_READER_PARAMETERS).Text)
            << c.name;
    }
    UpgradeParameters p;
    UpgradeConfigResult missing = LoadUpgradeConfig(folder.File("none.txt").c_str(), p);
    EXPECT_EQ(UPGRADE_CONFIG_OPEN_FAILED, missing.Status);
    UpgradeMessage zh = UpgradeConfigMessage(missing, "x/other.txt", false, UPGRADE_READER_PARAMETERS);
    EXPECT_EQ("升级配置文件 updcfg.txt 打开失败\n请仔细核对文件是否存在及其正确性！", zh.Text) << "names updcfg.txt always";
    EXPECT_EQ("错误提示", zh.Caption);
    UpgradeMessage en = UpgradeConfigMessage(missing, "x", true, UPGRADE_READER_PARAMETERS);
    EXPECT_EQ("File Open Failed: updcfg.txt\nPlease carefully check the existence and correctness of the document!",
              en.Text);
    EXPECT_EQ("tips", en.Caption);
}

TEST(UpgradeConfig, LinesAfterTheParameterLineAreNeverRead)
{
    Folder folder;
    // A second parameter line with too many commas would be an error if it were read.
    const std::string path = folder.Write("cfg.txt", ParameterLine("a.bin") + "1,,,,,,,,,,,,,,,,,,,,,,,,\n@x\n");
    UpgradeParameters p;
    EXPECT_EQ(UPGRADE_CONFIG_LOADED, LoadUpgradeConfig(path.c_str(), p).Status);
    EXPECT_EQ(1, p.DevNo);
}

TEST(UpgradeConfig, APathOf250CharactersIsRefusedNeverCut)
{
    const std::string longPath(250, 'p');
    UpgradeParameters p;
    p.DevNo = 5;
    UpgradeConfigResult r = LoadUpgradeConfig(longPath.c_str(), p);
    EXPECT_EQ(UPGRADE_CONFIG_PATH_TOO_LONG, r.Status);
    EXPECT_EQ(0, p.DevNo);
    EXPECT_EQ("路径过长：" + longPath, UpgradeConfigMessage(r, longPath.c_str(), false, UPGRADE_READER_PARAMETERS).Text);
    EXPECT_EQ("Path too long: " + longPath, UpgradeConfigMessage(r, longPath.c_str(), true, UPGRADE_READER_FILE_NAME).Text);
    std::string name = "x";
    EXPECT_EQ(UPGRADE_CONFIG_PATH_TOO_LONG, ReadUpgradeFileName(longPath.c_str(), name).Status);
    EXPECT_EQ("", name);
    EXPECT_TRUE(UpgradeParameters::PathFits(std::string(249, 'p').c_str()));
    EXPECT_FALSE(p.SetFilePath(longPath.c_str()));
}

TEST(UpgradeConfig, TheFileNameReaderTakesFieldSixAndWordsItsEnglishMessagesItsOwnWay)
{
    Folder folder;
    std::string name;
    const std::string good = folder.Write("good.txt", "@t\n" + ParameterLine("fw.bin", 1));
    EXPECT_EQ(UPGRADE_CONFIG_LOADED, ReadUpgradeFileName(good.c_str(), name).Status);
    EXPECT_EQ("fw.bin", name);

    const std::string bad = folder.Write("bad.txt", "@t\n@u\n1,2,3,\n");
    UpgradeConfigResult r = ReadUpgradeFileName(bad.c_str(), name);
    EXPECT_EQ(UPGRADE_CONFIG_MISSING_COMMA, r.Status);
    EXPECT_EQ("", name);
    EXPECT_EQ("file：" + bad + "，The 3 line have missing a comma.",
              UpgradeConfigMessage(r, bad.c_str(), true, UPGRADE_READER_FILE_NAME).Text);
    EXPECT_EQ("文件：" + bad + "，第3行缺少一个逗号！", UpgradeConfigMessage(r, bad.c_str(), false, UPGRADE_READER_FILE_NAME).Text);
    r.Status = UPGRADE_CONFIG_EXTRA_COMMA;
    EXPECT_EQ("file：" + bad + "，The 3 line have an extra comma.",
              UpgradeConfigMessage(r, bad.c_str(), true, UPGRADE_READER_FILE_NAME).Text);
    r.Status = UPGRADE_CONFIG_OPEN_FAILED;
    EXPECT_EQ(" Failed to open the upgrade profile:updcfg.txt\nPlease carefully check the existence and correctness "
              "of the document！",
              UpgradeConfigMessage(r, bad.c_str(), true, UPGRADE_READER_FILE_NAME).Text);
}

namespace {
std::vector<std::string> g_modes;
FILE* RecordingOpen(const char* path, const char* mode)
{
    g_modes.push_back(mode);
    return fopen(path, mode);
}
}  // namespace

TEST(UpgradeConfig, FilesThatAreOnlyReadAreOpenedForReadingOnly)
{
    // A read-only configuration or task file loads (as root or under Wine a read-write open would succeed
    // all the same, so the mode itself is checked here).
    Folder folder;
    const std::string config = folder.Write("cfg.txt", ParameterLine("a.bin"));
    const std::string tasks = folder.Write("OrderUpdateCfg.txt", "@升级任务1,a,b,\n");
    g_modes.clear();
    SetUpgradeFileOpener(&RecordingOpen);
    UpgradeParameters p;
    std::string name;
    LoadUpgradeConfig(config.c_str(), p);
    ReadUpgradeFileName(config.c_str(), name);
    CUpgradeTasks table;
    table.Load(tasks);
    SetUpgradeFileOpener(nullptr);
    EXPECT_EQ((std::vector<std::string>{"rb", "rb", "rb"}), g_modes);
    EXPECT_EQ(1, table.Count());
}
