/*
 * Reads, writes, compares and resets the signal and channel records held by one file-wide channel
 * manager, and waits by polling the tick count. OpenChannelTable initialises that manager, so it
 * has to succeed before the other operations mean anything. A public function turns a name or an
 * index into a record pointer, null when there is none, and many then hand it to a helper shared
 * by both forms, which makes the type, valid and bounds checks. Record fields go through Load and
 * Store because another process changes them meanwhile. The pointers lead straight into the table,
 * so each write is visible there at once.
 */
#include "SarnTest/signalaccess.h"

#include <cstring>

#include "SarnTest/console.h"
#include "pelloran/common/tickcount.h"
#include "SarnTest/tickclock.h"
#include "SarnTest/waitlog.h"

namespace {

// SarnTest never sends frames itself, so its manager's own ring stays small.
CChannelManager g_manager(500);

// Longest byte string that BytesEqual compares: 1024 bytes are still compared, 1025 count as
// different whatever they hold.
const uint32_t MAX_COMPARED_BYTES = 1024;

// The table is written by another process at any time: every field is read and written once, whole.
template <class T>
T Load(const T& field)
{
    // The volatile read makes the compiler fetch the field exactly here. Without it a value could
    // be fetched again after its check, and the one used might no longer be the one checked.
    return *static_cast<const volatile T*>(&field);
}

// T is deduced from both arguments, so the value must have exactly the field's type. That is why
// callers write 1u or cast a byte flag to uint32_t for the valid word of a signal.
template <class T>
void Store(T& field, T value)
{
    *static_cast<volatile T*>(&field) = value;
}

bool IsNumeric(uint32_t type)
{
    return type >= DATATYPE_UINT8 && type <= DATATYPE_INT32;
}

bool IsByteString(uint32_t type)
{
    return type == DATATYPE_STR || type == DATATYPE_PCHAR;
}

// Relies on the type codes rising with the width, 8-bit types first. Codes outside the numeric
// range would also get a mask, so callers test IsNumeric beforehand.
uint32_t TypeMask(uint32_t type)
{
    return type <= DATATYPE_INT8 ? 0xFFu : type <= DATATYPE_INT16 ? 0xFFFFu : 0xFFFFFFFFu;
}

// Null stands for both a missing table and an index past its end, so callers need one test only.
SignalRecord* SignalAt(uint32_t index)
{
    CChannelManager& m = g_manager;
    return m.signals && index < m.signalCount ? &m.signals[index] : nullptr;
}

ChannelRecord* ChannelAt(uint32_t index)
{
    CChannelManager& m = g_manager;
    return m.channels && index < m.channelCount ? &m.channels[index] : nullptr;
}

// Linear scans: a name rewritten in the table is found on the next call.
SignalRecord* SignalNamed(const char* name, uint32_t* index = nullptr)
{
    CChannelManager& m = g_manager;
    if (!name || !m.signals)
        return nullptr;
    for (uint32_t i = 0; i < m.signalCount; ++i)
        if (NameFieldEquals(m.signals[i].name, sizeof m.signals[i].name, name)) {
            // Written on a match only; after a null return the caller's variable still holds what
            // it held before.
            if (index)
                *index = i;
            return &m.signals[i];
        }
    return nullptr;
}

ChannelRecord* ChannelNamed(const char* name)
{
    CChannelManager& m = g_manager;
    if (!name || !m.channels)
        return nullptr;
    for (uint32_t i = 0; i < m.channelCount; ++i)
        if (NameFieldEquals(m.channels[i].name, sizeof m.channels[i].name, name))
            return &m.channels[i];
    return nullptr;
}

// Length of a byte string: (last bit - first bit + 7) / 8 in 32-bit arithmetic.
uint32_t ByteLength(const SignalRecord& s)
{
    // First bit 8 and last bit 23 give (15 + 7) / 8 = 2 bytes.
    return (Load(s.lastBit) - Load(s.firstBit) + 7u) / 8u;
}

// The signal's bytes in the data area, or null when they would lie outside it.
uint8_t* BytesOf(const SignalRecord& s, uint32_t n)
{
    CChannelManager& m = g_manager;
    uint32_t offset = Load(s.value);
    // The offset is tested first so that dataSize - offset cannot wrap. With 100 bytes of data and
    // offset 96, a run of 4 passes and a run of 5 is refused; adding offset and n instead could
    // overflow and let a huge run through.
    if (!m.dataArea || offset > m.dataSize || n > m.dataSize - offset)
        return nullptr;
    return m.dataArea + offset;
}

bool GetBytes(const SignalRecord* s, uint8_t* buffer, uint32_t capacity, uint32_t* length)
{
    if (!s || !buffer || !length || !IsByteString(Load(s->dataType)) || Load(s->valid) == 0)
        return false;
    // The length is worked out once and used for the bounds check, the capacity check and the
    // copy, so a record changed in between cannot make the copy longer than what was checked.
    uint32_t n = ByteLength(*s);
    const uint8_t* bytes = BytesOf(*s, n);
    if (!bytes || n > capacity)
        return false;
    memcpy(buffer, bytes, n);
    *length = n;
    return true;
}

bool SetBytes(SignalRecord* s, const uint8_t* source, uint32_t size)
{
    if (!s || !source || !IsByteString(Load(s->dataType)))
        return false;
    // The signal's own length decides how much is copied; source bytes beyond it are ignored.
    uint32_t n = ByteLength(*s);
    uint8_t* bytes = BytesOf(*s, n);
    if (!bytes || size < n)
        return false;
    memcpy(bytes, source, n);
    // Reached only after the copy, so a refused write leaves both the bytes and the valid word as
    // they were.
    Store(s->valid, 1u);
    return true;
}

bool SetValue(SignalRecord* s, uint32_t value)
{
    if (!s || !IsNumeric(Load(s->dataType)))
        return false;
    // The whole word is stored without cutting it to the type's width. Writing 0x1FF to a UINT8
    // signal makes GetSignalValue return 0x1FF but GetSignalValueAt 0xFF.
    Store(s->value, value);
    Store(s->valid, 1u);
    return true;
}

bool SetValid(SignalRecord* s, uint8_t flag)
{
    if (!s)
        return false;
    Store(s->valid, (uint32_t)flag);
    return true;
}

// Zeroes (or fills with the value) one signal and sets its valid word.
void ResetSignal(SignalRecord& s, uint32_t value, uint32_t valid)
{
    uint32_t type = Load(s.dataType);
    if (IsByteString(type)) {
        // Each byte gets the low byte of the value: 0x1234 fills the string with 0x34.
        uint32_t n = ByteLength(s);
        if (uint8_t* bytes = BytesOf(s, n))
            memset(bytes, (uint8_t)value, n);
    } else if (IsNumeric(type)) {
        Store(s.value, value);
    }
    Store(s.valid, valid);
}

// The channel's signals from first to last, never beyond the signal table.
void ResetChannel(ChannelRecord& c, uint32_t value, uint8_t valid)
{
    CChannelManager& m = g_manager;
    Store(c.valid, valid);
    uint32_t first = Load(c.firstSignal), last = Load(c.lastSignal);
    // A last index past the table stops at the table's end, and a first index above the last
    // resets no signal at all.
    for (uint64_t i = first; i <= last && i < m.signalCount; ++i)
        ResetSignal(m.signals[i], value, valid);
}

bool SignalCount(const ChannelRecord* c, uint32_t* count)
{
    if (!c || !count)
        return false;
    uint32_t first = Load(c->firstSignal), last = Load(c->lastSignal);
    // The unsigned difference wraps when first is above last, and the second test catches that
    // case whatever the signal count. Only the span is judged here, not where it lies, so a caller
    // that goes on to index the table needs its own bounds check.
    if (last - first >= g_manager.signalCount || first > last)
        return false;
    *count = last - first + 1;
    return true;
}

bool BytesEqual(const SignalRecord& a, const SignalRecord& b)
{
    // Lengths must match before any byte is read. Valid words play no part, so two strings marked
    // not valid can still be equal.
    uint32_t n = ByteLength(a);
    if (n != ByteLength(b) || n > MAX_COMPARED_BYTES)
        return false;
    const uint8_t* pa = BytesOf(a, n);
    const uint8_t* pb = BytesOf(b, n);
    return pa && pb && memcmp(pa, pb, n) == 0;
}

// Steps 2 to 7 of a channel comparison; `print` shows the row of the first difference.
bool CompareRanges(const ChannelRecord* a, const ChannelRecord* b, uint32_t offsetA, uint32_t offsetB, uint32_t count,
                   bool print)
{
    if (!a || !b || Load(a->valid) == 0 || Load(b->valid) == 0)
        return false;
    // Held in 64 bits so that adding a 32-bit offset or count below cannot wrap round to a small
    // index.
    uint64_t fA = Load(a->firstSignal), lA = Load(a->lastSignal);
    uint64_t fB = Load(b->firstSignal), lB = Load(b->lastSignal);
    uint32_t signals = g_manager.signalCount;
    if (lA >= signals || lB >= signals)
        return false;  // a channel whose signals lie outside the table
    uint64_t startA = fA + offsetA, startB = fB + offsetB;
    // Also refuses a channel whose first index is above its last. Past this point both channels
    // have at least one signal left, so a true result never comes from comparing nothing.
    if (startA > lA || startB > lB)
        return false;
    uint64_t restA = lA - startA + 1, restB = lB - startB + 1;
    // For signals 10 to 19 and offset 3, the start is 13 and 7 remain. A count of 5 gives 18, not
    // above 19, and stays 5; a count of 8 gives 21 and is cut to 7. The shorter of the two
    // channels then sets n.
    uint64_t nA = count == 0 || startA + count > lA ? restA : count;
    uint64_t nB = count == 0 || startB + count > lB ? restB : count;
    uint64_t n = nA < nB ? nA : nB;
    for (uint64_t k = 0; k < n; ++k) {
        // Both public forms come through this indexed comparison, so even CompareChannels looks
        // only at the type's width, unlike SignalsEqual. The valid words of the single signals are
        // not consulted.
        if (!SignalsEqualAt((uint32_t)(startA + k), (uint32_t)(startB + k))) {
            if (print)
                ConsolePrint("第%d行对比出错\n", (int)(offsetA + k + 1));
            return false;
        }
    }
    return true;
}

}  // namespace

CChannelManager& SarnChannelManager()
{
    return g_manager;
}

// The argument count is tested before argv is read, so a short command line gives empty texts
// instead of a read past the array.
bool OpenChannelTable(int argc, char** argv)
{
    const char* config = argc > 1 && argv && argv[1] ? argv[1] : "";
    const char* table = argc > 2 && argv && argv[2] ? argv[2] : "";
    g_manager.Init(config, table, 0);
    // The engine falls back to a private table when it cannot map the named one (none of that name, or
    // one smaller than the configuration's layout): nothing would ever be received there.
    return g_manager.IsShared() != 0;
}

// On failure *value keeps its old content, whereas GetSignalValueAt sets it to 0 before looking
// the signal up.
bool GetSignalValue(const char* name, uint32_t* value)
{
    const SignalRecord* s = SignalNamed(name);
    if (!s || !value || Load(s->valid) == 0 || !IsNumeric(Load(s->dataType)))
        return false;
    *value = Load(s->value);
    return true;
}

bool GetSignalValueAt(uint32_t index, uint32_t* value)
{
    if (!value)
        return false;
    *value = 0;
    const SignalRecord* s = SignalAt(index);
    if (!s || Load(s->valid) == 0)
        return false;
    uint32_t type = Load(s->dataType);
    if (!IsNumeric(type))
        return false;
    *value = Load(s->value) & TypeMask(type);
    return true;
}

uint8_t GetSignalKind(const char* name)
{
    const SignalRecord* s = SignalNamed(name);
    if (!s)
        return 0;
    return IsByteString(Load(s->dataType)) ? 2 : 1;
}

bool SetSignalValue(const char* name, uint32_t value)
{
    return SetValue(SignalNamed(name), value);
}

bool SetSignalValueAt(uint32_t index, uint32_t value)
{
    return SetValue(SignalAt(index), value);
}

bool GetSignalBytes(const char* name, uint8_t* buffer, uint32_t capacity, uint32_t* length)
{
    return GetBytes(SignalNamed(name), buffer, capacity, length);
}

bool GetSignalBytesAt(uint32_t index, uint8_t* buffer, uint32_t capacity, uint32_t* length)
{
    return GetBytes(SignalAt(index), buffer, capacity, length);
}

bool SetSignalBytes(const char* name, const uint8_t* source, uint32_t size)
{
    return SetBytes(SignalNamed(name), source, size);
}

bool SetSignalBytesAt(uint32_t index, const uint8_t* source, uint32_t size)
{
    return SetBytes(SignalAt(index), source, size);
}

bool FindSignal(const char* name, uint32_t* index)
{
    uint32_t found;
    // SignalNamed fills `found` only when it returns a record, and the early return keeps an unset
    // `found` from reaching the caller.
    if (!index || !SignalNamed(name, &found))
        return false;
    *index = found;
    return true;
}

bool SetSignalValid(const char* name, uint8_t flag)
{
    return SetValid(SignalNamed(name), flag);
}

bool SetSignalValidAt(uint32_t index, uint8_t flag)
{
    return SetValid(SignalAt(index), flag);
}

// Only signal records are reset; the valid and send-enable bytes of the channels stay as they are.
bool ClearAllSignals()
{
    CChannelManager& m = g_manager;
    for (uint32_t i = 0; m.signals && i < m.signalCount; ++i)
        ResetSignal(m.signals[i], 0, 0);
    return true;
}

// Upper bits of the value word count here: two UINT8 signals holding 0x105 and 0x005 differ by
// name but are equal in SignalsEqualAt.
bool SignalsEqual(const char* nameA, const char* nameB)
{
    const SignalRecord* a = SignalNamed(nameA);
    const SignalRecord* b = SignalNamed(nameB);
    if (!a || !b)
        return false;
    uint32_t type = Load(a->dataType);
    if (type != Load(b->dataType) || type > DATATYPE_PCHAR)
        return false;
    if (IsNumeric(type))
        return Load(a->value) == Load(b->value);
    return BytesEqual(*a, *b);
}

bool SignalsEqualAt(uint32_t indexA, uint32_t indexB)
{
    const SignalRecord* a = SignalAt(indexA);
    const SignalRecord* b = SignalAt(indexB);
    if (!a || !b)
        return false;
    uint32_t type = Load(a->dataType);
    if (type != Load(b->dataType) || type > DATATYPE_PCHAR)
        return false;
    // XOR leaves the differing bits, and the mask drops those above the type's width.
    if (IsNumeric(type))
        return ((Load(a->value) ^ Load(b->value)) & TypeMask(type)) == 0;
    return BytesEqual(*a, *b);
}

bool SignalInRange(const char* name, int32_t min, int32_t max)
{
    const SignalRecord* s = SignalNamed(name);
    if (!s || Load(s->valid) == 0)
        return false;
    uint32_t word = Load(s->value);
    int32_t value;
    switch (Load(s->dataType)) {
    case DATATYPE_UINT8: value = (int32_t)(word & 0xFFu); break;
    // The narrowing cast restores the sign: a word of 0xFB becomes -5, while the UINT8 case reads
    // the same word as 251.
    case DATATYPE_INT8: value = (int8_t)(uint8_t)word; break;
    case DATATYPE_UINT16: value = (int32_t)(word & 0xFFFFu); break;
    case DATATYPE_INT16: value = (int16_t)(uint16_t)word; break;
    case DATATYPE_INT32: value = (int32_t)word; break;
    // The limits are converted to unsigned too, so a max of -1 stands for 0xFFFFFFFF and the pair
    // 0, -1 accepts every word.
    case DATATYPE_UINT32: return (uint32_t)min <= word && word <= (uint32_t)max;
    default: return false;
    }
    return min <= value && value <= max;
}

bool SignalInRangeAt(uint32_t index, int32_t min, int32_t max)
{
    const SignalRecord* s = SignalAt(index);
    if (!s || Load(s->valid) == 0 || !IsNumeric(Load(s->dataType)))
        return false;
    // No narrowing takes place, so an INT8 signal whose word is 0xFB counts as 251 here but as -5
    // in SignalInRange.
    int32_t value = (int32_t)Load(s->value);
    return min <= value && value <= max;
}

bool CompareChannels(const char* channelA, const char* channelB, uint32_t offsetA, uint32_t offsetB, uint32_t count)
{
    return CompareRanges(ChannelNamed(channelA), ChannelNamed(channelB), offsetA, offsetB, count, true);
}

bool CompareChannelsAt(uint32_t channelA, uint32_t channelB, uint32_t offsetA, uint32_t offsetB, uint32_t count)
{
    return CompareRanges(ChannelAt(channelA), ChannelAt(channelB), offsetA, offsetB, count, false);
}

namespace {

// One flag byte of a channel record (send enable, valid); false when there is no such channel.
bool SetChannelFlag(ChannelRecord* c, uint8_t ChannelRecord::*field, uint8_t flag)
{
    if (!c)
        return false;
    // The member pointer selects the byte to write, so both flags share one null check and one
    // store.
    Store(c->*field, flag);
    return true;
}

}  // namespace

bool SetChannelSendEnable(const char* name, uint8_t flag)
{
    return SetChannelFlag(ChannelNamed(name), &ChannelRecord::sendEnable, flag);
}

bool SetChannelSendEnableAt(uint32_t index, uint8_t flag)
{
    return SetChannelFlag(ChannelAt(index), &ChannelRecord::sendEnable, flag);
}

// True even when the table has no channels; ChannelAt repeats the bounds and null checks for each
// index.
bool SetAllChannelsSendEnable(uint8_t flag)
{
    for (uint32_t i = 0; i < g_manager.channelCount; ++i)
        SetChannelSendEnableAt(i, flag);
    return true;
}

bool SetChannelValid(const char* name, uint8_t flag)
{
    return SetChannelFlag(ChannelNamed(name), &ChannelRecord::valid, flag);
}

bool SetChannelValidAt(uint32_t index, uint8_t flag)
{
    return SetChannelFlag(ChannelAt(index), &ChannelRecord::valid, flag);
}

bool SetAllChannelsValid(uint8_t flag)
{
    for (uint32_t i = 0; i < g_manager.channelCount; ++i)
        SetChannelValidAt(i, flag);
    return true;
}

bool ClearChannel(const char* name)
{
    ChannelRecord* c = ChannelNamed(name);
    if (!c)
        return false;
    ResetChannel(*c, 0, 0);
    return true;
}

bool ClearChannelAt(uint32_t index)
{
    ChannelRecord* c = ChannelAt(index);
    if (!c)
        return false;
    ResetChannel(*c, 0, 0);
    return true;
}

// Numeric signals take the whole value and byte strings its low byte repeated. The send-enable
// byte is not touched.
bool FillChannel(const char* name, uint32_t value)
{
    ChannelRecord* c = ChannelNamed(name);
    if (!c)
        return false;
    ResetChannel(*c, value, 1);
    return true;
}

bool FillChannelAt(uint32_t index, uint32_t value)
{
    ChannelRecord* c = ChannelAt(index);
    if (!c)
        return false;
    ResetChannel(*c, value, 1);
    return true;
}

// Hands back the stored byte itself, so test it against 0 rather than 1: SetChannelValid stores
// any flag it is given.
uint8_t IsChannelValid(const char* name)
{
    const ChannelRecord* c = ChannelNamed(name);
    return c ? Load(c->valid) : 0;
}

uint8_t IsChannelValidAt(uint32_t index)
{
    const ChannelRecord* c = ChannelAt(index);
    return c ? Load(c->valid) : 0;
}

bool GetChannelFirstSignal(const char* name, uint32_t* index)
{
    const ChannelRecord* c = ChannelNamed(name);
    if (!c || !index)
        return false;
    *index = Load(c->firstSignal);
    return true;
}

bool GetChannelFirstSignalAt(uint32_t channel, uint32_t* index)
{
    const ChannelRecord* c = ChannelAt(channel);
    if (!c || !index)
        return false;
    *index = Load(c->firstSignal);
    return true;
}

bool GetChannelLastSignal(const char* name, uint32_t* index)
{
    const ChannelRecord* c = ChannelNamed(name);
    if (!c || !index)
        return false;
    *index = Load(c->lastSignal);
    return true;
}

bool GetChannelLastSignalAt(uint32_t channel, uint32_t* index)
{
    const ChannelRecord* c = ChannelAt(channel);
    if (!c || !index)
        return false;
    *index = Load(c->lastSignal);
    return true;
}

bool GetChannelSignalCount(const char* name, uint32_t* count)
{
    return SignalCount(ChannelNamed(name), count);
}

bool GetChannelSignalCountAt(uint32_t channel, uint32_t* count)
{
    return SignalCount(ChannelAt(channel), count);
}

void DelayMs(uint32_t ms)
{
    // Elapsed time is summed from wrap-around differences, so a wait across the counter's wrap lasts as
    // long as any other.
    uint32_t last = TickCount32();
    // Needs 64 bits: a 32-bit sum could never exceed an `ms` of 0xFFFFFFFF and the loop would not
    // end.
    uint64_t elapsed = 0;
    while (elapsed <= ms) {
        uint32_t now = TickCount32();
        // From 0xFFFFFFF0 to 0x00000010 the 32-bit difference is 0x20, so 32 ms are added across
        // the wrap.
        elapsed += (uint32_t)(now - last);
        last = now;
    }
    // Passes on the time really spent, which is above `ms`, not the time asked for.
    WaitLogWait((uint32_t)elapsed);
}

// Measures from one fixed start instead of summing steps, and unlike DelayMs passes nothing to
// WaitLogWait.
void WaitUntilElapsed(uint32_t ms)
{
    uint32_t start = TickCount32();
    while (!IsPeriodElapsed(start, TickCount32(), ms)) {
    }
}
