/*
 * Builds configuration text for a channel engine, then reads and writes the loaded signal and
 * channel tables directly by name. Value and text access both go through one lookup that tells
 * apart records sharing a name. Setters ignore an unknown name, while getters answer a marker
 * value.
 */
#include "tests/balancepages/balancetestutil.h"

#include <cstring>

namespace balancetest {

std::string Config(const std::vector<Chan>& channels)
{
    std::string text = ";TAB,1,T,\r\n";
    // Commands number the channels from 1 in list order, so reordering the list changes them.
    int command = 1;
    for (const Chan& c : channels) {
        text += enginetest::ChannelLine(c.name, "1810F4XX", command++, "1800F4XX", c.direction, 1000, "E");
        for (const Sig& s : c.signals)
            text += enginetest::SignalLine(s.name, s.type, "", s.bits, "0", "1", s.offset, s.format);
        text += "@end\r\n";
    }
    return text;
}

static SignalRecord* Nth(CChannelManager& m, const std::string& name, int n)
{
    // n drops only on a name match, so n = 1 skips the first match and returns the second.
    for (uint32_t i = 0; i < m.signalCount; ++i)
        if (strcmp(m.signals[i].name, name.c_str()) == 0 && n-- == 0)
            return &m.signals[i];
    return nullptr;
}

void Set(CChannelManager& m, const std::string& name, uint32_t raw, int n)
{
    SignalRecord* s = Nth(m, name, n);
    if (!s)
        return;
    switch (s->dataType) {
    case DATATYPE_UINT8:
    // Signed values keep their bare bit pattern without sign extension: raw 0xFFFFFFFF is stored
    // as 0xFF.
    case DATATYPE_INT8: s->value = raw & 0xFF; break;
    case DATATYPE_UINT16:
    case DATATYPE_INT16: s->value = raw & 0xFFFF; break;
    default: s->value = raw; break;
    }
}

uint32_t Get(CChannelManager& m, const std::string& name, int n)
{
    SignalRecord* s = Nth(m, name, n);
    return s ? s->value : 0xDEADBEEF;
}

void SetText(CChannelManager& m, const std::string& name, const std::string& bytes, int n)
{
    SignalRecord* s = Nth(m, name, n);
    if (!s)
        return;
    // Both bit positions are inclusive: bits 0 to 63 give 8 bytes.
    const uint32_t len = (s->lastBit - s->firstBit + 1) / 8;
    uint8_t* data = m.SignalData(*s, len);
    if (!data)
        return;
    memset(data, 0, len);
    // Longer text is cut, and text filling the field gets no terminator.
    memcpy(data, bytes.data(), bytes.size() < len ? bytes.size() : len);
}

uint8_t SendEnable(CChannelManager& m, const std::string& channel)
{
    const int c = m.FindChannel(channel.c_str());
    return c >= 0 ? m.channels[c].sendEnable : 0xEE;
}

void SetSendEnable(CChannelManager& m, const std::string& channel, uint8_t flag)
{
    // Writes every channel of that name, not just the first.
    for (uint32_t c = 0; c < m.channelCount; ++c)
        if (strcmp(m.channels[c].name, channel.c_str()) == 0)
            m.channels[c].sendEnable = flag;
}

void ClearSendEnables(CChannelManager& m)
{
    for (uint32_t c = 0; c < m.channelCount; ++c)
        m.channels[c].sendEnable = 0;
}

}  // namespace balancetest
