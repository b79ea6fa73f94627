#pragma once
// Skinned scroll bars: replace a window's standard scroll bars (WS_HSCROLL / WS_VSCROLL) by bars drawn from
// one skin bitmap. SkinScrollBar_Install subclasses the window and keeps a state record in the window
// property "PROP_SkinUI"; the module then does the window's non-client size calculation, hit testing and
// painting of the bars, and turns presses, drags and held buttons on them into WM_HSCROLL / WM_VSCROLL to
// the window. The bars go away with the window (or SkinScrollBar_Uninstall).
//
// Skin bitmap: cells on a 19-pixel pitch (origin x = 19 * column, y = 19 * row). Rows 0-2 vertical bar
// normal / hot / pressed, rows 3-5 horizontal bar; columns: 0 first arrow, 1 second arrow, 2 thumb, 3 thumb
// grip, 4 (rows 0 and 3 only) track. The size box is the cell (38, 57). Arrows and the size box are copied
// unscaled; thumbs and tracks are built from 16 x 16 pixels of their cells. The bitmap is not owned: it must
// stay valid while the bars are installed.
//
// The bars show the scroll information read at installation, and what the SkinScrollBar_ replacements of
// the system's scroll functions set; a window that wants its bars to follow its scrolling calls those.
#include "framework/afx.h"

// Parts of a bar.
enum {
    SKINSB_NONE = 0,
    SKINSB_FIRSTARROW = 1,   // up or left
    SKINSB_SECONDARROW = 2,  // down or right
    SKINSB_THUMB = 3,
    SKINSB_PAGEBEFORE = 4,   // track before the thumb
    SKINSB_PAGEAFTER = 5     // track after the thumb
};
// Drawing states of a part.
enum { SKINSB_NORMAL = 1, SKINSB_HOT = 2, SKINSB_PRESSED = 3, SKINSB_DISABLED = 4 };

// Timers of the held-button repeat: the first delay, then the repeat.
const UINT_PTR SKINSB_TIMER_DELAY = 65533;
const UINT_PTR SKINSB_TIMER_REPEAT = 65534;

struct tagSkinScrollInfo {
    HWND hWnd;
    DWORD arrowFlags;  // disabled arrows: 1 left, 2 right, 4 up, 8 down
    DWORD shownBars;   // WS_HSCROLL / WS_VSCROLL of the bars counted as shown
    SCROLLINFO horz;
    SCROLLINFO vert;
    WNDPROC previousProc;
    BOOL leftScrollBar;  // WS_EX_LEFTSCROLLBAR
    BOOL frameGuard;     // the bar style bits are off around the default frame handling
    DWORD leaveTracking;
    BOOL pressing;
    int pressedBar;
    BOOL richEdit;
    int pressedPart;
    int trackPos;
    int grabOffset;
    DWORD repeatRequest;  // scroll message (low word) and scroll code (high word) resent by the repeat
    int hotPart;
    int hotBar;
    HBITMAP bitmap;
};

// 1 when installed; 0 for a non-window or a null bitmap (last error ERROR_INVALID_HANDLE), or when the
// window has the bars already (the first bitmap stays).
BOOL SkinScrollBar_Install(HWND hWnd, HBITMAP bitmap);
// Restores the window procedure and hands the scroll information back to the system bars. 0 when not
// installed.
BOOL SkinScrollBar_Uninstall(HWND hWnd);
BOOL SkinScrollBar_IsInstalled(HWND hWnd);
// The state of an installed window, or null.
tagSkinScrollInfo* SkinScrollBar_GetState(HWND hWnd);

// Replacements of the system's scroll functions for SB_HORZ and SB_VERT (SB_CTL is refused with 0); they
// work on the bars' own copy of the information and redraw the skinned bars.
BOOL SkinScrollBar_GetScrollInfo(HWND hWnd, int bar, LPSCROLLINFO info);
int SkinScrollBar_SetScrollInfo(HWND hWnd, int bar, LPCSCROLLINFO info, BOOL redraw);
int SkinScrollBar_GetScrollPos(HWND hWnd, int bar);
int SkinScrollBar_SetScrollPos(HWND hWnd, int bar, int pos, BOOL redraw);
BOOL SkinScrollBar_GetScrollRange(HWND hWnd, int bar, LPINT minPos, LPINT maxPos);
BOOL SkinScrollBar_SetScrollRange(HWND hWnd, int bar, int minPos, int maxPos, BOOL redraw);
// SB_HORZ, SB_VERT, SB_BOTH: the style bits (with a frame recalculation when they change); SB_CTL: the
// window itself. Needs no installation.
BOOL SkinScrollBar_ShowScrollBar(HWND hWnd, int bar, BOOL show);
// ESB_ENABLE_BOTH, ESB_DISABLE_LTUP, ESB_DISABLE_RTDN, ESB_DISABLE_BOTH on SB_HORZ, SB_VERT or SB_BOTH;
// TRUE when the arrow flags changed.
BOOL SkinScrollBar_EnableScrollBar(HWND hWnd, UINT bar, UINT arrows);

LRESULT CALLBACK SkinScrollBar_WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
