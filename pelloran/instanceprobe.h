#pragma once
// How the instance numbering sees other running instances: a launcher window with a given title, and a
// shared channel table with a given name. SystemInstanceProbe is the real one (Windows build); tests give
// their own.

class InstanceProbe {
public:
    virtual ~InstanceProbe() {}
    // A top-level window with exactly this title exists.
    virtual bool LauncherTitleExists(const char* title) = 0;
    // A shared channel table (named shared memory) with this name exists.
    virtual bool SharedTableExists(const char* name) = 0;
};
