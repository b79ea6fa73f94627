#pragma once
// How the instance numbering sees other running instances: a launcher window with a given title, a shared
// channel table with a given name, and a claim on a number that only one process can hold at a time (so two
// launchers starting at the same moment cannot both take a number before either has titled its window).
// SystemInstanceProbe is the real one (Windows build); tests give their own.

class InstanceProbe {
public:
    virtual ~InstanceProbe() {}
    // A top-level window with exactly this title exists.
    virtual bool LauncherTitleExists(const char* title) = 0;
    // A shared channel table (named shared memory) with this name exists.
    virtual bool SharedTableExists(const char* name) = 0;
    // Creates the named claim unless another holder has it; true when this probe now holds it. The probe
    // keeps its claim while it lives (a second claim by the same probe gives up the first).
    virtual bool Claim(const char* name) = 0;
};
