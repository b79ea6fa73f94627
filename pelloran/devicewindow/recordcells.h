#pragma once
// CRecordCells: how a signal of the channel table becomes the text of a record cell (text and CSV records,
// the daily HN records, the warning snapshots), a header cell, an alarm cell, and the value of an Excel
// record cell. A raw value is read at the signal's width and signedness; physical = raw x factor + offset.
// Callers hold the engine's lock while they read the table. Window-free.
#include <cstdint>
#include <string>

class CChannelManager;
struct SignalRecord;
struct DeviceAlarmItem;

class CRecordCells {
public:
    // The raw value at the signal's width: UINT8/UINT16 zero-extended, INT8/INT16 sign-extended, 32-bit
    // types whole; STR, PCHAR and other types 0.
    static int64_t RawValue(const SignalRecord& signal);
    // The (last bit - first bit + 1) / 8 bytes of an STR or PCHAR value (fewer when the data area ends).
    static std::string DataBytes(const CChannelManager& engine, const SignalRecord& signal);

    // The cell of a recorded signal. `typeTables`: the signal's type-table name picks an entry's text
    // (empty when the table or the code is missing, and for STR and PCHAR); numbers by type and factor;
    // STR bytes as characters (zero bytes included); PCHAR bytes as "%02X ".
    static std::string SignalCell(const CChannelManager& engine, const SignalRecord& signal, bool typeTables);
    // The name, "/" and the display format unless that is empty.
    static std::string HeaderCell(const SignalRecord& signal);
    // "是"/"Yes" when the alarm's watched signal (the last of that name in the table) holds every bit of
    // its mask, else "否"/"No".
    static std::string AlarmCell(const CChannelManager& engine, const DeviceAlarmItem& alarm, bool english);
    // The source word of an alarm: the raw value of the last signal of that name, sign-extended by type;
    // false (word unchanged) when it is missing or a STR or PCHAR signal.
    static bool SourceWord(const CChannelManager& engine, const std::string& name, uint32_t& word);

    // An Excel record value: `isReal` and `real` for a factor below 1, else `integer` (v + 0.5 truncated,
    // its low 32 bits as a signed number... kept whole: a UINT32 at or above 2^31 stays its value);
    // `isText` for STR and PCHAR.
    struct XlsValue {
        bool isText = false;
        bool isReal = false;
        double real = 0;
        double integer = 0;
        std::string text;
    };
    static XlsValue ExcelValue(const CChannelManager& engine, const SignalRecord& signal);
};
