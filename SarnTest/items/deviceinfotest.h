#pragma once
// The item 设备信息测试: the board's device information (status channel) must equal the batch's (write
// channel). In production mode, and in factory mode when 设备ID下发模式选择 is 2, the batch's information
// is downloaded into the board and read back; otherwise factory mode only compares. The plan chooses the
// whole block without the device-ID signal (TypicalComparion) or the ranges of [StageComparion区间]
// (StageComparion).

// `runMode` 1 production, 2 factory; true when the board passed.
bool RunDeviceInfoTest(int runMode);

// The two comparison styles over status channel `status` and write channel `write`. `control` is the
// download-control signal (debug line 6), written with line 7's value while downloading and with its own
// rest value at the end; a control signal the table does not hold halts.
bool VerifyDeviceInfoBlock(const char* status, const char* write, const char* label, const char* control,
                           int runMode);
bool VerifyDeviceInfoRanges(const char* status, const char* write, const char* label, const char* control,
                            int runMode);
