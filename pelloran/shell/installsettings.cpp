/*
 * Reads two password hashes from a text file and tells whether a typed text matches one of them.
 * Load hands the file's bytes to Parse, and both Matches methods go through HashedMatch, so they
 * share one rule for missing or malformed settings. Format writes the same keys that Parse looks
 * for.
 */
#include "pelloran/shell/installsettings.h"

#include <vector>

#include "pelloran/shell/passwordhash.h"
#include "pelloran/shell/settingsfile.h"

const char* const InstallSettings::kAdminPasswordKey = "AdminPasswordHash";
const char* const InstallSettings::kLoginSkipKey = "LoginSkipHash";

namespace {

std::string Trim(const std::string& s)
{
    // The kept part is the half-open range b to e; in a string of blanks b reaches e and the
    // result is empty.
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n'))
        --e;
    return s.substr(b, e - b);
}

bool HashedMatch(const std::string& setting, const char* typed)
{
    // Only the hashed form counts: a plain value here would be a password kept in clear.
    return PasswordHash::IsHashText(setting) && PasswordHash::StoredTextMatches(setting, typed);
}

}  // namespace

bool InstallSettings::Load(const std::string& path)
{
    // Cleared before the read, so a failed load cannot leave hashes from an earlier file in force.
    m_adminPasswordHash.clear();
    m_loginSkipHash.clear();
    std::vector<uint8_t> bytes;
    if (!SettingsFile::Read(path, bytes, 64 * 1024))
        return false;
    Parse((const char*)bytes.data(), bytes.size());
    return true;
}

void InstallSettings::Parse(const char* text, size_t size)
{
    m_adminPasswordHash.clear();
    m_loginSkipHash.clear();
    size_t pos = 0;
    std::string line;
    while (SettingsFile::NextLine(text, size, pos, size, line)) {
        line = Trim(line);
        if (line.empty() || line[0] == ';' || line[0] == '#' || line[0] == '[')
            continue;
        // The split is at the first '=', so a value may contain more of them: "Key=a=b" gives the
        // value "a=b".
        size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string key = Trim(line.substr(0, eq));
        std::string value = Trim(line.substr(eq + 1));
        // Keys are compared with upper and lower case distinct. When a key is repeated its last
        // line wins, even with an empty value.
        if (key == kAdminPasswordKey)
            m_adminPasswordHash = value;
        else if (key == kLoginSkipKey)
            m_loginSkipHash = value;
    }
}

bool InstallSettings::AdminPasswordMatches(const char* typed) const
{
    return HashedMatch(m_adminPasswordHash, typed);
}

bool InstallSettings::LoginSkipMatches(const char* text) const
{
    return HashedMatch(m_loginSkipHash, text);
}

std::string InstallSettings::Format() const
{
    std::string s = "; Pelloran installation settings\r\n";
    if (!m_adminPasswordHash.empty())
        s += std::string(kAdminPasswordKey) + "=" + m_adminPasswordHash + "\r\n";
    if (!m_loginSkipHash.empty())
        s += std::string(kLoginSkipKey) + "=" + m_loginSkipHash + "\r\n";
    return s;
}
