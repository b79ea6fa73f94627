#pragma once
// The main page's alarm configuration as the device window's recorders read it: the alarm groups in order,
// each naming the range of alarm indexes it shows, and per alarm index its bit mask, name, watched signal
// and save flag. The main page loads it from "AlarmConfig.txt" and hands a copy to the window once, right
// after the page is made (IDevicePages::GetMainPageAlarms); the window never changes it. Window-free.
#include <cstdint>
#include <string>
#include <vector>

struct DeviceAlarmItem {
    uint32_t Value = 0;       // bit mask of the alarm in its signal's word
    std::string Name;         // at most 49 characters
    std::string Signal;       // the signal the alarm watches (its source)
    uint8_t SaveFlag = 0;     // non-zero: recorded as a column of the text records
};

struct DeviceAlarmGroup {
    uint8_t First = 0;        // first and last alarm index of the group, inclusive
    uint8_t Last = 0;
};

struct DeviceAlarmList {
    enum { kMaxAlarms = 100 };  // alarm indexes 0 to 99; a group range beyond 99 stops at 99

    std::vector<DeviceAlarmGroup> Groups;
    std::vector<DeviceAlarmItem> Items;  // indexed by alarm index (at most kMaxAlarms)

    bool Empty() const { return Groups.empty() && Items.empty(); }
    // The item of an alarm index, or null past the list.
    const DeviceAlarmItem* At(uint32_t index) const { return index < Items.size() ? &Items[index] : nullptr; }
};
