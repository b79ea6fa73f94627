/*
 * Reads and writes INI-style settings files with its own parser. A read goes from Load, which
 * turns bytes into lines and hands them to Parse, through FindSection and FindEntry to StoreText
 * or StoreList, which fit the answer into the caller's buffer. A write edits the line list at the
 * positions Parse recorded and lets Save rewrite the file. Those positions go stale once lines are
 * added or removed, so each call looks everything up first and edits afterwards.
 */
#include "SarnTest/privateprofile.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "os/ansitext.h"

// The native form keeps the file as its lines and parses them on every call, so a write changes only the
// lines it concerns and keeps every other line (comments, blank lines, other sections) as it was.

namespace profile {

namespace {

// One non-blank line inside a section, comment lines included, so that AppendToSection can find
// the last used line. hasValue tells "a=" with an empty value from a bare "a".
struct Entry {
    std::string name;
    std::string value;
    bool hasValue = false;
    size_t line = 0;
};

struct Section {
    std::string name;
    size_t header = 0;     // line of "[name]"
    size_t end = 0;        // first line after the section
    std::vector<Entry> entries;
};

struct File {
    std::vector<std::string> lines;
    std::vector<Section> sections;  // named sections only, in file order
    // A file that could not be opened keeps this default, so Save creates it with CR LF.
    bool crlf = true;
};

bool IsBlank(unsigned char c)
{
    // 0x1A is the old DOS end-of-file mark. A zero byte is not blank, which stops the skipping
    // loop in ReadInt at the end of its text.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f' || c == 0x1A;
}

std::string Trim(const std::string& text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlank((unsigned char)text[begin]))
        begin++;
    while (end > begin && IsBlank((unsigned char)text[end - 1]))
        end--;
    return text.substr(begin, end - begin);
}

// Length of the GBK character at `i`: 2 for a lead byte followed by another byte, else 1.
size_t CharLength(const std::string& text, size_t i)
{
    unsigned char c = (unsigned char)text[i];
    return (c >= 0x81 && c <= 0xFE && i + 1 < text.size()) ? 2 : 1;
}

// Longest prefix of at most `limit` bytes that does not split a double-byte character.
size_t CutLength(const std::string& text, size_t limit)
{
    size_t i = 0;
    // With limit 3 and two double-byte characters the loop takes the first, stops because 2 + 2
    // exceeds 3, and returns 2.
    while (i < text.size()) {
        size_t n = CharLength(text, i);
        if (i + n > limit)
            break;
        i += n;
    }
    return i;
}

// Equal without regard to the case of ASCII letters; the bytes of double-byte characters compare exactly.
bool SameName(const std::string& a, const char* b)
{
    size_t bn = strlen(b);
    if (a.size() != bn)
        return false;
    for (size_t i = 0; i < a.size();) {
        // Both texts advance by the characters of `a`; their equal lengths keep b[i + 1] in range.
        // The second byte of a GBK character can have the value of an ASCII letter, so folding it
        // could make two different characters equal.
        size_t n = CharLength(a, i);
        if (n == 2) {
            if (a[i] != b[i] || a[i + 1] != b[i + 1])
                return false;
        } else {
            unsigned char x = (unsigned char)a[i], y = (unsigned char)b[i];
            if (x >= 'A' && x <= 'Z')
                x = (unsigned char)(x - 'A' + 'a');
            if (y >= 'A' && y <= 'Z')
                y = (unsigned char)(y - 'A' + 'a');
            if (x != y)
                return false;
        }
        i += n;
    }
    return true;
}

std::string NativePath(const char* path)
{
    std::string p = path ? path : "";
    for (char& c : p)
        if (c == '\\')
            c = '/';
    return p;
}

void Parse(File& file)
{
    file.sections.clear();
    Section* current = nullptr;
    for (size_t i = 0; i < file.lines.size(); i++) {
        std::string line = Trim(file.lines[i]);
        if (line.empty())
            continue;
        // The last ']' closes the header, so "[a]b] x" names the section "a]b" and drops the rest.
        // A line such as "[a" becomes an ordinary entry.
        size_t close = line[0] == '[' ? line.rfind(']') : std::string::npos;
        if (close != std::string::npos && close > 0) {
            // The old section is closed before push_back, which may move the elements and leave
            // `current` dangling; the pointer is then taken afresh.
            if (current)
                current->end = i;
            file.sections.push_back(Section());
            current = &file.sections.back();
            current->name = line.substr(1, close - 1);
            current->header = i;
            continue;
        }
        if (!current)
            continue;  // lines before the first section belong to no named section
        Entry entry;
        entry.line = i;
        // The first '=' splits: "a = b=c" gives name "a" and value "b=c". Comment lines are split
        // too, so the list readers check the name for a leading ';'.
        size_t eq = line.find('=');
        if (eq == std::string::npos) {
            entry.name = line;
        } else {
            entry.name = Trim(line.substr(0, eq));
            entry.value = Trim(line.substr(eq + 1));
            entry.hasValue = true;
        }
        current->entries.push_back(entry);
    }
    if (current)
        current->end = file.lines.size();
}

// Reads and parses the file; false when it cannot be opened.
bool Load(const char* path, File& file)
{
    // A failed open leaves an empty File. The writers rely on this: they ignore the result and
    // start a new file.
    file = File();
    FILE* f = fopen(NativePath(path).c_str(), "rb");
    if (!f)
        return false;
    std::string bytes;
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0)
        bytes.append(chunk, n);
    fclose(f);
    // A file with a byte-order mark is Unicode text; the callers see it in the ANSI code page.
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        bytes = os::Utf8ToAnsi(bytes.data() + 3, bytes.size() - 3);
    } else if (bytes.size() >= 2 && (unsigned char)bytes[0] == 0xFF && (unsigned char)bytes[1] == 0xFE) {
        std::vector<uint16_t> units;
        // Units are read low byte first, after the two-byte mark; an odd last byte is dropped.
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            units.push_back((uint16_t)((unsigned char)bytes[i] | ((unsigned char)bytes[i + 1] << 8)));
        bytes = os::Utf16ToAnsi(units.data(), units.size());
    }
    // A single CR LF makes the whole file CR LF on the next Save. LF is kept only if no line feed
    // follows a CR.
    file.crlf = bytes.find('\n') == std::string::npos || bytes.find("\r\n") != std::string::npos;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        // The last line may lack its line feed: "a\nb" and "a\nb\n" both give two lines.
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        file.lines.push_back(line);
        start = end + 1;
    }
    Parse(file);
    return true;
}

bool Save(const char* path, const File& file)
{
    std::string bytes;
    for (const std::string& line : file.lines) {
        bytes += line;
        bytes += file.crlf ? "\r\n" : "\n";
    }
    FILE* f = fopen(NativePath(path).c_str(), "wb");
    if (!f)
        return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the test so that the file is closed even after a short write. Its
    // result counts because buffered bytes may fail to be written only at this point.
    ok = fclose(f) == 0 && ok;
    return ok;
}

// The first section of a repeated name wins, for reads and writes alike. The result points into
// `file`, so it is valid only while that File keeps its sections.
Section* FindSection(File& file, const char* name)
{
    if (!name || !*name)
        return nullptr;
    for (Section& s : file.sections)
        if (SameName(s.name, name))
            return &s;
    return nullptr;
}

// `key` must not be null, since SameName takes its length; callers sort that case out before. Of
// several equal keys the first is returned.
Entry* FindEntry(Section& section, const char* key)
{
    for (Entry& e : section.entries)
        if (SameName(e.name, key))
            return &e;
    return nullptr;
}

// Stores texts as a NUL-separated list closed by a second NUL, cut as the platform cuts it.
uint32_t StoreList(const std::vector<std::string>& items, char* buffer, uint32_t size)
{
    if (!buffer || size == 0)
        return 0;
    // Each item counts with its zero, plus the closing zero: "ab" and "c" need 3 + 2 + 1 = 6
    // bytes. With size 6 everything is copied and 5 is returned.
    size_t total = 1;
    for (const std::string& item : items)
        total += item.size() + 1;
    if (items.empty()) {
        buffer[0] = '\0';
        if (size > 1)
            buffer[1] = '\0';
        return 0;
    }
    if (total <= size) {
        char* p = buffer;
        for (const std::string& item : items) {
            memcpy(p, item.c_str(), item.size() + 1);
            p += item.size() + 1;
        }
        *p = '\0';
        return (uint32_t)(total - 1);
    }
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    // Two bytes stay reserved for zeros. For "ab" and "c" with size 5, room is 3: "ab" and its
    // zero fill it, the remainder is zeroed and size - 2 = 3 is returned, the sign of a cut list.
    size_t pos = 0, room = size - 2;
    for (const std::string& item : items) {
        if (pos >= room)
            break;
        // An item that does not fit with its zero is cut at a character border. Its zero may take
        // the first reserved byte, which still leaves one for the closing zero.
        size_t n = item.size() + 1 <= room - pos ? item.size() : CutLength(item, room - pos);
        memcpy(buffer + pos, item.data(), n);
        pos += n;
        buffer[pos++] = '\0';
        if (n < item.size())
            break;
    }
    memset(buffer + pos, 0, size - pos);
    return size - 2;
}

uint32_t StoreText(const std::string& text, char* buffer, uint32_t size)
{
    if (!buffer || size == 0)
        return 0;
    size_t n = CutLength(text, size - 1);
    memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return (uint32_t)n;
}

void DeleteSectionLines(File& file, const Section& section)
{
    file.lines.erase(file.lines.begin() + (long)section.header, file.lines.begin() + (long)section.end);
}

// Inserts lines after the last non-blank line of a section.
void AppendToSection(File& file, const Section& section, const std::vector<std::string>& lines)
{
    // A section without entries takes the new lines right below its header. Otherwise blank lines
    // at its end stay behind them, still parting it from the next section.
    size_t at = section.header + 1;
    for (const Entry& e : section.entries)
        at = e.line + 1;
    file.lines.insert(file.lines.begin() + (long)at, lines.begin(), lines.end());
}

void AppendSection(File& file, const char* name, const std::vector<std::string>& lines)
{
    file.lines.push_back(std::string("[") + name + "]");
    file.lines.insert(file.lines.end(), lines.begin(), lines.end());
}

}  // namespace

// Names of the sections; a header "[]" makes a section that answers no lookup by name and is not listed.
std::vector<std::string> SectionNames(const File& file)
{
    std::vector<std::string> names;
    for (const Section& s : file.sections)
        if (!s.name.empty())
            names.push_back(s.name);
    return names;
}

uint32_t ReadSectionNames(char* buffer, uint32_t size, const char* path)
{
    File file;
    std::vector<std::string> names;
    if (Load(path, file))
        names = SectionNames(file);
    return StoreList(names, buffer, size);
}

uint32_t ReadSection(const char* section, char* buffer, uint32_t size, const char* path)
{
    File file;
    std::vector<std::string> lines;
    // A missing file or section gives an empty list and 0. Lines are rebuilt from their trimmed
    // parts, so "a = 1" comes back as "a=1".
    Section* s = Load(path, file) ? FindSection(file, section) : nullptr;
    if (s) {
        for (const Entry& e : s->entries) {
            if (!e.name.empty() && e.name[0] == ';')
                continue;
            lines.push_back(e.hasValue ? e.name + "=" + e.value : e.name);
        }
    }
    return StoreList(lines, buffer, size);
}

uint32_t ReadString(const char* section, const char* key, const char* fallback, char* buffer, uint32_t size,
                    const char* path)
{
    File file;
    bool loaded = Load(path, file);
    // A null section asks for the section names, a null key for the section's keys. If the file
    // cannot be opened or the named section is absent, the fallback is stored even for these
    // requests.
    if (loaded && !section)
        return StoreList(SectionNames(file), buffer, size);
    Section* s = loaded ? FindSection(file, section) : nullptr;
    if (s && !key) {
        std::vector<std::string> keys;
        for (const Entry& e : s->entries)
            if (e.hasValue && !e.name.empty() && e.name[0] != ';')
                keys.push_back(e.name);
        return StoreList(keys, buffer, size);
    }
    Entry* e = s && key ? FindEntry(*s, key) : nullptr;
    if (!e) {
        std::string text = fallback ? fallback : "";
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        return StoreText(text, buffer, size);
    }
    std::string value = e->value;
    // One pair of equal outer quotes is removed, which lets a value keep blanks at its ends. The
    // size test stops a lone quote from matching itself.
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        value = value.substr(1, value.size() - 2);
    return StoreText(value, buffer, size);
}

uint32_t ReadInt(const char* section, const char* key, int32_t fallback, const char* path)
{
    char text[30];
    // A missing key and an empty value both have length 0 and give the fallback, while text
    // without digits, such as "abc", gives 0.
    if (ReadString(section, key, "", text, sizeof text, path) == 0)
        return (uint32_t)fallback;
    const char* p = text;
    while (IsBlank((unsigned char)*p))
        p++;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    // The sign comes before the prefix: "-0x10" is read in base 16 as 16 and returned as
    // 0xFFFFFFF0.
    unsigned base = 10;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        base = 16;
        p += 2;
    } else if (p[0] == '0' && (p[1] == 'o' || p[1] == 'O')) {
        base = 8;
        p += 2;
    } else if (p[0] == '0' && (p[1] == 'b' || p[1] == 'B')) {
        base = 2;
        p += 2;
    }
    uint32_t value = 0;
    for (;; p++) {
        unsigned digit;
        if (*p >= '0' && *p <= '9')
            digit = (unsigned)(*p - '0');
        else if (*p >= 'a' && *p <= 'f')
            digit = (unsigned)(*p - 'a' + 10);
        else if (*p >= 'A' && *p <= 'F')
            digit = (unsigned)(*p - 'A' + 10);
        else
            break;
        // Parsing ends at the first character that is no digit of the base, so "12ab" gives 12.
        // Larger numbers wrap at 32 bits.
        if (digit >= base)
            break;
        value = value * base + digit;
    }
    return negative ? 0u - value : value;
}

// A null key removes the whole section, a null value removes the key. Removing something absent
// succeeds without writing the file.
bool WriteString(const char* section, const char* key, const char* value, const char* path)
{
    if (!section || !path)
        return false;
    File file;
    Load(path, file);
    Section* s = FindSection(file, section);
    if (!key) {
        if (!s)
            return true;
        DeleteSectionLines(file, *s);
    } else if (!s) {
        if (!value)
            return true;
        AppendSection(file, section, {std::string(key) + "=" + value});
    } else {
        Entry* e = FindEntry(*s, key);
        if (!e && !value)
            return true;
        // A changed line keeps the file's spelling of the key: writing "port" with "2" over "Port
        // = 1" gives "Port=2".
        if (e && !value)
            file.lines.erase(file.lines.begin() + (long)e->line);
        else if (e)
            file.lines[e->line] = e->name + "=" + value;
        else if (value)
            AppendToSection(file, *s, {std::string(key) + "=" + value});
    }
    return Save(path, file);
}

bool WriteSection(const char* section, const char* lines, const char* path)
{
    if (!section || !path)
        return false;
    File file;
    Load(path, file);
    Section* s = FindSection(file, section);
    if (!lines) {
        if (!s)
            return true;
        DeleteSectionLines(file, *s);
        return Save(path, file);
    }
    std::vector<std::string> list;
    // An empty string ends the list: "a=1", zero, "b=2", zero, zero gives two lines. An empty list
    // leaves just the header.
    for (const char* p = lines; *p; p += strlen(p) + 1)
        list.push_back(p);
    if (s) {
        // The header line stays, and its index is still right for the insert because nothing above
        // it moved. Comments and blank lines of the section go with the old entries.
        file.lines.erase(file.lines.begin() + (long)s->header + 1, file.lines.begin() + (long)s->end);
        file.lines.insert(file.lines.begin() + (long)s->header + 1, list.begin(), list.end());
    } else {
        AppendSection(file, section, list);
    }
    return Save(path, file);
}

}  // namespace profile
