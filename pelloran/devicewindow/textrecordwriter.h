#pragma once
// CTextRecordWriter: one row of the text record files of save mode 0 (tab-separated ".txt") and save mode 4
// (comma-separated ".csv") in "..\RecordDataFile". The first row of a file is its header; every 36000 rows
// (header included) a new file begins and the finished one goes to the deferred close. While the device is
// silent (fresh-data flag 0) a row repeats the value part of the last row built from fresh data.
// Called under the window's record lock, on the GUI thread or the replay dispatch thread. Window-free.
#include <cstdint>
#include <string>

#include "pelloran/devicewindow/alarmlist.h"

class CChannelManager;
class CRecordClock;
class CRecordFailures;
struct CRecordState;

// What a row needs of its window.
struct RecordRowSource {
    CChannelManager* Engine = nullptr;
    const DeviceAlarmList* Alarms = nullptr;  // the main page's alarms; null when there is no main page
    uint8_t Address = 0;
    uint32_t FreshData = 1;
    uint32_t TimeValue = 0;                   // the replay record's time, 0 otherwise
    bool English = false;
};

class CTextRecordWriter {
public:
    enum { kRowsPerFile = 36000 };

    // `separator` '\t' (".txt") or ',' (".csv").
    explicit CTextRecordWriter(char separator);

    void WriteRow(CRecordState& state, const RecordRowSource& source, CRecordClock& clock, CRecordFailures& failures);

    // The header line and the value part of a data row (the cells after the number and time), as written.
    std::string HeaderLine(const RecordRowSource& source) const;
    std::string ValuePart(const RecordRowSource& source) const;
    // "..\RecordDataFile\YYYYMMDD-hhmmss-<address>-<index>.txt" (or ".csv").
    std::string FileName(const struct tm& when, uint8_t address, uint32_t index) const;

private:
    char m_separator;
    const char* m_extension;
};
