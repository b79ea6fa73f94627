#pragma once
// CToolSetDlg: the administrator's tool settings window (dialog 520): the device window's tool-bar buttons,
// page order, customer layout with its page count, titles and pack, the window size, and the flags (save
// mode fixed, enter the system at start, English, hide date and time, disable the launcher's buttons). It
// changes nothing until "保存" (574) writes "toolbarpara.bin", "lastset.bin" (bytes 19 and 20) and
// "gobalpara" through CToolSettings; most of it takes effect at the next start. Button 575 opens the
// parameter protection window for the chosen system.
//
// The launcher makes it on the heap (SetSystemName with the system's main channel-configuration path, then
// creation on dialog 520 with the launcher as parent); skinned, borderless, dragged by a click outside its
// controls; the close button destroys it without saving and it deletes itself. GUI thread only.
#include <string>

#include "framework/framework.h"
#include "pelloran/shell/toolbarpararecord.h"
#include "pelloran/tools/toolsettings.h"
#include "skinui/mygroupbox.h"
#include "skinui/skinbutton.h"
#include "skinui/skincombobox.h"
#include "skinui/skindialog.h"

class CImageEx;

class CToolSetDlg : public CSkinDialog {
    DECLARE_DYNAMIC(CToolSetDlg)
public:
    enum { IDD = 520, kButtons = ToolbarParaRecord::kButtonBits };

    explicit CToolSetDlg(CWnd* parent = NULL);
    ~CToolSetDlg() override;

    // Keeps a name of 1 to 255 characters; an empty or longer one is ignored (the previous one stays).
    void SetSystemName(const char* name);
    const char* SystemName() const { return m_systemName; }

    void DoDataExchange(CDataExchange* dx) override;
    void PostNcDestroy() override;
    BOOL OnInitDialog() override;
    void OnCancel() override;

    // Button 574: the form written (the window stays open).
    void SaveToolSettings();

    // Button 575's opener of the parameter protection window (the device window's); none: the button
    // does nothing.
    typedef void (*ProtectionOpener)(CWnd* parent, const char* systemName);
    static void SetProtectionOpener(ProtectionOpener opener) { s_protectionOpener = opener; }

protected:
    void OnDrawClient(CDC* dc, int cx, int cy) override;
    afx_msg void OnParaProtectConfig();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnTitleChange();
    DECLARE_MESSAGE_MAP()

private:
    void SkinControls();
    void LayoutCaptionButtons(int cx);
    void ApplyTexts(bool english);
    void RecordToControls(const CToolSettings::Opened& opened);
    ToolSettingsForm FormFromControls();
    void ShowMessage(const CToolSettings::Message& message);

    CImageEx* m_background;
    CSkinButton m_close, m_save, m_protection;
    CSkinComboBox m_resolution;
    CSkinButton* m_buttonBoxes[kButtons];
    CSkinButton m_buttons[kButtons];
    CSkinButton m_saveModeFixed;
    ToolbarParaRecord m_record;
    CSkinComboBox m_layout;
    CSkinComboBox m_pack;
    CMyGroupBox m_groupOrder, m_groupCustom, m_groupToolbar, m_groupOther;
    CSkinComboBox m_order[ToolbarParaRecord::kPageOrderCount];
    char m_systemName[256];
    CSkinButton m_autoEnter, m_english, m_hideTime, m_disableButtons;
    CFont m_staticFont;

    static ProtectionOpener s_protectionOpener;
};
