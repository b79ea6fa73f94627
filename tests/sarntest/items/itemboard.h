#pragma once
// The base of the item tests: the shared table of a small channel configuration (the fake fixture's
// channels and the item's board channels), the fake fixture, a board played by the test at every tick
// read (after the fixture), the console and the report captured, the plan's records reset.
#include <cstdint>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

#include "tests/sarntest/items/boardhook.h"

namespace sarntest {

// A channel of the configuration with its signals ("name:type", type U8, I8, U16, I16 or U32; U8 when
// no type). SEND channels are sent only when SarnTest enables them; RECV channels are requested then.
std::string SendChannel(const std::string& name, std::initializer_list<const char*> signals);
std::string RecvChannel(const std::string& name, std::initializer_list<const char*> signals);
// A channel of `count` signals named prefix1 .. prefixN of one type.
std::string SignalRun(const std::string& prefix, int count, const char* type = "U8");
std::string RecvChannelOf(const std::string& name, const std::string& signalLines);
std::string SendChannelOf(const std::string& name, const std::string& signalLines);

class ItemBoardTest : public ::testing::Test {
protected:
    explicit ItemBoardTest(const std::string& boardChannels);
    ~ItemBoardTest() override;

    // The board at every tick read; `now` is the fake clock in ms.
    virtual void Board(uint64_t now) { (void)now; }

    // The channel received with every signal valid (values as they are).
    void Receive(const char* channel);
    // Receive when SarnTest requests the channel (its send-enable is set); true when it did.
    bool Answer(const char* channel);
    void Set(const char* signal, uint32_t value);  // value and valid
    uint32_t Value(const char* signal) { return table.Sig(signal).value; }
    bool Requested(const char* channel) { return table.Ch(channel).sendEnable != 0; }
    uint64_t Now();
    std::string Report() { return report.Text(); }

    SharedTable table;
    FakeFixture fixture;
    BoardHook hook;
    ConsoleRecorder console;
    ReportCapture report;
};

}  // namespace sarntest
