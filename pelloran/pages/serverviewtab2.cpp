/*
 * Shows the main page by comparing two states: the model computes what the controls should look
 * like, m_shown records what they have, and Apply carries over the differences. Two timers drive
 * this, and the value timer also moves a clock set along. The picture and the battery bar are
 * painted into the back buffer; m_backCurrent tells whether that buffer can be copied as it is,
 * and m_baseDC holds the page without the bar. InitPage must run before the window is created,
 * since OnInitDialog loads the configuration from its folder.
 */
#include "pelloran/pages/serverviewtab2.h"

#include <algorithm>
#include <ctime>

#include "pelloran/engine/commonfunc.h"
#include "pelloran/pages/pagecontrolview.h"
#include "pelloran/pages/pagemessage.h"
#include "pelloran/pages/pageresource.h"
#include "pelloran/shell/globalpararecord.h"
#include "pelloran/shell/shelllook.h"
#include "pelloran/sources/tabdisplaytable.h"
#include "skinui/imageex.h"

IMPLEMENT_DYNAMIC(CServerViewTab2, CSkinDialog)

BEGIN_MESSAGE_MAP(CServerViewTab2, CSkinDialog)
    ON_WM_TIMER()
    ON_WM_CTLCOLOR()
    ON_WM_PAINT()
    ON_WM_SHOWWINDOW()
    ON_BN_CLICKED(IDC_MAIN_SET_RTC, &CServerViewTab2::OnSetRtc)
END_MESSAGE_MAP()

namespace {

uint32_t Now()
{
    return (uint32_t)time(nullptr);
}

// An image number without a path leaves the present picture in place. The redraw is immediate and
// does not wait for the next paint message.
void SetImage(CSkinButton& button, int image)
{
    const char* path = CMainPageModel::ImagePath(image);
    if (!path)
        return;
    button.SetBackImage(path, path, path, path);
    button.RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

}  // namespace

CServerViewTab2::CServerViewTab2(CWnd* parent)
    : CSkinDialog(IDD, parent), m_engine(NULL), m_background(NULL), m_labels(), m_values(), m_alarmNames(),
      m_noAlarm(), m_rtcLabel(NULL), m_rtcTime(NULL), m_picture(NULL), m_battery(NULL), m_voltage(NULL),
      m_current(NULL), m_soc(NULL), m_batteryVersion(0), m_painted(false), m_backCurrent(false), m_baseDC(NULL),
      m_baseBitmap(NULL), m_baseOld(NULL)
{
    m_size = CSize(1300, 602);
}

CServerViewTab2::~CServerViewTab2()
{
    ShellLook::ReleasePicture(m_background);
    // GDI does not delete a bitmap that is still selected into a device context, so the context's
    // original bitmap is put back first.
    if (m_baseDC) {
        ::SelectObject(m_baseDC, m_baseOld);
        ::DeleteDC(m_baseDC);
    }
    if (m_baseBitmap)
        ::DeleteObject(m_baseBitmap);
}

std::string CServerViewTab2::ConfigPath(const char* systemFolder, const char* name)
{
    return TabDisplayTable::SystemFile(systemFolder, name);
}

// Only stores its arguments. A null folder or title becomes an empty text, and the folder is cut
// to 99 characters, which leaves one of the 100 bytes for the terminator.
void CServerViewTab2::InitPage(int, CChannelManager* engine, const char* systemFolder, const char* title)
{
    m_engine = engine;
    // The folder text of the system list holds at most 100 bytes.
    m_folder = std::string(systemFolder ? systemFolder : "").substr(0, 99);
    m_title = title ? title : "";
}

void CServerViewTab2::DoDataExchange(CDataExchange* dx)
{
    // As with the GetDlgItem calls of OnInitDialog, the index is added to the first id of a group,
    // so each group's ids must have no gaps.
    CSkinDialog::DoDataExchange(dx);
    for (int i = 0; i < CMainPageModel::kGroupFrames; ++i)
        DDX_Control(dx, IDC_MAIN_GROUP0 + i, m_groupFrames[i]);
    for (int i = 0; i < CMainPageModel::kAlarmFrames; ++i)
        DDX_Control(dx, IDC_MAIN_ALARMGROUP0 + i, m_alarmFrames[i]);
    for (int i = 0; i < CMainPageModel::kAlarmRows; ++i)
        DDX_Control(dx, IDC_MAIN_INDICATOR0 + i, m_indicators[i]);
    for (int i = 0; i < CMainPageModel::kArrows; ++i)
        DDX_Control(dx, IDC_MAIN_ARROW1 + i, m_arrows[i]);
    DDX_Control(dx, IDC_MAIN_SET_RTC, m_setRtc);
}

BOOL CServerViewTab2::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    m_size = CPageControlView::TabArea(this, m_size);
    MoveWindow(0, 0, m_size.cx, m_size.cy);
    m_background = ShellLook::LoadPicture(".\\res\\page-bk\\BK-mainpage.jpg");
    for (int i = 0; i < CMainPageModel::kRows; ++i) {
        m_labels[i] = GetDlgItem(IDC_MAIN_LABEL0 + i);
        m_values[i] = GetDlgItem(IDC_MAIN_VALUE0 + i);
    }
    for (int i = 0; i < CMainPageModel::kAlarmRows; ++i)
        m_alarmNames[i] = GetDlgItem(IDC_MAIN_ALARMNAME0 + i);
    for (int i = 0; i < CMainPageModel::kNoAlarm; ++i)
        m_noAlarm[i] = GetDlgItem(IDC_MAIN_NOALARM0 + i);
    m_rtcLabel = GetDlgItem(IDC_MAIN_RTC_LABEL);
    m_rtcTime = GetDlgItem(IDC_MAIN_RTC_TIME);
    m_picture = GetDlgItem(IDC_MAIN_PICTURE);
    m_battery = GetDlgItem(IDC_MAIN_BATTERY);
    m_voltage = GetDlgItem(IDC_MAIN_VOLTAGE);
    m_current = GetDlgItem(IDC_MAIN_CURRENT);
    m_soc = GetDlgItem(IDC_MAIN_SOC);

    // Both files are loaded into m_view before the model is laid out from it. m_rtc keeps a
    // pointer into m_view, so the two must live equally long.
    m_view.LoadDisplayConfig(ConfigPath(m_folder.c_str(), "displayConfig.txt").c_str(), m_engine);
    m_view.LoadAlarmConfig(ConfigPath(m_folder.c_str(), "AlarmConfig.txt").c_str(), m_engine);
    m_rtc.Init(&m_view.rtcSetLine, m_engine);

    m_font13.CreatePointFont(130, "黑体");
    m_font14.CreatePointFont(140, "黑体");
    m_font15.CreatePointFont(150, "黑体");
    for (int id : {IDC_MAIN_VOLTAGE, IDC_MAIN_CURRENT, IDC_MAIN_RTC_TIME, IDC_MAIN_RTC_LABEL})
        if (CWnd* w = GetDlgItem(id))
            w->SetFont(&m_font14);
    if (CWnd* soc = GetDlgItem(IDC_MAIN_SOC))
        soc->SetFont(&m_font15);

    for (CPageFrame& frame : m_groupFrames)
        frame.SetBackDC(GetBackDC());
    for (CPageFrame& frame : m_alarmFrames)
        frame.SetBackDC(GetBackDC());
    for (CSkinButton& light : m_indicators) {
        SetImage(light, CMainPageModel::IMAGE_GREEN);
        light.SetButtonType(CSkinButton::TypePush);
        light.SetParentBackDC(GetBackDC());
        light.SetWindowText("");
        light.SetSize(15, 15);
    }
    for (int i = 0; i < CMainPageModel::kArrows; ++i) {
        m_arrows[i].SetButtonType(CSkinButton::TypePush);
        m_arrows[i].SetParentBackDC(GetBackDC());
        m_arrows[i].SetWindowText("");
    }
    if (GlobalPara().English()) {
        m_setRtc.SetWindowText("Set RTC");
        SetDlgItemText(IDC_MAIN_RTC_LABEL, "RTCTime");
        for (int i = 0; i < CMainPageModel::kNoAlarm; ++i)
            SetDlgItemText(IDC_MAIN_NOALARM0 + i, "No Alarm");
    }

    CRect client;
    GetClientRect(&client);
    m_model.Init(&m_view, m_engine, client.Width(), client.Height());
    std::vector<std::string> messages;
    m_model.Layout(&messages);
    // Everything starts hidden (the template's pool): what the layout wants is applied from there.
    m_shown = CMainPageModel::State();
    for (int i = 0; i < CMainPageModel::kRows; ++i)
        m_shown.values[i].text = "---";
    // m_shown has to match what the controls really hold. The lights were given the green picture
    // above, so they are recorded as green, and Apply loads a picture just for those that need
    // another.
    for (PageControl& light : m_shown.indicators)
        light.image = CMainPageModel::IMAGE_GREEN;
    m_shown.noAlarm[0].text = m_shown.noAlarm[1].text = m_shown.noAlarm[2].text = m_shown.noAlarm[3].text = "";
    Apply();
    for (const std::string& m : messages)
        PageMessage::Show(m_hWnd, m.c_str(), CCommonFunc::MessageCaption());

    // Started after the first Apply, because the handlers refresh the model and need it laid out.
    // The first value tick comes after 1000 ms; from then on OnTimer sets 500 ms.
    SetTimer(kValueTimer, 1000);
    SetTimer(kAlarmTimer, 1000);
    m_buttons.Create(m_window, this, GetBackDC(), m_title);
    return TRUE;
}

void CServerViewTab2::Apply()
{
    const CMainPageModel::State& want = m_model.GetState();
    for (int i = 0; i < CMainPageModel::kGroupFrames; ++i)
        CPageControlView::Apply(&m_groupFrames[i], want.groupFrames[i], m_shown.groupFrames[i], true);
    for (int i = 0; i < CMainPageModel::kRows; ++i) {
        CPageControlView::Apply(m_labels[i], want.labels[i], m_shown.labels[i], true);
        CPageControlView::Apply(m_values[i], want.values[i], m_shown.values[i], true);
    }
    for (int i = 0; i < CMainPageModel::kAlarmFrames; ++i)
        CPageControlView::Apply(&m_alarmFrames[i], want.alarmFrames[i], m_shown.alarmFrames[i], true);
    for (int i = 0; i < CMainPageModel::kAlarmRows; ++i) {
        CPageControlView::Apply(m_alarmNames[i], want.alarmNames[i], m_shown.alarmNames[i], true);
        CPageControlView::Apply(&m_indicators[i], want.indicators[i], m_shown.indicators[i], false);
        if (want.indicators[i].image != m_shown.indicators[i].image) {
            SetImage(m_indicators[i], want.indicators[i].image);
            m_shown.indicators[i].image = want.indicators[i].image;
        }
    }
    for (int i = 0; i < CMainPageModel::kNoAlarm; ++i)
        CPageControlView::Apply(m_noAlarm[i], want.noAlarm[i], m_shown.noAlarm[i], false);
    for (int i = 0; i < CMainPageModel::kArrows; ++i) {
        CPageControlView::Apply(&m_arrows[i], want.arrows[i], m_shown.arrows[i], false);
        if (want.arrows[i].image != m_shown.arrows[i].image) {
            SetImage(m_arrows[i], want.arrows[i].image);
            m_shown.arrows[i].image = want.arrows[i].image;
        }
    }
    CPageControlView::Apply(m_rtcLabel, want.rtcLabel, m_shown.rtcLabel, false);
    CPageControlView::Apply(m_rtcTime, want.rtcTime, m_shown.rtcTime, true);
    CPageControlView::Apply(&m_setRtc, want.setRtc, m_shown.setRtc, false);
    // What lies under the controls moved: the page is drawn whole again.
    const bool moved = want.mainPicture.shown != m_shown.mainPicture.shown || want.mainPicture.rect != m_shown.mainPicture.rect ||
                       want.battery.shown != m_shown.battery.shown || want.battery.rect != m_shown.battery.rect;
    // The comparison stands before the Apply calls for picture and battery, which are handed
    // m_shown and may bring it up to date. With m_backCurrent cleared, the next OnPaint draws the
    // buffer anew instead of copying the old positions.
    if (moved)
        m_backCurrent = false;
    CPageControlView::Apply(m_picture, want.mainPicture, m_shown.mainPicture, false);
    CPageControlView::Apply(m_battery, want.battery, m_shown.battery, false);
    CPageControlView::Apply(m_voltage, want.voltage, m_shown.voltage, true);
    CPageControlView::Apply(m_current, want.current, m_shown.current, true);
    CPageControlView::Apply(m_soc, want.soc, m_shown.soc, true);
    // The version tells that the bar changed. It is noted on a hidden page too, as DrawBattery
    // then clears m_backCurrent and the bar comes with the next paint.
    if (want.socVersion != m_batteryVersion) {
        m_batteryVersion = want.socVersion;
        DrawBattery(want.batteryWidth);
    }
    if (moved && IsWindowVisible())
        RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// The picture and the battery bar are drawn into the page's back buffer (OnDrawClient), under the
// transparent statics that stand there: a static copies the buffer under itself when it paints, so what
// is drawn on the control alone would be covered again.
void CServerViewTab2::DrawMainPicture()
{
    m_backCurrent = false;
    if (m_picture && m_picture->IsWindowVisible())
        RedrawArea(m_picture);
}

// Changes the bar without drawing the whole page again; the width comes from the model's state,
// not from the parameter. The area is restored from m_baseDC, the bar is drawn over it and the
// area is sent to the screen. Without the restore a shrinking bar would leave its old end
// standing.
void CServerViewTab2::DrawBattery(int)
{
    if (!m_battery)
        return;
    if (!m_battery->IsWindowVisible() || !m_backCurrent || !m_baseDC || !GetBackDC()) {
        // Hidden (also while the page is being shown): the next paint draws the buffer whole.
        m_backCurrent = false;
        if (m_battery->IsWindowVisible())
            RedrawArea(m_battery);
        return;
    }
    // The wider of control and bar is restored: a control 100 wide gives 100 with a bar of 60, and
    // 120 with a bar of 120.
    const CMainPageModel::State& s = m_model.GetState();
    CRect r(s.battery.rect.x, s.battery.rect.y, s.battery.rect.x + std::max(s.battery.rect.w, s.batteryWidth),
            s.battery.rect.y + s.battery.rect.h);
    ::BitBlt(GetBackDC(), r.left, r.top, r.Width(), r.Height(), m_baseDC, r.left, r.top, SRCCOPY);
    DrawBatteryBar(GetBackDC());
    RedrawWindow(&r, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// GetWindowRect answers in screen coordinates, RedrawWindow expects client coordinates. The
// callers clear m_backCurrent first, so the immediate paint fills the buffer anew.
void CServerViewTab2::RedrawArea(CWnd* control)
{
    CRect r;
    control->GetWindowRect(&r);
    ScreenToClient(&r);
    RedrawWindow(&r, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// Serves both the full drawing in OnDrawClient and the partial one in DrawBattery. A width of 0 or
// less draws nothing; otherwise the picture is drawn batteryWidth wide and at its own height.
void CServerViewTab2::DrawBatteryBar(HDC dc)
{
    const CMainPageModel::State& s = m_model.GetState();
    if (!s.battery.shown || s.batteryWidth <= 0)
        return;
    CImageEx* image = ShellLook::LoadPicture("res\\battcap.png");
    if (image) {
        image->Draw(dc, s.battery.rect.x, s.battery.rect.y, s.batteryWidth, image->GetHeight());
        ShellLook::ReleasePicture(image);
    }
}

// A current buffer of the right size is copied for the invalid rectangle alone. Otherwise the base
// class paints, and the buffer counts as current for this client size; a resize therefore leads
// back to the full drawing.
void CServerViewTab2::OnPaint()
{
    CRect client;
    GetClientRect(&client);
    if (m_backCurrent && GetBackDC() && client.Size() == m_backSize) {
        PAINTSTRUCT paint;
        BeginPaint(&paint);
        const RECT& r = paint.rcPaint;
        ::BitBlt(paint.hdc, r.left, r.top, r.right - r.left, r.bottom - r.top, GetBackDC(), r.left, r.top, SRCCOPY);
        EndPaint(&paint);
    } else {
        CSkinDialog::OnPaint();
        m_backCurrent = GetBackDC() != NULL;
        m_backSize = client.Size();
    }
    // The transparent statics copy the buffer when they paint, so they are painted once more after
    // it has been filled for the first time.
    if (!m_painted) {
        m_painted = true;
        CPageControlView::RepaintChildren(this);
    }
}

// The order matters: background and picture, then the copy to m_baseDC, and the bar last. With the
// bar drawn before the copy, DrawBattery would restore the old bar along with the background.
void CServerViewTab2::OnDrawClient(CDC* dc, int cx, int cy)
{
    ShellLook::DrawBackground(m_background, dc, cx, cy);
    const CMainPageModel::State& s = m_model.GetState();
    if (s.mainPicture.shown) {
        CImageEx* image = ShellLook::LoadPicture(GlobalPara().English() ? "res\\Button\\zhujiemian_En.png"
                                                                        : "res\\Button\\zhujiemian.png");
        if (image) {
            image->Draw(dc->m_hDC, s.mainPicture.rect.x, s.mainPicture.rect.y);
            ShellLook::ReleasePicture(image);
        }
    }
    // Background and picture kept for the battery bar's redraws.
    if (!m_baseDC)
        m_baseDC = ::CreateCompatibleDC(dc->m_hDC);
    // Needed at the first drawing and after a size change. The bitmap is made compatible with
    // `dc`, since a fresh memory context holds a monochrome bitmap and would yield another of that
    // kind.
    if (m_baseDC && (!m_baseBitmap || m_baseSize != CSize(cx, cy))) {
        HBITMAP bitmap = ::CreateCompatibleBitmap(dc->m_hDC, cx, cy);
        if (bitmap) {
            HGDIOBJ old = ::SelectObject(m_baseDC, bitmap);
            // Selecting the new bitmap has released the previous one for deletion. The first time,
            // `old` is the context's own bitmap, which is kept for the destructor.
            if (m_baseBitmap)
                ::DeleteObject(m_baseBitmap);
            else
                m_baseOld = old;
            m_baseBitmap = bitmap;
            m_baseSize = CSize(cx, cy);
        }
    }
    if (m_baseDC && m_baseBitmap)
        ::BitBlt(m_baseDC, 0, 0, cx, cy, dc->m_hDC, 0, 0, SRCCOPY);
    DrawBatteryBar(dc->m_hDC);
}

void CServerViewTab2::SetRtcCaption(bool pending)
{
    const bool english = GlobalPara().English();
    if (pending)
        m_setRtc.SetWindowText(english ? "RTC setting..." : "RTC时间设置中...");
    else
        m_setRtc.SetWindowText(english ? "Set RTC" : "RTC时间设置");
}

void CServerViewTab2::OnSetRtc()
{
    m_rtc.Start(Now(), false);
    SetRtcCaption(true);
}

// Runs once per value tick, so at 500 ms a set without an answer fails after eleven ticks, about
// 5.5 seconds. Check gives the final result once and then answers IDLE, so the message cannot
// repeat.
void CServerViewTab2::CheckRtcSet()
{
    const bool quiet = m_rtc.Quiet();
    CRtcSetter::Result r = m_rtc.Check(Now());
    if (r != CRtcSetter::SUCCEEDED && r != CRtcSetter::FAILED)
        return;
    SetRtcCaption(false);
    if (r == CRtcSetter::FAILED && !quiet)
        PageMessage::Show(m_hWnd, GlobalPara().English() ? "RTC set failed!" : "RTC设置失败!",
                          CCommonFunc::MessageCaption());
}

void CServerViewTab2::OnTimer(UINT_PTR id)
{
    if (id == kValueTimer) {
        // The timer stands still until the end of the handler, so no further value tick can come
        // in if a call in between, such as the failure message, handles messages.
        KillTimer(kValueTimer);
        m_model.Refresh();
        if (IsWindowVisible())
            Apply();
        CheckRtcSet();
        // The flag is cleared so that the automatic set starts once. Because this follows
        // CheckRtcSet, the first check of that set comes on the next tick, 500 ms later.
        if (m_view.setRtcAtStart == 1) {
            m_view.setRtcAtStart = 0;
            m_rtc.Start(Now(), true);
            SetRtcCaption(true);
        }
        SetTimer(kValueTimer, 500);
    } else if (id == kAlarmTimer) {
        m_model.RefreshAlarms();
        if (IsWindowVisible())
            Apply();
    }
}

// Windows sends this message before the page counts as visible, so Apply is called without the
// timers' visibility test, and a changed battery takes the hidden branch of DrawBattery.
void CServerViewTab2::OnShowWindow(BOOL show, UINT status)
{
    CSkinDialog::OnShowWindow(show, status);
    if (show)
        Apply();
}

// Clicks are offered to the parameter buttons first, as their ids are given out at run time and
// have no message map entry. What m_buttons does not take goes on to the map, the RTC button
// included.
BOOL CServerViewTab2::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED && m_buttons.OnCommand(this, LOWORD(wParam)))
        return TRUE;
    return CSkinDialog::OnCommand(wParam, lParam);
}

HBRUSH CServerViewTab2::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    const int id = wnd ? wnd->GetDlgCtrlID() : 0;
    // The default colours are set first: they would replace the text colour chosen here.
    if (id == IDC_MAIN_VOLTAGE || id == IDC_MAIN_CURRENT || id == IDC_MAIN_RTC_TIME) {
        HBRUSH brush = CSkinDialog::OnCtlColor(dc, wnd, ctlColor);
        dc->SetTextColor(id == IDC_MAIN_RTC_TIME ? RGB(0x3F, 0x48, 0xF0) : RGB(0, 0, 0));
        dc->SelectObject(&m_font14);
        return brush;
    }
    if (ctlColor != CTLCOLOR_STATIC || !wnd)
        return CSkinDialog::OnCtlColor(dc, wnd, ctlColor);
    COLORREF colour = RGB(0, 0, 0);
    if (id >= IDC_MAIN_VALUE0 && id < IDC_MAIN_VALUE0 + CMainPageModel::kRows) {
        // The colour of the item shown in this row.
        const int row = id - IDC_MAIN_VALUE0;
        // The loop runs to the end: with several items in one row the last one that has a colour
        // decides, and a colour of 0 leaves the earlier choice, black to start with.
        for (uint32_t k = 0; k < m_view.ItemBound(); ++k)
            if (m_model.RowOfItem(k) == row && m_view.items[k].colour)
                colour = m_view.items[k].colour;
    }
    if (id == IDC_MAIN_SOC)
        dc->SelectObject(&m_font15);
    else if (id == IDC_MAIN_RTC_LABEL) {
        dc->SelectObject(&m_font14);
        // The label's box reaches under the time's edit: its background must not cover the time.
        if (m_rtcTime && m_rtcTime->IsWindowVisible()) {
            CRect label, time;
            // Both rectangles are in screen coordinates; shifting the time's by the label's corner
            // gives its place within the label, so left edges of 400 and 460 yield 60. The clip is
            // set before TransparentStatic draws the background.
            wnd->GetWindowRect(&label);
            m_rtcTime->GetWindowRect(&time);
            time.OffsetRect(-label.left, -label.top);
            dc->ExcludeClipRect(&time);
        }
    }
    HBRUSH brush = ShellLook::TransparentStatic(GetBackDC(), this, dc, wnd, colour);
    const bool alarmText = (id >= IDC_MAIN_ALARMNAME0 && id < IDC_MAIN_ALARMNAME0 + CMainPageModel::kAlarmRows) ||
                           (id >= IDC_MAIN_NOALARM0 && id < IDC_MAIN_NOALARM0 + CMainPageModel::kNoAlarm);
    // Follows TransparentStatic, whose background would otherwise cover the line drawn here.
    if (alarmText)
        for (CPageFrame& frame : m_alarmFrames)
            frame.DrawLineOver(dc->m_hDC, wnd);
    return brush;
}

BOOL CServerViewTab2::PreTranslateMessage(MSG* msg)
{
    // Space is held back as well, because it would press the button that has the focus.
    if (msg->message == WM_KEYDOWN &&
        (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE || msg->wParam == VK_SPACE))
        return TRUE;
    return CSkinDialog::PreTranslateMessage(msg);
}
