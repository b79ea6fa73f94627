#pragma once
// A board and fixture for the IO item's tests: the fake fixture's channels plus the board's IO, AD, PWM and
// IO-count channels and the fixture's IO drive and read-back channels. The board answers after the fake
// fixture at every tick read; its fields shape what it answers.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "SarnTest/configitemlist.h"
#include "tests/sarntest/fakefixture.h"

namespace sarntest {

std::string IoBoardConfig();

struct IoBoardBehaviour {
    // Digital output DO1: the fixture's digital and analogue read-backs while on and off.
    bool outputFollows = true;
    int32_t outputOn = 2400;
    int32_t outputOff = 10;
    // Relays RLY1..RLY3: analogue read-back while on and off; `shortFrom` on also lifts `shortTo`.
    int32_t relayOn = 2400;
    int32_t relayOff = 5;
    int deadRelay = -1;
    int shortFrom = -1;
    int shortTo = -1;
    // Inputs DI1, DI2: what the board reports floating, low and high.
    uint32_t inputFloat[2] = {0, 0};
    uint32_t inputLow[2] = {0, 0};
    uint32_t inputHigh[2] = {1, 1};
    // AD1 in mV: with the level applied, grounded, floating.
    int32_t adLevel = 3300;
    int32_t adGround = 0;
    int32_t adFloat = 1000;
    // PWM1: what the board measures of the fixture's 1 kHz source ("周期", "高电平") or, generic, of
    // SarnC_PWM1_High / SarnC_PWM1_Period; the direction it reports.
    bool pwmGeneric = false;
    int32_t highOffset = 0;
    int32_t periodOffset = 0;
    uint32_t pwmDirection = 1;
    // The IO-count channel: answered while requested; silent while SarnC_ACC is 1 when the board switches
    // its baud rate; never again after the switch when it does not come back.
    bool ioCountAnswers = true;
    bool baudSwitches = true;
    bool baudReturns = true;
};

struct IoBoard : IoBoardBehaviour {
    explicit IoBoard(SharedTable& table);
    ~IoBoard();
    IoBoard(const IoBoard&) = delete;
    IoBoard& operator=(const IoBoard&) = delete;

    // Back to the behaviour of a good board.
    void Reset();
    void Answer();

private:
    void Put(const char* signal, uint32_t value);
    uint32_t Get(const char* signal);
    static uint32_t Tick32();
    static uint64_t Tick64();

    SharedTable& m_table;
    bool m_switched = false;
    static IoBoard* s_current;
};

// The IO item's tests: the table, fixture and board, the plan reset, a report file and the console.
class IoItemTest : public ::testing::Test {
protected:
    IoItemTest();
    ~IoItemTest() override;
    // The report so far, line ends as written ("\n").
    std::string Report();
    uint32_t Value(const char* signal) { return table.Sig(signal).value; }

    SharedTable table;
    FakeFixture fixture;
    IoBoard board;
    ConsoleRecorder console;
    std::string reportPath;
};

// A list as the plan loader makes it from "name=fields" lines.
ConfigItemList Items(const std::vector<std::string>& lines, const char* layout);

// Every IO-item record of the plan back to empty (the channel roles set to the board's channels).
void ResetIoPlan();

}  // namespace sarntest
