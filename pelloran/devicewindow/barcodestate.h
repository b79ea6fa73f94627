#pragma once
// CBarCodeState: a device window's bar-code state: a scanned code parsed into the pack's production data,
// written into the signals of the bar-code control channel "条形码信息控制" and sent with requests for the
// status channel "条形码信息状态", the system-time control "系统时间控制" and the clock "RTC时间"; then the
// device's report compared with what was sent, once a second, until it matches or six comparisons failed.
// The bar-code check panel drives it (codes of exactly 30 or 24 characters) and sets `Linked`; the FN2
// records read the code and the link. GUI thread; the table is written under the engine's lock. Window-free.
#include <cstdint>
#include <string>

class CChannelManager;

class CBarCodeState {
public:
    enum { kMaterialCodeLength = 30, kBatteryCodeLength = 24, kMaxChecks = 5 };

    // Value of a date or serial character: "1"-"9" 1 to 9, "A"-"H" 10 to 17, "I" 17, "J"-"N" 18 to 22,
    // "O" 22, "P" 23, "Q" 23, "R"-"Y" 24 to 31; -1 for every other character.
    static int CharValue(char c);

    // Parse into the state and send (true when the control channel exists and was filled).
    bool SendMaterialCode(CChannelManager& engine, const std::string& code);
    bool SendBatteryCode(CChannelManager& engine, const std::string& code);
    // One comparison of the status channel with the control channel; ends the wait with Confirmed 1 or
    // with both flags 0, or leaves it running. A missing channel fails the comparison.
    void CheckBarCodeEcho(CChannelManager& engine);

    std::string ScannedCode;
    std::string BatteryNumber;
    std::string SupplierCode;
    uint16_t Year = 0;
    uint16_t Month = 0;
    uint16_t Day = 0;
    uint32_t Serial = 0;
    uint8_t Waiting = 0;
    uint8_t Confirmed = 0;
    uint8_t Linked = 0;
    uint32_t Checks = 0;  // comparisons of the current wait (this window's own)

private:
    bool Send(CChannelManager& engine);
};
