#include "SarnTest/ftpclient.h"

// The native build is for testing the core; it has no FTP client, so every upload fails to connect.

CFtpClient::CFtpClient() = default;
CFtpClient::~CFtpClient() = default;

bool CFtpClient::Connect(const char*, const std::string&, uint16_t, const std::string&, const std::string&,
                         bool)
{
    m_error = "no FTP client in this build";
    return false;
}

bool CFtpClient::CurrentFolder(std::string&) { return false; }
bool CFtpClient::MakeFolder(const std::string&) { return false; }
bool CFtpClient::ChangeFolder(const std::string&) { return false; }
bool CFtpClient::ListFolder(std::vector<FtpEntry>&) { return false; }
bool CFtpClient::PutFile(const std::string&, const std::string&) { return false; }
void CFtpClient::Close() {}
void CFtpClient::SetError() {}
