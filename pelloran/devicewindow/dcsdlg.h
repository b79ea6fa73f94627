#pragma once
// CDcsDlg: the DCS fixture panel of a device window ("DCS工装" / "DCSTool"), built from the window
// description "res\DCSDLG.xml" on template 518. Its buttons show what the fixture reports (motor, valves,
// mode, locker actions) and send the opposite command; the locker and lift controls send the selections
// of their check buttons. Commands, checks and texts are CDcsControl's (dcscontrol.h): every 500 ms the
// pending commands are checked and the texts refreshed. Opening the panel while the device is not in
// forced-control mode asks for it. The panel deletes itself when its window goes. GUI thread.
#include <memory>
#include <string>

#include "pelloran/devicewindow/dcscontrol.h"
#include "skinui/skindialog.h"

class CChannelManager;
class CSkinButton;

class CDcsDlg : public CSkinDialog {
    DECLARE_DYNAMIC(CDcsDlg)
public:
    enum {
        kClose = 5000, kMinimize = 5001, kDrive2 = 10005, kFirstLocker = 10008, kLockerControl = 10013,
        kFirstPulse = 10021, kRly1 = 10026, kRly3 = 10027, kLiftControl = 10028, kGpio1 = 10029, kGpio2 = 10030
    };
    static const char* const kDescription;  // "res\\DCSDLG.xml"

    explicit CDcsDlg(CWnd* parent = NULL);
    ~CDcsDlg() override;

    static const char* Title(bool english);
    void SetChannelManager(CChannelManager* engine) { m_engine = engine; }

    BOOL OnInitDialog() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // A click on one of the panel's buttons (10013, 10028, 10031 to 10037).
    void OnButton(int id);
    // Timer 0.
    void OnTick();
    CDcsControl* Control() { return m_control.get(); }

protected:
    void PostNcDestroy() override;

    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    struct Look {
        std::string Text;
        std::string Picture;  // the description's normal picture
    };
    CSkinButton* Button(int id);
    bool Checked(int id);
    Look DescriptionLook(int id);
    void SetButton(int id, const std::string& text, const std::string& picture);
    void ShowTexts();

    HICON m_icon;
    CChannelManager* m_engine;
    std::unique_ptr<CDcsControl> m_control;
    Look m_lockerLook;
    Look m_liftLook;
};
