/*
 * Simulates a board with parameter blocks on top of the fake fixture, and captures the report
 * file. The constructor replaces the tick sources, so each tick read first runs Step and then the
 * fixture's own tick. Step compares the power relay and the write channels with the step before,
 * updates the blocks' working and stored copies, and answers requested status channels in the
 * shared table. The static tick functions reach the board through one static pointer, so one board
 * can be active at a time.
 */
#include "tests/sarntest/items/paramboard.h"

#include <cstdio>

#include "SarnTest/report.h"
#include "SarnTest/tickclock.h"

using enginetest::ChannelLine;
using enginetest::SignalLine;

namespace sarntest {

ParamBoard* ParamBoard::s_board = nullptr;

std::string ParamBoardConfig()
{
    std::string c = FixtureConfig();
    c += ChannelLine("板设备信息", "18FF0501", 0x41, "18FE0501", "RECV", 1000, "S", "L", "DISABLE") +
         SignalLine("ds0", "UINT32", "", 32) + SignalLine("ds1", "UINT16", "", 16) + SignalLine("ds2", "UINT8", "", 8) +
         SignalLine("ds3", "UINT8", "", 8) + "@end\r\n";
    c += ChannelLine("批次设备信息", "18FF0502", 0x42, "00000000", "SEND", 100, "S", "L", "DISABLE") +
         SignalLine("dw0", "UINT32", "", 32) + SignalLine("dw1", "UINT16", "", 16) + SignalLine("dw2", "UINT8", "", 8) +
         SignalLine("dw3", "UINT8", "", 8) + "@end\r\n";
    for (int n = 1; n <= 5; ++n) {
        std::string k = std::to_string(n);
        // Starting from 10 keeps the suffix at two digits and the id at eight characters: n = 1
        // gives 18FF0611.
        c += ChannelLine("参数状态" + k, "18FF06" + std::to_string(10 + n), 0x50 + n, "18FE06" + std::to_string(10 + n),
                         "RECV", 1000, "S", "L", "DISABLE") +
             SignalLine("ps" + k + "_0", "UINT8", "", 8) + SignalLine("ps" + k + "_1", "UINT8", "", 8) + "@end\r\n";
        c += ChannelLine("参数写入" + k, "18FF07" + std::to_string(10 + n), 0x60 + n, "00000000", "SEND", 100, "S", "L",
                         "DISABLE") +
             SignalLine("pw" + k + "_0", "UINT8", "", 8) + SignalLine("pw" + k + "_1", "UINT8", "", 8) + "@end\r\n";
    }
    return c;
}

ParamBoard::ParamBoard(SharedTable& table, uint32_t stepMs) : FakeFixture(table, stepMs), m_board(table), m_step(stepMs)
{
    s_board = this;
    // The board is powered when its items run.
    table.Sig("SarnC_HRLY1").value = 1;
    table.Sig("SarnC_HRLY1").valid = 1;
    table.Sig("SarnS_HRLY1").value = 1;
    table.Sig("SarnS_HRLY1").valid = 1;
    // Add returns a reference into this vector; the reserved room keeps such references valid for
    // up to eight blocks.
    blocks.reserve(8);
    SetTickSources(&ParamBoard::BoardTick32, &ParamBoard::BoardTick64);
}

ParamBoard::~ParamBoard()
{
    s_board = nullptr;
}

BoardBlock& ParamBoard::Add(const std::string& status, const std::string& write, const std::vector<uint32_t>& values)
{
    BoardBlock b;
    b.status = status;
    b.write = write;
    b.working = values;
    b.stored = values;
    blocks.push_back(b);
    return blocks.back();
}

void ParamBoard::SetBatch(const std::string& write, const std::vector<uint32_t>& values)
{
    // The values go to consecutive signals from the channel's first, so there must not be more of
    // them than the channel has signals.
    ChannelRecord& w = m_board.Ch(write.c_str());
    for (size_t k = 0; k < values.size(); ++k)
        m_board.pelloran.signals[w.firstSignal + k].value = values[k];
}

void ParamBoard::Step()
{
    CChannelManager& p = m_board.pelloran;
    m_time += m_step;
    uint32_t relay = m_board.Sig("SarnC_HRLY1").value;
    // Acts on changes only. m_relay starts at 1, so the power-on in the constructor is not counted
    // as a cycle.
    if (m_relay != 0 && relay == 0) {
        for (BoardBlock& b : blocks)
            b.working = b.stored;
    } else if (m_relay == 0 && relay != 0) {
        ++powerCycles;
        m_onSince = m_time;
    }
    m_relay = relay;
    // With the default bootMs, a relay seen on at 105000 lets the board answer from 107000, which
    // is 200 steps of 10 ms.
    const bool running = relay != 0 && m_time - m_onSince >= bootMs;
    for (BoardBlock& b : blocks) {
        ChannelRecord& w = m_board.Ch(b.write.c_str());
        ChannelRecord& s = m_board.Ch(b.status.c_str());
        if (w.sendEnable) {
            // Counts the switch-on, not the steps: a channel sent for five steps adds one download
            // but five entries to `watched`.
            if (!b.writing)
                ++b.downloads;
            if (!watch.empty())
                watched.push_back(m_board.Sig(watch.c_str()).value);
            if (b.takes) {
                for (size_t k = 0; k < b.working.size(); ++k)
                    b.working[k] = p.signals[w.firstSignal + k].value;
                // When `keeps` is false the new values are reported until the relay goes off, and
                // then the old ones return.
                if (b.keeps)
                    b.stored = b.working;
            }
        }
        b.writing = w.sendEnable != 0;
        // Comes after the write, so a block's answer in the same step already holds the new
        // values. Clearing the valid flag brings an answer at the next step without waiting for
        // periodMs.
        if (s.sendEnable && b.answers && running && (!s.valid || m_time - b.lastAnswer >= periodMs)) {
            b.lastAnswer = m_time;
            for (size_t k = 0; k < b.working.size(); ++k) {
                p.signals[s.firstSignal + k].value = b.working[k];
                p.signals[s.firstSignal + k].valid = 1;
            }
            s.valid = 1;
            ++b.requests;
        }
    }
}

uint32_t ParamBoard::BoardTick32()
{
    // Goes through the 64-bit source so that either width runs Step once per read.
    return (uint32_t)BoardTick64();
}

uint64_t ParamBoard::BoardTick64()
{
    if (s_board)
        s_board->Step();
    return FakeFixture::Tick64();
}

ReportCapture::ReportCapture()
{
    ReportFile = fopen(m_dir.File("report.txt").c_str(), "ab");
}

ReportCapture::~ReportCapture()
{
    // Runs before m_dir is destroyed, so the file is closed while its folder still exists.
    CloseReportFile(&ReportFile);
}

std::string ReportCapture::Text()
{
    if (ReportFile)
        fflush(ReportFile);
    std::string text = ReadText(m_dir.File("report.txt"));
    std::string lines;
    for (size_t i = 0; i < text.size(); ++i) {
        // Drops a CR just before an LF; a lone CR stays.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        lines += text[i];
    }
    return lines;
}

}  // namespace sarntest
