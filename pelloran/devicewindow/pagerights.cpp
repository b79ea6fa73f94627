/*
 * Intersects the user's TAB rights with the tabs the display table shows, then answers per-tab
 * questions from the two resulting words.
 */
#include "pelloran/devicewindow/pagerights.h"

#include "pelloran/shell/userrights.h"
#include "pelloran/sources/tabdisplaytable.h"

PageRights PageRights::From(const UserRights& rights, const TabDisplayTable& tabs)
{
    PageRights r;
    r.Display = rights.DisplayPageRights & 0x1F;
    r.Control = rights.ControlPageRights & 0x1F;
    uint32_t shownLow = 0;
    uint32_t shownHigh = 0;
    // Tab t becomes bit t of the low word or bit t - 32 of the high one: tab 35 sets bit 3 of
    // shownHigh.
    for (int t = 0; t < TabDisplayTable::kTabs; ++t) {
        const uint32_t shown = tabs.tabs[t].shown ? 1u : 0u;
        if (t < 32)
            shownLow |= shown << t;
        else
            shownHigh |= shown << (t - 32);
    }
    r.TabLow = rights.TabRightsLow & shownLow;
    r.TabHigh = rights.TabRightsHigh & shownHigh;
    return r;
}

bool PageRights::TabAllowed(uint32_t tab) const
{
    if (tab < 32)
        return (TabLow >> tab) & 1;
    if (tab < 64)
        return (TabHigh >> (tab - 32)) & 1;
    // A shift by 32 or more is undefined, so larger tab numbers are refused before one happens.
    return false;
}

std::vector<uint8_t> PageRights::SelectedTabs(uint32_t tabCount) const
{
    std::vector<uint8_t> tabs;
    for (uint32_t t = 0; t < tabCount && t < 64; ++t)
        if (TabAllowed(t))
            tabs.push_back((uint8_t)t);
    return tabs;
}
