#pragma once
// CDialog: a dialog box from a DIALOG/DIALOGEX template of the resources.
//
// Modal: DoModal() disables the owner, runs the framework's own message loop (every message passes the
// PreTranslateMessage chain, so a dialog's PreTranslateMessage sees its keys) and returns the value given
// to EndDialog, or -1 when the template is missing or the dialog could not be made (also when WM_QUIT
// ends the loop; the quit is posted again for the outer loop). The window is destroyed before DoModal
// returns; the object can run again.
//
// Modeless: Create() makes the window and returns; the dialog lives until DestroyWindow. A modeless
// dialog that deletes itself does `delete this` in PostNcDestroy. EndDialog on a modeless dialog only
// hides it.
//
// OnInitDialog runs DoDataExchange (UpdateData(FALSE)) and returns TRUE to let the system set the focus.
// IDOK runs OnOK (UpdateData(TRUE), then EndDialog(IDOK) when the data is valid); IDCANCEL (Escape, the
// close box) runs OnCancel (EndDialog(IDCANCEL)).
#include "framework/wnd.h"

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT templateId, CWnd* parent = NULL);
    explicit CDialog(LPCSTR templateName, CWnd* parent = NULL);
    ~CDialog() override;

    virtual INT_PTR DoModal();
    // The owner of a modeless dialog is the parent, or the main window when there is none.
    virtual BOOL Create(UINT templateId, CWnd* parent = NULL);
    virtual BOOL Create(LPCSTR templateName, CWnd* parent = NULL);
    BOOL CreateIndirect(LPCDLGTEMPLATEA dialogTemplate, CWnd* parent = NULL);
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    BOOL PreTranslateMessage(MSG* msg) override;

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* control);
    void SetDefID(UINT id);
    DWORD GetDefID() const;
    void MapDialogRect(LPRECT rect) const { ::MapDialogRect(m_hWnd, rect); }

    // TRUE while DoModal's loop runs and EndDialog has not been called.
    BOOL IsModalLoopRunning() const { return m_bContinueModal; }

    LPCSTR m_lpszTemplateName;
    UINT m_nIDHelp;
    CWnd* m_pParentWnd;

protected:
    // The owner DoModal uses: the parent (or the main window, or the last active popup of it), never a child.
    HWND GetModalOwner() const;
    BOOL CreateFromTemplate(LPCDLGTEMPLATEA dialogTemplate, HWND owner);
    LPCDLGTEMPLATEA LoadTemplate() const;
    void RunModalLoop();

    INT_PTR m_nModalResult;
    BOOL m_bContinueModal;

    DECLARE_MESSAGE_MAP()
};
