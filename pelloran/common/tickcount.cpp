/*
 * Reads the system tick and tests it against a period that may wrap.
 */
#include "pelloran/common/tickcount.h"

#include "os/tick.h"

uint32_t TickNow()
{
    return os::TickMs();
}

int IsPeriodElapsed(uint32_t start, uint32_t now, uint32_t period)
{
    if (period == 0)
        return 1;
    uint32_t end = start + period;
    if (end > start)
        return now >= end || now < start ? 1 : 0;
    // The window wraps here: start 0xFFFFFFF0 with period 0x20 ends at 0x10, so 0x10 to 0xFFFFFFEF
    // lies outside.
    return now >= end && now < start ? 1 : 0;
}
