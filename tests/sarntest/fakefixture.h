#pragma once
// The production fixture and the board under test as SarnTest's sequence tests see them: a shared channel
// table made from a small channel configuration of fixture and board channels, a fixture that answers on
// Pelloran's side of the table at every tick read (each read moves the tick count on), scripted operator
// answers and test-plan files. Literals are GBK in both builds, as SarnTest's are.
#include <cstdint>
#include <deque>
#include <string>

#include "SarnTest/operatorinput.h"
#include "tests/sarntest/sarntable.h"

namespace sarntest {

// Fixture channels (SarnC_ commands, SarnS_ read-backs; the PWM outputs hold the wake-up level 高电平) and
// board channels (设备信息, 设备版本,
// 设备写入, 调试命令, 一键检测模式); `withAmmeter` adds UCS采集电流表信息.
std::string FixtureConfig(bool withAmmeter = false);

// Answers as the fixture and the board would, run at every tick read while installed:
// - echo: every SarnC_ signal's value is mirrored into its SarnS_ signal (the fixture's read-backs);
// - the device-information channel, once requested (send-enabled), is received with `deviceId`.
// The tick count (32 and 64 bits) moves by `stepMs` per read, so waits pass without waiting.
class FakeFixture {
public:
    FakeFixture(SharedTable& table, uint32_t stepMs = 10);
    ~FakeFixture();

    bool echo = true;
    bool answerDeviceInfo = true;
    uint32_t deviceId = 0x12C;
    uint64_t ticks = 0;  // tick reads so far

    void Answer();
    static uint32_t Tick32();
    static uint64_t Tick64();

private:
    SharedTable& m_table;
    uint32_t m_step;
    uint64_t m_now = 100000;
    static FakeFixture* s_current;
};

// Operator answers in order: ReadLine and WaitForEnter each take the next line; at the end the input ends.
class ScriptedInput : public IOperatorInput {
public:
    ScriptedInput(std::initializer_list<std::string> answers) : lines(answers) {}
    bool ReadLine(char* buffer, int size) override;
    bool WaitForEnter() override;
    void DiscardPendingKeys() override { ++discards; }
    void Pause() override { ++pauses; }

    std::deque<std::string> lines;
    int discards = 0;
    int pauses = 0;
    int reads = 0;
};

// Every record of the test plan as before any plan was loaded (the loaders only set the keys they find).
void ResetPlan();

// Writes `text` to `path` (GBK bytes as given).
void WriteText(const std::string& path, const std::string& text);
std::string ReadText(const std::string& path);
bool Exists(const std::string& path);
// The names in a folder (not . and ..), sorted; empty when it does not exist.
std::vector<std::string> FolderNames(const std::string& path);

}  // namespace sarntest
