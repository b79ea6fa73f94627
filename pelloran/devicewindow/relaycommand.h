#pragma once
// CRelayCommand: what the relay panel does in the channel table. Its configuration ("RelayControlConfig.txt"
// read by CControlManager) gives one switch per item: the item's signal carries the command, its state
// signal reports the relay. Group 0 names the command channel (its source channel) and the command enable
// switch (channel, signal, value); the link row of the command channel names the status channel whose
// values are copied into the command channel before each command, so that only the clicked relay changes.
//
// A command arms the switch, copies the states, sets the clicked relay's bit and enables the channels; the
// device window's periodic sending then sends them. It is withdrawn when a reported state changes or after
// 50 ticks of 100 ms with no change (then the panel says so). GUI thread; the table is written under the
// engine's lock. Window-free.
#include <cstdint>
#include <string>

class CChannelManager;
class CControlManager;

class CRelayCommand {
public:
    enum { kSwitchesPerColumn = 17, kMaxColumns = 6, kMaxSwitches = 100, kTimeoutTicks = 50 };

    CRelayCommand(CChannelManager& engine, const CControlManager& config) : m_engine(engine), m_config(config) {}

    // Columns of the panel for `switches` switches: enough for 17 a column, at least one, at most six.
    static int Columns(uint32_t switches);
    // Switches the configuration gives: its data lines, at most 100.
    uint32_t SwitchCount() const;
    // The low byte of the raw value of the first signal with that name (integer types), else 0.
    static uint8_t ReadSwitchState(CChannelManager& engine, const char* name);
    // The item's confirmation text as shown: "\r\n" written out in the file becomes a line break and "-" a
    // comma.
    static std::string ConfirmationText(const char* text);

    // The channels a command needs: group 0's command channel and the status channel of its link row. False
    // with the first one the table lacks (or an empty name when the configuration has no group).
    bool CheckChannels(std::string* missing) const;
    // Sends switch `item` to the state opposite `state` (1 when 0, else 0) and starts waiting for the
    // answer (the tick count starts again).
    void Send(uint32_t item, uint8_t state);
    // Copies the status channel's raw values of group `g`'s link row into its command channel, signal by
    // signal, through the command channel's last signal and never past the status channel's.
    void CopyLinkedValues(uint32_t g);
    // Stops sending the command and disarms the switch.
    void Withdraw();
    // A reported state changed: a waiting command has been answered (withdrawn).
    void StateChanged();
    // One tick of 100 ms: true when the waiting command has just timed out (it is withdrawn).
    bool Tick();
    bool Pending() const { return m_pending; }
    uint32_t Ticks() const { return m_ticks; }

private:
    int LinkRowOf(const char* channel) const;

    CChannelManager& m_engine;
    const CControlManager& m_config;
    bool m_pending = false;
    uint32_t m_ticks = 0;  // the panel's own, from each click
};
