#include "SarnTest/uploadtree.h"

#include <cstdio>
#include <cstring>

#include "SarnTest/report.h"
#include "SarnTest/splitstring.h"

bool CUploadTree::IsSafeName(const std::string& name)
{
    if (name.find_first_not_of(". ") == std::string::npos)
        return false;  // empty, ".", "..", and what a Windows server would trim to them
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = (unsigned char)name[i];
        if (c >= 0x81 && c <= 0xFE && i + 1 < name.size()) {
            const unsigned char t = (unsigned char)name[i + 1];
            if (t >= 0x40 && t <= 0xFE && t != 0x7F) {
                ++i;  // a two-byte character: its trail byte may be '\\' or '|'
                continue;
            }
        }
        if (c < 0x20 || c == 0x7F || c >= 0x80)
            return false;  // control characters (CR LF would end an FTP command) and stray bytes
        if (std::strchr("/\\:*?\"<>|", c))
            return false;
    }
    return true;
}

std::string CUploadTree::JoinLogin(const std::string& loginFolder, const std::string& name)
{
    if (!loginFolder.empty() && loginFolder.back() == '/')
        return loginFolder + name;
    return loginFolder + "/" + name;
}

bool CUploadTree::Check(const std::string& name, const char* what)
{
    if (IsSafeName(name))
        return true;
    m_error = std::string("unsafe ") + what + " name";
    return false;
}

bool CUploadTree::Build(const std::string& model, const std::vector<std::string>& pieces,
                        const std::string& remoteFile)
{
    m_folders.clear();
    m_day.clear();
    m_remoteFile.clear();
    m_error.clear();

    const std::vector<std::string> fields = SplitString(model, "-");
    if (fields.size() < 2) {
        m_error = "the model has fewer than two fields";
        return false;
    }
    if (pieces.size() < 2) {
        m_error = "the report path has fewer than two pieces";
        return false;
    }
    std::vector<std::string> folders{fields[0], fields[1]};
    // Pieces 3 to n - 2 (counting from 1): the folders between the local root and the day folder.
    for (size_t i = 2; i + 2 < pieces.size(); ++i)
        folders.push_back(pieces[i]);
    for (const std::string& folder : folders)
        if (!Check(folder, "folder"))
            return false;
    const std::string& day = pieces[pieces.size() - 2];
    if (!Check(day, "day folder") || !Check(remoteFile, "file"))
        return false;

    m_folders = folders;
    m_day = day;
    m_remoteFile = remoteFile;
    return true;
}

std::string CUploadTree::FolderPath(const std::string& loginFolder, size_t index) const
{
    if (m_folders.empty())
        return std::string();
    std::string path = JoinLogin(loginFolder, m_folders[0]);
    for (size_t i = 1; i <= index && i < m_folders.size(); ++i)
        path += "/" + m_folders[i];
    return path;
}

std::string CUploadTree::RunModePath(const std::string& loginFolder) const
{
    return m_folders.empty() ? std::string() : FolderPath(loginFolder, m_folders.size() - 1);
}

std::string CUploadTree::DayPath(const std::string& loginFolder) const
{
    return m_folders.empty() ? std::string() : RunModePath(loginFolder) + "/" + m_day;
}

std::string DeviceIdText(uint32_t id, const std::string& radix)
{
    // The same text as the report's name carries, so the duplicate search finds it.
    char text[20];
    FormatDeviceId(text, sizeof text, id, radix.c_str());
    return text;
}

std::vector<std::string> DayFolderNames(const std::vector<FtpEntry>& entries)
{
    std::vector<std::string> names;
    for (const FtpEntry& entry : entries)
        if (entry.isFolder && CUploadTree::IsSafeName(entry.name))
            names.push_back(entry.name);
    return names;
}

namespace {

// True when `text` occurs in `name` starting at a character boundary (GBK: hexadecimal letters can be the
// second byte of a two-byte character).
bool ContainsAtCharBoundary(const std::string& name, const std::string& text)
{
    if (text.empty())
        return true;
    for (size_t i = 0; i < name.size();) {
        if (name.compare(i, text.size(), text) == 0)
            return true;
        const unsigned char c = (unsigned char)name[i];
        i += (c >= 0x81 && c <= 0xFE && i + 1 < name.size()) ? 2 : 1;
    }
    return false;
}

}  // namespace

bool HasDeviceIdFile(const std::vector<FtpEntry>& entries, const std::string& idText)
{
    // Report names carry the ID between the date and the machine number, "-<ID>-": the same digits
    // inside a longer ID or in the date are another board.
    const std::string field = "-" + idText + "-";
    for (const FtpEntry& entry : entries)
        if (!entry.isFolder && ContainsAtCharBoundary(entry.name, field))
            return true;
    return false;
}
