#pragma once
// Local time at UTC+8 for the time of one test (TZ "CST-8", read by the C library in both builds).
#include <cstdlib>
#include <ctime>

namespace historytest {

class FixedTimeZone {
public:
    FixedTimeZone() { Set("TZ=CST-8"); }
    ~FixedTimeZone() { Set("TZ="); }

private:
    static void Set(const char* assignment)
    {
#ifdef _WIN32
        _putenv(assignment);
        _tzset();
#else
        static char buffer[32];
        snprintf(buffer, sizeof buffer, "%s", assignment);
        putenv(buffer);
        tzset();
#endif
    }
};

}  // namespace historytest
