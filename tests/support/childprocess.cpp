/*
 * Runs child processes for tests and reduces the end of each to one int. The Windows branch starts
 * the program directly and waits on its handle; the other hands a command line to the shell.
 * RunSelf starts the path kept in g_self, so SetSelfPath has to come first, while RunProgram takes
 * its whole command line from the caller.
 */
#include "tests/support/childprocess.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#endif

namespace testsupport {

static std::string g_self;

void SetSelfPath(const char* argv0)
{
    // Resolved against the current directory now, so a later change of directory does not alter
    // which program RunSelf starts.
    g_self = std::filesystem::absolute(argv0).string();
}

int RunSelf(const std::string& args)
{
#ifdef _WIN32
    std::string cmd = "\"" + g_self + "\" " + args;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::vector<char> line(cmd.begin(), cmd.end());
    // CreateProcessA takes a non-const buffer, hence this writable copy with its own terminating
    // zero.
    line.push_back(0);
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return -1;
    // Stays 0xFFFFFFFF, returned as -1, when the wait fails or runs out.
    DWORD code = (DWORD)-1;
    if (WaitForSingleObject(pi.hProcess, 60000) == WAIT_OBJECT_0)
        GetExitCodeProcess(pi.hProcess, &code);
    else
        TerminateProcess(pi.hProcess, (UINT)-1);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return (int)code;
#else
    std::string cmd = "'" + g_self + "' " + args;
    int rc = system(cmd.c_str());
    // system() gives a wait status, not the exit code, so the code has to be extracted from it.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
#endif
}

int RunProgram(const std::string& commandLine, const std::string& workDir, const std::string& inputFile,
               const std::string& outputFile, unsigned timeoutMs)
{
#ifdef _WIN32
    // TRUE makes both file handles inheritable; the child gets them only because CreateProcessA is
    // also told to inherit.
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE in = CreateFileA(inputFile.c_str(), GENERIC_READ, FILE_SHARE_READ, &sa, OPEN_EXISTING, 0, nullptr);
    HANDLE out = CreateFileA(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS, 0, nullptr);
    int result = -1;
    if (in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE) {
        STARTUPINFOA si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESTDHANDLES;
        si.hStdInput = in;
        si.hStdOutput = out;
        // Sharing one handle means one file position, so errors and output land in the order
        // written.
        si.hStdError = out;
        PROCESS_INFORMATION pi{};
        std::vector<char> line(commandLine.begin(), commandLine.end());
        line.push_back(0);
        if (CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, workDir.c_str(), &si, &pi)) {
            DWORD code = (DWORD)-1;
            if (WaitForSingleObject(pi.hProcess, timeoutMs) == WAIT_OBJECT_0)
                GetExitCodeProcess(pi.hProcess, &code);
            else
                TerminateProcess(pi.hProcess, (UINT)-1);
            CloseHandle(pi.hProcess);
            CloseHandle(pi.hThread);
            result = (int)code;
        }
    }
    // Reached on every path; one file may have opened although the other did not, so each is
    // checked by itself.
    if (in != INVALID_HANDLE_VALUE)
        CloseHandle(in);
    if (out != INVALID_HANDLE_VALUE)
        CloseHandle(out);
    return result;
#else
    // Milliseconds are rounded up to whole seconds: 1500 gives 2499 / 1000 = 2. After the cd,
    // relative file names are resolved in workDir.
    std::string cmd = "cd '" + workDir + "' && timeout " + std::to_string((timeoutMs + 999) / 1000) + " " +
                      commandLine + " <'" + inputFile + "' >'" + outputFile + "' 2>&1";
    int rc = system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
#endif
}

}  // namespace testsupport
