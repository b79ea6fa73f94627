#pragma once
// CPasswordSet: the modeless page-password window of the device window. The user gives a page number, the
// page's old password and the new one (both masked); the window checks the old one and rewrites
// "password.bin". The window deletes itself when closed.
#include "pelloran/shell/captionbuttons.h"
#include "pelloran/shell/pagepasswordsetting.h"
#include "skinui/skinbutton.h"
#include "skinui/skindialog.h"

class CImageEx;

class CPasswordSet : public CSkinDialog {
    DECLARE_DYNAMIC(CPasswordSet)
public:
    explicit CPasswordSet(CWnd* parent = NULL);
    ~CPasswordSet() override;

    // "页面密码设置" or "SetPagePassword".
    static const char* Title(bool english);

    // Number of pages the file covers; call before the window opens.
    void SetPageCount(unsigned char count);
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override {}
    void DoDataExchange(CDataExchange* dx) override;

    // Button 3485. True when the file was written.
    bool WritePagePasswords();
    const PagePasswordTable& Table() const { return m_setting.Table(); }

protected:
    void OnDrawClient(CDC* dc, int cx, int cy) override;
    void PostNcDestroy() override;

    afx_msg void OnClose();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMinimize();
    afx_msg void OnWriteClicked() { WritePagePasswords(); }
    DECLARE_MESSAGE_MAP()

private:
    CImageEx* m_background;
    CaptionButtons m_caption;
    PagePasswordSetting m_setting;
    unsigned char m_pageCount;
    CSkinButton m_writeButton;
};
