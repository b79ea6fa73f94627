#pragma once
// The SOC setting item (SOC设置): the board's state of charge and full capacity are set to the batch's
// targets (the values of "C_SOC" and "C_QMax" in the control channel "SOC_QMAX控制" of the channel
// configuration) and must survive a power cycle. A reported SOC matches when it is within 20 raw units of
// the target, the reported QMax when it equals the target.

bool RunSocSetting(int runMode);

// Checks, downloads up to twice when the board differs, then proves the values after a power cycle.
bool SetAndVerifySoc(const char* statusChannel, const char* controlChannel, const char* label);
