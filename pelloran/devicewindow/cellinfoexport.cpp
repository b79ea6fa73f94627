/*
 * Builds a workbook in memory and rewrites its whole file after creation, after each sample and at
 * the end. Create must come first, since it names the file and opens the state that AddSample and
 * Finish test. m_samples alone decides the sheet and the columns of the next sample. Write
 * failures go to the CRecordFailures object, not into the return values of Create and AddSample.
 */
#include "pelloran/devicewindow/cellinfoexport.h"

#include <cerrno>
#include <cstdio>

#include "os/filereplace.h"
#include "os/widetext.h"
#include "pelloran/devicewindow/recordclock.h"
#include "pelloran/devicewindow/recordfailures.h"
#include "pelloran/devicewindow/recordfolder.h"
#include "pelloran/engine/commonfunc.h"
#include "pelloran/xls/xlsformat.h"
#include "pelloran/xls/xlsformattable.h"

namespace {

const char kFailureKey[] = "cellinfo";
const uint8_t kAlignment = 0x19;  // left-aligned, wrapped, vertically centred
const uint16_t kColumnWidth = 3000;

}  // namespace

// The book goes to a temporary file that replaces the real one only after a successful save, so a
// failed save leaves the previous workbook in place.
bool CCellInfoExport::Flush(CRecordFailures& failures)
{
    const std::string temp = m_fileName + ".tmp";
    bool ok = m_book.SaveAs(temp.c_str());
    m_book.Close();
    ok = ok && os::ReplaceFileWith(temp.c_str(), m_fileName.c_str());
    if (!ok) {
        remove(temp.c_str());
        // EIO is reported when the failure left no errno.
        failures.Fail(kFailureKey, "Excel file save failed", m_fileName, errno ? errno : EIO);
        return false;
    }
    failures.Succeed(kFailureKey);
    return true;
}

bool CCellInfoExport::Create(CRecordClock& clock, CRecordFailures& failures)
{
    CRecordFolder::Ensure(CRecordFolder::kData);
    const struct tm t = clock.LocalNow();
    char name[160];
    snprintf(name, sizeof name, "%s/CellInfo-%4d%02d%02d-%02d%02d%02d.xls", CRecordFolder::kData, t.tm_year + 1900,
             t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    m_fileName = name;
    // The name is exact only to the second, so a file of the same second may already exist.
    remove(m_fileName.c_str());
    m_book.CreateNew(0);
    if (!m_book.GetSheet(0) && !m_book.AddSheet(0))
        return false;
    m_samples = 0;
    m_open = true;
    // The result is not used: the export stays open after a failed write, and the next sample
    // tries again.
    Flush(failures);
    return true;
}

bool CCellInfoExport::AddSample(CChannelManager* engine, bool english, CRecordFailures& failures)
{
    if (!m_open)
        return false;
    // Sample index 127 goes to sheet 0, columns 254 and 255, the last of the 256 an .xls sheet
    // has. Index 128 starts sheet 1 at column 0.
    const int sheetIndex = (int)(m_samples / kSamplesPerSheet);
    Xls::XlsSheet* sheet = m_book.GetSheet(sheetIndex);
    if (!sheet)
        sheet = m_book.AddSheet(-1);
    if (!sheet)
        return false;
    const int c = (int)(m_samples % kSamplesPerSheet) * 2;
    const unsigned j = m_samples + 1;
    Xls::XlsFormatTable table(m_book);
    Xls::XlsFormat format(table);
    format.SetAlignment(kAlignment);
    char text[64];
    snprintf(text, sizeof text, english ? "SampleCell_%u" : "采样单体_%u", j);
    Xls::XlsCell* cell = sheet->CellAt(0, c);
    cell->SetWideText(os::AnsiToWide(text).c_str());
    cell->SetFormat(format);
    snprintf(text, sizeof text, english ? "ReportCell_%u" : "上报单体_%u", j);
    cell = sheet->CellAt(0, c + 1);
    cell->SetWideText(os::AnsiToWide(text).c_str());
    cell->SetFormat(format);
    // Row 0 holds the headings, so cell i stands in row i.
    for (int i = 1; i <= kCells; ++i) {
        for (int side = 0; side < 2; ++side) {
            char signal[64];
            if (side == 0)
                snprintf(signal, sizeof signal, english ? "SampleCell_%d" : "采样单体%d", i);
            else
                snprintf(signal, sizeof signal, english ? "ReportCell_%d" : "上报电压%d", i);
            // Starts at 0, so a lookup that stores nothing writes "0".
            uint32_t value = 0;
            theCommonFunc.GetUnsigned(engine, signal, value);
            char number[16];
            snprintf(number, sizeof number, "%u", (unsigned)value);
            cell = sheet->CellAt(i, c + side);
            cell->SetText(number);
            cell->SetFormat(format);
        }
    }
    sheet->SetColumnWidth((uint16_t)c, kColumnWidth);
    sheet->SetColumnWidth((uint16_t)(c + 1), kColumnWidth);
    // Counted before the write, so a failed write does not make the next sample reuse these
    // columns.
    ++m_samples;
    Flush(failures);
    return true;
}

void CCellInfoExport::Finish(CRecordFailures& failures)
{
    if (!m_open)
        return;
    Flush(failures);
    m_open = false;
}
