/*
 * Provides the file and module services with the ANSI Win32 calls. FolderOfFullPath and
 * ProgramFolder both return a folder with its trailing separator, or an empty string on failure,
 * which lets IsInProgramFolder compare the two directly. IsWow64 and CallRegisterServer look up
 * the functions they call at run time.
 */
#include "os/system.h"

#include <windows.h>

#include <cstring>

namespace os {

bool PathExists(const char* path)
{
    return path && GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

bool CreateFolder(const char* path)
{
    return path && CreateDirectoryA(path, nullptr) != 0;
}

std::string ProgramFolder()
{
    char buf[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, buf, MAX_PATH);
    // A result of MAX_PATH means the path was cut to fit the buffer, so it counts as a failure.
    if (n == 0 || n >= MAX_PATH)
        return std::string();
    std::string path(buf, n);
    size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

static std::string FolderOfFullPath(const char* path)
{
    char buf[MAX_PATH];
    DWORD n = GetFullPathNameA(path, MAX_PATH, buf, nullptr);
    // With too small a buffer the call returns the size it needs, so a large result means buf
    // holds no usable path.
    if (n == 0 || n >= MAX_PATH)
        return std::string();
    std::string full(buf, n);
    size_t cut = full.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : full.substr(0, cut + 1);
}

bool IsInProgramFolder(const char* path)
{
    if (!path || !*path)
        return false;
    std::string folder = FolderOfFullPath(path);
    std::string program = ProgramFolder();
    // An empty folder is refused first, since two failed lookups would otherwise compare as equal.
    return !folder.empty() && folder.size() == program.size() &&
           CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, folder.c_str(), -1, program.c_str(), -1) ==
               CSTR_EQUAL;
}

bool IsWow64()
{
    typedef BOOL(WINAPI * IsWow64ProcessFn)(HANDLE, PBOOL);
    HMODULE kernel = GetModuleHandleA("kernel32");
    IsWow64ProcessFn fn = kernel ? (IsWow64ProcessFn)(void*)GetProcAddress(kernel, "IsWow64Process") : nullptr;
    BOOL wow = FALSE;
    // A missing export or a failed call gives false, the same as a process that is not under
    // WOW64.
    return fn && fn(GetCurrentProcess(), &wow) && wow;
}

int CallRegisterServer(const char* path)
{
    typedef HRESULT(STDAPICALLTYPE * RegisterFn)(void);
    if (!path)
        return 0;
    HMODULE lib = LoadLibraryA(path);
    if ((UINT_PTR)lib < 32)  // old loaders reported errors as small values
        return 0;
    RegisterFn fn = (RegisterFn)(void*)GetProcAddress(lib, "DllRegisterServer");
    if (!fn) {
        FreeLibrary(lib);
        return 0;
    }
    if (FAILED(fn())) {
        FreeLibrary(lib);
        return 0;
    }
    return 1;
}

}  // namespace os
