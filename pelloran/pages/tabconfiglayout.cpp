/*
 * Pure arithmetic that turns a tab count, a screen size or a slot number into labels and
 * rectangles.
 */
#include "pelloran/pages/tabconfiglayout.h"

#include <cstdio>

// 23 tabs give 1-10, 11-20 and 21-23; 64 give a last page of four. A count of 0 or less gives no
// strips.
std::vector<CTabConfigLayout::Strip> CTabConfigLayout::Strips(int tabCount)
{
    std::vector<Strip> strips;
    const int tabs = tabCount < kTabs ? tabCount : (int)kTabs;
    for (int first = 0; first < tabs; first += kTabsPerPage) {
        Strip s;
        s.first = first;
        s.count = tabs - first < kTabsPerPage ? tabs - first : (int)kTabsPerPage;
        char label[32];
        snprintf(label, sizeof label, "TAB %d-%d", first + 1, first + s.count);
        s.label = label;
        strips.push_back(s);
    }
    return strips;
}

void CTabConfigLayout::WindowSize(int screenWidth, int screenHeight, int* width, int* height)
{
    if (screenWidth > 1366) {
        *width = 1366;
        *height = 768;
    } else if (screenHeight > 800) {
        *width = 1280;
        *height = 800;
    } else {
        *width = screenWidth;
        *height = screenHeight;
    }
    *height -= 40;
}

// Five slots per row. At 1275 x 701, c is 237 and r is 303, so slot 7 lies at x = 90 + 2 * 238 =
// 566, y = 329, one pixel below the upper list's end at 328.
PageRect CTabConfigLayout::CheckRect(int slot, int pageWidth, int pageHeight)
{
    const int c = (pageWidth - 90) / 5;
    const int r = (pageHeight - 95) / 2;
    return PageRect(90 + (slot % 5) * (c + 1), slot < 5 ? 0 : r + 26, c, 25);
}

PageRect CTabConfigLayout::ListRect(int slot, int pageWidth, int pageHeight)
{
    const PageRect check = CheckRect(slot, pageWidth, pageHeight);
    return PageRect(check.x, check.y + 25, check.w, (pageHeight - 95) / 2);
}

void CTabConfigLayout::ColumnWidths(int listWidth, int* tick, int* number, int* name)
{
    *tick = listWidth * 32 / 250;
    *number = listWidth * 45 / 250;
    *name = listWidth * 170 / 250;
}
