/*
 * Appends save ticks to tab-separated daily files. Continue has to run first: it sets the file's
 * day and takes up a kept place or starts from zero. WriteRow then writes at most one line per
 * call: the header when the row counter stands at a multiple of the file size, otherwise a
 * numbered row, and a change of day ends the file without a row. Place hands the counters back for
 * keeping. Counters, name and handle live in the record state; the day is kept beside them and
 * goes into the name.
 */
#include "pelloran/devicewindow/hnrecordwriter.h"

#include <cerrno>
#include <cstdio>

#include "pelloran/common/debugtrace.h"
#include "pelloran/devicewindow/recordcells.h"
#include "pelloran/devicewindow/recordclock.h"
#include "pelloran/devicewindow/recordfailures.h"
#include "pelloran/devicewindow/recordfolder.h"
#include "pelloran/engine/channelmanager.h"

namespace {

const char kFailureKey[] = "hnrecord";

bool WriteLine(FILE* f, const std::string& line, int& error)
{
    // Cleared so that a value left by an earlier call is not reported; EIO stands in when the
    // library sets none. The flush makes a failed write show on this line rather than on a later
    // one.
    errno = 0;
    const bool ok = fwrite(line.data(), 1, line.size(), f) == line.size() && fflush(f) == 0;
    error = ok ? 0 : (errno ? errno : EIO);
    return ok;
}

}  // namespace

// The address is upper-case hexadecimal without padding: 5 March 2024, address 244 and index 1
// give 20240305-F4-1.txt.
std::string CHnRecordWriter::FileName(uint8_t address, uint32_t index) const
{
    char name[128];
    snprintf(name, sizeof name, "%s/%4d%02d%02d-%X-%u.txt", CRecordFolder::kData, (int)Year, (int)Month, (int)Day,
             (unsigned)address, (unsigned)index);
    return name;
}

bool CHnRecordWriter::Today(CRecordClock& clock) const
{
    const struct tm t = clock.LocalNow();
    return t.tm_year + 1900 == Year && t.tm_mon + 1 == Month && t.tm_mday == Day;
}

void CHnRecordWriter::Continue(const RecordFileInfoRecord* info, uint8_t address, CRecordClock& clock)
{
    const struct tm t = clock.LocalNow();
    Year = (uint16_t)(t.tm_year + 1900);
    Month = (uint8_t)(t.tm_mon + 1);
    Day = (uint8_t)t.tm_mday;
    m_state.fileIndex = 0;
    m_state.rowCounter = 0;
    // A place of another day, or of another window's address, is not this window's to continue.
    if (info && info->Year == Year && info->Month == Month && info->Day == Day && info->Address == address) {
        m_state.fileIndex = info->FileIndex;
        m_state.rowCounter = info->RowCounter;
    }
    CRecordFolder::Ensure(CRecordFolder::kData);
    m_state.name = FileName(address, m_state.fileIndex);
    // Without the file the kept counters mean nothing. At 0 they make the next WriteRow begin file
    // 1 with a header, instead of appending rows to a new file that has none.
    if (!CRecordFolder::Exists(m_state.name)) {
        m_state.rowCounter = 0;
        m_state.fileIndex = 0;
    }
}

RecordFileInfoRecord CHnRecordWriter::Place(uint8_t address) const
{
    RecordFileInfoRecord r;
    r.RowCounter = m_state.rowCounter;
    r.FileIndex = (uint8_t)m_state.fileIndex;
    r.Address = address;
    r.Year = Year;
    r.Month = Month;
    r.Day = Day;
    return r;
}

void CHnRecordWriter::WriteRow(const RecordRowSource& source, CRecordClock& clock, CRecordFailures& failures)
{
    if (!source.Engine)
        return;
    CRecordState& st = m_state;
    // True at 0 and at 65530: the header and rows 1 to 65529 fill a file.
    const bool begin = st.rowCounter % kRowsPerFile == 0;
    if (begin) {
        if (st.rowCounter != 0)
            st.HandOver();
        st.CloseCurrent();
        st.fileIndex++;
        st.name = FileName(source.Address, st.fileIndex);
    }
    int error = 0;
    // Also reached in mid-file after Continue: with a kept counter of 120 the file is reopened for
    // appending and the next row is number 120, without a second header.
    if (!st.file) {
        int folderError = 0;
        CRecordFolder::Ensure(CRecordFolder::kData, &folderError);
        errno = 0;
        st.file = fopen(st.name.c_str(), "ab");
        if (!st.file) {
            DebugTrace("Can not open file: %s\n", st.name.c_str());
            failures.Fail(kFailureKey, "Can not open file", st.name, errno ? errno : folderError);
            return;
        }
    }
    if (begin) {
        st.rowCounter = 1;
        std::string header = source.English ? "Number\tTime\t" : "序号\t时间\t";
        {
            const CChannelManager& e = *source.Engine;
            os::LockHolder hold(source.Engine->lock);
            // Same order and filters as for the row below, saved signals and then saved alarms.
            // Change both together, or cells slip out of their columns.
            for (uint32_t i = 0; e.signals && i < e.signalCount; ++i)
                if (e.signals[i].saveFlag)
                    header += CRecordCells::HeaderCell(e.signals[i]) + "\t";
            if (source.Alarms)
                for (const DeviceAlarmItem& a : source.Alarms->Items)
                    if (a.SaveFlag)
                        header += a.Name + "\t";
        }
        header += "\r\n";
        if (WriteLine(st.file, header, error))
            failures.Succeed(kFailureKey);
        else
            failures.Fail(kFailureKey, "fwrite failed: write title.", st.name, error);
        return;
    }
    if (!Today(clock)) {
        // After midnight: this file is finished, the next tick begins the new day's first file.
        st.fileIndex = 0;
        st.HandOver();
        st.rowCounter = 0;
        // The new date has to be in place before the next call, which builds the name from it with
        // index 1.
        const struct tm t = clock.LocalNow();
        Year = (uint16_t)(t.tm_year + 1900);
        Month = (uint8_t)(t.tm_mon + 1);
        Day = (uint8_t)t.tm_mday;
        return;
    }
    char lead[48];
    // A nonzero time value is written as a plain number in place of the clock time.
    if (source.TimeValue) {
        snprintf(lead, sizeof lead, "%u\t%lu\t", (unsigned)st.rowCounter, (unsigned long)source.TimeValue);
    } else {
        const struct tm t = clock.LocalNow();
        snprintf(lead, sizeof lead, "%u\t%02d:%02d:%02d\t", (unsigned)st.rowCounter, t.tm_hour, t.tm_min, t.tm_sec);
    }
    std::string row = lead;
    // Without fresh data the last cells are repeated, but the number and time are still new.
    if (source.FreshData == 0 && !st.lastValues.empty()) {
        row += st.lastValues;
    } else {
        std::string part;
        {
            const CChannelManager& e = *source.Engine;
            os::LockHolder hold(source.Engine->lock);
            for (uint32_t i = 0; e.signals && i < e.signalCount; ++i)
                if (e.signals[i].saveFlag)
                    part += CRecordCells::SignalCell(e, e.signals[i], false) + "\t";
            if (source.Alarms)
                for (const DeviceAlarmItem& a : source.Alarms->Items)
                    if (a.SaveFlag)
                        part += CRecordCells::AlarmCell(e, a, source.English) + "\t";
        }
        st.lastValues = part + "\r\n";
        row += st.lastValues;
    }
    if (WriteLine(st.file, row, error))
        failures.Succeed(kFailureKey);
    else
        failures.Fail(kFailureKey, "fwrite failed: write recorddata.", st.name, error);
    st.rowCounter++;
}
