#include "systeminstanceprobe.h"

#include <windows.h>

#include "os/sharedmemory.h"

bool SystemInstanceProbe::LauncherTitleExists(const char* title)
{
    return title && FindWindowA(nullptr, title) != nullptr;
}

bool SystemInstanceProbe::SharedTableExists(const char* name)
{
    // One byte is enough to see the block; the attach never creates one.
    os::SharedMemory table;
    return table.Open(name, 1, os::SharedMemory::AttachOnly);
}
