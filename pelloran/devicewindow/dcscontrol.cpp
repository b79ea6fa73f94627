/*
 * Drives a fixture through the engine's channel table: it writes command signals, switches on
 * sending for the channels involved, and later compares them with what the device reports.
 * Command(), SwitchMode(), LockerControl() and LiftControl() mark a kind in Pending; Tick() asks
 * IsDone() about each marked kind, closes it with End() and then lets Refresh() update Texts and
 * Forced. Those texts are also state: they choose the next code and decide whether a command took
 * effect. The private helpers do not take the engine's lock, so whoever calls them must hold it.
 */
#include "pelloran/devicewindow/dcscontrol.h"

#include <cstdio>
#include <cstring>

#include "pelloran/engine/channelmanager.h"

namespace {

// Names of the fixture's signals and channels, as the configuration writes them (GBK).
const char kModeCmd[] = "C_ModeCmd";
const char kForceEnable[] = "C_\xC7\xBF\xD6\xC6IO&Boot";                                  // C_强制IO&Boot
const char kModeSignal[] = "C_Mode";
const char kDrvCmd[] = "C_UserCtrl_Locker_DrvCmd";
const char kRly1[] = "C_UserCtrl_RLY1";
const char kRly3[] = "C_UserCtrl_RLY3";
const char kGpio1[] = "S_IOIN_GPIO1";
const char kGpio2[] = "S_IOIN_GPIO2";
const char kMotorState[] = "\xB5\xE7\xBB\xFA\xCA\xE4\xB3\xF6\xD7\xB4\xCC\xAC";              // 电机输出状态
const char kValveState[] = "\xB5\xE7\xB4\xC5\xB7\xA7\xCA\xE4\xB3\xF6\xD7\xB4\xCC\xAC";      // 电磁阀输出状态
const char kCompState[] = "\xB2\xB9\xB3\xA5\xBC\xCC\xB5\xE7\xC6\xF7\xCA\xE4\xB3\xF6\xD7\xB4\xCC\xAC";  // 补偿继电器输出状态
const char kModeState[] = "\xC4\xA3\xCA\xBD";                                              // 模式
const char kPulse[] = "\xC2\xF6\xB3\xE5\xCA\xFD";                                          // 脉冲数
const char kCommandChannel[] = "\xBF\xD8\xD6\xC6\xC3\xFC\xC1\xEE";                          // 控制命令
const char kEnableChannel[] = "\xCF\xC2\xB7\xA2\xBF\xD8\xD6\xC6\xCA\xB9\xC4\xDC\xBF\xAA\xB9\xD8";  // 下发控制使能开关
const char kIoChannel[] = "IO\xCA\xE4\xB3\xF6\xD7\xB4\xCC\xAC";                            // IO输出状态
const char kModeStateChannel[] = "\xC4\xA3\xCA\xBD\xC7\xD0\xBB\xBB\xD7\xB4\xCC\xAC";        // 模式切换状态
const char kModeChannel[] = "\xC4\xA3\xCA\xBD\xC7\xD0\xBB\xBB";                             // 模式切换
const char kInfoChannel[] = "\xBF\xD8\xD6\xC6\xD0\xC5\xCF\xA2";                             // 控制信息
// This list and the two below run in step: index m is the same locker in each, and LockerControl()
// expects its caller's array in this order too. There is no M3, so index 2 is M4.
const char* const kLockers[5] = {"C_UserCtrl_Locker_M1", "C_UserCtrl_Locker_M2", "C_UserCtrl_Locker_M4",
                                 "C_UserCtrl_Locker_M5", "C_UserCtrl_Locker_M6"};
const char* const kEnables[5] = {"S_IOOUT_M1_EN", "S_IOOUT_M2_EN", "S_IOOUT_M4_EN", "S_IOOUT_M5_EN",
                                 "S_IOOUT_M6_EN"};
const char* const kDirections[5] = {"S_IOOUT_M1_N", "S_IOOUT_M2_N", "S_IOOUT_M4_N", "S_IOOUT_M5_N",
                                    "S_IOOUT_M6_N"};

// The buttons' texts.
const char kMotorOnText[] = "电机开";
// The on and off texts double as state: Command() and IsDone() compare Texts with these constants,
// so a wording changed here stays consistent between display and logic.
const char kMotorOffText[] = "电机关";
const char kValveOnText[] = "电磁阀开";
const char kValveOffText[] = "电磁阀关";
const char kCompOnText[] = "补偿阀开";
const char kCompOffText[] = "补偿阀关";
const char kUnlockText[] = "解锁";
// The three trailing dots matter beyond display: the dialog's Busy() recognises a running locker
// action by them and paints its button yellow. The other two running texts follow the same form.
const char kUnlockingText[] = "解锁中...";
const char kLockText[] = "上锁";
const char kLockingText[] = "上锁中...";
const char kStopText[] = "停止";
const char kStoppingText[] = "停止中...";
const char kNormalText[] = "正常模式";
const char kForcedText[] = "强控模式";
const char kTestText[] = "测试模式";
const char kUnknownText[] = "未知模式";

bool Named(const char* field, size_t size, const char* name)
{
    return NameFieldEquals(field, size, name);
}

}  // namespace

// Starts the outputs as off and the mode as unknown, which holds until the first Refresh(). Before
// that Command() accepts only the stop button, because Forced is 0. The engine is kept by
// reference and must outlive this object.
CDcsControl::CDcsControl(CChannelManager& engine) : m_engine(engine)
{
    Texts.Motor = kMotorOffText;
    Texts.Valve = kValveOffText;
    Texts.Compensation = kCompOffText;
    Texts.Unlock = kUnlockText;
    Texts.Lock = kLockText;
    Texts.Stop = kStopText;
    Texts.Mode = kUnknownText;
    Texts.Gpio1 = Texts.Gpio2 = "无";
    for (std::string& p : Texts.Pulses)
        p = "0";
}

const char* CDcsControl::Message(Result result, int button)
{
    if (result == kNotForced)
        return "处于正常模式中，请先切换到强控模式再操作！";
    if (result == kBusy)
        return button >= kStopButton ? "存在一项命令处于设置中，请稍后在试..." : "存在一项命令处于设置中，请稍后再试...";
    return "";
}

// Marks each channel of that name for sending; a name the table lacks changes nothing and is not
// reported.
void CDcsControl::Enable(const char* channel)
{
    for (uint32_t i = 0; m_engine.channels && i < m_engine.channelCount; ++i)
        if (Named(m_engine.channels[i].name, sizeof m_engine.channels[i].name, channel))
            m_engine.channels[i].sendEnable = 1;
}

// Writes each signal of that name, in whichever channel it sits, while ReadSignal() reads the
// single one FindSignal() returns. Signals of the two text types are passed over.
void CDcsControl::SetSignals(const char* name, uint32_t value)
{
    for (uint32_t k = 0; m_engine.signals && k < m_engine.signalCount; ++k) {
        SignalRecord& s = m_engine.signals[k];
        if (Named(s.name, sizeof s.name, name) && s.dataType != DATATYPE_STR && s.dataType != DATATYPE_PCHAR)
            s.value = value;
    }
}

// Leaves *value untouched when the name is not found, so callers must go by the return value.
bool CDcsControl::ReadSignal(const char* name, uint32_t* value)
{
    const int k = m_engine.FindSignal(name);
    if (k < 0)
        return false;
    *value = m_engine.signals[k].value;
    return true;
}

// Refuses in a fixed order: a button outside the range, then a fixture not in forced mode, then a
// command still under way. Stop is exempt from the mode test but not from the busy test. The first
// three buttons toggle, taking the code from the shown text: a motor shown as on sends 0, shown as
// off sends 1.
CDcsControl::Result CDcsControl::Command(int button)
{
    if (button < kMotorButton || button > kStopButton)
        return kIgnored;
    if (button != kStopButton && !Forced)
        return kNotForced;
    if (Busy)
        return kBusy;
    uint32_t code = 0;
    // Works because Kind and Button list the commands in the same order: 10035 - 10031 = 4, which
    // is kLock. Reordering one enum alone would mark the wrong kind.
    int kind = button - kMotorButton;
    switch (button) {
    case kMotorButton: code = Texts.Motor == kMotorOnText ? 0 : 1; break;
    case kValveButton: code = Texts.Valve == kValveOnText ? 2 : 3; break;
    case kCompensationButton: code = Texts.Compensation == kCompOnText ? 7 : 8; break;
    case kUnlockButton:
        // The outputs already show unlocking, so nothing is sent and nothing becomes pending. Lock
        // and stop below do the same with their own texts.
        if (Texts.Unlock == kUnlockingText)
            return kIgnored;
        code = 6;
        break;
    case kLockButton:
        if (Texts.Lock == kLockingText)
            return kIgnored;
        code = 5;
        break;
    default:
        if (Texts.Stop == kStoppingText)
            return kIgnored;
        code = 4;
        break;
    }
    os::LockHolder hold(m_engine.lock);
    // Code and enable value are written before the channels are switched on, all under one hold of
    // the lock, so code that takes the same lock never sees half a command.
    SetSignals(kModeCmd, code);
    SetSignals(kForceEnable, kCommandEnable);
    Enable(kCommandChannel);
    Enable(kEnableChannel);
    Enable(kIoChannel);
    // End() clears both again, whether the command succeeded or ran out of checks.
    Busy = 1;
    Pending[kind] = 1;
    return kSent;
}

CDcsControl::Result CDcsControl::SwitchMode()
{
    if (Busy)
        return kBusy;
    // Test and forced mode lead to normal mode (242); normal and unknown lead to forced mode
    // (240).
    const uint32_t mode = Texts.Mode == kTestText || Texts.Mode == kForcedText ? kNormalMode : kForcedMode;
    os::LockHolder hold(m_engine.lock);
    for (uint32_t i = 0; m_engine.channels && i < m_engine.channelCount; ++i) {
        ChannelRecord& c = m_engine.channels[i];
        const char* signal = nullptr;
        uint32_t value = 0;
        // These two channels are only switched on; the requested mode and the enable value go into
        // the next two.
        if (Named(c.name, sizeof c.name, kModeStateChannel) || Named(c.name, sizeof c.name, kInfoChannel)) {
            c.sendEnable = 1;
        } else if (Named(c.name, sizeof c.name, kModeChannel)) {
            c.sendEnable = 1;
            signal = kModeSignal;
            value = mode;
        } else if (Named(c.name, sizeof c.name, kEnableChannel)) {
            c.sendEnable = 1;
            signal = kForceEnable;
            value = kCommandEnable;
        }
        uint32_t first, count;
        // Writes only inside the matched channel's own signal range, unlike SetSignals(), which
        // writes to signals of the name across the whole table.
        if (signal && m_engine.GetSignalRange(i, &first, &count))
            for (uint32_t k = first; k < first + count; ++k)
                if (Named(m_engine.signals[k].name, sizeof m_engine.signals[k].name, signal))
                    m_engine.signals[k].value = value;
    }
    Busy = 1;
    Pending[kMode] = 1;
    return kSent;
}

bool CDcsControl::LockerControl(const uint8_t lockers[5], int drive)
{
    // Either control being busy blocks both, and a refused call leaves the table untouched.
    // LiftControl() applies the same test.
    if (LockerBusy || LiftBusy)
        return false;
    LockerBusy = true;
    os::LockHolder hold(m_engine.lock);
    for (int m = 0; m < 5; ++m)
        SetSignals(kLockers[m], lockers[m] ? 1 : 0);
    if (drive >= 0)
        SetSignals(kDrvCmd, (uint32_t)drive);
    Enable("S_UserCtrl_Locker");
    Enable("C_UserCtrl_Locker");
    // Uses the motor's slot, because End(kMotor) is what clears LockerBusy; without this mark the
    // button would keep its busy text.
    Pending[kMotor] = 1;
    return true;
}

bool CDcsControl::LiftControl(uint8_t rly1, uint8_t rly3)
{
    if (LockerBusy || LiftBusy)
        return false;
    LiftBusy = true;
    os::LockHolder hold(m_engine.lock);
    SetSignals(kRly1, rly1 ? 1 : 0);
    SetSignals(kRly3, rly3 ? 1 : 0);
    Enable("S_UserCtrl_Relay");
    Enable("C_UserCtrl_Relay");
    // The valve's slot plays the same part for LiftBusy.
    Pending[kValve] = 1;
    return true;
}

// A read-back outside the kind's two values, or a status signal the table lacks, is a failed check: every
// command ends after five of them.
bool CDcsControl::IsDone(int kind)
{
    uint32_t v = 0;
    if (kind == kMode) {
        // C_Mode keeps the requested mode until End() zeroes it, so the check is whether the mode
        // text from the device agrees with that request.
        if (!ReadSignal(kModeSignal, &v))
            return false;
        return (v == kForcedMode && Texts.Mode == kForcedText) || (v == kNormalMode && Texts.Mode == kNormalText);
    }
    // C_ModeCmd still holds the last code written, as End() does not clear it. For the three
    // outputs the text must match what the code asked for: code 0 is done once the motor text
    // reads off.
    if (!ReadSignal(kModeCmd, &v))
        return false;
    const uint32_t code = v & 0xFF;
    switch (kind) {
    case kMotor: return (code == 0 && Texts.Motor == kMotorOffText) || (code == 1 && Texts.Motor == kMotorOnText);
    case kValve: return (code == 2 && Texts.Valve == kValveOffText) || (code == 3 && Texts.Valve == kValveOnText);
    case kCompensation:
        return (code == 7 && Texts.Compensation == kCompOffText) || (code == 8 && Texts.Compensation == kCompOnText);
    default: break;
    }
    // Unlock, lock and stop ignore the code; the outputs of the five lockers decide.
    const LockerLook look = ReadLockers();
    if (kind == kUnlock)
        return look == kUnlocking;
    if (kind == kLock)
        return look == kLocking;
    return look == kStopped;
}

// Runs alike for success and for giving up; the texts of the following refresh show which it was.
// The retry count goes back to 0 so that the next command of this kind gets its full five checks.
void CDcsControl::End(int kind)
{
    Pending[kind] = 0;
    Busy = 0;
    Retries[kind] = 0;
    if (kind == kMotor)
        LockerBusy = false;
    if (kind == kValve)
        LiftBusy = false;
    // The enable value and the requested mode are withdrawn and the three channels below switched
    // off, so a finished command does not stay armed in the table.
    SetSignals(kForceEnable, 0);
    SetSignals(kModeSignal, 0);
    for (uint32_t i = 0; m_engine.channels && i < m_engine.channelCount; ++i) {
        ChannelRecord& c = m_engine.channels[i];
        // The IO output, mode state and information channels switched on by Command() and
        // SwitchMode() are not in this list and stay on.
        if (Named(c.name, sizeof c.name, kCommandChannel) || Named(c.name, sizeof c.name, kEnableChannel) ||
            Named(c.name, sizeof c.name, kModeChannel))
            c.sendEnable = 0;
    }
}

// Checks first and refreshes second: where IsDone() goes by the texts, it sees those of the
// previous refresh, so an effect picked up now ends its kind at the next tick.
void CDcsControl::Tick()
{
    {
        os::LockHolder hold(m_engine.lock);
        for (int k = 0; k < kKinds; ++k) {
            if (!Pending[k])
                continue;
            // A success skips the count. Failures 1 to 4 keep the kind pending and the fifth ends
            // it, about 2.5 seconds with the dialog's 500 ms timer.
            if (IsDone(k) || ++Retries[k] >= kMaxChecks)
                End(k);
        }
    }
    // The scope above has released the lock by now; Refresh() takes it itself.
    Refresh();
}

// Walks the table once and picks signals by name. A signal the table lacks leaves its text at the
// previous value.
void CDcsControl::Refresh()
{
    os::LockHolder hold(m_engine.lock);
    const size_t pulseLength = strlen(kPulse);
    for (uint32_t k = 0; m_engine.signals && k < m_engine.signalCount; ++k) {
        const SignalRecord& s = m_engine.signals[k];
        const uint32_t v = s.value;
        if (Named(s.name, sizeof s.name, kGpio1)) {
            Texts.Gpio1 = (v & 0xFF) ? "有" : "无";
        } else if (Named(s.name, sizeof s.name, kGpio2)) {
            Texts.Gpio2 = (v & 0xFF) ? "有" : "无";
        } else if (strncmp(s.name, kPulse, pulseLength) == 0 && s.name[pulseLength] >= '1' &&
                   s.name[pulseLength] <= '5' && s.name[pulseLength + 1] == 0) {
            // The name is the prefix plus exactly one digit from 1 to 5; the test for the ending 0
            // rules out names such as the prefix with 12. Digit 3 fills Pulses[2], from the low 16
            // bits of the value.
            char text[16];
            snprintf(text, sizeof text, "%d", (int)(v & 0xFFFF));
            Texts.Pulses[s.name[pulseLength] - '1'] = text;
        } else if (Named(s.name, sizeof s.name, kMotorState)) {
            Texts.Motor = (v & 0xFF) ? kMotorOnText : kMotorOffText;
        } else if (Named(s.name, sizeof s.name, kValveState)) {
            Texts.Valve = (v & 0xFF) ? kValveOnText : kValveOffText;
        } else if (Named(s.name, sizeof s.name, kCompState)) {
            Texts.Compensation = (v & 0xFF) ? kCompOnText : kCompOffText;
        } else if (Named(s.name, sizeof s.name, kModeState)) {
            const uint32_t mode = v & 0xFF;
            // Only a reported 1 counts as forced. In test mode, reported as 2, Command() therefore
            // still accepts nothing but stop.
            Forced = mode == 1 ? 1 : 0;
            Texts.Mode = mode == 1 ? kForcedText : mode == 0 ? kNormalText : mode == 2 ? kTestText : kUnknownText;
        }
    }
    // The locker buttons follow the five enable and direction outputs; a mix leaves them as they are.
    switch (ReadLockers()) {
    case kUnlocking: Texts.Unlock = kUnlockingText, Texts.Lock = kLockText, Texts.Stop = kStopText; break;
    case kLocking: Texts.Unlock = kUnlockText, Texts.Lock = kLockingText, Texts.Stop = kStopText; break;
    case kStopped: Texts.Unlock = kUnlockText, Texts.Lock = kLockText, Texts.Stop = kStoppingText; break;
    default: break;
    }
}

// All five lockers must agree, with low bytes of exactly 1 or 0. Enables of 1, 1, 1, 1, 0 are
// neither all on nor all off and give kMixed.
CDcsControl::LockerLook CDcsControl::ReadLockers()
{
    bool allEnabled = true, noneEnabled = true, allOpen = true, allClosed = true;
    for (int m = 0; m < 5; ++m) {
        uint32_t en = 0, dir = 0;
        if (!ReadSignal(kEnables[m], &en) || !ReadSignal(kDirections[m], &dir))
            return kMixed;
        allEnabled = allEnabled && (en & 0xFF) == 1;
        noneEnabled = noneEnabled && (en & 0xFF) == 0;
        allOpen = allOpen && (dir & 0xFF) == 1;
        allClosed = allClosed && (dir & 0xFF) == 0;
    }
    if (allEnabled && allOpen)
        return kUnlocking;
    if (allEnabled && allClosed)
        return kLocking;
    // Once all five are disabled their directions play no part.
    return noneEnabled ? kStopped : kMixed;
}
