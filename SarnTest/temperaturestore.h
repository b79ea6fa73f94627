#pragma once
// The dynamic temperature store ".\\SarntestIni\\RunningDat.ini": the reference temperatures that a
// dynamic calibration recorded (section [动态温度值], keys RefTemp001, RefTemp002, ...) and the time of the
// recording (section [时间戳], key time_t, seconds since 1970 UTC, low 32 bits). Other keys of the file are
// left alone; a save with fewer points leaves the higher keys of an earlier save in place.
#include <cstdint>

#define SARNTEST_RUNNING_DATA_FILE ".\\SarntestIni\\RunningDat.ini"

// Writes `count` values and then the current time (also stored in *time when not null). False when a
// value could not be written: the keys before it stay written, the time is not.
bool SaveDynamicTemperatures(const int8_t* values, uint16_t count, int64_t* time);

// Reads `count` values (the low byte of each number) and the time (0 when missing). False when a point is
// missing or empty: the values before it are stored, the rest and *time are untouched.
bool LoadDynamicTemperatures(int8_t* values, uint16_t count, int64_t* time);

// The same on another file.
bool SaveDynamicTemperaturesTo(const char* path, const int8_t* values, uint16_t count, int64_t* time);
bool LoadDynamicTemperaturesFrom(const char* path, int8_t* values, uint16_t count, int64_t* time);
