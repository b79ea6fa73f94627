#pragma once
// Upload of a passed board's report to the FTP server, after a search of the server for reports of the same
// device ID (a duplicate board is refused and nothing is stored).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// From section "设备信息" of the test plan.
struct UploadSettings {
    std::string server;     // "FTP服务器地址": host name or address
    uint16_t port = 21;     // the default FTP port
    std::string userName;   // "FTP服务器登录用户名"
    std::string password;   // "FTP服务器登录密码": passed to the server only, never shown or logged
    std::string model;      // "设备型号": its first two fields ("-") name the two top folders
    std::string idRadix;    // "设备ID进制": "HEX" for lower-case hexadecimal ID texts, else decimal
    bool passive = false;   // active mode, as the stations use
};

// Where the upload's messages go. Empty members take the defaults: console (stdout), console colour by
// attribute code (4 red, 2/10 green, anything outside 0..15 normal), report lines dropped (the report is
// closed during the upload), a message box for a failed connection, a sleeping wait.
struct UploadOutput {
    std::function<void(const char* text)> print;
    std::function<void(int code)> setColor;         // SetConsoleColor
    std::function<void(const char* text)> report;   // WriteReport(ReportFile, text)
    std::function<void(const char* text)> showError;  // waits until the operator has closed it
    std::function<void(uint32_t ms)> delayMs;       // DelayMs
};

// Stores the report at `localPath` (the pass name, ".\\生产检测报告\\<day>\\<file>") under `remoteFile`
// in /<model 1>/<model 2>/<run-mode root>/<day>/ below the login folder, unless a report whose name holds
// "-<ID>-" (the device-ID text of `deviceId`) is already in one of the run-mode root's day folders.
// `pieces` are the local path split at each backslash (SplitString). True only when the report was stored; false when the names are
// unsafe, the connection or login failed, the board is a duplicate, the tree could not be entered or
// searched, or the transfer failed. The local file is not changed.
bool UploadReports(const std::string& localPath, const std::string& remoteFile,
                   const std::vector<std::string>& pieces, uint32_t deviceId, const UploadSettings& settings,
                   const UploadOutput& output = UploadOutput());
