#pragma once
// The real instance probe of the Windows program: FindWindow for launcher titles, an attach to the named
// shared memory for channel tables.
#include "instanceprobe.h"

class SystemInstanceProbe : public InstanceProbe {
public:
    bool LauncherTitleExists(const char* title) override;
    bool SharedTableExists(const char* name) override;
};
