/*
 * Turns a kind word into a new device model that the caller owns, or into null with a message
 * listing the known kinds.
 */
#include "tools/devsim/devicefactory.h"

#include "tools/devsim/bmsdevice.h"
#include "tools/devsim/bootloaderdevice.h"
#include "tools/devsim/counterdevice.h"
#include "tools/devsim/historydevice.h"
#include "tools/devsim/stationdevice.h"

std::unique_ptr<CDevice> CreateDevice(const std::string& kind, const std::string& name, const DeviceOptions& options,
                                      std::string* error)
{
    // The command-line overrides reach only the bms and station kinds; the others are made from
    // the name alone. A new kind needs a branch here and its name in the message below.
    if (kind == "bms")
        return std::unique_ptr<CDevice>(new CBmsDevice(name, options.configOverride, options.addressOverride));
    if (kind == "counter")
        return std::unique_ptr<CDevice>(new CCounterDevice(name));
    if (kind == "bootloader")
        return std::unique_ptr<CDevice>(new CBootloaderDevice(name));
    if (kind == "history")
        return std::unique_ptr<CDevice>(new CHistoryDevice(name));
    if (kind == "station")
        return std::unique_ptr<CDevice>(new CStationDevice(name, options.configOverride, options.addressOverride));
    *error = "unknown device kind \"" + kind + "\" (bms, counter, bootloader, history, station)";
    return nullptr;
}
