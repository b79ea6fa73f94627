/*
 * Runs one device's window: it loads the system's configuration into the channel engine, builds
 * the tool bar, tabs and status bar, then works from timers and from ProcessFrames, called with a
 * mode. Received frames go into m_engine, where pages, alarms and record writers read the values.
 * m_recordLock guards the writers, which a replay thread may also use; their error texts gather in
 * m_failures until ShowRecordFailures shows them. While m_ready is 0, during set-up and editing,
 * ProcessFrames refreshes no page and writes no row. Path, save mode and pages must be set before
 * the window is created.
 */
#include "pelloran/devicewindow/serverdlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "os/messagesink.h"
#include "pelloran/common/debugtrace.h"
#include "pelloran/devicewindow/alarmdlg.h"
#include "pelloran/devicewindow/barcodedlg.h"
#include "pelloran/devicewindow/bitmapbackground.h"
#include "pelloran/devicewindow/dcsdlg.h"
#include "pelloran/devicewindow/devicewindowres.h"
#include "pelloran/devicewindow/recordfolder.h"
#include "pelloran/devicewindow/recordstorage.h"
#include "pelloran/devicewindow/relaycontrol.h"
#include "pelloran/devicewindow/signalreaders.h"
#include "pelloran/devicewindow/systemfiles.h"
#include "pelloran/devicewindow/toolbuttons.h"
#include "pelloran/devicewindow/vehiclespeeddlg.h"
#include "pelloran/engine/commonfunc.h"
#include "pelloran/engine/mainchannelconfig.h"
#include "pelloran/pelloranapp.h"
#include "pelloran/resource.h"
#include "pelloran/shell/globalpararecord.h"
#include "pelloran/shell/password.h"
#include "pelloran/shell/passwordset.h"

IMPLEMENT_DYNAMIC(CServerDlg, CDialog)

BEGIN_MESSAGE_MAP(CServerDlg, CDialog)
    ON_NOTIFY(TCN_SELCHANGE, IDC_SERVER_TAB, &CServerDlg::OnTabSelChange)
    ON_COMMAND(IDC_START_EDITING_ITEM, &CServerDlg::OnStartEditing)
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
    ON_WM_CLOSE()
    ON_COMMAND(IDC_START_EDITING_BUTTON, &CServerDlg::OnStartEditingButton)
    ON_COMMAND(IDC_OBTAIN_STATE_BUTTON, &CServerDlg::OnObtainState)
    ON_COMMAND(ID_TOOL_OBTAIN_STATE, &CServerDlg::OnToolObtainState)
    ON_COMMAND(ID_TOOL_START_EDITING, &CServerDlg::OnToolStartEditing)
    ON_COMMAND(ID_TOOL_QUERY_ALARM, &CServerDlg::OnQueryAlarmCommand)
    ON_COMMAND(ID_TOOL_PAGE_PASSWORD, &CServerDlg::OnSetPagePassword)
    ON_COMMAND(ID_TOOL_CHART, &CServerDlg::OnChart)
    ON_COMMAND(ID_TOOL_RELAY_CONTROL, &CServerDlg::OnRelayControl)
    ON_COMMAND(ID_TOOL_DCS, &CServerDlg::OnDcsTool)
    ON_COMMAND(ID_TOOL_BARCODE, &CServerDlg::OnBarCodeSet)
    ON_COMMAND(ID_TOOL_VIEW_SPEED, &CServerDlg::OnViewSpeed)
    ON_COMMAND(ID_TOOL_SIMULATE_MASTER, &CServerDlg::OnSimulateMaster)
    ON_COMMAND(ID_TOOL_TRIGGER_SAVE, &CServerDlg::OnTriggerSave)
    ON_COMMAND(ID_TOOL_DTU_RESET, &CServerDlg::OnDtuReset)
    ON_COMMAND(ID_TOOL_SAVE_CELL_INFO, &CServerDlg::OnSaveCellInfo)
END_MESSAGE_MAP()

namespace {

// kStorageMs is 24 hours (86,400,000 ms), so the record folder is first checked a day after the
// window opens. The three silence values are counts of OnTimer4 ticks, roughly seconds.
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
const char kRecordFileInfo[] = "RecordFileInfo.bin";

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
    // A layout of 0 or one outside 1 to 6 gives no customer page; layout 4 has the most, three.
    static const int kCounts[7] = {0, 2, 2, 2, 3, 1, 1};
    return layout >= 0 && layout <= 6 ? kCounts[layout] : 0;
}

}  // namespace

// m_clock points at the window's own m_systemClock, and the writers get the time through this
// pointer. The text and replay writers are made with a tab, the CSV writer with a comma.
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
      m_firstTrigger(1),
      m_clock(&m_systemClock),
      m_textWriter('\t'),
      m_csvWriter(','),
      m_replayWriter('\t'),
      m_xls(new CXlsRecordWriter),
      m_storageLimit(0),
      m_resetCounter(0)
{
    m_mainConfigPath[0] = 0;
    for (HWND& panel : m_panels)
        panel = NULL;
    memset(m_pageOrder, 0, sizeof m_pageOrder);
    memset(m_buttonPositions, 0, sizeof m_buttonPositions);
}

// Runs in two situations. After a normal close PostNcDestroy deletes the object and m_hWnd is
// already NULL, so the timers and the window need no work here. When the object is deleted while
// its window is still open, m_destroying must be set first, or the DestroyWindow at the end would
// make PostNcDestroy delete the object a second time.
CServerDlg::~CServerDlg()
{
    m_destroying = true;
    m_ready = 0;
    if (m_saveMode == 2)
        SaveRecordFileInfo();
    if (m_hWnd) {
        for (UINT_PTR id : {kTimerTimeouts, kTimerButtons, kTimerDeferredClose, kTimerSeconds, kTimerStorage, kTimerSend})
            KillTimer(id);
    }
    {
        os::LockHolder hold(m_recordLock);
        m_record.CloseAll();
        m_replayRecord.CloseAll();
        m_feynWriter.State().CloseAll();
        m_hnWriter.State().CloseAll();
    }
    // The pages go before the tab control that holds them.
    m_pages.reset();
    m_slots.clear();
    {
        os::LockHolder hold(m_recordLock);
        if (m_cellInfo)
            m_cellInfo->Finish(m_failures);
        m_xls->Finish(m_failures);
    }
    DebugTrace("------CServerDlg--over---\n");
    if (m_hWnd)
        DestroyWindow();
}

// A null path becomes an empty one, and a path longer than the buffer is cut at its end.
// OnInitDialog derives the places of the other configuration files from this string.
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

// Takes ownership of the pages and frees an earlier set. Attach is called only in OnInitDialog, so
// pages handed over later would not be attached. Null is allowed: the tabs then get empty slots
// and the other calls to the pages are skipped.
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

// Frees the object when its window goes, so a window closed by the user must have been made with
// new. The flag tells this case from a destructor that is already running.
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

// k counts the loaded configurations, not the number in the file name. Entries from
// m_controlPageCount on exist but were not parsed; an index outside the array gives null.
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
    // The order of the steps matters. The base call runs DoDataExchange, which attaches the tab
    // control and buttons used below. The tool settings must be read before the tool bar and the
    // pages are made, the engine initialised before the control configurations are parsed against
    // it, and the rights taken before control, display and tab pages are counted. CreatePages
    // needs all counts and titles. m_ready is set last, so ProcessFrames touches no page before it
    // exists.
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
    // Only the low byte of the number goes into the table name: instance 258 gives "2".
    snprintf(tableName, sizeof tableName, "%u", (unsigned)(m_instanceNumber & 0xFF));
    m_engine.Init(m_mainConfigPath, tableName, 1);

    m_rights = PageRights::From(PelloranApp().Rights, PelloranApp().TabDisplay);
    SetUpControlPages();
    m_relayConfigPath = CSystemFiles::SystemFile(m_mainConfigPath, "RelayControlConfig.txt");
    m_customStorePath = CSystemFiles::SystemFile(m_mainConfigPath, "CustomStoreConfig.txt");
    if (m_saveMode == 1) {
        LoadCustomStoreConfig(m_customStorePath.c_str());
    } else if (m_saveMode == 2) {
        // The window keeps the launcher's address: a place of another address is not this window's.
        RecordFileInfoRecord info;
        // The file is read before the lock is taken, so the lock is held only while the writer
        // takes the place over. Null tells the writer that no stored place could be loaded.
        const bool loaded = info.Load(kRecordFileInfo);
        os::LockHolder hold(m_recordLock);
        m_hnWriter.Continue(loaded ? &info : nullptr, m_address, *m_clock);
    }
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
    // Windows raises a period this short to its minimum of 10 ms, so the sending runs at that pace
    // at best.
    SetTimer(kTimerSend, 1);

    LoadStorageCapacity(m_mainConfigPath);
    m_ready = 1;
    return TRUE;
}

// The defaults go in first: button mask 0x00FF and the page kinds in their natural order. A file
// that cannot be opened gives a message, one shorter than the record is passed over silently, and
// both leave the defaults standing. An order with a repeated entry, say 0, 1, 1, 3, 4, would build
// one kind of page twice and leave another out, so the natural order replaces it.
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

// Also fills m_windowWidth and m_windowHeight, which the bar here and CreatePages later take their
// sizes from. False means that the bar or its resource could not be made; OnInitDialog then ends
// the set-up at once.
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
        if (b.Bit == CToolButtons::kSaveCellInfoBit && CToolButtons::CountBits(mask) >= 2)
            ExportCellInfo(0);
        // Icons loaded without LR_SHARED belong to the caller, and an image list copies what it is
        // given, so both icons are destroyed after the Add calls.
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
        // The last argument is the image number, here the button's position. The image lists were
        // filled in the order of the layout, so Layout must return its buttons in the order of
        // their positions or the pictures would sit on the wrong buttons.
        m_toolBar.SetButtonInfo(b.Position, b.CommandId, TBSTYLE_BUTTON, b.Position);
        m_toolBar.SetButtonText(b.Position, b.Text);
        // Remembers where the buttons with changing captions sit: entry 0 is obtain state, 1 start
        // editing, 2 simulate master. Their commands read and replace the caption at these
        // positions.
        if (b.Bit == CToolButtons::kObtainStateBit)
            m_buttonPositions[0] = b.Position;
        else if (b.Bit == CToolButtons::kStartEditingBit)
            m_buttonPositions[1] = b.Position;
        else if (b.Bit == CToolButtons::kSimulateMasterBit)
            m_buttonPositions[2] = b.Position;
    }

    CRect first;
    m_toolBar.GetItemRect(0, &first);
    // 12 pixels lower than the first button, but never lower than the buttons of a text change (34), so
    // the platform's font keeps its descenders.
    m_toolBar.SetSizes(CSize(first.Width(), std::max<int>(first.Height() - 12, 34)), CSize(100, 1));
    m_toolBar.MoveWindow(0, -3, m_windowWidth, 41);
    return true;
}

// Pages without a password are unlocked here because OnTabSelChange turns away a page that is not
// unlocked, even when it has no password to ask for.
void CServerDlg::LoadPagePasswords()
{
    if (m_pagePasswords.LoadForDeviceWindow(ShellPaths::kPassword))
        PelloranApp().PageUnlock.UnlockPagesWithoutPassword(m_pagePasswords);
}

// Loads the control files that exist and whose bit is set in m_rights.Control. i numbers the files
// and k the pages, so gaps close up: if only files 1 and 3 are present and permitted, they become
// configurations 0 and 1.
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

// Closes gaps the same way as SetUpControlPages, but hands each configuration to m_pages. The
// count rises even without pages, so each file found still gets a tab with an empty slot.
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

// Reads the names of all tabs in the main configuration and keeps those the rights select.
// m_tabPageTabs maps a page number to its tab in the configuration: if SelectedTabs gives 0 and 2,
// page 1 shows tab 2. Its entries must lie below m_tabCount, since they index names.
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

// Works from the tab control's present size, so that control must have been placed before. A
// client area of 800 by 600 gives left 1, top 25, right 799, bottom 600; the 25 rows at the top
// are left to the tabs themselves.
CRect CServerDlg::PageRect() const
{
    CRect rect;
    m_tab.GetClientRect(&rect);
    rect.left += 1;
    rect.right -= 1;
    rect.top += 25;
    return rect;
}

// The new tab and the new slot get the same number t, and OnTabSelChange relies on this to find a
// tab's page, so one must not be added without the other. A real page is kept as a plain pointer,
// while the window of an empty slot is owned by the slot. Only tab 0 starts visible, and not even
// that one when hidden is set; selecting the tab later still shows its page.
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

// Walks through the places of m_pageOrder and adds the pages of the kind found at each, so the tab
// numbers follow the configured order. Code that needs a certain kind of page must therefore look
// at the slot's Kind and Index, not at the tab number.
void CServerDlg::CreatePages()
{
    CRect rect;
    m_tab.GetWindowRect(&rect);
    ScreenToClient(&rect);
    // rect.left is the margin the template gave the control, and it is taken off the width twice:
    // a window 1024 wide with a margin of 7 gives a control 1010 wide. Of the 83 pixels taken off
    // the height, 34 lie above the control and 49 below.
    m_tab.MoveWindow(0, 34, m_windowWidth - 2 * rect.left, m_windowHeight - 83);

    const int layout = m_toolSettings.CustomerLayout;
    for (uint8_t place = 0; place < kPageOrderPlaces; ++place) {
        switch (m_pageOrder[place]) {
        case kCustomerPages:
            m_customerPageCount = 0;
            for (int i = 0; i < m_toolSettings.CustomPageCount; ++i) {
                // The settings may ask for more pages than the layout has; the surplus is ignored.
                // Layout 4 with a count of 5 makes three pages.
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
                // The alarms come from the main page. Without one m_alarms is not filled here, and
                // the record writers are given null in place of an empty list.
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
                // Hidden tab pages still get their tab, only with a blank label, so tab and slot
                // numbers stay in step.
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
    // SetParts takes right edges, not widths. With a client width of 1000 the first part ends at
    // 760, the second at 880, and -1 lets the last run to the end of the bar.
    const int parts[3] = {client.right - 240, client.right - 120, -1};
    m_statusBar.SetParts(3, parts);
    m_statusBar.SetText(PelloranApp().ProductTitle, 0);
    UpdateStatusBarClock();
}

// Called once when the bar is made and then on each tick of OnTimer4. When date and time are
// hidden both parts are blanked, so no old value stays on show. English puts the date as
// month/day/year, Chinese as year-month-day, with two digits for each.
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
    // localtime returns a buffer that later calls overwrite, so the result is copied at once.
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
    // Mode 1 moves the received frames into the engine, mode 2 refreshes the tab pages, and mode 3
    // writes a record row and shows the failures; another mode does nothing. Mode 1 does not look
    // at m_ready, so values keep arriving while the user edits, whereas modes 2 and 3 pause.
    switch (mode) {
    case 1: {
        CanFrame frame;
        while (PopFrame(&frame)) {
            m_engine.OnFrame(&frame);
            // Each frame restarts the count of WatchSilence, so that method sees only a real gap
            // in reception.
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
        WriteSaveModeRow();
        ShowRecordFailures();
        break;
    default:
        break;
    }
}

// Takes the engine's next frame and rebuilds it in the caller's buffer in the form of a received
// frame: the id is read with GetSendFrameId and written with SetRecvFrameId, and the data bytes
// are copied unchanged. Returns buffer itself, or null when there is no buffer or no frame. The
// buffer is tested first, so a null one does not cost the engine a frame.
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

// The window keeps its own copy for the record rows and the stored place; setting both here keeps
// it equal to the engine's.
void CServerDlg::SetAddress(uint8_t address)
{
    m_address = address;
    m_engine.SetNodeAddress(address);
}

uint8_t CServerDlg::GetAddress()
{
    return m_address;
}

// ---- records ------------------------------------------------------------------------------------------------

RecordRowSource CServerDlg::RowSource()
{
    // Gathers what a writer needs for one row. Engine and Alarms point to the window's members
    // instead of copying them, so a source is meant for immediate use and must not outlive the
    // window.
    RecordRowSource source;
    source.Engine = &m_engine;
    source.Alarms = m_alarms.Empty() ? nullptr : &m_alarms;
    source.Address = m_address;
    source.FreshData = m_freshData;
    source.TimeValue = GetTime();
    source.English = English();
    return source;
}

// The lock covers collecting the values as well as writing them, so rows from the GUI thread and
// the replay thread cannot interleave, nor can their entries in m_failures.
void CServerDlg::WriteTextRow(CRecordState& state, CTextRecordWriter& writer)
{
    os::LockHolder hold(m_recordLock);
    writer.WriteRow(state, RowSource(), *m_clock, m_failures);
}

// The replay pump's rows (every 100 ms of replay time, on its dispatch thread): a record state of their own,
// so they never mix with the save mode's files.
void CServerDlg::WriteRecordTxt()
{
    WriteTextRow(m_replayRecord, m_replayWriter);
}

// Uses m_record, the same state as the text rows of save mode 0; WriteSaveModeRow picks one of the
// two writers for it.
void CServerDlg::WriteRecordCsv()
{
    WriteTextRow(m_record, m_csvWriter);
}

void CServerDlg::WriteRecordXls(uint32_t flush)
{
    os::LockHolder hold(m_recordLock);
    m_xls->WriteRow(flush != 0, RowSource(), *m_clock, m_failures);
}

// Writes one row with the writer of the current save mode; a mode above 4 writes nothing. The
// writers take m_recordLock themselves, so it is not held here.
void CServerDlg::WriteSaveModeRow()
{
    switch (m_saveMode) {
    case 0:
        WriteTextRow(m_record, m_textWriter);
        break;
    case 1:
        WriteRecordFeyn();
        break;
    case 2:
        WriteRecordHn();
        break;
    case 3:
        // Asks for a flush on every tenth row: counters 0, 10 and 20 pass 1, those between pass 0.
        WriteRecordXls(m_xls->RowCounter() % 10 == 0 ? 1 : 0);
        break;
    case 4:
        WriteRecordCsv();
        break;
    default:
        break;
    }
}

void CServerDlg::LoadCustomStoreConfig(const char* path)
{
    m_customStore.Load(path, English());
}

void CServerDlg::WriteRecordFeyn()
{
    os::LockHolder hold(m_recordLock);
    m_feynWriter.WriteRow(m_customStore, m_barCode.Linked != 0, m_barCode.ScannedCode, RowSource(), m_failures);
}

void CServerDlg::WriteRecordHn()
{
    os::LockHolder hold(m_recordLock);
    m_hnWriter.WriteRow(RowSource(), *m_clock, m_failures);
}

// The place is copied under the lock and saved after its release, so the disk access does not hold
// up a writer on another thread.
void CServerDlg::SaveRecordFileInfo()
{
    RecordFileInfoRecord place;
    {
        os::LockHolder hold(m_recordLock);
        place = m_hnWriter.Place(m_address);
    }
    place.Save(kRecordFileInfo);
}

// The main page is told whether or not the code could be filled in; the result only goes back to
// the caller.
bool CServerDlg::SendMaterialCode(const std::string& code)
{
    const bool filled = m_barCode.SendMaterialCode(m_engine, code);
    if (m_pages && m_mainPagePresent)
        m_pages->SetMainPageRtc();
    return filled;
}

bool CServerDlg::SendBatteryCode(const std::string& code)
{
    const bool filled = m_barCode.SendBatteryCode(m_engine, code);
    if (m_pages && m_mainPagePresent)
        m_pages->SetMainPageRtc();
    return filled;
}

void CServerDlg::CheckBarCodeEcho()
{
    m_barCode.CheckBarCodeEcho(m_engine);
}

// The engine's lock is held for the whole look-up, so the table cannot be changed by another
// holder of that lock between finding the signal and reading it.
uint32_t CServerDlg::GetSignalInt(const char* name)
{
    os::LockHolder hold(m_engine.lock);
    return CSignalReaders::GetSignalInt(m_engine, name);
}

double CServerDlg::GetSignalDouble(const char* name)
{
    os::LockHolder hold(m_engine.lock);
    return CSignalReaders::GetSignalDouble(m_engine, name);
}

bool CServerDlg::HasDuplicatePageOrder(const uint8_t order[5])
{
    return CSystemFiles::HasDuplicatePageOrder(order);
}

// The texts are taken out under the lock but shown after its release. A message may stay open as
// long as the user likes, and until then a writer on another thread would have to wait.
void CServerDlg::ShowRecordFailures()
{
    std::vector<std::string> messages;
    {
        os::LockHolder hold(m_recordLock);
        messages = m_failures.Take();
    }
    for (const std::string& text : messages)
        os::ShowMessage(text.c_str(), Pick("错误提示", "tips"));
}

void CServerDlg::LoadStorageCapacity(const char* path)
{
    CSystemFiles::ReadStorageCapacity(path, m_storageLimit);
}

// Gathers the names of the record files still in use, so that Enforce knows them, and releases the
// lock before Enforce works on the folder.
void CServerDlg::EnforceStorageCapacity()
{
    CRecordStorage::Held held;
    {
        os::LockHolder hold(m_recordLock);
        // Only the bare names go into the set: "a/b.txt" becomes "b.txt". For a path without a
        // separator find_last_of gives npos, and npos + 1 is 0, so the whole string is kept.
        for (const CRecordState* state : {&m_record, &m_replayRecord, &m_feynWriter.State(), &m_hnWriter.State()})
            for (const std::string& path : {state->name, state->previousName})
                if (!path.empty() && state->Holds(path))
                    held.insert(path.substr(path.find_last_of("/\\") + 1));
        if (!m_xls->FileName().empty())
            held.insert(m_xls->FileName().substr(m_xls->FileName().find_last_of("/\\") + 1));
        if (m_cellInfo && !m_cellInfo->FileName().empty())
            held.insert(m_cellInfo->FileName().substr(m_cellInfo->FileName().find_last_of("/\\") + 1));
    }
    CRecordStorage::Enforce(CRecordFolder::kData, m_storageLimit, held);
}

// Mode 0 makes a new workbook and reports a failure at once; another mode adds a sample, making
// the workbook first if there is none. m_cellInfo is emptied again when Create fails, so a set
// pointer means that Create succeeded, and the next sample tries anew. Outside mode 0 the result
// is TRUE even when no workbook could be made.
BOOL CServerDlg::ExportCellInfo(uint8_t mode)
{
    os::LockHolder hold(m_recordLock);
    if (mode == 0) {
        m_cellInfo.reset(new CCellInfoExport);
        if (!m_cellInfo->Create(*m_clock, m_failures)) {
            m_cellInfo.reset();
            os::ShowMessage("Failed to create worksheet", "Tips");
            return FALSE;
        }
        return TRUE;
    }
    // Without the workbook of the set-up (a bar of all thirteen buttons) the first sample makes it.
    if (!m_cellInfo) {
        m_cellInfo.reset(new CCellInfoExport);
        if (!m_cellInfo->Create(*m_clock, m_failures)) {
            m_cellInfo.reset();
            return TRUE;
        }
    }
    m_cellInfo->AddSample(&m_engine, English(), m_failures);
    return TRUE;
}

// Like WriteAlarmRecords, it hands over null when no alarms are configured, so the recorder must
// accept a null list.
void CServerDlg::WriteWarnInfoFile()
{
    os::LockHolder hold(m_recordLock);
    m_alarmRecorder.WriteWarnInfoFile(m_alarms.Empty() ? nullptr : &m_alarms, &m_engine, *m_clock, m_failures);
}

void CServerDlg::WriteAlarmRecords()
{
    os::LockHolder hold(m_recordLock);
    m_alarmRecorder.WriteAlarmRecords(m_alarms.Empty() ? nullptr : &m_alarms, &m_engine, English(), *m_clock,
                                      m_failures);
}

// Runs on each kTimerSend tick, the periodic frames before the single ones.
void CServerDlg::SendChannelFrames()
{
    m_engine.SendPeriodic();
    m_engine.SendSingleFrames();
}

// Only starts the write. Its outcome is collected by m_buttons.Check on kTimerButtons, which runs
// once a second and shows the texts.
bool CServerDlg::StartParameterWrite(uint32_t buttonId, const char* editText)
{
    return m_buttons.Start(&m_engine, buttonId, editText);
}


// ---- messages -----------------------------------------------------------------------------------------------

BOOL CServerDlg::PreTranslateMessage(MSG* msg)
{
    // In a dialog Enter and Escape would become IDOK and IDCANCEL, and Space would press the
    // focused button, so these three key presses are swallowed first. The accelerators come next,
    // ahead of the base class, whose dialog handling could otherwise use up the keys.
    if (msg->message == WM_KEYDOWN &&
        (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE || msg->wParam == VK_SPACE))
        return TRUE;
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST)
        if (m_accelerators.Translate(m_hWnd, msg))
            return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

// Three of the timers are stopped while their handler runs and started again afterwards. A message
// box shown from a handler goes on dispatching messages, and a timer left running would enter the
// same handler again beneath it. It also means that their period counts from the end of the work,
// not from its start.
void CServerDlg::OnTimer(UINT_PTR id)
{
    switch (id) {
    case kTimerTimeouts:
        m_engine.CheckTimeouts();
        // Frames drained on the replay's thread leave their warnings for the GUI thread.
        m_engine.ShowIncompleteWarnings();
        break;
    case kTimerButtons: {
        std::vector<std::string> results;
        // Check gathers its texts before the first one is shown, so a message left open cannot
        // interrupt it halfway.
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
        EnforceStorageCapacity();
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

// Runs the deferred closes of the four record states, then follows a pending DTU reset. The answer
// is looked for on ticks 1 to 9 after the command; the tenth reports failure without another look.
// Success and failure both clear m_resetPending and switch off the sending of DTUC_ResetInfo, so
// the command does not go on being sent.
void CServerDlg::OnTimer3()
{
    {
        os::LockHolder hold(m_recordLock);
        m_record.DeferredClose();
        m_replayRecord.DeferredClose();
        m_feynWriter.State().DeferredClose();
        m_hnWriter.State().DeferredClose();
    }
    if (m_resetPending) {
        ++m_resetCounter;
        if (m_resetCounter >= 10) {
            m_resetPending = 0;
            m_resetCounter = 0;
            theCommonFunc.SetChannelSendEnable(&m_engine, "DTUC_ResetInfo", 0);
            os::ShowMessage(Pick("复位失败.", "Reset Failed."), CCommonFunc::MessageCaption());
        } else {
            uint32_t answer = 0;
            theCommonFunc.GetUnsigned(&m_engine, "DTUS_Reset", answer);
            if (answer == (uint32_t)kDtuResetCode) {
                m_resetPending = 0;
                m_resetCounter = 0;
                theCommonFunc.SetChannelSendEnable(&m_engine, "DTUC_ResetInfo", 0);
                os::ShowMessage(Pick("复位成功.", "Reset succeed."), CCommonFunc::MessageCaption());
            }
        }
    }
    ShowRecordFailures();
}

// Both alarm writers run before ShowRecordFailures, so what they could not write is reported
// within the same tick. Nothing here looks at m_ready: clock, alarms, display pages and the
// silence watch keep running while the user edits tab pages.
void CServerDlg::OnTimer4()
{
    UpdateStatusBarClock();
    WriteWarnInfoFile();
    WriteAlarmRecords();
    ShowRecordFailures();
    for (int k = 0; k < m_displayPageCount && m_pages; ++k)
        m_pages->RefreshDisplayPage(k);
    WatchSilence();
}

// m_silence counts the ticks since the last frame. Testing for exactly 50 makes the clearing
// happen once in each gap: ticks 51 and later pass it by, and only a new frame, which sets the
// count to 0, arms it again. Only receiving channels are marked as not valid; sending channels
// keep their state.
void CServerDlg::WatchSilence()
{
    // The cap keeps the count from ever wrapping round and meeting 50 a second time in one long
    // silence.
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

// The prompt's own result is not read; PageUnlock is asked again after it, so the page opens only
// if it has really been unlocked. On refusal the tab goes back to m_selectedTab. SetCurSel sends
// no TCN_SELCHANGE, so this handler is not entered again, and the page on show needs no change
// because none was switched yet.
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
    // The layout-4 page shown, by its own index: with another kind of page before the customer pages a
    // tab index would name a hidden page, whose combos would then overwrite the operator's choices.
    if (m_toolSettings.CustomerLayout == 4 && n >= 0 && n < (int)m_slots.size() && m_pages &&
        m_slots[n].Kind == kCustomerPages && m_slots[n].Index <= 2)
        m_pages->SetLayout4ShownPage(m_slots[n].Index);
    for (int t = 0; t < (int)m_slots.size(); ++t) {
        const PageSlot& slot = m_slots[t];
        if (slot.Place == kPageOrderPlaces - 1 && slot.Kind == kTabPages && m_engine.hideTabPages) {
            m_tab.SetCurSel(m_confirmedTab);
            return;
        }
        // Tab n and slot n belong together, so comparing t with n shows the chosen page and hides
        // the others. The page is sized again first, from the tab control's present client area.
        slot.Window->MoveWindow(rect.left, rect.top, rect.Width(), rect.Height());
        slot.Window->ShowWindow(t == n ? SW_SHOW : SW_HIDE);
        if (t == n && slot.Kind == kMainPage && m_pages)
            m_pages->DrawMainPicture();
    }
    m_confirmedTab = (uint8_t)n;
}

// The item's caption tells which step comes next. Going into editing, m_ready is cleared before
// the pages change mode, so no refresh writes over a value being typed. Coming back, the edits of
// a page are applied before it leaves edit mode, and m_ready is set only after the last page.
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

// CPaintDC must be made whatever is drawn: it marks the area as painted, and without it Windows
// would keep sending WM_PAINT.
void CServerDlg::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    BitmapBackground::Stretch(&dc, IDB_SERVER_BACKGROUND, 0, 0, client.Width(), client.Height());
}

HBRUSH CServerDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

// Closes the current save-mode files under the lock before the window goes. DestroyWindow then
// leads to PostNcDestroy and the destructor, which closes what is left, the replay record among
// it.
void CServerDlg::OnClose()
{
    {
        os::LockHolder hold(m_recordLock);
        m_record.CloseCurrent();
        m_feynWriter.State().CloseCurrent();
        m_hnWriter.State().CloseCurrent();
    }
    DestroyWindow();
}

// ---- commands -----------------------------------------------------------------------------------------------

bool CServerDlg::HasRight(uint8_t bit)
{
    // bit is a mask, not a number: the callers pass 1 for the relay panel, 2 for the page
    // passwords and 4 for the chart. The refusal is shown here, so a caller only has to return.
    if (PelloranApp().Rights.OtherPageRights & bit)
        return true;
    os::ShowMessage(Pick("该用户无此权限！", "This user does not have this permission！"), Pick("提示", "tips"));
    return false;
}

// Panels are remembered by window handle, not by object pointer, because a panel such as
// CRelayControl deletes itself when its window closes and a pointer would then dangle. A handle
// that no longer fits is forgotten, so the next command opens a new panel.
CWnd* CServerDlg::OpenPanel(int panel)
{
    if (panel < 0 || panel >= kPanels || !m_panels[panel])
        return nullptr;
    HWND hwnd = m_panels[panel];
    // Only this window's own panel, still alive: a window of another instance with the same title, or a
    // handle reused after the panel went, is never taken for it.
    if (!::IsWindow(hwnd) || ::GetWindow(hwnd, GW_OWNER) != m_hWnd || !CWnd::FromHandlePermanent(hwnd)) {
        m_panels[panel] = NULL;
        return nullptr;
    }
    return CWnd::FromHandlePermanent(hwnd);
}

// True means that the panel has been brought to the front and the caller has nothing left to do.
// The caption must equal the title asked for, so a panel that was opened under the other
// language's title does not count.
bool CServerDlg::ShowOpenPanel(int panel, const char* title)
{
    CWnd* open = OpenPanel(panel);
    if (!open)
        return false;
    CString text;
    open->GetWindowText(text);
    if (text != title)
        return false;
    open->ShowWindow(SW_SHOW);
    open->SetForegroundWindow();
    return true;
}

void CServerDlg::KeepPanel(int panel, CWnd* window)
{
    m_panels[panel] = window ? window->m_hWnd : NULL;
}

// The channel manager is set before Create, so it is there when the dialog's own set-up runs.
// Passing this window as the parent also makes it the owner that OpenPanel looks for.
void CServerDlg::OnQueryAlarm()
{
    const char* title = CAlarmDlg::Title(English());
    if (ShowOpenPanel(kPanelAlarm, title))
        return;
    CAlarmDlg* viewer = new CAlarmDlg(NULL);
    viewer->SetChannelManager(&m_engine);
    if (!viewer->Create(IDD_ALARM_DIALOG, this)) {
        delete viewer;
        return;
    }
    viewer->SetWindowText(title);
    viewer->ShowWindow(SW_SHOW);
    KeepPanel(kPanelAlarm, viewer);
}

void CServerDlg::OnSetPagePassword()
{
    if (!HasRight(2))
        return;
    const char* title = CPasswordSet::Title(English());
    if (ShowOpenPanel(kPanelPagePassword, title))
        return;
    CPasswordSet* editor = new CPasswordSet(NULL);
    if (!editor->Create(IDD_PASSWORD_SET, this)) {
        delete editor;
        return;
    }
    editor->SetWindowText(title);
    // Passwords go by tab number, so the count covers all kinds of pages: 2 customer, 1 main, 3
    // control, 1 display and 4 tab pages give 11.
    editor->SetPageCount((unsigned char)(m_customerPageCount + m_mainPagePresent + m_controlPageCount +
                                         m_displayPageCount + m_tabPageCount));
    editor->ShowWindow(SW_SHOW);
    KeepPanel(kPanelPagePassword, editor);
}

void CServerDlg::OnChart()
{
    if (!HasRight(4))
        return;
    // Read only: the chart window reads its configuration and writes nothing to it.
    FILE* f = m_chartConfigPath.empty() ? nullptr : fopen(m_chartConfigPath.c_str(), "rb");
    // An empty path counts as a file that cannot be opened.
    if (!f) {
        os::ShowMessage(Pick("图表配置文件打开失败！", "Configuration file open failed \x7F chart！"),
                        Pick("提示", "tips"));
        return;
    }
    fclose(f);
    // The chart control is the program's own: nothing is copied or registered.
    const char* title = Pick("图表", "Chart");
    if (ShowOpenPanel(kPanelChart, title))
        return;
    CWnd* chart = m_pages ? m_pages->CreateChartWindow(this, m_chartConfigPath.c_str()) : nullptr;
    if (!chart)
        return;  // no chart window in this program
    chart->SetWindowText(title);
    chart->ShowWindow(SW_SHOW);
    KeepPanel(kPanelChart, chart);
}

// The common last step of several tool commands. It takes a dialog made with new whose data
// sources are already set, and deletes it if its window cannot be made. Otherwise only the window
// handle is kept, for ShowOpenPanel to find at the next command.
bool CServerDlg::ShowNewPanel(int panel, CDialog* dialog, UINT templateId, const char* title, bool centre)
{
    if (!dialog->Create(templateId, this)) {
        delete dialog;
        return false;
    }
    if (centre)
        dialog->CenterWindow();
    dialog->SetWindowText(title);
    dialog->ShowWindow(SW_SHOW);
    KeepPanel(panel, dialog);
    return true;
}

void CServerDlg::OnRelayControl()
{
    if (!HasRight(1))
        return;
    const char* title = CRelayControl::Title(English());
    if (ShowOpenPanel(kPanelRelay, title))
        return;
    CRelayControl* relay = new CRelayControl(NULL);
    relay->SetSource(&m_engine, m_relayConfigPath, m_linkListPath);
    // Centring is not asked for, because the relay panel works out its own size and position in
    // OnInitDialog.
    ShowNewPanel(kPanelRelay, relay, IDD_RELAY_CONTROL, title, false);
}

void CServerDlg::OnDcsTool()
{
    const char* title = CDcsDlg::Title(English());
    if (ShowOpenPanel(kPanelDcs, title))
        return;
    CDcsDlg* dcs = new CDcsDlg(NULL);
    dcs->SetChannelManager(&m_engine);
    ShowNewPanel(kPanelDcs, dcs, IDD_DCS, title, true);
}

void CServerDlg::OnBarCodeSet()
{
    const char* title = CBarCodeDlg::Title(English());
    if (ShowOpenPanel(kPanelBarCode, title))
        return;
    CBarCodeDlg* barCode = new CBarCodeDlg(NULL);
    barCode->SetChannelManager(&m_engine);
    barCode->SetDeviceWindow(this);
    ShowNewPanel(kPanelBarCode, barCode, IDD_BARCODE, title, true);
}

void CServerDlg::OnViewSpeed()
{
    const char* title = CVehicleSpeedDlg::Title(English());
    if (ShowOpenPanel(kPanelSpeed, title))
        return;
    CVehicleSpeedDlg* speed = new CVehicleSpeedDlg(NULL);
    speed->SetChannelManager(&m_engine);
    ShowNewPanel(kPanelSpeed, speed, IDD_VEHICLE_SPEED, title, true);
}

// Reads the text of the bar button at `position`; when it is `first` it becomes `second` and the reverse.
// False (nothing changed) for any other text.
bool CServerDlg::ToggleButtonText(int position, const char* first, const char* second, bool* nowSecond)
{
    // The caption itself holds the state of the switch, so both strings must equal the shown ones
    // exactly, leading blanks included. A caption in the other language matches neither string and
    // is left alone.
    const CString text = m_toolBar.GetButtonText(position);
    if (text == first) {
        m_toolBar.SetButtonText(position, second);
        *nowSecond = true;
    } else if (text == second) {
        m_toolBar.SetButtonText(position, first);
        *nowSecond = false;
    } else {
        return false;
    }
    SetToolButton(position);
    return true;
}

// After a text change the button gets its command, style and image again and the bar its sizes.
void CServerDlg::SetToolButton(int position)
{
    UINT id, style;
    int image;
    // The command id is read back so that it can be written again unchanged; style and image
    // number are set as CreateToolBar set them, the image being the button's position.
    m_toolBar.GetButtonInfo(position, id, style, image);
    m_toolBar.SetButtonInfo(position, id, TBSTYLE_BUTTON, position);
    m_toolBar.SetSizes(CSize(110, 34), CSize(100, 1));
}

void CServerDlg::OnToolObtainState()
{
    if (m_engine.hideTabPages)
        return;
    bool on = false;
    const bool changed = English() ? ToggleButtonText(m_buttonPositions[0], "     ObtainState", "    StopState", &on)
                                   : ToggleButtonText(m_buttonPositions[0], "获取状态", "停止获取", &on);
    // The links of the first control configuration follow the new caption: 1 when it now offers to
    // stop, 0 when it offers to start. If the caption was not recognised they stay as they are.
    if (changed)
        m_controlConfigs[0].SetAllLinksEnabled(on ? 1 : 0);
}

void CServerDlg::OnObtainState()
{
    CString text;
    m_obtainStateButton.GetWindowText(text);
    const char* start = Pick("获取状态", "     ObtainState");
    const char* stop = Pick("停止获取", "    StopObtain");
    if (text == start) {
        m_obtainStateButton.SetWindowText(stop);
        m_controlConfigs[0].SetAllLinksEnabled(1);
    } else if (text == stop) {
        m_obtainStateButton.SetWindowText(start);
        m_controlConfigs[0].SetAllLinksEnabled(0);
    }
}

void CServerDlg::OnToolStartEditing()
{
    if (m_engine.hideTabPages)
        return;
    const int position = m_buttonPositions[1];
    const char* start = Pick("启动编辑", "    StartEditing");
    // A caption other than the start text counts as editing in progress, so this click then
    // finishes it.
    const bool starting = m_toolBar.GetButtonText(position) == start;
    m_toolBar.SetButtonText(position, starting ? Pick("编辑完成", "      EditCompleted") : start);
    SetToolButton(position);
    // No refresh or record row while the values are edited.
    if (starting)
        m_ready = 0;
    for (int k = 0; k < m_tabPageCount; ++k) {
        if (m_pages) {
            if (!starting)
                m_pages->ApplyTabPageEdits(k);
            m_pages->SetTabPageEditMode(k, starting ? 1 : 0);
        }
        // A tab page's slot is looked up by kind and index, because its tab number depends on the
        // page order. The redraw is immediate, so the page shows its new mode before the next one
        // is handled.
        for (const PageSlot& slot : m_slots)
            if (slot.Kind == kTabPages && slot.Index == k && slot.Window->m_hWnd)
                slot.Window->RedrawWindow(NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    }
    if (!starting)
        m_ready = 1;
}

void CServerDlg::OnStartEditingButton()
{
    CString text;
    m_startEditingButton.GetWindowText(text);
    const char* start = Pick("启动编辑", "StartEditing");
    const bool starting = text == start;
    m_startEditingButton.SetWindowText(starting ? Pick("编辑完成", "EditCompleted") : start);
    if (starting)
        m_ready = 0;
    // The edits are applied while the page is still in edit mode, and m_ready stays 0 until all
    // pages are done, so no refresh can replace a typed value before it is taken over.
    for (int k = 0; k < m_tabPageCount && m_pages; ++k) {
        if (!starting)
            m_pages->ApplyTabPageEdits(k);
        m_pages->SetTabPageEditMode(k, starting ? 1 : 0);
    }
    if (!starting)
        m_ready = 1;
}

void CServerDlg::OnSimulateMaster()
{
    bool stopText = false;
    const bool changed =
        English() ? ToggleButtonText(m_buttonPositions[2], "      StartSimu", "      StopSimu", &stopText)
                  : ToggleButtonText(m_buttonPositions[2], "      开启模拟主控", "      停止模拟主控", &stopText);
    // stopText is true when the button now offers to stop, which means the simulated master has to
    // run.
    if (changed && m_pages)
        m_pages->SetSimulatedMaster(stopText ? 1 : 0);
}

// Saving by hand is possible only while the automatic period is 0. The first click that passes
// this test writes two rows and each later one a single row; a refused click does not use up the
// first. Only save modes 0 and 2 write here, and in the others the click adds no row.
void CServerDlg::OnTriggerSave()
{
    if (m_autoSavePeriod != 0) {
        os::ShowMessage(Pick("自动保存周期设置为0，才能启动触发保存模式！",
                             "Auto save cycle set to 0 to start triggering save mode！"),
                        CCommonFunc::MessageCaption());
        return;
    }
    const int rows = m_firstTrigger ? 2 : 1;
    m_firstTrigger = 0;
    for (int i = 0; i < rows; ++i) {
        if (m_saveMode == 0)
            WriteTextRow(m_record, m_textWriter);
        else if (m_saveMode == 2)
            WriteRecordHn();
    }
    ShowRecordFailures();
}

void CServerDlg::OnDtuReset()
{
    {
        // The lock keeps the enabling of the channel and the setting of its value together for
        // other users of the table that take the same lock.
        os::LockHolder hold(m_engine.lock);
        for (uint32_t i = 0; i < m_engine.channelCount; ++i) {
            ChannelRecord& c = m_engine.channels[i];
            // Comparing over the size of the field also works for a name that fills it without a
            // closing zero.
            if (strncmp(c.name, "DTUC_ResetInfo", sizeof c.name) == 0) {
                c.sendEnable = 1;
                // lastSignal is inclusive; the second test keeps the loop inside the table even if
                // a channel's range runs past its end.
                for (uint32_t s = c.firstSignal; s <= c.lastSignal && s < m_engine.signalCount; ++s)
                    if (strncmp(m_engine.signals[s].name, "DTUC_Reset", sizeof m_engine.signals[s].name) == 0) {
                        m_engine.signals[s].value = (uint32_t)kDtuResetCode;
                        break;
                    }
            } else if (strncmp(c.name, "DTUS_ResetInfo", sizeof c.name) == 0) {
                c.sendEnable = 1;
            }
        }
    }
    // OnTimer3 takes over from here. A second click sets the counter back to 0, so the wait of
    // about ten seconds begins again.
    m_resetPending = 1;
    m_resetCounter = 0;
}

// The failures are shown after ExportCellInfo has released the lock, which ShowRecordFailures
// takes again for itself.
void CServerDlg::OnSaveCellInfo()
{
    ExportCellInfo(1);
    ShowRecordFailures();
}
