/*
 * Wraps the system time and its reentrant local-time conversion, whose argument order differs by
 * platform.
 */
#include "pelloran/devicewindow/recordclock.h"

time_t CRecordClock::Now()
{
    return time(nullptr);
}

struct tm CRecordClock::Local(time_t when)
{
    struct tm out = {};
#ifdef _WIN32
    localtime_s(&out, &when);
#else
    localtime_r(&when, &out);
#endif
    return out;
}
