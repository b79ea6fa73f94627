#pragma once
// The local date and time of a moment for the program's time-stamped log lines. The C library may fail
// to convert a moment (a clock far outside its range): the caller then gets a date of all zeros
// ("0000-00-00 00:00:00" when printed as year + 1900, month + 1) and false, never an unchecked pointer.
// Safe on any thread.
#include <ctime>

bool LocalTimeOf(time_t moment, struct tm* out);
