/*
 * Turns one signal record into the text a page shows, trying the cases in a fixed order. A
 * value-text table name comes first, then byte data, then the HEX, BIN and TIME formats, and last
 * plain decimals. The first case that applies returns, so a HEX signal never reaches the later
 * formats. On a false return the output string is left untouched.
 */
#include "pelloran/pages/viewvaluetext.h"

#include <cmath>

#include "pelloran/common/textnumber.h"
#include "pelloran/pages/signaltext.h"

using namespace signaltext;

bool CViewValueText::Text(const CChannelManager& m, const SignalRecord& s, double factor, std::string* out)
{
    uint32_t type = s.dataType;
    bool bytes = type == DATATYPE_STR || type == DATATYPE_PCHAR;
    if (s.typeName[0]) {
        if (bytes)
            return false;
        const TypeRecord* table = nullptr;
        // The loop stops at the first matching name, so an earlier duplicate wins. Without a match
        // n stays 0 and the raw number is written below, without factor or offset.
        for (uint32_t i = 0; i < m.typeCount && i < TYPE_TABLE_SIZE && !table; ++i)
            if (NameFieldEquals(s.typeName, sizeof s.typeName, m.typeTable[i].name))
                table = &m.typeTable[i];
        uint32_t mask = WidthMask(type);
        uint32_t n = !table ? 0 : table->count < TYPE_ENTRY_COUNT ? table->count : TYPE_ENTRY_COUNT;
        // Only bits inside the mask must agree: with mask 0xFF, code 0xFFFFFFFF matches value
        // 0xFF.
        for (uint32_t e = 0; e < n; ++e)
            if ((((uint32_t)table->entries[e].code ^ s.value) & mask) == 0) {
                *out = table->entries[e].text;
                return true;
            }
        *out = type == DATATYPE_UINT32 ? Format("%u", RawBits(s)) : Format("%d", (int)RawNumber(s));
        return true;
    }
    if (bytes) {
        std::vector<uint8_t> data = DataBytes(m, s);
        *out = type == DATATYPE_STR ? CharsText(data) : HexBytesText(data);
        return true;
    }
    if (!IsNumeric(type))
        return false;
    double raw = (double)RawNumber(s);
    // trunc(raw + offset) at the signal's width; INT32's HEX form adds the offset to the raw bits unsigned.
    uint32_t whole = TruncatedBits(raw + s.offset);
    if (IsHex(s)) {
        switch (type) {
        case DATATYPE_UINT8: *out = Format("%X", whole & 0xFF); break;
        // Two digits are a minimum: 5 gives 05, but 0xFF is sign-extended and gives FFFFFFFF.
        case DATATYPE_INT8: *out = Format("%02X", (uint32_t)(int32_t)(int8_t)(uint8_t)whole); break;
        case DATATYPE_UINT16: *out = Format("%04X", whole & 0xFFFF); break;
        case DATATYPE_INT16: *out = Format("%04X", (uint32_t)(int32_t)(int16_t)(uint16_t)whole); break;
        case DATATYPE_UINT32: *out = Format("%08X", whole); break;
        default: *out = Format("%08X", TruncatedBits((double)(uint32_t)s.value + s.offset)); break;
        }
        return true;
    }
    // Binary shows the raw bits, without factor or offset.
    if (IsUnsigned(type) && IsBin(s)) {
        *out = Binary(RawBits(s), 0);
        return true;
    }
    if (type == DATATYPE_UINT32 && IsTime(s)) {
        *out = TimeText(whole);
        return true;
    }
    // Raw 12 with factor 0.1 and offset 0 gives " 1.200", padded to six characters.
    if (factor != 1.0) {
        *out = Format("%6.3f", raw * factor + s.offset);
        return true;
    }
    *out = WholeText(raw + s.offset);
    return true;
}
