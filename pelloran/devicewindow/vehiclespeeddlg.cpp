/*
 * Runs the dialog that edits and saves the vehicle parameters and shows a speed estimate refreshed
 * by a timer. Opening loads the record into the edits; the start/stop handler toggles the timer,
 * whose tick passes the elapsed seconds to Measure, which reads the torque signal, runs one Step
 * and shows the five variables. The calculation uses m_record, which edited parameters reach only
 * through a successful save. The window deletes itself once destroyed, so it must be created with
 * new.
 */
#include "pelloran/devicewindow/vehiclespeeddlg.h"

#include <cstdio>
#include <cstdlib>

#include "os/messagesink.h"
#include "os/system.h"
#include "pelloran/devicewindow/devicewindowres.h"
#include "pelloran/devicewindow/panellook.h"
#include "pelloran/devicewindow/signalreaders.h"
#include "pelloran/engine/channelmanager.h"
#include "pelloran/shell/globalpararecord.h"
#include "pelloran/shell/shelllook.h"
#include "skinui/rendermanager.h"

IMPLEMENT_DYNAMIC(CVehicleSpeedDlg, CSkinDialog)

BEGIN_MESSAGE_MAP(CVehicleSpeedDlg, CSkinDialog)
    ON_WM_CLOSE()
    ON_WM_TIMER()
    ON_WM_CTLCOLOR()
    ON_WM_LBUTTONDOWN()
    ON_BN_CLICKED(IDC_SPEED_START, &CVehicleSpeedDlg::OnStartClicked)
    ON_BN_CLICKED(IDC_SPEED_SAVE, &CVehicleSpeedDlg::OnSaveClicked)
END_MESSAGE_MAP()

const char* const CVehicleSpeedDlg::kFile = "./RecordPara/vehiclepara";

namespace {

// The English texts of the labels (3622 to 3644, as the edits 4044 to 4062) and of the titles.
const struct {
    int id;
    const char* text;
} kEnglish[] = {
    {3622, "CarMass（kg）："}, {3623, "CargoMass(kg)："}, {3624, "FaceArea（m3）："}, {3625, "WheelDiameter(m):"},
    {3626, "ReduBoxReduRatio:"}, {3627, "RearAxleReduRatio:"}, {3628, "MechTransEffic："}, {3629, "RampAngle:"},
    {3634, "RollingFriction:"}, {3635, "AirFriction:"}, {3636, "AirDensity"}, {3637, "AcceleraGravity:"},
    {3638, "RotatInertaCoef:"}, {3639, "CurRtimeSpeed(m/s):"}, {3640, "CurRtimeTorque(nm):"},
    {3641, "CurRtimeTime(s):"}, {3642, "LastTimeSpeed(m/s):"}, {3643, "LastTimeTime(s):"},
    {3644, "TorqueDataName:"}, {IDC_SPEED_TITLE_VEHICLE, "Motor Parameters"},
    {IDC_SPEED_TITLE_ROAD, "Load Parameters"}, {IDC_SPEED_TITLE_GENERAL, "Common Parameters"},
    {IDC_SPEED_TITLE_VARIABLES, "Real-time Infomation"}, {IDC_SPEED_TITLE, "Real-time Speed"},
    {IDC_SPEED_SAVE, "Save Parameter"}, {IDC_SPEED_START, "Start Test Speed"},
};

const char* StartText(bool english)
{
    return english ? "Start Test Speed" : "开始测速";
}

}  // namespace

CVehicleSpeedDlg::CVehicleSpeedDlg(CWnd* parent)
    : CSkinDialog(IDD_VEHICLE_SPEED, parent), m_background(NULL), m_engine(NULL), m_startTick(0), m_measuring(false)
{
    m_size = CSize(950, 530);
    m_roundCorner = CSize(2, 2);
}

CVehicleSpeedDlg::~CVehicleSpeedDlg()
{
    // The dialog owns the picture loaded in OnInitDialog; if the window was never created, the
    // pointer passed here is still NULL.
    ShellLook::ReleasePicture(m_background);
}

const char* CVehicleSpeedDlg::Title(bool english)
{
    return english ? "ViewRealtimeSpeed" : "实时车速";
}

void CVehicleSpeedDlg::DoDataExchange(CDataExchange* dx)
{
    CSkinDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_SPEED_SAVE, m_saveButton);
    DDX_Control(dx, IDC_SPEED_START, m_startButton);
}

void CVehicleSpeedDlg::ShowNumber(int id, double value)
{
    char text[64];
    // Six significant digits: 1234.5678 appears as 1234.57. OnSave parses the text of the
    // parameter edits, so what it stores is the number as shown or typed.
    snprintf(text, sizeof text, "%g", value);
    SetDlgItemText(id, text);
}

BOOL CVehicleSpeedDlg::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    m_background = ShellLook::LoadPicture("res\\page-bk\\BK-BarCode.jpg");
    PanelLook::MakeCloseButton(m_close, this, GetBackDC());
    CRect client;
    GetClientRect(&client);
    PanelLook::PlaceCloseButton(m_close, client.Width());
    CRenderManager* render = CRenderManager::GetInstance();
    m_saveButton.SetBackImage("res\\Button\\button_blue_01.png", "res\\Button\\button_blue_01.png",
                              "res\\Button\\button_blue_01.png", "res\\Button\\button_blue_01.png");
    m_saveButton.SetSize(200, 38);
    // The point font stands in when the render manager has no font under this number.
    m_saveButton.SetFont(render->GetFont(8) ? render->GetFont(8) : PanelLook::PointFont(12, "微软雅黑"));
    m_startButton.SetBackImage("res\\Button\\button_yellow_02.png", "res\\Button\\button_yellow_02.png",
                               "res\\Button\\button_yellow_02.png", "res\\Button\\button_yellow_02.png");
    m_startButton.SetSize(200, 50);
    m_startButton.SetFont(render->GetFont(10) ? render->GetFont(10) : PanelLook::PointFont(14, "微软雅黑"));
    m_saveButton.SetParentBackDC(GetBackDC());
    m_startButton.SetParentBackDC(GetBackDC());
    // The ids from the first edit to the torque name must stay consecutive: this loop, the
    // parameter loops and the range test in OnCtlColor count on it.
    for (int id = IDC_SPEED_FIRST_EDIT; id <= IDC_SPEED_TORQUE_NAME; ++id)
        PanelLook::UseFont(this, id, PanelLook::PointFont(12, "黑体"));

    // Read only; the five variables start at 0.
    if (!m_record.Load(kFile)) {
        // A file that is absent or shorter than 200 bytes leaves the dialog open with all
        // parameters 0 and no torque name.
        m_record = VehicleParaRecord();
        os::ShowMessage("file open failed:./recordpara/vehiclepara", "tips");
    }
    CVehicleSpeed::Start(m_record);
    for (int k = 0; k < VehicleParaRecord::kParameters; ++k)
        ShowNumber(IDC_SPEED_FIRST_EDIT + k, m_record.Parameters[k]);
    SetDlgItemText(IDC_SPEED_TORQUE_NAME, m_record.TorqueName);
    // Without English the labels keep the texts of the dialog resource.
    if (GlobalPara().English())
        for (const auto& t : kEnglish)
            SetDlgItemText(t.id, t.text);
    return TRUE;
}

void CVehicleSpeedDlg::OnStartStop()
{
    const bool english = GlobalPara().English();
    if (!m_measuring) {
        // Each start measures afresh: a time that went back would give a negative step.
        CVehicleSpeed::Start(m_record);
        // The first tick comes about five seconds after the start, so the first step has a Δt of
        // about 5 against the time 0 set above.
        SetTimer(0, 5000, NULL);
        m_startTick = ::GetTickCount();
        m_measuring = true;
        SetDlgItemText(IDC_SPEED_START, english ? "Stop Test Speed" : "停止测速");
    } else {
        m_measuring = false;
        SetDlgItemText(IDC_SPEED_START, StartText(english));
        KillTimer(0);
    }
    m_startButton.Invalidate();
}

bool CVehicleSpeedDlg::OnSave()
{
    const bool english = GlobalPara().English();
    CString name;
    GetDlgItemText(IDC_SPEED_TORQUE_NAME, name);
    // Changes go into a copy, so a refused name or a failed write leaves the record in use by the
    // measurement untouched.
    VehicleParaRecord next = m_record;
    if (!next.SetTorqueName((const char*)name)) {
        os::ShowMessage(english ? "The torque data name is longer than 55 bytes." : "转矩数据名称超过55个字节。",
                        english ? "tips" : "提示");
        return false;
    }
    for (int k = 0; k < VehicleParaRecord::kParameters; ++k) {
        CString text;
        GetDlgItemText(IDC_SPEED_FIRST_EDIT + k, text);
        // Text that does not begin with a number, an empty edit included, is stored as 0.
        next.Parameters[k] = atof(text);
    }
    if (!os::PathExists("RecordPara"))
        os::CreateFolder("RecordPara");
    if (!next.Save(kFile)) {
        os::ShowMessage("file open failed./recordpara/vehiclepara.", "tips");
        return false;
    }
    // The copy took the current variables along, so a running measurement goes on from its last
    // speed and time with the new parameters.
    m_record = next;
    return true;
}

void CVehicleSpeedDlg::Measure(double seconds)
{
    // Only an empty name is filled from the edit; one already in the record stays until a save
    // replaces it. A text over 55 bytes is refused, the name stays empty and the torque reads as
    // 0.
    if (!m_record.TorqueName[0]) {
        CString name;
        GetDlgItemText(IDC_SPEED_TORQUE_NAME, name);
        m_record.SetTorqueName((const char*)name);
    }
    double torque = 0;
    // Without an engine the step still runs, with a torque of 0.
    if (m_engine) {
        // Held only for the table read; the calculation and the window updates below run after its
        // release, so they do not hold up other users of the lock.
        os::LockHolder hold(m_engine->lock);
        torque = CSignalReaders::GetSignalDouble(*m_engine, m_record.TorqueName);
    }
    // A step without a usable result (no real root, no time passed) keeps the last values shown.
    CVehicleSpeed::Step(m_record, seconds, torque);
    ShowNumber(IDC_SPEED_SPEED, m_record.Speed);
    ShowNumber(IDC_SPEED_TORQUE, m_record.Torque);
    ShowNumber(IDC_SPEED_TIME, m_record.Time);
    ShowNumber(IDC_SPEED_PREVIOUS_SPEED, m_record.PreviousSpeed);
    ShowNumber(IDC_SPEED_PREVIOUS_TIME, m_record.PreviousTime);
}

void CVehicleSpeedDlg::OnTimer(UINT_PTR id)
{
    // The unsigned 32-bit difference stays right when the tick count wraps: from 0xFFFFFF00 to
    // 0x00000100 it is 512 ms, passed on as 0.512 s.
    if (id == 0)
        Measure((uint32_t)(::GetTickCount() - m_startTick) / 1000.0);
}

void CVehicleSpeedDlg::OnDrawClient(CDC* dc, int cx, int cy)
{
    ShellLook::DrawBackground(m_background, dc, cx, cy);
}

HBRUSH CVehicleSpeedDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    const int id = wnd ? wnd->GetDlgCtrlID() : 0;
    // Tested before the control type because a read-only or disabled edit asks for its colours as
    // CTLCOLOR_STATIC and would otherwise be painted like a label.
    if (id >= IDC_SPEED_FIRST_EDIT && id <= IDC_SPEED_TORQUE_NAME) {
        // The measured values appear in magenta, the parameters and the torque name in blue.
        const bool variable = id >= IDC_SPEED_SPEED && id <= IDC_SPEED_PREVIOUS_TIME;
        return PanelLook::Edit(dc, variable ? RGB(255, 0, 255) : RGB(0, 0, 255), PanelLook::PointFont(12, "黑体"));
    }
    if (ctlColor != CTLCOLOR_STATIC || !wnd)
        return CSkinDialog::OnCtlColor(dc, wnd, ctlColor);
    if (id == IDC_SPEED_TITLE)
        return PanelLook::Static(GetBackDC(), this, dc, wnd, RGB(255, 255, 0), PanelLook::PointFont(25, "微软雅黑"));
    // Needs the section title ids to lie in one run; other static controls fall through to the
    // black label style.
    if (id >= IDC_SPEED_TITLE_VEHICLE && id <= IDC_SPEED_TITLE_VARIABLES)
        return PanelLook::Static(GetBackDC(), this, dc, wnd, RGB(0, 0, 255), PanelLook::PointFont(13, "微软雅黑"));
    return PanelLook::Static(GetBackDC(), this, dc, wnd, RGB(0, 0, 0), PanelLook::PointFont(12, "微软雅黑"));
}

void CVehicleSpeedDlg::OnLButtonDown(UINT flags, CPoint point)
{
    // Passes a press on the client area on as a press on the caption, so the window can be dragged
    // by its surface. Being posted, it is handled after the base class has seen the click.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    CSkinDialog::OnLButtonDown(flags, point);
}

void CVehicleSpeedDlg::OnCancel()
{
    // EndDialog would only hide a modeless dialog; DestroyWindow leads on to PostNcDestroy, where
    // the object is freed.
    DestroyWindow();
}

void CVehicleSpeedDlg::OnClose()
{
    DestroyWindow();
}

void CVehicleSpeedDlg::PostNcDestroy()
{
    // No member may be touched after this, and a pointer to the dialog kept elsewhere is invalid
    // from here on.
    delete this;
}
