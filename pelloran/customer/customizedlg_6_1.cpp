/*
 * Places a dashboard at fixed pixel positions above a tab control that takes the rest of the
 * client area, then refreshes the dashboard from two timers. Each tick reads into m_readings
 * through Layout6Dashboard, which also turns the readings into texts, pointer angles and a bar
 * width, so the code here only moves and redraws controls. The status tick also sets m_alarmShown,
 * which decides what a click on the alarm button does. The tab pages are created once as children
 * of the tab control and are switched by showing one and hiding the others.
 */
#include "pelloran/customer/customizedlg_6_1.h"

#include "pelloran/customer/cus6_tabdlg_1.h"
#include "pelloran/customer/cus6_tabdlg_2.h"
#include "pelloran/customer/cus6_tabdlg_3.h"
#include "pelloran/customer/customerresource.h"
#include "pelloran/shell/globalpararecord.h"
#include "skinui/rendermanager.h"

IMPLEMENT_DYNAMIC(CCustomizeDlg_6_1, CCustomerPage)

BEGIN_MESSAGE_MAP(CCustomizeDlg_6_1, CCustomerPage)
    ON_WM_TIMER()
    ON_NOTIFY(TCN_SELCHANGE, IDC_CUS6_TAB, OnTabSelChange)
    ON_BN_CLICKED(IDC_CUS6_ALARM, OnAlarmClicked)
    ON_BN_CLICKED(IDC_CUS6_VOLTAGE_POINTER, OnPointerClicked)
    ON_BN_CLICKED(IDC_CUS6_CURRENT_POINTER, OnPointerClicked)
END_MESSAGE_MAP()

namespace {

const char kAlarm[] = ".\\res\\cus_6\\alarm.png";
const char kAlarmRed[] = ".\\res\\cus_6\\alarm_red.png";

struct Picture {
    const char* path;
    // Each entry has its own id because a file can appear twice: greenbg.png is both 10003 and
    // 10005.
    int id;
    // Left, top, right and bottom in page pixels, not a size: the first picture is 358 wide and
    // 182 high.
    RECT place;
};
const Picture kPictures[6] = {
    {".\\res\\cus_6\\voltage.png", 10000, {30, 20, 388, 202}},
    {".\\res\\cus_6\\current.png", 10001, {420, 20, 778, 202}},
    {".\\res\\cus_6\\battery.png", 10002, {849, 90, 1122, 202}},
    {".\\res\\cus_6\\greenbg.png", 10003, {104, 232, 314, 277}},
    {".\\res\\cus_6\\bluebg.png", 10004, {494, 232, 704, 277}},
    {".\\res\\cus_6\\greenbg.png", 10005, {895, 232, 1075, 277}},
};

// The same file fills all four image arguments, so the picture does not change with the button's
// state.
void SetPicture(CSkinButton& button, const char* path)
{
    button.SetBackImage(path, path, path, path);
}

// RDW_UPDATENOW paints before the call returns instead of leaving it to a later WM_PAINT.
void RedrawNow(CWnd& window)
{
    ::RedrawWindow(window.m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

}  // namespace

CCustomizeDlg_6_1::CCustomizeDlg_6_1()
    : CCustomerPage(IDD, "BK-customize_6_1.jpg", 10), m_tabPages{nullptr, nullptr, nullptr}, m_alarmShown(false)
{
}

CCustomizeDlg_6_1::~CCustomizeDlg_6_1()
{
    // Destroying the window first takes the tab pages' windows with it, as they are its
    // descendants; only then are the page objects deleted. The pointers start null, so a page
    // whose dialog was never created passes through here too.
    if (m_hWnd)
        DestroyWindow();
    for (CCus6TabPage*& page : m_tabPages) {
        delete page;
        page = nullptr;
    }
}

void CCustomizeDlg_6_1::InitPage(int, CChannelManager* engine, const char* folder, int, const char* title)
{
    // This must run before the dialog is created, because OnInitDialog hands m_engine on to the
    // tab pages.
    Keep(engine, folder, 99, title);
}

void CCustomizeDlg_6_1::DoDataExchange(CDataExchange* dx)
{
    CCustomerPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_CUS6_VOLTAGE_POINTER, m_voltagePointer);
    DDX_Control(dx, IDC_CUS6_CURRENT_POINTER, m_currentPointer);
    DDX_Control(dx, IDC_CUS6_ALARM, m_alarmButton);
    DDX_Control(dx, IDC_CUS6_BATTERY_BAR, m_batteryBar);
    DDX_Control(dx, IDC_CUS6_TAB, m_tabs);
}

BOOL CCustomizeDlg_6_1::OnInitDialog()
{
    CCustomerPage::OnInitDialog();
    ModifyStyle(0, WS_CLIPSIBLINGS);
    const bool english = GlobalPara().English();
    MakePointFont(m_captionFont, 14);
    MakePointFont(m_clockFont, 18);

    // 1. Dashboard pictures (drawn by the skin over the background) and the captions' places.
    for (int i = 0; i < 6; ++i) {
        // The places are kept in a member array, so the addresses given to AddImage stay valid as
        // long as the page object.
        tagAnchorPos& pos = m_picturePlaces[i];
        pos.point1 = CPoint(kPictures[i].place.left, kPictures[i].place.top);
        pos.point2 = CPoint(kPictures[i].place.right, kPictures[i].place.bottom);
        AddImage(kPictures[i].path, 255, 0, 0, 0, false, true, &pos, kPictures[i].id);
    }
    // The first three captions start 20 pixels right of and 10 below the corner of their
    // background pictures: 104 + 20 = 124 and 232 + 10 = 242 for the voltage.
    GetDlgItem(IDC_CUS6_VOLTAGE_TEXT)->MoveWindow(124, 242, 180, 40);
    GetDlgItem(IDC_CUS6_CURRENT_TEXT)->MoveWindow(514, 242, 180, 40);
    GetDlgItem(IDC_CUS6_SOC_TEXT)->MoveWindow(915, 242, 180, 40);
    GetDlgItem(IDC_CUS6_CLOCK_TEXT)->MoveWindow(1039, 10, 325, 45);

    // 2. Pointers, alarm button and battery bar.
    struct {
        CSkinButton* button;
        const char* picture;
        int x, y, cx, cy;
    } const buttons[] = {
        {&m_voltagePointer, ".\\res\\cus_6\\point_V.png", 109, 100, 200, 200},
        {&m_currentPointer, ".\\res\\cus_6\\point_A.png", 499, 100, 200, 200},
        {&m_alarmButton, kAlarm, 1190, 110, 100, 88},
        {&m_batteryBar, ".\\res\\cus_6\\batterypartner.png", 870, 107, Layout6Dashboard::kBarWidth,
         Layout6Dashboard::kBarHeight},
    };
    // Each pointer's 200-pixel square is centred on its dial: 109 + 100 = 209 is the middle of 30
    // to 388, and 499 + 100 = 599 that of 420 to 778. A change to a dial's place needs the same
    // change here.
    for (const auto& b : buttons) {
        SetPicture(*b.button, b.picture);
        b.button->SetButtonType(CSkinButton::TypePush);
        b.button->SetParentBackDC(GetBackDC());
        b.button->SetSize(b.cx, b.cy);
        b.button->MoveWindow(b.x, b.y, b.cx, b.cy);
    }
    // These angles stand until a power tick yields new ones.
    m_voltagePointer.SetRotation(0);
    m_currentPointer.SetRotation(90);

    // 3. Tab control.
    CRect client;
    GetClientRect(&client);
    CRect tabRect;
    m_tabs.GetWindowRect(&tabRect);
    m_tabs.MoveWindow(0, 300, tabRect.Width(), tabRect.Height());
    // This second move sets the final place, leaving 20 pixels free at the right and 4 at the
    // bottom: a 1366 by 768 client gives a width of 1331 and a height of 464.
    m_tabs.MoveWindow(15, 300, client.Width() - 35, client.Height() - 304);
    const char* const zh[kTabPages] = {"统计信息", "单体电压(mv)", "温度(℃)"};
    const char* const en[kTabPages] = {"StatisticalInfo", "CellVoltage(mv)", "Temp(℃)"};
    for (int i = 0; i < kTabPages; ++i) {
        m_tabs.AddItem(i, 0);
        m_tabs.SetItemText(i, english ? en[i] : zh[i]);
    }
    m_tabs.SetNormalTextColor(RGB(255, 255, 255));
    m_tabs.SetSelectedTextColor(RGB(255, 255, 255));
    m_tabs.SetFont(CRenderManager::GetInstance()->GetFont(7));
    m_tabs.SetItemSize(CSize(150, 30));

    // 4. Tab pages, each handed the engine before its window exists.
    m_tabPages[0] = new CCus6_TabDlg_1;
    m_tabPages[1] = new CCus6_TabDlg_2;
    m_tabPages[2] = new CCus6_TabDlg_3;
    const UINT templates[kTabPages] = {CCus6_TabDlg_1::IDD, CCus6_TabDlg_2::IDD, CCus6_TabDlg_3::IDD};
    for (int i = 0; i < kTabPages; ++i) {
        // Create runs the page's OnInitDialog before it returns, so an engine set afterwards would
        // come too late for it.
        m_tabPages[i]->SetEngine(m_engine);
        m_tabPages[i]->Create(templates[i], &m_tabs);
        PlacePage(i, i == 0, 28);
    }

    // 5. Tab skin.
    const RECT two = {2, 2, 2, 2};
    m_tabs.SetBackImage("Res\\TabCtrl\\back.png", &two);
    m_tabs.SetItemsImage(NULL, "Res\\TabCtrl\\Hoven.png", "Res\\TabCtrl\\down.png", &two);
    // Selecting a tab in code sends no TCN_SELCHANGE, so the loop above has already shown page 0
    // itself.
    m_tabs.SetCurSel(0);

    // 6. English captions, then the timers.
    if (english) {
        SetDlgItemText(IDC_CUS6_VOLTAGE_TEXT, "Voltage：999.88V");
        SetDlgItemText(IDC_CUS6_CURRENT_TEXT, "Current：999.88A");
    }
    // The timers start last, when the controls their ticks use are in place.
    SetTimer(kTimerPower, 500);
    SetTimer(kTimerStatus, 900);
    return TRUE;
}

void CCustomizeDlg_6_1::PlacePage(int index, bool shown, int heightMargin)
{
    CCus6TabPage* page = m_tabPages[index];
    // A page whose window could not be created is skipped, here and at each later tab change.
    if (!page || !page->m_hWnd)
        return;
    CRect area;
    m_tabs.GetClientRect(&area);
    // The page starts 30 pixels down, below the tab items, with one pixel free at each side. A
    // margin of 30 makes it end at the bottom of the client area: with a height of 464 it is 434
    // high.
    page->MoveWindow(1, 30, area.Width() - 2, area.Height() - heightMargin);
    page->ShowWindow(shown ? SW_SHOW : SW_HIDE);
}

void CCustomizeDlg_6_1::OnTimer(UINT_PTR id)
{
    if (id == kTimerPower)
        ShowPower();
    else if (id == kTimerStatus)
        ShowStatus();
}

void CCustomizeDlg_6_1::SetCaption(int id, const std::string& text)
{
    CWnd* caption = GetDlgItem(id);
    if (!caption)
        return;
    caption->ShowWindow(SW_HIDE);
    caption->SetWindowText(text.c_str());
    caption->ShowWindow(SW_SHOW);
}

void CCustomizeDlg_6_1::ShowPower()
{
    // The flag is read at each tick, so these captions follow a language change, while the tab
    // titles keep the language they were created with.
    const bool english = GlobalPara().English();
    Layout6Dashboard::ReadPower(m_engine, m_readings);
    SetCaption(IDC_CUS6_VOLTAGE_TEXT, Layout6Dashboard::VoltageText(m_readings.voltage, english));
    int angle = 0;
    // When no angle results, the pointer keeps its last position although the caption is still
    // updated.
    if (Layout6Dashboard::VoltageAngle(m_readings.voltage, angle)) {
        m_voltagePointer.SetRotation(angle);
        RedrawNow(m_voltagePointer);
    }
    SetCaption(IDC_CUS6_CURRENT_TEXT, Layout6Dashboard::CurrentText(m_readings.current, english));
    if (Layout6Dashboard::CurrentAngle(m_readings.current, angle)) {
        m_currentPointer.SetRotation(angle);
        RedrawNow(m_currentPointer);
    }
}

void CCustomizeDlg_6_1::ShowStatus()
{
    Layout6Dashboard::ReadStatus(m_engine, m_readings);
    SetCaption(IDC_CUS6_SOC_TEXT, Layout6Dashboard::SocText(m_readings.soc));
    int width = 0;
    // Left and top stay fixed, so the bar grows and shrinks at its right end; without a valid
    // width it keeps its last size.
    if (Layout6Dashboard::BarWidth(m_readings.soc, width))
        m_batteryBar.SetWindowPos(NULL, 870, 107, width, Layout6Dashboard::kBarHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    SetCaption(IDC_CUS6_CLOCK_TEXT, Layout6Dashboard::ClockText(m_readings.clock));
    m_alarmShown = Layout6Dashboard::Alarmed(m_readings);
    SetPicture(m_alarmButton, m_alarmShown ? kAlarmRed : kAlarm);
    RedrawNow(m_alarmButton);
}

void CCustomizeDlg_6_1::OnTabSelChange(NMHDR*, LRESULT* result)
{
    const int selected = m_tabs.GetCurSel();
    // Every page is visited, so the one shown before is hidden without having to be remembered.
    for (int i = 0; i < kTabPages; ++i)
        PlacePage(i, i == selected, 30);
    if (result)
        *result = 0;
}

// The command is tested as well because calling an empty std::function throws.
void CCustomizeDlg_6_1::OnAlarmClicked()
{
    // Decided by the last status tick: any alarm word set.
    if (m_alarmShown && m_alarmCommand)
        m_alarmCommand();
}

// The pointers are buttons only so that they can show a rotated picture; a click on them does
// nothing.
void CCustomizeDlg_6_1::OnPointerClicked() {}

HBRUSH CCustomizeDlg_6_1::PageCtlColor(CDC* dc, CWnd* wnd, UINT, HBRUSH)
{
    const int id = wnd ? wnd->GetDlgCtrlID() : 0;
    if (id == IDC_CUS6_VOLTAGE_TEXT || id == IDC_CUS6_CURRENT_TEXT || id == IDC_CUS6_SOC_TEXT)
        return TransparentText(dc, wnd, m_captionFont, RGB(255, 255, 255));
    if (id == IDC_CUS6_CLOCK_TEXT)
        return TransparentText(dc, wnd, m_clockFont, RGB(255, 0, 0));
    return NULL;
}
