/*
 * Turns save ticks into rows of .xls workbooks without making the ticking thread wait for the
 * disk. WriteRow copies a row's values out of the channel table under the engine's lock and queues
 * them as a Job; Run, on the worker thread, drains the queue, lets Apply put the cells into the
 * workbook and lets Flush write it. m_mutex guards the queue, the flags and the failure list,
 * while the workbook itself belongs to the worker. Failures travel the other way: Flush queues
 * them and TakeFailures reports them on the caller's thread.
 */
#include "pelloran/devicewindow/xlsrecordwriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "os/filereplace.h"
#include "os/widetext.h"
#include "pelloran/devicewindow/recordcells.h"
#include "pelloran/devicewindow/recordclock.h"
#include "pelloran/devicewindow/recordfailures.h"
#include "pelloran/devicewindow/recordfolder.h"
#include "pelloran/engine/channelmanager.h"

namespace {

const char kFailureKey[] = "workbook";

void SetNumber(Xls::XlsCell* cell, double value)
{
    // The range test must come before the cast, because converting an out-of-range double to int
    // is undefined. 3.0 is stored as an integer; 2.5 and 3000000000 are stored as reals, and so is
    // a NaN, which fails the comparisons.
    if (value >= -2147483648.0 && value <= 2147483647.0 && value == (double)(int)value)
        cell->SetInt((int)value);
    else
        cell->SetReal(value);  // a UINT32 of 2^31 or more keeps its value
}

}  // namespace

// m_worker is the last member declared, so the mutex, the queue and the flags exist before Run
// first uses them.
CXlsRecordWriter::CXlsRecordWriter() : m_worker(&CXlsRecordWriter::Run, this) {}

CXlsRecordWriter::~CXlsRecordWriter()
{
    {
        // The finish job and m_stop are set under one lock, so the worker cannot see the stop with
        // an empty queue and leave without the last write. Finish has to be called earlier if that
        // write's failures are to be reported.
        std::lock_guard<std::mutex> hold(m_mutex);
        Job job;
        job.finish = true;
        m_jobs.push_back(std::move(job));
        m_stop = true;
    }
    m_wake.notify_one();
    m_worker.join();
}

std::string CXlsRecordWriter::MakeFileName(const struct tm& t, uint8_t address, uint32_t counter)
{
    char name[160];
    // Address 0x2F at 14:07:09 on 5 March 2024 gives "20240305-140709-2F.xls" for the first file
    // and "20240305-140709-2F_2.xls" for the second.
    if (counter <= 1)
        snprintf(name, sizeof name, "%s/%4d%02d%02d-%02d%02d%02d-%X.xls", CRecordFolder::kData, t.tm_year + 1900,
                 t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, (unsigned)address);
    else
        snprintf(name, sizeof name, "%s/%4d%02d%02d-%02d%02d%02d-%X_%u.xls", CRecordFolder::kData, t.tm_year + 1900,
                 t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, (unsigned)address, (unsigned)counter);
    return name;
}

std::string CXlsRecordWriter::HeaderText(const SignalRecord& s)
{
    // strnlen bounds the read, since a name that fills its field has no terminator.
    std::string text(s.name, strnlen(s.name, sizeof s.name));
    const std::string format(s.displayFormat, strnlen(s.displayFormat, sizeof s.displayFormat));
    if (!format.empty() && format != "HEX" && format != "hex")
        text += "/" + format;
    return text;
}

void CXlsRecordWriter::WriteRow(bool flush, const RecordRowSource& source, CRecordClock& clock,
                                CRecordFailures& failures)
{
    // Done before the engine test, so earlier write failures are reported even when there is no
    // row to take.
    TakeFailures(failures);
    if (!source.Engine)
        return;
    const uint32_t r = m_rowCounter % kRowsPerFile;
    Job job;
    job.flush = flush;
    if (r == 0) {
        CRecordFolder::Ensure(CRecordFolder::kData);
        m_fileCounter++;
        m_fileName = MakeFileName(clock.LocalNow(), source.Address, m_fileCounter);
        job.newFile = m_fileName;
    }
    char timeText[64];
    {
        struct tm t;
        if (source.TimeValue == 0)
            t = clock.LocalNow();
        else
            t = CRecordClock::Local((time_t)(source.TimeValue / 1000) + 16 * 3600);
        snprintf(timeText, sizeof timeText, "%04d/%02d/%02d-%02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                 t.tm_hour, t.tm_min, t.tm_sec);
    }
    // Signals placed so far on each sheet, indexed directly by save flag; entry 0 stays unused.
    uint32_t columns[kSheets + 1] = {};
    {
        const CChannelManager& e = *source.Engine;
        // Held over the whole loop so that the row shows one state of the table. It is released
        // before m_mutex is taken.
        os::LockHolder hold(source.Engine->lock);
        for (uint32_t i = 0; e.signals && i < e.signalCount; ++i) {
            const SignalRecord& s = e.signals[i];
            const uint32_t flag = s.saveFlag;
            if (flag < 1 || flag > kSheets)
                continue;
            uint32_t& k = columns[flag];
            if (k >= kColumnsPerSheet)
                continue;  // only this sheet's further signals are left out
            Cell c = {(uint8_t)flag, 0, 0, 0, 0, std::string(), std::wstring()};
            if (r == 0) {
                // The sheet's first signal also brings the "Num" and "Time" columns, so a sheet
                // that no signal selects gets no cells.
                if (k == 0) {
                    c.column = 0, c.kind = 1, c.text = "Num";
                    job.cells.push_back(c);
                    c.column = 1, c.text = "Time";
                    job.cells.push_back(c);
                }
                // Columns 0 and 1 are taken, so signal k goes to column k + 2; the 254th lands in
                // column 255, the last one an .xls sheet has.
                c.column = (uint16_t)(k + 2), c.kind = 2, c.text.clear();
                c.wide = os::AnsiToWide(HeaderText(s));
                job.cells.push_back(c);
                c.wide.clear();
            }
            c.row = (int)r + 1;
            if (k == 0) {
                // The row number runs on across files: the second file's first row shows 36000.
                c.column = 0, c.kind = 0, c.number = (double)m_rowCounter;
                job.cells.push_back(c);
                c.column = 1, c.kind = 1, c.text = timeText;
                job.cells.push_back(c);
                c.text.clear();
            }
            const CRecordCells::XlsValue v = CRecordCells::ExcelValue(e, s);
            c.column = (uint16_t)(k + 2);
            if (v.isText) {
                c.kind = 1;
                c.text = v.text;
            } else {
                c.kind = 0;
                c.number = v.isReal ? v.real : v.integer;
            }
            job.cells.push_back(c);
            ++k;
        }
    }
    m_rowCounter++;
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void CXlsRecordWriter::Wait()
{
    std::unique_lock<std::mutex> hold(m_mutex);
    // An empty queue is not enough: the worker takes the last job out before it applies and writes
    // it, and m_busy covers that time.
    m_idle.wait(hold, [this] { return m_jobs.empty() && !m_busy; });
}

void CXlsRecordWriter::TakeFailures(CRecordFailures& failures)
{
    std::vector<Failure> taken;
    bool failing;
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        taken.swap(m_failures);
        failing = m_failing;
    }
    for (const Failure& f : taken)
        failures.Fail(kFailureKey, f.what, f.path, f.error);
    // A failure that was already cured is still reported first; success follows at the next call
    // that finds nothing new.
    if (!failing && taken.empty())
        failures.Succeed(kFailureKey);
}

// After this the worker has no open workbook, so further rows are dropped by Apply until a row
// begins a new file.
void CXlsRecordWriter::Finish(CRecordFailures& failures)
{
    {
        std::lock_guard<std::mutex> hold(m_mutex);
        Job job;
        job.finish = true;
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
    Wait();
    TakeFailures(failures);
}

void CXlsRecordWriter::Run()
{
    std::unique_lock<std::mutex> hold(m_mutex);
    for (;;) {
        m_wake.wait(hold, [this] { return !m_jobs.empty() || m_stop; });
        if (m_jobs.empty() && m_stop)
            return;
        // Everything waiting is applied; the writes asked for are done once at the end.
        bool flush = false, finish = false;
        m_busy = true;
        while (!m_jobs.empty()) {
            Job job = std::move(m_jobs.front());
            m_jobs.pop_front();
            hold.unlock();
            if (!job.newFile.empty() && m_open)
                Flush();  // the finished file is whole on disk
            Apply(job);
            // A new file is written with its first batch, so it appears on disk without waiting
            // for the caller's next flush.
            if (!job.newFile.empty())
                flush = true;
            flush = flush || job.flush;
            finish = finish || job.finish;
            hold.lock();
        }
        // Flush locks m_mutex itself, so holding it here would deadlock.
        hold.unlock();
        if ((flush || finish) && m_open)
            Flush();
        if (finish)
            m_open = false;
        hold.lock();
        m_busy = false;
        m_idle.notify_all();
        if (m_stop && m_jobs.empty())
            return;
    }
}

void CXlsRecordWriter::Apply(const Job& job)
{
    if (!job.newFile.empty()) {
        m_bookName = job.newFile;
        remove(m_bookName.c_str());
        m_book.CreateNew(0);
        m_open = true;
    }
    if (!m_open)
        return;
    for (const Cell& c : job.cells) {
        char name[16];
        snprintf(name, sizeof name, "Sheet%u", (unsigned)c.sheet);
        Xls::XlsSheet* sheet = m_book.GetSheetByName(name);
        if (!sheet)
            sheet = m_book.AddNamedSheet(name, -1);
        if (!sheet)
            continue;
        Xls::XlsCell* cell = sheet->CellAt(c.row, c.column);
        if (!cell)
            continue;
        if (c.kind == 0)
            SetNumber(cell, c.number);
        else if (c.kind == 1)
            cell->SetText(c.text.c_str());
        else
            cell->SetWideText(c.wide.c_str());
    }
}

bool CXlsRecordWriter::Flush()
{
    const std::string temp = m_bookName + ".tmp";
    errno = 0;
    bool ok = m_book.SaveAs(temp.c_str());
    // Kept before Close and the replacement can change errno; a failure that left it 0 is reported
    // as EIO.
    const int error = errno;
    m_book.Close();
    ok = ok && os::ReplaceFileWith(temp.c_str(), m_bookName.c_str());
    std::lock_guard<std::mutex> hold(m_mutex);
    if (!ok) {
        remove(temp.c_str());
        // Only the first failure in a row is queued; a successful write arms the report again.
        if (!m_failing)
            m_failures.push_back({"Excel file save failed", m_bookName, error ? error : EIO});
        m_failing = true;
        return false;
    }
    m_failing = false;
    return true;
}
