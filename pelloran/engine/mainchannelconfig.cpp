// Counting passes and the channel and signal lines of the channel configuration file.
#include "pelloran/engine/mainchannelconfig.h"

#include <cstring>
#include <vector>

#include "pelloran/engine/configlinereader.h"
#include "pelloran/engine/configmessages.h"
#include "pelloran/engine/linefields.h"
#include "pelloran/common/textnumber.h"

namespace {

// The text limits count bytes without the terminating NUL, so a record field needs one byte more
// than its limit.
enum { CHANNEL_SEPARATORS = 13, SIGNAL_SEPARATORS = 10, CHANNEL_NAME_MAX = 48, SIGNAL_TEXT_MAX = 49,
       TYPE_NAME_FIELD_MAX = 21, INITIAL_TEXT_MAX = 500 };

bool IsSignalLine(const CConfigLineReader& r)
{
    return r.Line()[0] == '@' && !r.StartsWith("@end");
}

// Keyword fields with a fixed set of values match as prefixes, tried in order; -1 when none matches.
int MatchPrefix(const char* field, const char* const* words, int n)
{
    // Text behind the word is ignored, so "SENDING" matches "SEND". An empty field matches none of
    // the words.
    for (int i = 0; i < n; ++i)
        if (strncmp(field, words[i], strlen(words[i])) == 0)
            return i;
    return -1;
}

// Identifier rule: an X among the first eight characters masks its nibble and reads as 0; an X in the
// eighth position also marks the identifier as carrying the node address.
void ReadIdentifier(const char* field, uint32_t* id, uint32_t* mask, uint8_t* nodeAddressed)
{
    // Works on a copy because each X is overwritten with '0' before the number is read.
    char digits[CONFIG_LINE_SIZE];
    strncpy(digits, field, sizeof digits - 1);
    digits[sizeof digits - 1] = 0;
    uint32_t m = 0xFFFFFFFFu;
    for (int p = 0; p < 8 && digits[p]; ++p) {
        if (digits[p] == 'X' || digits[p] == 'x') {
            // Position p counts from the left, so it covers nibble 7 - p. "18FF50XX" clears the
            // two lowest nibbles: the mask becomes 0xFFFFFF00, the digits read "18FF5000", and the
            // X at p = 7 sets the node flag. Without an X there, the flag keeps the value it had.
            m &= ~(0xFu << (4 * (7 - p)));
            digits[p] = '0';
            if (p == 7)
                *nodeAddressed = 1;
        }
    }
    *mask = m;
    *id = HexValue(digits);
}

// Stores a text field, or reports it as too long for its record field.
bool StoreText(const CConfigLineReader& r, const char* label, const char* field, size_t length, size_t max,
               char* out)
{
    if (length > max) {
        ShowConfigError(MSG_TEXT_TOO_LONG, r.Path(), r.LineNumber(), label, field, (int)max);
        return false;
    }
    memcpy(out, field, length);
    out[length] = 0;
    return true;
}

bool CheckSeparators(const CConfigLineReader& r, const CLineFields& f, bool fitted, int expected)
{
    // A line that overflowed the position list counts as having too many commas, whatever number
    // was kept.
    if (!fitted || f.Count() > expected) {
        ShowConfigError(MSG_EXTRA_COMMA, r.Path(), r.LineNumber());
        return false;
    }
    if (f.Count() < expected) {
        ShowConfigError(MSG_MISSING_COMMA, r.Path(), r.LineNumber());
        return false;
    }
    return true;
}

// Working state of one ParseChannelConfig run. The tables and the data area belong to the caller;
// `channel` and `signal` are the indexes of the records being filled. `signalLines` remembers
// where each signal stood, because its layout is checked only at "@end".
struct ParseState {
    const TypeRecord* typeTable;
    ChannelRecord* channels;
    uint32_t channelCount;
    SignalRecord* signals;
    uint32_t signalCount;
    uint8_t* dataArea;
    uint32_t dataSize;
    uint32_t channel = 0;    // channel index; advances at "@end"
    uint32_t signal = 0;     // signal lines taken so far
    uint64_t dataOffset = 0; // running offset in the data area
    std::vector<int> signalLines;
};

// Fills the record at s.channel from fields 1 to 12 and leaves it partly filled when a keyword is
// wrong. The index does not move here, so a second ";CH" line before "@end" writes to the same
// record again. The caller has checked that s.channel is inside the table.
bool ParseChannelLine(const CConfigLineReader& r, ParseState& s)
{
    CLineFields f;
    // Start 1 leaves the leading ';' out of field 0.
    bool fitted = f.Split(r.Line(), 1);
    if (f.Count() == 0)
        return false;  // a line without separators ends the reading without a message
    if (!CheckSeparators(r, f, fitted, CHANNEL_SEPARATORS))
        return false;
    ChannelRecord& c = s.channels[s.channel];
    char field[CONFIG_LINE_SIZE];
    size_t len;

    f.Get(1, field, sizeof field, &len);
    if (len <= CHANNEL_NAME_MAX) {
        memcpy(c.name, field, len);
        c.name[len] = 0;
    }
    f.Get(2, field, sizeof field);
    ReadIdentifier(field, &c.frameId, &c.frameIdMask, &c.nodeAddressed);
    f.Get(3, field, sizeof field);
    c.command = (uint8_t)AtoiValue(field);
    f.Get(4, field, sizeof field);
    ReadIdentifier(field, &c.requestId, &c.requestIdMask, &c.requestNodeAddressed);

    static const char* const directions[] = {"RECV", "SEND"};
    f.Get(5, field, sizeof field);
    int k = MatchPrefix(field, directions, 2);
    if (k < 0) {
        ShowConfigError(MSG_BAD_DIRECTION, r.Path(), r.LineNumber(), field);
        return false;
    }
    // The word's place in the list is stored as the direction, so the list must keep the order of
    // the direction constants.
    c.direction = k;
    f.Get(6, field, sizeof field);
    c.periodMs = (uint32_t)AtoiValue(field);

    static const char* const types[] = {"G", "S", "N", "M", "E"};
    f.Get(7, field, sizeof field);
    k = MatchPrefix(field, types, 5);
    if (k < 0) {
        ShowConfigError(MSG_BAD_FRAME_TYPE, r.Path(), r.LineNumber(), field);
        return false;
    }
    // Here too the list index becomes the stored value; reordering the letters would change the
    // frame type of every channel.
    c.frameType = (uint32_t)k;

    static const char* const orders[] = {"L", "B"};
    f.Get(8, field, sizeof field);
    k = MatchPrefix(field, orders, 2);
    if (k < 0) {
        ShowConfigError(MSG_BAD_BYTE_ORDER, r.Path(), r.LineNumber(), field);
        return false;
    }
    c.byteOrder = k == 0 ? BYTE_ORDER_L : BYTE_ORDER_B;

    f.Get(9, field, sizeof field);
    c.tab = (uint8_t)AtoiValue(field);
    f.Get(10, field, sizeof field);
    c.list = (uint8_t)AtoiValue(field);
    f.Get(11, field, sizeof field);
    c.rows = AtoiValue(field);
    // Marks where this channel's signals begin. The automatic first bit and the check at "@end"
    // both depend on it.
    c.firstSignal = s.signal;

    static const char* const enables[] = {"ENABLE", "DISABLE"};
    f.Get(12, field, sizeof field);
    k = MatchPrefix(field, enables, 2);
    if (k < 0) {
        ShowConfigError(MSG_BAD_SEND_ENABLE, r.Path(), r.LineNumber(), field);
        return false;
    }
    c.sendEnable = k == 0 ? 1 : 0;
    return true;
}

// PCHAR initial value: blank-separated hexadecimal bytes; a token that reaches three characters ends the list.
void StoreByteList(const char* text, uint8_t* out, uint32_t n)
{
    char token[4];
    int tokenLen = 0;
    uint32_t stored = 0;
    for (const char* p = text; *p && stored < n; ++p) {
        if (*p == ' ') {
            // A blank with no token pending is skipped, so several blanks in a row separate like
            // one.
            if (tokenLen) {
                token[tokenLen] = 0;
                out[stored++] = (uint8_t)HexValue(token);
                tokenLen = 0;
            }
            continue;
        }
        token[tokenLen++] = *p;
        // With two-digit bytes this point is not reached: "1A 2B" stores 0x1A at the blank and
        // 0x2B after the loop. "ABC" stores its low byte 0xBC, and whatever follows is dropped.
        if (tokenLen == 3) {
            token[3] = 0;
            out[stored++] = (uint8_t)HexValue(token);
            return;
        }
    }
    if (tokenLen && stored < n) {
        token[tokenLen] = 0;
        out[stored] = (uint8_t)HexValue(token);
    }
}

// For numeric types the value goes into g.value. For STR and PCHAR, g.value already holds the
// signal's offset in the data area, and the quoted text is written there. Text that cannot be
// stored is passed over without a message, leaving the area as it was.
void StoreInitialValue(const char* field, SignalRecord& g, ParseState& s)
{
    uint32_t type = g.dataType;
    if (type != DATATYPE_STR && type != DATATYPE_PCHAR) {
        uint32_t v = (field[0] == '0' && (field[1] == 'x' || field[1] == 'X')) ? HexValue(field + 2)
                                                                                 : (uint32_t)AtoiValue(field);
        // Narrow types keep only their own bits, without sign extension: -1 for an INT8 is stored
        // as 0xFF.
        if (type == DATATYPE_UINT8 || type == DATATYPE_INT8)
            v &= 0xFF;
        else if (type == DATATYPE_UINT16 || type == DATATYPE_INT16)
            v &= 0xFFFF;
        g.value = v;
        return;
    }
    const char* quote = strchr(field, '"');
    if (!quote || field[0] == 0)
        return;
    const char* text = field + 1;
    const char* end = strchr(text, '"');
    if (!end || end - text > INITIAL_TEXT_MAX)
        return;
    uint32_t n = g.lastBit >= g.firstBit ? (uint32_t)(((uint64_t)g.lastBit - g.firstBit + 7) / 8) : 0;
    // The offset is compared first, so the subtraction cannot wrap below zero.
    if (!s.dataArea || g.value > s.dataSize || n > s.dataSize - g.value)
        return;
    uint8_t* out = s.dataArea + g.value;
    std::string t(text, (size_t)(end - text));
    if (type == DATATYPE_STR) {
        // A text that is too long is left out whole, not cut. A shorter one is copied without a
        // NUL, and the bytes behind it keep their content.
        if (t.size() <= n)
            memcpy(out, t.data(), t.size());
    } else {
        StoreByteList(t.c_str(), out, n);
    }
}

// Fills the record at s.signal; the caller advances that index only on success. The order of steps
// matters: bit range, data type and data offset must be set before the initial value is stored,
// because StoreInitialValue reads all of them.
bool ParseSignalLine(const CConfigLineReader& r, ParseState& s)
{
    CLineFields f;
    bool fitted = f.Split(r.Line(), 1);
    if (f.Count() == 0)
        return false;
    if (!CheckSeparators(r, f, fitted, SIGNAL_SEPARATORS))
        return false;
    SignalRecord& g = s.signals[s.signal];
    char field[CONFIG_LINE_SIZE];
    size_t len;

    f.Get(0, field, sizeof field, &len);
    if (!StoreText(r, LABEL_SIGNAL_NAME, field, len, SIGNAL_TEXT_MAX, g.name))
        return false;
    f.Get(1, field, sizeof field, &len);
    if (!StoreText(r, LABEL_DISPLAY_FORMAT, field, len, SIGNAL_TEXT_MAX, g.displayFormat))
        return false;

    // First bit: a field that sorts after five blanks is a number; otherwise the signal follows the
    // previous one (or starts at 0 as the first signal of its channel).
    f.Get(2, field, sizeof field);
    // Digits sort above the blank, so "8" and "  8" count as numbers, while an empty field or one
    // of up to five blanks does not.
    if (strcmp(field, "     ") > 0)
        g.firstBit = (uint32_t)AtoiValue(field);
    else if (s.channel < s.channelCount && s.signal == s.channels[s.channel].firstSignal)
        g.firstBit = 0;
    else
        g.firstBit = s.signal > 0 ? s.signals[s.signal - 1].lastBit + 1 : 0;
    f.Get(3, field, sizeof field);
    int32_t length = AtoiValue(field);
    // The last bit belongs to the signal: first bit 8 and length 16 give 23, and a following
    // signal with a blank first bit starts at 24.
    g.lastBit = g.firstBit + (uint32_t)length - 1;

    static const char* const typeWords[] = {"STR", "UINT8", "INT8", "UINT16", "INT16", "UINT32", "INT32", "PCHAR"};
    f.Get(4, field, sizeof field);
    int type = -1;
    // Types must match the whole field, unlike the prefix keywords, so "STR " with a trailing
    // blank is rejected. The index is stored as the data type and must follow the DATATYPE_
    // constants.
    for (int i = 0; i < 8; ++i)
        if (strcmp(field, typeWords[i]) == 0)
            type = i;
    if (type < 0) {
        ShowConfigError(MSG_BAD_DATA_TYPE, r.Path(), r.LineNumber(), field);
        return false;
    }
    g.dataType = (uint32_t)type;
    g.value = 0;
    if (type == DATATYPE_STR || type == DATATYPE_PCHAR) {
        uint32_t bytes = SignalByteCount(length);
        if (s.dataOffset + bytes > s.dataSize) {  // the file changed between the counting and this pass
            ShowConfigError(MSG_SIGNAL_OUTSIDE, r.Path(), r.LineNumber(), g.name);
            return false;
        }
        // Text signals are packed one behind the other in file order: if the first takes 8 bytes
        // at offset 0, the next one starts at 8.
        g.value = (uint32_t)s.dataOffset;
        s.dataOffset += bytes;
    }
    f.Get(5, field, sizeof field);
    DoubleValue(field, &g.factor);
    f.Get(6, field, sizeof field);
    DoubleValue(field, &g.offset);
    f.Get(7, field, sizeof field);
    StoreInitialValue(field, g, s);

    static const char* const flags[] = {"TRUE", "FALSE"};
    f.Get(8, field, sizeof field);
    int k = MatchPrefix(field, flags, 2);
    if (k < 0) {
        ShowConfigError(MSG_BAD_SAVE_FLAG, r.Path(), r.LineNumber(), field);
        return false;
    }
    g.saveFlag = k == 0 ? 1 : 0;

    f.Get(9, field, sizeof field, &len);
    if (!StoreText(r, LABEL_TYPE_NAME, field, len, TYPE_NAME_FIELD_MAX, g.typeName))
        return false;
    // An empty type name is allowed and skips the lookup.
    if (g.typeName[0]) {
        bool known = false;
        for (int i = 0; i < TYPE_TABLE_SIZE && !known; ++i)
            known = NameFieldEquals(s.typeTable[i].name, sizeof s.typeTable[i].name, g.typeName);
        if (!known) {
            ShowConfigError(MSG_BAD_TYPE_NAME, r.Path(), r.LineNumber(), g.typeName);
            return false;
        }
    }
    s.signalLines[s.signal] = r.LineNumber();
    return true;
}

// At "@end": the channel's signals must lie inside the frame buffer that their lengths size, and a G or
// E sequence must fit the received-frame map.
bool CheckChannelLayout(const CConfigLineReader& r, ParseState& s)
{
    const ChannelRecord& c = s.channels[s.channel];
    uint32_t first = c.firstSignal, last = c.lastSignal;
    // A channel without signal lines has its last index one below its first: with firstSignal 5,
    // "@end" sets lastSignal to 4.
    if (last + 1u == first || first > last || last >= s.signal)
        return true;  // no signal lines (or none of this parse): an empty channel
    uint64_t bits = 0;
    // The buffer is sized from the sum of the signal lengths, not from the highest bit, so a gap
    // between signals can push a later one outside.
    for (uint32_t i = first; i <= last; ++i)
        bits += (uint64_t)s.signals[i].lastBit - s.signals[i].firstBit + 1;
    uint64_t size = FrameBufferSize(c.frameType, bits);
    for (uint32_t i = first; i <= last; ++i) {
        const SignalRecord& g = s.signals[i];
        // The last bit is inclusive and must stay below the bit count: a buffer of 8 bytes admits
        // bits 0 to 63.
        if (g.lastBit < g.firstBit || (uint64_t)g.lastBit >= size * 8) {
            ShowConfigError(MSG_SIGNAL_OUTSIDE, r.Path(), s.signalLines[i], g.name);
            return false;
        }
    }
    // A G frame accounts for 4 bytes of the buffer and an E frame for 6, so 24 bytes make 6 or 4
    // frames. Other types get 0 and pass the limit.
    uint64_t frames = c.frameType == FRAME_G ? size / 4 : c.frameType == FRAME_E ? size / 6 : 0;
    if (frames > MAX_SEQUENCE_FRAMES) {
        ShowConfigError(MSG_TOO_MANY_FRAMES, r.Path(), r.LineNumber(), c.name, (int)MAX_SEQUENCE_FRAMES);
        return false;
    }
    return true;
}

}  // namespace

// Selects lines by the same tests as ParseChannelConfig, Directive() before Skipping(). The count
// sizes the channel table, so the two must change together.
uint32_t CountChannels(const char* path)
{
    CConfigLineReader r(path);
    uint32_t n = 0;
    while (r.Next())
        if (!r.Directive() && !r.Skipping() && r.StartsWith(";CH"))
            ++n;
    return n;
}

uint32_t CountSignals(const char* path)
{
    CConfigLineReader r(path);
    uint32_t n = 0;
    while (r.Next())
        if (!r.Directive() && !r.Skipping() && IsSignalLine(r))
            ++n;
    return n;
}

// Adds up the same byte counts that ParseSignalLine later hands out as offsets. Lines with a wrong
// number of separators are not reported here; the parsing pass does that.
uint32_t CountDataBytes(const char* path)
{
    CConfigLineReader r(path);
    uint64_t total = 0;
    char field[CONFIG_LINE_SIZE];
    while (r.Next()) {
        if (r.Directive() || r.Skipping() || !IsSignalLine(r))
            continue;
        CLineFields f;
        f.Split(r.Line(), 1);
        if (f.Count() == 0)
            return 0;
        if (f.Get(4, field, sizeof field) && (strcmp(field, "STR") == 0 || strcmp(field, "PCHAR") == 0) &&
            f.Get(3, field, sizeof field))
            total += SignalByteCount(AtoiValue(field));
    }
    // Caps the sum, since plain truncation to 32 bits could turn a huge total into a small size.
    return total > 0xFFFFFFFFu ? 0xFFFFFFFFu : (uint32_t)total;
}

// Reads the file once and keeps the open channel in `ParseState`: ";CH" fills its record, "@"
// lines add signals, and "@end" closes it. The first failing line ends the loop, and records
// filled up to then stay in the caller's tables.
int ParseChannelConfig(const TypeRecord* typeTable, const char* path, ChannelRecord* channels, uint32_t channelCount,
                       SignalRecord* signals, uint32_t signalCount, uint8_t* dataArea, uint32_t dataSize,
                       uint32_t* channelsCompleted)
{
    ParseState s{typeTable, channels, channelCount, signals, signalCount, dataArea, dataSize};
    // Cleared before the early return, so a file that does not open reports no completed channel.
    if (channelsCompleted)
        *channelsCompleted = 0;
    CConfigLineReader r(path);
    if (!r.IsOpen() || !typeTable)
        return 0;
    s.signalLines.assign(signalCount, 0);
    int result = 1;
    while (r.Next()) {
        if (r.Directive() || r.Skipping())
            continue;
        // Must be tested before the general '@' case, or "@end" would be parsed as a signal line.
        if (r.StartsWith("@end")) {
            // The file may have grown since it was counted. Channels beyond the table are passed
            // over, here and at ";CH".
            if (s.channel >= channelCount)
                continue;
            // Set before CheckChannelLayout, which reads it to find the channel's signals.
            channels[s.channel].lastSignal = s.signal - 1;
            if (!CheckChannelLayout(r, s)) {
                result = 0;
                break;
            }
            // Advances only after the layout check, so a channel that fails it is not counted as
            // completed.
            ++s.channel;
        } else if (r.StartsWith(";CH")) {
            if (s.channel >= channelCount)
                continue;
            if (s.channel >= MAX_CHANNELS) {
                ShowConfigError(MSG_TOO_MANY_CHANNELS, r.Path(), r.LineNumber(), (int)MAX_CHANNELS);
                result = 0;
                break;
            }
            if (!ParseChannelLine(r, s)) {
                result = 0;
                break;
            }
        } else if (r.Line()[0] == '@') {
            // Signals beyond the counted number are ignored, so the signal table and `signalLines`
            // are not overrun.
            if (s.signal >= signalCount)
                continue;
            if (!ParseSignalLine(r, s)) {
                result = 0;
                break;
            }
            ++s.signal;
        }
    }
    // Also reached after a stop, so the caller learns how many leading records are complete.
    if (channelsCompleted)
        *channelsCompleted = s.channel;
    return result;
}
