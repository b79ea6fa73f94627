/*
 * Loads a profile-format file into memory and splits its lines into keys, values and lists. The
 * constructor needs the path first, then the section names, then the lines of each section; the
 * two member vectors stay parallel by index. List reads pass through ReadList, which retries when
 * a buffer looks full, and WalkList, which turns the NUL-separated block into strings. The split
 * operations share FirstWord, Tokens and Cut and use no object state. Single-key reads and writes
 * go through the profile calls and leave the loaded lists as they were.
 */
#include "SarnTest/inifile.h"

#include <cstdio>
#include <cstring>

#include "SarnTest/console.h"
#include "SarnTest/privateprofile.h"

namespace {

// Buffers grow up to this size when a file's lists do not fit the planned sizes.
const uint32_t kLargestBuffer = 16u << 20;

bool IsBlank(unsigned char c)
{
    // A fixed ASCII set, independent of the C locale. These values lie below the range of GBK
    // trail bytes (0x40 and up), so a byte-wise scan does not split a double-byte character.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Walks a NUL-separated list, ending at an empty text or at the end of the filled part.
void WalkList(const std::vector<char>& buffer, uint32_t count, std::vector<std::string>& out)
{
    out.clear();
    // One byte past the count takes in the closing NUL. For A NUL BC NUL NUL with count 5, end is
    // 6: the texts start at 0 and 2, and the empty text at 5 ends the walk.
    size_t pos = 0, end = (size_t)count + 1 < buffer.size() ? (size_t)count + 1 : buffer.size();
    while (pos < end) {
        size_t len = strnlen(&buffer[pos], end - pos);
        if (len == 0)
            break;
        out.push_back(std::string(&buffer[pos], len));
        pos += len + 1;
    }
}

// Runs a list read with the planned buffer size; when the platform reports a cut list, again with a
// doubled buffer.
template <typename Read>
uint32_t ReadList(uint32_t plannedSize, Read read, std::vector<std::string>& out)
{
    std::vector<char> buffer(plannedSize);
    uint32_t count = read(buffer.data(), (uint32_t)buffer.size());
    // The profile calls report a cut list as the size minus two. A section read starts with 1024 *
    // 55 + 1 = 56321 bytes, so a count of 56319 or more repeats it. The limit is tested before
    // doubling, so the last buffer can exceed it: 14418176 bytes still doubles to 28836352.
    while (count + 2 >= buffer.size() && buffer.size() < kLargestBuffer) {
        buffer.assign(buffer.size() * 2, '\0');
        count = read(buffer.data(), (uint32_t)buffer.size());
    }
    WalkList(buffer, count, out);
    return count;
}

// The first blank-delimited word of a text, cut to `limit`; false when there is none.
bool FirstWord(const std::string& text, size_t limit, std::string& word)
{
    size_t begin = 0;
    while (begin < text.size() && IsBlank((unsigned char)text[begin]))
        begin++;
    if (begin == text.size())
        return false;
    size_t end = begin;
    while (end < text.size() && !IsBlank((unsigned char)text[end]))
        end++;
    word = CIniFile::Cut(text.substr(begin, end - begin), limit);
    return true;
}

// The tokens of a word between runs of delimiter characters, at most `max` of them (0: all).
std::vector<std::string> Tokens(const std::string& word, const char* delimiters, size_t max)
{
    std::vector<std::string> tokens;
    size_t pos = 0;
    while (pos < word.size() && (max == 0 || tokens.size() < max)) {
        // Skipping the whole run means no token is empty. A text such as =5 therefore yields one
        // token, 5, which the key splitters take as the key.
        pos = word.find_first_not_of(delimiters, pos);
        if (pos == std::string::npos)
            break;
        size_t end = word.find_first_of(delimiters, pos);
        if (end == std::string::npos)
            end = word.size();
        tokens.push_back(word.substr(pos, end - pos));
        pos = end;
    }
    return tokens;
}

const int kWordResult = 1;
const int kNoWord = -1;

}  // namespace

CIniFile::CIniFile() = default;

CIniFile::CIniFile(const char* name)
{
    SetFileName(name);
    if (ReadSectionNames(m_sectionNames) == 0)
        return;
    // Sized up front so that a section without lines keeps its slot and the indexes still match
    // the names.
    m_sectionLines.resize(m_sectionNames.size());
    for (size_t i = 0; i < m_sectionNames.size(); i++)
        ReadSection(m_sectionNames[i].c_str(), m_sectionLines[i]);
}

CIniFile::~CIniFile() = default;

void CIniFile::SetFileName(const char* name)
{
    m_fileName = std::string(".//") + (name ? name : "");
}

int CIniFile::ReadSectionNames(std::vector<std::string>& names)
{
    const char* path = m_fileName.c_str();
    uint32_t count = ReadList(
        kMaxSectionNames * kMaxSectionNameLength + 1,
        [path](char* buffer, uint32_t size) { return profile::ReadSectionNames(buffer, size, path); }, names);
    if (count == 0) {
        names.clear();
        ConsolePrint("%s", "ERR110:\xCE\xDE\xD3\xD0\xD0\xA7\xB3\xF5\xCA\xBC\xBB\xAF\xC5\xE4\xD6\xC3INI\xCE\xC4\xBC\xFE\xA3\xAC\xC7\xEB\xBC\xEC\xB2\xE9\xCE\xC4\xBC\xFE\xC2\xB7\xBE\xB6\xBB\xF2\xCE\xC4\xBC\xFE\xC3\xFB\xB3\xC6\xA1\xB0Sarntest.ini\xA1\xB1\n" /* ERR110:无有效初始化配置INI文件，请检查文件路径或文件名称“Sarntest.ini” */);
    }
    return (int)count;
}

int CIniFile::ReadSection(const char* section, std::vector<std::string>& lines)
{
    const char* path = m_fileName.c_str();
    uint32_t count = ReadList(
        kMaxSectionLines * kMaxLineLength + 1,
        [path, section](char* buffer, uint32_t size) { return profile::ReadSection(section, buffer, size, path); },
        lines);
    if (count == 0)
        lines.clear();
    return (int)count;
}

std::string CIniFile::Cut(const std::string& text, size_t limit)
{
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = (unsigned char)text[i];
        // A lead byte counts as two bytes when another byte follows it. With limit 2, one ASCII
        // letter and a double-byte character give 1 + 2 = 3, so just the letter is kept.
        size_t n = (c >= 0x81 && c <= 0xFE && i + 1 < text.size()) ? 2 : 1;
        if (i + n > limit)
            break;
        i += n;
    }
    return text.substr(0, i);
}

int32_t CIniFile::ToInt(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && IsBlank((unsigned char)text[i]))
        i++;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; i++) {
        value = value * 10 + (text[i] - '0');
        // Held at 2^31 at each digit, so long digit strings cannot overflow 64 bits. That
        // magnitude is what INT32_MIN needs; a positive one is lowered to 2147483647 below.
        if (value > 2147483648LL)
            value = 2147483648LL;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        value = INT32_MAX;
    return (int32_t)value;
}

int CIniFile::SplitKeyValue(const std::string& line, std::string& key, std::string& value)
{
    key.clear();
    value.clear();
    std::string word;
    if (!FirstWord(line, 199, word))
        return kNoWord;
    // At most two tokens: Volt=12=3 gives Volt and 12, and the rest is dropped. A lone = gives
    // none, so both outputs stay empty although the result is 1.
    std::vector<std::string> tokens = Tokens(word, "=", 2);
    if (tokens.size() > 0)
        key = Cut(tokens[0], 99);
    if (tokens.size() > 1)
        value = Cut(tokens[1], 199);
    return kWordResult;
}

int CIniFile::SplitKeyInt(const std::string& line, std::string& key, int32_t& value)
{
    key.clear();
    value = 0;
    std::string word;
    // The 99 bytes cover key, = and number together, so a long key can push the number out of the
    // word.
    if (!FirstWord(line, 99, word))
        return kNoWord;
    std::vector<std::string> tokens = Tokens(word, "=", 2);
    if (tokens.size() > 0)
        key = Cut(tokens[0], 99);
    if (tokens.size() > 1)
        value = ToInt(Cut(tokens[1], 99));
    return kWordResult;
}

int CIniFile::SplitPair(const std::string& text, const char* delimiters, std::string& first, std::string& second)
{
    first.clear();
    second.clear();
    std::string word;
    if (!FirstWord(text, 99, word))
        return kNoWord;
    std::vector<std::string> tokens = Tokens(word, delimiters ? delimiters : "", 2);
    if (tokens.size() > 0)
        first = Cut(tokens[0], 99);
    if (tokens.size() > 1)
        second = Cut(tokens[1], 99);
    return kWordResult;
}

int CIniFile::SplitPairInt(const std::string& text, const char* delimiters, std::string& first, int32_t& second)
{
    std::string secondText;
    int result = SplitPair(text, delimiters, first, secondText);
    second = ToInt(secondText);
    return result;
}

int CIniFile::SplitList(const std::string& text, const char* delimiters, std::vector<std::string>& items)
{
    items.clear();
    std::string word;
    if (!FirstWord(text, 199, word))
        return kNoWord;
    items = Tokens(word, delimiters ? delimiters : "", 0);
    return kWordResult;
}

int CIniFile::GetString(const char* section, const char* key, std::string& value)
{
    char buffer[260];
    uint32_t count = profile::ReadString(section, key, "", buffer, sizeof buffer, m_fileName.c_str());
    value.assign(buffer, strnlen(buffer, sizeof buffer));
    return (int)count;
}

int CIniFile::GetInt(const char* section, const char* key)
{
    return (int)profile::ReadInt(section, key, 0, m_fileName.c_str());
}

bool CIniFile::WriteString(const char* section, const char* key, const char* text)
{
    // A null text would remove the key, since DeleteKey makes this same call with one.
    return profile::WriteString(section, key, text, m_fileName.c_str());
}

bool CIniFile::WriteInt(const char* section, const char* key, int value)
{
    // The longest value, -2147483648, takes 11 characters and a NUL.
    char text[16];
    snprintf(text, sizeof text, "%d", value);
    return profile::WriteString(section, key, text, m_fileName.c_str());
}

bool CIniFile::DeleteSection(const char* section)
{
    return profile::WriteSection(section, nullptr, m_fileName.c_str());
}

bool CIniFile::DeleteKey(const char* section, const char* key)
{
    return profile::WriteString(section, key, nullptr, m_fileName.c_str());
}
