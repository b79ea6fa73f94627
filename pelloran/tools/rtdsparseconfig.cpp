/*
 * Turns a text parse configuration into two flat tables, one of apps and one of fields, where each
 * app owns an index range of the field table. Load goes through the file several times: a probe
 * that it opens, one count for each table's size, then Parse, which fills the sized tables. The
 * counts and Parse share one line reader, so they must agree on which lines are active. Parse
 * works on local tables that replace the members only on success. A failure leaves a problem code
 * and line number, which ProblemText turns into a message.
 */
#include "pelloran/tools/rtdsparseconfig.h"

#include <cstdio>
#include <cstring>

#include "pelloran/common/textnumber.h"
#include "pelloran/engine/linefields.h"

namespace {

// ";RTDS_APP" is 9 characters, so the name starts at 10, past one more character. The two maxima
// leave out the terminating zero that is copied with each name.
enum { kLineSize = 300, kAppNameStart = 10, kAppNameMax = 49, kFieldNameMax = 51 };

enum LineKind { LINE_OTHER, LINE_END, LINE_LITTLE_ENDIAN, LINE_APP, LINE_FIELD };

// Reads the file in pieces of at most 299 bytes and classifies each. The skip depth has no floor: a stray
// "#endif" mutes the lines after it until an "#if 0" brings the depth back, as the files expect.
class ConfigLines {
public:
    // A null path ends up like a file that does not open, so callers need only IsOpen.
    explicit ConfigLines(const char* path) : m_file(path ? fopen(path, "rb") : nullptr) {}
    ~ConfigLines()
    {
        if (m_file)
            fclose(m_file);
    }
    bool IsOpen() const { return m_file != nullptr; }
    const char* Line() const { return m_line; }
    int Number() const { return m_number; }

    // The next active line's kind; false at the end of the file.
    bool Next(LineKind& kind)
    {
        while (fgets(m_line, sizeof m_line, m_file)) {
            ++m_number;
            if (Begins("#if 0")) {
                // Blocks nest: after two "#if 0" and one "#endif" the depth is 1 and lines stay
                // muted.
                ++m_depth;
            } else if (Begins("#endif")) {
                --m_depth;
            } else if (Begins("@end")) {
                // This test has to come before the plain "@" test below, or every "@end" would
                // count as a field line.
                if (m_depth == 0) {
                    kind = LINE_END;
                    return true;
                }
            } else if (Begins("#define LITTLE_ENDIAN")) {
                kind = LINE_LITTLE_ENDIAN;  // whatever the depth
                return true;
            } else if (Begins(";RTDS_APP")) {
                if (m_depth == 0) {
                    kind = LINE_APP;
                    return true;
                }
            } else if (Begins("@")) {
                if (m_depth == 0) {
                    kind = LINE_FIELD;
                    return true;
                }
            }
        }
        return false;
    }

private:
    bool Begins(const char* key) const { return strncmp(m_line, key, strlen(key)) == 0; }

    FILE* m_file;
    char m_line[kLineSize] = {};
    // Counts pieces read, muted ones included, so a line longer than 299 bytes raises it by more
    // than one.
    int m_number = 0;
    int m_depth = 0;
};

uint32_t TypeOf(const char* keyword)
{
    // The position in this list is the returned type code, so the order matters: "TYPE_INT16"
    // gives 3.
    static const char* const kTypes[] = {"TYPE_UINT8",  "TYPE_INT8",  "TYPE_UINT16", "TYPE_INT16",
                                         "TYPE_UINT32", "TYPE_INT32", "TYPE_CHAR"};
    for (uint32_t t = 0; t < sizeof kTypes / sizeof kTypes[0]; ++t)
        if (strcmp(keyword, kTypes[t]) == 0)
            return t;
    // An unknown keyword is no error; the match is exact, so other spelling or case also lands
    // here.
    return RTDS_TYPE_UINT8;
}

// Position of the first comma, ASCII or full-width, or the line's length when there is none.
size_t FirstSeparator(const char* line)
{
    uint16_t positions[SEPARATOR_LIST_SIZE];
    uint8_t count = 0;
    FindSeparators(line, ASCII_COMMA, FULLWIDTH_COMMA, positions, &count);
    return count ? positions[0] : strlen(line);
}

double DoubleOf(const char* text)
{
    // Preset so that the result is 0 if DoubleValue stores nothing.
    double value = 0;
    DoubleValue(text, &value);
    return value;
}

}  // namespace

namespace {

// Active lines of one kind; 0 when the file does not open.
uint32_t CountLines(const char* path, LineKind wanted)
{
    ConfigLines lines(path);
    if (!lines.IsOpen())
        return 0;
    uint32_t count = 0;
    LineKind kind;
    while (lines.Next(kind))
        if (kind == wanted)
            ++count;
    return count;
}

}  // namespace

uint8_t CRtdsParseConfig::CountConfigApps(const char* path)
{
    return uint8_t(CountLines(path, LINE_APP));
}

uint32_t CRtdsParseConfig::CountConfigData(const char* path)
{
    return CountLines(path, LINE_FIELD);
}

bool CRtdsParseConfig::Fail(Problem problem, int line)
{
    m_problem = problem;
    m_problemLine = line;
    return false;
}

// After a failure the tables, byte order and loaded flag of an earlier successful load remain;
// only the problem fields change.
bool CRtdsParseConfig::Load(const char* path)
{
    m_problem = PROBLEM_NONE;
    m_problemLine = 0;
    {
        // The counting functions give 0 both for a file that does not open and for an empty one,
        // so this probe tells the two apart.
        ConfigLines probe(path);
        if (!probe.IsOpen())
            return Fail(PROBLEM_CANNOT_OPEN, 0);
    }
    uint8_t appCount = CountConfigApps(path);
    uint32_t fieldCount = CountConfigData(path);
    // Only a file with neither kind is refused here. Field lines without an app get past this and
    // fail in Parse; apps without fields are accepted.
    if (appCount == 0 && fieldCount == 0)
        return Fail(PROBLEM_EMPTY, 0);
    std::vector<RTDSAPPINFO> apps(appCount);
    std::vector<RTDSDATAINFO> fields(fieldCount);
    bool littleEndian = false;  // each file says its own byte order; big-endian unless it names the other
    if (!Parse(path, appCount, fieldCount, apps, fields, littleEndian))
        return false;
    m_apps.swap(apps);
    m_fields.swap(fields);
    m_littleEndian = littleEndian;
    m_loaded = true;
    return true;
}

bool CRtdsParseConfig::Parse(const char* path, uint8_t appCount, uint32_t fieldCount, std::vector<RTDSAPPINFO>& apps,
                             std::vector<RTDSDATAINFO>& fields, bool& littleEndian)
{
    ConfigLines lines(path);
    if (!lines.IsOpen())
        return Fail(PROBLEM_CANNOT_OPEN, 0);
    std::vector<bool> opened(appCount, false);
    // app is the record being filled and moves on only at "@end"; field is the next free field and
    // runs on across all apps.
    uint32_t app = 0, field = 0;
    bool appOpen = false;
    LineKind kind;
    while (lines.Next(kind)) {
        const int number = lines.Number();
        const char* line = lines.Line();
        CLineFields cut;
        switch (kind) {
        case LINE_LITTLE_ENDIAN:
            littleEndian = true;
            break;
        case LINE_END:
            if (!appOpen || app >= appCount)
                return Fail(PROBLEM_END_OUTSIDE_APP, number);
            // The range is inclusive: an app starting at field 4 with three fields ends at 6.
            // Without fields it ends one before its start, which wraps to UINT32_MAX for a start
            // of 0.
            apps[app].lastField = field - 1;
            ++app;
            appOpen = false;
            break;
        case LINE_APP: {
            if (!cut.Split(line, kAppNameStart) || cut.Count() != 3)
                return Fail(PROBLEM_APP_SEPARATORS, number);
            if (app >= appCount)
                return Fail(PROBLEM_END_OUTSIDE_APP, number);
            size_t nameLength = 0;
            char name[kLineSize], number1[kLineSize], number2[kLineSize];
            cut.Get(0, name, sizeof name, &nameLength);
            // For example, ";RTDS_APP,1,2," has its first comma at 9, below 10.
            if (FirstSeparator(line) < kAppNameStart)  // the name would begin behind the separator
                return Fail(PROBLEM_SHORT_APP_LINE, number);
            if (nameLength > kAppNameMax)
                return Fail(PROBLEM_LONG_NAME, number);
            cut.Get(1, number1, sizeof number1);
            cut.Get(2, number2, sizeof number2);
            RTDSAPPINFO& a = apps[app];
            a = RTDSAPPINFO{};
            memcpy(a.name, name, nameLength + 1);
            a.appId = uint8_t(AtoiValue(number1));
            a.ticksPerItem = uint8_t(AtoiValue(number2));
            // After an app line without "@end" the same record is reused and its range starts
            // here, so the fields read for the earlier app line belong to no app.
            a.firstField = field;
            opened[app] = true;
            appOpen = true;
            break;
        }
        case LINE_FIELD: {
            if (!cut.Split(line, 1) || cut.Count() != 6)
                return Fail(PROBLEM_FIELD_SEPARATORS, number);
            if (!appOpen)
                return Fail(PROBLEM_FIELD_OUTSIDE_APP, number);
            char text[6][kLineSize];
            size_t nameLength = 0;
            cut.Get(0, text[0], sizeof text[0], &nameLength);
            for (int k = 1; k < 6; ++k)
                cut.Get(k, text[k], sizeof text[k]);
            if (nameLength > kFieldNameMax)
                return Fail(PROBLEM_LONG_NAME, number);
            RTDSDATAINFO& f = fields[field];
            f = RTDSDATAINFO{};
            memcpy(f.name, text[0], nameLength + 1);
            f.type = TypeOf(text[1]);
            f.size = uint8_t(AtoiValue(text[2]));
            f.factor = DoubleOf(text[3]);
            f.offset = DoubleOf(text[4]);
            f.step = uint8_t(AtoiValue(text[5]));
            // Both numbers were already narrowed to a byte, so the checks below judge the stored
            // values: a step written as 256 counts as 0.
            const uint32_t ticks = apps[app].ticksPerItem;
            // Must come before the remainder and the division below, which would divide by zero.
            if (f.step == 0)
                return Fail(PROBLEM_STEP_ZERO, number);
            if (ticks % f.step != 0)
                return Fail(PROBLEM_STEP_TICKS, number);
            // With 10 ticks per item, a step of 5 gives 2, while a step of 4 was refused above
            // because 10 % 4 is 2.
            f.countdown = uint8_t(ticks / f.step);
            ++field;
            break;
        }
        default:
            break;
        }
    }
    (void)fieldCount;
    // An app still open at the end of the file ends there; a record that no app line filled (a second app
    // line without "@end" overwrote its predecessor's) keeps an empty field range.
    if (appOpen && app < appCount)
        apps[app].lastField = field - 1;
    for (uint32_t i = 0; i < appCount; ++i)
        if (!opened[i]) {
            apps[i].firstField = 0;
            apps[i].lastField = UINT32_MAX;
        }
    return true;
}

// Length of one item of the given app: 7 plus, for each field, its values per item times its size.
// A field with 2 values of size 4 adds 8, making 15. An app index out of range gives 0, which no
// existing app without fields would give.
uint32_t CRtdsParseConfig::LayoutLength(uint32_t app) const
{
    if (app >= m_apps.size())
        return 0;
    const RTDSAPPINFO& a = m_apps[app];
    uint32_t length = 7;
    for (uint32_t i = 0; i < a.FieldCount(); ++i) {
        const RTDSDATAINFO& f = m_fields[a.firstField + i];
        length += f.ValuesPerItem(a.ticksPerItem) * f.size;
    }
    return length;
}

std::string CRtdsParseConfig::ProblemText(Problem problem, const char* path, int line, bool english)
{
    // Both lists are indexed by the Problem value, so a new problem needs a text at the same
    // position in each, in the enum's order.
    static const char* const kZh[] = {
        "", "文件无法打开", "没有app行和数据行", "app行应有3个分隔符", "数据行应有6个分隔符",
        "app行过短", "名称过长", "步长为0", "条目节拍数不是步长的整数倍", "数据行不在app内", "@end不在app内"};
    static const char* const kEn[] = {
        "", "the file does not open", "no app or data line", "an app line needs 3 separators",
        "a data line needs 6 separators", "the app line is too short", "the name is too long", "a step of 0",
        "ticks per item are not a multiple of the step", "a data line outside an app", "an @end outside an app"};
    std::string text = english ? "Configuration file error:read app number，data number."
                               : "配置文件错误:读取app数目，data数目.";
    // Without a problem only the general heading is returned, with no file or reason.
    if (problem == PROBLEM_NONE)
        return text;
    // snprintf cuts the detail to fit, so with a very long path the reason at the end can be lost.
    char detail[400];
    if (line > 0)
        snprintf(detail, sizeof detail, english ? " (%s, line %d: %s)" : " (文件：%s，第%d行：%s)", path ? path : "",
                 line, english ? kEn[problem] : kZh[problem]);
    else
        snprintf(detail, sizeof detail, english ? " (%s: %s)" : " (文件：%s：%s)", path ? path : "",
                 english ? kEn[problem] : kZh[problem]);
    return text + detail;
}
