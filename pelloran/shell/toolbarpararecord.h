#pragma once
// "toolbarpara.bin": the tool settings, exactly 112 bytes, little-endian, read and written whole.
#include <cstddef>
#include <cstdint>
#include <string>

struct ToolbarParaRecord {
    enum {
        kSize = 112,
        kTitleCount = 5,
        kTitleBytes = 20,
        kMaxTitle = kTitleBytes - 1,
        kPageOrderCount = 5,
        kButtonBits = 13
    };
    enum PageKind { CustomPage = 0, MasterPage = 1, ControlPage = 2, DisplayPage = 3, TabPages = 4 };

    uint16_t ButtonMask = 0;        // offset 0: bit n = tool-bar button n (0 to 12)
    uint8_t ScreenSize = 0;         // offset 2: 0 "1366x768", 1 "1280x800", 2 "1024x768"
    uint8_t CustomerLayout = 0;     // offset 3: 0 none, 1 to 6
    uint8_t CustomPageCount = 0;    // offset 4
    char Titles[kTitleCount][kTitleBytes] = {};  // offset 5 + 20 k, NUL-terminated
    uint8_t PackSelection = 0;      // offset 105: 0 "PACK1", 1 "PACK2", 2 "PACK3"
    uint8_t PageOrder[kPageOrderCount] = {};  // offset 106: page kind at tab positions 1 to 5
    uint8_t Unused = 0;             // offset 111: kept as read

    // Takes the first 112 bytes; a shorter record changes nothing and gives false.
    bool Parse(const uint8_t* data, size_t size);
    void Serialize(uint8_t out[kSize]) const;
    // False when the file is missing or shorter than 112 bytes; the record is then all zero.
    bool Load(const std::string& path);
    bool Save(const std::string& path) const;

    // Title k as text (never reads past its field, even without a terminating zero).
    std::string Title(int k) const;
    // Refuses (false, title unchanged) a text that does not fit its 19 bytes: a cut title would be a
    // different caption than the one typed.
    bool SetTitle(int k, const char* text);

    // The page order the device window uses: the five stored kinds when they are 0 to 4 and all different,
    // otherwise 0, 1, 2, 3, 4.
    void EffectivePageOrder(uint8_t out[kPageOrderCount]) const;
    // The device window's size for ScreenSize: 1366 x 728, 1280 x 760 or 1024 x 728; other values as 0.
    void WindowSize(int& width, int& height) const;
};
