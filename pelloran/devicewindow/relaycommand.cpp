/*
 * Switches a relay by writing into the engine's signal tables and marking channels for sending.
 * Send arms the enable channel, copies the linked channel's values into the command channel,
 * writes the new switch state and starts a wait. The wait ends in Withdraw, either through
 * StateChanged or when Tick passes its limit. m_pending and m_ticks carry the command between
 * these calls, and only the first control group is used for commands. The engine's tables are
 * touched under its lock.
 */
#include "pelloran/devicewindow/relaycommand.h"

#include "pelloran/devicewindow/controlmanager.h"
#include "pelloran/engine/channelmanager.h"

namespace {

bool Named(const char* field, size_t size, const char* name)
{
    return NameFieldEquals(field, size, name);
}

// Bytes of the raw value a signal of this type carries (0: a text, not written).
uint32_t WidthMask(uint32_t type)
{
    switch (type) {
    case DATATYPE_UINT8:
    case DATATYPE_INT8: return 0xFFu;
    case DATATYPE_UINT16:
    case DATATYPE_INT16: return 0xFFFFu;
    case DATATYPE_UINT32:
    case DATATYPE_INT32: return 0xFFFFFFFFu;
    default: return 0;
    }
}

void WriteInWidth(SignalRecord& s, uint32_t value)
{
    // Bits outside the width survive: 0x1234 in a UINT8 signal written with 0x01 becomes 0x1201. A
    // text type has mask 0 and keeps its value, which is a data offset.
    const uint32_t mask = WidthMask(s.dataType);
    s.value = (s.value & ~mask) | (value & mask);
}

// The caller must hold the engine's lock while it uses the returned pointer. `index` is set only
// when a channel is found.
ChannelRecord* FirstChannel(CChannelManager& engine, const char* name, uint32_t* index)
{
    for (uint32_t i = 0; engine.channels && i < engine.channelCount; ++i)
        if (Named(engine.channels[i].name, sizeof engine.channels[i].name, name)) {
            *index = i;
            return &engine.channels[i];
        }
    return nullptr;
}

}  // namespace

int CRelayCommand::Columns(uint32_t switches)
{
    // Rounds up, so one switch more than a full column opens another; no switches still give one
    // column.
    const uint32_t columns = (switches + kSwitchesPerColumn - 1) / kSwitchesPerColumn;
    return columns < 1 ? 1 : (columns > (uint32_t)kMaxColumns ? kMaxColumns : (int)columns);
}

uint32_t CRelayCommand::SwitchCount() const
{
    return m_config.dataLineCount < (uint32_t)kMaxSwitches ? m_config.dataLineCount : (uint32_t)kMaxSwitches;
}

uint8_t CRelayCommand::ReadSwitchState(CChannelManager& engine, const char* name)
{
    os::LockHolder hold(engine.lock);
    const int k = engine.FindSignal(name);
    if (k < 0)
        return 0;
    const SignalRecord& s = engine.signals[k];
    // A missing signal, a text signal and a low byte of 0 all read as 0, so the caller cannot tell
    // them apart.
    return WidthMask(s.dataType) ? (uint8_t)(s.value & 0xFF) : 0;
}

std::string CRelayCommand::ConfirmationText(const char* text)
{
    std::string out;
    for (const char* p = text; *p; ++p) {
        // Looks for the four typed characters backslash, r, backslash, n, not for control
        // characters. The && chain stops at the terminator, so a text ending in a backslash is not
        // read past its end.
        if (p[0] == '\\' && p[1] == 'r' && p[2] == '\\' && p[3] == 'n') {
            out += "\r\n";
            // With the loop's own step this skips all four characters.
            p += 3;
        } else {
            // Each hyphen becomes a comma: "K1-K2" is shown as "K1,K2".
            out += *p == '-' ? ',' : *p;
        }
    }
    return out;
}

int CRelayCommand::LinkRowOf(const char* channel) const
{
    for (uint32_t r = 0; r < m_config.linkCount && r < (uint32_t)CControlManager::kMaxLinks; ++r)
        if (Named(m_config.links[r].channel, sizeof m_config.links[r].channel, channel))
            return (int)r;
    return -1;
}

// False with `missing` empty means that no control group is configured; otherwise `missing` names
// the channel that was not found.
bool CRelayCommand::CheckChannels(std::string* missing) const
{
    missing->clear();
    if (m_config.groupCount == 0)
        return false;
    const CONTROLGROUPINFO& g = m_config.groups[0];
    os::LockHolder hold(m_engine.lock);
    if (m_engine.FindChannel(g.sourceChannel) < 0) {
        *missing = g.sourceChannel;
        return false;
    }
    const int row = LinkRowOf(g.sourceChannel);
    // A source channel without a link row is valid; only a link that names an unknown channel
    // fails.
    if (row >= 0 && m_engine.FindChannel(m_config.links[row].linkedChannel) < 0) {
        *missing = m_config.links[row].linkedChannel;
        return false;
    }
    return true;
}

void CRelayCommand::Send(uint32_t item, uint8_t state)
{
    // The bound comes from SwitchCount, so `item` also stays below kMaxSwitches when the
    // configuration counts more lines.
    if (m_config.groupCount == 0 || item >= SwitchCount())
        return;
    const CONTROLGROUPINFO& g = m_config.groups[0];
    {
        os::LockHolder hold(m_engine.lock);
        // Arm the enable switch: its signal gets the enable value, the others of its channel 0.
        for (uint32_t i = 0; m_engine.channels && i < m_engine.channelCount; ++i) {
            // Every channel of this name is armed, whereas the command and linked channels below
            // are looked up by first match.
            ChannelRecord& c = m_engine.channels[i];
            if (!Named(c.name, sizeof c.name, g.enableChannel))
                continue;
            c.sendEnable = 1;
            uint32_t first, count;
            if (!m_engine.GetSignalRange(i, &first, &count))
                continue;
            for (uint32_t k = first; k < first + count; ++k) {
                SignalRecord& s = m_engine.signals[k];
                const uint32_t low = Named(s.name, sizeof s.name, g.enableSignal) ? (g.enableValue & 0xFF) : 0;
                // Only the low byte is replaced, whatever the signal's type; an enable value of
                // 0x1A5 writes 0xA5.
                s.value = (s.value & ~0xFFu) | low;
            }
        }
    }
    // Has to come before the switch state is written: it overwrites the command channel's signals
    // and would undo the new state. It takes the lock itself, which the block above has released.
    CopyLinkedValues(0);
    os::LockHolder hold(m_engine.lock);
    uint32_t index = 0;
    const int row = LinkRowOf(g.sourceChannel);
    if (row >= 0)
        if (ChannelRecord* linked = FirstChannel(m_engine, m_config.links[row].linkedChannel, &index))
            linked->sendEnable = 1;
    if (ChannelRecord* command = FirstChannel(m_engine, g.sourceChannel, &index)) {
        command->sendEnable = 1;
        uint32_t first, count;
        if (m_engine.GetSignalRange(index, &first, &count))
            for (uint32_t k = first; k < first + count; ++k) {
                SignalRecord& s = m_engine.signals[k];
                // `state` is the present state and the opposite is sent: 0 writes 1, anything else
                // writes 0. The other signals of the channel keep the values just copied.
                if (Named(s.name, sizeof s.name, m_config.items[item].signal))
                    WriteInWidth(s, state == 0 ? 1u : 0u);
            }
    }
    // The wait starts even if no command channel was found. Clearing the ticks gives a repeated
    // command the full time again.
    m_pending = true;
    m_ticks = 0;
}

void CRelayCommand::CopyLinkedValues(uint32_t g)
{
    if (g >= m_config.groupCount || g >= (uint32_t)CControlManager::kMaxGroups)
        return;
    const int row = LinkRowOf(m_config.groups[g].sourceChannel);
    if (row < 0)
        return;
    os::LockHolder hold(m_engine.lock);
    uint32_t a = 0, b = 0;
    if (!FirstChannel(m_engine, m_config.groups[g].sourceChannel, &a) ||
        !FirstChannel(m_engine, m_config.links[row].linkedChannel, &b))
        return;
    uint32_t aFirst, aCount, bFirst, bCount;
    if (!m_engine.GetSignalRange(a, &aFirst, &aCount) || !m_engine.GetSignalRange(b, &bFirst, &bCount))
        return;
    // Signals pair up by position, not by name, and the shorter channel sets the end: with 8 and 6
    // signals the first 6 are copied.
    for (uint32_t p = 0; p < aCount && p < bCount; ++p) {
        SignalRecord& to = m_engine.signals[aFirst + p];
        // The target's type decides the width, so 0x0123 copied into a UINT8 signal writes 0x23.
        if (WidthMask(to.dataType))
            WriteInWidth(to, m_engine.signals[bFirst + p].value);
    }
}

void CRelayCommand::Withdraw()
{
    if (m_config.groupCount == 0)
        return;
    const CONTROLGROUPINFO& g = m_config.groups[0];
    os::LockHolder hold(m_engine.lock);
    for (uint32_t i = 0; m_engine.channels && i < m_engine.channelCount; ++i) {
        ChannelRecord& c = m_engine.channels[i];
        if (Named(c.name, sizeof c.name, g.sourceChannel)) {
            // Only the sending stops; the command channel's signal values stay as they were last
            // written.
            c.sendEnable = 0;
        } else if (Named(c.name, sizeof c.name, g.enableChannel)) {
            c.sendEnable = 0;
            uint32_t first, count;
            if (!m_engine.GetSignalRange(i, &first, &count))
                continue;
            for (uint32_t k = first; k < first + count; ++k) {
                SignalRecord& s = m_engine.signals[k];
                if (Named(s.name, sizeof s.name, g.enableSignal))
                    s.value &= ~0xFFu;
            }
        }
    }
}

void CRelayCommand::StateChanged()
{
    if (!m_pending)
        return;
    // Cleared so that a later Tick cannot report a timeout for a command that was answered.
    m_pending = false;
    m_ticks = 0;
    Withdraw();
}

bool CRelayCommand::Tick()
{
    if (!m_pending) {
        m_ticks = 0;
        return false;
    }
    // The first kTimeoutTicks calls after a command return false and the next one times out.
    if (++m_ticks <= (uint32_t)kTimeoutTicks)
        return false;
    m_ticks = 0;
    // Clearing the flag makes the timeout come back as true once per command.
    m_pending = false;
    Withdraw();
    return true;
}
