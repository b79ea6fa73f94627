#pragma once
// The RTC and SPI-flash self-test items (RTC测试, SPI测试): the board runs a self-test of its real-time
// clock and of its SPI flash and reports each result in a signal of a status channel; 1 means passed.
// The SPI check cannot work without its channel or its result signal and halts on either gap; the RTC
// check fails its board instead.

// The items as the sequence runs them (the run mode is not used).
bool RunRtcTest(int runMode);
bool RunSpiTest(int runMode);

// A fresh reception of `channel` (22 checks, 500 ms apart), then the result signal must read 1.
bool CheckRtcSelfTest(const char* channel, const char* signal, const char* label);
bool CheckSpiSelfTest(const char* channel, const char* signal, const char* label);
