/*
 * Lets the operator send a scanned code to the device and shows whether the device took it.
 * OnInitDialog fills the panel from the last saved record and starts the timer; OnSet checks the
 * code's length, passes it to the device window and marks the result as pending; OnSecond follows
 * the link and settles the pending result. The panel and the device window share the window's
 * CBarCodeState: the parsed fields and the Confirmed and Waiting flags are read from it, and the
 * link flag and scanned code are written to it. m_record holds what is saved: its parsed half
 * changes on Set, its device half only after confirmation.
 */
#include "pelloran/devicewindow/barcodedlg.h"

#include <cstdio>

#include "os/messagesink.h"
#include "pelloran/devicewindow/barcodereport.h"
#include "pelloran/devicewindow/devicewindowres.h"
#include "pelloran/devicewindow/panellook.h"
#include "pelloran/devicewindow/serverdlg.h"
#include "pelloran/shell/globalpararecord.h"
#include "pelloran/shell/shelllook.h"
#include "skinui/rendermanager.h"

IMPLEMENT_DYNAMIC(CBarCodeDlg, CSkinDialog)

BEGIN_MESSAGE_MAP(CBarCodeDlg, CSkinDialog)
    ON_WM_CLOSE()
    ON_WM_TIMER()
    ON_WM_CTLCOLOR()
    ON_WM_LBUTTONDOWN()
    ON_BN_CLICKED(IDC_BARCODE_SET, &CBarCodeDlg::OnSetClicked)
END_MESSAGE_MAP()

namespace {

const char kFileFailed[] = "file open failed：LastBarcodeInfo.bin";

bool English()
{
    return GlobalPara().English();
}

std::string Number(int32_t value)
{
    char text[16];
    snprintf(text, sizeof text, "%d", (int)value);
    return text;
}

}  // namespace

CBarCodeDlg::CBarCodeDlg(CWnd* parent)
    : CSkinDialog(IDD_BARCODE, parent), m_background(NULL), m_engine(NULL), m_window(NULL), m_pending(0), m_linked(0)
{
    m_size = CSize(950, 530);
    m_roundCorner = CSize(2, 2);
}

CBarCodeDlg::~CBarCodeDlg()
{
    ShellLook::ReleasePicture(m_background);
}

const char* CBarCodeDlg::Title(bool english)
{
    return english ? "BarCodeInfoSet" : "条码信息设置界面";
}

void CBarCodeDlg::DoDataExchange(CDataExchange* dx)
{
    CSkinDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_BARCODE_PARSED_GROUP, m_parsedGroup);
    DDX_Control(dx, IDC_BARCODE_DEVICE_GROUP, m_deviceGroup);
    DDX_Control(dx, IDC_BARCODE_SET, m_setButton);
    DDX_Control(dx, IDC_BARCODE_LINK, m_link);
    DDX_Control(dx, IDC_BARCODE_SCAN, m_scan);
    DDX_Control(dx, IDC_BARCODE_LBL_PARSED_BATTERY, m_parsedLabel);
    DDX_Control(dx, IDC_BARCODE_LBL_DEVICE_BATTERY, m_deviceLabel);
}

// The base call comes first because MFC binds the control members to their windows there through
// DoDataExchange; styling them earlier would act on controls without a window.
BOOL CBarCodeDlg::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    m_background = ShellLook::LoadPicture("res\\page-bk\\BK-BarCode.jpg");
    PanelLook::MakeCloseButton(m_close, this, GetBackDC());
    CRect client;
    GetClientRect(&client);
    PanelLook::PlaceCloseButton(m_close, client.Width());
    for (CXPGroupBox* group : {&m_parsedGroup, &m_deviceGroup})
        group->SetStyle(CXPGroupBox::kWindowLook)
            .SetBackgroundColor(RGB(255, 255, 204), RGB(255, 255, 255))
            .SetFontBold(TRUE)
            .SetAlignment(CXPGroupBox::kAlignCentre)
            .SetTitleTextColor(RGB(16, 140, 231));
    m_setButton.SetBackImage("res\\Button\\button_blue_01.png", "res\\Button\\button_blue_01.png",
                             "res\\Button\\button_blue_01.png", "res\\Button\\button_blue_01.png");
    m_setButton.SetSize(160, 38);
    m_link.SetBackImage("res\\Button\\break.png", "res\\Button\\break.png", "res\\Button\\break.png",
                        "res\\Button\\break.png");
    m_link.SetSize(160, 120);
    // The skin's font 8 is preferred; the fixed point font steps in when the skin has none.
    const HFONT font8 = CRenderManager::GetInstance()->GetFont(8);
    m_setButton.SetFont(font8 ? font8 : PanelLook::PointFont(12, "微软雅黑"));
    m_link.SetFont(font8 ? font8 : PanelLook::PointFont(12, "微软雅黑"));
    m_setButton.SetParentBackDC(GetBackDC());
    m_link.SetParentBackDC(GetBackDC());
    const HFONT edits = PanelLook::PointFont(13, "黑体");
    // Relies on the ids from the parsed date to the scan box being consecutive; an id inserted
    // between them gets this font too.
    for (int id = IDC_BARCODE_PARSED_DATE; id <= IDC_BARCODE_SCAN; ++id)
        PanelLook::UseFont(this, id, edits);
    PanelLook::UseFont(this, IDC_BARCODE_STATUS, edits);

    const bool english = English();
    // A failed load is only reported; the panel goes on with whatever the record holds.
    if (!m_record.Load())
        os::ShowMessage(kFileFailed, "tips");
    SetDlgItemText(IDC_BARCODE_CODE, m_record.Code.c_str());
    // The stored code's length tells its kind again, since the kind itself isn't read from the
    // record: 30 characters mean a material code.
    SetBatteryLabels(m_record.Code.size() == 30);
    SetDlgItemText(IDC_BARCODE_PARSED_DATE, m_record.Parsed.Date.c_str());
    SetDlgItemText(IDC_BARCODE_PARSED_SERIAL, Number(m_record.Parsed.Serial).c_str());
    SetDlgItemText(IDC_BARCODE_PARSED_BATTERY, m_record.Parsed.Battery.c_str());
    SetDlgItemText(IDC_BARCODE_PARSED_SUPPLIER, m_record.Parsed.Supplier.c_str());
    SetDlgItemText(IDC_BARCODE_DEVICE_DATE, m_record.Device.Date.c_str());
    SetDlgItemText(IDC_BARCODE_DEVICE_SERIAL, Number(m_record.Device.Serial).c_str());
    SetDlgItemText(IDC_BARCODE_DEVICE_BATTERY, m_record.Device.Battery.c_str());
    SetDlgItemText(IDC_BARCODE_DEVICE_SUPPLIER, m_record.Device.Supplier.c_str());
    SetDlgItemText(IDC_BARCODE_STATUS, "-----");
    // Only English texts are set here; otherwise the dialog keeps its own. The two battery labels
    // are absent from the table because SetBatteryLabels picks their wording by code kind.
    if (english) {
        const struct {
            int id;
            const char* text;
        } texts[] = {{IDC_BARCODE_TITLE, "Bar Code Information Setting Interface"},
                     {IDC_BARCODE_LBL_SCAN, "ScanCode:"},
                     {IDC_BARCODE_LBL_CODE, "BarCode:"},
                     {IDC_BARCODE_LBL_LINK, "BMSLindState:"},
                     {IDC_BARCODE_LBL_PARSED_DATE, "Date:"},
                     {IDC_BARCODE_LBL_DEVICE_DATE, "Date:"},
                     {IDC_BARCODE_LBL_PARSED_SERIAL, "BatteryNo:"},
                     {IDC_BARCODE_LBL_DEVICE_SERIAL, "BatteryNo:"},
                     {IDC_BARCODE_LBL_PARSED_SUPPLIER, "Supplier:"},
                     {IDC_BARCODE_LBL_DEVICE_SUPPLIER, "Supplier:"},
                     {IDC_BARCODE_SET, "Set Scan Code"},
                     {IDC_BARCODE_LBL_STATUS, "SetStatus:"}};
        for (const auto& t : texts)
            SetDlgItemText(t.id, t.text);
        m_deviceGroup.SetText("Read BMS Status");
        m_parsedGroup.SetText("Bar Code Analysis");
    }
    m_scan.SetFocus();
    SetTimer(0, 1000, NULL);
    return FALSE;  // the focus is set
}

// Both groups get the same caption, so the parsed value and the device's value can be compared
// under one name.
void CBarCodeDlg::SetBatteryLabels(bool materialCode)
{
    const bool english = English();
    const char* text = materialCode ? (english ? "MaterialCode：" : "物料编码：") : (english ? "BatteryInfo：" : "电池信息：");
    m_parsedLabel.SetWindowText(text);
    m_deviceLabel.SetWindowText(text);
    m_parsedLabel.RedrawWindow();
    m_deviceLabel.RedrawWindow();
}

// Failure only shows a message; callers carry on, so a setting stays pending or is reported as
// successful even if the file wasn't written.
void CBarCodeDlg::SaveRecord(const char* caption)
{
    if (!m_record.Save())
        os::ShowMessage(kFileFailed, caption);
}

// A code of any other length is refused before anything is sent or stored. Without a device
// window, a valid code has no effect.
void CBarCodeDlg::OnSet()
{
    CString text;
    m_scan.GetWindowText(text);
    const std::string code = (const char*)text;
    if (code.size() != 30 && code.size() != 24) {
        os::ShowMessage("The bar code does not match. Please scan the code again！", "tips");
        return;
    }
    if (!m_window)
        return;
    SetBatteryLabels(code.size() == 30);
    // Must run before the state is read below: the date, serial, battery and supplier shown as
    // parsed are what the window has put into its state.
    if (code.size() == 30)
        m_window->SendMaterialCode(code);
    else
        m_window->SendBatteryCode(code);
    CBarCodeState& state = m_window->BarCode();
    state.ScannedCode = code;
    SetDlgItemText(IDC_BARCODE_CODE, code.c_str());
    m_record.Code = code;
    char date[32];
    // Zero padding keeps the width fixed: month 3 and day 7 end the text with "-03-07".
    snprintf(date, sizeof date, "%04d-%02d-%02d", state.Year, state.Month, state.Day);
    m_record.Parsed.Date = date;
    m_record.Parsed.Serial = (int32_t)state.Serial;
    m_record.Parsed.Battery = state.BatteryNumber;
    m_record.Parsed.Supplier = state.SupplierCode;
    SetDlgItemText(IDC_BARCODE_PARSED_DATE, date);
    SetDlgItemText(IDC_BARCODE_PARSED_SERIAL, Number(m_record.Parsed.Serial).c_str());
    SetDlgItemText(IDC_BARCODE_PARSED_BATTERY, state.BatteryNumber.c_str());
    SetDlgItemText(IDC_BARCODE_PARSED_SUPPLIER, state.SupplierCode.c_str());
    // The device half of the record still holds the previous result here; OnSecond replaces it
    // once the device confirms.
    SaveRecord("tips");
    m_pending = 1;  // judged once the device is linked
}

// Without a report the boxes keep their text. An absent date or serial also leaves its box alone,
// while battery and supplier are overwritten even when empty. Reads m_engine unchecked, so callers
// must test it first, as OnSecond does.
BarCodeReport CBarCodeDlg::ShowDeviceReport()
{
    const BarCodeReport report = CBarCodeReport::Read(*m_engine);
    if (!report.Found)
        return report;
    if (!report.Date.empty())
        SetDlgItemText(IDC_BARCODE_DEVICE_DATE, report.Date.c_str());
    if (report.HasSerial)
        SetDlgItemText(IDC_BARCODE_DEVICE_SERIAL, Number(report.Serial).c_str());
    SetDlgItemText(IDC_BARCODE_DEVICE_BATTERY, report.Battery.c_str());
    SetDlgItemText(IDC_BARCODE_DEVICE_SUPPLIER, report.Supplier.c_str());
    return report;
}

// Runs in a fixed order: refresh the link state, show it, then judge a pending setting. A setting
// made while unlinked stays pending until a later second finds the device linked.
void CBarCodeDlg::OnSecond()
{
    if (!m_engine || !m_window)
        return;
    CBarCodeState& state = m_window->BarCode();
    switch (CBarCodeReport::ReadLink(*m_engine)) {
    case CBarCodeReport::kLinked: m_linked = state.Linked = 1; break;
    case CBarCodeReport::kUnlinked:
        m_linked = state.Linked = 0;
        // Repeated on each unlinked second, so text entered in the scan box doesn't stay there
        // without a device.
        m_scan.SetWindowText("");
        break;
    // No clear answer keeps the previous link state.
    default: break;
    }
    const char* picture = m_linked ? "res\\Button\\connect.png" : "res\\Button\\break.png";
    m_link.SetBackImage(picture, picture, picture, picture);
    m_link.Invalidate();
    if (m_linked) {
        // Focus is pulled back only while the box is empty, ready for the next scan; once it holds
        // text, the operator can move to another control.
        if (m_scan.GetWindowTextLength() == 0)
            m_scan.SetFocus();
        ShowDeviceReport();
    } else {
        state.ScannedCode.clear();
        SetDlgItemText(IDC_BARCODE_STATUS, "-----");
    }
    if (!m_pending || !m_linked)
        return;
    // Has the window compare before its flags are read. If the state is then neither confirmed nor
    // done waiting, nothing is settled and the next second tries again.
    m_window->CheckBarCodeEcho();
    const bool english = English();
    if (state.Confirmed) {
        const BarCodeReport report = ShowDeviceReport();
        // Reset so that the next setting can't be taken as confirmed by this one.
        state.Confirmed = 0;
        m_record.Device.Serial = report.Serial;
        m_record.Device.Battery = report.Battery;
        m_record.Device.Date = report.Date;
        m_record.Device.Supplier = report.Supplier;
        SaveRecord("tip");
        SetDlgItemText(IDC_BARCODE_STATUS, english ? "Set Succeed." : "设置成功");
        m_pending = 0;
    } else if (!state.Waiting) {
        SetDlgItemText(IDC_BARCODE_STATUS, english ? "Set Failed." : "设置失败");
        // Cleared before the message is shown, so a timer tick that arrives while it is open can't
        // report the same failure again.
        m_pending = 0;
        os::ShowMessage("Bar Code Set Failed，please reset！", "Tip");
    }
}

void CBarCodeDlg::OnTimer(UINT_PTR id)
{
    if (id == 0)
        OnSecond();
}

void CBarCodeDlg::OnDrawClient(CDC* dc, int cx, int cy)
{
    ShellLook::DrawBackground(m_background, dc, cx, cy);
}

// Picks colours by control id before looking at the control type, because read-only edits ask for
// their colours as statics do. The range tests depend on the order of the ids in the resource
// header.
HBRUSH CBarCodeDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    const int id = wnd ? wnd->GetDlgCtrlID() : 0;
    // Edits (read-only ones colour themselves as statics).
    if (id == IDC_BARCODE_SCAN || id == IDC_BARCODE_CODE || id == IDC_BARCODE_STATUS ||
        (id >= IDC_BARCODE_PARSED_DATE && id <= IDC_BARCODE_DEVICE_SUPPLIER)) {
        const COLORREF color = id == IDC_BARCODE_SCAN ? RGB(0, 0, 0)
                               : id == IDC_BARCODE_CODE ? RGB(30, 30, 255)
                               : id == IDC_BARCODE_STATUS ? RGB(255, 0, 255)
                                                          : RGB(0, 0, 255);
        return PanelLook::Edit(dc, color, PanelLook::PointFont(13, "黑体"));
    }
    if (ctlColor != CTLCOLOR_STATIC || !wnd)
        return CSkinDialog::OnCtlColor(dc, wnd, ctlColor);
    if (id == IDC_BARCODE_TITLE)
        return PanelLook::Static(GetBackDC(), this, dc, wnd, RGB(255, 255, 0), PanelLook::PointFont(25, "微软雅黑"));
    const bool inGroup = (id >= IDC_BARCODE_LBL_PARSED_DATE && id <= IDC_BARCODE_LBL_DEVICE_SERIAL) ||
                         id == IDC_BARCODE_LBL_DEVICE_SUPPLIER || id == IDC_BARCODE_LBL_PARSED_BATTERY ||
                         id == IDC_BARCODE_LBL_DEVICE_BATTERY;
    if (inGroup)  // on the groups' white body
        return PanelLook::Edit(dc, RGB(0, 0, 0), PanelLook::PointFont(12, "微软雅黑"));
    // The remaining labels lie directly on the dialog's picture, so they are painted from its back
    // buffer instead of a plain colour.
    return PanelLook::Static(GetBackDC(), this, dc, wnd, RGB(0, 0, 0), PanelLook::PointFont(12, "微软雅黑"));
}

void CBarCodeDlg::OnLButtonDown(UINT flags, CPoint point)
{
    // Pretends the caption was pressed, so the window can be dragged by any free spot of its
    // client area.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    CSkinDialog::OnLButtonDown(flags, point);
}

// Resets the shared link state first, because DestroyWindow leads to PostNcDestroy, which deletes
// this object; no member may be touched after that call. A result still pending is dropped.
void CBarCodeDlg::Close()
{
    if (m_window) {
        m_window->BarCode().Linked = 0;
        m_window->BarCode().ScannedCode.clear();
    }
    DestroyWindow();
}

// Doesn't call the base version, which would end the dialog as a modal one and leave a modeless
// window hidden but not destroyed.
void CBarCodeDlg::OnCancel()
{
    Close();
}

void CBarCodeDlg::OnClose()
{
    Close();
}

void CBarCodeDlg::PostNcDestroy()
{
    // The object must therefore be created with new, and its owner must not delete it or use it
    // after the window is gone.
    delete this;
}
