/*
 * Switches the board's high-voltage output on for a measurement and confirms that it is off again
 * afterwards. Callers pass the result of the enabling call to the release, which does nothing for
 * a board that was not forced.
 */
#include "SarnTest/items/forcedhighvoltage.h"

#include "SarnTest/console.h"
#include "SarnTest/items/itemcheck.h"
#include "SarnTest/signalaccess.h"

namespace {

const int kReleaseBound = 80;
const uint32_t kIntervalMs = 500;

}  // namespace

bool EnableForcedHighVoltage()
{
    // Both requests are made before either is judged, so one missing channel does not keep the
    // other from being requested.
    const bool command = SetChannelSendEnable("DTUC_ParaDefaultConfig", 1);
    const bool status = SetChannelSendEnable("DTUS_ParaDefaultConfig", 1);
    if (!command || !status)
        return false;
    ItemLine(CONSOLE_LIGHT_CYAN, "        DTUC_ParaDefaultConfig 和 DTUS_ParaDefaultConfig 通道存在\n");
    SetChannelSendEnable("下发控制使能开关", 1);
    SetSignalValue("C_配置参数", 45);
    SetSignalValue("DTUC_bForceOutEnableHighVolt", 1);
    return true;
}

bool ReleaseForcedHighVoltage(bool forced)
{
    if (!forced)
        return true;
    SetConsoleColor(CONSOLE_LIGHT_CYAN);
    SetSignalValue("DTUC_bForceOutEnableHighVolt", 0);
    uint32_t last = 0;
    const bool released = BoundedPoll(
        [&] {
            // The read must succeed as well, because last starts at 0 and an unreadable signal
            // would otherwise pass as released.
            bool read = GetSignalValue("DTUS_bForceOutEnableHighVolt", &last);
            return read && last == 0;
        },
        kReleaseBound, kIntervalMs);
    if (released)
        ItemLine(CONSOLE_GREEN, "        DTUS_bForceOutEnableHighVolt恢复为0\n");
    else
        ItemLine(CONSOLE_RED, "        DTUS_bForceOutEnableHighVolt恢复失败为: %d\n", (int)last);
    return released;
}
