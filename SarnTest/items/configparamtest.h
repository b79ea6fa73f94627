#pragma once
// The item 配置参数测试: up to five parameter blocks of the board (status channels) must equal the batch's
// (write channels): FPARA, calibration, factory, vehicle and customer information, each run when its switch
// in [配置参数测试项目开关] is "ENABLE". In production mode with "FPARA参数下发" enabled a block that
// differs is downloaded (up to twice) and read back after a power cycle.

// `runMode` 1 production, 2 factory. True when every block that ran passed and their number equals
// "配置参数测试项目数".
bool RunConfigParamTest(int runMode);

// One block: status channel `status`, write channel `write`; true when its last check passed.
bool VerifyParamBlock(const char* status, const char* write, const char* label, int runMode);
