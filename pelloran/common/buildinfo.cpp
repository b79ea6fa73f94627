/*
 * Returns the version as a string literal, which callers must not free.
 */
#include "pelloran/common/buildinfo.h"

const char* PelloranVersion()
{
    return "0.1";
}
