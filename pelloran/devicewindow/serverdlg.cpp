#include "pelloran/devicewindow/serverdlg.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "os/messagesink.h"
#include "pelloran/common/debugtrace.h"
#include "pelloran/devicewindow/devicewindowres.h"
#include "pelloran/devicewindow/systemfiles.h"
#include "pelloran/devicewindow/toolbuttons.h"
#include "pelloran/engine/commonfunc.h"
#include "pelloran/engine/mainchannelconfig.h"
#include "pelloran/pelloranapp.h"
#include "pelloran/shell/globalpararecord.h"
#include "pelloran/shell/password.h"

IMPLEMENT_DYNAMIC(CServerDlg, CDialog)

BEGIN_MESSAGE_MAP(CServerDlg, CDialog)
    ON_NOTIFY(TCN_SELCHANGE, IDC_SERVER_TAB, &CServerDlg::OnTabSelChange)
    ON_COMMAND(IDC_START_EDITING_ITEM, &CServerDlg::OnStartEditing)
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
    ON_WM_CLOSE()
END_MESSAGE_MAP()

namespace {

enum {
    kTimerTimeouts = 1,
    kTimerButtons = 2,
    kTimerDeferredClose = 3,
    kTimerSeconds = 4,
    kTimerStorage = 6,
    kTimerSend = 7,
    kSecondMs = 1000,
    kStorageMs = 86400000,
    kSilenceCap = 10000,
    kSilenceClear = 50,
    kSilenceFresh = 100,
    kPathBuffer = 99,  // the set-up keeps these paths in 100-byte buffers
};

const char kClearLog[] = "R_ClearData.txt";

bool English()
{
    return GlobalPara().English();
}

const char* Pick(const char* chinese, const char* english)
{
    return English() ? english : chinese;
}

// The customer page classes by layout (1 to 6) and page index: how many the layout has.
int CustomerClassCount(int layout)
{
    static const int kCounts[7] = {0, 2, 2, 2, 3, 1, 1};
    return layout >= 0 && layout <= 6 ? kCounts[layout] : 0;
}

}  // namespace

CServerDlg::CServerDlg(CWnd* parent)
    : CDialog(IDD_SERVER_DIALOG, parent),
      m_instanceNumber(0),
      m_address(0),
      m_autoSavePeriod(0),
      m_saveMode(0),
      m_mainPagePresent(0),
      m_displayPageCount(0),
      m_controlPageCount(0),
      m_tabPageCount(0),
      m_customerPageCount(0),
      m_tabCount(0),
      m_windowWidth(0),
      m_windowHeight(0),
      m_silence(0),
      m_freshData(0),
      m_ready(0),
      m_selectedTab(0),
      m_confirmedTab(0),
      m_resetPending(0),
      m_firstTrigger(1)
{
    m_mainConfigPath[0] = 0;
    memset(m_pageOrder, 0, sizeof m_pageOrder);
    memset(m_buttonPositions, 0, sizeof m_buttonPositions);
}

CServerDlg::~CServerDlg()
{
    m_destroying = true;
    m_ready = 0;
    if (m_hWnd) {
        for (UINT_PTR id : {kTimerTimeouts, kTimerButtons, kTimerDeferredClose, kTimerSeconds, kTimerStorage, kTimerSend})
            KillTimer(id);
    }
    // The pages go before the tab control that holds them.
    m_pages.reset();
    m_slots.clear();
    DebugTrace("------CServerDlg--over---\n");
    if (m_hWnd)
        DestroyWindow();
}

void CServerDlg::SetSystemPath(const char* path)
{
    snprintf(m_mainConfigPath, sizeof m_mainConfigPath, "%s", path ? path : "");
}

void CServerDlg::SetInstanceNumber(uint32_t number)
{
    m_instanceNumber = number;
}

void CServerDlg::SetAutoSavePeriod(uint16_t period)
{
    m_autoSavePeriod = period;
}

void CServerDlg::SetSaveMode(uint8_t mode)
{
    m_saveMode = mode;
}

void CServerDlg::SetPages(IDevicePages* pages)
{
    m_pages.reset(pages);
}

void CServerDlg::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_SERVER_TAB, m_tab);
    DDX_Control(dx, IDC_START_EDITING_BUTTON, m_startEditingButton);
    DDX_Control(dx, IDC_OBTAIN_STATE_BUTTON, m_obtainStateButton);
}

void CServerDlg::PostNcDestroy()
{
    CDialog::PostNcDestroy();
    if (!m_destroying)
        delete this;
}

std::string CServerDlg::SystemFolder()
{
    return CSystemFiles::SystemFolder(m_mainConfigPath);
}

CControlManager* CServerDlg::ControlConfig(int k)
{
    return k >= 0 && k < kControlConfigs ? &m_controlConfigs[k] : nullptr;
}

void CServerDlg::ReadMainPageTitle(const char* path, std::string& title)
{
    CSystemFiles::ReadMainPageTitle(path, title);
}

// ---- set-up -------------------------------------------------------------------------------------------------

BOOL CServerDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_accelerators.Load(IDR_SERVER_ACCEL);
    if (m_pages)
        m_pages->Attach(this);

    // The clear log begins empty with every window; "MsgLog.csv" is kept (its login-skip and write-failure
    // lines are the program's record).
    remove(kClearLog);

    ReadToolSettings();
    if (!CreateToolBar()) {
        DebugTrace("未能创建工具栏\n");
        os::ShowMessage(Pick("未能创建工具栏！", "Failed to create the toolbar！"), Pick("错误提示", "tips"));
        return -1;
    }

    LoadPagePasswords();

    char tableName[16];
    snprintf(tableName, sizeof tableName, "%u", (unsigned)(m_instanceNumber & 0xFF));
    m_engine.Init(m_mainConfigPath, tableName, 1);

    m_rights = PageRights::From(PelloranApp().Rights, PelloranApp().TabDisplay);
    SetUpControlPages();
    m_relayConfigPath = CSystemFiles::SystemFile(m_mainConfigPath, "RelayControlConfig.txt");
    m_customStorePath = CSystemFiles::SystemFile(m_mainConfigPath, "CustomStoreConfig.txt");
    m_chartConfigPath = CSystemFiles::SystemFile(m_mainConfigPath, "ChartConfig.txt");
    SetUpDisplayPages();

    m_linkListPath = CSystemFiles::SystemFile(m_mainConfigPath, "connectChannl.txt", kPathBuffer);
    if (CSystemFiles::Exists(m_linkListPath))
        for (CControlManager& config : m_controlConfigs)
            config.LoadEnableList(m_linkListPath.c_str());

    const std::string displayConfig = CSystemFiles::SystemFile(m_mainConfigPath, "displayConfig.txt", kPathBuffer);
    m_mainPagePresent = CSystemFiles::Exists(displayConfig) ? 1 : 0;
    if (m_mainPagePresent)
        ReadMainPageTitle(displayConfig.c_str(), m_mainPageTitle);

    m_buttonConfigPath = CSystemFiles::SystemFile(m_mainConfigPath, "ButtonConfig.txt");
    LoadButtonConfig(m_buttonConfigPath.c_str());

    SetUpTabPages();
    m_obtainStateButton.SetWindowText(Pick("获取状态", "ObtainState"));

    CreatePages();
    CreateStatusBar();

    SetTimer(kTimerSeconds, kSecondMs);
    SetTimer(kTimerDeferredClose, kSecondMs);
    SetTimer(kTimerButtons, kSecondMs);
    SetTimer(kTimerTimeouts, kSecondMs);
    SetTimer(kTimerStorage, kStorageMs);
    SetTimer(kTimerSend, 1);

    m_ready = 1;
    return TRUE;
}

void CServerDlg::ReadToolSettings()
{
    m_toolSettings = ToolbarParaRecord();
    m_toolSettings.ButtonMask = 0x00FF;
    for (int i = 0; i < kPageOrderPlaces; ++i)
        m_toolSettings.PageOrder[i] = (uint8_t)i;
    // Read only: the window never writes the tool settings.
    FILE* f = fopen(ShellPaths::kToolbarPara, "rb");
    if (!f) {
        os::ShowMessage(Pick("工具栏参数文件打开失败！", "Failed to open toolbar parameter file！"),
                        Pick("错误提示", "tips"));
    } else {
        uint8_t data[ToolbarParaRecord::kSize];
        if (fread(data, 1, sizeof data, f) == sizeof data)
            m_toolSettings.Parse(data, sizeof data);
        fclose(f);
        if (CSystemFiles::HasDuplicatePageOrder(m_toolSettings.PageOrder))
            for (int i = 0; i < kPageOrderPlaces; ++i)
                m_toolSettings.PageOrder[i] = (uint8_t)i;
    }
    memcpy(m_pageOrder, m_toolSettings.PageOrder, sizeof m_pageOrder);
}

bool CServerDlg::CreateToolBar()
{
    const uint16_t mask = m_toolSettings.ButtonMask;
    m_toolSettings.WindowSize(m_windowWidth, m_windowHeight);
    MoveWindow(0, 0, m_windowWidth, m_windowHeight);
    CenterWindow();

    if (!m_toolBar.CreateBar(this, IDW_SERVER_TOOLBAR) || !m_toolBar.LoadToolBar(IDR_SERVER_TOOLBAR))
        return false;
    m_toolBar.SetButtonWidth(110, 30);

    const bool english = English();
    const std::vector<ToolButton> buttons = CToolButtons::Layout(mask, english);
    HINSTANCE module = AfxGetResourceHandle();
    m_hotImages.Create(24, 24, ILC_COLOR32 | ILC_MASK, 2, 2);
    m_images.Create(22, 22, ILC_COLOR32 | ILC_MASK, 2, 2);
    for (const ToolButton& b : buttons) {
        HICON hot = (HICON)::LoadImageA(module, MAKEINTRESOURCEA(b.IconId), IMAGE_ICON, 24, 24, 0);
        HICON normal = (HICON)::LoadImageA(module, MAKEINTRESOURCEA(b.IconId), IMAGE_ICON, 22, 22, 0);
        m_hotImages.Add(hot);
        m_images.Add(normal);
        if (hot)
            ::DestroyIcon(hot);
        if (normal)
            ::DestroyIcon(normal);
    }
    m_toolBar.SetHotImageList(&m_hotImages);
    m_toolBar.SetImageList(&m_images);

    m_toolBar.SetButtons(NULL, (int)buttons.size());
    for (const ToolButton& b : buttons) {
        m_toolBar.SetButtonInfo(b.Position, b.CommandId, TBSTYLE_BUTTON, b.Position);
        m_toolBar.SetButtonText(b.Position, b.Text);
        if (b.Bit == CToolButtons::kObtainStateBit)
            m_buttonPositions[0] = b.Position;
        else if (b.Bit == CToolButtons::kStartEditingBit)
            m_buttonPositions[1] = b.Position;
        else if (b.Bit == CToolButtons::kSimulateMasterBit)
            m_buttonPositions[2] = b.Position;
    }

    CRect first;
    m_toolBar.GetItemRect(0, &first);
    m_toolBar.SetSizes(CSize(first.Width(), first.Height() - 12), CSize(100, 1));
    m_toolBar.MoveWindow(0, -3, m_windowWidth, 41);
    return true;
}

void CServerDlg::LoadPagePasswords()
{
    if (m_pagePasswords.LoadForDeviceWindow(ShellPaths::kPassword))
        PelloranApp().PageUnlock.UnlockPagesWithoutPassword(m_pagePasswords);
}

void CServerDlg::SetUpControlPages()
{
    int k = 0;
    for (int i = 0; i < kControlConfigs; ++i) {
        char name[32];
        snprintf(name, sizeof name, "ControlConfig_%d.txt", i + 1);
        const std::string path = CSystemFiles::SystemFile(m_mainConfigPath, name, kPathBuffer);
        if (!CSystemFiles::Exists(path) || !((m_rights.Control >> i) & 1))
            continue;
        m_controlConfigs[k].Parse(path.c_str(), &m_engine);
        ++m_controlPageCount;
        ++k;
    }
}

void CServerDlg::SetUpDisplayPages()
{
    int k = 0;
    for (int i = 0; i < kDisplayPages; ++i) {
        char name[32];
        snprintf(name, sizeof name, "DisplayConfig_%d.txt", i + 1);
        const std::string path = CSystemFiles::SystemFile(m_mainConfigPath, name, kPathBuffer);
        if (!CSystemFiles::Exists(path) || !((m_rights.Display >> i) & 1))
            continue;
        if (m_pages)
            m_pages->LoadDisplayConfig(k, path.c_str());
        ++m_displayPageCount;
        ++k;
    }
}

void CServerDlg::SetUpTabPages()
{
    m_tabCount = GetTabCount(m_mainConfigPath);
    std::vector<std::string> names(m_tabCount);
    if (m_tabCount)
        GetTabNames(m_mainConfigPath, names.data(), m_tabCount);
    m_tabPageTabs = m_rights.SelectedTabs(m_tabCount);
    m_tabPageNames.clear();
    for (uint8_t t : m_tabPageTabs)
        m_tabPageNames.push_back(names[t]);
    m_tabPageCount = (uint8_t)m_tabPageTabs.size();
}

CRect CServerDlg::PageRect() const
{
    CRect rect;
    m_tab.GetClientRect(&rect);
    rect.left += 1;
    rect.right -= 1;
    rect.top += 25;
    return rect;
}

void CServerDlg::AddSlot(uint8_t place, uint8_t kind, uint8_t index, const char* label, CWnd* page, bool hidden)
{
    const int t = (int)m_slots.size();
    m_tab.InsertItem(t, label);
    PageSlot slot;
    slot.Place = place;
    slot.Kind = kind;
    slot.Index = index;
    slot.AlwaysPlacedHidden = hidden;
    if (!page || !page->m_hWnd) {
        // No page of this kind in the program: the tab keeps an empty slot of the page's size.
        slot.EmptySlot.reset(new CStatic);
        static_cast<CStatic*>(slot.EmptySlot.get())->Create("", WS_CHILD, CRect(0, 0, 0, 0), &m_tab);
        page = slot.EmptySlot.get();
    }
    slot.Window = page;
    const CRect rect = PageRect();
    page->MoveWindow(rect.left, rect.top, rect.Width(), rect.Height());
    page->ShowWindow(t == 0 && !hidden ? SW_SHOW : SW_HIDE);
    m_slots.push_back(std::move(slot));
}

void CServerDlg::CreatePages()
{
    CRect rect;
    m_tab.GetWindowRect(&rect);
    ScreenToClient(&rect);
    m_tab.MoveWindow(0, 34, m_windowWidth - 2 * rect.left, m_windowHeight - 83);

    const int layout = m_toolSettings.CustomerLayout;
    for (uint8_t place = 0; place < kPageOrderPlaces; ++place) {
        switch (m_pageOrder[place]) {
        case kCustomerPages:
            m_customerPageCount = 0;
            for (int i = 0; i < m_toolSettings.CustomPageCount; ++i) {
                if (i < CustomerClassCount(layout)) {
                    CustomerPageSetup setup;
                    setup.Layout = layout;
                    setup.Index = i;
                    setup.Title = m_toolSettings.Title(i);
                    setup.PackSelection = m_toolSettings.PackSelection;
                    if (layout == 4 && m_pages)
                        m_pages->SetLayout4ShownPage(0);
                    CWnd* page = m_pages ? m_pages->CreateCustomerPage(setup, &m_tab) : nullptr;
                    AddSlot(place, kCustomerPages, (uint8_t)i, setup.Title.c_str(), page, layout == 3 && i == 1);
                    ++m_customerPageCount;
                }
                DebugTrace("定制界面：%d \n", (int)m_slots.size());
            }
            break;
        case kMainPage:
            if (m_mainPagePresent) {
                const std::string title =
                    m_mainPageTitle.empty() ? std::string(Pick("主界面", "MainInterface")) : m_mainPageTitle;
                CWnd* page = m_pages ? m_pages->CreateMainPage(title.c_str(), &m_tab) : nullptr;
                AddSlot(place, kMainPage, 0, title.c_str(), page);
                if (m_pages)
                    m_pages->GetMainPageAlarms(m_alarms);
                DebugTrace("主界面：%d \n", (int)m_slots.size());
            }
            break;
        case kControlPages:
            for (int k = 0; k < m_controlPageCount; ++k) {
                CWnd* page = m_pages ? m_pages->CreateControlPage(k, &m_controlConfigs[k], &m_tab) : nullptr;
                AddSlot(place, kControlPages, (uint8_t)k, m_controlConfigs[k].title.c_str(), page);
                DebugTrace("控制界面：%d \n", (int)m_slots.size());
            }
            break;
        case kDisplayPagesKind:
            for (int k = 0; k < m_displayPageCount; ++k) {
                const std::string title = m_pages ? m_pages->DisplayPageTitle(k) : std::string();
                CWnd* page = m_pages ? m_pages->CreateDisplayPage(k, &m_tab) : nullptr;
                AddSlot(place, kDisplayPagesKind, (uint8_t)k, title.c_str(), page);
                DebugTrace("显示界面：%d \n", (int)m_slots.size());
            }
            break;
        case kTabPages:
            for (int k = 0; k < m_tabPageCount; ++k) {
                const char* label = m_engine.hideTabPages ? "" : m_tabPageNames[k].c_str();
                CWnd* page = m_pages ? m_pages->CreateTabPage(k, m_tabPageTabs[k], &m_tab) : nullptr;
                AddSlot(place, kTabPages, (uint8_t)k, label, page);
                DebugTrace("TAB界面：%d \n", (int)m_slots.size());
            }
            break;
        default:
            break;
        }
    }
    m_tabPageNames.clear();
}

void CServerDlg::CreateStatusBar()
{
    CRect client;
    GetClientRect(&client);
    m_statusBar.Create(WS_CHILD | WS_VISIBLE | CCS_BOTTOM, CRect(0, 0, 0, 0), this, IDC_SERVER_STATUSBAR);
    const int parts[3] = {client.right - 240, client.right - 120, -1};
    m_statusBar.SetParts(3, parts);
    m_statusBar.SetText(PelloranApp().ProductTitle, 0);
    UpdateStatusBarClock();
}

void CServerDlg::UpdateStatusBarClock()
{
    if (!m_statusBar.m_hWnd)
        return;
    if (GlobalPara().DateTimeHidden()) {
        m_statusBar.SetText("", 1);
        m_statusBar.SetText("", 2);
        return;
    }
    const time_t now = time(nullptr);
    struct tm local = *localtime(&now);
    char date[64], clock[64], text[96];
    strftime(clock, sizeof clock, "%H:%M:%S", &local);
    if (English()) {
        snprintf(date, sizeof date, "Date：%02d/%02d/%02d", local.tm_mon + 1, local.tm_mday, local.tm_year % 100);
        snprintf(text, sizeof text, "Time：%s", clock);
    } else {
        char day[32];
        strftime(day, sizeof day, "%y-%m-%d", &local);
        snprintf(date, sizeof date, "当前日期：%s", day);
        snprintf(text, sizeof text, "时间：%s", clock);
    }
    m_statusBar.SetText(date, 1);
    m_statusBar.SetText(text, 2);
}

CWnd* CServerDlg::SlotWindow(int t) const
{
    return t >= 0 && t < (int)m_slots.size() ? m_slots[t].Window : nullptr;
}

// ---- CVSystem -----------------------------------------------------------------------------------------------

void CServerDlg::ProcessFrames(uint32_t mode)
{
    switch (mode) {
    case 1: {
        CanFrame frame;
        while (PopFrame(&frame)) {
            m_engine.OnFrame(&frame);
            m_silence = 0;
            m_freshData = 1;
        }
        // The warnings of incomplete receptions are shown on the GUI thread only.
        if (::GetCurrentThreadId() == ::GetWindowThreadProcessId(m_hWnd, NULL))
            m_engine.ShowIncompleteWarnings();
        break;
    }
    case 2:
        if (!m_ready)
            break;
        for (int k = 0; k < m_tabPageCount && m_pages; ++k)
            m_pages->RefreshTabPage(k);
        break;
    case 3:
        if (!m_ready)
            break;
        break;
    default:
        break;
    }
}

TaggedCanFrame* CServerDlg::NextSendFrame(TaggedCanFrame* buffer)
{
    CanFrame frame;
    if (!buffer || !m_engine.NextFrame(&frame))
        return nullptr;
    buffer->tag = TaggedCanFrame::kTag;
    buffer->frame.info = CANFRAME_INFO_RECV;
    SetRecvFrameId(buffer->frame, GetSendFrameId(frame));
    memcpy(buffer->frame.data, frame.data, sizeof frame.data);
    return buffer;
}

void CServerDlg::SetAddress(uint8_t address)
{
    m_address = address;
    m_engine.SetNodeAddress(address);
}

uint8_t CServerDlg::GetAddress()
{
    return m_address;
}

void CServerDlg::WriteRecordTxt() {}
void CServerDlg::WriteRecordXls(uint32_t) {}
void CServerDlg::WriteRecordCsv() {}

void CServerDlg::SendChannelFrames()
{
    m_engine.SendPeriodic();
    m_engine.SendSingleFrames();
}

bool CServerDlg::StartParameterWrite(uint32_t buttonId, const char* editText)
{
    return m_buttons.Start(&m_engine, buttonId, editText);
}

void CServerDlg::OnQueryAlarm() {}

// ---- messages -----------------------------------------------------------------------------------------------

BOOL CServerDlg::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN &&
        (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE || msg->wParam == VK_SPACE))
        return TRUE;
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST)
        if (m_accelerators.Translate(m_hWnd, msg))
            return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

void CServerDlg::OnTimer(UINT_PTR id)
{
    switch (id) {
    case kTimerTimeouts:
        m_engine.CheckTimeouts();
        break;
    case kTimerButtons: {
        std::vector<std::string> results;
        m_buttons.Check(&m_engine, results);
        for (const std::string& text : results)
            os::ShowMessage(text.c_str(), CCommonFunc::MessageCaption());
        break;
    }
    case kTimerDeferredClose:
        KillTimer(kTimerDeferredClose);
        OnTimer3();
        if (m_hWnd)
            SetTimer(kTimerDeferredClose, kSecondMs);
        break;
    case kTimerSeconds:
        KillTimer(kTimerSeconds);
        OnTimer4();
        if (m_hWnd)
            SetTimer(kTimerSeconds, kSecondMs);
        break;
    case kTimerStorage:
        break;
    case kTimerSend:
        KillTimer(kTimerSend);
        SendChannelFrames();
        SetTimer(kTimerSend, 1);
        break;
    default:
        break;
    }
}

void CServerDlg::OnTimer3() {}

void CServerDlg::OnTimer4()
{
    UpdateStatusBarClock();
    for (int k = 0; k < m_displayPageCount && m_pages; ++k)
        m_pages->RefreshDisplayPage(k);
    WatchSilence();
}

void CServerDlg::WatchSilence()
{
    if (m_silence < kSilenceCap)
        ++m_silence;
    if (m_silence <= 5)
        return;
    if (m_silence == kSilenceClear) {
        m_freshData = 0;
        for (uint32_t i = 0; i < m_engine.channelCount; ++i)
            if (m_engine.channels[i].direction == CHANNEL_RECV)
                m_engine.SetChannelValid(i, 0, 0);
        FILE* f = fopen(kClearLog, "a");
        if (f) {
            const time_t now = time(nullptr);
            const struct tm local = *localtime(&now);
            fprintf(f, "%04d-%02d-%02d %02d:%02d:%02d 清除数据\n", local.tm_year + 1900, local.tm_mon + 1,
                    local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
            fflush(f);
            fclose(f);
        }
    }
    if (m_silence > kSilenceFresh)
        m_freshData = 1;
}

void CServerDlg::OnTabSelChange(NMHDR*, LRESULT* result)
{
    if (result)
        *result = 0;
    const CRect rect = PageRect();
    const int n = m_tab.GetCurSel();
    CPelloranApp& app = PelloranApp();
    if (n >= 0 && n < PagePasswordTable::kPages && m_pagePasswords.HasPassword(n) && !app.PageUnlock.IsUnlocked(n)) {
        CPassword prompt(this);
        prompt.SetPassword(m_pagePasswords.StoredForm(n), (unsigned char)n);
        prompt.DoModal();
    }
    if (!app.PageUnlock.IsUnlocked(n)) {
        m_tab.SetCurSel(m_selectedTab);
        return;
    }
    m_selectedTab = (uint8_t)n;
    if (m_toolSettings.CustomerLayout == 4 && n >= 0 && n <= 2 && m_pages)
        m_pages->SetLayout4ShownPage((uint8_t)n);
    for (int t = 0; t < (int)m_slots.size(); ++t) {
        const PageSlot& slot = m_slots[t];
        if (slot.Place == kPageOrderPlaces - 1 && slot.Kind == kTabPages && m_engine.hideTabPages) {
            m_tab.SetCurSel(m_confirmedTab);
            return;
        }
        slot.Window->MoveWindow(rect.left, rect.top, rect.Width(), rect.Height());
        slot.Window->ShowWindow(t == n ? SW_SHOW : SW_HIDE);
        if (t == n && slot.Kind == kMainPage && m_pages)
            m_pages->DrawMainPicture();
    }
    m_confirmedTab = (uint8_t)n;
}

void CServerDlg::OnStartEditing()
{
    CString text;
    GetDlgItemText(IDC_START_EDITING_ITEM, text);
    const char* start = Pick("启动编辑", "StartEditing");
    if (text == start) {
        SetDlgItemText(IDC_START_EDITING_ITEM, Pick("编辑完成", "EditCompleted"));
        m_ready = 0;
        for (int k = 0; k < m_tabPageCount && m_pages; ++k)
            m_pages->SetTabPageEditMode(k, 1);
    } else {
        SetDlgItemText(IDC_START_EDITING_ITEM, start);
        for (int k = 0; k < m_tabPageCount && m_pages; ++k) {
            m_pages->ApplyTabPageEdits(k);
            m_pages->SetTabPageEditMode(k, 0);
        }
        m_ready = 1;
    }
}

void CServerDlg::OnPaint()
{
    CPaintDC dc(this);
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(IDB_SERVER_BACKGROUND))
        return;
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc))
        return;
    BITMAP info = {};
    bitmap.GetBitmap(&info);
    CBitmap* old = memory.SelectObject(&bitmap);
    CRect client;
    GetClientRect(&client);
    ::StretchBlt(dc.GetSafeHdc(), 0, 0, client.Width(), client.Height(), memory.GetSafeHdc(), 0, 0, info.bmWidth,
                 info.bmHeight, SRCCOPY);
    memory.SelectObject(old);
}

HBRUSH CServerDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

void CServerDlg::OnClose()
{
    DestroyWindow();
}
