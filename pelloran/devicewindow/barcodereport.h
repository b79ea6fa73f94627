#pragma once
// CBarCodeReport: what the bar-code check reads of the device each second: whether it is linked (its clock
// channel "RTC时间" runs) and the production data it reports in "条形码信息状态". Both requests are kept
// on (send-enable of those channels). GUI thread, under the engine's lock. Window-free.
#include <cstdint>
#include <string>

class CChannelManager;

struct BarCodeReport {
    bool Found = false;    // the status channel exists
    std::string Date;      // "%04d-%02d-%02d" once the day signal was met, else empty
    bool HasSerial = false;
    int32_t Serial = 0;
    std::string Battery;   // the battery-number bytes as characters (up to the first NUL)
    std::string Supplier;
};

class CBarCodeReport {
public:
    enum Link { kUnlinked = 0, kLinked = 1, kUnchanged = 2 };
    // Linked when "AbsoluteTime" is not 0; unlinked when it and "SystemMs" are both 0 (also when no clock
    // channel exists); unchanged when only "SystemMs" runs.
    static Link ReadLink(CChannelManager& engine);
    static BarCodeReport Read(CChannelManager& engine);
};
