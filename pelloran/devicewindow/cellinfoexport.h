#pragma once
// CCellInfoExport: the cell-information workbook of the "保存单体信息" / "SaveCellInfo" command, created at
// the window's set-up when the tool bar offers the command: each sample a pair of columns with the 48
// sampled and the 48 reported cell voltages (by the signal names of the interface's language). Each sample
// is written to the file at once (through a temporary file, so the file is always a whole workbook); a
// sheet holds 128 samples, the 129th begins the next sheet. GUI thread. Window-free.
#include <cstdint>
#include <string>

#include "pelloran/xls/xlsbook.h"

class CChannelManager;
class CRecordClock;
class CRecordFailures;

class CCellInfoExport {
public:
    enum { kCells = 48, kSamplesPerSheet = 128 };

    // Mode 0 creates the workbook (false when no sheet could be had: "Failed to create worksheet" is the
    // caller's to show); any other mode adds one sample (false when there is no workbook).
    bool Create(CRecordClock& clock, CRecordFailures& failures);
    bool AddSample(CChannelManager* engine, bool english, CRecordFailures& failures);
    // Writes the workbook once more and lets it go.
    void Finish(CRecordFailures& failures);

    const std::string& FileName() const { return m_fileName; }
    uint32_t Samples() const { return m_samples; }

private:
    bool Flush(CRecordFailures& failures);

    Xls::XlsBook m_book;
    std::string m_fileName;
    uint32_t m_samples = 0;
    bool m_open = false;
};
