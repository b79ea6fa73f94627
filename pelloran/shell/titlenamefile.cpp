/*
 * Reads up to two lines of text and records for each whether it was there, so an empty line
 * differs from a missing one. Load passes the file's bytes to Parse, which first clears what an
 * earlier call left.
 */
#include "pelloran/shell/titlenamefile.h"

#include <vector>

#include "pelloran/shell/settingsfile.h"

namespace {

std::string WithoutLineEnd(std::string s)
{
    // A line of just "\r\n" becomes an empty text that still counts as present.
    while (!s.empty() && (s[s.size() - 1] == '\n' || s[s.size() - 1] == '\r'))
        s.erase(s.size() - 1);
    return s;
}

}  // namespace

bool TitleNameFile::Load(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!SettingsFile::Read(path, bytes, 64 * 1024)) {
        Parse("", 0);
        return false;
    }
    Parse((const char*)bytes.data(), bytes.size());
    return m_hasWelcome;
}

void TitleNameFile::Parse(const char* text, size_t size)
{
    m_hasWelcome = m_hasDeviceTitle = false;
    m_welcome.clear();
    m_deviceTitle.clear();
    size_t pos = 0;
    std::string line;
    if (!SettingsFile::NextLine(text, size, pos, kLineChars, line))
        return;
    m_hasWelcome = true;
    m_welcome = WithoutLineEnd(line);
    if (!SettingsFile::NextLine(text, size, pos, kLineChars, line))
        return;
    m_hasDeviceTitle = true;
    m_deviceTitle = WithoutLineEnd(line);
}
