#pragma once
// CXlsRecordWriter: the Excel record files of save mode 3 in "..\RecordDataFile": one row per save tick,
// each signal with a save flag of 1 to 10 on the sheet "Sheet<flag>" (at most 254 signal columns a sheet;
// a sheet's further signals are left out), a new file every 36000 rows. The workbook is kept in memory and
// written whole when the caller asks (every tenth tick) and when the window goes; each write goes to a
// temporary file that then replaces the record file, so the file on disk is always a whole workbook.
// Called under the window's record lock. Window-free.
#include <cstdint>
#include <string>

#include "pelloran/devicewindow/textrecordwriter.h"
#include "pelloran/xls/xlsbook.h"

class CRecordClock;
class CRecordFailures;

class CXlsRecordWriter {
public:
    enum { kRowsPerFile = 36000, kSheets = 10, kColumnsPerSheet = 254 };

    CXlsRecordWriter();
    ~CXlsRecordWriter();

    void WriteRow(bool flush, const RecordRowSource& source, CRecordClock& clock, CRecordFailures& failures);
    // Writes the workbook and lets it go (the window's end); nothing when no file was begun.
    void Finish(CRecordFailures& failures);

    uint32_t FileCounter() const { return m_fileCounter; }
    uint32_t RowCounter() const { return m_rowCounter; }
    void SetRowCounter(uint32_t rows) { m_rowCounter = rows; }  // tests: a long run without running it
    const std::string& FileName() const { return m_fileName; }
    // "..\RecordDataFile\YYYYMMDD-hhmmss-<address>.xls", or with "_<counter>" before ".xls" from the second.
    static std::string MakeFileName(const struct tm& when, uint8_t address, uint32_t counter);
    // The header text of a signal: the name, "/" and the display format unless it is empty, HEX or hex.
    static std::string HeaderText(const struct SignalRecord& signal);

private:
    bool Flush(CRecordFailures& failures);

    Xls::XlsBook m_book;
    uint32_t m_fileCounter = 0;
    uint32_t m_rowCounter = 0;
    std::string m_fileName;
    bool m_open = false;
};
