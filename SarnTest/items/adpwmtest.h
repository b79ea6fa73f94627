#pragma once
// The AD sampling and PWM input sub-tests of the IO item.
#include <cstddef>
#include <cstdint>

// Every [AD采样测试项目] line at its test level, grounded and floating, against millivolt windows. The
// five channels are the plan's IO input status, IO output status, current sampling, AD status and
// main-controller temperature channels.
bool TestAdSampling(const char* inputStatus, const char* outputStatus, const char* currentSampling,
                    const char* adStatus, const char* mainTemperature);
// One AD line; clears `pass` on a failure.
void CheckAdInput(size_t line, bool* pass);

// The board's measurement of fixture PWM signals: the generic checks of [PWM检测项目] when [设备信息]
// 使用通用PWM检测 is "ENABLE", else the fixed 1 kHz checks of [PWM输入测试项目]. A preparation or generic
// line that names no signal or holds an invalid number halts the program.
bool TestPwmInputs(const char* pwmStatus);
// One [PWM输入测试项目] line at 5 %, 50 % and 90 % of 1 kHz; clears `pass` on a failure.
void CheckPwmMeasurement(size_t line, bool* pass);
// One [PWM检测项目] line (from 0).
bool CheckGenericPwmItem(size_t line);

// A plan number: a decimal integer, optionally signed; -1 (invalid) for anything else, including numbers
// beyond 32 bits.
int32_t ParsePlanNumber(const char* text);
