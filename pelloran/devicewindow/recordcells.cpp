/*
 * Turns a signal's raw number, or its bytes in the engine's data area, into cell text and Excel
 * values. RawValue and DataBytes do the reading; SignalCell and ExcelValue put scaling and
 * formatting on top, and AlarmCell tests the word that SourceWord finds. Nothing here takes a lock
 * or changes the engine, and pointers into its tables are used in place, so the caller's lock has
 * to span the whole call.
 */
#include "pelloran/devicewindow/recordcells.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "pelloran/devicewindow/alarmlist.h"
#include "pelloran/engine/channelmanager.h"

namespace {

bool IsNumeric(uint32_t type)
{
    return type >= DATATYPE_UINT8 && type <= DATATYPE_INT32;
}

std::string Format(const char* format, double value)
{
    // The largest double prints with "%f" as 309 digits, a point and 6 decimals, 317 characters
    // with the sign, so 512 cuts no number short.
    char text[512];
    snprintf(text, sizeof text, format, value);
    return text;
}

// (v + 0.5) truncated toward zero, as a 64-bit number (a plain cast of a value beyond it is undefined).
int64_t TruncatePlusHalf(double v, bool addHalf)
{
    // Truncation goes toward zero on both sides, so with the half added 2.5 gives 3, but -2.7
    // becomes -2.2 and gives -2.
    double t = std::trunc(addHalf ? v + 0.5 : v);
    // Only NaN differs from itself; it would pass both range tests below and reach the cast.
    if (!(t == t))
        return 0;
    // 9.2e18 lies just under 2^63 (about 9.223e18), so whatever gets past these two limits fits
    // the cast.
    if (t >= 9.2e18)
        return INT64_MAX;
    if (t <= -9.2e18)
        return INT64_MIN;
    return (int64_t)t;
}

}  // namespace

int64_t CRecordCells::RawValue(const SignalRecord& s)
{
    switch (s.dataType) {
    case DATATYPE_UINT8: return (uint8_t)s.value;
    // Cut to 8 bits first, then read as signed: a stored 0xFF gives -1, and higher bits of the
    // 32-bit field have no effect.
    case DATATYPE_INT8: return (int8_t)(uint8_t)s.value;
    case DATATYPE_UINT16: return (uint16_t)s.value;
    case DATATYPE_INT16: return (int16_t)(uint16_t)s.value;
    case DATATYPE_UINT32: return (uint32_t)s.value;
    case DATATYPE_INT32: return (int32_t)s.value;
    default: return 0;
    }
}

std::string CRecordCells::DataBytes(const CChannelManager& engine, const SignalRecord& s)
{
    if (s.lastBit < s.firstBit)
        return std::string();
    // Both bit numbers are inclusive: bits 0 to 63 give 64 / 8 = 8 bytes. A remainder of less than
    // 8 bits is dropped.
    const uint32_t n = (s.lastBit - s.firstBit + 1) / 8;
    // For these types `value` is an offset into the data area. The test also keeps the subtraction
    // below from wrapping.
    if (!engine.dataArea || s.value >= engine.dataSize)
        return std::string();
    const uint32_t available = engine.dataSize - s.value;
    return std::string((const char*)engine.dataArea + s.value, n < available ? n : available);
}

std::string CRecordCells::SignalCell(const CChannelManager& engine, const SignalRecord& s, bool typeTables)
{
    if (typeTables && s.typeName[0]) {
        if (!IsNumeric(s.dataType))
            return std::string();
        const TypeRecord* table = engine.FindType(s.typeName);
        if (!table)
            return std::string();
        // The lookup uses the raw value, before factor and offset.
        const char* text = table->TextOf((int32_t)RawValue(s));
        return text ? text : std::string();
    }
    if (s.dataType == DATATYPE_STR)
        return DataBytes(engine, s);
    if (s.dataType == DATATYPE_PCHAR) {
        std::string text;
        for (unsigned char b : DataBytes(engine, s)) {
            char hex[4];
            // Two digits, a space and the terminator fill the 4 bytes exactly; the bytes 0A FF
            // become "0A FF " with the trailing space kept.
            snprintf(hex, sizeof hex, "%02X ", b);
            text += hex;
        }
        return text;
    }
    if (!IsNumeric(s.dataType))
        return std::string();
    const double v = (double)RawValue(s) * s.factor + s.offset;
    // Any factor other than exactly 1 gives six decimals, even for a whole result: raw 10 with
    // factor 0.5 prints "5.000000".
    if (s.factor != 1.0)
        return Format("%f", v);
    char text[32];
    switch (s.dataType) {
    case DATATYPE_UINT32:
        snprintf(text, sizeof text, "%u", (unsigned)(uint32_t)TruncatePlusHalf(v, true));
        break;
    case DATATYPE_INT32:
        // INT32 alone is cut without the half: 7.6 prints "7" here, while an INT16 signal prints
        // "8".
        snprintf(text, sizeof text, "%d", (int)(int32_t)TruncatePlusHalf(v, false));
        break;
    default:
        snprintf(text, sizeof text, "%d", (int)(int32_t)TruncatePlusHalf(v, true));
        break;
    }
    return text;
}

std::string CRecordCells::HeaderCell(const SignalRecord& s)
{
    std::string name(s.name, strnlen(s.name, sizeof s.name));
    const size_t n = strnlen(s.displayFormat, sizeof s.displayFormat);
    if (n)
        name += "/" + std::string(s.displayFormat, n);
    return name;
}

bool CRecordCells::SourceWord(const CChannelManager& engine, const std::string& name, uint32_t& word)
{
    const SignalRecord* found = nullptr;
    for (uint32_t i = 0; engine.signals && i < engine.signalCount; ++i)
        if (NameFieldEquals(engine.signals[i].name, sizeof engine.signals[i].name, name.c_str()))
            found = &engine.signals[i];
    if (!found || !IsNumeric(found->dataType))
        return false;
    // Sign extension reaches the upper bits: an INT8 of -1 gives 0xFFFFFFFF, so mask bits above
    // the signal's own width also count as set.
    word = (uint32_t)RawValue(*found);
    return true;
}

std::string CRecordCells::AlarmCell(const CChannelManager& engine, const DeviceAlarmItem& alarm, bool english)
{
    // Stays 0 when SourceWord finds nothing, which reads as "No" unless the mask itself is 0.
    uint32_t word = 0;
    SourceWord(engine, alarm.Signal, word);
    const bool set = (word & alarm.Value) == alarm.Value;
    return set ? (english ? "Yes" : "是") : (english ? "No" : "否");
}

CRecordCells::XlsValue CRecordCells::ExcelValue(const CChannelManager& engine, const SignalRecord& s)
{
    XlsValue out;
    if (s.dataType == DATATYPE_STR || s.dataType == DATATYPE_PCHAR) {
        out.isText = true;
        out.text = SignalCell(engine, s, false);
        return out;
    }
    if (!IsNumeric(s.dataType))
        return out;
    const double v = (double)RawValue(s) * s.factor + s.offset;
    // The split differs from SignalCell: a factor above 1 still gives an integer, so raw 3 with
    // factor 2.5 is 7.5 and is stored as 8.
    if (s.factor < 1.0) {
        out.isReal = true;
        out.real = v;
    } else {
        out.integer = (double)TruncatePlusHalf(v, true);
    }
    return out;
}
