/*
 * Reads two comma-separated text files into fixed tables: the control groups with their items, and
 * the channel links. Parse counts the group and item lines in a first pass, then reads the file
 * again and checks the channel and signal names against the engine's table. A group owns a
 * consecutive run of items, marked by firstItem and lastItem as its lines are met. The first bad
 * line ends the reading with 0, and what was stored until then stays, so callers must use the
 * tables only after a return of 1. LoadEnableList fills the links separately and needs no engine
 * table.
 */
#include "pelloran/devicewindow/controlmanager.h"

#include <cstdio>
#include <cstring>

#include "pelloran/common/debugtrace.h"
#include "pelloran/common/textnumber.h"
#include "pelloran/engine/channelmanager.h"
#include "pelloran/engine/configlinereader.h"
#include "pelloran/engine/linefields.h"

namespace {

enum { kParseLineBytes = 1024, kCountLineBytes = 300 };

// The arguments must follow these formats exactly, because they are passed on unchanged: the path
// first, then the line number. MSG_CC_COUNT instead has the group's number, counted from 1, and
// the two item counts.
#define MSG_CC_EXTRA_COMMA "文件：%s，第%d行,多了一个逗号"
#define MSG_CC_MISSING_COMMA "文件：%s，第%d行,缺少一个逗号"
#define MSG_CC_WRONG_COMMAS "文件：%s，第%d行,逗号数目不对"
#define MSG_CC_NO_SOURCE "文件：%s,第%d行\n数据来源通道名：%s 在主配置文件中找不到！"
#define MSG_CC_NO_ENABLE "文件：%s,第%d行\n使能开关通道名：%s 在主配置文件中找不到！"
#define MSG_CC_NOT_IN_CHANNEL "文件：%s,第%d行\n数据名称：%s 不在数据来源通道：%s 中！"
#define MSG_CC_NOT_A_SIGNAL "文件：%s,第%d行\n数据名称：%s 不是主配置文件中的数据！"
#define MSG_CC_COUNT "文件：%s\n视图组：%d 数据个数：%d 与实际配置的数据个数：%d 不相等！"
// Beyond the tables: refused with the file and line, as the channel configuration's own readers do.
#define MSG_CC_TOO_MANY_GROUPS "文件：%s，第%d行\n控制组数目超过%d个"
#define MSG_CC_TOO_MANY_ITEMS "文件：%s，第%d行\n控制数据数目超过%d个"
#define MSG_CC_TOO_MANY_LINKS "文件：%s，第%d行\n关联通道数目超过%d个"
#define MSG_CC_TOO_LONG "文件：%s，第%d行\n%s：%s 超过%d个字符"

bool StartsWith(const char* line, const char* key)
{
    return strncmp(line, key, strlen(key)) == 0;
}

// Counts the lines that begin with `key` (and not with `except`), reading pieces of 299 bytes.
uint32_t CountLines(const char* path, const char* key, const char* except)
{
    FILE* f = fopen(path, "rb");
    if (!f) {
        DebugTrace("文件打开失败（%s）\n", path);
        return 0;
    }
    char line[kCountLineBytes];
    uint32_t n = 0;
    while (fgets(line, sizeof line, f))
        if (StartsWith(line, key) && !(except && StartsWith(line, except)))
            ++n;
    fclose(f);
    return n;
}

// Copies a text that fits `size` bytes with its terminator; a longer one leaves the field empty.
bool StoreIfFits(char* field, size_t size, const std::string& text)
{
    if (text.size() >= size) {
        field[0] = 0;
        return false;
    }
    memcpy(field, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace

CControlManager::CControlManager()
    : groupCount(0), dataLineCount(0), linkCount(0)
{
    // Zeroed records make optional fields that a short line leaves out read as empty text and 0.
    // Parse does not clear the tables itself.
    memset(groups, 0, sizeof groups);
    memset(items, 0, sizeof items);
    memset(links, 0, sizeof links);
}

uint32_t CControlManager::CountGroups(const char* path)
{
    return CountLines(path, ";GP", nullptr);
}

// "@end" closes a group and is no item, though it begins with the same character.
uint32_t CControlManager::CountDataLines(const char* path)
{
    return CountLines(path, "@", "@end");
}

int CControlManager::HasChannel(const char* name, const CChannelManager* table)
{
    if (!table || !table->channels)
        return 0;
    for (uint32_t i = 0; i < table->channelCount; ++i)
        if (NameFieldEquals(table->channels[i].name, sizeof table->channels[i].name, name))
            return 1;
    return 0;
}

// Channel names may repeat: when the first match lacks the signal, the search goes on with the
// next channel of that name.
int CControlManager::HasSignalInChannel(const char* channel, const char* signal, const CChannelManager* table)
{
    if (!table || !table->channels || !table->signals)
        return 0;
    for (uint32_t i = 0; i < table->channelCount; ++i) {
        const ChannelRecord& c = table->channels[i];
        if (!NameFieldEquals(c.name, sizeof c.name, channel))
            continue;
        // lastSignal is inclusive. The second test keeps a range that runs past the table from
        // being followed there.
        for (uint32_t s = c.firstSignal; s <= c.lastSignal && s < table->signalCount; ++s)
            if (NameFieldEquals(table->signals[s].name, sizeof table->signals[s].name, signal))
                return 1;
    }
    return 0;
}

int CControlManager::HasSignal(const char* name, const CChannelManager* table)
{
    if (!table || !table->signals)
        return 0;
    for (uint32_t i = 0; i < table->signalCount; ++i)
        if (NameFieldEquals(table->signals[i].name, sizeof table->signals[i].name, name))
            return 1;
    return 0;
}

void CControlManager::SetAllLinksEnabled(uint32_t enabled)
{
    for (uint32_t i = 0; i < linkCount && i < (uint32_t)kMaxLinks; ++i)
        links[i].enabled = enabled;
}

// The table must already hold the main configuration, because names are looked up while reading;
// without it every stored name that is checked gets refused.
int CControlManager::Parse(const char* path, const CChannelManager* table)
{
    groupCount = CountGroups(path);
    dataLineCount = CountDataLines(path);
    // Users walk the tables by these counts: never past what the tables hold.
    if (groupCount > (uint32_t)kMaxGroups)
        groupCount = kMaxGroups;
    // The reading below still refuses a file with too many lines; this limit only keeps the
    // published count within the table.
    if (dataLineCount > (uint32_t)kMaxItems)
        dataLineCount = kMaxItems;

    FILE* f = fopen(path, "rb");
    if (!f) {
        DebugTrace("文件打开失败（%s）\n", path);
        return 0;
    }
    char line[kParseLineBytes];
    int lineNumber = 0;
    uint32_t g = 0;  // group lines met
    uint32_t k = 0;  // item lines met
    int result = 1;
    // Every refusal shows one message and ends the reading with 0.
    auto refuse = [&](const char* format, auto... args) {
        ShowConfigError(format, args...);
        result = 0;
    };
    while (result && fgets(line, sizeof line, f)) {
        ++lineNumber;
        CLineFields fields;
        if (StartsWith(line, ";TN")) {
            fields.Split(line, 1, 255);
            if (fields.Count() == 0) {
                result = 0;
                break;
            }
            // A title line without a second field is accepted and leaves the title as it was.
            if (fields.Count() >= 2)
                title = fields.Text(1);
        } else if (StartsWith(line, ";GP")) {
            if (g >= (uint32_t)kMaxGroups) {
                refuse(MSG_CC_TOO_MANY_GROUPS, path, lineNumber, (int)kMaxGroups);
                break;
            }
            CONTROLGROUPINFO& group = groups[g];
            // The group's run starts at the next free item. Items met before the first group line
            // are stored but belong to no group.
            group.firstItem = k;
            fields.Split(line, 1, 255);
            const int n = fields.Count();
            if (n == 0) {
                result = 0;
                break;
            }
            if (n > 9) {
                refuse(MSG_CC_EXTRA_COMMA, path, lineNumber);
                break;
            }
            if (n < 4) {
                refuse(MSG_CC_MISSING_COMMA, path, lineNumber);
                break;
            }
            // Enable channel, signal and value are fields 4, 5 and 6 and come together: a line has
            // 4 fields without them or at least 7 with them. With 5 or 6 the set would be
            // incomplete.
            if (n == 5 || n == 6) {
                refuse(MSG_CC_WRONG_COMMAS, path, lineNumber);
                break;
            }
            bool ok = true;
            // Field 0 holds the line's key and is passed over. The order matters, since the enable
            // signal in field 5 is looked up in the channel stored by field 4.
            for (int field = 1; field < n && field <= 8 && ok; ++field) {
                const std::string text = fields.Text(field);
                switch (field) {
                case 1: StoreIfFits(group.name, sizeof group.name, text); break;
                case 2:
                    // Only a name that was stored and is not empty gets looked up, so an empty
                    // source channel is allowed.
                    if (StoreIfFits(group.sourceChannel, sizeof group.sourceChannel, text) && !text.empty() &&
                        !HasChannel(group.sourceChannel, table)) {
                        refuse(MSG_CC_NO_SOURCE, path, lineNumber, group.sourceChannel);
                        ok = false;
                    }
                    break;
                // The count is cut to 8 bits, so it can agree with at most 255 items at the
                // group's end.
                case 3: group.itemCount = (uint8_t)AtoiValue(text.c_str()); break;
                case 4:
                    if (StoreIfFits(group.enableChannel, sizeof group.enableChannel, text) && !text.empty() &&
                        !HasChannel(group.enableChannel, table)) {
                        refuse(MSG_CC_NO_ENABLE, path, lineNumber, group.enableChannel);
                        ok = false;
                    }
                    break;
                case 5:
                    if (StoreIfFits(group.enableSignal, sizeof group.enableSignal, text) && !text.empty() &&
                        !HasSignalInChannel(group.enableChannel, group.enableSignal, table)) {
                        refuse(MSG_CC_NOT_IN_CHANNEL, path, lineNumber, group.enableSignal, group.enableChannel);
                        ok = false;
                    }
                    break;
                case 6: group.enableValue = (uint32_t)AtoiValue(text.c_str()); break;
                case 7: group.columnWidth = (uint16_t)AtoiValue(text.c_str()); break;
                case 8: StoreIfFits(group.text, sizeof group.text, text); break;
                }
            }
            if (!ok)
                break;
            // Counted only once the whole line was accepted, so groups[g - 1] below is a complete
            // group.
            ++g;
        } else if (StartsWith(line, "@end")) {
            // An end mark before the first group closes nothing and is ignored.
            if (g == 0)
                continue;
            CONTROLGROUPINFO& group = groups[g - 1];
            // With firstItem 10 and three items read, k is 13, lastItem 12 and the count 12 - 10 +
            // 1 = 3. An empty group at item 10 gets lastItem 9 and the count 0.
            group.lastItem = k - 1;
            const uint32_t actual = group.lastItem - group.firstItem + 1;
            if (actual != group.itemCount) {
                refuse(MSG_CC_COUNT, path, (int)g, (int)group.itemCount, (int)actual);
                break;
            }
        } else if (StartsWith(line, "@")) {
            if (k >= (uint32_t)kMaxItems) {
                refuse(MSG_CC_TOO_MANY_ITEMS, path, lineNumber, (int)kMaxItems);
                break;
            }
            CONTROLITEMINFO& item = items[k];
            fields.Split(line, 1, 255);
            const int n = fields.Count();
            if (n == 0) {
                result = 0;
                break;
            }
            if (n > 6) {
                refuse(MSG_CC_EXTRA_COMMA, path, lineNumber);
                break;
            }
            if (n < 5) {
                refuse(MSG_CC_MISSING_COMMA, path, lineNumber);
                break;
            }
            // Both arrays follow the order of the fields in the line, so one index gives the
            // target and its label for the message.
            static const char* const kLabels[] = {"数据名称", "通道名", "数据名称", "显示名称", "状态数据名称"};
            char* const names[] = {item.name, item.channel, item.signal, item.label, item.stateSignal};
            bool ok = true;
            for (int field = 0; field < n && field <= 5 && ok; ++field) {
                const std::string text = fields.Text(field);
                // The sixth field is optional free text: when too long it is left empty, and the
                // line is still accepted.
                if (field == 5) {
                    StoreIfFits(item.text, sizeof item.text, text);
                    break;
                }
                // The 50-byte fields hold no longer name: a cut name would be another name.
                if (!StoreIfFits(names[field], kNameBytes, text)) {
                    refuse(MSG_CC_TOO_LONG, path, lineNumber, kLabels[field], text.c_str(), (int)kNameBytes - 1);
                    ok = false;
                    break;
                }
                // Empty names are allowed and skip the lookups below.
                if (text.empty())
                    continue;
                // The channel is stored and checked before field 2, whose signal is looked up
                // within it.
                if (field == 1 && !HasChannel(item.channel, table)) {
                    refuse(MSG_CC_NO_SOURCE, path, lineNumber, item.channel);
                    ok = false;
                } else if (field == 2 && !HasSignalInChannel(item.channel, item.signal, table)) {
                    // The signal must lie in the item's own channel, whereas the state signal of
                    // field 4 may lie in any.
                    refuse(MSG_CC_NOT_IN_CHANNEL, path, lineNumber, item.signal, item.channel);
                    ok = false;
                } else if (field == 4 && !HasSignal(item.stateSignal, table)) {
                    refuse(MSG_CC_NOT_A_SIGNAL, path, lineNumber, item.stateSignal);
                    ok = false;
                }
            }
            if (!ok)
                break;
            ++k;
        }
    }
    fclose(f);
    return result;
}

// Each line that begins with "@" fills one link: channel, linked channel and the optional flag.
// Names are not checked against the engine's table here.
int CControlManager::LoadEnableList(const char* path)
{
    FILE* f = fopen(path, "rb");
    if (!f) {
        DebugTrace("文件打开失败（%s）\n", path);
        return 0;
    }
    char line[kCountLineBytes];
    int lineNumber = 0;
    uint32_t rows = 0;
    int result = 1;
    while (fgets(line, sizeof line, f)) {
        ++lineNumber;
        if (line[0] != '@')
            continue;
        CLineFields fields;
        fields.Split(line, 1, 255);
        if (fields.Count() == 0) {
            result = 0;
            break;
        }
        // Tested before the row is touched, so exactly kMaxLinks rows fit and the next one refuses
        // the file.
        if (rows >= (uint32_t)kMaxLinks) {
            ShowConfigError(MSG_CC_TOO_MANY_LINKS, path, lineNumber, (int)kMaxLinks);
            result = 0;
            break;
        }
        CHANNELLINKINFO& link = links[rows];
        StoreIfFits(link.channel, sizeof link.channel, fields.Text(0));
        if (fields.Count() >= 2)
            StoreIfFits(link.linkedChannel, sizeof link.linkedChannel, fields.Text(1));
        if (fields.Count() >= 3) {
            const std::string flag = fields.Text(2);
            // Only the exact text "ENABLE" switches the link on; any other flag gives 0. A line
            // without a third field leaves the flag as it was.
            link.enabled = flag == "ENABLE" ? 1 : 0;
        }
        ++rows;
    }
    fclose(f);
    // A failed reading keeps the former count, although rows read before the failure are already
    // overwritten.
    if (result)
        linkCount = rows;
    return result;
}
