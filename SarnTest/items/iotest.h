#pragma once
// The IO test item: the board's digital outputs, relay outputs, digital inputs and baud-rate switch port
// against the fixture, with the AD sampling and PWM input sub-tests of adpwmtest.h in between. Each
// enabled sub-test of [IO测试开关] counts one run and, when it passed, one pass.
#include <cstddef>

// The item (the run mode is not used). True when every enabled sub-test passed.
bool RunIoTest(int runMode);

// Digital outputs of [IO输出测试项目] and relay groups of [RLY输出测试项目], with the board in its one-key
// test mode. The four channels are the plan's IO input status, IO output status, IO output control and AD
// status channels.
bool TestIoOutputs(const char* inputStatus, const char* outputStatus, const char* outputControl,
                   const char* adStatus);
// One output line: on, then off (floating); clears `pass` on a failure.
void CheckIoOutput(size_t line, bool* pass);
// One relay group: each relay in turn on, the others checked for a short; clears `pass` on a failure.
void CheckRelayOutputs(size_t line, bool* pass);

// Digital inputs of [IO输入测试项目]: floating, low, high. The channels as for TestIoOutputs.
bool TestIoInputs(const char* inputStatus, const char* outputStatus, const char* outputControl,
                  const char* adStatus);
void TestIoInputLevels(bool* pass);

// The board changes its CAN baud rate while its ACC port is high: its "IO数量" channel must fall silent
// and come back once the port is low again.
bool TestBaudSwitchPort();
