#pragma once
// A board that holds parameter blocks, for the items that compare a status channel with the batch's write
// channel. Each block is a status channel (received from the board) and a write channel (the batch's
// values; sending it writes the board). The board keeps a working copy (what it reports) and a stored copy
// (what survives a power cycle): while a write channel is sent the board takes its values, and stores them
// unless told not to; switching the power relay off brings the stored copy back. After the relay is on
// again the board needs `bootMs` before it answers; then a requested status channel is answered with the
// working copy at once when it is not valid and again every `periodMs` (Pelloran keeps the channel valid
// and updates its values). Runs on top of the fixture's echo at every tick.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/sarntest/fakefixture.h"

namespace sarntest {

// FixtureConfig() plus the device-information pair 板设备信息/批次设备信息 (signals ds0..ds3 / dw0..dw3:
// UINT32, UINT16, UINT8, UINT8) and five parameter pairs 参数状态N/参数写入N (N 1..5, signals psN_0, psN_1 /
// pwN_0, pwN_1, UINT8).
std::string ParamBoardConfig();

struct BoardBlock {
    std::string status;
    std::string write;
    std::vector<uint32_t> working;
    std::vector<uint32_t> stored;
    bool answers = true;  // answers requests of its status channel
    bool takes = true;    // takes the write channel's values
    bool keeps = true;    // stores what it took
    int downloads = 0;    // times the write channel was switched on
    int requests = 0;     // times the status channel was answered
    bool writing = false;
    uint64_t lastAnswer = 0;
};

class ParamBoard : public FakeFixture {
public:
    explicit ParamBoard(SharedTable& table, uint32_t stepMs = 10);
    ~ParamBoard();

    // Adds a block whose board copies (working and stored) hold `values`.
    BoardBlock& Add(const std::string& status, const std::string& write, const std::vector<uint32_t>& values);
    // Sets the batch's values of a write channel in the table.
    void SetBatch(const std::string& write, const std::vector<uint32_t>& values);
    // The simulated time now, in ms (reading it moves the clock like any tick read).
    static uint64_t Now() { return FakeFixture::Tick64(); }

    std::vector<BoardBlock> blocks;
    int powerCycles = 0;  // relay switched on again after being off
    uint32_t bootMs = 2000;
    uint32_t periodMs = 1000;
    // The value of this signal each time a write channel is sent (the control signal of a download).
    std::string watch;
    std::vector<uint32_t> watched;

private:
    void Step();
    static uint32_t BoardTick32();
    static uint64_t BoardTick64();

    SharedTable& m_board;
    uint32_t m_relay = 1;
    uint32_t m_step;
    uint64_t m_time = 100000;
    uint64_t m_onSince = 0;
    static ParamBoard* s_board;
};

// Opens a report in a temporary folder as the current ReportFile while it lives.
class ReportCapture {
public:
    ReportCapture();
    ~ReportCapture();
    std::string Text();  // what was written so far, each CR LF read back as "\n"

private:
    enginetest::TempDir m_dir;
};

}  // namespace sarntest
