// Fuzzes the reading of typed texts into raw values (TAB cells, control-page boxes, time texts, byte
// texts) and the value texts of the three page families. The first byte picks the signal's type, display
// format and factor, the next four its raw value; the rest is the typed text.
#include <cstdint>
#include <cstring>
#include <string>

#include "pelloran/engine/channelmanager.h"
#include "pelloran/pages/controlvaluetext.h"
#include "pelloran/pages/signaltext.h"
#include "pelloran/pages/tabvaluetext.h"
#include "pelloran/pages/viewvaluetext.h"

namespace {

const char* const kFormats[] = {"", "HEX", "hex", "BIN", "bin", "H:M:S-Y/M/D", "h:m:s-y/m/d", "V"};
const double kFactors[] = {1.0, 0.1, 0.001, 0.0, -2.5, 1e-9, 1e9, 3.0};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5)
        return 0;
    static CChannelManager engine(8);  // no table: no value-text tables, no data area
    SignalRecord s;
    memset(&s, 0, sizeof s);
    s.dataType = data[0] % 8;
    snprintf(s.displayFormat, sizeof s.displayFormat, "%s", kFormats[(data[0] >> 3) % 8]);
    s.factor = kFactors[(data[0] >> 5) % 8];
    s.offset = (data[0] & 0x80) ? -40.0 : 0.0;
    memcpy(&s.value, data + 1, 4);
    s.firstBit = 0;
    s.lastBit = s.dataType <= DATATYPE_INT8 ? 7 : s.dataType <= DATATYPE_INT16 ? 15 : 31;
    std::string text((const char*)data + 5, size - 5);

    signaltext::RawWrite w;
    if (CTabValueText::Parse(s, text.c_str(), &w) && !w.bytes && signaltext::IsNumeric(s.dataType)) {
        // What is accepted fits the type.
        if (!signaltext::FitsType(signaltext::Extend(w.raw, s.dataType), s.dataType))
            __builtin_trap();
    }
    CControlValueText::Parse(s, text.c_str(), 1700000000u, &w);
    int64_t seconds;
    signaltext::ParseTimeText(text.c_str(), &seconds);
    signaltext::PcharBytes(text.c_str(), 16);
    signaltext::StrBytes(text.c_str(), 16);
    int64_t number;
    signaltext::WholeInteger(text.c_str(), 16, &number);
    double v;
    signaltext::WholeDecimal(text.c_str(), &v);

    if (s.dataType != DATATYPE_STR && s.dataType != DATATYPE_PCHAR) {
        std::string out;
        CTabValueText::Text(engine, s);
        CTabValueText::ConnectedText(engine, s);
        CViewValueText::Text(engine, s, s.factor, &out);
        CControlValueText::Text(engine, s);
    }
    return 0;
}
