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
    if (value >= -2147483648.0 && value <= 2147483647.0)
        cell->SetInt((int)value);
    else
        cell->SetReal(value);  // a UINT32 of 2^31 or more keeps its value
}

}  // namespace

CXlsRecordWriter::CXlsRecordWriter() {}

CXlsRecordWriter::~CXlsRecordWriter() {}

std::string CXlsRecordWriter::MakeFileName(const struct tm& t, uint8_t address, uint32_t counter)
{
    char name[160];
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
    std::string text(s.name, strnlen(s.name, sizeof s.name));
    const std::string format(s.displayFormat, strnlen(s.displayFormat, sizeof s.displayFormat));
    if (!format.empty() && format != "HEX" && format != "hex")
        text += "/" + format;
    return text;
}

bool CXlsRecordWriter::Flush(CRecordFailures& failures)
{
    if (!m_open)
        return false;
    const std::string temp = m_fileName + ".tmp";
    errno = 0;
    bool ok = m_book.SaveAs(temp.c_str());
    const int error = errno;
    m_book.Close();
    ok = ok && os::ReplaceFileWith(temp.c_str(), m_fileName.c_str());
    if (!ok) {
        remove(temp.c_str());
        failures.Fail(kFailureKey, "Excel file save failed", m_fileName, error ? error : EIO);
        return false;
    }
    failures.Succeed(kFailureKey);
    return true;
}

void CXlsRecordWriter::WriteRow(bool flush, const RecordRowSource& source, CRecordClock& clock,
                                CRecordFailures& failures)
{
    if (!source.Engine)
        return;
    const uint32_t r = m_rowCounter % kRowsPerFile;
    if (r == 0) {
        int error = 0;
        CRecordFolder::Ensure(CRecordFolder::kData, &error);
        if (m_fileCounter != 0)
            Flush(failures);  // the finished file is whole on disk
        m_fileCounter++;
        m_fileName = MakeFileName(clock.LocalNow(), source.Address, m_fileCounter);
        remove(m_fileName.c_str());
        m_book.CreateNew(0);
        m_open = true;
        Flush(failures);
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

    uint32_t columns[kSheets + 1] = {};
    {
        const CChannelManager& e = *source.Engine;
        os::LockHolder hold(source.Engine->lock);
        for (uint32_t i = 0; e.signals && i < e.signalCount; ++i) {
            const SignalRecord& s = e.signals[i];
            const uint32_t flag = s.saveFlag;
            if (flag < 1 || flag > kSheets)
                continue;
            uint32_t& k = columns[flag];
            if (k >= kColumnsPerSheet)
                continue;  // only this sheet's further signals are left out
            char name[16];
            snprintf(name, sizeof name, "Sheet%u", (unsigned)flag);
            Xls::XlsSheet* sheet = m_book.GetSheetByName(name);
            if (!sheet)
                sheet = m_book.AddNamedSheet(name, -1);
            if (!sheet)
                continue;
            if (r == 0) {
                if (k == 0) {
                    sheet->CellAt(0, 0)->SetText("Num");
                    sheet->CellAt(0, 1)->SetText("Time");
                }
                sheet->CellAt(0, (int)k + 2)->SetWideText(os::AnsiToWide(HeaderText(s)).c_str());
            }
            if (k == 0) {
                SetNumber(sheet->CellAt((int)r + 1, 0), (double)m_rowCounter);
                sheet->CellAt((int)r + 1, 1)->SetText(timeText);
            }
            const CRecordCells::XlsValue v = CRecordCells::ExcelValue(e, s);
            Xls::XlsCell* cell = sheet->CellAt((int)r + 1, (int)k + 2);
            if (v.isText)
                cell->SetText(v.text.c_str());
            else if (v.isReal)
                cell->SetReal(v.real);
            else
                SetNumber(cell, v.integer);
            ++k;
        }
    }
    m_rowCounter++;
    if (flush)
        Flush(failures);
}

void CXlsRecordWriter::Finish(CRecordFailures& failures)
{
    if (!m_open)
        return;
    Flush(failures);
    m_open = false;
}
