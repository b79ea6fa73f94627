#pragma once
// The start-up's login-skip check: "Login.bin" (up to 9 bytes, read as a NUL-terminated text) skips the login
// when its text matches the installation's LoginSkipHash. A skip is written to the message log.
#include <ctime>
#include <string>

class InstallSettings;

class LoginSkip {
public:
    // The text of "Login.bin": its first 9 bytes up to the first NUL; empty when the file is missing.
    static std::string ReadText(const std::string& loginBinPath);
    // True when the login is to be skipped. A missing file, an empty text or no valid setting never skips.
    static bool Check(const std::string& loginBinPath, const InstallSettings& settings);
    // Appends the skip to the message log ("MsgLog.csv" format: a quoted time-stamped line, CR LF).
    static bool LogSkip(const std::string& msgLogPath);
    // The same at a given moment (tests).
    static bool LogSkip(const std::string& msgLogPath, time_t now);
};
