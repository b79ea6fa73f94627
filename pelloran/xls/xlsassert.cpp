/*
 * Routes the text of a failed check to one process-wide handler when it is set, else to the
 * platform's debug or error output; the caller then carries on.
 */
#include "pelloran/xls/xlsassert.h"

#include <cstdio>
#ifdef _WIN32
#include <windows.h>
#endif

namespace Xls {

static AssertionHandler g_handler = nullptr;

void AssertionFailed(const char* condition)
{
    if (g_handler) {
        g_handler(condition);
        return;
    }
#ifdef _WIN32
    OutputDebugStringA("Xls assertion failed: ");
    OutputDebugStringA(condition);
    OutputDebugStringA("\n");
#else
    std::fprintf(stderr, "Xls assertion failed: %s\n", condition);
#endif
}

// Handing back the previous handler lets a caller put it back when done.
AssertionHandler SetAssertionHandler(AssertionHandler handler)
{
    AssertionHandler old = g_handler;
    g_handler = handler;
    return old;
}

}  // namespace Xls
