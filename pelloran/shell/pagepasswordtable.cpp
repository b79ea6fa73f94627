/*
 * Converts between the page entries in memory and the lines of the password file. Load hands the
 * file's bytes to Read, and Write saves what Format builds. An entry may be empty, plain or hash
 * text; Matches accepts each of these, and Format turns the plain ones it writes into hashes.
 */
#include "pelloran/shell/pagepasswordtable.h"

#include <cstring>
#include <vector>

#include "os/messagesink.h"
#include "pelloran/shell/passwordhash.h"
#include "pelloran/shell/settingsfile.h"

namespace {

const char kPrefix[] = "@password";
const size_t kPrefixSize = sizeof kPrefix - 1;

// The page number as atoi reads it, without its overflow: blanks, a sign, digits.
long PageNumber(const std::string& s)
{
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    long value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        value = value * 10 + (s[i] - '0');
        // Stopping here keeps value at 1000009 or less, so the sum cannot overflow a 32-bit long.
        if (value > 100000)
            return -1;  // far beyond any page
    }
    return negative ? -value : value;
}

}  // namespace

void PagePasswordTable::Read(const char* text, size_t size)
{
    size_t pos = 0;
    std::string line;
    while (SettingsFile::NextLine(text, size, pos, kLineChars, line)) {
        if (line.compare(0, kPrefixSize, kPrefix) != 0)
            continue;
        size_t colon = line.find(':', kPrefixSize);
        if (colon == std::string::npos)
            continue;
        // For "@password12:abc\n" the colon is at index 11, the number text is "12" and the stored
        // form becomes "abc".
        long page = PageNumber(line.substr(kPrefixSize, colon - kPrefixSize));
        if (page < 0 || page >= kPages)
            continue;
        size_t end = line.find(':', colon + 1);
        std::string stored = line.substr(colon + 1, end == std::string::npos ? std::string::npos : end - colon - 1);
        // A second colon cuts the line end off too: "@password7:ab:c\n" leaves "ab" with no CR or
        // LF, and the entry is not set.
        size_t lineEnd = stored.find_first_of("\r\n");
        if (lineEnd == std::string::npos)
            continue;
        stored.erase(lineEnd);
        // Hash text is longer than nine characters and must stay whole; only a plain password is
        // cut.
        if (!PasswordHash::IsHashText(stored) && stored.size() > (size_t)kMaxPassword)
            stored.erase(kMaxPassword);
        m_entries[page] = stored;
    }
}

bool PagePasswordTable::Load(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!SettingsFile::Read(path, bytes))
        return false;
    Read((const char*)bytes.data(), bytes.size());
    return true;
}

bool PagePasswordTable::LoadForDeviceWindow(const std::string& path)
{
    if (Load(path))
        return true;
    os::ShowMessage("passwordfile open fialure", "tips");
    return false;
}

std::string PagePasswordTable::Format(int pageCount)
{
    if (pageCount > kPages)
        pageCount = kPages;
    std::string text;
    for (int page = 0; page < pageCount; ++page) {
        // A reference, so the hash made below also replaces the plain password in the table.
        std::string& e = m_entries[page];
        if (!e.empty() && !PasswordHash::IsHashText(e))
            e = PasswordHash::MakeText(e.c_str());
        text += kPrefix + std::to_string(page) + ":" + e + "\n";
    }
    return text;
}

bool PagePasswordTable::Write(const std::string& path, int pageCount)
{
    std::string text = Format(pageCount);
    // A page count of zero or less gives an empty text, and the existing file is then left alone.
    return !text.empty() && SettingsFile::WriteAtomic(path, text.data(), text.size());
}

const std::string& PagePasswordTable::StoredForm(int page) const
{
    // A page out of range yields this shared empty string, which must outlive the call because a
    // reference is returned.
    static const std::string none;
    return page >= 0 && page < kPages ? m_entries[page] : none;
}

bool PagePasswordTable::Matches(int page, const char* typed) const
{
    return PasswordHash::StoredTextMatches(StoredForm(page), typed ? typed : "");
}

bool PagePasswordTable::SetPassword(int page, const char* typed)
{
    const char* t = typed ? typed : "";
    // strlen counts bytes, so a character coded in two bytes takes two of the nine.
    if (page < 0 || page >= kPages || strlen(t) > (size_t)kMaxPassword)
        return false;
    m_entries[page] = *t ? PasswordHash::MakeText(t) : std::string();
    return true;
}

void PagePasswordTable::Clear()
{
    for (std::string& e : m_entries)
        e.clear();
}
