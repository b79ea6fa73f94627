// The ";TAB" line, the two settings lines and the type definitions of the channel configuration file.
#include <cstring>

#include "pelloran/engine/configlinereader.h"
#include "pelloran/engine/configmessages.h"
#include "pelloran/engine/linefields.h"
#include "pelloran/engine/mainchannelconfig.h"
#include "pelloran/common/textnumber.h"

namespace {

enum { SETTINGS_SEPARATOR_LIST_SIZE = 20 };

// GBK keys of the settings lines, and the "yes" that turns them on.
const char KEY_HIDE_TABS[] = ";\xD2\xFE\xB2\xD8tab\xBD\xE7\xC3\xE6:";  // ;隐藏tab界面:
// The keys are compared byte for byte, so a configuration file saved in UTF-8 does not match them.
const char KEY_SUPPRESS_INCOMPLETE[] =                                // ;屏蔽通道数据接收不全提示:
    ";\xC6\xC1\xB1\xCE\xCD\xA8\xB5\xC0\xCA\xFD\xBE\xDD\xBD\xD3\xCA\xD5\xB2\xBB\xC8\xAB\xCC\xE1\xCA\xBE:";
const char TEXT_YES[] = "\xCA\xC7";  // 是

// Positions `r` on the first ";TAB" line, whatever block it stands in. False when there is none.
bool FindTabLine(CConfigLineReader& r)
{
    // Directives are still processed on the way, so that Skipping tells the caller whether the
    // line found is disabled. The search ends at the first ";TAB" line either way; an enabled one
    // further down is not considered.
    while (r.Next()) {
        if (r.Directive())
            continue;
        if (r.StartsWith(";TAB"))
            return true;
    }
    return false;
}

// The first enabled line with the key and at least two separators decides. No separator at all
// ends the search with 0, while a single one moves on to the next matching line.
int ReadSetting(const char* path, const char* key)
{
    CConfigLineReader r(path);
    while (r.Next()) {
        if (r.Directive() || r.Skipping() || !r.StartsWith(key))
            continue;
        CLineFields f;
        if (!f.Split(r.Line(), strlen(key), SETTINGS_SEPARATOR_LIST_SIZE)) {
            ShowConfigError(MSG_TOO_MANY_FIELDS, r.Path(), r.LineNumber(), (int)SETTINGS_SEPARATOR_LIST_SIZE);
            return 0;
        }
        if (f.Count() == 0)
            return 0;
        if (f.Count() == 1)
            continue;  // the value must stand between the first and the second separator
        char field[CONFIG_LINE_SIZE];
        f.Get(1, field, sizeof field);
        return strcmp(field, TEXT_YES) == 0 ? 1 : 0;
    }
    return 0;
}

// Entries of a type: code, text, code, text ... joined by minus signs (runs of them count as one).
bool StoreEntries(const CConfigLineReader& r, TypeRecord& t, char* field)
{
    // Each piece takes at least one character of a field shorter than CONFIG_LINE_SIZE, so the
    // array cannot overflow.
    char* pieces[CONFIG_LINE_SIZE];
    int n = 0;
    // Cuts the field in place by writing a terminator over the minus sign after each piece:
    // "1-Open--2-Closed" becomes "1", "Open", "2", "Closed". A code therefore cannot be negative.
    for (char* p = field; *p;) {
        while (*p == '-')
            ++p;
        if (!*p)
            break;
        pieces[n++] = p;
        while (*p && *p != '-')
            ++p;
        if (*p)
            *p++ = 0;
    }
    if (n == 0)
        return true;
    t.entries[0].code = AtoiValue(pieces[0]);
    uint32_t done = 0;  // entries that have their text
    // With a count of 2 and those four pieces, code 1 gets "Open", code 2 is read, then gets
    // "Closed", and the loop ends. Surplus pieces are ignored; with too few, the remaining entries
    // are not touched.
    for (int i = 1; done < t.count && i < n;) {
        size_t len = strlen(pieces[i]);
        if (len > TYPE_TEXT_MAX) {
            ShowConfigError(MSG_TEXT_TOO_LONG, r.Path(), r.LineNumber(), LABEL_TYPE_TEXT, pieces[i],
                            (int)TYPE_TEXT_MAX);
            return false;
        }
        memcpy(t.entries[done].text, pieces[i++], len + 1);
        ++done;
        if (done < t.count && i < n)
            t.entries[done].code = AtoiValue(pieces[i++]);
    }
    return true;
}

}  // namespace

uint8_t GetTabCount(const char* path)
{
    CConfigLineReader r(path);
    if (!FindTabLine(r) || r.Skipping())
        return 0;
    CLineFields f;
    // The offset 4 steps over ";TAB" itself.
    f.Split(r.Line(), 4);
    // A ";TAB" line without separators still means one tab, unlike a missing or disabled line,
    // which gives 0.
    if (f.Count() == 0)
        return 1;
    char field[CONFIG_LINE_SIZE];
    f.GetOpen(1, field, sizeof field);
    return (uint8_t)AtoiValue(field);
}

int GetTabNames(const char* path, std::string* names, int count)
{
    CConfigLineReader r(path);
    if (!names || !FindTabLine(r) || r.Skipping())
        return 0;
    CLineFields f;
    if (!f.Split(r.Line(), 4)) {
        ShowConfigError(MSG_TOO_MANY_FIELDS, r.Path(), r.LineNumber(), (int)SEPARATOR_LIST_SIZE);
        return 0;
    }
    if (f.Count() == 0)
        return 0;
    // Field 1 holds the count and the names start at field 2, each closed by a separator: 3 names
    // occupy fields 2 to 4 and need 5 separators.
    if (f.Count() != count + 2) {
        ShowConfigError(MSG_TAB_COUNT, r.Path(), r.LineNumber(), count);
        return 0;
    }
    char field[CONFIG_LINE_SIZE];
    for (int i = 0; i < count; ++i) {
        f.Get(i + 2, field, sizeof field);
        names[i] = field;
    }
    return 1;
}

int IsTabPageHidden(const char* path)
{
    return ReadSetting(path, KEY_HIDE_TABS);
}

int IsIncompleteWarningSuppressed(const char* path)
{
    return ReadSetting(path, KEY_SUPPRESS_INCOMPLETE);
}

// The ";SHOWTYPE" line announces the number of types, each "&" line fills the next record, and
// "&end" compares the two. Directives are not consulted, so lines inside an "#if 0" block are read
// as well.
void LoadTypeDefinitions(const char* path, TypeRecord* table, uint8_t* declaredCount)
{
    CConfigLineReader r(path);
    int index = 0;
    char field[CONFIG_LINE_SIZE];
    size_t len;
    while (r.Next()) {
        if (r.StartsWith(";SHOWTYPE")) {
            CLineFields f;
            if (!f.Split(r.Line(), 1)) {
                ShowConfigError(MSG_TOO_MANY_FIELDS, r.Path(), r.LineNumber(), (int)SEPARATOR_LIST_SIZE);
                return;
            }
            if (f.Count() == 0)
                return;
            f.GetOpen(1, field, sizeof field);
            *declaredCount = (uint8_t)AtoiValue(field);
        } else if (r.StartsWith("&end")) {
            // Tested ahead of the general "&" case, which would otherwise take the end line for a
            // type.
            if (index != *declaredCount) {
                ShowConfigError(MSG_TYPE_COUNT, r.Path(), (int)*declaredCount, index);
                return;
            }
        } else if (r.Line()[0] == '&') {
            CLineFields f;
            if (!f.Split(r.Line(), 1)) {
                ShowConfigError(MSG_TOO_MANY_FIELDS, r.Path(), r.LineNumber(), (int)SEPARATOR_LIST_SIZE);
                return;
            }
            if (f.Count() == 0)
                return;
            if (index >= TYPE_TABLE_SIZE) {
                ShowConfigError(MSG_TOO_MANY_TYPES, r.Path(), r.LineNumber(), (int)TYPE_TABLE_SIZE);
                return;
            }
            TypeRecord& t = table[index];
            f.Get(0, field, sizeof field, &len);
            if (len <= TYPE_NAME_MAX)
                memcpy(t.name, field, len + 1);
            f.GetOpen(1, field, sizeof field);
            // The unsigned conversion lets one comparison refuse negative counts too: -1 becomes
            // 4294967295.
            uint32_t count = (uint32_t)AtoiValue(field);
            if (count > TYPE_ENTRY_COUNT) {
                ShowConfigError(MSG_TOO_MANY_ENTRIES, r.Path(), r.LineNumber(), t.name, (int)count,
                                (int)TYPE_ENTRY_COUNT);
                return;
            }
            t.count = count;
            // Without a closed third field the type keeps its count and no entries are written. A
            // refused entry text ends the whole load.
            if (f.Get(2, field, sizeof field) && !StoreEntries(r, t, field))
                return;
            ++index;
        }
    }
}
