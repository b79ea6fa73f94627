#pragma once
// The dashboard arithmetic and texts of customer layout 6 (CCustomizeDlg_6_1): the pointer angles of the
// voltage and current dials, the width of the battery bar, the caption texts, the clock and the alarm state,
// from seven signals read by name. Window-free; the page reads on its timers 0 (500 ms: voltage, current)
// and 1 (900 ms: SOC, clock, alarms) and moves its pictures by what this gives (GUI thread).
#include <cstdint>
#include <string>

class CChannelManager;

struct Layout6Readings {
    uint32_t voltage = 0;   // "总压", mV
    int32_t current = 0;    // "电流值", mA
    uint32_t soc = 0;       // "电池组SOX", 0.1 %
    uint32_t clock = 0;     // "AbsoluteTime", seconds since 1970-01-01 00:00 UTC
    uint32_t alarms[3] = {0, 0, 0};  // "电池报警1", "电池报警2", "电池报警3"
};

class Layout6Dashboard {
public:
    enum { kBarWidth = 210, kBarHeight = 77 };

    static void ReadPower(CChannelManager* engine, Layout6Readings& r);   // voltage and current
    static void ReadStatus(CChannelManager* engine, Layout6Readings& r);  // SOC, clock, alarm words

    // False when the value is out of the dial's or bar's range: the picture then stays where it is.
    static bool VoltageAngle(uint32_t voltage, int& angle);  // 0 to 900 V over 0 to 180 degrees
    static bool CurrentAngle(int32_t current, int& angle);   // -300 to 300 A over 0 to 180, 90 at zero
    static bool BarWidth(uint32_t soc, int& width);          // 0 to 100 % over 0 to 210 pixels

    static std::string VoltageText(uint32_t voltage, bool english);  // "总电压：%.3lfV" / "Voltage：%.3lfV"
    static std::string CurrentText(int32_t current, bool english);   // "总电流：%.3lfA" / "Current：%.3lfA"
    static std::string SocText(uint32_t soc);                        // "SOC：%.1lf%%"
    // The local date and time of the clock; a moment the C library cannot convert shows a date of zeros.
    static std::string ClockText(uint32_t clock);
    // Any of the three alarm words set (each on its own: their 32-bit sum can wrap to 0 and hide them).
    static bool Alarmed(const Layout6Readings& r);
};
