#include "SarnTest/reportupload.h"

#include <cstdio>

#include "SarnTest/console.h"
#include "SarnTest/ftpclient.h"
#include "os/tick.h"
#include "SarnTest/uploadtree.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

const char kAgent[] = "YourAppName.dll";

// The output with every empty member filled by its default.
struct Output {
    explicit Output(const UploadOutput& o) : out(o) {}

    void Print(const char* text) const
    {
        if (out.print) {
            out.print(text);
        } else {
            ConsolePrint("%s", text);
        }
    }
    void Color(int code) const
    {
        if (out.setColor) {
            out.setColor(code);
            return;
        }
        SetConsoleColor(code);
    }
    void Report(const char* text) const
    {
        if (out.report)
            out.report(text);
    }
    void ShowError(const char* text) const
    {
        if (out.showError) {
            out.showError(text);
            return;
        }
#ifdef _WIN32
        MessageBoxA(nullptr, text, kAgent, MB_OK);
#else
        std::fprintf(stderr, "%s\n", text);
#endif
    }
    void Delay(uint32_t ms) const
    {
        if (out.delayMs)
            out.delayMs(ms);
        else
            os::SleepMs(ms);
    }
    // A coloured console line and its report line, then the normal colour.
    void Outcome(int color, const char* console, const char* report) const
    {
        Color(color);
        Print(console);
        Report(report);
        Color(16);
    }

    const UploadOutput& out;
};

bool HasControlCharacter(const std::string& text)
{
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F)
            return true;
    return false;
}

void UploadFailed(const Output& out)
{
    out.Outcome(4, "\n测试报告上传失败\n", "         测试报告上传失败\n");
}

}  // namespace

bool UploadReports(const std::string& localPath, const std::string& remoteFile,
                   const std::vector<std::string>& pieces, uint32_t deviceId, const UploadSettings& settings,
                   const UploadOutput& output)
{
    const Output out(output);

    // Every name of the remote path is checked before anything reaches the server.
    CUploadTree tree;
    if (!tree.Build(settings.model, pieces, remoteFile)) {
        out.Outcome(4, "\n上传路径含有非法名称，拒绝上传\n", "         上传路径含有非法名称，拒绝上传\n");
        UploadFailed(out);
        return false;
    }

    CFtpClient ftp;
    // A line break in the settings would let them run further FTP commands.
    const bool settingsSafe = !HasControlCharacter(settings.server) && !HasControlCharacter(settings.userName)
                              && !HasControlCharacter(settings.password);
    if (!settingsSafe
        || !ftp.Connect(kAgent, settings.server, settings.port, settings.userName, settings.password,
                        settings.passive)) {
        const std::string error = !settingsSafe ? "FTP settings contain control characters" : ftp.ErrorText();
        out.ShowError(error.empty() ? "There was an exception" : error.c_str());
        out.Outcome(4, "\n连接服务器失败\n", "         连接服务器失败\n");
        return false;
    }

    std::string login;
    if (!ftp.CurrentFolder(login))
        login = "/";
    // The tree: model folders, then the run-mode root with a wait before each such level. An existing
    // folder is no error, so creation results are not looked at; entering the folders is.
    for (size_t i = 0; i < tree.FolderCount(); ++i) {
        if (i >= 2)
            out.Delay(500);
        ftp.MakeFolder(tree.FolderPath(login, i));
    }
    const std::string runMode = tree.RunModePath(login);
    std::vector<FtpEntry> entries;
    bool searched = ftp.ChangeFolder(runMode) && ftp.ListFolder(entries);
    out.Print("\n");

    // Duplicate search: every day folder of this model and run mode.
    const std::string idText = DeviceIdText(deviceId, settings.idRadix);
    bool duplicate = false;
    if (searched) {
        for (const std::string& day : DayFolderNames(entries)) {
            std::vector<FtpEntry> files;
            if (!ftp.ChangeFolder(runMode + "/" + day) || !ftp.ListFolder(files)) {
                searched = false;
                break;
            }
            if (HasDeviceIdFile(files, idText)) {
                duplicate = true;
                break;
            }
        }
    }

    const std::string dayPath = tree.DayPath(login);
    ftp.MakeFolder(dayPath);
    const bool inDay = ftp.ChangeFolder(dayPath);

    bool stored = false;
    if (duplicate) {
        out.Outcome(4, "设备ID输入与已生产产品重复，请重新检测\n", "         设备ID输入与已生产产品重复，请重新检测\n");
    } else if (!searched || !inDay) {
        // Without a complete search a duplicate could pass, and outside the day folder the report would
        // land in the wrong place: nothing is stored.
        UploadFailed(out);
    } else {
        stored = ftp.PutFile(localPath, tree.RemoteFile());
        if (stored)
            out.Outcome(10, "\n测试报告上传成功\n", "         测试报告成功\n");
        else
            UploadFailed(out);
    }
    ftp.Close();
    return stored;
}
