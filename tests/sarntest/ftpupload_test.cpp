// The report upload against a real FTP server on the loopback network (run_ftp_test.sh starts it and
// passes SARN_FTP_PORT, SARN_FTP_USER, SARN_FTP_PASSWORD, SARN_FTP_ROOT, SARN_FTP_READER and
// SARN_FTP_READER_PASSWORD). The server's root is read directly through Wine's Z: drive.
#include <winsock2.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "SarnTest/reportupload.h"
#include "SarnTest/splitstring.h"

namespace {

std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A Unix path of the server's side as a Windows path under Z:.
std::string ServerPath(const std::string& relative)
{
    std::string path = "Z:" + Env("SARN_FTP_ROOT") + "/" + relative;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

bool ReadFile(const std::string& path, std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    bytes.clear();
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.append(buffer, n);
    std::fclose(f);
    return true;
}

bool WriteFile(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

bool Exists(const std::string& path)
{
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Creates every folder of a backslash path.
void MakeFolders(const std::string& path)
{
    for (size_t i = 3; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '\\')
            CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
}

// Removes a folder with everything in it.
void RemoveTree(const std::string& folder)
{
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = data.cFileName;
            if (name == "." || name == "..")
                continue;
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(folder + "\\" + name);
            else
                DeleteFileA((folder + "\\" + name).c_str());
        } while (FindNextFileA(find, &data));
        FindClose(find);
    }
    RemoveDirectoryA(folder.c_str());
}

// Everything the upload said, in order; the message box is a line of its own.
struct Transcript {
    std::string console, report, shown;
    std::vector<uint32_t> delays;
    UploadOutput Output()
    {
        UploadOutput out;
        out.print = [this](const char* t) { console += t; };
        out.setColor = [this](int code) { console += "<" + std::to_string(code) + ">"; };
        out.report = [this](const char* t) { report += t; };
        out.showError = [this](const char* t) {
            shown += t;
            console += "[box]";
        };
        out.delayMs = [this](uint32_t ms) { delays.push_back(ms); };
        return out;
    }
    bool Said(const char* text) const { return console.find(text) != std::string::npos; }
};

const char kProduction[] = "生产检测报告";
const char kFactory[] = "出厂检测报告";

class FtpUpload : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(Env("SARN_FTP_PORT").empty()) << "run through run_ftp_test.sh";
        settings.server = "127.0.0.1";
        settings.port = (uint16_t)std::atoi(Env("SARN_FTP_PORT").c_str());
        settings.userName = Env("SARN_FTP_USER");
        settings.password = Env("SARN_FTP_PASSWORD");
        settings.idRadix = "HEX";
        // The local reports live below a working folder of their own, as the station's do.
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        char folder[MAX_PATH];
        GetTempFileNameA(temp, "rpt", 0, folder);
        DeleteFileA(folder);
        work = folder;
        CreateDirectoryA(work.c_str(), nullptr);
        GetCurrentDirectoryA(MAX_PATH, previous);
        SetCurrentDirectoryA(work.c_str());
    }
    void TearDown() override
    {
        SetCurrentDirectoryA(previous);
        RemoveTree(work);  // the server's root goes with the launcher
    }

    // Writes a local report under its pass name and returns its path (".\\\\root\\day\\name").
    std::string LocalReport(const char* root, const char* day, const std::string& name, const std::string& bytes)
    {
        const std::string folder = std::string(".\\\\") + root + "\\" + day;
        MakeFolders(work + "\\" + root + "\\" + day);
        const std::string path = folder + "\\" + name;
        EXPECT_TRUE(WriteFile(path, bytes));
        return path;
    }

    bool Upload(const std::string& path, uint32_t id, Transcript& t)
    {
        const std::vector<std::string> pieces = SplitString(path, "\\");
        return UploadReports(path, pieces.back(), pieces, id, settings, t.Output());
    }

    UploadSettings settings;
    std::string work;
    char previous[MAX_PATH] = "";
};

// Bytes a text-mode transfer or a line-end conversion would change.
std::string ReportBytes()
{
    std::string bytes = "系统时间是2022年01月21日 10:00:00\r\n\r\n>>>测试报告上传...\r\n";
    bytes += std::string("lone\nline\rend\x1a\0\xff", 17);
    for (int i = 0; i < 256; ++i)
        bytes += (char)i;
    return bytes;
}

TEST_F(FtpUpload, FirstUploadCreatesTheTreeAndStoresTheReportByteForByte)
{
    for (bool passive : {false, true}) {
        settings.passive = passive;
        settings.model = passive ? "PAS-7" : "ABC-123";
        const std::string name = settings.model + "-20220121-12c- 7- 3-01-合格.txt";
        const std::string path = LocalReport(kProduction, "2022-01-21", name, ReportBytes());
        Transcript t;
        EXPECT_TRUE(Upload(path, 0x12c, t)) << t.console << t.shown;
        const std::string modelFolders = passive ? "PAS/7/" : "ABC/123/";
        std::string stored;
        ASSERT_TRUE(ReadFile(ServerPath(modelFolders + kProduction + "/2022-01-21/" + name), stored));
        EXPECT_EQ(stored, ReportBytes());
        EXPECT_TRUE(t.Said("<10>\n测试报告上传成功\n<16>"));
        EXPECT_EQ(t.report, "         测试报告成功\n");
        EXPECT_TRUE(t.shown.empty());
        EXPECT_EQ(t.delays, std::vector<uint32_t>{500});  // one wait, before the run-mode folder
        // The local report is left as it was.
        std::string local;
        ASSERT_TRUE(ReadFile(path, local));
        EXPECT_EQ(local, ReportBytes());
    }
}

TEST_F(FtpUpload, SecondDayGoesIntoItsOwnFolder)
{
    settings.model = "DAY-1";
    Transcript first, second;
    EXPECT_TRUE(Upload(LocalReport(kFactory, "2022-01-21", "DAY-1-a-1-01-合格.txt", "a"), 0xa1, first));
    EXPECT_TRUE(Upload(LocalReport(kFactory, "2022-01-22", "DAY-1-b-2-01-合格.txt", "b"), 0xb2, second))
        << second.console;
    EXPECT_TRUE(Exists(ServerPath(std::string("DAY/1/") + kFactory + "/2022-01-21/DAY-1-a-1-01-合格.txt")));
    EXPECT_TRUE(Exists(ServerPath(std::string("DAY/1/") + kFactory + "/2022-01-22/DAY-1-b-2-01-合格.txt")));
}

// Reports already on the server, and whether a board of the ID is refused.
TEST_F(FtpUpload, DuplicateSearchOverTheDayFoldersOfModelAndRunMode)
{
    const struct {
        const char* model;
        const char* radix;
        uint32_t id;
        const char* existing;  // below the server root
        bool refused;
    } cases[] = {
        {"DUP-1", "HEX", 0x12c, "DUP/1/生产检测报告/2022-01-20/DUP-1-20220120-12c- 7- 3-01-合格.txt", true},
        {"DUP-2", "HEX", 0x12c, "DUP/2/生产检测报告/2022-01-21/DUP-2-20220121-12c- 7- 3-01-异常.txt", true},
        {"DUP-3", "DEC", 300, "DUP/3/生产检测报告/2021-12-31/DUP-3-20211231-300- 7- 3-01-合格.txt", true},
        // The same digits inside a longer ID or in the date are other boards.
        {"DUP-4", "DEC", 300, "DUP/4/生产检测报告/2021-12-31/DUP-4-20211231-3001- 7- 3-01-合格.txt", false},
        {"DUP-9", "DEC", 2022, "DUP/9/生产检测报告/2022-01-20/DUP-9-20220120-77- 7- 3-01-合格.txt", false},
        {"DUP-5", "HEX", 0x12c, "DUP/5/生产检测报告/2022-01-20/DUP-5-20220120-12d- 7- 3-01-合格.txt", false},
        {"DUP-6", "HEX", 0x12c, "DUP/6/出厂检测报告/2022-01-20/DUP-6-20220120-12c- 7- 3-01-合格.txt", false},
        {"DUP-7", "HEX", 0x12c, "DUP/7/生产检测报告/2022-01-20/12c/other.txt", false},
        {"DUP-8", "HEX", 0x12c, "DUP/8/生产检测报告/DUP-8-20220120-12c- 7- 3-01-合格.txt", false},
    };
    for (const auto& c : cases) {
        std::string existing = ServerPath(c.existing);
        MakeFolders(existing.substr(0, existing.rfind('\\')));
        ASSERT_TRUE(WriteFile(existing, "old")) << existing;
    }
    for (const auto& c : cases) {
        settings.model = c.model;
        settings.idRadix = c.radix;
        const std::string name = std::string(c.model) + "-20220121-new-01-合格.txt";
        Transcript t;
        const bool stored = Upload(LocalReport(kProduction, "2022-01-21", name, "new"), c.id, t);
        const std::string remote = ServerPath(std::string(c.model).replace(3, 1, "/") + "/" + kProduction
                                              + "/2022-01-21/" + name);
        EXPECT_EQ(stored, !c.refused) << c.existing << "\n" << t.console;
        EXPECT_EQ(Exists(remote), !c.refused) << c.existing;
        // The day folder is made either way.
        EXPECT_TRUE(Exists(remote.substr(0, remote.rfind('\\')))) << c.existing;
        if (c.refused) {
            EXPECT_TRUE(t.Said("<4>设备ID输入与已生产产品重复，请重新检测\n<16>")) << t.console;
            EXPECT_EQ(t.report, "         设备ID输入与已生产产品重复，请重新检测\n");
        }
    }
    // A model is not refused for another model's reports (DUP-1 holds one of 12c).
    settings.model = "DUQ-1";
    settings.idRadix = "HEX";
    Transcript t;
    EXPECT_TRUE(Upload(LocalReport(kProduction, "2022-01-21", "DUQ-1-x-01-合格.txt", "x"), 0x12c, t)) << t.console;
}

TEST_F(FtpUpload, WrongPasswordIsAFailedConnectionAndThePasswordIsNotShown)
{
    settings.model = "PWD-1";
    settings.password = "Wr0ng-Pa55word";
    Transcript t;
    EXPECT_FALSE(Upload(LocalReport(kProduction, "2022-01-21", "PWD-1-r-01-合格.txt", "r"), 1, t));
    EXPECT_FALSE(t.shown.empty());
    // The operator sees the box before the red line.
    EXPECT_EQ(t.console, "[box]<4>\n连接服务器失败\n<16>");
    EXPECT_EQ(t.report, "         连接服务器失败\n");
    EXPECT_EQ(t.shown.find(settings.password), std::string::npos) << t.shown;
    EXPECT_NE(t.shown.find("530"), std::string::npos) << t.shown;  // the server's answer
    EXPECT_FALSE(Exists(ServerPath("PWD")));
}

TEST_F(FtpUpload, RefusedConnectionIsAFailedConnection)
{
    // A port that is bound but not listening refuses connections, and nothing else can take it meanwhile.
    WSADATA wsa;
    ASSERT_EQ(WSAStartup(MAKEWORD(2, 2), &wsa), 0);
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(s, (sockaddr*)&address, sizeof address), 0);
    int length = sizeof address;
    getsockname(s, (sockaddr*)&address, &length);
    settings.port = ntohs(address.sin_port);
    settings.model = "REF-1";
    Transcript t;
    EXPECT_FALSE(Upload(LocalReport(kProduction, "2022-01-21", "REF-1-r-01-合格.txt", "r"), 1, t));
    closesocket(s);
    WSACleanup();
    EXPECT_FALSE(t.shown.empty());
    EXPECT_EQ(t.console, "[box]<4>\n连接服务器失败\n<16>");
}

TEST_F(FtpUpload, MissingLocalReportIsAFailedTransfer)
{
    settings.model = "MIS-1";
    LocalReport(kProduction, "2022-01-21", "other.txt", "o");
    const std::string path = std::string(".\\\\") + kProduction + "\\2022-01-21\\MIS-1-r-01-合格.txt";
    Transcript t;
    EXPECT_FALSE(Upload(path, 1, t));
    EXPECT_TRUE(t.Said("<4>\n测试报告上传失败\n<16>")) << t.console;
    EXPECT_EQ(t.report, "         测试报告上传失败\n");
    EXPECT_FALSE(Exists(ServerPath(std::string("MIS/1/") + kProduction + "/2022-01-21/MIS-1-r-01-合格.txt")));
}

// A user who may not make folders cannot reach the day folder: the report is not stored anywhere else.
TEST_F(FtpUpload, TreeThatCannotBeMadeIsAFailedUpload)
{
    settings.model = "RDO-1";
    settings.userName = Env("SARN_FTP_READER");
    settings.password = Env("SARN_FTP_READER_PASSWORD");
    Transcript t;
    EXPECT_FALSE(Upload(LocalReport(kProduction, "2022-01-21", "RDO-1-r-01-合格.txt", "r"), 1, t));
    EXPECT_TRUE(t.shown.empty());
    EXPECT_TRUE(t.Said("<4>\n测试报告上传失败\n<16>")) << t.console;
    EXPECT_FALSE(t.Said("成功"));
}

TEST_F(FtpUpload, NamesThatWouldLeaveTheTreeAreRefused)
{
    const struct {
        const char* model;
        const char* name;
    } cases[] = {
        {"..-..", "ESC-r-01.txt"},
        {"ESC-1", ".."},
        {"ESC-1/..", "ESC-r-01.txt"},
    };
    for (const auto& c : cases) {
        settings.model = c.model;
        const std::string path = std::string(".\\\\") + kProduction + "\\2022-01-21\\" + c.name;
        Transcript t;
        EXPECT_FALSE(UploadReports(path, c.name, SplitString(path, "\\"), 1, settings, t.Output())) << c.model;
        EXPECT_TRUE(t.shown.empty());
        EXPECT_TRUE(t.Said("\n测试报告上传失败\n"));
    }
    // Nothing was made on the server, neither in the root nor beside it.
    EXPECT_FALSE(Exists(ServerPath("ESC")));
    EXPECT_FALSE(Exists(ServerPath("../2022-01-21")));
    EXPECT_FALSE(Exists(ServerPath("../" + std::string(kProduction))));
}

}  // namespace
