#pragma once
// The real instance probe of the Windows program: FindWindow for launcher titles, an attach to the named
// shared memory for channel tables, and a small named block as the claim on a number. The launcher keeps
// its probe for its whole life, so that its claim lasts as long as it runs.
#include "pelloran/shell/instanceprobe.h"
#include "os/sharedmemory.h"

class SystemInstanceProbe : public InstanceProbe {
public:
    bool LauncherTitleExists(const char* title) override;
    bool SharedTableExists(const char* name) override;
    bool Claim(const char* name) override;

private:
    os::SharedMemory m_claim;
};
