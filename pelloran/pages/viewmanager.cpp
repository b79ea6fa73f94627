/*
 * Reads the display and alarm configuration files into the fixed tables of CViewManager. Each load
 * first counts the keyword lines in a pass of its own, then a CReader walks the file again and
 * hands each line to a handler chosen by how the line begins. Handlers split the line at its
 * commas, check names against the engine's tables and append records through the "Read" counters,
 * so the engine must have its channels and signals first. A handler that returns false ends the
 * load with 0, and what was stored up to then stays. Neither load resets the counters, so loading
 * again into the same object appends.
 */
#include "pelloran/pages/viewmanager.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "pelloran/common/textnumber.h"
#include "pelloran/engine/configlinereader.h"
#include "pelloran/engine/linefields.h"
#include "pelloran/pages/viewexpression.h"

namespace {

// GBK keys and texts of the two files.
const char kKeyTitle[] = ";TN";
const char kKeyPicture[] = ";图片是否显示:";
const char kKeyRtcShown[] = ";RTC是否显示:";
const char kKeySetRtc[] = ";开机设置RTC:";
const char kKeyBarcode[] = ";条形码扫描支持:";
const char kKeyRtcLine[] = ";RTC时间设置:";
const char kKeyArrow[] = "-->";
const char kKeyGroup[] = ";GP";
const char kKeyEnd[] = "@end";
const char kKeyItem[] = "@";
const char kKeyAlarmGroup[] = ";ALARMTYPE";
const char kKeyArrange[] = "自动补充排列";
const char kYes[] = "是";
const char kNo[] = "否";

// Fail is variadic, so these formats must match their callers' arguments by hand. The path comes
// first and the line number second, except in the two count messages, where the group's number,
// the stated count and the real count follow the path.
const char kMsgExtraCommaGroup[] = "文件：%s，第%d行,多了一个逗号";
const char kMsgMissingCommaGroup[] = "文件：%s，第%d行,缺少一个逗号";
const char kMsgExtraComma[] = "文件：%s，第%d行多了一个逗号！";
const char kMsgMissingComma[] = "文件：%s，第%d行缺少一个逗号！";
const char kMsgNoChannel[] = "文件：%s,第%d行\n数据来源通道名：%s 在主配置文件中找不到！";
const char kMsgNotInChannel[] = "文件：%s,第%d行\n数据名称：%s 不在数据来源通道：%s 中！";
const char kMsgNoOperand[] = "文件：%s,第%d行\n数据名称：%s 在主配置文件中找不到！";
const char kMsgGroupCount[] = "文件：%s\n视图组：%d 数据个数：%d 与实际配置的数据个数：%d 不相等！";
const char kMsgNoAlarmSource[] = "文件：%s,第%d行\n数据来源：%s 在主配置文件中找不到！";
const char kMsgSaveFlag[] = "文件：%s，第%d行\n报警保存标示：%s 无法识别\n请参考:TRUE，FALSE";
const char kMsgAlarmCount[] = "文件：%s\n报警组：%d 报警个数：%d 与实际配置的报警个数：%d 不相等！";
const char kMsgArrangeComma[] = "文件：%s，第%d行缺少逗号！";
// Refusals beyond what the tables and fields hold, in the form of the engine's.
const char kMsgTooMany[] = "文件：%s，第%d行\n%s数目超过%d个，其后的配置无法读取";
const char kMsgTooLong[] = "文件：%s，第%d行\n%s：%s 超过%d个字符";
const char kMsgTooManyOperators[] = "文件：%s，第%d行\n表达式：%s 的运算符超过%d个";
const char kMsgEmptyOperand[] = "文件：%s，第%d行\n表达式：%s 缺少运算数据";
const char kMsgBadMask[] = "文件：%s，第%d行\n报警掩码：%s 不是十六进制数";

// One yes/no line of the display file: its key, the member it sets and the message for any other
// value. Option passes only the path and the line number, so a message may hold just one %s and
// one %d, in that order.
struct OptionKey {
    const char* key;
    uint32_t CViewManager::*field;
    const char* message;
};

const OptionKey kOptions[] = {
    {kKeyPicture, &CViewManager::pictureShown,
     "文件：%s，第%d行,\n图片是否显示配置错误。\n请参考（;图片是否显示:,是,）\n（;图片是否显示:,否,）"},
    {kKeyRtcShown, &CViewManager::rtcShown,
     "文件：%s，第%d行,\nRTC是否显示配置错误。\n请参考（;RTC是否显示:,是,）\n（;RTC是否显示:,否,）"},
    {kKeySetRtc, &CViewManager::setRtcAtStart,
     "文件：%s，第%d行,\n开机设置RTC配置错误。\n请参考（;开机设置RTC:,是,）\n（;开机设置RTC:,否,）"},
    {kKeyBarcode, &CViewManager::barcodeScan,
     "文件：%s，第%d行,\n条形码扫描支持配置错误。\n请参考（;条形码扫描支持:,是,）\n（;条形码扫描支持:,否,）"},
};

// Field texts of a line are at most a line long.
enum { kFieldSize = CONFIG_LINE_SIZE, kSeparatorCapacity = 255 };

bool StartsWith(const char* line, const char* key)
{
    return strncmp(line, key, strlen(key)) == 0;
}

// Copies a text into a field of `size` bytes when it is shorter than size - 1 characters (the files'
// rule for names that may be dropped: 49 characters or more leave the field as it was).
void StoreShort(char* field, size_t size, const std::string& text)
{
    if (text.size() < size - 1)
        memcpy(field, text.c_str(), text.size() + 1);
}

// Runs through the file with a reader of its own, so the count includes lines that the load itself
// may refuse or not reach.
int CountLines(const char* path, const char* key, bool (*also)(const char*) = nullptr)
{
    CConfigLineReader reader(path);
    int n = 0;
    while (reader.Next())
        if (reader.StartsWith(key) && (!also || also(reader.Line())))
            ++n;
    return n;
}

}  // namespace

// One load: the file's lines, the current line's fields and the messages that name them.
class CViewManager::CReader {
public:
    CReader(CViewManager& view, const char* path, const CChannelManager* engine)
        : v(view), lines(path), engine(engine)
    {
    }

    uint32_t LoadDisplay();
    uint32_t LoadAlarm();

private:
    // Count() is the number of separators, and field k ends at separator k, so the last field
    // needs a closing comma too. A keyword line without any comma gives false here, which ends the
    // load without a message.
    bool Split(size_t start)
    {
        fields.Split(lines.Line(), start, kSeparatorCapacity);
        return fields.Count() > 0;
    }
    // A field that cannot be fetched reads as an empty text, so callers that must tell the two
    // apart look at Count() first.
    std::string Field(int k) const
    {
        char text[kFieldSize];
        return fields.Get(k, text, sizeof text) ? std::string(text) : std::string();
    }
    bool Fail(const char* format, ...);
    bool TooMany(const char* what, int limit) { return Fail(kMsgTooMany, lines.Path(), lines.LineNumber(), what, limit); }
    // A text that must fit its field of `size` bytes, else refused.
    bool Fits(const std::string& text, size_t size, const char* what)
    {
        return text.size() < size || Fail(kMsgTooLong, lines.Path(), lines.LineNumber(), what, text.c_str(), (int)size - 1);
    }
    // An empty name passes, since an expression item leaves its channel and signal empty. Without
    // an engine any other name is refused.
    bool CheckChannel(const std::string& channel)
    {
        return channel.empty() || ChannelExists(engine, channel.c_str()) ||
               Fail(kMsgNoChannel, lines.Path(), lines.LineNumber(), channel.c_str());
    }
    bool CheckSignal(const std::string& channel, const std::string& signal)
    {
        return signal.empty() || SignalInChannel(engine, channel.c_str(), signal.c_str()) ||
               Fail(kMsgNotInChannel, lines.Path(), lines.LineNumber(), signal.c_str(), channel.c_str());
    }
    // Counts of separators outside [low, high]: the messages of the two comma families.
    bool CheckCommas(int low, int high, const char* extra, const char* missing)
    {
        int n = fields.Count();
        if (n > high)
            return Fail(extra, lines.Path(), lines.LineNumber());
        if (n < low)
            return Fail(missing, lines.Path(), lines.LineNumber());
        return true;
    }

    bool Option(const OptionKey& option);
    bool RtcLine();
    bool Arrow();
    bool Group();
    bool GroupEnd();
    bool Item();
    bool Expression(const std::string& text);
    bool AlarmGroupLine();
    bool AlarmGroupEnd();
    bool AlarmLine();
    void Arrange();

    CViewManager& v;
    CConfigLineReader lines;
    const CChannelManager* engine;
    CLineFields fields;
};

// Returns false in every case, so a check can end in "|| Fail(...)" and a handler can return its
// result directly. The finished text goes on through "%s" because it may hold names from the file,
// and a percent sign in them must not be read as a format again.
bool CViewManager::CReader::Fail(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    ShowConfigError("%s", text);
    return false;
}

// The split starts behind the key, so in ";RTC是否显示:,是," field 0 is the empty text between the
// colon and the first comma, and field 1 is the value. The value must match exactly; a space
// beside it is enough to be refused.
bool CViewManager::CReader::Option(const OptionKey& option)
{
    if (!Split(strlen(option.key)))
        return false;
    if (fields.Count() < 2)
        return true;  // no field 1: nothing changes
    std::string value = Field(1);
    if (value == kYes)
        v.*option.field = 1;
    else if (value == kNo)
        v.*option.field = 0;
    else
        return Fail(option.message, lines.Path(), lines.LineNumber());
    return true;
}

// Takes exactly five commas: an empty field 0, then channel and signal for setting, then channel
// and signal for reading. Each name is stored before it is checked, so a refused line leaves its
// earlier names in the record. A name too long for StoreShort is left out of the record, but its
// full text is still checked.
bool CViewManager::CReader::RtcLine()
{
    if (!Split(strlen(kKeyRtcLine)) || !CheckCommas(5, 5, kMsgExtraComma, kMsgMissingComma))
        return false;
    RtcSetLine& r = v.rtcSetLine;
    std::string setChannel = Field(1), setSignal = Field(2), readChannel = Field(3), readSignal = Field(4);
    StoreShort(r.setChannel, sizeof r.setChannel, setChannel);
    if (!CheckChannel(setChannel))
        return false;
    StoreShort(r.setSignal, sizeof r.setSignal, setSignal);
    if (!CheckSignal(setChannel, setSignal))
        return false;
    StoreShort(r.readChannel, sizeof r.readChannel, readChannel);
    if (!CheckChannel(readChannel))
        return false;
    StoreShort(r.readSignal, sizeof r.readSignal, readSignal);
    return CheckSignal(readChannel, readSignal);
}

// Field 0 is the name directly behind "-->", followed by channel, signal, text and factor, five
// commas in all. The entry is counted before its names are checked, so a refused arrow stays in
// the table partly filled.
bool CViewManager::CReader::Arrow()
{
    if (!Split(strlen(kKeyArrow)) || !CheckCommas(5, 5, kMsgExtraComma, kMsgMissingComma))
        return false;
    if (v.arrowsRead >= kArrows)
        return TooMany("箭头", kArrows);
    ArrowLine& a = v.arrows[v.arrowsRead++];
    std::string channel = Field(1), signal = Field(2);
    StoreShort(a.name, sizeof a.name, Field(0));
    StoreShort(a.channel, sizeof a.channel, channel);
    if (!CheckChannel(channel))
        return false;
    StoreShort(a.signal, sizeof a.signal, signal);
    if (!CheckSignal(channel, signal))
        return false;
    StoreShort(a.text, sizeof a.text, Field(3));
    double factor = 0.0;
    DoubleValue(Field(4).c_str(), &factor);
    a.factor = factor;
    return true;
}

// Opens a group at the next free item, as in ";GP,Main,3,120,": the split skips the semicolon,
// field 0 is "GP", the stated item count is 3 and the value width 120. With only three commas the
// width is 0. The count is compared with the items really read when "@end" closes the group.
bool CViewManager::CReader::Group()
{
    if (v.groupsRead >= kGroups) {
        // With the table full the result is false either way; the split only decides whether the
        // message is shown, as a line without commas fails silently.
        Split(1);
        return fields.Count() > 0 && TooMany("视图组", kGroups);
    }
    ViewGroup& g = v.groups[v.groupsRead];
    g.firstItem = v.itemsRead;
    if (!Split(1) || !CheckCommas(3, 4, kMsgExtraCommaGroup, kMsgMissingCommaGroup))
        return false;
    v.groupsRead++;
    StoreShort(g.name, sizeof g.name, Field(1));
    g.itemCount = (uint8_t)AtoiValue(Field(2).c_str());
    g.valueWidth = fields.Count() >= 4 ? (uint32_t)AtoiValue(Field(3).c_str()) : 0;
    return true;
}

// Closes the group opened last; an "@end" before any group is ignored. For a group from item 5
// with three items itemsRead is 8, so lastItem becomes 7 and the real count 7 - 5 + 1 = 3. An
// empty group ends one below its start and counts 0.
bool CViewManager::CReader::GroupEnd()
{
    if (v.groupsRead == 0)
        return true;
    ViewGroup& g = v.groups[v.groupsRead - 1];
    g.lastItem = v.itemsRead - 1;
    int real = (int)(g.lastItem - g.firstItem + 1);
    if (real != g.itemCount)
        return Fail(kMsgGroupCount, lines.Path(), (int)v.groupsRead, (int)g.itemCount, real);
    return true;
}

// Checks an expression with the same Split that the item reader uses, so both see the same
// operands. Each operand must be the name of a signal in some channel; a plain number such as the
// 2 in "a*2" is refused unless a signal has that name. Doubled or trailing operators, as in "a++b"
// or "a+", leave an empty operand and are refused.
bool CViewManager::CReader::Expression(const std::string& text)
{
    std::vector<std::string> operands;
    std::string operators;
    CViewExpression::Split(text.c_str(), &operands, &operators);
    if (operators.size() > CViewExpression::kMaxOperators)
        return Fail(kMsgTooManyOperators, lines.Path(), lines.LineNumber(), text.c_str(), (int)CViewExpression::kMaxOperators);
    for (const std::string& name : operands) {
        if (name.empty())
            return Fail(kMsgEmptyOperand, lines.Path(), lines.LineNumber(), text.c_str());
        if (!Fits(name, VIEW_NAME_SIZE, "数据名称"))
            return false;
        if (!SignalExists(engine, name.c_str()))
            return Fail(kMsgNoOperand, lines.Path(), lines.LineNumber(), name.c_str());
    }
    return true;
}

bool CViewManager::CReader::Item()
{
    if (!Split(1))
        return false;
    // Sixteen separators or more count as one (the reader's list of positions holds fifteen).
    int n = fields.Count() >= 16 ? 1 : fields.Count();
    // Seven to fifteen commas are reported as one too many, but sixteen or more as one missing,
    // since n is then 1.
    if (n > 6)
        return Fail(kMsgExtraCommaGroup, lines.Path(), lines.LineNumber());
    if (n < 5)
        return Fail(kMsgMissingCommaGroup, lines.Path(), lines.LineNumber());
    if (v.itemsRead >= kItems)
        return TooMany("数据", kItems);
    std::string label = Field(0), channel = Field(1), signal = Field(2), expression = Field(4);
    // The lengths are checked before the item is counted, and the copies below rely on it: they
    // write each text with its terminator and have no limit of their own.
    if (!Fits(label, VIEW_NAME_SIZE, "数据描述") || !Fits(channel, VIEW_NAME_SIZE, "数据来源通道名") ||
        !Fits(signal, VIEW_NAME_SIZE, "数据名称") || !Fits(expression, VIEW_EXPRESSION_SIZE, "表达式"))
        return false;
    // From here on the item counts as read, even if a name check below refuses the line and ends
    // the load.
    ViewItem& item = v.items[v.itemsRead++];
    memcpy(item.label, label.c_str(), label.size() + 1);
    memcpy(item.channel, channel.c_str(), channel.size() + 1);
    if (!CheckChannel(channel))
        return false;
    memcpy(item.signal, signal.c_str(), signal.size() + 1);
    if (!CheckSignal(channel, signal))
        return false;
    double factor = 0.0;
    DoubleValue(Field(3).c_str(), &factor);
    item.factor = factor;
    memcpy(item.expression, expression.c_str(), expression.size() + 1);
    if (!expression.empty() && !Expression(expression))
        return false;
    if (n == 6) {
        // "R-G-B"; missing numbers count as 0.
        std::string colour = Field(5);
        uint32_t part[3] = {0, 0, 0};
        size_t at = 0;
        // "255-128-0" gives 255 + 128 * 256 + 0 = 33023, with red in the lowest byte. After a
        // trailing dash, as in "10-", at equals the text's length; substr still accepts that and
        // returns an empty text, while a larger start would throw.
        for (int k = 0; k < 3 && at <= colour.size(); ++k) {
            size_t dash = colour.find('-', at);
            part[k] = (uint32_t)AtoiValue(colour.substr(at, dash == std::string::npos ? std::string::npos : dash - at).c_str());
            if (dash == std::string::npos)
                break;
            at = dash + 1;
        }
        item.colour = part[0] + part[1] * 256u + part[2] * 65536u;
    }
    return true;
}

// Returns 1 when every line was accepted, and 0 when the file is not open or a line was refused.
// Lines that begin with none of the keys are passed over.
uint32_t CViewManager::CReader::LoadDisplay()
{
    if (!lines.IsOpen())
        return 0;
    while (lines.Next()) {
        const char* line = lines.Line();
        bool ok = true;
        const OptionKey* option = nullptr;
        for (const OptionKey& o : kOptions)
            if (StartsWith(line, o.key) && !option)
                option = &o;
        // The order of the tests matters at the end of the chain: "@end" also begins with "@", so
        // it must be tested before the item key or it would be read as an item.
        if (StartsWith(line, kKeyTitle)) {
            ok = Split(1);
            if (ok && fields.Count() >= 2)
                v.title = Field(1);
        } else if (option) {
            ok = Option(*option);
        } else if (StartsWith(line, kKeyRtcLine)) {
            ok = RtcLine();
        } else if (StartsWith(line, kKeyArrow)) {
            ok = Arrow();
        } else if (StartsWith(line, kKeyGroup)) {
            ok = Group();
        } else if (StartsWith(line, kKeyEnd)) {
            ok = GroupEnd();
        } else if (StartsWith(line, kKeyItem)) {
            ok = Item();
        }
        if (!ok)
            return 0;
    }
    return 1;
}

// The split starts behind the key, so field 0 is empty, field 1 the name, field 2 the stated
// number of alarms and field 3 the mode. A mode other than "ALL" or "PART" is no error; it is
// stored as ALARM_MODE_OTHER.
bool CViewManager::CReader::AlarmGroupLine()
{
    if (v.alarmGroupsRead >= kAlarmGroups) {
        Split(strlen(kKeyAlarmGroup));
        return fields.Count() > 0 && TooMany("报警组", kAlarmGroups);
    }
    AlarmGroup& g = v.alarmGroups[v.alarmGroupsRead];
    g.firstAlarm = (uint8_t)v.alarmsRead;
    if (!Split(strlen(kKeyAlarmGroup)) || !CheckCommas(4, 4, kMsgExtraComma, kMsgMissingComma))
        return false;
    v.alarmGroupsRead++;
    StoreShort(g.name, sizeof g.name, Field(1));
    g.alarmCount = (uint8_t)AtoiValue(Field(2).c_str());
    std::string mode = Field(3);
    g.mode = mode == "ALL" ? ALARM_MODE_ALL : mode == "PART" ? ALARM_MODE_PART : ALARM_MODE_OTHER;
    return true;
}

bool CViewManager::CReader::AlarmGroupEnd()
{
    if (v.alarmGroupsRead == 0)
        return true;
    AlarmGroup& g = v.alarmGroups[v.alarmGroupsRead - 1];
    g.lastAlarm = (uint8_t)(v.alarmsRead - 1);
    // Counted from alarmsRead and not from lastAlarm, because the cast above cuts to 8 bits: an
    // empty first group has 0 - 1 stored as 255, while its real count is 0.
    int real = (int)v.alarmsRead - (int)g.firstAlarm;
    if (real != g.alarmCount)
        return Fail(kMsgAlarmCount, lines.Path(), (int)v.alarmGroupsRead, (int)g.alarmCount, real);
    return true;
}

// Reads a line such as "@1F,name,source,TRUE," with exactly four commas: mask, name, source and
// save flag. A bad mask or a text too long is refused before the entry is counted; an unknown
// source or flag is refused after it, with the entry already in the table.
bool CViewManager::CReader::AlarmLine()
{
    if (!Split(1) || !CheckCommas(4, 4, kMsgExtraComma, kMsgMissingComma))
        return false;
    if (v.alarmsRead >= kAlarms)
        return TooMany("报警", kAlarms);
    std::string mask = Field(0), name = Field(1), source = Field(2), flag = Field(3);
    bool hex;
    uint32_t value = HexToNumber(mask.c_str(), &hex);
    if (!hex)
        return Fail(kMsgBadMask, lines.Path(), lines.LineNumber(), mask.c_str());
    if (!Fits(name, VIEW_NAME_SIZE, "报警名称") || !Fits(source, VIEW_NAME_SIZE, "数据来源"))
        return false;
    AlarmItem& a = v.alarms[v.alarmsRead++];
    a.mask = value;
    memcpy(a.name, name.c_str(), name.size() + 1);
    memcpy(a.source, source.c_str(), source.size() + 1);
    if (!AlarmSourceExists(engine, source.c_str()))
        return Fail(kMsgNoAlarmSource, lines.Path(), lines.LineNumber(), source.c_str());
    // The flag is compared exactly, so "true" in small letters is refused.
    if (flag == "TRUE")
        a.save = 1;
    else if (flag == "FALSE")
        a.save = 0;
    else
        return Fail(kMsgSaveFlag, lines.Path(), lines.LineNumber(), flag.c_str());
    return true;
}

// Splits from the line's start, so field 0 is the key itself and field 1 the answer. It is the one
// handler without a result: a missing comma is reported but does not end the load. Any answer that
// does not begin with "是" turns the setting off without a message.
void CViewManager::CReader::Arrange()
{
    fields.Split(lines.Line(), 0, kSeparatorCapacity);
    if (fields.Count() < 2) {
        Fail(kMsgArrangeComma, lines.Path(), lines.LineNumber());
        return;  // reading goes on
    }
    v.autoArrange = StartsWith(Field(1).c_str(), kYes) ? 1 : 0;
}

uint32_t CViewManager::CReader::LoadAlarm()
{
    if (!lines.IsOpen())
        return 0;
    while (lines.Next()) {
        const char* line = lines.Line();
        bool ok = true;
        if (StartsWith(line, kKeyAlarmGroup))
            ok = AlarmGroupLine();
        else if (StartsWith(line, kKeyEnd))
            ok = AlarmGroupEnd();
        else if (StartsWith(line, kKeyItem))
            ok = AlarmLine();
        else if (StartsWith(line, kKeyArrange))
            Arrange();
        if (!ok)
            return 0;
    }
    return 1;
}

// These values hold for whatever the files do not mention; of the options only the picture is on
// by default. The zeroed records make their name fields empty strings, and StoreShort relies on
// that when it leaves a field as it was.
CViewManager::CViewManager()
    : groupLineCount(0), dataLineCount(0), alarmGroupCount(0), autoArrange(0), pictureShown(1), rtcShown(0),
      barcodeScan(0), setRtcAtStart(0), groupsRead(0), itemsRead(0), arrowsRead(0), alarmGroupsRead(0), alarmsRead(0)
{
    memset(groups, 0, sizeof groups);
    memset(items, 0, sizeof items);
    memset(alarmGroups, 0, sizeof alarmGroups);
    memset(alarms, 0, sizeof alarms);
    memset(arrows, 0, sizeof arrows);
    memset(&rtcSetLine, 0, sizeof rtcSetLine);
}

uint32_t CViewManager::LoadDisplayConfig(const char* path, const CChannelManager* engine)
{
    // The two counts come from the file alone; groupsRead and itemsRead tell how many records were
    // really stored.
    groupLineCount = (uint32_t)CountLines(path, kKeyGroup);
    dataLineCount = (uint32_t)CountLines(path, kKeyItem);
    CReader reader(*this, path, engine);
    return reader.LoadDisplay();
}

uint32_t CViewManager::LoadAlarmConfig(const char* path, const CChannelManager* engine)
{
    alarmGroupCount = (uint32_t)CountLines(path, kKeyAlarmGroup);
    CReader reader(*this, path, engine);
    return reader.LoadAlarm();
}

// Gives the group's items as a half-open range, so a group with items 5 to 7 yields 5 and 8. A
// group without items, such as first 5 and last 4, yields 0 and 0, and a loop over it does not
// run. The bound against kItems keeps a last index that wrapped below zero from passing as a real
// one.
void CViewManager::GroupItems(const ViewGroup& g, uint32_t* begin, uint32_t* end)
{
    bool closed = g.lastItem < kItems && g.lastItem >= g.firstItem;
    *begin = closed ? g.firstItem : 0;
    *end = closed ? g.lastItem + 1 : 0;
}

// The same half-open form for alarms: first 2 and last 4 yield 2 and 5, and a last index below the
// first yields 0 and 0.
void CViewManager::GroupAlarms(const AlarmGroup& g, uint32_t* begin, uint32_t* end)
{
    bool closed = g.lastAlarm < kAlarms && g.lastAlarm >= g.firstAlarm;
    *begin = closed ? g.firstAlarm : 0;
    *end = closed ? g.lastAlarm + 1u : 0;
}

// Shifts in four bits per digit: "1F" gives 1, then 1 * 16 + 15 = 31. Another character, such as
// the x of "0x1F", adds nothing to the value but clears *valid. An empty or null text gives 0 and
// counts as valid. More than eight characters give 0xFFFFFFFF whatever they are, while *valid
// still tells only whether all were hex digits.
uint32_t CViewManager::HexToNumber(const char* text, bool* valid)
{
    bool ok = true;
    uint32_t v = 0;
    size_t n = text ? strlen(text) : 0;
    for (size_t i = 0; i < n; ++i) {
        char c = text[i];
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0)
            ok = false;
        else
            v = v << 4 | (uint32_t)d;
    }
    if (valid)
        *valid = ok;
    return n > 8 ? 0xFFFFFFFFu : v;
}

bool CViewManager::ChannelExists(const CChannelManager* engine, const char* channel)
{
    if (!engine || !channel)
        return false;
    for (uint32_t c = 0; c < engine->channelCount; ++c)
        if (NameFieldEquals(engine->channels[c].name, sizeof engine->channels[c].name, channel))
            return true;
    return false;
}

// Goes on after a channel of the right name that lacks the signal, so with several channels of one
// name it is enough that one of them has it. A channel without a signal range is skipped.
bool CViewManager::SignalInChannel(const CChannelManager* engine, const char* channel, const char* signal)
{
    if (!engine || !channel || !signal)
        return false;
    for (uint32_t c = 0; c < engine->channelCount; ++c) {
        uint32_t first, count;
        if (!NameFieldEquals(engine->channels[c].name, sizeof engine->channels[c].name, channel) ||
            !engine->GetSignalRange(c, &first, &count))
            continue;
        for (uint32_t k = 0; k < count; ++k)
            if (NameFieldEquals(engine->signals[first + k].name, sizeof engine->signals[0].name, signal))
                return true;
    }
    return false;
}

// Searches the whole signal table whatever the channel, as the operands of an expression carry no
// channel name.
bool CViewManager::SignalExists(const CChannelManager* engine, const char* signal)
{
    if (!engine || !signal)
        return false;
    for (uint32_t i = 0; i < engine->signalCount; ++i)
        if (NameFieldEquals(engine->signals[i].name, sizeof engine->signals[i].name, signal))
            return true;
    return false;
}
