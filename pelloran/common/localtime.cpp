#include "pelloran/common/localtime.h"

#include <cstring>

bool LocalTimeOf(time_t moment, struct tm* out)
{
#ifdef _WIN32
    // The C runtime's own buffer is per thread on Windows.
    const struct tm* local = localtime(&moment);
    if (local) {
        *out = *local;
        return true;
    }
#else
    if (localtime_r(&moment, out))
        return true;
#endif
    memset(out, 0, sizeof *out);
    out->tm_year = -1900;
    out->tm_mon = -1;
    return false;
}
