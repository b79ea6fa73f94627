/*
 * Builds the relay switches from the parsed configuration and keeps their pictures in step with
 * the signals the engine reports. OnInitDialog parses the configuration, makes the CRelayCommand
 * over it and creates a caption and a button per item. OnCommand turns a click into OnSwitch,
 * which checks the channels, asks and sends; OnTimer then counts the wait and compares fresh
 * readings in m_states with the shown ones in m_previous. The command object refers to both
 * m_config and the engine, so the engine must outlive the panel.
 */
#include "pelloran/devicewindow/relaycontrol.h"

#include <cstring>

#include "os/messagesink.h"
#include "pelloran/devicewindow/devicewindowres.h"
#include "pelloran/devicewindow/panellook.h"
#include "pelloran/pages/infolog.h"
#include "pelloran/resource.h"
#include "pelloran/shell/globalpararecord.h"
#include "pelloran/shell/shelllook.h"
#include "skinui/skinbutton.h"

IMPLEMENT_DYNAMIC(CRelayControl, CSkinDialog)

BEGIN_MESSAGE_MAP(CRelayControl, CSkinDialog)
    ON_WM_CLOSE()
    ON_WM_TIMER()
    ON_WM_CTLCOLOR()
    ON_WM_LBUTTONDOWN()
    ON_BN_CLICKED(IDC_RELAY_MINIMIZE, &CRelayControl::OnMinimize)
END_MESSAGE_MAP()

namespace {

const char kOpen[] = "res\\Button\\switch_open.png";
const char kClose[] = "res\\Button\\switch_close.png";

}  // namespace

CRelayControl::CRelayControl(CWnd* parent)
    : CSkinDialog(IDD_RELAY_CONTROL, parent),
      m_engine(NULL),
      m_background(NULL),
      m_selected(255),
      m_switchCount(0)
{
    memset(m_switches, 0, sizeof m_switches);
    memset(m_captions, 0, sizeof m_captions);
    memset(m_previous, 0, sizeof m_previous);
    memset(m_states, 0, sizeof m_states);
}

// When PostNcDestroy deletes the panel its child windows are already gone, so the deletes free
// only the C++ objects. Entries past m_switchCount are still null from the constructor, and
// deleting null does nothing.
CRelayControl::~CRelayControl()
{
    for (int i = 0; i < kMaxSwitches; ++i) {
        delete m_switches[i];
        delete m_captions[i];
    }
    ShellLook::ReleasePicture(m_background);
}

const char* CRelayControl::Title(bool english)
{
    return english ? "Relay Control" : "继电器控制";
}

void CRelayControl::SetSource(CChannelManager* engine, const std::string& configPath, const std::string& linkListPath)
{
    m_engine = engine;
    m_configPath = configPath;
    m_linkListPath = linkListPath;
}

uint8_t CRelayControl::ReadSwitchState(CChannelManager* engine, const char* name)
{
    return engine ? CRelayCommand::ReadSwitchState(*engine, name) : 0;
}

void CRelayControl::DoDataExchange(CDataExchange* dx)
{
    CSkinDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_RELAY_GROUP, m_group);
}

// Parse must fill m_config before SwitchCount reads it, and the count must be known before the
// width and the positions are worked out. Without an engine the count stays 0 and m_command null,
// so an empty panel of one column opens.
BOOL CRelayControl::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    m_background = ShellLook::LoadPicture("res\\page-bk\\BK-RelayControl.jpg");
    m_caption.Create(this, GetBackDC());
    if (m_engine) {
        // A configuration error has shown its message; the panel shows what was read.
        m_config.Parse(m_configPath.c_str(), m_engine);
        // The link list is optional: it is opened here only to see whether it can be read.
        if (FILE* f = fopen(m_linkListPath.c_str(), "rb")) {
            fclose(f);
            m_config.LoadEnableList(m_linkListPath.c_str());
        }
        m_command.reset(new CRelayCommand(*m_engine, m_config));
        m_switchCount = (int)m_command->SwitchCount();
    }
    // Every switch lies in the window: enough columns of 17, at most six.
    const int columns = CRelayCommand::Columns((uint32_t)m_switchCount);
    // For 20 switches Columns gives 2, so the window is 452 pixels wide.
    const int width = columns * kColumnWidth;
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN), screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    MoveWindow((screenWidth - width) / 2, (screenHeight - 755) / 2, width, kHeight);
    const HFONT font = PanelLook::PointFont(12, "微软雅黑");
    for (int i = 0; i < m_switchCount; ++i) {
        // A column is filled from top to bottom before the next begins. Item 20 gets c = 1 and r =
        // 3, so its caption starts at x = 231, y = 148 and its switch at x = 364, y = 140.
        const int c = i / CRelayCommand::kSwitchesPerColumn, r = i % CRelayCommand::kSwitchesPerColumn;
        m_captions[i] = new CStatic;
        m_captions[i]->Create(m_config.items[i].name, WS_CHILD | WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE,
                              CRect(c * kColumnWidth + 5, 28 + r * kRowHeight, c * kColumnWidth + 135,
                                    68 + r * kRowHeight),
                              this, CaptionId(i));
        m_captions[i]->SendMessage(WM_SETFONT, (WPARAM)font, FALSE);
        // Both arrays start from one reading, so the first tick reports a change only if the
        // signal has moved since.
        m_states[i] = m_previous[i] = ReadSwitchState(m_engine, m_config.items[i].stateSignal);
        m_switches[i] = new CSkinButton;
        m_switches[i]->Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
                              CRect(c * kColumnWidth + 138, 20 + r * kRowHeight, c * kColumnWidth + 218,
                                    60 + r * kRowHeight),
                              this, SwitchId(i));
        const char* image = m_states[i] == 0 ? kOpen : kClose;
        m_switches[i]->SetBackImage(image, image, image, image);
        m_switches[i]->SetButtonType(CSkinButton::TypePush);
        m_switches[i]->SetParentBackDC(GetBackDC());
        m_switches[i]->SetSize(80, 40);
    }
    CRect client;
    GetClientRect(&client);
    PlaceButtons(client.Width(), client.Height());
    SetTimer(0, 100, NULL);
    return TRUE;
}

void CRelayControl::PlaceButtons(int width, int height)
{
    (void)height;
    m_caption.Layout(width, 40);  // the minimise button 29 pixels left of the close button's left edge
    Invalidate();
}

// The switches' ids lie in two ranges, 32781 to 32800 and 32827 to 32906, so the click is matched
// by a search; id 32827 gives i = 20. What matches no switch goes to the base class.
BOOL CRelayControl::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED) {
        for (int i = 0; i < m_switchCount; ++i)
            if (SwitchId(i) == id) {
                m_selected = (uint8_t)i;
                OnSwitch(i);
                return TRUE;
            }
    }
    return CSkinDialog::OnCommand(wParam, lParam);
}

void CRelayControl::OnSwitch(int i)
{
    if (i >= kMaxSwitches || i >= m_switchCount || !m_command)
        return;
    const bool english = GlobalPara().English();
    // A command whose channels the table lacks would send another channel's values as relay states.
    std::string missing;
    if (!m_command->CheckChannels(&missing)) {
        const std::string text = (english ? "The relay channel is not in the channel configuration: "
                                          : "继电器控制通道不在通道配置中：") + missing;
        os::ShowMessage(text.c_str(), english ? "tips" : "提示");
        return;
    }
    if (m_config.items[i].text[0]) {
        const std::string text = CRelayCommand::ConfirmationText(m_config.items[i].text);
        const bool yes = ::MessageBoxA(m_hWnd, text.c_str(), "提示", MB_YESNO) == IDYES;
        CInfoLog::Append(yes, text, english);
        if (!yes)
            return;
    }
    // The press effect.
    CRect rc;
    m_switches[i]->GetWindowRect(&rc);
    ScreenToClient(&rc);
    m_switches[i]->MoveWindow(rc.left + 2, rc.top + 2, rc.Width(), rc.Height());
    m_switches[i]->MoveWindow(rc.left, rc.top, rc.Width(), rc.Height());
    // Restarting the timer makes the first tick come a full 100 ms after Send. m_states[i] is read
    // only now, after the question, because the timer goes on updating it while the message box is
    // open.
    KillTimer(0);
    m_command->Send((uint32_t)i, m_states[i]);
    SetTimer(0, 100, NULL);
}

void CRelayControl::ShowState(int i, uint8_t state)
{
    const char* image = state == 1 ? kClose : kOpen;
    m_switches[i]->SetBackImage(image, image, image, image);
    m_switches[i]->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW);
}

// A change of any item's state is taken as the answer to the waiting command, not only one of the
// clicked switch.
void CRelayControl::OnTimer(UINT_PTR id)
{
    if (id != 0 || !m_command)
        return;
    if (m_command->Tick())
        os::ShowMessage("设置失败", "提示");
    for (int i = 0; i < m_switchCount; ++i) {
        m_states[i] = ReadSwitchState(m_engine, m_config.items[i].stateSignal);
        if (m_states[i] == m_previous[i])
            continue;
        ShowState(i, m_states[i]);
        m_previous[i] = m_states[i];
        m_command->StateChanged();
    }
}

void CRelayControl::OnDrawClient(CDC* dc, int cx, int cy)
{
    ShellLook::DrawBackground(m_background, dc, cx, cy);
}

HBRUSH CRelayControl::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    if (ctlColor == CTLCOLOR_STATIC && wnd)
        return PanelLook::Static(GetBackDC(), this, dc, wnd, RGB(0, 0, 0), PanelLook::PointFont(12, "微软雅黑"));
    return CSkinDialog::OnCtlColor(dc, wnd, ctlColor);
}

// Posting a caption hit lets the user drag the window by its client area.
void CRelayControl::OnLButtonDown(UINT flags, CPoint point)
{
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    CSkinDialog::OnLButtonDown(flags, point);
}

// CDialog::OnCancel would call EndDialog, which only hides a modeless dialog; DestroyWindow leads
// on to PostNcDestroy, which frees the panel.
void CRelayControl::OnCancel()
{
    DestroyWindow();
}

void CRelayControl::OnClose()
{
    DestroyWindow();
}

// This is the window's last call, so nothing may touch the object afterwards, and the panel must
// have been made with new.
void CRelayControl::PostNcDestroy()
{
    delete this;
}
