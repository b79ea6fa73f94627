#pragma once
// Where the shell's settings files live. The program uses the bare names (working folder), the counter file
// "c:/idnum.txt" and the installation settings beside the program; tests put everything in one folder.
#include <string>

struct ShellPaths {
    static const char* const kGlobalPara;        // "gobalpara"
    static const char* const kToolbarPara;       // "toolbarpara.bin"
    static const char* const kLastSet;           // "lastset.bin"
    static const char* const kServerConfig;      // "ServerConfig.txt"
    static const char* const kTitleName;         // "TitleName.txt"
    static const char* const kLoginBin;          // "Login.bin"
    static const char* const kUserRecord;        // "userrecord.bin"
    static const char* const kLastLoginUser;     // "lastloginuser.bin"
    static const char* const kPassword;          // "password.bin"
    static const char* const kMsgLog;            // "MsgLog.csv"
    static const char* const kInstallSettings;   // "Pelloran.ini", beside the program
    static const char* const kProductCounter;    // "c:/idnum.txt"

    std::string WorkFolder;     // empty: the working folder (bare names)
    std::string ProgramFolder;  // folder of the program file
    std::string CounterFile;    // the instance counter file

    std::string Work(const char* name) const;
    std::string Program(const char* name) const;

    // The program's own places; `programFolder` is the folder of the running program file.
    static ShellPaths Product(const std::string& programFolder);
    // Every file, the counter ("idnum.txt") included, in `folder`.
    static ShellPaths InFolder(const std::string& folder);
};
