#pragma once
// SarnTest's test plan file, read whole at construction: the names of its sections in file order and, for
// each section, its lines "key=value" as the profile functions return them. The loaders of the plan
// search these lists and split the lines with the split operations below. Texts are 8-bit (GBK).
#include <cstdint>
#include <string>
#include <vector>

class CIniFile {
public:
    // Read-buffer sizes: names and lines each with their NUL, plus one final NUL. A file whose lists do
    // not fit is read again with a larger buffer, so no section name or line is lost or cut.
    static const int kMaxSectionNames = 512;
    static const int kMaxSectionNameLength = 33;
    static const int kMaxSectionLines = 1024;
    static const int kMaxLineLength = 55;

    CIniFile();
    // Reads the file ".//" + name. A missing file or one without a section prints the ERR110 message and
    // leaves the object without sections (HasSections() false); the program must then stop.
    explicit CIniFile(const char* name);
    virtual ~CIniFile();
    CIniFile(const CIniFile&) = delete;
    CIniFile& operator=(const CIniFile&) = delete;

    void SetFileName(const char* name);  // ".//" + name; reads nothing
    const std::string& FileName() const { return m_fileName; }

    // Whole-file reads; each returns the character count of the profile call (0: nothing found).
    int ReadSectionNames(std::vector<std::string>& names);
    int ReadSection(const char* section, std::vector<std::string>& lines);

    // What the constructor read.
    bool HasSections() const { return !m_sectionNames.empty(); }
    size_t SectionCount() const { return m_sectionNames.size(); }
    const std::string& SectionName(size_t index) const { return m_sectionNames[index]; }
    const std::vector<std::string>& SectionLines(size_t index) const { return m_sectionLines[index]; }

    // Line splitting. Each empties its outputs first and returns 1 when the text holds a word, -1 for an
    // empty or blank text. Only the first blank-delimited word of the text is split; tokens are separated
    // by one or more delimiter characters, leading delimiters are skipped, a missing part is empty (or 0).
    // Over-long words and tokens are cut to their limits (never inside a double-byte character).
    //   SplitKeyValue: word <= 199, key (before the first '=') <= 99, value (up to the next '=') <= 199.
    //   SplitKeyInt, SplitPair, SplitPairInt: word, key and second token <= 99 each.
    //   SplitList: word <= 199; every token appended in order.
    static int SplitKeyValue(const std::string& line, std::string& key, std::string& value);
    static int SplitKeyInt(const std::string& line, std::string& key, int32_t& value);
    static int SplitPair(const std::string& text, const char* delimiters, std::string& first,
                         std::string& second);
    static int SplitPairInt(const std::string& text, const char* delimiters, std::string& first,
                            int32_t& second);
    static int SplitList(const std::string& text, const char* delimiters, std::vector<std::string>& items);

    // A signed decimal number at the start of the text (blanks and a sign allowed before the digits);
    // 0 when there is none; values beyond the 32-bit range are held at its ends.
    static int32_t ToInt(const std::string& text);

    // Cuts a text to at most `limit` bytes without splitting a double-byte character.
    static std::string Cut(const std::string& text, size_t limit);

    // Single keys of the file (not used by the test plan).
    int GetString(const char* section, const char* key, std::string& value);  // at most 259 characters
    int GetInt(const char* section, const char* key);                         // 0 when missing
    bool WriteString(const char* section, const char* key, const char* text);
    bool WriteInt(const char* section, const char* key, int value);
    bool DeleteSection(const char* section);
    bool DeleteKey(const char* section, const char* key);

private:
    std::vector<std::string> m_sectionNames;
    std::vector<std::vector<std::string>> m_sectionLines;
    std::string m_fileName;
};
