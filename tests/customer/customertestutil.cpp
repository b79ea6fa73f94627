/*
 * Turns a list of signals into configuration text for an engine, and writes raw values directly
 * into its signal table instead of sending frames. A name that is not in the table changes
 * nothing.
 */
#include "tests/customer/customertestutil.h"

#include <cstring>

namespace customertest {

std::string ConfigOf(const std::vector<SignalSpec>& signals, size_t perChannel)
{
    std::string text = ";TAB,1,T,\r\n";
    for (size_t i = 0; i < signals.size(); ++i) {
        // With perChannel 2 and three signals, i = 0 opens CH1, and i = 2 closes it and opens CH2.
        // perChannel must not be 0.
        if (i % perChannel == 0) {
            if (i)
                text += "@end\r\n";
            text += enginetest::ChannelLine("CH" + std::to_string(i / perChannel + 1), "1810F4XX",
                                            (int)(i / perChannel + 1), "1800F4XX", "RECV", 1000, "E");
        }
        const SignalSpec& s = signals[i];
        text += enginetest::SignalLine(s.name, s.type, "", s.bits, "0", s.factor, s.offset);
    }
    text += "@end\r\n";
    return text;
}

static void Store(SignalRecord& s, uint32_t raw)
{
    switch (s.dataType) {
    case DATATYPE_UINT8:
    // The upper bytes stay: 0x1234 with raw 0xF6 becomes 0x12F6.
    case DATATYPE_INT8: s.value = (s.value & ~0xFFu) | (raw & 0xFF); break;
    case DATATYPE_UINT16:
    case DATATYPE_INT16: s.value = (s.value & ~0xFFFFu) | (raw & 0xFFFF); break;
    default: s.value = raw; break;
    }
}

void SetRaw(CChannelManager& m, const std::string& name, uint32_t raw)
{
    for (uint32_t i = 0; i < m.signalCount; ++i)
        if (strcmp(m.signals[i].name, name.c_str()) == 0)
            Store(m.signals[i], raw);
}

void SetRawNth(CChannelManager& m, const std::string& name, int n, uint32_t raw)
{
    // n drops only on a name match, so later matches see it negative.
    for (uint32_t i = 0; i < m.signalCount; ++i)
        if (strcmp(m.signals[i].name, name.c_str()) == 0 && n-- == 0)
            Store(m.signals[i], raw);
}

}  // namespace customertest
