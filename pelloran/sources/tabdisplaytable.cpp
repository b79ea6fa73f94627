/*
 * Keeps the names of tabs and their lists and a shown flag for each, read from two text files.
 * ReadTabConfig fills in names and list counts from the main configuration; LoadDisplayBitConfig
 * then sets the flags from a line of hexadecimal bit words. The order matters, because the list
 * flags are applied only up to each tab's listCount. DisplayBitText builds the same line from the
 * flags, and SaveDisplayBitConfig writes it.
 */
#include "pelloran/sources/tabdisplaytable.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pelloran/engine/linefields.h"
#include "pelloran/shell/settingsfile.h"
#include "pelloran/sources/sourcemessage.h"
#include "pelloran/common/textnumber.h"

namespace {

const char kDisplayBitKey[] = "@\xCF\xD4\xCA\xBE\xCE\xBB\xBF\xD8\xD6\xC6";  // @显示位控制 in GBK
const int kSeparatorCapacity = 100;

// `out` needs room for kNameChars + 1 bytes; longer text is cut there.
void CopyName(char* out, const char* text)
{
    size_t n = strlen(text);
    if (n > TabDisplayTable::kNameChars)
        n = TabDisplayTable::kNameChars;
    memcpy(out, text, n);
    out[n] = '\0';
}

}  // namespace

void TabDisplayTable::Clear()
{
    // Zeroing the whole object is valid only while it holds plain data. A std::string member or a
    // virtual method would be destroyed by this.
    memset(this, 0, sizeof *this);
}

void TabDisplayTable::LoadTabConfig(const char* mainConfigPath)
{
    // Only a file that cannot be opened is reported; unusable lines are skipped silently, and
    // after a failure the table keeps its contents.
    if (!ReadTabConfig(mainConfigPath))
        SourceMessage::Show("主配置文件打开失败！", "错误提示", "Failed to open master configuration file！", "Tips",
                            SOURCE_ICON_NONE);
}

bool TabDisplayTable::ReadTabConfig(const char* mainConfigPath)
{
    FILE* f = mainConfigPath ? fopen(mainConfigPath, "rb") : nullptr;
    if (!f)
        return false;
    char line[kLineBytes + 1];
    char field[kLineBytes + 1];
    while (fgets(line, sizeof line, f)) {
        CLineFields fields;
        if (strncmp(line, ";TAB", 4) == 0) {
            fields.Split(line, 0, kSeparatorCapacity);
            if (fields.Count() == 0)
                break;
            if (!fields.Get(1, field, sizeof field))
                continue;
            // Field 1 is the number of tabs and the names follow from field 2, so tab 0 is read
            // from field 2.
            int count = AtoiValue(field);
            for (int t = 0; t < count && t < kTabs; t++) {
                size_t length = 0;
                // Names of fewer than two bytes are ignored and the tab keeps the name it had.
                if (fields.Get(t + 2, field, sizeof field, &length) && length > 1)
                    CopyName(tabs[t].name, field);
            }
        } else if (strncmp(line, ";CH", 3) == 0) {
            fields.Split(line, 1, kSeparatorCapacity);
            if (fields.Count() == 0)
                break;
            char name[kLineBytes + 1];
            char tabText[kLineBytes + 1];
            // A channel line gives its name in field 1, its tab in field 9 and its list in field
            // 10, both counted from 0. A line lacking one of them is skipped.
            if (!fields.Get(1, name, sizeof name) || !fields.Get(9, tabText, sizeof tabText) ||
                !fields.Get(10, field, sizeof field))
                continue;
            int t = AtoiValue(tabText);
            int l = AtoiValue(field);
            if (t < 0 || t >= kTabs || l < 0 || l >= kLists)
                continue;
            // The count follows the highest list number seen, so lines may come in any order. A
            // channel in list 4 makes it 5, even if lists 0 to 3 have no line.
            if (tabs[t].listCount < l + 1)
                tabs[t].listCount = (uint8_t)(l + 1);
            CopyName(tabs[t].lists[l].name, name);
        }
    }
    fclose(f);
    return true;
}

// A missing file or one without the key line leaves the flags as they are. If the key occurs more
// than once, the last line wins.
void TabDisplayTable::LoadDisplayBitConfig(const char* path)
{
    FILE* f = path ? fopen(path, "rb") : nullptr;
    if (!f)
        return;
    char line[kLineBytes + 1];
    const size_t keyLength = strlen(kDisplayBitKey);
    while (fgets(line, sizeof line, f)) {
        if (strncmp(line, kDisplayBitKey, keyLength) != 0)
            continue;
        // Tokens split at ':' and ','; the first is the key, then W0, W1 and one word per tab.
        std::vector<std::string> tokens;
        std::string token;
        for (const char* p = line; *p; p++) {
            if (*p == ':' || *p == ',') {
                tokens.push_back(token);
                token.clear();
            } else if (*p != '\r' && *p != '\n') {
                token += *p;
            }
        }
        tokens.push_back(token);
        // Missing words count as 0, so a line that is too short hides the tabs and lists it does
        // not cover.
        auto word = [&](size_t i) { return i < tokens.size() ? HexValue(tokens[i].c_str()) : 0u; };
        uint32_t w0 = word(1);
        uint32_t w1 = word(2);
        // Bit t belongs to tab t: W0 = 00000005 shows tabs 0 and 2. Two words cover 64 tabs, which
        // is the upper limit for kTabs here.
        for (int t = 0; t < kTabs; t++)
            tabs[t].shown = (t < 32 ? (w0 >> t) & 1 : (w1 >> (t - 32)) & 1) ? 1 : 0;
        for (int t = 0; t < tabCount && t < kTabs; t++) {
            // The list words start at token 3, after the key, W0 and W1. A first word of 00000003
            // shows lists 0 and 1 of tab 0.
            uint32_t lists = word(3 + (size_t)t);
            for (int l = 0; l < tabs[t].listCount && l < kLists; l++)
                tabs[t].lists[l].shown = (lists >> (l % 32)) & 1 ? 1 : 0;
        }
    }
    fclose(f);
}

// With three tabs, tabs 0 and 2 shown and only lists 0 and 1 of tab 0 shown, the key is followed
// by ":00000005,00000000,00000003,00000000,00000000,".
std::string TabDisplayTable::DisplayBitText() const
{
    const int count = tabCount < kTabs ? tabCount : kTabs;
    uint32_t words[2] = {0, 0};
    for (int t = 0; t < count; t++)
        if (tabs[t].shown)
            words[t / 32] |= 1u << (t % 32);
    char text[32];
    snprintf(text, sizeof text, ":%08X,%08X,", words[0], words[1]);
    std::string out = std::string(kDisplayBitKey) + text;
    for (int t = 0; t < count; t++) {
        uint32_t lists = 0;
        for (int l = 0; l < tabs[t].listCount && l < kLists; l++)
            if (tabs[t].lists[l].shown)
                lists |= 1u << (l % 32);
        snprintf(text, sizeof text, "%08X,", lists);
        out += text;
    }
    return out;
}

bool TabDisplayTable::SaveDisplayBitConfig(const char* path) const
{
    const std::string text = DisplayBitText();
    // Passes on just this one line; nothing already in the file is read or merged. A null path
    // gives false.
    return path && SettingsFile::WriteAtomic(path, text.data(), text.size());
}

// Takes the first two parts of a relative path with backslashes as folders: "A\B\main.txt" and
// "x.txt" give "./A/B/x.txt". The path needs two folders in front of its file name, otherwise the
// file name itself is used as a folder.
std::string TabDisplayTable::SystemFile(const char* mainConfigPath, const char* name)
{
    std::string path = mainConfigPath ? mainConfigPath : "";
    size_t first = path.find('\\');
    std::string part1 = path.substr(0, first);
    std::string part2;
    if (first != std::string::npos) {
        size_t second = path.find('\\', first + 1);
        part2 = path.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    }
    return "./" + part1 + "/" + part2 + "/" + name;
}
