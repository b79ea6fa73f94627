/*
 * Turns a GBK text of channel blocks into two flat lists, m_channels and m_signals, and stops at
 * the first line it cannot accept. Parse cuts the text into pieces, collects the type names in a
 * first pass and builds the channels in a second. A ";CH" line opens a channel, "@" lines append
 * signals to it and "@end" closes it, with m_channelOpen enforcing that order. After a failure the
 * lists may hold part of the text, so they count only when the result is true.
 */
#include "tools/devsim/channelconfig.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "tools/devsim/textcodec.h"

namespace {

// The program reads lines into a 300-byte buffer: a longer line comes in pieces of 299 bytes, and every
// piece counts as a line of its own.
std::vector<std::string> ReadPieces(const std::string& text)
{
    std::vector<std::string> pieces;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t take = 0;
        // The newline stays at the end of its piece and counts toward the 299 bytes. At least one
        // byte is taken each time, so no piece is empty and line[0] can be read later.
        while (take < 299 && pos + take < text.size()) {
            take++;
            if (text[pos + take - 1] == '\n')
                break;
        }
        pieces.push_back(text.substr(pos, take));
        pos += take;
    }
    return pieces;
}

bool StartsWith(const std::string& s, const char* key)
{
    return s.compare(0, strlen(key), key) == 0;
}

// Fields from `start`, each ended by a "," or a full-width comma (GBK A3 AC); text after the last
// separator belongs to no field.
std::vector<std::string> CutFields(const std::string& line, size_t start, int* separators)
{
    // The last field needs its separator too: "@A,B" yields one field, "A", and a count of 1. The
    // callers test that count before indexing, as it equals the number of fields.
    std::vector<std::string> fields;
    size_t fieldStart = start;
    *separators = 0;
    for (size_t i = 0; i < line.size(); i++) {
        size_t width = 0;
        if (line[i] == ',')
            width = 1;
        else if ((unsigned char)line[i] == 0xA3 && i + 1 < line.size() && (unsigned char)line[i + 1] == 0xAC)
            width = 2;
        if (!width)
            continue;
        (*separators)++;
        fields.push_back(i >= fieldStart ? line.substr(fieldStart, i - fieldStart) : std::string());
        fieldStart = i + width;
        i += width - 1;
    }
    return fields;
}

// Identifier of 8 hex digits where X stands for a nibble that the mask leaves out.
bool ParseIdentifier(const std::string& field, uint32_t* id, uint32_t* mask, bool* nodeAddressed)
{
    std::string digits = field;
    *mask = 0xFFFFFFFF;
    *nodeAddressed = false;
    // Position p counts from the highest nibble: in "18F2FAXX" the two X clear mask bits 4-7 and
    // 0-3, giving id 0x18F2FA00 and mask 0xFFFFFF00. An X in the last place also marks the
    // identifier as node-addressed.
    for (size_t p = 0; p < 8 && p < digits.size(); p++) {
        if (digits[p] == 'X' || digits[p] == 'x') {
            *mask &= ~(0xFu << (4 * (7 - p)));
            digits[p] = '0';
            if (p == 7)
                *nodeAddressed = true;
        }
    }
    const char* s = digits.c_str();
    while (*s == ' ' || *s == '\t')
        s++;
    if (!isxdigit((unsigned char)*s))
        return false;
    *id = (uint32_t)strtoul(s, nullptr, 16);
    return true;
}

bool ParseDouble(const std::string& field, double* value)
{
    return sscanf(field.c_str(), "%lf", value) == 1;
}

std::string Shown(const std::string& gbk)
{
    return "\"" + textcodec::GbkToUtf8(gbk) + "\"";
}

// The position in this list becomes the signal's dataType and is compared with TYPE_STR, TYPE_INT8
// and TYPE_INT16, so the order has to match those constants.
const char* const kDataTypes[] = {"STR", "UINT8", "INT8", "UINT16", "INT16", "UINT32", "INT32", "PCHAR"};

}  // namespace

// Rounds the bits up to whole frames and returns the payload bytes these carry: 4 a frame for G, 6
// for S and E, 8 for M. 33 bits in a G channel need (33 + 31) / 32 = 2 frames, so 8 bytes; a type
// without a case gets 8 whatever the bits.
uint32_t CChannelConfig::BufferSizeFor(int frameType, uint32_t bits)
{
    switch (frameType) {
    case FRAME_G: return (bits + 31) / 32 * 4;
    case FRAME_S: return (bits + 47) / 48 * 6;
    case FRAME_E: return (bits + 47) / 48 * 6;
    case FRAME_M: return (bits + 63) / 64 * 8;
    default: return 8;
    }
}

// The number is that of the piece, not of the line in an editor: a 400-byte line makes two pieces,
// so numbers after it are one higher.
std::string CChannelConfig::Where(int number) const
{
    return m_path + ":" + std::to_string(number) + ": ";
}

bool CChannelConfig::Load(const std::string& path, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        m_path = path;
        m_channels.clear();
        m_signals.clear();
        *error = path + ": cannot open the channel configuration";
        return false;
    }
    std::stringstream all;
    all << in.rdbuf();
    return Parse(all.str(), path, error);
}

bool CChannelConfig::Parse(const std::string& text, const std::string& path, std::string* error)
{
    m_path = path;
    m_channels.clear();
    m_signals.clear();
    m_typeNames.clear();
    m_channelOpen = false;
    std::vector<std::string> lines = ReadPieces(text);

    // Type definitions count wherever they stand, blocks or not, and before any signal names one.
    for (const std::string& line : lines) {
        if (line[0] != '&' || StartsWith(line, "&end"))
            continue;
        int separators = 0;
        std::vector<std::string> fields = CutFields(line, 1, &separators);
        if (separators > 0)
            m_typeNames.push_back(fields[0]);
    }

    // The # lines are handled before the skip test, so that an "#if 0" inside a skipped block
    // raises the depth and the closing "#endif" is seen at all.
    int skipDepth = 0;
    bool ifOne = false;
    for (size_t i = 0; i < lines.size(); i++) {
        const std::string& line = lines[i];
        int number = (int)i + 1;
        if (StartsWith(line, "#if 0")) {
            skipDepth++;
            continue;
        }
        if (StartsWith(line, "#if 1")) {
            ifOne = true;
            continue;
        }
        if (StartsWith(line, "#endif")) {
            if (!ifOne)
                skipDepth--;
            ifOne = false;
            continue;
        }
        if (skipDepth != 0)
            continue;
        // "@end" is tested before "@" because it would otherwise be parsed as a signal line.
        // Pieces with none of these marks are passed over.
        bool ok = true;
        if (StartsWith(line, "@end"))
            ok = CloseChannel(number, error);
        else if (StartsWith(line, ";CH"))
            ok = ParseChannelLine(line, number, error);
        else if (line[0] == '@')
            ok = ParseSignalLine(line, number, error);
        if (!ok)
            return false;
    }
    // Without its "@end" the last channel would have no signal count or payload size and would
    // have missed the checks of CloseChannel. The error names the channel's own line.
    if (m_channelOpen) {
        *error = Where(m_channels.back().line) + "channel " + Shown(m_channels.back().name) + " has no @end line";
        return false;
    }
    return true;
}

bool CChannelConfig::ParseChannelLine(const std::string& line, int number, std::string* error)
{
    if (m_channelOpen) {
        *error = Where(number) + "channel line before the @end of channel " + Shown(m_channels.back().name);
        return false;
    }
    int separators = 0;
    std::vector<std::string> f = CutFields(line, 1, &separators);
    if (separators != 13) {
        *error = Where(number) + "a channel line needs 13 commas, this one has " + std::to_string(separators);
        return false;
    }
    ConfigChannel c;
    c.line = number;
    c.name = f[1];
    if (c.name.size() > 48) {
        *error = Where(number) + "channel name longer than 48 bytes";
        return false;
    }
    bool requestAddressed = false;
    uint32_t requestMask = 0;
    if (!ParseIdentifier(f[2], &c.frameId, &c.frameIdMask, &c.nodeAddressed)) {
        *error = Where(number) + "frame identifier " + Shown(f[2]) + " is not hexadecimal";
        return false;
    }
    c.command = (uint8_t)atoi(f[3].c_str());
    if (!ParseIdentifier(f[4], &c.requestId, &requestMask, &requestAddressed)) {
        *error = Where(number) + "request identifier " + Shown(f[4]) + " is not hexadecimal";
        return false;
    }
    if (StartsWith(f[5], "RECV"))
        c.direction = DIR_RECV;
    else if (StartsWith(f[5], "SEND"))
        c.direction = DIR_SEND;
    else {
        *error = Where(number) + "direction " + Shown(f[5]) + " is neither RECV nor SEND";
        return false;
    }
    c.periodMs = (uint32_t)atoi(f[6].c_str());
    // The index of the letter becomes frameType, so this order has to match the FRAME_ constants
    // in the switch of BufferSizeFor. Just the first character of the field counts.
    static const char kTypes[] = "GSNME";
    c.frameType = -1;
    for (int t = 0; t < 5 && c.frameType < 0; t++)
        if (!f[7].empty() && f[7][0] == kTypes[t])
            c.frameType = t;
    if (c.frameType < 0) {
        *error = Where(number) + "frame type " + Shown(f[7]) + " is none of G, S, N, M, E";
        return false;
    }
    if (StartsWith(f[8], "L"))
        c.littleOrder = true;
    else if (StartsWith(f[8], "B"))
        c.littleOrder = false;
    else {
        *error = Where(number) + "byte order " + Shown(f[8]) + " is neither L nor B";
        return false;
    }
    if (StartsWith(f[12], "ENABLE"))
        c.sendEnable = true;
    else if (StartsWith(f[12], "DISABLE"))
        c.sendEnable = false;
    else {
        *error = Where(number) + "send enable " + Shown(f[12]) + " is neither ENABLE nor DISABLE";
        return false;
    }
    // Signals of all channels share one list; the channel owns the run that starts here, and
    // CloseChannel works out its length.
    c.firstSignal = (int)m_signals.size();
    m_channels.push_back(c);
    m_channelOpen = true;
    return true;
}

// Appends one signal to the channel opened last. The push comes at the very end, so during the
// checks m_signals.back() is still the previous signal, whose last bit a blank first-bit field
// follows.
bool CChannelConfig::ParseSignalLine(const std::string& line, int number, std::string* error)
{
    if (!m_channelOpen) {
        *error = Where(number) + "signal line outside a channel (no ;CH line before it)";
        return false;
    }
    int separators = 0;
    std::vector<std::string> f = CutFields(line, 1, &separators);
    if (separators != 10) {
        *error = Where(number) + "a signal line needs 10 commas, this one has " + std::to_string(separators);
        return false;
    }
    const ConfigChannel& channel = m_channels.back();
    ConfigSignal s;
    s.line = number;
    s.name = f[0];
    s.displayFormat = f[1];
    if (s.name.size() > 49 || s.displayFormat.size() > 49) {
        *error = Where(number) + "signal name or display format longer than 49 bytes";
        return false;
    }
    // A first-bit field that does not sort after five blanks (empty, or blanks only) follows on from
    // the previous signal of the channel.
    if (f[2].compare("     ") > 0)
        s.firstBit = (uint32_t)atoi(f[2].c_str());
    else if ((int)m_signals.size() == channel.firstSignal)
        s.firstBit = 0;
    else
        s.firstBit = m_signals.back().lastBit + 1;
    int length = atoi(f[3].c_str());
    if (length <= 0) {
        *error = Where(number) + "signal length " + Shown(f[3]) + " is not a positive number of bits";
        return false;
    }
    // Both ends are inclusive: 16 bits from bit 8 end at 23, and a next signal without a first bit
    // starts at 24.
    s.lastBit = s.firstBit + (uint32_t)length - 1;
    s.dataType = -1;
    for (int t = 0; t < 8; t++)
        if (f[4] == kDataTypes[t])
            s.dataType = t;
    if (s.dataType < 0) {
        *error = Where(number) + "data type " + Shown(f[4]) +
                 " is none of STR, UINT8, INT8, UINT16, INT16, UINT32, INT32, PCHAR";
        return false;
    }
    if (!s.IsBytes() && length > 32) {
        *error = Where(number) + "a numeric signal holds at most 32 bits";
        return false;
    }
    if (!ParseDouble(f[5], &s.factor) || !ParseDouble(f[6], &s.offset)) {
        *error = Where(number) + "factor or offset is not a number";
        return false;
    }

    const std::string& init = f[7];
    if (!s.IsBytes()) {
        uint64_t v;
        if (init.size() > 1 && init[0] == '0' && (init[1] == 'x' || init[1] == 'X'))
            v = strtoull(init.c_str() + 2, nullptr, 16);
        else
            v = (uint64_t)strtoll(init.c_str(), nullptr, 10);
        // The width comes from the data type, not from the signal's length. Negative values are
        // kept as the bit pattern of that width: -1 becomes 0xFF for INT8 and 0xFFFF for INT16.
        // Width 32 is split off because shifting 1u by 32 is undefined.
        int width = s.dataType <= TYPE_INT8 ? 8 : s.dataType <= TYPE_INT16 ? 16 : 32;
        s.initialValue = width == 32 ? (uint32_t)v : (uint32_t)(v & ((1u << width) - 1));
    } else if (init.find('"') != std::string::npos) {
        size_t n = (s.lastBit - s.firstBit + 7) / 8;
        // A comma inside the quotes would count as a separator and fail the check for 10, so the
        // text cannot hold one. A field without any quote leaves initialBytes empty and is no
        // error.
        size_t close = init.find('"', 1);
        std::string text = close == std::string::npos ? std::string() : init.substr(1, close - 1);
        if (close == std::string::npos || close > 501) {
            *error = Where(number) + "initial text has no closing quote";
            return false;
        }
        if (s.dataType == TYPE_STR) {
            if (text.size() > n) {
                *error = Where(number) + "initial text longer than the signal's " + std::to_string(n) + " bytes";
                return false;
            }
            s.initialBytes.assign(text.begin(), text.end());
        } else {
            // Hexadecimal byte values separated by blanks; a token of three characters ends the list.
            std::string token;
            // The loop goes one step past the text so that the last token is stored as well: "01
            // 2A" gives 0x01 at the blank and 0x2A at the end. Values beyond n are ignored,
            // whereas STR text that is too long is refused.
            for (size_t i = 0; i <= text.size() && s.initialBytes.size() < n; i++) {
                bool end = i == text.size();
                if (!end && text[i] != ' ') {
                    token += text[i];
                    if (token.size() < 3)
                        continue;
                    s.initialBytes.push_back((uint8_t)strtoul(token.c_str(), nullptr, 16));
                    break;
                }
                if (!token.empty())
                    s.initialBytes.push_back((uint8_t)strtoul(token.c_str(), nullptr, 16));
                token.clear();
            }
        }
    }
    if (StartsWith(f[8], "TRUE"))
        s.save = true;
    else if (StartsWith(f[8], "FALSE"))
        s.save = false;
    else {
        *error = Where(number) + "save flag " + Shown(f[8]) + " is neither TRUE nor FALSE";
        return false;
    }
    s.typeName = f[9];
    if (!s.typeName.empty()) {
        bool known = false;
        for (const std::string& t : m_typeNames)
            known = known || t == s.typeName;
        if (!known) {
            *error = Where(number) + "type " + Shown(s.typeName) + " is not defined by any & line";
            return false;
        }
    }
    m_signals.push_back(s);
    return true;
}

// Fixes what depends on the whole block: the signal count first, because the loops run over it,
// then the payload size, which the checks use. A channel without signals is accepted with a count
// of 0.
bool CChannelConfig::CloseChannel(int number, std::string* error)
{
    if (!m_channelOpen) {
        *error = Where(number) + "@end without a channel line before it";
        return false;
    }
    m_channelOpen = false;
    ConfigChannel& c = m_channels.back();
    c.signalCount = (int)m_signals.size() - c.firstSignal;
    uint32_t bits = 0;
    for (int i = c.firstSignal; i < c.firstSignal + c.signalCount; i++)
        bits += m_signals[i].Length();
    c.bufferSize = BufferSizeFor(c.frameType, bits);
    if (c.frameType == FRAME_S && bits > 48) {
        *error = Where(c.line) + "S channel " + Shown(c.name) + " carries " + std::to_string(bits) +
                 " bits; one S frame holds 48";
        return false;
    }
    // 4096 / 4 and 6144 / 6 are both 1024 frames.
    if ((c.frameType == FRAME_G || c.frameType == FRAME_E) && c.bufferSize > (c.frameType == FRAME_G ? 4096u : 6144u)) {
        *error = Where(c.line) + "channel " + Shown(c.name) + " needs more than 1024 frames";
        return false;
    }
    // The payload is sized by the sum of the lengths, so gaps are not covered: a G channel whose
    // one signal has 8 bits from bit 40 gets 4 bytes, and the signal's last bit, 47, lies beyond
    // bit 31.
    for (int i = c.firstSignal; i < c.firstSignal + c.signalCount; i++) {
        if (m_signals[i].lastBit >= c.bufferSize * 8) {
            *error = Where(m_signals[i].line) + "signal " + Shown(m_signals[i].name) + " reaches beyond the " +
                     std::to_string(c.bufferSize) + "-byte payload of its channel";
            return false;
        }
    }
    return true;
}
