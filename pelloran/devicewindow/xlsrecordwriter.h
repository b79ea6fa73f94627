#pragma once
// CXlsRecordWriter: the Excel record files of save mode 3 in "..\RecordDataFile": one row per save tick,
// each signal with a save flag of 1 to 10 on the sheet "Sheet<flag>" (at most 254 signal columns a sheet;
// a sheet's further signals are left out), a new file every 36000 rows. The workbook is written whole when
// the caller asks (every tenth tick) and when the window goes; each write goes to a temporary file that
// then replaces the record file, so the file on disk is always a whole workbook.
//
// Threads: WriteRow runs on the caller's thread under the window's record lock and only takes the row's
// values from the channel table; a worker thread of the writer puts them into the workbook and writes it,
// so a save tick never waits for a workbook write (which grows with the rows). Rows reach the worker in
// order; writes asked for while others wait are done once. Finish waits until everything is written.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "pelloran/devicewindow/textrecordwriter.h"
#include "pelloran/xls/xlsbook.h"

class CRecordClock;
class CRecordFailures;

class CXlsRecordWriter {
public:
    enum { kRowsPerFile = 36000, kSheets = 10, kColumnsPerSheet = 254 };

    CXlsRecordWriter();
    ~CXlsRecordWriter();  // finishes (writes what is left)
    CXlsRecordWriter(const CXlsRecordWriter&) = delete;
    CXlsRecordWriter& operator=(const CXlsRecordWriter&) = delete;

    void WriteRow(bool flush, const RecordRowSource& source, CRecordClock& clock, CRecordFailures& failures);
    // Writes the workbook and lets it go (the window's end); nothing when no file was begun. Also hands
    // the worker's failures to `failures`.
    void Finish(CRecordFailures& failures);
    // Waits until every row handed over is in the workbook and every write asked for is done.
    void Wait();
    // The worker's failures since the last call, into `failures`.
    void TakeFailures(CRecordFailures& failures);

    uint32_t FileCounter() const { return m_fileCounter; }
    uint32_t RowCounter() const { return m_rowCounter; }
    void SetRowCounter(uint32_t rows) { m_rowCounter = rows; }  // tests: a long run without running it
    const std::string& FileName() const { return m_fileName; }
    // "..\RecordDataFile\YYYYMMDD-hhmmss-<address>.xls", or with "_<counter>" before ".xls" from the second.
    static std::string MakeFileName(const struct tm& when, uint8_t address, uint32_t counter);
    // The header text of a signal: the name, "/" and the display format unless it is empty, HEX or hex.
    static std::string HeaderText(const struct SignalRecord& signal);

private:
    struct Cell {
        uint8_t sheet;      // save flag 1 to 10
        int row;            // 0 the header, else the data row
        uint16_t column;
        uint8_t kind;       // 0 number, 1 8-bit text, 2 wide text
        double number;
        std::string text;
        std::wstring wide;
    };
    struct Job {
        std::string newFile;  // non-empty: save the current file and begin this one first
        std::vector<Cell> cells;
        bool flush = false;
        bool finish = false;
    };
    struct Failure {
        std::string what, path;
        int error;
    };

    void Run();
    void Apply(const Job& job);
    bool Flush();

    uint32_t m_fileCounter = 0;
    uint32_t m_rowCounter = 0;
    std::string m_fileName;

    // Between the threads.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    bool m_busy = false;
    bool m_stop = false;
    std::vector<Failure> m_failures;
    bool m_failing = false;

    // The worker's own.
    Xls::XlsBook m_book;
    std::string m_bookName;
    bool m_open = false;
    std::thread m_worker;
};
