/*
 * Appends rows to a record file whose state lives in the caller's CRecordState: row counter, file
 * index, open handle, name and last value text. The counter drives the flow: at a multiple of
 * kRowsPerFile a call opens a new file and writes only the header, otherwise it writes one data
 * row and counts on. Header and value part walk the signals and then the alarms by the same save
 * flags, which keeps the columns aligned. The outcome of each write goes to CRecordFailures under
 * one key.
 */
#include "pelloran/devicewindow/textrecordwriter.h"

#include <cerrno>
#include <cstdio>

#include "pelloran/devicewindow/recordcells.h"
#include "pelloran/devicewindow/recordclock.h"
#include "pelloran/devicewindow/recordfailures.h"
#include "pelloran/devicewindow/recordfolder.h"
#include "pelloran/devicewindow/recordstate.h"
#include "pelloran/common/debugtrace.h"
#include "pelloran/engine/commonfunc.h"

namespace {

const char kFailureKey[] = "record";

// Writes one whole line and flushes it; false when the system did not take all of it.
bool WriteLine(FILE* f, const std::string& line, int& error)
{
    // Cleared first because a short write need not set errno; EIO then stands in, so a failure
    // never carries error 0.
    errno = 0;
    const bool ok = fwrite(line.data(), 1, line.size(), f) == line.size() && fflush(f) == 0;
    error = ok ? 0 : (errno ? errno : EIO);
    return ok;
}

}  // namespace

CTextRecordWriter::CTextRecordWriter(char separator)
    : m_separator(separator), m_extension(separator == ',' ? "csv" : "txt")
{
}

std::string CTextRecordWriter::FileName(const struct tm& t, uint8_t address, uint32_t index) const
{
    char name[160];
    // Address and index are uppercase hexadecimal: address 26 with index 11 ends the name in
    // "-1A-B".
    snprintf(name, sizeof name, "%s/%4d%02d%02d-%02d%02d%02d-%X-%X.%s", CRecordFolder::kData, t.tm_year + 1900,
             t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, (unsigned)address, (unsigned)index, m_extension);
    return name;
}

// Takes no lock itself: WriteRow holds the engine's lock around this and around ValuePart, as both
// walk the signal table. The source's Engine must not be null.
std::string CTextRecordWriter::HeaderLine(const RecordRowSource& source) const
{
    const CChannelManager& e = *source.Engine;
    std::string line = std::string("序号") + m_separator + "时间" + m_separator;
    for (uint32_t i = 0; e.signals && i < e.signalCount; ++i)
        if (e.signals[i].saveFlag)
            line += CRecordCells::HeaderCell(e.signals[i]) + m_separator;
    if (source.Alarms)
        for (const DeviceAlarmItem& a : source.Alarms->Items)
            if (a.SaveFlag)
                line += a.Name + m_separator;
    return line + "\r\n";
}

std::string CTextRecordWriter::ValuePart(const RecordRowSource& source) const
{
    const CChannelManager& e = *source.Engine;
    std::string part;
    for (uint32_t i = 0; e.signals && i < e.signalCount; ++i)
        if (e.signals[i].saveFlag)
            part += CRecordCells::SignalCell(e, e.signals[i], true) + m_separator;
    if (source.Alarms)
        for (const DeviceAlarmItem& a : source.Alarms->Items)
            if (a.SaveFlag)
                part += CRecordCells::AlarmCell(e, a, source.English) + m_separator;
    return part + "\r\n";
}

void CTextRecordWriter::WriteRow(CRecordState& state, const RecordRowSource& source, CRecordClock& clock,
                                 CRecordFailures& failures)
{
    if (!source.Engine)
        return;
    int error = 0;
    // The header sets the counter to 1, so data rows are numbered 1 to 35999; at 36000, as at 0,
    // the next file begins.
    if (state.rowCounter % kRowsPerFile == 0) {
        if (state.rowCounter != 0)
            state.HandOver();
        state.rowCounter = 1;
        // Advances with each attempt, also one whose open fails.
        state.fileIndex++;
        const struct tm now = clock.LocalNow();
        state.name = FileName(now, source.Address, state.fileIndex);
        // Kept as the reason to report when fopen fails without setting errno.
        int folderError = 0;
        CRecordFolder::Ensure(CRecordFolder::kData, &folderError);
        errno = 0;
        state.file = fopen(state.name.c_str(), "w+b");
        if (!state.file) {
            error = errno ? errno : folderError;
            DebugTrace("Can not open file: %s\n", state.name.c_str());
            failures.Fail(kFailureKey, "Can not open file", state.name, error);
            // Back to 0, so the next call tries to open a file again and has nothing to hand over.
            state.rowCounter = 0;
            return;
        }
        std::string header;
        {
            os::LockHolder hold(source.Engine->lock);  // the table, not the file, needs the lock
            header = HeaderLine(source);
        }
        if (!WriteLine(state.file, header, error)) {
            theCommonFunc.AppendMsgLog("fwrite failed: write title.");
            failures.Fail(kFailureKey, "fwrite failed: write title.", state.name, error);
        } else {
            failures.Succeed(kFailureKey);
        }
        // The header uses up this call; the first data row comes with the next one.
        return;
    }
    char lead[64];
    int n;
    // A replayed row carries its record's time as a plain number, a live one the local time as
    // text.
    if (source.TimeValue) {
        n = snprintf(lead, sizeof lead, "%u%c%lu%c", (unsigned)state.rowCounter, m_separator,
                     (unsigned long)source.TimeValue, m_separator);
    } else {
        const struct tm t = clock.LocalNow();
        n = snprintf(lead, sizeof lead, "%u%c%04d/%02d/%02d-%02d:%02d:%02d%c", (unsigned)state.rowCounter, m_separator,
                     t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, m_separator);
    }
    std::string row(lead, (size_t)n);
    // The cached text includes its separators and line end, so a repeated row needs neither the
    // lock nor a rebuild. With nothing cached yet, the values are read even from a silent device.
    if (source.FreshData == 0 && !state.lastValues.empty()) {
        row += state.lastValues;
    } else {
        os::LockHolder hold(source.Engine->lock);
        state.lastValues = ValuePart(source);
        row += state.lastValues;
    }
    if (!state.file || !WriteLine(state.file, row, error)) {
        theCommonFunc.AppendMsgLog("fwrite failed: write recorddata.");
        // Without an open file WriteLine was not called and the error is still 0, so EBADF gives
        // the reason.
        failures.Fail(kFailureKey, "fwrite failed: write recorddata.", state.name, state.file ? error : EBADF);
    } else {
        failures.Succeed(kFailureKey);
    }
    // Counted after a failed write too, so the file changes after the same number of calls.
    state.rowCounter++;
}
