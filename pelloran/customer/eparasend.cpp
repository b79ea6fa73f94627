/*
 * Turns the typed texts into numbers, writes them to a module's control frame and follows the send
 * until it ends. A caller runs ParseBoxes first, as Start stores its values without a range check,
 * and then calls Check until the result is no longer kWaiting. Channels are looked up by name in
 * each call under the engine's lock, so no record index is kept between calls. Only the module's
 * address and prefix, the pending flag and the check count live on in the object, and a pending
 * send finishes through End.
 */
#include "pelloran/customer/eparasend.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "pelloran/customer/customerchannels.h"
#include "pelloran/engine/channelmanager.h"

namespace {

// The order is that of the boxes and of the value arrays: entry p belongs to values[p].
const char* const kSuffixes[kEparaParameters] = {"2223", "2324", "2425", "2526", "2627", "2728", "2829",
                                                 "2930", "3031", "3132", "3233", "3334", "3435", "35365"};

// The address is appended in upper-case hex without padding, so 0x8C gives a name ending in "_8C".
std::string ChannelName(const char* stem, unsigned address)
{
    char name[64];
    snprintf(name, sizeof name, "%s_%X", stem, address);
    return name;
}

// Only these two exact spellings count; any other format is compared without tolerance.
bool IsTimeFormat(const char* format)
{
    return strcmp(format, "h:m:s-y/m/d") == 0 || strcmp(format, "H:M:S-Y/M/D") == 0;
}

}  // namespace

const char* CEparaSend::Suffix(int p)
{
    return p >= 0 && p < kEparaParameters ? kSuffixes[p] : "";
}

bool CEparaSend::ParseValue(const std::string& text, uint32_t dataType, uint32_t* value)
{
    size_t i = 0, end = text.size();
    // The cast matters: a byte above 127 may be a negative char, for which isspace and isdigit are
    // undefined.
    while (i < end && isspace((unsigned char)text[i]))
        ++i;
    while (end > i && isspace((unsigned char)text[end - 1]))
        --end;
    bool negative = false;
    if (i < end && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // Refuses an empty or blank text and a sign standing alone.
    if (i == end)
        return false;
    int64_t magnitude = 0;
    for (; i < end; ++i) {
        if (!isdigit((unsigned char)text[i]))
            return false;
        magnitude = magnitude * 10 + (text[i] - '0');
        // Testing after each digit keeps the 64-bit product from overflowing, however long the
        // text is.
        if (magnitude > 0xFFFFFFFFLL)
            return false;
    }
    const int64_t v = negative ? -magnitude : magnitude;
    int64_t low = INT32_MIN, high = 0xFFFFFFFFLL;  // any 32-bit value, either form
    switch (dataType) {
    case DATATYPE_UINT8: low = 0, high = 255; break;
    case DATATYPE_INT8: low = -128, high = 127; break;
    case DATATYPE_UINT16: low = 0, high = 65535; break;
    case DATATYPE_INT16: low = -32768, high = 32767; break;
    case DATATYPE_INT32: low = INT32_MIN, high = INT32_MAX; break;
    default: break;  // UINT32 and signals without a numeric type
    }
    // On failure *value is left untouched. "-5" passes as INT8 and is stored as 0xFFFFFFFB, but is
    // refused as UINT8.
    if (v < low || v > high)
        return false;
    *value = (uint32_t)v;
    return true;
}

bool CEparaSend::ParseBoxes(CChannelManager* engine, unsigned address, const std::string& prefix,
                            const std::string texts[kEparaParameters], uint32_t values[kEparaParameters],
                            std::string* message)
{
    // A type that is not found stays DATATYPE_NONE, which ParseValue gives the widest range; this
    // also covers a null engine.
    uint32_t types[kEparaParameters];
    for (uint32_t& t : types)
        t = DATATYPE_NONE;
    if (engine) {
        // The lock covers only the lookup of the types; the texts are parsed after it is released.
        os::LockHolder hold(engine->lock);
        const int control = engine->FindChannel(ChannelName("EPARA参数控制", address).c_str());
        for (int p = 0; control >= 0 && p < kEparaParameters; ++p) {
            const std::string name = prefix + "_C_" + kSuffixes[p];
            if (const SignalRecord* s = CCustomerChannels::SignalOf(engine, (uint32_t)control, name.c_str()))
                types[p] = s->dataType;
        }
    }
    // Results collect here first, so a bad box leaves the caller's array unchanged even when
    // earlier boxes were valid.
    uint32_t parsed[kEparaParameters];
    for (int p = 0; p < kEparaParameters; ++p) {
        if (!ParseValue(texts[p], types[p], &parsed[p])) {
            if (message) {
                // At most 200 bytes of the typed text are quoted, which leaves room for the fixed
                // wording.
                char text[400];
                snprintf(text, sizeof text, "参数S_%s的值“%s”无效，参数未下发！", kSuffixes[p],
                         texts[p].substr(0, 200).c_str());
                *message = text;
            }
            return false;
        }
    }
    memcpy(values, parsed, sizeof parsed);
    return true;
}

std::string CEparaSend::Name(const char* stem) const
{
    return ChannelName(stem, m_address);
}

// The caller holds the engine's lock, as Start does. Signals are paired by position alone, and
// those beyond the shorter channel keep their values.
void CEparaSend::CopyStatus(CChannelManager* engine, uint32_t control, uint32_t status)
{
    uint32_t cFirst = 0, cCount = 0, sFirst = 0, sCount = 0;
    if (!engine->GetSignalRange(control, &cFirst, &cCount) || !engine->GetSignalRange(status, &sFirst, &sCount))
        return;
    for (uint32_t k = 0; k < cCount && k < sCount; ++k) {
        SignalRecord& c = engine->signals[cFirst + k];
        const uint32_t v = engine->signals[sFirst + k].value;
        switch (c.dataType) {
        case DATATYPE_UINT8:
        // Only the low bits are replaced: 0x12345678 with a status value of 0xAB becomes
        // 0x123456AB.
        case DATATYPE_INT8: c.value = (c.value & 0xFFFFFF00u) | (v & 0xFFu); break;
        case DATATYPE_UINT16:
        case DATATYPE_INT16: c.value = (c.value & 0xFFFF0000u) | (v & 0xFFFFu); break;
        case DATATYPE_UINT32:
        case DATATYPE_INT32: c.value = v; break;
        default: break;  // text and byte-array values are not copied
        }
    }
}

// The control signal's type alone picks the comparison for numbers, and bits above its width are
// ignored: as UINT8, 0x105 equals 0x05. The caller holds the lock.
bool CEparaSend::Matches(CChannelManager* engine, const SignalRecord& control, const SignalRecord& status,
                         Layout layout)
{
    const uint32_t a = control.value, b = status.value;
    switch (control.dataType) {
    case DATATYPE_UINT8:
    case DATATYPE_INT8: return (a & 0xFFu) == (b & 0xFFu);
    case DATATYPE_UINT16:
    case DATATYPE_INT16: return (a & 0xFFFFu) == (b & 0xFFFFu);
    case DATATYPE_INT32: return a == b;
    case DATATYPE_UINT32:
        if (IsTimeFormat(control.displayFormat)) {
            // Widening to 64 bits lets the difference go negative: 5 and 12 give -7 and match. A
            // difference of 9 still passes, 10 does not.
            const int64_t d = (int64_t)a - (int64_t)b;
            return d > -10 && d < 10;
        }
        return a == b;
    case DATATYPE_STR:
    case DATATYPE_PCHAR: {
        if (status.dataType != DATATYPE_STR && status.dataType != DATATYPE_PCHAR)
            return false;
        // As many bytes as the status signal holds, each value read inside its own signal only.
        const uint32_t n = CCustomerChannels::ByteLength(status);
        // A control value shorter than the status value fails at once, except for a layout-2
        // DATATYPE_STR, where the text may end early.
        if (CCustomerChannels::ByteLength(control) < n && (control.dataType == DATATYPE_PCHAR || layout == kLayout4))
            return false;
        const uint32_t own = CCustomerChannels::ByteLength(control) < n ? CCustomerChannels::ByteLength(control) : n;
        // Probes only the bytes the control signal itself has; data that cannot be reached counts
        // as a mismatch.
        if (engine->SignalData(control, own) == nullptr)
            return false;
        std::string x = CCustomerChannels::TextBytes(engine, control, n);
        std::string y = CCustomerChannels::TextBytes(engine, status, n);
        if (engine->SignalData(status, n) == nullptr)
            return false;
        // Here "AB" followed by a zero byte matches whatever comes after that zero. In the other
        // cases all n bytes must agree, including those after a zero.
        if (control.dataType == DATATYPE_STR && layout == kLayout2) {
            // Texts: a zero byte ends them.
            x.resize(strnlen(x.c_str(), x.size()));
            y.resize(strnlen(y.c_str(), y.size()));
        } else if (x.size() != n) {
            return false;
        }
        return x == y;
    }
    // A signal of any other type never matches, so a control channel that holds one cannot reach a
    // full match.
    default: return false;
    }
}

int CEparaSend::CountMatches(CChannelManager* engine, uint32_t control, uint32_t status, Layout layout,
                             int* positions)
{
    uint32_t cFirst = 0, cCount = 0, sFirst = 0, sCount = 0;
    if (positions)
        *positions = 0;
    if (!engine->GetSignalRange(control, &cFirst, &cCount))
        return 0;
    // Set before the status lookup, so a status channel without a range gives 0 of cCount.
    // Positions the status channel lacks also count as unmatched: 20 control signals against 18
    // can reach 18 at most.
    if (positions)
        *positions = (int)cCount;
    if (!engine->GetSignalRange(status, &sFirst, &sCount))
        return 0;
    int matched = 0;
    for (uint32_t k = 0; k < cCount && k < sCount; ++k)
        if (Matches(engine, engine->signals[cFirst + k], engine->signals[sFirst + k], layout))
            ++matched;
    return matched;
}

// An earlier send is not ended here, and its address and prefix are overwritten; call Stop first,
// or its module's channels stay switched on.
void CEparaSend::Start(CChannelManager* engine, unsigned address, const std::string& prefix,
                       const uint32_t values[kEparaParameters])
{
    m_address = address;
    m_prefix = prefix;
    m_checks = 0;
    // Set even without an engine; such a send then runs through its checks and ends as
    // kUnconfirmed.
    m_pending = true;
    if (!engine)
        return;
    // One hold covers the copy, the typed values and the switches, so another holder of this lock
    // never sees a half-filled frame.
    os::LockHolder hold(engine->lock);
    const std::string controlName = Name("EPARA参数控制"), statusName = Name("EPARA参数状态");
    const std::string enableName = Name("下发控制使能开关"), command = m_prefix + "_C_EPARA参数";
    const int control = engine->FindChannel(controlName.c_str());
    const int status = engine->FindChannel(statusName.c_str());
    // The copy must come before the typed values, which it would otherwise overwrite.
    if (control >= 0 && status >= 0)
        CopyStatus(engine, (uint32_t)control, (uint32_t)status);
    uint32_t first = 0, count = 0;
    if (control >= 0 && engine->GetSignalRange((uint32_t)control, &first, &count)) {
        for (uint32_t i = first; i < first + count; ++i) {
            SignalRecord& s = engine->signals[i];
            if (s.dataType == DATATYPE_STR || s.dataType == DATATYPE_PCHAR)
                continue;  // its value is a place in the data area, not a number
            for (int p = 0; p < kEparaParameters; ++p) {
                // Parameters are found by name, not by position; one the control channel lacks is
                // simply not written.
                if ((m_prefix + "_C_" + kSuffixes[p]) == s.name) {
                    s.value = values[p];
                    break;
                }
            }
        }
    }
    CCustomerChannels::SetSendEnable(engine, controlName.c_str(), 1);
    CCustomerChannels::SetSendEnable(engine, statusName.c_str(), 1);
    CCustomerChannels::SetSendEnable(engine, enableName.c_str(), 1);
    // The command is written last, when the frame is filled and the channels are enabled.
    CCustomerChannels::WriteByte(engine, enableName.c_str(), command.c_str(), 0x38);
}

CEparaSend::Result CEparaSend::Check(CChannelManager* engine)
{
    // An idle object also answers kWaiting, so Pending is what tells the two apart.
    if (!m_pending)
        return kWaiting;
    bool full = false;
    if (engine) {
        os::LockHolder hold(engine->lock);
        const int control = engine->FindChannel(Name("EPARA参数控制").c_str());
        const int status = engine->FindChannel(Name("EPARA参数状态").c_str());
        // A missing channel leaves full false and uses up one check.
        if (control >= 0 && status >= 0) {
            int positions = 0;
            const int matched = CountMatches(engine, (uint32_t)control, (uint32_t)status, m_layout, &positions);
            full = matched == positions;
        }
    }
    ++m_checks;
    // The match is tested before the limit, so a full match on the 11th check still confirms.
    if (full) {
        End(engine);
        return kConfirmed;
    }
    if (m_checks > kMaxChecks) {
        End(engine);
        return kUnconfirmed;
    }
    return kWaiting;
}

void CEparaSend::Stop(CChannelManager* engine)
{
    // Without this test, a repeated Stop would write to the last module's channels again.
    if (m_pending)
        End(engine);
}

void CEparaSend::End(CChannelManager* engine)
{
    // Address and prefix are kept, as the names below are built from them; Checks reads 0 from
    // here on.
    m_pending = false;
    m_checks = 0;
    if (!engine)
        return;
    os::LockHolder hold(engine->lock);
    const std::string enableName = Name("下发控制使能开关"), command = m_prefix + "_C_EPARA参数";
    CCustomerChannels::SetSendEnable(engine, Name("EPARA参数控制").c_str(), 0);
    if (m_layout == kLayout2)
        CCustomerChannels::SetSendEnable(engine, enableName.c_str(), 0);
    CCustomerChannels::WriteByte(engine, enableName.c_str(), command.c_str(), 0);
}
