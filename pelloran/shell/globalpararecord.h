#pragma once
// "gobalpara": three little-endian u32 display flags, 12 bytes, read and written whole. The program keeps
// one copy (GlobalPara()) that the login dialog and the launcher load at start.
#include <cstddef>
#include <cstdint>
#include <string>

struct GlobalParaRecord {
    enum { kSize = 12 };

    uint32_t EnglishDisplay = 0;          // 1: English texts
    uint32_t HideDateTime = 0;            // 1: the device window's status bar shows no date and time
    uint32_t DisableLauncherButtons = 0;  // 1: the launcher disables buttons 262, 219 and 3532

    // A flag counts as set only when it is exactly 1 (the tool settings window writes only 0 and 1).
    bool English() const { return EnglishDisplay == 1; }
    bool DateTimeHidden() const { return HideDateTime == 1; }
    bool LauncherButtonsDisabled() const { return DisableLauncherButtons == 1; }

    // Takes the first 12 bytes; a shorter record changes nothing and gives false.
    bool Parse(const uint8_t* data, size_t size);
    void Serialize(uint8_t out[kSize]) const;
    // False when the file is missing or shorter than 12 bytes: the flags then keep their values.
    bool Load(const std::string& path);
    bool Save(const std::string& path) const;
};

// The program-wide flags (all 0 until a reader loads the file).
GlobalParaRecord& GlobalPara();
