/*
 * Lets a caller describe a cell format and turns it into an XF index on demand. Setters drop the
 * cached index, so the next GetXFIndex has the format table find or add a matching record and
 * keeps its answer.
 */
#include "pelloran/xls/xlsformat.h"

#include "pelloran/xls/xlsformattable.h"

namespace Xls {

XlsFormat::XlsFormat(XlsFormatTable& t) : table(&t)
{
    SetDefaults();
}

void XlsFormat::SetDefaults()
{
    cachedXFIndex = 0;
    fontIndex = 0;
    formatIndex = 0;
    alignment = 0x20;
    rotation = 0;
    textProperties = 0;
    borderLines = 0;
    borderColours = 0;
    fillColours = 0x20C0;
}

#define XLS_SETTER(Name, Type, field) \
    XlsFormat& XlsFormat::Name(Type v) \
    {                                  \
        field = v;                     \
        ForgetXFIndex();               \
        return *this;                  \
    }

XLS_SETTER(SetAlignment, uint8_t, alignment)
XLS_SETTER(SetFontIndex, uint32_t, fontIndex)
XLS_SETTER(SetFormatIndex, uint32_t, formatIndex)
XLS_SETTER(SetRotation, uint8_t, rotation)
XLS_SETTER(SetTextProperties, uint8_t, textProperties)
XLS_SETTER(SetBorderLines, uint32_t, borderLines)
XLS_SETTER(SetBorderColours, uint32_t, borderColours)
XLS_SETTER(SetFillColours, uint16_t, fillColours)

uint32_t XlsFormat::GetXFIndex()
{
    // 0xFFFFFFFF marks an index that is not known yet. Code that writes the public fields directly
    // must call ForgetXFIndex itself, or a stale index is returned.
    if (cachedXFIndex != 0xFFFFFFFFu) return cachedXFIndex;
    cachedXFIndex = uint32_t(table->RegisterXF(*this));
    return cachedXFIndex;
}

}  // namespace Xls
