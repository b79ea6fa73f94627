/*
 * Turns a signal's raw value into cell text and an edited text back into a raw value. Both display
 * functions try byte data first, then the HEX, BIN and time forms, then the physical number; Text
 * consults the value-text table before all of these. Parse also chooses by type and display
 * format, and passes a numeric result on only after a range check. No state is kept between calls.
 */
#include "pelloran/pages/tabvaluetext.h"

#include <cmath>


using namespace signaltext;

namespace {

// Raw 20 with factor 0.5 and offset -40 gives -30.
double Physical(const SignalRecord& s)
{
    return (double)RawNumber(s) * s.factor + s.offset;
}

std::string BytesText(const CChannelManager& m, const SignalRecord& s)
{
    std::vector<uint8_t> bytes = DataBytes(m, s);
    return s.dataType == DATATYPE_STR ? CharsText(bytes) : HexBytesText(bytes);
}

// The special forms of an unsigned signal (HEX, BIN, time); false when the numeric form applies.
bool SpecialText(const SignalRecord& s, bool padBinary, std::string* out)
{
    if (!IsUnsigned(s.dataType))
        return false;
    int bits = WidthBits(s.dataType);
    uint32_t raw = RawBits(s);
    // One digit stands for four bits of width: 10 shows as 0A in UINT8 and as 000A in UINT16.
    if (IsHex(s)) {
        *out = Format("%0*X", bits / 4, raw);
        return true;
    }
    // With padding, 5 in UINT8 shows as 00000101; width 0 asks for no padding.
    if (IsBin(s)) {
        *out = Binary(raw, padBinary ? bits : 0);
        return true;
    }
    // Other unsigned widths with the time format fall through to the numeric form.
    if (s.dataType == DATATYPE_UINT32 && IsTime(s)) {
        *out = TimeText(raw);
        return true;
    }
    return false;
}

}  // namespace

std::string CTabValueText::Text(const CChannelManager& m, const SignalRecord& s)
{
    if (s.typeName[0]) {
        // The first table of that name settles the text: a code it lacks, or a type that is not
        // numeric, gives an empty cell instead of the number.
        for (uint32_t i = 0; i < m.typeCount && i < TYPE_TABLE_SIZE; ++i) {
            const TypeRecord& table = m.typeTable[i];
            if (!NameFieldEquals(s.typeName, sizeof s.typeName, table.name))
                continue;
            if (!IsNumeric(s.dataType))
                return std::string();
            // Only the bits of the signal's width are compared, so a table code of -1 matches the
            // raw byte FF of an 8-bit signal.
            uint32_t mask = WidthMask(s.dataType);
            uint32_t n = table.count < TYPE_ENTRY_COUNT ? table.count : TYPE_ENTRY_COUNT;
            for (uint32_t e = 0; e < n; ++e)
                if ((((uint32_t)table.entries[e].code ^ s.value) & mask) == 0)
                    return table.entries[e].text;
            return std::string();
        }
    }
    if (s.dataType == DATATYPE_STR || s.dataType == DATATYPE_PCHAR)
        return BytesText(m, s);
    std::string special;
    if (SpecialText(s, true, &special))
        return special;
    if (!IsNumeric(s.dataType))
        return std::string();
    // "%g" keeps six significant digits, so 1234.5678 shows as 1234.57 and reading an untouched
    // cell back could alter the raw value.
    if (s.factor != 1.0)
        return Format("%g", Physical(s));
    return WholeText(Physical(s));
}

std::string CTabValueText::ConnectedText(const CChannelManager& m, const SignalRecord& s)
{
    if (s.dataType == DATATYPE_STR || s.dataType == DATATYPE_PCHAR)
        return BytesText(m, s);
    std::string special;
    if (SpecialText(s, false, &special))
        return special;
    if (!IsNumeric(s.dataType))
        return std::string();
    // Raw 5 with factor 0.5 shows as 2.5 in UINT8 and as 2.500000 in the other numeric types.
    if (s.factor != 1.0)
        return Format(s.dataType == DATATYPE_UINT8 ? "%g" : "%lf", Physical(s));
    return WholeText(Physical(s));
}

bool CTabValueText::Parse(const SignalRecord& s, const char* text, RawWrite* out)
{
    uint32_t type = s.dataType;
    if (BytesWrite(s, text, out))
        return true;
    if (!IsNumeric(type))
        return false;
    int bits = WidthBits(type);
    int64_t number;
    double raw;
    bool special = IsUnsigned(type) && (IsHex(s) || IsBin(s) || (type == DATATYPE_UINT32 && IsTime(s)));
    if (IsSigned(type) && IsHex(s)) {
        // A signed base-16 number is a pattern of the signal's width: FF in INT8 is -1.
        if (!WholeInteger(text, 16, &number) || number < -((int64_t)1 << (bits - 1)) || number >= ((int64_t)1 << bits))
            return false;
        // For INT8 the range test admits -128 to 255, so 80 in base 16 becomes -128 before the
        // offset is taken off.
        raw = std::trunc((double)Extend((uint32_t)number, type) - s.offset);
    } else if (special && type == DATATYPE_UINT32 && IsTime(s)) {
        if (!ParseTimeText(text, &number))
            return false;
        raw = std::trunc((double)number - s.offset);
    } else if (special) {
        if (!WholeInteger(text, IsHex(s) ? 16 : 2, &number))
            return false;
        raw = std::trunc((double)number - s.offset);
    } else if (s.factor != 1.0) {
        double v;
        int64_t scaled;
        if (!WholeDecimal(text, &v) || !ScaledRaw(v, s.offset, s.factor, type, &scaled))
            return false;
        raw = (double)scaled;
    } else {
        if (!WholeInteger(text, 10, &number))
            return false;
        // A fraction left by the offset is cut toward zero: 10 with offset 2.5 gives 7.
        raw = std::trunc((double)number - s.offset);
    }
    // Written as a negated comparison so that NaN is refused too; the limit also keeps the
    // conversion to int64_t defined.
    if (!(std::fabs(raw) < 1e12) || !FitsType((int64_t)raw, type))
        return false;
    out->bytes = false;
    // Going through int64_t makes a negative value wrap to its bit pattern, -1 to FFFFFFFF;
    // converting a negative double straight to unsigned is undefined.
    out->raw = (uint32_t)(int64_t)raw;
    return true;
}
