/*
 * Turns a signal record into display text and a typed text back into a raw write. Both directions
 * branch on the data type first and then on the signal's display form. Text reads the record and
 * its data bytes, while Parse fills the caller's write structure and sends nothing itself.
 */
#include "pelloran/pages/controlvaluetext.h"

#include <cmath>

#include "pelloran/common/textnumber.h"

using namespace signaltext;

std::string CControlValueText::Text(const CChannelManager& m, const SignalRecord& s)
{
    uint32_t type = s.dataType;
    if (type == DATATYPE_STR || type == DATATYPE_PCHAR) {
        std::vector<uint8_t> data = DataBytes(m, s);
        return type == DATATYPE_STR ? CharsText(data) : HexBytesText(data);
    }
    if (!IsNumeric(type))
        return std::string();
    double raw = (double)RawNumber(s);
    // A scaled signal gets three decimals whatever its display form: raw 50 with factor 0.1 and
    // offset 2 gives 7.000.
    if (s.factor != 1.0)
        return Format("%.3f", raw * s.factor + s.offset);
    uint32_t whole = TruncatedBits(raw + s.offset);
    if (IsUnsigned(type) && IsBin(s))
        return Binary(RawBits(s), 0);
    if (IsUnsigned(type) && IsHex(s))
        return Format("%0*X", WidthBits(type) / 4, whole & WidthMask(type));
    if (type == DATATYPE_UINT32 && IsTime(s))
        return TimeText(whole);
    return WholeText(raw + s.offset);
}

bool CControlValueText::Parse(const SignalRecord& s, const char* text, uint32_t now, RawWrite* out)
{
    uint32_t type = s.dataType;
    if (BytesWrite(s, text, out))
        return true;
    if (!IsNumeric(type))
        return false;
    int64_t number;
    int64_t raw;
    if (type == DATATYPE_UINT32 && IsTime(s)) {
        if (!ParseTimeText(text, &number))
            return false;
        raw = now;
    } else if (IsUnsigned(type) && (IsHex(s) || IsBin(s))) {
        if (!WholeInteger(text, IsHex(s) ? 16 : 2, &number))
            return false;
        double r = std::trunc((double)number - s.offset);
        // The negated less-than makes NaN fail as well, and the bound keeps the cast to int64_t
        // defined.
        if (!(std::fabs(r) < 1e12))
            return false;
        raw = (int64_t)r;
    } else if (s.factor != 1.0) {
        double v;
        if (!WholeDecimal(text, &v) || !ScaledRaw(v, s.offset, s.factor, type, &raw))
            return false;
    } else {
        if (!WholeInteger(text, 10, &number))
            return false;
        // Truncation goes toward zero: 10 with an offset of 2.5 gives 7.
        double r = std::trunc((double)number - s.offset);
        if (!(std::fabs(r) < 1e12))
            return false;
        raw = (int64_t)r;
    }
    if (!FitsType(raw, type))
        return false;
    out->bytes = false;
    // A negative value is carried in two's complement: -5 for an INT8 becomes 0xFFFFFFFB.
    out->raw = (uint32_t)raw;
    return true;
}
