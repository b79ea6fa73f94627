#pragma once
// CRecordClock: the wall clock of a device window's records (file names, time cells, alarm lines, the day
// of the warning files). The window uses the system's; tests give one that they move.
#include <ctime>

class CRecordClock {
public:
    virtual ~CRecordClock() {}
    virtual time_t Now();
    // Local calendar time of `when`.
    static struct tm Local(time_t when);
    struct tm LocalNow() { return Local(Now()); }
};
