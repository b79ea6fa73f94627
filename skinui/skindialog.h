#pragma once
// CSkinDialog: the base of the program's dialogs. It turns a dialog template into a frameless, owner-drawn
// window: no caption or border (the whole window is client area, unless the description keeps the default
// frame), optional round corners, a persistent back buffer with the background, the description's images
// and texts, which transparent controls copy under themselves, and the description's controls laid out by
// their anchors at every size change. Escape never closes it.
//
// Use: set m_size (and m_roundCorner, m_resizing...) in the constructor, or load a description with the
// second constructor; in OnInitDialog call CSkinDialog::OnInitDialog first, then make the dialog's own
// controls and give transparent ones GetBackDC() (ISkinControl::SetParentBackDC); draw the background in
// OnDrawClient. To drag the window from any point, post WM_NCLBUTTONDOWN with HTCAPTION from a
// left-button-down handler.
//
// Paint order: background colour, OnDrawClient, description images, description texts; all into the back
// buffer, then one copy to the screen.
#include "framework/framework.h"
#include "skinui/builddialog.h"
#include "skinui/iskincontrol.h"

class CSkinDialog : public CDialog, public ISkinControl, public CBuildDialog {
    DECLARE_DYNAMIC(CSkinDialog)
public:
    // Background colour 0xF9F1EA.
    explicit CSkinDialog(UINT templateId, CWnd* parent = NULL);
    // Loads the description file (see builddialog.h); a null name keeps the default frame. The background
    // stays black unless the description sets "bkcolor".
    CSkinDialog(UINT templateId, LPCSTR descriptionFile, CWnd* parent = NULL);
    ~CSkinDialog() override;

    using CDialog::Create;
    using ISkinControl::Create;
    using CWnd::SetFont;
    using ISkinControl::SetFont;
    using CWnd::GetFont;  // the dialog's own font; ISkinControl::GetFont() is the skin font

    HDC GetBackDC() const { return m_backDC; }
    // Places the description's controls for a client area of cx x cy.
    void LayoutControls(int cx, int cy);
    // Moves and sizes the window to the work area of its monitor.
    void MaximizeToWorkArea();
    const CRect& GetRestoreRect() const { return m_restoreRect; }

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* dx) override;

protected:
    // Drawing hook: after the background fill, before the description's images and texts.
    virtual void OnDrawClient(CDC* dc, int cx, int cy);

    afx_msg void OnPaint();
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    afx_msg BOOL OnNcActivate(BOOL active);
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    HDC m_backDC;
    HBITMAP m_backBitmap;
    HBITMAP m_oldBitmap;
    CRect m_restoreRect;

private:
    void ReleaseBackBuffer();
    bool m_maximizing;
};
