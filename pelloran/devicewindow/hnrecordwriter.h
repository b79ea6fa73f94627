#pragma once
// CHnRecordWriter: the daily record files of save mode 2 (HN) in "..\RecordDataFile": one tab-separated
// file per day and device address, "YYYYMMDD-<address>-<index>.txt", appended to, so a window opened again
// on the same day continues its file (its place kept in "RecordFileInfo.bin"); at most 65530 rows a file
// (header included); after midnight the file is finished and the next tick begins the new day's first.
// Called under the window's record lock. Window-free.
#include <cstdint>
#include <string>

#include "pelloran/devicewindow/recordfileinfo.h"
#include "pelloran/devicewindow/recordstate.h"
#include "pelloran/devicewindow/textrecordwriter.h"

class CRecordClock;
class CRecordFailures;

class CHnRecordWriter {
public:
    enum { kRowsPerFile = 65530 };

    // The set-up's continuation: the place of `info` (when loaded) counts only for today and for this
    // window's address; then the day's file must still be there. `address` stays the window's own.
    void Continue(const RecordFileInfoRecord* info, uint8_t address, CRecordClock& clock);
    void WriteRow(const RecordRowSource& source, CRecordClock& clock, CRecordFailures& failures);
    // The place to keep: the counters with the file's day (not the day it is written on).
    RecordFileInfoRecord Place(uint8_t address) const;

    CRecordState& State() { return m_state; }
    std::string FileName(uint8_t address, uint32_t index) const;

    uint16_t Year = 0;
    uint8_t Month = 0;
    uint8_t Day = 0;

private:
    bool Today(CRecordClock& clock) const;
    CRecordState m_state;
};
