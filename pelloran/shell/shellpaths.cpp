/*
 * Holds the names of the settings files and builds their paths from two folders. Product or
 * InFolder fills the folders, and Work and Program then join a name to one of them.
 */
#include "pelloran/shell/shellpaths.h"

#include "pelloran/shell/settingsfile.h"

const char* const ShellPaths::kGlobalPara = "gobalpara";
const char* const ShellPaths::kToolbarPara = "toolbarpara.bin";
const char* const ShellPaths::kLastSet = "lastset.bin";
const char* const ShellPaths::kServerConfig = "ServerConfig.txt";
const char* const ShellPaths::kTitleName = "TitleName.txt";
const char* const ShellPaths::kLoginBin = "Login.bin";
const char* const ShellPaths::kUserRecord = "userrecord.bin";
const char* const ShellPaths::kLastLoginUser = "lastloginuser.bin";
const char* const ShellPaths::kPassword = "password.bin";
const char* const ShellPaths::kMsgLog = "MsgLog.csv";
const char* const ShellPaths::kInstallSettings = "Pelloran.ini";
const char* const ShellPaths::kProductCounter = "c:/idnum.txt";

std::string ShellPaths::Work(const char* name) const
{
    return SettingsFile::Join(WorkFolder, name);
}

std::string ShellPaths::Program(const char* name) const
{
    return SettingsFile::Join(ProgramFolder, name);
}

ShellPaths ShellPaths::Product(const std::string& programFolder)
{
    // WorkFolder stays empty here, so Work(kLastSet) gives plain "lastset.bin", which the system
    // resolves against the current directory.
    ShellPaths p;
    p.ProgramFolder = programFolder;
    p.CounterFile = kProductCounter;
    return p;
}

ShellPaths ShellPaths::InFolder(const std::string& folder)
{
    ShellPaths p;
    p.WorkFolder = folder;
    p.ProgramFolder = folder;
    // The counter's path is stored complete, since the product's is a fixed absolute path that
    // belongs to neither folder setting.
    p.CounterFile = SettingsFile::Join(folder, "idnum.txt");
    return p;
}
