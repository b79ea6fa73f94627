#pragma once
// The report's place on the FTP server, and the decisions of the duplicate search. No network here.
//
// Below the folder the server gives after login: the first and second model field, the local report path's
// pieces 3 to n - 2 (the run-mode root, e.g. 生产检测报告), then the day folder (piece n - 1), in which the
// report is stored under the remote file name. Every name that goes into the tree must be a single, plain
// folder or file name, so that nothing taken from the model text or the report path can leave the tree.
#include <cstdint>
#include <string>
#include <vector>

#include "SarnTest/ftpentry.h"

class CUploadTree {
public:
    // Takes the model text (split at "-"), the pieces of the local report path (split at each backslash)
    // and the remote file name. False, with Error() set, when the model has fewer than two fields, the path
    // has fewer than two pieces, or a name is not safe (see IsSafeName).
    bool Build(const std::string& model, const std::vector<std::string>& pieces,
               const std::string& remoteFile);
    const std::string& Error() const { return m_error; }

    // Names of the folders below the login folder, outermost first: the two model fields, then the run-mode
    // pieces. FolderPath(login, i) is the full path of the i-th one.
    size_t FolderCount() const { return m_folders.size(); }
    std::string FolderPath(const std::string& loginFolder, size_t index) const;
    // The run-mode folder (the last of the folders above), whose sub-folders are the day folders.
    std::string RunModePath(const std::string& loginFolder) const;
    std::string DayPath(const std::string& loginFolder) const;
    const std::string& DayName() const { return m_day; }
    const std::string& RemoteFile() const { return m_remoteFile; }

    // A name that stays one level deep on any server: not empty, not only dots and blanks, no control
    // characters, no path separators and none of : * ? " < > | (GBK-aware: the second byte of a two-byte
    // character does not count).
    static bool IsSafeName(const std::string& name);

    // The first tree folder's path: the login folder and the name, with a "/" between them unless the login
    // folder already ends with one.
    static std::string JoinLogin(const std::string& loginFolder, const std::string& name);

private:
    bool Check(const std::string& name, const char* what);

    std::vector<std::string> m_folders;
    std::string m_day;
    std::string m_remoteFile;
    std::string m_error;
};

// The device-ID text of report names: lower-case hexadecimal when the radix setting is "HEX", else decimal.
std::string DeviceIdText(uint32_t id, const std::string& radix);

// Day folders among the entries of the run-mode folder: folders other than "." and "..", and only those
// whose names are safe to enter.
std::vector<std::string> DayFolderNames(const std::vector<FtpEntry>& entries);

// True when a file (not a folder) among the entries is a report of that device ID: its name holds
// "-<id>-", the ID's field of the report name, exactly (not the same digits inside a longer ID or a date).
bool HasDeviceIdFile(const std::vector<FtpEntry>& entries, const std::string& idText);
