#pragma once
// The records of a page description (CViewManager): view groups and their items, alarm groups and alarms,
// the flow-arrow lines and the RTC set line. Plain data, GBK texts NUL-terminated in their arrays.
#include <cstdint>

enum { VIEW_NAME_SIZE = 50, VIEW_EXPRESSION_SIZE = 200 };

enum AlarmGroupMode { ALARM_MODE_OTHER = 0, ALARM_MODE_ALL = 10, ALARM_MODE_PART = 11 };

// One ";GP" line of a display configuration.
struct ViewGroup {
    char name[VIEW_NAME_SIZE];
    uint8_t itemCount;    // as declared by the line
    uint32_t firstItem;   // index of the first data item after the line
    uint32_t lastItem;    // index of the last item before the group's "@end", inclusive
    uint32_t valueWidth;  // optional third number; 0 when absent (display pages only)
};

// One "@" data line: a signal item (channel and signal) or an expression item (channel empty).
struct ViewItem {
    char label[VIEW_NAME_SIZE];
    char channel[VIEW_NAME_SIZE];
    char signal[VIEW_NAME_SIZE];
    double factor;        // stands in for the signal's own factor
    char expression[VIEW_EXPRESSION_SIZE];
    uint32_t colour;      // red + green x 256 + blue x 65536; 0: the default colour
};

// One ";ALARMTYPE" line of the alarm configuration.
struct AlarmGroup {
    char name[VIEW_NAME_SIZE];
    uint8_t alarmCount;   // as declared
    uint8_t firstAlarm;
    uint8_t lastAlarm;    // inclusive
    uint8_t mode;         // AlarmGroupMode
};

// One "@" line of the alarm configuration: active when (raw value of the source AND mask) = mask.
struct AlarmItem {
    uint32_t mask;
    char name[VIEW_NAME_SIZE];
    char source[VIEW_NAME_SIZE];
    uint8_t save;         // 1: recorded as a column of the record files
};

// One "-->" line: a picture value of the main page (line 1 state of charge, 2 current, 3 voltage, 4 RTC).
struct ArrowLine {
    char name[VIEW_NAME_SIZE];
    char channel[VIEW_NAME_SIZE];
    char signal[VIEW_NAME_SIZE];
    char text[VIEW_NAME_SIZE];
    double factor;        // the shown value is raw x factor
};

// The ";RTC时间设置:" line.
struct RtcSetLine {
    char setChannel[VIEW_NAME_SIZE];
    char setSignal[VIEW_NAME_SIZE];
    char readChannel[VIEW_NAME_SIZE];
    char readSignal[VIEW_NAME_SIZE];
};
