#pragma once
// Helpers of SarnTest's tests: the shared table as Pelloran makes it with SarnTest attached to it, a
// recorder of console output, a tick count moved by the test, and a halt that the test can catch.
#include <atomic>
#include <cstdint>
#include <string>

#include "SarnTest/console.h"
#include "os/messagesink.h"
#include "pelloran/engine/channelmanager.h"
#include "tests/engine/testutil.h"

namespace sarntest {

// Pelloran's device window side: a channel manager that creates the named table from `config` (written
// to a temporary folder); SarnTest's manager is then attached to it with OpenChannelTable. At the end
// SarnTest's manager is emptied again.
class SharedTable {
public:
    explicit SharedTable(const std::string& config);
    ~SharedTable();

    SignalRecord& Sig(const char* name);    // Pelloran's view of a signal
    ChannelRecord& Ch(const char* name);
    uint32_t SigIndex(const char* name);
    uint32_t ChIndex(const char* name);

    os::RecordingSink messages;  // configuration messages, if any
    enginetest::TempDir dir;
    std::string path;
    std::string name;
    CChannelManager pelloran;
};

// Empties SarnTest's manager (no table).
void DetachSarnTest();

// Console text with colour changes shown as "<N>", in order.
class ConsoleRecorder : public IConsoleSink {
public:
    ConsoleRecorder() { SetConsoleSink(this); }
    ~ConsoleRecorder() override { SetConsoleSink(nullptr); }
    void Text(const char* text) override { transcript += text; }
    void Color(uint16_t attribute) override { transcript += "<" + std::to_string(attribute) + ">"; }
    std::string transcript;
};

// A tick count that advances by `step` at every read, with an optional action after a number of reads.
class FakeTicks {
public:
    explicit FakeTicks(uint32_t start, uint32_t step = 1);
    ~FakeTicks();
    static uint32_t Read();
    static std::atomic<uint32_t> now;
    static std::atomic<uint32_t> step;
    static std::atomic<uint64_t> reads;
    static void (*action)();           // called once when `reads` reaches `actionAt`
    static uint64_t actionAt;
};

// HaltProgram throws this while a HaltCatcher lives.
struct Halted {};
class HaltCatcher {
public:
    HaltCatcher();
    ~HaltCatcher();
};

}  // namespace sarntest
