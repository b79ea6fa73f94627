#pragma once
// The board's forced high-voltage output, used by the high-voltage points and the insulation levels: with
// the channels "DTUC_ParaDefaultConfig" and "DTUS_ParaDefaultConfig" the tool makes the board switch its
// high voltage on ("C_配置参数" = 45, "DTUC_bForceOutEnableHighVolt" = 1) and off again. A board without
// those channels is tested without forcing.

// Send-enables both channels; when both exist, says so (light cyan), send-enables "下发控制使能开关" and
// forces the output on. True when the output was forced (Release then has work to do).
bool EnableForcedHighVoltage();

// Only after a forced Enable: forces the output off and waits (82 checks, 500 ms apart) for
// "DTUS_bForceOutEnableHighVolt" to read 0. False, with the last value in red, when it never does.
bool ReleaseForcedHighVoltage(bool forced);
