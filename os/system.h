#pragma once
// Small file and module services of the core: folders, the program's own folder, WOW64 and the
// registration entry of a control library. Paths are 8-bit (GBK on Windows).
#include <string>

namespace os {

// True when something (file or folder) exists at the path.
bool PathExists(const char* path);

// Creates one folder (not its parents). False when it could not be created.
bool CreateFolder(const char* path);

// Folder of the running program, ending in a path separator.
std::string ProgramFolder();

// True when the path names a file directly inside the program's own folder.
bool IsInProgramFolder(const char* path);

// True when this is a 32-bit process on 64-bit Windows. Always false natively.
bool IsWow64();

// Loads the library at the path and calls its "DllRegisterServer" export.
// 1 when the call succeeded (the library then stays loaded), 0 when the library did not load, has no such
// export or the call returned a failure code (the library is unloaded again).
int CallRegisterServer(const char* path);

}  // namespace os
