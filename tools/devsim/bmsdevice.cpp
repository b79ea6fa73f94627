/*
 * Plays the device side of a CAN link described by a configuration: it takes the program's writes
 * to SEND channels and sends the RECV channels on request or on a timer. ParseLine reads the
 * setup, where the configuration must be loaded before a line that names a channel or signal, and
 * Finish completes it. After that OnFrame decodes what arrives and queues answers and echoes with
 * a due time, and Tick sends or applies what is due. Values pass through ToRaw and ToPhysical
 * between physical units and payload bits. The state arrays share the configuration's channel and
 * signal indexes.
 */
#include "tools/devsim/bmsdevice.h"

#include <algorithm>

#include <cmath>
#include <cstdio>

#include "tools/devsim/bitfield.h"
#include "tools/devsim/framecodec.h"
#include "tools/devsim/framerate.h"
#include "tools/devsim/textcodec.h"
#include "tools/devsim/words.h"

namespace {

// Glob with '*' only, over bytes (names are GBK). Iterative, going back only to the last star: patterns
// with many stars stay linear in the text instead of trying every split.
bool Matches(const char* pattern, const char* text)
{
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*text) {
        if (*pattern == '*') {
            star = pattern++;
            resume = text;
        } else if (*pattern == *text) {
            pattern++;
            text++;
        } else if (star) {
            // After a mismatch the last star swallows one more byte and the rest of the pattern
            // starts over. With "*ab" on "aab", the first try fails at the second a, and the retry
            // from there matches.
            pattern = star + 1;
            text = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        pattern++;
    return *pattern == 0;
}

std::string Shown(const std::string& gbk)
{
    return "\"" + textcodec::GbkToUtf8(gbk) + "\"";
}

// Width of the number type, which can differ from the length of the signal's bit field. The
// conversions take the smaller of the two as the width that holds the sign.
int TypeWidth(int dataType)
{
    switch (dataType) {
    case TYPE_UINT8:
    case TYPE_INT8: return 8;
    case TYPE_UINT16:
    case TYPE_INT16: return 16;
    default: return 32;
    }
}

// The bytes FE and 01 give "FE 01"; with n at 0 the result is empty. The buffer holds exactly a
// space, two digits and the terminator.
std::string Hex(const uint8_t* d, int n)
{
    std::string s;
    char b[4];
    for (int i = 0; i < n; i++) {
        snprintf(b, sizeof b, i ? " %02X" : "%02X", d[i]);
        s += b;
    }
    return s;
}

}  // namespace

CBmsDevice::CBmsDevice(const std::string& name, const std::string& configOverride, int addressOverride)
    : CDevice("bms", name), m_configOverride(configOverride), m_addressOverride(addressOverride)
{
    // A negative override means none was given. With one in force, ParseLine still checks an
    // address line but does not apply it.
    if (addressOverride >= 0)
        m_address = (uint8_t)addressOverride;
}

std::string CBmsDevice::ChannelName(int index) const
{
    return textcodec::GbkToUtf8(m_config.Channels()[index].name);
}

bool CBmsDevice::LoadConfig(const std::string& path, std::string* error)
{
    // Echo rules and channel gates hold indexes into the loaded configuration, so a second one
    // must not replace it.
    if (m_configLoaded) {
        *error = "the device has its configuration already";
        return false;
    }
    if (!m_config.Load(path, error))
        return false;
    m_configLoaded = true;
    const std::vector<ConfigChannel>& channels = m_config.Channels();
    m_channels.assign(channels.size(), ChannelState());
    m_assemblers.clear();
    m_assemblers.reserve(channels.size());
    for (size_t i = 0; i < channels.size(); i++) {
        const ConfigChannel& c = channels[i];
        // RECV channels get an assembler too, although OnFrame feeds those of SEND channels alone,
        // so that one index fits both lists.
        m_assemblers.emplace_back(c);
        ChannelState& st = m_channels[i];
        if (c.direction != DIR_RECV) {
            st.mode = OFF;
            continue;
        }
        // The program requests G, S and E channels unless their period is 2; everything else the
        // device sends by itself, at the configured period (1 s when that is no period).
        bool requested = (c.frameType == FRAME_G || c.frameType == FRAME_S || c.frameType == FRAME_E) && c.periodMs != 2;
        st.mode = requested ? ON_REQUEST : PERIODIC;
        st.period = c.periodMs > 2 ? c.periodMs / 1000.0 : 1.0;
        st.nextDue = 0.005 * i;  // spread the periodic channels over the first milliseconds
    }
    // A negative time marks a channel that the program has not written yet; Tick tests for it
    // before it measures the age of a write.
    m_lastWrite.assign(m_config.Channels().size(), -1.0);
    m_signals.assign(m_config.Signals().size(), SignalState());
    m_written.assign(m_config.Signals().size(), 0.0);
    m_writtenRaw.assign(m_config.Signals().size(), 0);
    for (size_t i = 0; i < m_signals.size(); i++) {
        const ConfigSignal& s = m_config.Signals()[i];
        m_signals[i].source =
            s.IsBytes() ? CValueSource::Bytes(s.initialBytes) : CValueSource::Constant((double)s.initialValue, true);
        // Gives an echo's condition on a SEND signal a value to compare with before the first
        // write arrives.
        if (!s.IsBytes())
            m_written[i] = ToPhysical(s, s.initialValue);
    }
    return true;
}

bool CBmsDevice::NeedConfig(std::string* error) const
{
    if (!m_configLoaded)
        *error = "a 'config PATH' line must come before this line";
    return m_configLoaded;
}

// Compares the name bytes as they stand, without patterns. Of two channels with the same name the
// first wins, and -1 means none.
int CBmsDevice::FindChannel(const std::string& name) const
{
    for (size_t i = 0; i < m_config.Channels().size(); i++)
        if (m_config.Channels()[i].name == name)
            return (int)i;
    return -1;
}

int CBmsDevice::FindSignal(const std::string& name) const
{
    for (size_t i = 0; i < m_config.Signals().size(); i++)
        if (m_config.Signals()[i].name == name)
            return (int)i;
    return -1;
}

void CBmsDevice::SetRaw(int signal, uint32_t raw)
{
    if (signal < 0 || (size_t)signal >= m_signals.size())
        return;
    // A raw pattern of a signed signal stands for a negative value when its top bit is set.
    const ConfigSignal& s = m_config.Signals()[signal];
    double value = raw;
    if (s.IsSigned()) {
        // An 8-bit signed signal with raw 0xFE has top = 128 and bits = 254, so the value becomes
        // 254 - 256 = -2.
        int width = (int)s.Length() < TypeWidth(s.dataType) ? (int)s.Length() : TypeWidth(s.dataType);
        uint64_t top = 1ull << (width - 1);
        uint64_t bits = width >= 32 ? raw : (raw & ((1ull << width) - 1));
        value = bits & top ? (double)bits - (double)(top << 1) : (double)bits;
    }
    // Marked as raw, so ToRaw leaves out the factor and offset when the payload is built.
    m_signals[signal].source = CValueSource::Constant(value, true);
    m_signals[signal].k = 0;
}

// Goes channel by channel because the direction belongs to the channel, not to the signal. With
// recvOnly a pattern that fits both directions gives its RECV signals and passes over the SEND
// ones; the error is set when nothing is left. The order of the result decides the k that Assign
// hands out.
std::vector<int> CBmsDevice::FindSignals(const std::string& pattern, bool recvOnly, std::string* error) const
{
    std::vector<int> found;
    bool sendMatched = false;
    for (const ConfigChannel& c : m_config.Channels()) {
        for (int i = c.firstSignal; i < c.firstSignal + c.signalCount; i++) {
            if (!Matches(pattern.c_str(), m_config.Signals()[i].name.c_str()))
                continue;
            if (recvOnly && c.direction != DIR_RECV)
                sendMatched = true;
            else
                found.push_back(i);
        }
    }
    if (found.empty())
        *error = sendMatched ? "signal " + Shown(pattern) + " belongs to a SEND channel: the program sends it, not the device"
                             : "no signal of the configuration is named " + Shown(pattern);
    return found;
}

// Shared by setup lines (nameAt 0) and the set command (nameAt 1). With apply false it makes all
// the checks and changes nothing.
bool CBmsDevice::Assign(const std::vector<std::string>& w, size_t nameAt, bool apply, std::string* error)
{
    if (!NeedConfig(error))
        return false;
    if (w.size() < nameAt + 3 || w[nameAt + 1] != "=") {
        *error = "expected SIGNAL = VALUE-SOURCE";
        return false;
    }
    std::vector<int> targets = FindSignals(w[nameAt], true, error);
    if (targets.empty())
        return false;
    CValueSource source;
    if (!CValueSource::Parse(w, nameAt + 2, &source, error))
        return false;
    // All the targets are checked before the first is changed, so a pattern that also hits a
    // signal of the wrong kind leaves every signal as it was.
    for (int i : targets) {
        const ConfigSignal& s = m_config.Signals()[i];
        if (s.IsBytes() != source.IsBytes()) {
            *error = "signal " + Shown(s.name) + (s.IsBytes() ? " holds bytes: give it text or bytes"
                                                             : " is a number: text and bytes do not fit it");
            return false;
        }
    }
    if (apply) {
        // A pattern that matches three signals gives them k = 0, 1 and 2, which goes to the
        // source's Value on each read along with the time.
        uint32_t k = 0;
        for (int i : targets) {
            m_signals[i].source = source;
            m_signals[i].k = k++;
        }
    }
    return true;
}

bool CBmsDevice::ParseEcho(const std::vector<std::string>& w, std::string* error)
{
    // echo A -> B [map V:W ...] [after DURATION | never] [if SIGNAL = V]
    if (!NeedConfig(error))
        return false;
    if (w.size() < 4 || w[2] != "->") {
        *error = "expected echo SIGNAL -> SIGNAL [map V:W ...] [after DURATION | never] [if SIGNAL = VALUE]";
        return false;
    }
    std::vector<int> from = FindSignals(w[1], false, error);
    if (from.empty())
        return false;
    std::vector<int> to = FindSignals(w[3], true, error);
    if (to.empty())
        return false;
    // The names may be patterns, so either search can return several signals.
    if (from.size() != 1 || to.size() != 1) {
        *error = "echo takes one signal on each side";
        return false;
    }
    // Until the options say otherwise: no delay, no condition (gate -1), and width 0, which makes
    // Tick replace the whole value instead of some of its bits.
    EchoRule rule = {from[0], to[0], 0.0, false, -1, 0.0, CEchoMap(), 0, 0};
    size_t options = 4;
    if (w.size() > 4 && w[4] == "bits") {
        double shift = -1, width = 0;
        // The comparisons with the values cast to int turn away fractions such as 1.5. "bits 8 4"
        // passes and puts the lowest 4 bits of the written raw value at bits 8 to 11 of the
        // target.
        if (w.size() < 7 || !words::Number(w[5], &shift) || !words::Number(w[6], &width) || shift < 0 || width < 1 ||
            shift + width > 32 || shift != (int)shift || width != (int)width) {
            *error = "expected 'bits SHIFT WIDTH' inside 32 bits after the two signals";
            return false;
        }
        if (m_config.Signals()[rule.to].IsBytes() || m_config.Signals()[rule.from].IsBytes()) {
            *error = "an echo's bits take number signals";
            return false;
        }
        rule.shift = (int)shift;
        rule.width = (int)width;
        options = 7;
    }
    if (w.size() > options && w[options] == "map" && !rule.map.Parse(w, options + 1, &options, error))
        return false;
    size_t end = w.size();
    // Finds where the condition starts, so that the words between options and end can be checked
    // alone. In "echo A -> B after 50ms if C = 1" options is 4 and end is 6, which leaves the two
    // words "after 50ms".
    for (size_t i = options; i < w.size(); i++) {
        if (w[i] != "if")
            continue;
        end = i;
        if (w.size() != i + 4 || w[i + 2] != "=" || !words::Number(w[i + 3], &rule.gateValue)) {
            *error = "expected 'if SIGNAL = VALUE' at the end of the echo";
            return false;
        }
        std::vector<int> gate = FindSignals(w[i + 1], false, error);
        if (gate.empty())
            return false;
        if (gate.size() != 1 || m_config.Signals()[gate[0]].IsBytes()) {
            *error = "an echo's 'if' takes one number signal";
            return false;
        }
        rule.gate = gate[0];
        break;
    }
    if (end == options + 1 && w[options] == "never") {
        rule.never = true;
    } else if (end == options + 2 && w[options] == "after") {
        if (!words::Duration(w[options + 1], &rule.delay)) {
            *error = "expected a delay with a unit (ms, s, min), not \"" + w[options + 1] + "\"";
            return false;
        }
    } else if (end != options) {
        *error = "expected 'after DURATION', 'never' or 'if SIGNAL = VALUE' after the two signals";
        return false;
    }
    // A pending echo is applied either as bytes or as a number, with no conversion between the
    // two.
    if (m_config.Signals()[rule.from].IsBytes() != m_config.Signals()[rule.to].IsBytes()) {
        *error = "echo between a number and a text or byte signal";
        return false;
    }
    if (!rule.map.Empty() && m_config.Signals()[rule.from].IsBytes()) {
        *error = "an echo's map takes number signals";
        return false;
    }
    // The rule is stored after the last check, so a rejected line leaves no rule behind.
    m_echoes.push_back(rule);
    return true;
}

bool CBmsDevice::ParseLine(const std::vector<std::string>& w, const std::string& folder, std::string* error)
{
    m_folder = folder;
    if (w[0] == "config") {
        if (w.size() != 2) {
            *error = "config needs one path";
            return false;
        }
        // An override takes the place of the path in the line and is used as given, without the
        // folder in front. The line's own path is not opened at all.
        if (!m_configOverride.empty())
            return LoadConfig(m_configOverride, error);
        // A path that does not start with a slash is taken relative to the folder handed in with
        // the line.
        std::string path = w[1][0] == '/' || folder.empty() ? w[1] : folder + "/" + w[1];
        return LoadConfig(path, error);
    }
    if (w[0] == "address") {
        unsigned long long a;
        if (w.size() != 2 || !words::Unsigned(w[1], &a) || a > 255) {
            *error = "address needs a number from 0 to 255";
            return false;
        }
        if (m_addressOverride < 0)
            m_address = (uint8_t)a;
        return true;
    }
    if (w[0] == "reply-delay") {
        if (w.size() != 2 || !words::Duration(w[1], &m_replyDelay)) {
            *error = "reply-delay needs a duration with a unit (ms, s, min)";
            return false;
        }
        return true;
    }
    if (w[0] == "seed") {
        unsigned long long seed;
        if (w.size() != 2 || !words::Unsigned(w[1], &seed)) {
            *error = "seed needs an unsigned number";
            return false;
        }
        m_random.Seed(seed);
        return true;
    }
    if (w[0] == "channel") {
        if (!NeedConfig(error))
            return false;
        int index = w.size() >= 3 ? FindChannel(w[1]) : -1;
        if (w.size() < 3) {
            *error = "expected channel NAME on-request | periodic PERIOD [while CHANNEL] | off";
            return false;
        }
        if (index < 0) {
            *error = "no channel of the configuration is named " + Shown(w[1]);
            return false;
        }
        if (m_config.Channels()[index].direction != DIR_RECV) {
            *error = "channel " + Shown(w[1]) + " is a SEND channel: the program sends it, not the device";
            return false;
        }
        ChannelState& st = m_channels[index];
        if (w[2] == "on-request" && w.size() == 3) {
            // OnFrame passes over requests for N and M channels, so in this mode they would stay
            // silent.
            int type = m_config.Channels()[index].frameType;
            if (type == FRAME_N || type == FRAME_M) {
                *error = "the program requests only G, S and E channels";
                return false;
            }
            st.mode = ON_REQUEST;
        } else if (w[2] == "off" && w.size() == 3) {
            st.mode = OFF;
        } else if (w[2] == "periodic" && (w.size() == 4 || (w.size() == 6 && w[4] == "while")) &&
                   words::Duration(w[3], &st.period) && st.period > 0) {
            st.mode = PERIODIC;
            // Each periodic line starts without a gate, so a later line without "while" removes
            // one set earlier.
            st.gate = -1;
            if (w.size() == 6) {
                // The gate must be a SEND channel because the time of the last write, which Tick
                // looks at, is kept up to date by OnWrite for those alone.
                st.gate = FindChannel(w[5]);
                if (st.gate < 0 || m_config.Channels()[st.gate].direction != DIR_SEND) {
                    *error = "'while' takes a SEND channel of the configuration, not " + Shown(w[5]);
                    return false;
                }
            }
        } else {
            *error = "expected on-request, off, or periodic with a period above 0 (with a unit)";
            return false;
        }
        return true;
    }
    if (w[0] == "echo")
        return ParseEcho(w, error);
    if (w[0] == "rate")
        return CFrameRate::Parse(w, &m_rate, error);
    // The keywords above come first, so a line that starts with one of them is not read as an
    // assignment to a signal of that name. What fits nothing here goes to the base class.
    if (w.size() >= 2 && w[1] == "=")
        return Assign(w, 0, true, error);
    return CDevice::ParseLine(w, folder, error);
}

bool CBmsDevice::Finish(std::string* error)
{
    if (!m_configLoaded && !m_configOverride.empty())
        return LoadConfig(m_configOverride, error);
    if (!m_configLoaded) {
        *error = "bms device \"" + m_name + "\" has no config line";
        return false;
    }
    if (m_rate > 0) {
        // Counts the frames of one round in which each channel that is not off sends once. The
        // payloads are built just for this count and are not sent.
        unsigned long long frames = 0;
        for (size_t i = 0; i < m_channels.size(); i++)
            if (m_channels[i].mode != OFF)
                frames += framecodec::BuildDataFrames(m_config.Channels()[i], BuildPayload((int)i, 0), m_address,
                                                      (uint8_t)m_bus).size();
        const double period = CFrameRate::Period(m_rate, frames);
        int k = 0;
        for (ChannelState& st : m_channels)
            if (st.mode != OFF) {
                // A rate overrides the modes: on-request channels become periodic too, and all of
                // them share one period. Starts are spread over it: four channels, all on, with a
                // period of 0.4 s begin at 0, 0.1, 0.2 and 0.3 s.
                st.mode = PERIODIC;
                st.period = period;
                st.nextDue = period * k++ / (double)m_channels.size();
            }
    }
    return true;
}

uint32_t CBmsDevice::ToRaw(const ConfigSignal& s, double value, bool isRaw) const
{
    // With factor 0.1 and offset -40, a value of 25 becomes (25 + 40) / 0.1 = 650. A factor of 0
    // would divide by zero, so the value is then taken as it is.
    double raw = isRaw || s.factor == 0 ? value : (value - s.offset) / s.factor;
    // llround gives no defined result for NaN or for values too large for its type, so the number
    // is bounded first. The bound lies outside every 32-bit range, which leaves the real limit to
    // the clamp below; NaN ends at the lowest value.
    if (!(raw > -5e9))  // also NaN
        raw = -5e9;
    if (raw > 5e9)
        raw = 5e9;
    long long r = std::llround(raw);
    uint32_t len = s.Length() < 32 ? s.Length() : 32;
    // The range follows the narrower of type and field, while the mask follows the field. An 8-bit
    // signed type in a 12-bit field is held to -128 to 127, and -1 is written as 0xFFF, with the
    // sign carried through the upper bits.
    int width = (int)len < TypeWidth(s.dataType) ? (int)len : TypeWidth(s.dataType);
    long long lo = s.IsSigned() ? -(1ll << (width - 1)) : 0;
    long long hi = s.IsSigned() ? (1ll << (width - 1)) - 1 : (1ll << width) - 1;
    if (r < lo)
        r = lo;
    if (r > hi)
        r = hi;
    uint32_t mask = len >= 32 ? 0xFFFFFFFFu : (1u << len) - 1;
    return (uint32_t)r & mask;
}

double CBmsDevice::ToPhysical(const ConfigSignal& s, uint32_t raw) const
{
    double v = raw;
    if (s.IsSigned()) {
        // The reverse of ToRaw. For a signed 16-bit signal raw 0xFFF6 is 65526 - 65535 - 1 = -10,
        // and a factor of 0.1 with no offset makes it -1.0. Taking off the mask and then 1 as
        // doubles avoids 2 to the power 32, which a 32-bit integer cannot hold.
        int width = (int)s.Length() < TypeWidth(s.dataType) ? (int)s.Length() : TypeWidth(s.dataType);
        uint32_t sign = 1u << (width - 1);
        uint32_t mask = width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1;
        raw &= mask;
        v = (raw & sign) ? (double)raw - (double)mask - 1 : (double)raw;
    }
    return v * s.factor + s.offset;
}

// A SEND signal's value as the program last wrote it; a RECV signal's as the device reports it now.
double CBmsDevice::CurrentValue(int signal, double now)
{
    const ConfigSignal& s = m_config.Signals()[signal];
    for (const ConfigChannel& c : m_config.Channels())
        if (signal >= c.firstSignal && signal < c.firstSignal + c.signalCount && c.direction == DIR_RECV) {
            const SignalState& st = m_signals[signal];
            double v = st.source.Value(now, st.k, m_random);
            // Through the raw value, as the device would report it.
            return ToPhysical(s, ToRaw(s, v, st.source.IsRaw()));
        }
    // The signal belongs to a SEND channel. For one that holds bytes this stays 0, since OnWrite
    // stores numbers alone here.
    return m_written[signal];
}

std::vector<uint8_t> CBmsDevice::BuildPayload(int index, double t)
{
    const ConfigChannel& c = m_config.Channels()[index];
    // Must start at zero because Insert ORs its bits in; bits that no signal covers go out as 0.
    std::vector<uint8_t> payload(c.bufferSize, 0);
    for (int i = c.firstSignal; i < c.firstSignal + c.signalCount; i++) {
        const ConfigSignal& s = m_config.Signals()[i];
        const SignalState& st = m_signals[i];
        if (s.IsBytes()) {
            const std::vector<uint8_t>& bytes = st.source.BytesValue();
            uint32_t at = s.firstBit / 8;
            // Stops at the shortest of the field, the source's bytes and the payload. A text of 3
            // bytes in an 8-byte field leaves the other 5 at zero.
            for (uint32_t k = 0; k < s.Length() / 8 && k < bytes.size() && at + k < payload.size(); k++)
                payload[at + k] = bytes[k];
        } else {
            double v = st.source.Value(t, st.k, m_random);
            bitfield::Insert(payload, s.firstBit, s.lastBit, c.littleOrder, ToRaw(s, v, st.source.IsRaw()));
        }
    }
    return payload;
}

void CBmsDevice::SendTransfer(int index, double now, CDeviceBus& bus)
{
    // The payload is built once per transfer, so all of its frames carry values of the same
    // moment.
    std::vector<BusFrame> frames =
        framecodec::BuildDataFrames(m_config.Channels()[index], BuildPayload(index, now), m_address, (uint8_t)m_bus);
    for (const BusFrame& f : frames)
        bus.Send(f);
    m_frames += frames.size();
    m_transfers++;
}

// Works in two passes over the channel's signals: the first decodes and stores every value and
// builds the event line, the second queues the echoes that those values trigger.
void CBmsDevice::OnWrite(int index, const std::vector<uint8_t>& payload, double now, CDeviceBus& bus)
{
    const ConfigChannel& c = m_config.Channels()[index];
    std::string line = "write " + ChannelName(index);
    m_writes++;
    // Keeps the bytes of each signal for the second pass, counted from the channel's first signal;
    // number signals leave their entry empty.
    std::vector<std::vector<uint8_t>> bytes(c.signalCount);
    for (int i = c.firstSignal; i < c.firstSignal + c.signalCount; i++) {
        const ConfigSignal& s = m_config.Signals()[i];
        if (s.IsBytes()) {
            std::vector<uint8_t>& b = bytes[i - c.firstSignal];
            uint32_t at = s.firstBit / 8;
            for (uint32_t k = 0; k < s.Length() / 8 && at + k < payload.size(); k++)
                b.push_back(payload[at + k]);
            line += " " + textcodec::GbkToUtf8(s.name) + "=[" + Hex(b.data(), (int)b.size()) + "]";
        } else {
            uint32_t raw = bitfield::Extract(payload, s.firstBit, s.lastBit, c.littleOrder);
            m_writtenRaw[i] = raw;
            line += " " + textcodec::GbkToUtf8(s.name) + "=" + std::to_string(raw);
            m_written[i] = ToPhysical(s, raw);
        }
    }
    // The whole write is taken before the echoes are decided, so a gate in the same channel counts with
    // its new value.
    for (int i = c.firstSignal; i < c.firstSignal + c.signalCount; i++) {
        const ConfigSignal& s = m_config.Signals()[i];
        for (const EchoRule& e : m_echoes) {
            if (e.from != i || e.never)
                continue;
            // Scaled values are rarely exact, as 0.1 * 3 is not quite 0.3, so the comparison has a
            // tolerance that grows with the value: about 0.0001 for a gate value of 100.
            if (e.gate >= 0 && std::fabs(CurrentValue(e.gate, now) - e.gateValue) > 1e-6 * (1 + std::fabs(e.gateValue)))
                continue;
            PendingEcho p;
            // Even with no delay the echo waits in the list until a Tick applies it. Later writes
            // add entries of their own and do not replace this one.
            p.at = now + e.delay;
            p.to = e.to;
            p.isBytes = s.IsBytes();
            p.bytes = bytes[i - c.firstSignal];
            p.physical = s.IsBytes() ? 0 : m_written[i];
            p.shift = e.shift;
            p.width = e.width;
            p.raw = s.IsBytes() ? 0 : m_writtenRaw[i];
            // The map is looked up with the written physical value and sets the one to report.
            // When the lookup fails, this write gives no echo for the rule.
            if (!e.map.Empty() && !e.map.Lookup(m_written[i], &p.physical))
                continue;
            m_pending.push_back(p);
        }
    }
    bus.Event(line);
    m_lastWrite[index] = now;
    // Called last, when the written values, the time of the write and the queued echoes are all in
    // place.
    OnChannelWritten(index, now);
}

void CBmsDevice::OnFrame(const BusFrame& frame, double now, CDeviceBus& bus)
{
    // Remote frames and frames of another length than 8 are dropped without an event, and
    // everything below may read data[0] to data[7].
    if (!m_configLoaded || frame.remote || frame.length != 8)
        return;
    const std::vector<ConfigChannel>& channels = m_config.Channels();
    // Data of a SEND channel: the first channel whose identifier and command fit takes the frame.
    for (size_t i = 0; i < channels.size(); i++) {
        const ConfigChannel& c = channels[i];
        if (c.direction != DIR_SEND || frame.id != framecodec::FrameIdentifier(c, m_address))
            continue;
        CFrameAssembler::Result r = m_assemblers[i].Feed(frame.data);
        // Several channels can share an identifier, so the search goes on until an assembler
        // claims the frame. Any other result ends it, and the frame is not tried as a request as
        // well.
        if (r == CFrameAssembler::NOT_MINE)
            continue;
        if (r == CFrameAssembler::BAD_CHECKSUM || r == CFrameAssembler::OUT_OF_RANGE) {
            m_badFrames++;
            bus.Event(std::string(r == CFrameAssembler::BAD_CHECKSUM ? "bad-checksum " : "bad-frame-number ") +
                      ChannelName((int)i) + " " + Hex(frame.data, 8));
        } else if (r == CFrameAssembler::COMPLETE) {
            OnWrite((int)i, m_assemblers[i].Payload(), now, bus);
        }
        return;
    }
    // Requests and acknowledges of the RECV channels.
    if (frame.data[0] != 0xFE && frame.data[0] != 0xFF)
        return;
    bool request = frame.data[0] == 0xFE;
    bool ours = false;  // on one of our request identifiers
    for (size_t i = 0; i < channels.size(); i++) {
        const ConfigChannel& c = channels[i];
        if (c.direction != DIR_RECV || frame.id != framecodec::RequestIdentifier(c, m_address))
            continue;
        ours = true;
        // The second byte tells apart the channels on one request identifier. N and M channels are
        // passed over even when it fits.
        if (frame.data[1] != c.command || c.frameType == FRAME_N || c.frameType == FRAME_M)
            continue;
        if (request) {
            if (!framecodec::IsRequestFor(c, frame.data)) {
                m_badFrames++;
                bus.Event("bad-request " + ChannelName((int)i) + " " + Hex(frame.data, 8));
                return;
            }
            m_requests++;
            // The request is counted in any mode but queued in this one alone. Tick sends the
            // answer once the reply delay has passed.
            if (m_channels[i].mode == ON_REQUEST)
                m_channels[i].answers.push_back(now + m_replyDelay);
        } else {
            bool ok = framecodec::IsAckFor(c, frame.data);
            (ok ? m_acks : m_badAcks)++;
            bus.Event((ok ? "ack " : "bad-ack ") + ChannelName((int)i) + (ok ? "" : " " + Hex(frame.data, 8)));
        }
        return;
    }
    // Reached when no channel took the frame. A request on a known identifier with an unknown
    // command is reported; an acknowledge in the same position passes without an event.
    if (request && ours)
        bus.Event("request-unknown " + Hex(frame.data, 8));
}

// Echoes are applied before the channels are served, so a transfer sent in the same tick already
// carries the echoed values.
void CBmsDevice::Tick(double now, CDeviceBus& bus)
{
    if (!m_configLoaded)
        return;
    // Delays differ from rule to rule, so the list is not in order of due time and is searched to
    // its end. The index stays put after an erase because the next entry has moved into its place.
    for (size_t i = 0; i < m_pending.size();) {
        PendingEcho& p = m_pending[i];
        if (p.at > now) {
            i++;
            continue;
        }
        if (p.width > 0) {
            // Into its bits of the value the device reports now.
            const ConfigSignal& s = m_config.Signals()[p.to];
            // With shift 8 and width 4 the mask is 0xF00; in an unsigned 16-bit signal 0x1234 and
            // an echoed 5 give 0x1534. Width 32 is handled apart because shifting a 32-bit number
            // by 32 is undefined.
            const uint32_t mask = (p.width >= 32 ? 0xFFFFFFFFu : ((1u << p.width) - 1)) << p.shift;
            uint32_t raw = ToRaw(s, CurrentValue(p.to, now), false);
            raw = (raw & ~mask) | ((p.raw << p.shift) & mask);
            m_signals[p.to].source = CValueSource::Constant((double)raw, true);
        } else {
            // A number is passed on as a physical value, so the target's own factor and offset
            // apply and the two signals may be scaled differently.
            m_signals[p.to].source = p.isBytes ? CValueSource::Bytes(p.bytes) : CValueSource::Constant(p.physical, false);
        }
        m_signals[p.to].k = 0;
        m_pending.erase(m_pending.begin() + i);
    }
    for (size_t i = 0; i < m_channels.size(); i++) {
        ChannelState& st = m_channels[i];
        // This also holds back periodic transfers. Their due time stands still meanwhile, so the
        // first tick in which the device answers again sends one at once.
        if (!Answers((int)i, now)) {
            st.answers.clear();  // a request to a silent device goes unanswered
            continue;
        }
        if (st.mode == PERIODIC && st.gate >= 0) {
            // The gate stays open for three periods of the SEND channel but at least 1.5 s: a
            // period of 1000 ms gives 3 s, and one of 200 ms gives 1.5 s instead of 0.6 s.
            const double window = std::max(1.5, 3.0 * m_config.Channels()[st.gate].periodMs / 1000.0);
            if (m_lastWrite[st.gate] < 0 || now - m_lastWrite[st.gate] > window) {
                st.nextDue = now;  // goes out at once when the master asks again
                continue;
            }
        }
        if (st.mode == PERIODIC && now >= st.nextDue) {
            SendTransfer((int)i, now, bus);
            // Keep the rhythm, but do not catch up on a backlog after a pause.
            st.nextDue += st.period;
            // With a period of 1 s, a transfer due at 5 and sent at 5.01 is next due at 6. If the
            // tick comes at 9.3 instead, one transfer goes out and the next is due at 10.3.
            if (st.nextDue < now)
                st.nextDue = now + st.period;
        }
        // Each queued request gets a transfer of its own, with the values of this tick and not
        // those of the time it was asked. The delay is the same for all channels, so the front is
        // the oldest request.
        while (!st.answers.empty() && st.answers.front() <= now) {
            st.answers.erase(st.answers.begin());
            SendTransfer((int)i, now, bus);
        }
    }
}

// Returns false for a word it does not know and leaves the reply untouched. A set that fails still
// returns true, with the reason in the reply; with check true it is tested without being applied.
bool CBmsDevice::Command(const std::vector<std::string>& w, double, bool check, std::string* reply)
{
    if (w[0] != "set")
        return false;
    std::string error;
    if (!Assign(w, 1, !check, &error))
        *reply = "error: " + error;
    else
        *reply = "ok";
    return true;
}

std::string CBmsDevice::Stats() const
{
    char b[256];
    // snprintf cuts the line at 255 characters if a long device name would overrun the buffer.
    snprintf(b, sizeof b,
             "bms %s: requests %llu, transfers %llu, acks %llu, bad acks %llu, writes %llu, bad frames %llu, frames %llu",
             m_name.c_str(), (unsigned long long)m_requests, (unsigned long long)m_transfers,
             (unsigned long long)m_acks, (unsigned long long)m_badAcks, (unsigned long long)m_writes,
             (unsigned long long)m_badFrames, (unsigned long long)m_frames);
    return b;
}
