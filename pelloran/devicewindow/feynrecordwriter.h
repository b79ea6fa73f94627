#pragma once
// CFeynRecordWriter: the record files of save mode 1 (FN2): one comma-separated file per battery pack in
// "..\RecordDataFile", named after the pack's scanned bar code, its columns those of "CustomStoreConfig.txt".
// A file begins at the first save tick at which the pack is linked and ends (deferred close) at the first
// at which it is not. A code is outside input: only letters, digits, "_" and "-" make a file name, and an
// existing file is never emptied: the pack's file is "<code>.csv" when there is none, else the first free
// "<code>_2.csv", "<code>_3.csv", ...; after 36000 rows the file is finished and the next free name begins.
// Called under the window's record lock. Window-free.
#include <string>

#include "pelloran/devicewindow/recordstate.h"
#include "pelloran/devicewindow/textrecordwriter.h"

class CCustomStore;
class CRecordFailures;

class CFeynRecordWriter {
public:
    enum { kRowsPerFile = 36000 };

    void WriteRow(const CCustomStore& store, bool linked, const std::string& code, const RecordRowSource& source,
                  CRecordFailures& failures);
    CRecordState& State() { return m_state; }

    static bool UsableCode(const std::string& code);
    // The pack's next file: "..\RecordDataFile\<code>.csv", else the first free "<code>_<n>.csv" from 2.
    static std::string FreeName(const std::string& code);

private:
    CRecordState m_state;
};
