#pragma once
// CViewManager: one page description, read from a display configuration ("displayConfig.txt" of the main
// page, "DisplayConfig_%d.txt" of a display page) and, for the main page, the alarm configuration
// ("AlarmConfig.txt"). Plain data in fixed tables: construct, load once, then the pages (and the device
// window's alarm records) read the fields directly.
//
// Every channel and signal name is checked against the device window's channel table while the file is
// read. A refused line shows one message naming the file and the line (caption "错误提示") and ends the
// load with 0; what was read before it stays. Lines beyond the tables, texts longer than their fields,
// expressions of more than 19 operators or with an empty operand, and alarm masks that are not hexadecimal
// are refused the same way. GUI thread; the names of the table never change, so no lock is taken.
#include <cstdint>
#include <string>

#include "pelloran/engine/channelmanager.h"
#include "pelloran/pages/viewrecords.h"

class CViewManager {
public:
    enum { kGroups = 20, kItems = 500, kAlarmGroups = 20, kAlarms = 100, kArrows = 5 };

    CViewManager();

    // 1 when the end of the file was reached; 0 when it did not open (no message) or a line was refused.
    uint32_t LoadDisplayConfig(const char* path, const CChannelManager* engine);
    uint32_t LoadAlarmConfig(const char* path, const CChannelManager* engine);

    // An alarm mask: up to 8 hexadecimal digits (either case); more than 8 characters give 0xFFFFFFFF.
    // `valid` (optional) is false when the text holds anything but hexadecimal digits.
    static uint32_t HexToNumber(const char* text, bool* valid = nullptr);

    // Name checks by exact comparison.
    static bool ChannelExists(const CChannelManager* engine, const char* channel);
    static bool SignalInChannel(const CChannelManager* engine, const char* channel, const char* signal);
    static bool SignalExists(const CChannelManager* engine, const char* signal);
    static bool AlarmSourceExists(const CChannelManager* engine, const char* signal) { return SignalExists(engine, signal); }

    // The counts of the first pass bounded by the tables: what the pages may walk.
    uint32_t GroupBound() const { return groupLineCount < kGroups ? groupLineCount : kGroups; }
    uint32_t ItemBound() const { return dataLineCount < kItems ? dataLineCount : kItems; }
    uint32_t AlarmGroupBound() const { return alarmGroupCount < kAlarmGroups ? alarmGroupCount : kAlarmGroups; }

    // The records of a group as [begin, end) inside the tables; empty for a group whose "@end" has not
    // come or that closed before its first record.
    static void GroupItems(const ViewGroup& g, uint32_t* begin, uint32_t* end);
    static void GroupAlarms(const AlarmGroup& g, uint32_t* begin, uint32_t* end);

    // First-pass counts: lines beginning ";GP", lines beginning "@" ("@end" included), lines beginning
    // ";ALARMTYPE". They may exceed the tables; records the file did not fill stay zero.
    uint32_t groupLineCount;
    uint32_t dataLineCount;
    uint32_t alarmGroupCount;
    uint8_t autoArrange;          // "自动补充排列" set to 是
    std::string title;            // the last ";TN" line's title
    ViewGroup groups[kGroups];
    ViewItem items[kItems];
    AlarmGroup alarmGroups[kAlarmGroups];
    AlarmItem alarms[kAlarms];
    ArrowLine arrows[kArrows];
    uint32_t pictureShown;        // default 1
    uint32_t rtcShown;            // default 0
    uint32_t barcodeScan;         // default 0; read by no part of the program
    uint32_t setRtcAtStart;       // default 0; the main page clears it once it has acted on it
    RtcSetLine rtcSetLine;

    // Records filled by the loads.
    uint32_t groupsRead;
    uint32_t itemsRead;
    uint32_t arrowsRead;
    uint32_t alarmGroupsRead;
    uint32_t alarmsRead;

private:
    class CReader;
};
