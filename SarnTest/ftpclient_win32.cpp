/*
 * Wraps a WinINet session and the FTP connection opened inside it. Connect leaves either both
 * handles open or neither, and the folder and file operations fail when there is no connection.
 * Failures go through SetError, which reads the thread's last error and so has to run before any
 * other call can change it. A later success of those operations does not clear the error text, so
 * it is meaningful only right after a failure.
 */
#include "SarnTest/ftpclient.h"

#include <windows.h>
#include <wininet.h>

namespace {

// The class stores its handles as void*, which keeps the Windows headers out of its own header.
HINTERNET H(void* handle) { return (HINTERNET)handle; }

}  // namespace

CFtpClient::CFtpClient() = default;

CFtpClient::~CFtpClient()
{
    Close();
}

void CFtpClient::SetError()
{
    // Taken first, because the calls below may overwrite the thread's last error.
    const DWORD code = GetLastError();
    m_error.clear();
    char text[1024] = "";
    // The texts of WinINet's own codes are in the message table of wininet.dll; the system table
    // is the second try, for general Windows codes. Inserts are ignored because no arguments are
    // passed for them.
    const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        GetModuleHandleA("wininet.dll"), code, 0, text, sizeof text, nullptr);
    if (length == 0)
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                       sizeof text, nullptr);
    m_error = text;
    // The server's own answer (e.g. "530 Login incorrect."), which says more than the error code; only
    // when the server answered, as the last answer of the thread may be an older one.
    const bool answered = code == ERROR_INTERNET_EXTENDED_ERROR || code == ERROR_INTERNET_LOGIN_FAILURE
                          || code == ERROR_INTERNET_INCORRECT_PASSWORD || code == ERROR_INTERNET_INCORRECT_USER_NAME;
    DWORD serverCode = 0;
    char answer[1024] = "";
    DWORD answerLength = sizeof answer;
    if (answered && InternetGetLastResponseInfoA(&serverCode, answer, &answerLength) && answerLength > 0) {
        if (!m_error.empty() && m_error.back() != '\n')
            m_error += "\n";
        // The length is capped at 1023, so the append stays inside the buffer whatever length came
        // back.
        m_error.append(answer, answerLength < sizeof answer ? answerLength : sizeof answer - 1);
    }
    while (!m_error.empty() && (m_error.back() == '\n' || m_error.back() == '\r'))
        m_error.pop_back();
    // Puts the original code back, so a caller can still ask GetLastError after the text has been
    // built.
    SetLastError(code);
}

bool CFtpClient::Connect(const char* agent, const std::string& server, uint16_t port, const std::string& user,
                         const std::string& password, bool passive)
{
    // Releases the handles of an earlier connection, so the same object can connect again without
    // leaking them.
    Close();
    m_error.clear();
    m_session = InternetOpenA(agent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (!m_session) {
        SetError();
        return false;
    }
    m_connection = InternetConnectA(H(m_session), server.c_str(), port, user.c_str(), password.c_str(),
                                    INTERNET_SERVICE_FTP, passive ? INTERNET_FLAG_PASSIVE : 0, 1);
    if (!m_connection) {
        SetError();
        // Follows SetError, since closing a handle may change the last error. It also drops the
        // session, so a failed Connect leaves both handles null.
        Close();
        return false;
    }
    return true;
}

bool CFtpClient::CurrentFolder(std::string& folder)
{
    char text[MAX_PATH + 1] = "";
    // Goes in as the size of the buffer and comes back as the length of the path.
    DWORD length = sizeof text;
    if (!m_connection || !FtpGetCurrentDirectoryA(H(m_connection), text, &length)) {
        SetError();
        return false;
    }
    folder = text;
    return true;
}

bool CFtpClient::MakeFolder(const std::string& path)
{
    // The test for null comes first, so WinINet is not called without a connection.
    if (m_connection && FtpCreateDirectoryA(H(m_connection), path.c_str()))
        return true;
    SetError();
    return false;
}

bool CFtpClient::ChangeFolder(const std::string& path)
{
    if (m_connection && FtpSetCurrentDirectoryA(H(m_connection), path.c_str()))
        return true;
    SetError();
    return false;
}

bool CFtpClient::ListFolder(std::vector<FtpEntry>& entries)
{
    entries.clear();
    if (!m_connection) {
        SetError();
        return false;
    }
    WIN32_FIND_DATAA data;
    // No pattern: the whole folder is listed and filtered by the caller, which does not depend on how a
    // server treats wildcards.
    HINTERNET find = FtpFindFirstFileA(H(m_connection), nullptr, &data, INTERNET_FLAG_RELOAD, 1);
    if (!find) {
        // An empty listing: Windows says "no more files", Wine leaves no error code at all.
        const DWORD code = GetLastError();
        if (code == ERROR_NO_MORE_FILES || code == ERROR_SUCCESS)
            return true;
        SetError();
        return false;
    }
    bool ok = true;
    for (;;) {
        // FtpFindFirstFileA has already filled `data` with the first entry, so each round stores
        // an entry before it fetches the next.
        const std::string name = data.cFileName;
        if (name != "." && name != "..")
            entries.push_back(FtpEntry{name, (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0});
        if (!InternetFindNextFileA(find, &data)) {
            if (GetLastError() != ERROR_NO_MORE_FILES) {
                // Entries read before the error stay in the list, so the caller has to check the
                // result before using them.
                SetError();
                ok = false;
            }
            break;
        }
    }
    // WinINet allows one open listing per FTP connection, so the next ListFolder depends on this
    // close, after an error too.
    InternetCloseHandle(find);
    return ok;
}

bool CFtpClient::PutFile(const std::string& localPath, const std::string& remoteName)
{
    if (m_connection
        && FtpPutFileA(H(m_connection), localPath.c_str(), remoteName.c_str(), FTP_TRANSFER_TYPE_BINARY, 1))
        return true;
    SetError();
    return false;
}

void CFtpClient::Close()
{
    // The connection goes before the session it was opened in. With both set to null afterwards, a
    // second Close, such as the destructor's, does nothing.
    if (m_connection)
        InternetCloseHandle(H(m_connection));
    if (m_session)
        InternetCloseHandle(H(m_session));
    m_connection = nullptr;
    m_session = nullptr;
}
