#pragma once
// CVehicleSpeedDlg: the vehicle-speed estimate of a device window ("实时车速" / "ViewRealtimeSpeed"). The
// operator enters the vehicle, road and general parameters and the torque signal's name, saves them to
// "./RecordPara/vehiclepara" and starts the measurement: every 5 s the speed from the torque the device
// reports (vehiclespeed.h), shown with the torque, the time and the previous speed and time. The panel
// deletes itself when its window goes. GUI thread (timer 0 every 5 s while measuring).
#include "pelloran/devicewindow/vehiclespeed.h"
#include "skinui/skinbutton.h"
#include "skinui/skindialog.h"

class CChannelManager;
class CImageEx;

class CVehicleSpeedDlg : public CSkinDialog {
    DECLARE_DYNAMIC(CVehicleSpeedDlg)
public:
    static const char* const kFile;  // "./RecordPara/vehiclepara"

    explicit CVehicleSpeedDlg(CWnd* parent = NULL);
    ~CVehicleSpeedDlg() override;

    static const char* Title(bool english);
    void SetChannelManager(CChannelManager* engine) { m_engine = engine; }

    BOOL OnInitDialog() override;
    void OnCancel() override;
    void DoDataExchange(CDataExchange* dx) override;

    // Buttons 574 (start or stop) and 575 (save; false when nothing was written).
    void OnStartStop();
    bool OnSave();
    // One measurement `seconds` after the start (timer 0 gives the tick count's).
    void Measure(double seconds);
    const VehicleParaRecord& Record() const { return m_record; }
    bool Measuring() const { return m_measuring; }

protected:
    void PostNcDestroy() override;
    void OnDrawClient(CDC* dc, int cx, int cy) override;

    afx_msg void OnClose();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnStartClicked() { OnStartStop(); }
    afx_msg void OnSaveClicked() { OnSave(); }
    DECLARE_MESSAGE_MAP()

private:
    void ShowNumber(int id, double value);

    CSkinButton m_close;
    CImageEx* m_background;
    CChannelManager* m_engine;
    VehicleParaRecord m_record;
    uint32_t m_startTick;
    bool m_measuring;
    CSkinButton m_saveButton;
    CSkinButton m_startButton;
};
