#pragma once
// CToolBarCtrl: the platform's tool bar (a row of buttons with images and texts that send WM_COMMAND with
// their command ids to the parent). CToolBar adds what a window's tool bar is built with: a tool-bar
// resource (type RT_TOOLBAR, 241: version 1, bitmap width and height, item count, the command ids, 0 for
// a separator; its bitmap has the same id), whole-bar button lists and per-position button info and texts.
// Button texts are kept by the object as well, so a text reads back exactly as it was set.
#include <vector>

#include "framework/imagelist.h"
#include "framework/size.h"
#include "framework/str.h"
#include "framework/wnd.h"

#include <commctrl.h>

#define ID_SEPARATOR 0
#define AFX_IDW_TOOLBAR 0xE800
#define RT_TOOLBAR_RESOURCE MAKEINTRESOURCEA(241)

class CToolBarCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolBarCtrl)
public:
    CToolBarCtrl() {}
    // TBSTYLE_xxx and CCS_xxx styles; a child (WS_CHILD is added).
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    int GetButtonCount() const { return (int)::SendMessageA(m_hWnd, TB_BUTTONCOUNT, 0, 0); }
    BOOL GetButton(int index, TBBUTTON* button) const;
    BOOL AddButtons(int count, const TBBUTTON* buttons);
    BOOL DeleteButton(int index) { return (BOOL)::SendMessageA(m_hWnd, TB_DELETEBUTTON, (WPARAM)index, 0); }
    BOOL GetItemRect(int index, LPRECT rect) const;
    int CommandToIndex(UINT id) const { return (int)::SendMessageA(m_hWnd, TB_COMMANDTOINDEX, (WPARAM)id, 0); }
    // Width range of the buttons, in pixels.
    BOOL SetButtonWidth(int minWidth, int maxWidth);
    BOOL SetButtonSize(CSize size);
    BOOL SetBitmapSize(CSize size);
    CSize GetButtonSize() const;
    // The list becomes the bar's (not owned by the bar: keep it alive as long as the bar).
    HIMAGELIST SetImageList(CImageList* list);
    HIMAGELIST SetHotImageList(CImageList* list);
    void AutoSize() { ::SendMessageA(m_hWnd, TB_AUTOSIZE, 0, 0); }
};

class CToolBar : public CToolBarCtrl {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar() {}
    CToolBarCtrl& GetToolBarCtrl() { return *this; }

    // A visible flat tool bar along the parent's top that keeps the place it is moved to.
    BOOL CreateBar(CWnd* parent, UINT id = AFX_IDW_TOOLBAR);
    // Loads the bitmap and the buttons of a tool-bar resource; FALSE when it is missing or damaged.
    BOOL LoadToolBar(UINT id);
    // Replaces every button: ids[i] (ID_SEPARATOR: a separator) gets image i among the non-separators;
    // null ids give `count` empty buttons to fill with SetButtonInfo.
    BOOL SetButtons(const UINT* ids, int count);
    void SetButtonInfo(int index, UINT id, UINT style, int image);
    void GetButtonInfo(int index, UINT& id, UINT& style, int& image) const;
    BOOL SetButtonText(int index, LPCSTR text);
    CString GetButtonText(int index) const;
    // Button size and image size of every button.
    void SetSizes(SIZE button, SIZE image);

private:
    std::vector<CString> m_texts;
};
