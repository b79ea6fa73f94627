/*
 * Reads the column list of a custom record layout from a text file and produces, for one column at
 * a time, the cell text from the engine's current signal values. Load() lets CountItems() count
 * the data lines in a first pass, then reads the file again into a local list that replaces
 * m_items only when nothing was refused. WellFormed() checks each expression while loading, and
 * Evaluate() leans on that check when Cell() calls it later. Cell() works from m_items and the
 * engine alone, so Load() has to come first.
 */
#include "pelloran/devicewindow/customstore.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "os/messagesink.h"
#include "pelloran/common/textnumber.h"
#include "pelloran/devicewindow/recordcells.h"
#include "pelloran/devicewindow/recordclock.h"
#include "pelloran/devicewindow/signalreaders.h"
#include "pelloran/engine/channelmanager.h"
#include "pelloran/engine/linefields.h"

namespace {

const char kOptionKey[] = ";CUSTOMSTOREMODE";
const char kOperators[] = "+-*/%&|";

bool StartsWith(const char* line, const char* key)
{
    return strncmp(line, key, strlen(key)) == 0;
}

// A text that does not fit together with its terminator is dropped whole, not cut: 50 characters
// for a 50-byte field leave the field as it was, which in Load() means empty. A cut signal name
// could match a different signal.
void Keep(char* field, size_t size, const std::string& text)
{
    if (text.size() < size)
        memcpy(field, text.c_str(), text.size() + 1);
}

// Only the two given spellings match; a mixed one such as "Hex" does not.
bool IsFormat(const SignalRecord& s, const char* upper, const char* lower)
{
    return strcmp(s.displayFormat, upper) == 0 || strcmp(s.displayFormat, lower) == 0;
}

}  // namespace

uint16_t CCustomStore::CountItems(const char* path, bool* opened)
{
    FILE* f = fopen(path, "rb");
    if (opened)
        *opened = f != nullptr;
    if (!f)
        return 0;
    char line[300];
    unsigned n = 0;
    // Stops at "@end" just as the second pass in Load() does, which keeps the two passes
    // comparable. Without the test "@end" itself would count as data, since it begins with '@'.
    while (fgets(line, sizeof line, f) && !StartsWith(line, "@end"))
        if (line[0] == '@')
            ++n;
    fclose(f);
    return (uint16_t)n;
}

void CCustomStore::Load(const char* path, bool english)
{
    m_items.clear();
    bool opened = false;
    const uint16_t counted = CountItems(path, &opened);
    if (!opened)
        os::ShowMessage((std::string("file open failed") + path).c_str(), "tips");
    if (counted == 0) {
        os::ShowMessage(english ? "The number of data in the custom storage mode profile is not specified！"
                                : "自定义存储模式配置文件中，数据数量未指定！",
                        "提示");
        return;
    }
    FILE* f = fopen(path, "rb");
    if (!f) {
        os::ShowMessage((std::string("file open failed") + path).c_str(), "tips");
        return;
    }
    char line[300];
    int lineNumber = 0;
    size_t column = 0;
    bool made = false;
    std::vector<CustomStoreItem> items;
    bool refused = false;
    while (fgets(line, sizeof line, f) && !StartsWith(line, "@end")) {
        ++lineNumber;
        CLineFields fields;
        if (StartsWith(line, kOptionKey)) {
            fields.Split(line, 1, 255);
            const int declared = fields.Count() >= 2 ? AtoiValue(fields.Text(1).c_str()) : 0;
            // The declared number must equal the count of the first pass: 5 declared over 4 data
            // lines refuses the file. A missing number stands as 0 and is refused too, because
            // counted is at least 1 here.
            if (declared != counted) {
                char text[160];
                snprintf(text, sizeof text, "配置文件中指定数据数量(%d)与实际数量(%d)不符，请重新配置！", declared,
                         (int)counted);
                os::ShowMessage(text, "提示");
                refused = true;
                break;
            }
            items.assign((size_t)declared, CustomStoreItem());
            // Zeroed so that a field Keep() drops, or a column no line fills, reads as an empty
            // string.
            memset(items.data(), 0, items.size() * sizeof(CustomStoreItem));
            made = true;
        } else if (line[0] == '@') {
            // Data lines ahead of the option line have no table to go into and are skipped,
            // although the first pass counted them. The bound keeps column inside the list.
            if (!made || column >= items.size())
                continue;
            CustomStoreItem& item = items[column++];
            fields.Split(line, 1, 255);
            Keep(item.title, sizeof item.title, fields.Text(0));
            Keep(item.signal, sizeof item.signal, fields.Text(1));
            const std::string expression = fields.Text(2);
            Keep(item.expression, sizeof item.expression, expression);
            const std::string mask = fields.Text(3);
            item.mask = mask.empty() ? 0 : HexValue(mask.c_str());
            Keep(item.defaultText, sizeof item.defaultText, fields.Text(4));
            // The file's text decides whether there is an expression, but the stored copy is
            // checked: one of 200 characters or more was dropped by Keep(), and WellFormed()
            // refuses the empty copy.
            if (!expression.empty() && !WellFormed(item.expression)) {
                char text[512];
                snprintf(text, sizeof text, "文件：%s，第%d行\n表达式：%s 格式不对", path, lineNumber,
                         expression.c_str());
                os::ShowMessage(text, "提示");
                refused = true;
                break;
            }
        }
    }
    fclose(f);
    // Without an option line the table was never made, and m_items stays empty as cleared at the
    // top.
    if (!refused && made)
        m_items = items;
}

// Walks the text once, with expectOperand telling whether an operand must come next. "A+B*C"
// passes with 2 operators, while "+A", "A++B", "A+" and the empty text fail.
bool CCustomStore::WellFormed(const char* expression)
{
    int operators = 0;
    size_t operand = 0;
    bool expectOperand = true;
    for (const char* p = expression; *p; ++p) {
        if (strchr(kOperators, *p)) {
            if (expectOperand)  // at the start, or two operators in a row
                return false;
            ++operators;
            expectOperand = true;
            operand = 0;
        } else {
            expectOperand = false;
            if (++operand > (size_t)kOperandChars)
                return false;
        }
    }
    return !expectOperand && operators <= kMaxOperators;
}

// Splits the text into operands and operators, then folds from the left: with A=2, B=3 and C=4,
// "A+B*C" gives (2+3)*4 = 20. Operand i + 1 belongs to operator i, a pairing that holds for text
// WellFormed() accepts.
double CCustomStore::Evaluate(const CChannelManager& engine, const char* expression)
{
    std::vector<std::string> operands;
    std::vector<char> operators;
    std::string piece;
    for (const char* p = expression; ; ++p) {
        // The terminator closes the last operand the same way an operator closes the others, so
        // the loop ends only after storing it.
        if (*p == 0 || strchr(kOperators, *p)) {
            if (!piece.empty())
                operands.push_back(piece);
            piece.clear();
            if (*p == 0)
                break;
            operators.push_back(*p);
        } else {
            piece += *p;
        }
    }
    if (operands.empty())
        return 0;
    double x = CSignalReaders::GetSignalDouble(engine, operands[0].c_str());
    for (size_t i = 0; i < operators.size() && i + 1 < operands.size(); ++i) {
        const double v = CSignalReaders::GetSignalDouble(engine, operands[i + 1].c_str());
        switch (operators[i]) {
        case '+': x += v; break;
        case '-': x -= v; break;
        case '*': x *= v; break;
        case '/':
            // A zero divisor leaves the running value as it is: 7/0 yields 7, not infinity.
            if (v != 0)
                x /= v;
            break;
        default: {
            // Written as a negation so that NaN is caught along with zero and negative operands; x
            // then stays as it is.
            if (!(v > 0))
                break;
            const uint32_t a = TruncatedBits(x), b = TruncatedBits(v);
            if (operators[i] == '&')
                x = (double)(a & b);
            else if (operators[i] == '|')
                x = (double)(a | b);
            else if (b != 0)
                x = (double)(a % b);
            break;
        }
        }
    }
    return x;
}

// The filled fields choose the column's kind: an expression counts only without a signal, a mask
// only with one, then comes the signal's own value, and the default text serves when no signal is
// named or found. i must be below Count().
std::string CCustomStore::Cell(const CChannelManager& engine, size_t i) const
{
    const CustomStoreItem& item = m_items[i];
    char text[64];
    if (item.expression[0] && !item.signal[0]) {
        const double x = Evaluate(engine, item.expression);
        if (x - std::trunc(x) < 0.001)
            snprintf(text, sizeof text, "%d", (int)(int64_t)std::trunc(x));
        else
            snprintf(text, sizeof text, "%.3f", x);
        return text;
    }
    if (item.mask && item.signal[0]) {
        const uint32_t m = CSignalReaders::GetSignalInt(engine, item.signal);
        // All bits of the mask have to be set: with mask 6, a value of 7 gives "1" and a value of
        // 4 gives "0".
        return (m & item.mask) == item.mask ? "1" : "0";
    }
    const SignalRecord* s = nullptr;
    for (uint32_t k = 0; item.signal[0] && engine.signals && k < engine.signalCount && !s; ++k)
        if (NameFieldEquals(engine.signals[k].name, sizeof engine.signals[k].name, item.signal))
            s = &engine.signals[k];
    if (!s)
        return item.defaultText;
    const uint32_t raw = s->value;
    const bool unsignedType =
        s->dataType == DATATYPE_UINT8 || s->dataType == DATATYPE_UINT16 || s->dataType == DATATYPE_UINT32;
    if (s->dataType == DATATYPE_UINT32 && (IsFormat(*s, "h:m:s-y/m/d", "H:M:S-Y/M/D"))) {
        const struct tm t = CRecordClock::Local((time_t)raw);
        // struct tm counts years from 1900 and months from 0, hence the two offsets.
        snprintf(text, sizeof text, "%04d/%02d/%02d-%02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                 t.tm_hour, t.tm_min, t.tm_sec);
        return text;
    }
    if (unsignedType && IsFormat(*s, "HEX", "hex")) {
        const uint32_t v = (uint32_t)CRecordCells::RawValue(*s);
        // The width follows the data type: 10 prints as "0A", "000A" or "0000000A".
        snprintf(text, sizeof text, s->dataType == DATATYPE_UINT8 ? "%02X" : s->dataType == DATATYPE_UINT16 ? "%04X" : "%08X",
                 (unsigned)v);
        return text;
    }
    if (unsignedType && IsFormat(*s, "BIN", "bin")) {
        uint32_t v = (uint32_t)CRecordCells::RawValue(*s);
        std::string bits;
        // Bits come out lowest first and go in at the front, so 5 becomes "101". Testing after the
        // body gives "0" for a zero value instead of an empty cell.
        do {
            bits.insert(bits.begin(), (char)('0' + (v & 1)));
            v >>= 1;
        } while (v);
        return bits;
    }
    return CRecordCells::SignalCell(engine, *s, false);
}
