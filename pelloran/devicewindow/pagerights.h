#pragma once
// PageRights: which pages a device window sets up for the logged-in user. The display and control page
// bytes are the user's rights (low five bits); the TAB words are the user's TAB rights narrowed to the
// tabs the tab display table shows. Window-free.
#include <cstdint>
#include <vector>

struct TabDisplayTable;
struct UserRights;

struct PageRights {
    uint8_t Display = 0;   // bit i: display page i + 1
    uint8_t Control = 0;   // bit i: control page i + 1
    uint32_t TabLow = 0;   // bit t: tab t (0 to 31)
    uint32_t TabHigh = 0;  // bit t: tab 32 + t

    static PageRights From(const UserRights& rights, const TabDisplayTable& tabs);

    bool TabAllowed(uint32_t tab) const;
    // The tabs 0 to min(tabCount, 64) - 1 that get a TAB page, in tab order.
    std::vector<uint8_t> SelectedTabs(uint32_t tabCount) const;
};
