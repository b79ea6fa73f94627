#pragma once
// CParaProConDlg: the parameter rule editor ("参数设置保护配置界面" / "Parameter Settings protection
// configuration"). It lists the program's parameter rules (ParaRuleList), adds rules whose data name is a
// signal of the system's main channel configuration and deletes the first rule equal to what the fields
// hold; every change takes effect at once for the channel engine's checks and rewrites
// "./RecordPara/pararuleinfo" (pararules.h). The tool settings window opens it with Open; the panel
// deletes itself when its window goes. GUI thread.
#include <string>
#include <vector>

#include "pelloran/devicewindow/pararules.h"
#include "skinui/skinbutton.h"
#include "skinui/skincombobox.h"
#include "skinui/skindialog.h"
#include "skinui/skinlistctrl.h"

class CImageEx;

class CParaProConDlg : public CSkinDialog {
    DECLARE_DYNAMIC(CParaProConDlg)
public:
    explicit CParaProConDlg(CWnd* parent = NULL);
    ~CParaProConDlg() override;

    static const char* Title(bool english);
    // The tool settings window's opener (its button 575): shows the editor `kept` when it is still open
    // with its title, else makes one for `configPath` (the chosen system's main channel configuration),
    // owned by `owner`. The window to keep for the next click, or null when none could be made.
    static HWND Open(CWnd* owner, const char* configPath, HWND kept);
    // The tool settings window's button 575 (CToolSetDlg::SetProtectionOpener): Open, keeping the editor
    // between clicks.
    static void OpenFromToolSettings(CWnd* toolSettings, const char* configPath);

    // Ignored when empty or 256 characters and more.
    void SetConfigPath(const char* path);

    BOOL OnInitDialog() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange* dx) override;

    // Buttons 574, 575 and 576.
    void OnAdd();
    void OnModify() { FillList(); }
    void OnDelete();
    void FillList();
    const std::vector<ParaDataName>& DataNames() const { return m_names; }
    CSkinListCtrl& List() { return m_list; }

protected:
    void PostNcDestroy() override;
    void OnDrawClient(CDC* dc, int cx, int cy) override;

    afx_msg void OnClose();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnAddClicked() { OnAdd(); }
    afx_msg void OnModifyClicked() { OnModify(); }
    afx_msg void OnDeleteClicked() { OnDelete(); }
    DECLARE_MESSAGE_MAP()

private:
    // The rule the fields describe; false with its message shown.
    bool RuleFromFields(PARARULEINFO& rule);
    void Save();

    int m_height;
    int m_width;
    CImageEx* m_background;
    CSkinButton m_close;
    std::vector<ParaDataName> m_names;
    CSkinListCtrl m_list;
    CSkinButton m_addButton;
    CSkinButton m_modifyButton;
    CSkinButton m_deleteButton;
    CSkinComboBox m_choice;
    char m_configPath[256];
};
