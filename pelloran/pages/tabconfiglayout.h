#pragma once
// CTabConfigLayout: the arithmetic of the tab display window (CTabConfigDlg) and its pages
// (CTabConfigView): the window's size for a screen, one strip tab per ten tabs of the channel
// configuration (tabs 0 to 63, "TAB 1-10", "TAB 11-20", ..., "TAB 61-64"), and the places of a page's ten
// check boxes and lists. Window-free.
#include <string>
#include <vector>

#include "pelloran/pages/pagerect.h"

class CTabConfigLayout {
public:
    enum { kTabsPerPage = 10, kTabs = 64 };

    struct Strip {
        int first = 0;   // tab number of slot 0
        int count = 0;   // tabs on the page (1 to 10)
        std::string label;
    };

    static std::vector<Strip> Strips(int tabCount);
    // 1366 x 768 beyond 1366 pixels, else 1280 x 800 beyond 800 lines, else the screen; 40 lines less.
    static void WindowSize(int screenWidth, int screenHeight, int* width, int* height);
    // Slot i of a page of width x height: its check box and its list.
    static PageRect CheckRect(int slot, int pageWidth, int pageHeight);
    static PageRect ListRect(int slot, int pageWidth, int pageHeight);
    // Widths of the columns "勾选", "LIST号" and "通道描述" of a list of `listWidth` (the column width C).
    static void ColumnWidths(int listWidth, int* tick, int* number, int* name);
};
