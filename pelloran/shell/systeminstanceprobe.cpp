#include "pelloran/shell/systeminstanceprobe.h"

#include <windows.h>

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

bool SystemInstanceProbe::Claim(const char* name)
{
    // Creating a named mapping is atomic between processes: exactly one creator sees it new.
    m_claim.Close();
    if (!m_claim.Open(name, 1, os::SharedMemory::CreateOrAttach))
        return false;
    if (m_claim.Existed()) {
        m_claim.Close();
        return false;
    }
    return true;
}
