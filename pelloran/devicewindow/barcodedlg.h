#pragma once
// CBarCodeDlg: the bar-code check of a device window ("条码信息设置界面" / "BarCodeInfoSet"). The operator
// scans a pack's code (30 characters: a material code, 24: a battery code); Set has the device window parse
// it and write it into the device (the window's bar-code state, barcodestate.h), and every second the panel
// shows whether the device is linked (its clock runs), what it reports, and, while a setting is pending,
// the outcome of the window's comparison: "设置成功" or "设置失败" with a message. The last result is kept
// in "LastBarcodeInfo.bin" (lastbarcodeinfo.h). The panel deletes itself when its window goes; closing it
// unlinks the window. GUI thread (timer 0 every second).
#include "pelloran/devicewindow/barcodereport.h"
#include "pelloran/devicewindow/lastbarcodeinfo.h"
#include "pelloran/controls/xpgroupbox.h"
#include "skinui/skinbutton.h"
#include "skinui/skindialog.h"

class CChannelManager;
class CImageEx;
class CServerDlg;

class CBarCodeDlg : public CSkinDialog {
    DECLARE_DYNAMIC(CBarCodeDlg)
public:
    explicit CBarCodeDlg(CWnd* parent = NULL);
    ~CBarCodeDlg() override;

    static const char* Title(bool english);
    void SetChannelManager(CChannelManager* engine) { m_engine = engine; }
    // The device window whose bar-code state the panel drives (it outlives the panel, its child).
    void SetDeviceWindow(CServerDlg* window) { m_window = window; }

    BOOL OnInitDialog() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange* dx) override;

    // Button 574.
    void OnSet();
    // One second of timer 0.
    void OnSecond();

    const LastBarcodeInfo& Record() const { return m_record; }
    uint8_t Pending() const { return m_pending; }
    uint8_t Linked() const { return m_linked; }

protected:
    void PostNcDestroy() override;
    void OnDrawClient(CDC* dc, int cx, int cy) override;

    afx_msg void OnClose();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnSetClicked() { OnSet(); }
    DECLARE_MESSAGE_MAP()

private:
    BarCodeReport ShowDeviceReport();
    void SetBatteryLabels(bool materialCode);
    void SaveRecord(const char* caption);
    void Close();

    CSkinButton m_close;
    CImageEx* m_background;
    CChannelManager* m_engine;
    CServerDlg* m_window;
    CXPGroupBox m_parsedGroup;
    CXPGroupBox m_deviceGroup;
    CSkinButton m_link;
    CSkinButton m_setButton;
    LastBarcodeInfo m_record;
    uint8_t m_pending;
    uint8_t m_linked;
    CEdit m_scan;
    CStatic m_parsedLabel;
    CStatic m_deviceLabel;
    bool m_closing = false;
};
