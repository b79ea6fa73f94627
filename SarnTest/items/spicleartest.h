#pragma once
// The SPI-flash clearing item (清除SPI数据): the board erases its SPI flash (its history store) when the
// command channel "清除历史数据" is sent, and reports the erase on "芯片擦除状态" of the plan's erase
// status channel. Flash module version 2 reports 3 when done (polled for about 50 s); version 1 reports 2
// while erasing, then the tool waits 100 s and expects 0.

// The item as the sequence runs it (the run mode is not used).
bool RunSpiClearTest(int runMode);

// Erases and confirms; `resultSignal` is the plan's 清除SPI数据结果信号 (loaded, not used by the check).
bool EraseSpiFlash(const char* statusChannel, const char* resultSignal, const char* label);
