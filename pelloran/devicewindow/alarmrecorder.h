#pragma once
// CAlarmRecorder: a device window's two alarm histories, both driven by its one-second timer 4 while the
// window has a main page (whose alarm configuration says which bits are alarms):
//   - "..\RecordWarnInfoFile\AlarmRecord.txt": one line per alarm bit that comes or goes (time, source,
//     source word, bit, alarm name, "产生"/"结束"), copied to "AlarmRecord-backup.txt" (which the alarm
//     viewer lists) whenever lines were added;
//   - the day's warning file "warninfo-YYYYMMDD\warninfo-YYYYMMDD.txt" (hidden) with its readable copy
//     "warninfo-YYYYMMDD-查询.txt": a snapshot row of every signal whenever the set of alarm sources that
//     report an alarm changes to a new, non-empty set.
// Up to five alarm sources, taken from the alarm groups in order. GUI thread. Window-free.
#include <cstdint>
#include <string>
#include <vector>

#include "pelloran/devicewindow/alarmlist.h"

class CChannelManager;
class CRecordClock;
class CRecordFailures;

class CAlarmRecorder {
public:
    enum { kMaxSources = 5, kMaxAlarmIndex = 99, kSourceChars = 19, kNameChars = 49 };

    static const char* const kRecordFile;  // "../RecordWarnInfoFile/AlarmRecord.txt"
    static const char* const kBackupFile;  // "../RecordWarnInfoFile/AlarmRecord-backup.txt"

    // The sources of this tick: walking the groups and their alarms, a name differing from the last one
    // taken, at most five.
    static std::vector<std::string> SourceList(const DeviceAlarmList& alarms);
    // The name of the first alarm whose source and single-bit mask match; `name` unchanged when none does.
    static void FindAlarmName(const DeviceAlarmList& alarms, std::string& name, const std::string& source,
                              uint32_t mask);

    // One tick of each; nothing without alarms (no main page).
    void WriteWarnInfoFile(const DeviceAlarmList* alarms, CChannelManager* engine, CRecordClock& clock,
                           CRecordFailures& failures);
    void WriteAlarmRecords(const DeviceAlarmList* alarms, CChannelManager* engine, bool english,
                           CRecordClock& clock, CRecordFailures& failures);

    uint32_t WarnMask() const { return m_warnMask; }
    uint32_t SnapshotMask() const { return m_snapshotMask; }

private:
    uint32_t m_alarmWords[kMaxSources] = {};
    uint32_t m_previousAlarmWords[kMaxSources] = {};
    uint32_t m_previousWarnWords[kMaxSources] = {};
    uint32_t m_warnMask = 0;
    uint32_t m_snapshotMask = 0;
};
