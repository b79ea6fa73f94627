/*
 * Writes the text of small channel configurations and gives item tests a board that they play
 * themselves. The builder functions turn "name:type" specs into signal lines and wrap them in a
 * channel with a fresh id. ItemBoardTest appends those channels to the fixture's own, builds the
 * table from them and has the hook call the virtual Board at tick reads. From there a test marks
 * channels and signals as received in the shared table.
 */
#include "tests/sarntest/items/itemboard.h"

#include <atomic>
#include <cstdio>

#include "SarnTest/testplan.h"
#include "SarnTest/tickclock.h"

using enginetest::ChannelLine;
using enginetest::SignalLine;

namespace sarntest {

namespace {

std::atomic<int> g_nextId{0x600};

std::string NextId()
{
    char id[16];
    // The mask keeps the number to four hex digits, so the id has eight characters: the first is
    // 18FF0600.
    snprintf(id, sizeof id, "18FF%04X", g_nextId++ & 0xFFFF);
    return id;
}

std::string SignalOf(const std::string& spec)
{
    std::string name = spec, type = "U8";
    size_t colon = spec.rfind(':');
    if (colon != std::string::npos) {
        name = spec.substr(0, colon);
        type = spec.substr(colon + 1);
    }
    if (type == "U8")
        return SignalLine(name, "UINT8", "", 8);
    if (type == "I8")
        return SignalLine(name, "INT8", "", 8);
    if (type == "U16")
        return SignalLine(name, "UINT16", "", 16);
    if (type == "I16")
        return SignalLine(name, "INT16", "", 16);
    // U32 ends here, and so does any type text not matched above.
    return SignalLine(name, "UINT32", "", 32);
}

std::string Lines(std::initializer_list<const char*> signals)
{
    std::string lines;
    for (const char* s : signals)
        lines += SignalOf(s);
    return lines;
}

}  // namespace

std::string SendChannelOf(const std::string& name, const std::string& signalLines)
{
    const std::string id = NextId();
    return ChannelLine(name, id, 0x01, "00000000", "SEND", 100, "G", "L", "DISABLE") + signalLines + "@end\r\n";
}

std::string RecvChannelOf(const std::string& name, const std::string& signalLines)
{
    // Taken once, since each NextId call gives another number. The request id reuses its last four
    // digits: 18FF0601 pairs with 18FE0601.
    const std::string id = NextId();
    return ChannelLine(name, id, 0x01, "18FE" + id.substr(4), "RECV", 1000, "G") + signalLines + "@end\r\n";
}

std::string SendChannel(const std::string& name, std::initializer_list<const char*> signals)
{
    return SendChannelOf(name, Lines(signals));
}

std::string RecvChannel(const std::string& name, std::initializer_list<const char*> signals)
{
    return RecvChannelOf(name, Lines(signals));
}

std::string SignalRun(const std::string& prefix, int count, const char* type)
{
    std::string lines;
    for (int i = 1; i <= count; ++i)
        lines += SignalOf(prefix + std::to_string(i) + ":" + type);
    return lines;
}

ItemBoardTest::ItemBoardTest(const std::string& boardChannels)
    : table(FixtureConfig() + boardChannels), fixture(table), hook([this](uint64_t now) { Board(now); })
{
    // The reset comes first so that it cannot undo the two settings below.
    ResetPlan();
    g_WakeupTest.defaultWakeSource.value = "SarnC_ON";
    g_ChannelRoles.entries[ROLE_DEBUG_COMMAND].value = "调试命令";
}

ItemBoardTest::~ItemBoardTest()
{
    // The plan is global; without this a test's records would reach the next test.
    ResetPlan();
}

void ItemBoardTest::Receive(const char* channel)
{
    CChannelManager& p = table.pelloran;
    int c = p.FindChannel(channel);
    // An unknown channel is ignored without a test failure, and Answer returns false for it.
    if (c < 0)
        return;
    uint32_t first = 0, count = 0;
    if (p.GetSignalRange((uint32_t)c, &first, &count))
        for (uint32_t i = first; i < first + count; ++i)
            p.signals[i].valid = 1;
    p.channels[c].valid = 1;
}

bool ItemBoardTest::Answer(const char* channel)
{
    int c = table.pelloran.FindChannel(channel);
    if (c < 0 || !table.pelloran.channels[c].sendEnable)
        return false;
    Receive(channel);
    return true;
}

void ItemBoardTest::Set(const char* signal, uint32_t value)
{
    // Marks just the signal; the channel's own valid flag is set by Receive.
    SignalRecord& s = table.Sig(signal);
    s.value = value;
    s.valid = 1;
}

uint64_t ItemBoardTest::Now()
{
    return TickCount64();
}

}  // namespace sarntest
