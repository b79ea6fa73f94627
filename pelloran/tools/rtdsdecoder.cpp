/*
 * Cuts a block of device items into byte arrays, one per field, and prints those arrays as a
 * tab-separated table. Decode sizes the arrays and then walks the valid items tick by tick.
 * WriteText must follow it with the same items, since it takes its values from those arrays and
 * only the validity marker from the items. Both use a field's valueIndex as a cursor that moves on
 * for valid items only, so an invalid item takes up no slots. FormatValue makes one cell and
 * leaves the cursor alone.
 */
#include "pelloran/tools/rtdsdecoder.h"

#include <cstring>
#include <new>

#include "pelloran/common/debugtrace.h"
#include "pelloran/common/textnumber.h"

namespace {

// Guards the pointer arithmetic of Decode and WriteText: the app must exist and its fields must
// lie inside the table. The 64-bit sum keeps a large firstField from wrapping back into range; an
// app without fields passes.
bool ValidApp(const CRtdsParseConfig& config, uint32_t app)
{
    if (app >= config.Apps().size())
        return false;
    const RTDSAPPINFO& a = config.Apps()[app];
    return a.FieldCount() == 0 || uint64_t(a.firstField) + a.FieldCount() <= config.Fields().size();
}

uint32_t ItemTime(const uint8_t* item, bool littleEndian)
{
    const uint8_t* p = item + CRtdsDecoder::kTimeOffset;
    if (littleEndian)
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

}  // namespace

bool CRtdsDecoder::Decode(CRtdsParseConfig& config, uint32_t app, const uint8_t* items, uint32_t count,
                          uint32_t itemLength, std::vector<uint32_t>& times)
{
    if (!items || !ValidApp(config, app))
        return false;
    const RTDSAPPINFO& a = config.Apps()[app];
    RTDSDATAINFO* fields = config.Fields().data() + a.firstField;
    const uint32_t n = a.FieldCount();
    try {
        for (uint32_t f = 0; f < n; ++f) {
            fields[f].values.clear();
            fields[f].values.shrink_to_fit();
            fields[f].valueIndex = 0;
            fields[f].countdown = uint8_t(fields[f].ValuesPerItem(a.ticksPerItem));
            // Sized for all count items, valid or not: 10 items of 5 two-byte values take 100
            // bytes. Slots left over by invalid items stay zero at the end.
            fields[f].values.assign(size_t(count) * fields[f].ValuesPerItem(a.ticksPerItem) * fields[f].SlotWidth(),
                                    0);
        }
        std::vector<uint32_t>(count, 0).swap(times);
    } catch (const std::bad_alloc&) {
        // The arrays are given up together, so no field is left with slots while another has none.
        for (uint32_t f = 0; f < n; ++f)
            std::vector<uint8_t>().swap(fields[f].values);
        return false;
    }
    const bool little = config.LittleEndian();
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* item = items + size_t(i) * itemLength;
        if (itemLength < kValuesOffset || item[0] != kValidMarker) {
            DebugTrace("无效数据条目：%d \n", (int)i);
            continue;
        }
        times[i] = ItemTime(item, little);
        if (times[i] == 0)
            DebugTrace("m_DataItemTime[%d] == 0\n", (int)i);
        uint32_t p = kValuesOffset;
        for (uint32_t k = 0; k < a.ticksPerItem; ++k) {
            for (uint32_t f = 0; f < n; ++f) {
                RTDSDATAINFO& field = fields[f];
                // An item of 10 ticks with step 3 holds 3 values, so tick 9 finds countdown at 0
                // and takes no bytes from the item.
                if (field.step == 0 || k % field.step != 0 || field.countdown == 0)
                    continue;
                const uint32_t width = field.SlotWidth();
                // countdown falls while valueIndex stands still, which fills the slots backwards:
                // with valueIndex 5 and 5 values per item, tick 0 lands in slot 9 and the last
                // value in slot 5.
                const size_t slot = size_t(field.valueIndex) + field.countdown - 1;
                const uint32_t copy = field.size < width ? field.size : width;
                // A layout longer than the item (a configuration loaded during the read) leaves zeros.
                if (p + field.size <= itemLength && (slot + 1) * width <= field.values.size())
                    memcpy(field.values.data() + slot * width, item + p, copy);
                --field.countdown;
                // The item cursor moves by the full size even when fewer bytes were copied;
                // otherwise the fields after this one would be read from the wrong place.
                p += field.size;
            }
        }
        for (uint32_t f = 0; f < n; ++f) {
            const uint32_t c = fields[f].ValuesPerItem(a.ticksPerItem);
            fields[f].valueIndex += c;
            fields[f].countdown = uint8_t(c);
        }
    }
    return true;
}

std::string CRtdsDecoder::FormatValue(const RTDSDATAINFO& field, uint32_t slot, bool littleEndian)
{
    if (field.type == RTDS_TYPE_CHAR) {
        std::string text;
        const size_t begin = size_t(slot) * field.size;
        if (begin + field.size <= field.values.size())
            text.assign(reinterpret_cast<const char*>(field.values.data() + begin), field.size);
        return text + "\t";
    }
    int64_t raw = 0;
    // The result is not checked: when there is no such slot, raw stays 0 and the cell shows the
    // offset.
    field.RawValue(slot, littleEndian, raw);
    const double value = field.Scaled(raw);
    char text[64];
    if (field.factor < 1.0) {
        snprintf(text, sizeof text, "%g\t", value);
        return text;
    }
    // The scaled value is cut to the field's own width: if TruncatedBits gives 400, a UINT8 cell
    // shows 400 & 0xFF = 144.
    const uint32_t bits = TruncatedBits(value);
    switch (field.type) {
    case RTDS_TYPE_UINT8: snprintf(text, sizeof text, "%u\t", unsigned(bits & 0xFF)); break;
    case RTDS_TYPE_INT8: snprintf(text, sizeof text, "%d\t", int(int8_t(uint8_t(bits)))); break;
    case RTDS_TYPE_UINT16: snprintf(text, sizeof text, "%u\t", unsigned(bits & 0xFFFF)); break;
    case RTDS_TYPE_INT16: snprintf(text, sizeof text, "%d\t", int(int16_t(uint16_t(bits)))); break;
    case RTDS_TYPE_UINT32: snprintf(text, sizeof text, "%u\t", unsigned(bits)); break;
    default: snprintf(text, sizeof text, "%d\t", int(int32_t(bits))); break;
    }
    return text;
}

void CRtdsDecoder::WriteText(FILE* out, CRtdsParseConfig& config, uint32_t app, const uint8_t* items,
                             uint32_t count, uint32_t itemLength, const std::vector<uint32_t>& times)
{
    if (!out || !items || !ValidApp(config, app))
        return;
    const RTDSAPPINFO& a = config.Apps()[app];
    RTDSDATAINFO* fields = config.Fields().data() + a.firstField;
    const uint32_t n = a.FieldCount();
    std::string line = "时间\t";
    for (uint32_t f = 0; f < n; ++f) {
        // Decode leaves the cursor behind the last value, so it has to go back to slot 0 first.
        fields[f].valueIndex = 0;
        line += fields[f].name;
        line += "\t";
    }
    line += "\r\n";
    fwrite(line.data(), 1, line.size(), out);
    fflush(out);
    const bool little = config.LittleEndian();
    for (uint32_t i = 0; i < count && i < times.size(); ++i) {
        const uint8_t* item = items + size_t(i) * itemLength;
        if (itemLength < kValuesOffset || item[0] != kValidMarker)
            continue;
        time_t t = time_t(times[i]);
        struct tm local = {};
        if (struct tm* l = localtime(&t))
            local = *l;
        char when[64];
        snprintf(when, sizeof when, "%4d/%02d/%02d-%02d:%02d:%02d\t", local.tm_year + 1900, local.tm_mon + 1,
                 local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
        for (uint32_t k = 0; k < a.ticksPerItem; ++k) {
            line = when;
            for (uint32_t f = 0; f < n; ++f) {
                RTDSDATAINFO& field = fields[f];
                if (field.step == 0 || k % field.step != 0) {
                    // A tick without a value still gets its empty cell, which keeps the later
                    // columns under their titles.
                    line += "\t";
                    continue;
                }
                line += FormatValue(field, field.valueIndex, little);
                ++field.valueIndex;
            }
            line += "\r\n";
            fwrite(line.data(), 1, line.size(), out);
            fflush(out);
        }
    }
}

std::string CRtdsDecoder::TextFileName(const struct tm& now)
{
    char name[64];
    snprintf(name, sizeof name, "RTDS-%4d%02d%02d-%02d%02d%02d.txt", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday,
             now.tm_hour, now.tm_min, now.tm_sec);
    return name;
}
