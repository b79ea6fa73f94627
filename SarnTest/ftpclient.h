#pragma once
// A small FTP client over WinINet: one session, one connection, one listing at a time. Every operation
// reports by its result; after a failure ErrorText() holds the system's error text and the server's last
// answer (never the password). Outside Windows there is no client: Connect always fails.
#include <cstdint>
#include <string>
#include <vector>

#include "SarnTest/ftpentry.h"

class CFtpClient {
public:
    CFtpClient();
    ~CFtpClient();
    CFtpClient(const CFtpClient&) = delete;
    CFtpClient& operator=(const CFtpClient&) = delete;

    // Opens the Internet session under the agent name (preconfigured access) and connects and logs in to
    // the server on `port` (active mode unless `passive`).
    bool Connect(const char* agent, const std::string& server, uint16_t port, const std::string& user,
                 const std::string& password, bool passive);
    bool CurrentFolder(std::string& folder);
    bool MakeFolder(const std::string& path);
    bool ChangeFolder(const std::string& path);
    // Lists the current folder afresh (no cached listing). An empty folder is a success.
    bool ListFolder(std::vector<FtpEntry>& entries);
    // Stores the local file under the remote name in the current folder, byte for byte (binary type).
    bool PutFile(const std::string& localPath, const std::string& remoteName);
    void Close();

    const std::string& ErrorText() const { return m_error; }

private:
    void SetError();

    void* m_session = nullptr;     // HINTERNET
    void* m_connection = nullptr;  // HINTERNET
    std::string m_error;
};
