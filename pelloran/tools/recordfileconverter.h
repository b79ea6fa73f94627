#pragma once
// The record-file converter of the stream road: "RTDS.bin" (fixed-size records, each beginning with its
// time) into .xls workbooks with one column per field of a record parse configuration ("@start" ..
// "@end"). A workbook holds at most 10 sheets of 28,800 rows; a longer file is cut into parts of 288,000
// records, each converted into a workbook of its own named after the first argument with "_00", "_01", ...
// before ".xls".
//
// Runs on the caller's thread (the reader window's timer); one converter object per conversion, so
// nothing carries over from one conversion to the next: each starts from a record size of 100.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "pelloran/tools/recordfield.h"

namespace Xls {
class XlsSheet;
}

// arguments[0] workbook, [1] record file, [2] record parse configuration, [3] "T": records begin with a
// u32 time (else hour, minute, second bytes), [4] "B": big-endian (else little-endian); [3] and [4] are
// read only when count says they are there. 0 when every workbook was written; 1 when the configuration or
// the record file does not open or a workbook could not be saved.
int ConvertRecordFileToXls(int count, const char (*arguments)[100]);

class CRecordFileConverter {
public:
    enum { kRowsPerSheet = 28800, kSheetsPerBook = 10, kDefaultRecordSize = 100, kMaxColumns = 256 };

    void SetTimeFlag(bool time) { m_timeFlag = time; }
    void SetBigEndian(bool big) { m_bigEndian = big; }

    // Reads the configuration into the field list and the record size. False for a null path, a file
    // that does not open, or when a list exists already.
    bool LoadRecordParseConfig(const char* path);
    void FreeRecordFieldList();
    // One field line behind its "@". Always true.
    static bool ParseRecordFieldLine(const char* text, RecordField& field);
    // The number at the cursor (its leading digits), then the cursor moves behind its comma.
    static uint32_t ParseNumberField(const char*& cursor);
    // The name up to the next comma (at most 10 characters; without a comma to the end of the line).
    static void ParseNameField(const char*& cursor, char* name);

    // The whole conversion: one workbook, or one per part of 288,000 records. False on a failure.
    bool Convert(const char* workbookPath, const char* recordPath, const char* configPath);
    // One workbook from one record file of at most 288,000 records.
    bool WriteRecordXlsFile(const char* recordPath, const char* workbookPath);

    const std::vector<RecordField>& Fields() const { return m_fields; }
    uint32_t RecordSize() const { return m_recordSize; }
    bool FieldListLoaded() const { return m_loaded; }

    // The name of part n's workbook: "_%02d" before a ".xls" ending, else after the name.
    static std::string PartWorkbookPath(const std::string& workbookPath, int part);

private:
    void WriteRow(Xls::XlsSheet& sheet, int row, const uint8_t* record);
    bool ReadValue(const RecordField& field, const uint8_t* record, int64_t& raw) const;

    std::vector<RecordField> m_fields;
    bool m_loaded = false;
    uint32_t m_recordSize = kDefaultRecordSize;
    bool m_timeFlag = false;
    bool m_bigEndian = false;
    uint32_t m_minute = 0;      // the time's minute whose local text m_minuteText holds
    bool m_minuteValid = false;
    char m_minuteText[40] = {};
};

// Byte swaps of the converter, in place; a null pointer is ignored.
void SwapU32(uint32_t* value);
void SwapI32(int32_t* value);
void SwapU16(uint16_t* value);
void SwapI16(int16_t* value);
