#pragma once
// The instance counter file ("c:/idnum.txt"): one byte, the number of the next instance. A launcher takes
// its number at start and lowers the counter at close; the start-up deletes the file when no launcher runs.
// A number that a running launcher (its title or its claim) or a shared channel table (its name) still uses
// is never handed out again: the next free number is taken instead.
#include <cstdint>
#include <string>

class InstanceProbe;

class InstanceCounter {
public:
    enum { kProbedInstances = 30 };

    explicit InstanceCounter(const std::string& path) : m_path(path) {}

    // The byte in the file (0 when it is empty); a missing file is created empty and gives 0.
    uint8_t ReadInstanceNumber();
    // Replaces the file with the one byte. False when it could not be written.
    bool WriteInstanceNumber(uint8_t number);

    // The launcher's start: the counter's number, or the next one (wrapping at 256) that no running
    // instance uses and that `probe` could claim; the counter then holds that number plus one (255 gives
    // 0). Keep `probe` alive while the launcher runs: it holds the claim.
    uint8_t TakeInstanceNumber(InstanceProbe& probe);
    // The launcher's close: a counter above 0 goes down by one.
    void ReleaseInstanceNumber();
    // The start-up's probe: looks for the launcher titles of numbers 0 to 29 in the current language and
    // deletes the file when none exists. True when it was deleted.
    bool ResetWhenAlone(InstanceProbe& probe, bool english);

    // "OndaroSystem_%X" (English) or "Ondaro_%X" with the number in upper-case hexadecimal.
    static std::string LauncherTitle(unsigned number, bool english);
    // The name of the claim on a number ("PelloranInstance_%u").
    static std::string ClaimName(unsigned number);
    // The shared channel table's name: the number in decimal.
    static std::string SharedTableName(unsigned number);
    // A launcher of either language titled with this number, or its shared table, exists.
    static bool NumberInUse(InstanceProbe& probe, uint8_t number);

private:
    std::string m_path;
};
