#pragma once
// The board and fixture as the interlock and power-consumption items see them: the fake fixture's
// channels plus the interlock measurement, the awake probe, the ammeter and the sleep control, and a board
// that answers them at every tick read after the fake fixture has answered. The open report is a temporary
// file whose text the tests read back.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "tests/sarntest/fakefixture.h"

namespace sarntest {

// FixtureConfig() with "PWM状态" (S_HVIL_IN周期时间, S_HVIL_IN高电平时间), SarnC_HVIL (SarnC_HRLY2),
// "IO数量", "UCS采集电流表信息" (UCSS_CA_CUR1, 16 bits) and "休眠控制" (C_浅休眠_CtrlStatus,
// C_深度休眠_CtrlStatus).
std::string It2Config();

// Runs `board` after the fake fixture at every tick read; `now` is the fake clock in ms.
class BoardHook {
public:
    BoardHook(std::function<void(uint64_t now)> board);
    ~BoardHook();

private:
    static uint32_t Tick32();
    static uint64_t Tick64();
    std::function<void(uint64_t)> m_board;
    static BoardHook* s_current;
};

// ReportFile on a temporary file of this process while it lives; Text() is the report with CR LF shown as "\n".
class ReportCapture {
public:
    ReportCapture();
    ~ReportCapture();
    std::string Text();

private:
    std::string m_name;  // the file's name where it must be removed at the end (Windows)
};

}  // namespace sarntest
