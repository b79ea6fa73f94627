/*
 * Shows the fixture panel and connects its buttons to a CDcsControl, which does the work in the
 * channel table. OnInitDialog() creates that object if an engine pointer is set by then, and
 * starts the timer. From there two paths lead to the screen: a click goes through OnCommand() and
 * OnButton(), a timer tick through OnTick(), and both finish in ShowTexts(), which copies the
 * control's texts and busy flags to the buttons and edits. The dialog deletes itself when its
 * window is gone, so it must be created with new and closed through DestroyWindow().
 */
#include "pelloran/devicewindow/dcsdlg.h"

#include <cstring>

#include "os/messagesink.h"
#include "pelloran/devicewindow/devicewindowres.h"
#include "pelloran/shell/globalpararecord.h"
#include "skinui/rendermanager.h"
#include "skinui/skinbutton.h"
#include "skinui/xmlmanager.h"

IMPLEMENT_DYNAMIC(CDcsDlg, CSkinDialog)

BEGIN_MESSAGE_MAP(CDcsDlg, CSkinDialog)
    ON_WM_PAINT()
    ON_WM_TIMER()
    ON_WM_QUERYDRAGICON()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

const char* const CDcsDlg::kDescription = "res\\DCSDLG.xml";

namespace {

const char kBlue[] = "res\\Button\\button_blue_02.png";
const char kYellow[] = "res\\Button\\button_yellow_03.png";

// A locker action's button is yellow while its busy text shows.
bool Busy(const std::string& text)
{
    // The length test keeps size() - 3 from wrapping around on short texts; a text of nothing but
    // the dots does not count as busy.
    return text.size() > 3 && text.compare(text.size() - 3, 3, "...") == 0;
}

}  // namespace

// While m_engine is NULL the panel can still open: no control object is made, and ShowTexts(),
// OnButton() and OnTick() return at once.
CDcsDlg::CDcsDlg(CWnd* parent) : CSkinDialog(IDD_DCS, kDescription, parent), m_icon(NULL), m_engine(NULL) {}

CDcsDlg::~CDcsDlg() {}

const char* CDcsDlg::Title(bool english)
{
    return english ? "DCSTool" : "DCS工装";
}

// FromHandlePermanent() finds only wrappers already attached to the window and creates no
// temporary one. The result is null for a missing control or another class, so each caller tests
// it.
CSkinButton* CDcsDlg::Button(int id)
{
    HWND control = ::GetDlgItem(m_hWnd, id);
    return control ? dynamic_cast<CSkinButton*>(CWnd::FromHandlePermanent(control)) : nullptr;
}

// A control missing from the window counts as not checked.
bool CDcsDlg::Checked(int id)
{
    HWND control = ::GetDlgItem(m_hWnd, id);
    return control && ::SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// What the description gives a button: its text and normal picture (the locker and lift controls return
// to them when their command ends).
CDcsDlg::Look CDcsDlg::DescriptionLook(int id)
{
    Look look;
    CXmlDocument* document = GetDocument();
    if (!document)
        return look;
    char wanted[16];
    snprintf(wanted, sizeof wanted, "%d", id);
    // Only direct children of the root are visited, and ids are compared as text, so the attribute
    // must be written in plain decimal. The first match wins.
    for (CXmlNode node = document->GetRoot().GetChild(); node.IsValid(); node = node.GetSibling()) {
        if (strcmp(node.GetName(), "Button") != 0 || strcmp(node.GetAttributeValue("id"), wanted) != 0)
            continue;
        look.Text = node.GetAttributeValue("text");
        look.Picture = node.GetAttributeValue("normalimage");
        break;
    }
    return look;
}

// Runs for the same buttons on every tick, so the text is set only when it differs from what is
// shown. One picture serves all four button states; an empty name keeps the current picture.
void CDcsDlg::SetButton(int id, const std::string& text, const std::string& picture)
{
    CSkinButton* button = Button(id);
    if (!button)
        return;
    CString shown;
    button->GetWindowText(shown);
    if (shown != text.c_str())
        button->SetWindowText(text.c_str());
    if (!picture.empty())
        button->SetBackImage(picture.c_str(), picture.c_str(), picture.c_str(), picture.c_str());
    button->Invalidate();
}

BOOL CDcsDlg::OnInitDialog()
{
    // Comes first because the lookups below need the child controls to exist.
    CSkinDialog::OnInitDialog();
    m_icon = ::LoadIconA(AfxGetResourceHandle(), MAKEINTRESOURCEA(IDI_DCS_PANEL));
    SetIcon(m_icon, TRUE);
    SetIcon(m_icon, FALSE);
    CRenderManager* render = CRenderManager::GetInstance();
    for (int id : {(int)kFirstPulse, kFirstPulse + 1, kFirstPulse + 2, kFirstPulse + 3, kFirstPulse + 4, (int)kGpio1,
                   (int)kGpio2}) {
        if (HWND edit = ::GetDlgItem(m_hWnd, id)) {
            ::SendMessageA(edit, EM_SETREADONLY, TRUE, 0);
            if (render->GetFont(8))
                ::SendMessageA(edit, WM_SETFONT, (WPARAM)render->GetFont(8), TRUE);
        }
    }
    // Relies on the ids from the motor button to the mode button being consecutive, 10031 to
    // 10037.
    for (int id = CDcsControl::kMotorButton; id <= CDcsControl::kModeButton; ++id)
        if (CSkinButton* b = Button(id))
            b->SetFont(render->GetFont(12));
    for (int id : {(int)kLockerControl, (int)kLiftControl})
        if (CSkinButton* b = Button(id)) {
            b->SetFont(render->GetFont(13));
            b->SetSelectedTextColor(RGB(0, 0, 0));
        }
    // Both looks must be read before the first ShowTexts(), which writes them back to the buttons
    // whenever no locker or lift command is running.
    m_lockerLook = DescriptionLook(kLockerControl);
    m_liftLook = DescriptionLook(kLiftControl);
    if (m_engine) {
        m_control.reset(new CDcsControl(*m_engine));
        // Fills Forced from the device's signals before the test below; without it Forced would
        // still be 0 and the mode switch would go out on every opening.
        m_control->Refresh();
        ShowTexts();
        // Not in forced-control mode: ask for it (from test mode the switch asks for normal mode).
        if (!m_control->Forced)
            m_control->SwitchMode();
    }
    SetTimer(0, 500, NULL);
    return TRUE;
}

void CDcsDlg::ShowTexts()
{
    if (!m_control)
        return;
    const CDcsControl::View& t = m_control->Texts;
    // The entries follow the order of the button ids, as index k is added to the first id; the
    // action list below works the same way.
    const std::string outputs[] = {t.Motor, t.Valve, t.Compensation};
    for (int k = 0; k < 3; ++k)
        SetButton(CDcsControl::kMotorButton + k, outputs[k], "");
    const std::string actions[] = {t.Unlock, t.Lock, t.Stop};
    for (int k = 0; k < 3; ++k)
        SetButton(CDcsControl::kUnlockButton + k, actions[k], Busy(actions[k]) ? kYellow : kBlue);
    SetButton(CDcsControl::kModeButton, t.Mode, "");
    for (int k = 0; k < 5; ++k)
        SetDlgItemText(kFirstPulse + k, t.Pulses[k].c_str());
    SetDlgItemText(kGpio1, t.Gpio1.c_str());
    SetDlgItemText(kGpio2, t.Gpio2.c_str());
    // The flag is cleared by the control when its command ends, so the described look returns with
    // the tick that ends it.
    if (m_control->LockerBusy)
        SetButton(kLockerControl, "锁块控制中...", kYellow);
    else
        SetButton(kLockerControl, m_lockerLook.Text, m_lockerLook.Picture);
    if (m_control->LiftBusy)
        SetButton(kLiftControl, "升降控制中...", kYellow);
    else
        SetButton(kLiftControl, m_liftLook.Text, m_liftLook.Picture);
}

void CDcsDlg::OnButton(int id)
{
    if (!m_control)
        return;
    // Stays kIgnored for the locker and lift controls: their refusal brings no message, since the
    // busy button already shows the reason.
    CDcsControl::Result result = CDcsControl::kIgnored;
    if (id == kLockerControl) {
        uint8_t lockers[5];
        for (int m = 0; m < 5; ++m)
            lockers[m] = Checked(kFirstLocker + m) ? 1 : 0;
        // The first checked box wins, in the order 2, 1, 0. With none checked, -1 leaves the drive
        // command as it is.
        const int drive = Checked(kDrive2) ? 2 : Checked(kDrive2 + 1) ? 1 : Checked(kDrive2 + 2) ? 0 : -1;
        m_control->LockerControl(lockers, drive);
    } else if (id == kLiftControl) {
        m_control->LiftControl(Checked(kRly1) ? 1 : 0, Checked(kRly3) ? 1 : 0);
    } else if (id == CDcsControl::kModeButton) {
        result = m_control->SwitchMode();
    } else {
        result = m_control->Command(id);
    }
    if (result == CDcsControl::kNotForced || result == CDcsControl::kBusy)
        os::ShowMessage(CDcsControl::Message(result, id), "错误提示");
    // Shows a busy text right after the click instead of at the next tick.
    ShowTexts();
}

BOOL CDcsDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        if (id == kClose) {
            // DestroyWindow() ends in PostNcDestroy(), which deletes this object, so nothing may
            // touch a member afterwards; hence the immediate return.
            DestroyWindow();
            return TRUE;
        }
        if (id == kMinimize) {
            ShowWindow(SW_MINIMIZE);
            return TRUE;
        }
        if (id == kLockerControl || id == kLiftControl ||
            (id >= CDcsControl::kMotorButton && id <= CDcsControl::kModeButton)) {
            OnButton(id);
            return TRUE;
        }
    }
    return CSkinDialog::OnCommand(wParam, lParam);
}

void CDcsDlg::OnTick()
{
    if (!m_control)
        return;
    m_control->Tick();
    ShowTexts();
}

void CDcsDlg::OnTimer(UINT_PTR id)
{
    if (id == 0)
        OnTick();
}

void CDcsDlg::OnPaint()
{
    // Only the minimized window is drawn here, with the icon centred: a 36-pixel client width and
    // a 32-pixel icon give a left edge of (36 - 32 + 1) / 2 = 2.
    if (!IsIconic()) {
        CSkinDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const int cx = ::GetSystemMetrics(SM_CXICON), cy = ::GetSystemMetrics(SM_CYICON);
    ::DrawIcon(dc.GetSafeHdc(), (client.Width() - cx + 1) / 2, (client.Height() - cy + 1) / 2, m_icon);
}

HCURSOR CDcsDlg::OnQueryDragIcon()
{
    return (HCURSOR)m_icon;
}

void CDcsDlg::OnLButtonDown(UINT flags, CPoint point)
{
    // Passes the click on as a press on the caption, so the window can be dragged by its client
    // area.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    CSkinDialog::OnLButtonDown(flags, point);
}

void CDcsDlg::OnCancel()
{
    // Replaces the base handling, whose EndDialog() would only hide a modeless dialog and never
    // reach PostNcDestroy().
    DestroyWindow();
}

void CDcsDlg::PostNcDestroy()
{
    // The window handle is already gone and this is the last call MFC makes on the object.
    delete this;
}
