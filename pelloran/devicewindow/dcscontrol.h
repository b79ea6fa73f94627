#pragma once
// CDcsControl: the DCS fixture panel's commands and checks in the channel table. A command (motor,
// solenoid valve, compensation valve, unlock, lock, stop) writes its code into "C_ModeCmd" with the command
// enable value beside it; a mode switch writes the requested mode into "C_Mode"; the locker and lift
// controls write their selections. Every 500 ms the pending kinds are checked against what the device
// reports (the button texts of the last refresh and the locker outputs); a kind ends when it shows its
// effect or after five failed checks, and only one command or mode switch is under way at a time.
//
// The panel shows `Texts` on its buttons and the two controls' busy texts while `LockerBusy`/`LiftBusy`.
// GUI thread; the table is written under the engine's lock. Window-free.
#include <cstdint>
#include <string>

class CChannelManager;

class CDcsControl {
public:
    enum Kind { kMotor, kValve, kCompensation, kUnlock, kLock, kStop, kMode, kKinds };
    // Buttons of the command path and the mode button.
    enum Button {
        kMotorButton = 10031, kValveButton, kCompensationButton, kUnlockButton, kLockButton, kStopButton,
        kModeButton
    };
    enum Result { kSent, kNotForced, kBusy, kIgnored };
    // The fixed value written into "C_强制IO&Boot" beside every command, agreed with the device.
    enum { kCommandEnable = 0xAA, kMaxChecks = 5, kForcedMode = 240, kNormalMode = 242 };

    struct View {
        std::string Motor, Valve, Compensation, Unlock, Lock, Stop, Mode;  // 10031 to 10037
        std::string Gpio1, Gpio2;                                          // 10029, 10030
        std::string Pulses[5];                                             // 10021 to 10025
    };

    explicit CDcsControl(CChannelManager& engine);

    // Commands of buttons 10031 to 10036; kNotForced and kBusy come with Message().
    Result Command(int button);
    // Button 10037, and the opening when the device is not in forced-control mode.
    Result SwitchMode();
    // Locker control (10013): lockers M1, M2, M4, M5, M6 selected, the drive command (2, 1, 0; -1 leaves it
    // as it is). Lift control (10028): relays RLY1, RLY3. False (nothing sent) while either shows its busy
    // text.
    bool LockerControl(const uint8_t lockers[5], int drive);
    bool LiftControl(uint8_t rly1, uint8_t rly3);
    // One tick: checks every pending kind, then refreshes the texts from the device's signals.
    void Tick();
    void Refresh();

    // The message of a refused button (caption "错误提示"); empty for others.
    static const char* Message(Result result, int button);

    View Texts;
    uint8_t Forced = 0;
    uint8_t Busy = 0;
    uint8_t Pending[kKinds] = {};
    uint8_t Retries[kKinds] = {};  // this panel's own
    bool LockerBusy = false;
    bool LiftBusy = false;

private:
    // The locker outputs: all five enabled and opening, enabled and closing, all stopped, or anything else
    // (a signal missing too).
    enum LockerLook { kUnlocking, kLocking, kStopped, kMixed };
    LockerLook ReadLockers();
    bool IsDone(int kind);
    void End(int kind);
    void Enable(const char* channel);
    void SetSignals(const char* name, uint32_t value);
    bool ReadSignal(const char* name, uint32_t* value);

    CChannelManager& m_engine;
};
