/*
 * Turns named signals into numbers and back, and builds the button check, the rule check and the
 * logs on top of that. A signal call takes the manager's lock, looks the name up, converts by data
 * type and releases the lock on return, so a caller sees one consistent record but no lock spans
 * two calls. Reads widen the stored bits to a double, apply factor and offset, then narrow again;
 * writes from text run the other way. Rules must be loaded before they are evaluated, since an
 * empty rule list accepts every text. The rule and button lists are globals used here without a
 * lock.
 */
#include "pelloran/engine/commonfunc.h"

#include <cstdio>
#include <cstring>

#include "os/messagesink.h"
#include "os/system.h"
#include "pelloran/common/textnumber.h"
#include "pelloran/engine/programoutlets.h"

// Built in this order before the application object, destroyed in reverse order at exit.
CCommonFunc theCommonFunc;
std::list<PARARULEINFO> ParameterRuleList;
std::list<PARARULEINFO>& ParaRuleList = ParameterRuleList;
std::vector<BUTTONCONFIGINFO> ButtonConfigList;

namespace {

// Relative to the current folder, so the rules found depend on where the process runs.
const char RULE_FILE[] = "./RecordPara/pararuleinfo";

// Only the two given spellings match: "HEX" and "hex" do, "Hex" does not.
bool IsFormat(const SignalRecord& g, const char* upper, const char* lower)
{
    return NameFieldEquals(g.displayFormat, sizeof g.displayFormat, upper) ||
           NameFieldEquals(g.displayFormat, sizeof g.displayFormat, lower);
}

bool IsTimeFormat(const SignalRecord& g)
{
    return IsFormat(g, "H:M:S-Y/M/D", "h:m:s-y/m/d");
}

// Bits of the value field that belong to the type. The rest may hold leftovers, because StoreRaw
// writes only the type's own bytes.
uint32_t WidthMask(uint32_t type)
{
    switch (type) {
    case DATATYPE_UINT8:
    case DATATYPE_INT8: return 0xFFu;
    case DATATYPE_UINT16:
    case DATATYPE_INT16: return 0xFFFFu;
    default: return 0xFFFFFFFFu;
    }
}

// Relies on the DATATYPE values being ordered by width, 8-bit types first, then 16-bit. It is
// meaningful for numeric types only, and callers test for those first.
uint32_t WidthBytes(uint32_t type)
{
    return type <= DATATYPE_INT8 ? 1 : type <= DATATYPE_INT16 ? 2 : 4;
}

bool IsUnsignedType(uint32_t t)
{
    return t == DATATYPE_UINT8 || t == DATATYPE_UINT16 || t == DATATYPE_UINT32;
}

bool IsSignedType(uint32_t t)
{
    return t == DATATYPE_INT8 || t == DATATYPE_INT16 || t == DATATYPE_INT32;
}

// A 32-bit pattern reduced to the width of a signed type, as a signed number.
int32_t SignedOfWidth(uint32_t bits, uint32_t type)
{
    // Flipping the sign bit and subtracting its weight extends the sign without a branch: 0xFF
    // becomes 0x7F, and 127 - 128 is -1; 0x80 becomes 0 - 128, which is -128.
    if (type == DATATYPE_INT8)
        return (int32_t)((bits & 0xFFu) ^ 0x80u) - 0x80;
    if (type == DATATYPE_INT16)
        return (int32_t)((bits & 0xFFFFu) ^ 0x8000u) - 0x8000;
    return (int32_t)bits;
}

// The raw value by type; false for STR and PCHAR (no physical value).
bool RawNumber(const SignalRecord& g, double* raw)
{
    uint32_t type = g.dataType, v = g.value;
    if (IsUnsignedType(type))
        *raw = (double)(v & WidthMask(type));
    else if (IsSignedType(type))
        *raw = (double)SignedOfWidth(v, type);
    else
        return false;
    return true;
}

bool Physical(const SignalRecord& g, double* out)
{
    double raw;
    if (!RawNumber(g, &raw))
        return false;
    *out = raw * g.factor + g.offset;
    return true;
}

// Copies the first bytes in memory, which are the low ones on a little-endian machine. A 1-byte
// type leaves the other three bytes of the value as they were, so readers must mask.
void StoreRaw(SignalRecord& g, uint32_t raw)
{
    memcpy(&g.value, &raw, WidthBytes(g.dataType));
}

uint32_t SignalBytes(const SignalRecord& g)
{
    uint32_t fb = g.firstBit, lb = g.lastBit;
    // Both bit positions are inclusive: bits 8 to 23 are 16 bits, so 2 bytes. A partial byte is
    // dropped and a reversed range gives 0. The 64-bit sum keeps a range over all 32-bit positions
    // from wrapping to 0.
    return lb >= fb ? (uint32_t)(((uint64_t)lb - fb + 1) / 8) : 0;
}

bool IsHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

uint32_t BinaryValue(const char* text)
{
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    // The prefix is skipped only when a binary digit follows it. Reading stops at the first other
    // character, so "0b101x" gives 5, and beyond 32 digits the last 32 remain.
    if (p[0] == '0' && (p[1] == 'b' || p[1] == 'B') && (p[2] == '0' || p[2] == '1'))
        p += 2;
    uint32_t v = 0;
    for (; *p == '0' || *p == '1'; ++p)
        v = v << 1 | (uint32_t)(*p - '0');
    return v;
}

// PCHAR text: blank-separated hexadecimal numbers, each giving one byte; the rest of the bytes are 0.
void StoreByteText(uint8_t* out, uint32_t n, const char* text)
{
    uint32_t filled = 0;
    const char* p = text;
    while (filled < n) {
        while (*p == ' ' || *p == '\t')
            ++p;
        // The prefix counts only with a digit behind it; in "0x" alone the 0 is the number and the
        // x then ends the text.
        if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && IsHexDigit(p[2]))
            p += 2;
        if (!IsHexDigit(*p))
            break;
        uint32_t v = 0;
        for (; IsHexDigit(*p); ++p)
            v = v << 4 | (uint32_t)(*p <= '9' ? *p - '0' : (*p | 0x20) - 'a' + 10);
        // Only the low 8 bits are kept: "0x1F 2 ABC" gives the bytes 1F, 02 and BC.
        out[filled++] = (uint8_t)v;
        // A number that runs into another character is still stored, but nothing after it is:
        // "12,34" gives 12 and then zeros.
        if (*p && *p != ' ' && *p != '\t')
            break;
    }
    memset(out + filled, 0, n - filled);
}

std::string TimeStamp(const struct tm& t)
{
    char stamp[64];
    // tm_year counts from 1900 and tm_mon from 0. The closing blank separates the stamp from the
    // message.
    snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d ", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
             t.tm_hour, t.tm_min, t.tm_sec);
    return stamp;
}

struct tm LocalNow()
{
    time_t now = time(nullptr);
    // localtime returns shared storage that a later call may overwrite, hence the copy. On failure
    // the zeroed copy is returned.
    struct tm* t = localtime(&now);
    struct tm copy = {};
    if (t)
        copy = *t;
    return copy;
}

void AppendLine(const char* file, const std::string& line)
{
    FILE* f = fopen(file, "ab");  // binary: the line end is CR LF on every system
    // A log that cannot be opened loses the line without any report to the caller.
    if (!f)
        return;
    fwrite(line.data(), 1, line.size(), f);
    fclose(f);
}

std::string& CaptionText()
{
    // A static inside the function is built on first use, so the caption is available even to
    // constructors of other global objects, whatever their order.
    static std::string caption = "Pelloran";
    return caption;
}

}  // namespace

CCommonFunc::CCommonFunc() : GlobalSendRing(new CCanBuffer(5000)) {}

CCommonFunc::~CCommonFunc()
{
    delete GlobalSendRing;
    GlobalSendRing = nullptr;
}

const char* CCommonFunc::MessageCaption()
{
    // The pointer refers to the shared string and holds only until the next SetMessageCaption.
    return CaptionText().c_str();
}

void CCommonFunc::SetMessageCaption(const char* caption)
{
    CaptionText() = caption ? caption : "";
}

CCanBuffer* ProgramSendRing()
{
    return theCommonFunc.GlobalSendRing;
}

void AppendProgramMsgLog(const char* text)
{
    theCommonFunc.AppendMsgLog(text);
}

const char* ProgramMessageCaption()
{
    return CCommonFunc::MessageCaption();
}

// ---- signal access ----

void CCommonFunc::GetUnsigned(CChannelManager* m, const char* name, uint32_t& out)
{
    // Set before any test, so each early return leaves 0 rather than the caller's old value.
    out = 0;
    if (!m)
        return;
    // Covers both the lookup and the read, since the index means nothing if the table changes in
    // between.
    os::LockHolder hold(m->lock);
    int i = m->FindSignal(name);
    double v;
    if (i < 0 || !IsUnsignedType(m->signals[i].dataType) || !Physical(m->signals[i], &v))
        return;
    // The scaled result is cut to the signal's own width, not to 32 bits: a UINT8 raw value of 200
    // with factor 2 and offset 0 is 400, and 400 & 0xFF gives 144.
    out = TruncatedBits(v) & WidthMask(m->signals[i].dataType);
}

void CCommonFunc::GetSigned(CChannelManager* m, const char* name, int32_t& out)
{
    out = 0;
    if (!m)
        return;
    os::LockHolder hold(m->lock);
    int i = m->FindSignal(name);
    double v;
    if (i < 0 || !IsSignedType(m->signals[i].dataType) || !Physical(m->signals[i], &v))
        return;
    // Narrowed like the unsigned case but with the sign restored: an INT8 raw value of 100 with
    // factor 2 and offset 0 is 200, which reads back as -56.
    out = SignedOfWidth(TruncatedBits(v), m->signals[i].dataType);
}

void CCommonFunc::GetDouble(CChannelManager* m, const char* name, double& out)
{
    out = 0.0;
    if (!m)
        return;
    os::LockHolder hold(m->lock);
    int i = m->FindSignal(name);
    double v;
    // No narrowing here, so a scaled value may exceed the range of the signal's type and keeps its
    // fraction. Text and byte signals leave 0.
    if (i >= 0 && Physical(m->signals[i], &v))
        out = v;
}

void CCommonFunc::SetRaw(CChannelManager* m, const char* name, uint32_t raw)
{
    if (!m)
        return;
    os::LockHolder hold(m->lock);
    int i = m->FindSignal(name);
    // Factor and offset are bypassed: the number goes into the record as it is, cut to the type's
    // width.
    if (i >= 0 && IsUnsignedType(m->signals[i].dataType))
        StoreRaw(m->signals[i], raw);
}

void CCommonFunc::SetSignalFromText(CChannelManager* m, const char* name, const char* text)
{
    if (!m || !name || !text)
        return;
    os::LockHolder hold(m->lock);
    int first = m->FindSignal(name);
    if (first < 0)
        return;
    // Unlike the other accessors, this one goes on past the first match, so signals sharing a name
    // in several channels are all set. FindSignal only supplies the starting point.
    for (uint32_t i = (uint32_t)first; i < m->signalCount; ++i) {
        SignalRecord& g = m->signals[i];
        if (!NameFieldEquals(g.name, sizeof g.name, name))
            continue;
        uint32_t type = g.dataType;
        if (type == DATATYPE_STR || type == DATATYPE_PCHAR) {
            uint32_t n = SignalBytes(g);
            uint8_t* dst = m->SignalData(g, n);
            // A null pointer means this signal has no usable bytes; it is passed over and later
            // ones of the same name are still tried.
            if (!dst)
                continue;
            if (type == DATATYPE_STR) {
                size_t len = strlen(text);
                // Clearing first keeps the tail of a longer earlier text from showing behind a
                // shorter new one.
                memset(dst, 0, n);
                memcpy(dst, text, len < n ? len : n);  // a longer text is cut without a terminator
            } else {
                StoreByteText(dst, n, text);
            }
            continue;
        }
        uint32_t raw;
        // The display format decides how the digits are read, and only the offset is taken off:
        // "1F" with offset 1 stores 30. The factor plays no part, so factor 0 does not refuse a
        // HEX or BIN text.
        if (IsUnsignedType(type) && IsFormat(g, "HEX", "hex")) {
            raw = TruncatedBits((double)HexValue(text) - g.offset);
        } else if (IsUnsignedType(type) && IsFormat(g, "BIN", "bin")) {
            raw = TruncatedBits((double)BinaryValue(text) - g.offset);
        } else if (type == DATATYPE_UINT32 && IsTimeFormat(g)) {
            // The text is ignored for a time format: the current time in seconds is stored, cut to
            // its low 32 bits.
            raw = (uint32_t)(uint64_t)time(nullptr);
        } else if (IsUnsignedType(type) || IsSignedType(type)) {
            if (g.factor == 0.0)
                continue;  // no raw value gives this text: keep the old one
            if (g.factor != 1.0) {
                // A scaled value keeps its fraction and is rounded: "12.300" with factor 0.1 is 123.
                double v = 0.0;
                DoubleValue(text, &v);
                double r = (v - g.offset) / g.factor;
                // The half is added away from zero because TruncatedBits drops the fraction: 2.6
                // becomes 3.1 and then 3, -2.6 becomes -3.1 and then -3.
                raw = TruncatedBits(r >= 0 ? r + 0.5 : r - 0.5);
            } else {
                // The number is cut to the type's width before the offset comes off: "300" for a
                // UINT8 is 44, and with offset 4 the stored value is 40.
                double n = IsUnsignedType(type) ? (double)(Strtoul32(text) & WidthMask(type))
                                                : (double)SignedOfWidth((uint32_t)Strtol32(text), type);
                raw = TruncatedBits(n - g.offset);
            }
        } else {
            continue;
        }
        StoreRaw(g, raw);
    }
}

void CCommonFunc::SetChannelSendEnable(CChannelManager* m, const char* channel, uint8_t flag)
{
    if (!m)
        return;
    os::LockHolder hold(m->lock);
    int i = m->FindChannel(channel);
    if (i >= 0)
        m->channels[i].sendEnable = flag;
}

uint32_t CCommonFunc::GetSignalType(CChannelManager* m, const char* channel, const char* signal)
{
    if (!m || !channel || !signal)
        return DATATYPE_NONE;
    os::LockHolder hold(m->lock);
    for (uint32_t c = 0; c < m->channelCount; ++c) {
        uint32_t first, count;
        // A channel of the right name without a usable signal range, or without the signal, does
        // not end the search; a later channel of the same name can still answer.
        if (!NameFieldEquals(m->channels[c].name, sizeof m->channels[c].name, channel) ||
            !m->GetSignalRange(c, &first, &count))
            continue;
        for (uint32_t k = 0; k < count; ++k)
            if (NameFieldEquals(m->signals[first + k].name, sizeof m->signals[0].name, signal))
                return m->signals[first + k].dataType;
    }
    return DATATYPE_NONE;
}

void CCommonFunc::CopyChannelSignals(CChannelManager* m, const char* target, const char* source)
{
    if (!m)
        return;
    os::LockHolder hold(m->lock);
    int t = m->FindChannel(target), s = m->FindChannel(source);
    uint32_t tFirst, tCount, sFirst, sCount;
    if (t < 0 || s < 0 || !m->GetSignalRange((uint32_t)t, &tFirst, &tCount) ||
        !m->GetSignalRange((uint32_t)s, &sFirst, &sCount))
        return;
    // Pairs go by position and stop at the shorter channel. Names are not compared, and the
    // target's type alone decides how a pair is copied, so both channels should share one layout.
    for (uint32_t k = 0; k < tCount && k < sCount; ++k) {
        SignalRecord& to = m->signals[tFirst + k];
        const SignalRecord& from = m->signals[sFirst + k];
        uint32_t type = to.dataType;
        if (IsUnsignedType(type) || IsSignedType(type)) {
            memcpy(&to.value, &from.value, WidthBytes(type));
        } else if (type == DATATYPE_STR || type == DATATYPE_PCHAR) {
            uint32_t n = SignalBytes(to);
            uint8_t* dst = m->SignalData(to, n);
            // The target's length is asked for on both sides, so the source must be able to supply
            // that many bytes or the pair is left alone.
            const uint8_t* src = m->SignalData(from, n);
            if (dst && src)
                memmove(dst, src, n);
        }
    }
}

bool CCommonFunc::CompareSignals(CChannelManager* m, const char* nameA, const char* nameB)
{
    if (!m)
        return false;
    os::LockHolder hold(m->lock);
    int a = m->FindSignal(nameA), b = m->FindSignal(nameB);
    if (a < 0 || b < 0)
        return false;
    const SignalRecord& ga = m->signals[a];
    const SignalRecord& gb = m->signals[b];
    // The second signal's type and length govern the comparison; the first one's type is never
    // looked at.
    uint32_t type = gb.dataType;
    uint32_t va = ga.value, vb = gb.value;
    switch (type) {
    case DATATYPE_UINT8:
    case DATATYPE_INT8: return (va & 0xFF) == (vb & 0xFF);
    case DATATYPE_UINT16:
    case DATATYPE_INT16: return (va & 0xFFFF) == (vb & 0xFFFF);
    case DATATYPE_INT32: return va == vb;
    case DATATYPE_UINT32:
        // The differences are unsigned, so the one taken the wrong way round wraps to a huge
        // number and the other decides: for 95 and 100 the first is 4294967291, the second is 5,
        // and they match. A difference of 10 does not.
        if (IsTimeFormat(ga))  // times in seconds: a few seconds apart are the same setting
            return va - vb < 10 || vb - va < 10;
        return va == vb;
    case DATATYPE_STR:
    case DATATYPE_PCHAR: {
        uint32_t n = SignalBytes(gb);
        const uint8_t* pa = m->SignalData(ga, n);
        const uint8_t* pb = m->SignalData(gb, n);
        if (!pa || !pb)
            return false;
        if (type == DATATYPE_PCHAR)
            return memcmp(pa, pb, n) == 0;
        // Zero bytes are left out wherever they stand, so padding does not matter; PCHAR data
        // above is compared byte for byte, zeros included.
        std::string ta, tb;
        for (uint32_t k = 0; k < n; ++k) {
            if (pa[k])
                ta += (char)pa[k];
            if (pb[k])
                tb += (char)pb[k];
        }
        return ta == tb;
    }
    default: return false;
    }
}

// ---- parameter buttons and rules ----

uint8_t CCommonFunc::CountButtonConfig(std::string pageName)
{
    unsigned n = 0;
    for (const BUTTONCONFIGINFO& b : ButtonConfigList)
        if (b.pageName == pageName)
            ++n;
    return (uint8_t)n;
}

// Each pending button is compared once per pass and stays pending until the values agree or its
// retries run out. Every call below takes the manager's lock for itself, so none may be held
// across this loop on the assumption that the lock can be taken twice.
void CCommonFunc::ApplyButtonConfig(CChannelManager* m)
{
    // The results are shown after the pass: a modal box lets timers run, and the list must not be walked
    // while a page or a reload may change it.
    std::vector<std::string> results;
    for (BUTTONCONFIGINFO& b : ButtonConfigList) {
        if (!b.pending)
            continue;
        const char* outcome;
        // Tested before the comparison: with a limit of 3, three passes may find a mismatch, and
        // the fourth reports failure without comparing again.
        if (b.retryCount >= b.retryLimit)
            outcome = " Set Failed";
        else if (CompareSignals(m, b.writeSignal.c_str(), b.readBackSignal.c_str()))
            outcome = " Set Succeed";
        else {
            ++b.retryCount;
            continue;
        }
        // Success and failure end alike: the counter is ready for the next request, the trigger
        // signal goes to 0 and both channels stop sending.
        b.retryCount = 0;
        b.pending = 0;
        SetRaw(m, b.triggerSignal.c_str(), 0);
        SetChannelSendEnable(m, b.writeChannel.c_str(), 0);
        SetChannelSendEnable(m, b.triggerChannel.c_str(), 0);
        results.push_back(b.writeSignal + outcome);
    }
    for (const std::string& text : results)
        os::ShowMessage(text.c_str(), MessageCaption());
}

void CCommonFunc::LoadRules()
{
    FILE* f = fopen(RULE_FILE, "rb");  // read only: a read-only rule file still gives its rules
    // The list is cleared only after the file has opened, so a missing file leaves the earlier
    // rules in force.
    if (!f)
        return;
    ParameterRuleList.clear();
    PARARULEINFO rule;
    // The file is a plain sequence of PARARULEINFO structures, so changing that layout makes
    // existing files unreadable. An incomplete record at the end is dropped.
    while (fread(&rule, sizeof rule, 1, f) == 1)
        ParameterRuleList.push_back(rule);
    fclose(f);
}

namespace {

// One type for both operands keeps signed and unsigned from mixing: the bits 0xFFFFFFFF are above
// 1 as uint32_t but below it as int32_t.
template <typename T>
bool Holds(int rule, T value, T limit)
{
    switch (rule) {
    case RULE_GREATER: return value > limit;
    case RULE_LESS: return value < limit;
    case RULE_EQUAL: return value == limit;
    case RULE_GREATER_EQUAL: return value >= limit;
    case RULE_LESS_EQUAL: return value <= limit;
    case RULE_NOT_EQUAL: return value != limit;
    default: return true;  // the text rules say nothing about numbers; unknown rules break nothing
    }
}

}  // namespace

int CCommonFunc::EvaluateRules(const SignalRecord* signal, uint32_t dataType, const char* text)
{
    if (!signal || !text)
        return 0;
    // A name may fill its whole field without a terminator, so the length is bounded by the field
    // size.
    std::string name(signal->name, strnlen(signal->name, sizeof signal->name));
    for (const PARARULEINFO& r : ParameterRuleList) {
        if (!NameFieldEquals(r.dataName, sizeof r.dataName, name.c_str()))
            continue;
        // Stays true for a data type that none of the branches handles, so such a signal breaks no
        // rule.
        bool holds = true;
        if (IsSignedType(dataType)) {
            holds = Holds<int32_t>(r.rule, Strtol32(text), r.signedValue);
        } else if (IsUnsignedType(dataType)) {
            holds = Holds<uint32_t>(r.rule, Strtoul32(text), r.unsignedValue);
        } else if (dataType == DATATYPE_STR || dataType == DATATYPE_PCHAR) {
            std::string limit(r.stringValue, strnlen(r.stringValue, sizeof r.stringValue));
            switch (r.rule) {
            case RULE_INCLUDES: holds = strstr(text, limit.c_str()) != nullptr; break;
            // An empty text is found in every string and therefore satisfies this rule, just as an
            // empty limit satisfies the one above.
            case RULE_INCLUDED_IN: holds = strstr(limit.c_str(), text) != nullptr; break;
            case RULE_STRING_EQUAL: holds = limit == text; break;
            case RULE_STRING_NOT_EQUAL: holds = limit != text; break;
            // The numeric rules applied to a text compare its length in bytes: RULE_LESS with 9
            // accepts up to 8 bytes.
            default: holds = Holds<uint32_t>(r.rule, (uint32_t)strlen(text), r.unsignedValue); break;
            }
        }
        // All rules for the name must hold, so the first broken one settles the result.
        if (!holds)
            return 1;
    }
    return 0;
}

// ---- logs and system helpers ----

std::string CCommonFunc::FormatAlarmLogLine(const struct tm& when, const char* text)
{
    return TimeStamp(when) + (text ? text : "") + "\r\n";
}

std::string CCommonFunc::FormatMsgLogLine(const struct tm& when, const char* text)
{
    // The quotes around the whole field let commas in the text pass unchanged; a null text gives a
    // field with the stamp alone.
    std::string line = "\"" + TimeStamp(when);
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '"')
            line += '"';  // a quote inside a CSV field is doubled
        line += *p;
    }
    return line + "\"\r\n";
}

void CCommonFunc::AppendAlarmLog(const char* text)
{
    AppendLine("AlarmInfoLog.txt", FormatAlarmLogLine(LocalNow(), text));
}

void CCommonFunc::AppendMsgLog(const char* text)
{
    AppendLine("MsgLog.csv", FormatMsgLogLine(LocalNow(), text));
}

int CCommonFunc::IsWow64()
{
    return os::IsWow64() ? 1 : 0;
}

int CCommonFunc::RegisterOcx(const char* path)
{
    if (!path || !os::IsInProgramFolder(path))
        return 0;
    return os::CallRegisterServer(path);
}

void CCommonFunc::EnsureDirectory(const char* path)
{
    if (path && !os::PathExists(path))
        os::CreateFolder(path);
}

int CCommonFunc::FileExists(const char* path)
{
    FILE* f = path ? fopen(path, "r") : nullptr;
    if (!f)
        return 0;
    fclose(f);
    return 1;
}
