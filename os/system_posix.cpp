/*
 * Provides the file and module services with POSIX calls, /proc and dlopen. ProgramFolder supplies
 * the folder that IsInProgramFolder resolves and compares; no state is kept between calls.
 */
#include "os/system.h"

#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

bool PathExists(const char* path)
{
    struct stat st;
    return path && stat(path, &st) == 0;
}

bool CreateFolder(const char* path)
{
    return path && mkdir(path, 0777) == 0;
}

std::string ProgramFolder()
{
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return std::string();
    // readlink writes no terminator, so the string is built from the returned length.
    std::string path(buf, (size_t)n);
    size_t cut = path.rfind('/');
    return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

bool IsInProgramFolder(const char* path)
{
    if (!path || !*path)
        return false;
    char buf[PATH_MAX];
    // realpath follows links and needs the file to exist, so a missing file counts as outside the
    // folder.
    if (!realpath(path, buf))
        return false;
    std::string full(buf);
    size_t cut = full.rfind('/');
    char prog[PATH_MAX];
    std::string program = ProgramFolder();
    if (program.empty() || !realpath(program.c_str(), prog))
        return false;
    // The resolved program folder has no trailing separator, so the file's last slash is left out
    // too: "/opt/app/a.so" gives "/opt/app".
    return cut != std::string::npos && full.substr(0, cut) == std::string(prog);
}

bool IsWow64()
{
    return false;
}

int CallRegisterServer(const char* path)
{
    if (!path)
        return 0;
    void* lib = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!lib)
        return 0;
    typedef long (*RegisterFn)(void);
    RegisterFn fn = (RegisterFn)dlsym(lib, "DllRegisterServer");
    if (!fn || (int)fn() < 0) {  // an HRESULT: negative is failure
        dlclose(lib);
        return 0;
    }
    return 1;
}

}  // namespace os
