#pragma once
// CShellWindow: the frame of the shell's modeless user and password windows (CAddNewUserDlg,
// CModifyUserPWDlg, CPasswordSet): a frameless skinned dialog over a background picture, its close and
// minimise buttons in the top right corner, dragged by any free point of its client area, static texts
// drawn transparently in black. Closing destroys the window and the window deletes itself. GUI thread.
#include "pelloran/shell/captionbuttons.h"
#include "skinui/skinbutton.h"
#include "skinui/skindialog.h"

class CImageEx;

class CShellWindow : public CSkinDialog {
    DECLARE_DYNAMIC(CShellWindow)
public:
    ~CShellWindow() override;

    void OnCancel() override;
    void OnOK() override {}

protected:
    typedef const char* (*TitleText)(bool english);
    // `title` gives the window's title in either language; `titleDrawn`: it is also drawn in the
    // background's header band.
    CShellWindow(UINT templateId, CWnd* parent, TitleText title, bool titleDrawn);

    // The start of a window's OnInitDialog, after CSkinDialog's: the background picture (a path below the
    // program's folder) and the caption buttons.
    void OpenLook(const char* picture);
    // A push button in the look of the login button, drawn over the back buffer.
    void LookOfButton(CSkinButton& button, HFONT font);
    // The end of OnInitDialog: the title in the current language, the caption buttons placed.
    void FinishLook();

    void OnDrawClient(CDC* dc, int cx, int cy) override;
    void PostNcDestroy() override;

    afx_msg void OnClose();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMinimize();
    DECLARE_MESSAGE_MAP()

private:
    CImageEx* m_background;
    CaptionButtons m_caption;
    TitleText m_title;
    bool m_titleDrawn;
};
