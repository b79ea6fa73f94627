/*
 * Runs the launcher dialog: it starts one frame source (CAN adapter, serial port or replay files)
 * and opens the device and tool windows that work on it. Both live sources fill the ring in
 * m_road, which timers on the window thread pump, while separate threads send frames, feed the
 * upgrade tool and play a replay. The tool windows sit in m_tools, which SetToolSlot changes under
 * ToolWindowLock because those threads read it. Stopping follows one order: a thread ends before
 * the window or source it calls goes. The choices come from the last-set record at start and
 * return to it in OnClose.
 */
#include "pelloran/shell/pellorandlg.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include <commdlg.h>

#include "pelloran/shell/aboutdlg.h"
#include "pelloran/shell/globalpararecord.h"
#include "pelloran/shell/instancecounter.h"
#include "pelloran/pelloranapp.h"
#include "pelloran/resource.h"
#include "pelloran/sources/sentmessagewait.h"
#include "pelloran/engine/commonfunc.h"
#include "pelloran/engine/mainchannelconfig.h"
#include "pelloran/sources/serialportlist.h"
#include "pelloran/shell/shelllook.h"
#include "pelloran/sources/sourcemessage.h"
#include "skinui/imageex.h"
#include "skinui/rendermanager.h"
#include "pelloran/shell/titlenamefile.h"

IMPLEMENT_DYNAMIC(CPelloranDlg, CSkinDialog)

BEGIN_MESSAGE_MAP(CPelloranDlg, CSkinDialog)
    ON_WM_CLOSE()
    ON_WM_SYSCOMMAND()
    ON_WM_CTLCOLOR()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_QUERYDRAGICON()
    ON_BN_CLICKED(IDC_BTN_MINIMIZE, &CPelloranDlg::OnMinimize)
    ON_BN_CLICKED(IDC_START_STOP, &CPelloranDlg::OnStartStop)
    ON_BN_CLICKED(IDC_ROW_SHOW0, &CPelloranDlg::OnShowDevice1)
    ON_BN_CLICKED(IDC_ROW_SHOW0 + 1, &CPelloranDlg::OnShowDevice2)
    ON_BN_CLICKED(IDC_ROW_SHOW0 + 2, &CPelloranDlg::OnShowDevice3)
    ON_BN_CLICKED(IDC_SRC_CAN, &CPelloranDlg::OnSourceCan)
    ON_BN_CLICKED(IDC_SRC_SERIAL, &CPelloranDlg::OnSourceSerial)
    ON_BN_CLICKED(IDC_SRC_FILE, &CPelloranDlg::OnSourceFile)
    ON_BN_CLICKED(IDC_ONLY_ONE, &CPelloranDlg::OnOnlyOneDevice)
    ON_BN_CLICKED(IDC_EN_CRC, &CPelloranDlg::OnEnableCrc)
    ON_CBN_SELCHANGE(IDC_SAVE_MODE, &CPelloranDlg::OnSaveModeChange)
    ON_BN_CLICKED(IDC_START_UPGRADE, &CPelloranDlg::OnStartUpgrade)
    ON_BN_CLICKED(IDC_TAB_CONFIG, &CPelloranDlg::OnTabDisplayConfig)
    ON_CBN_DROPDOWN(IDC_COM_PORT, &CPelloranDlg::OnComPortDropDown)
    ON_CBN_DROPDOWN(IDC_SYSTEM, &CPelloranDlg::OnSystemDropDown)
    ON_BN_CLICKED(IDC_DEVICE_INDEX, &CPelloranDlg::OnNoAction)
    ON_CBN_SELCHANGE(IDC_SYSTEM, &CPelloranDlg::OnNoAction)
    ON_BN_CLICKED(IDC_ROW_CHECK0, &CPelloranDlg::OnNoAction)
    ON_CBN_DROPDOWN(IDC_BIT_RATE, &CPelloranDlg::OnNoAction)
    ON_BN_CLICKED(IDC_START_TOOL, &CPelloranDlg::OnStartTool)
    ON_BN_CLICKED(IDC_BROWSE, &CPelloranDlg::OnBrowseReplayFile)
    ON_WM_TIMER()
    ON_MESSAGE(DEVICE_REFRESH_MESSAGE, &CPelloranDlg::OnRefreshDeviceWindow)
END_MESSAGE_MAP()

ILauncherWindows* CPelloranDlg::s_windows = NULL;

namespace {

// The position in this list is what "lastset.bin" stores and what SetAdapterSelection receives, so
// a new type belongs at the end; a changed order would give stored settings another meaning.
const char* const kAdapterTypes[] = {"USBCAN_II", "USBCAN_I", "CANalyst-II", "USBCAN_2E_U", "USBCAN_E_U"};

// An index past the end, such as a stored 255, makes CB_SETCURSEL clear the selection, so the box
// is left blank.
void Select(CComboBox& box, int index)
{
    box.SendMessage(CB_SETCURSEL, (WPARAM)index, 0);
}

// For code that needs a usable index: no selection gives CB_ERR (-1), which becomes the first
// entry. SelectionByte and SelectedSystem keep the difference.
int Selection(CComboBox& box)
{
    const int sel = (int)box.SendMessage(CB_GETCURSEL, 0, 0);
    return sel < 0 ? 0 : sel;
}

// The selection's low byte, as "lastset.bin" keeps it (no selection: 0xFF).
uint8_t SelectionByte(CComboBox& box)
{
    return (uint8_t)(int)box.SendMessage(CB_GETCURSEL, 0, 0);
}

}  // namespace

// m_can and m_serial both get m_road.Ring, and m_serial also m_port. Members are built in the
// order the class declares them, not in the order of this list, so m_road and m_port belong ahead
// of the sources there.
CPelloranDlg::CPelloranDlg(CWnd* parent)
    : CSkinDialog(IDD_PELLORAN_DIALOG, parent),
      m_background(NULL),
      m_instanceNumber(0),
      m_source(0),
      m_crc(false),
      m_initialised(false),
      m_replayPath("E:\\snatch.bin"),
      m_can(m_road.Ring),
      m_serial(m_port, m_road.Ring),
      m_running(false),
      m_chosenTool(0),
      m_runningTool(0),
      m_toolRunning(false),
      m_upgradeByButton(false),
      m_producers(PelloranApp().ToolWindowLock, PelloranApp().ToolWindowState)
{
    m_size = CSize(800, 530);
    m_roundCorner = CSize(2, 2);
    m_icon = ::LoadIconA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDR_MAINFRAME));
    for (int i = 0; i < kRows; ++i) {
        // The control IDs of a row follow from its number: row 2 uses IDC_ROW_ADDRESS0 + 2,
        // IDC_ROW_CHECK0 + 2 and IDC_ROW_SHOW0 + 2. The resource IDs must leave room for kRows
        // consecutive values in each of the three ranges.
        m_addressEdits[i] = IDC_ROW_ADDRESS0 + i;
        m_rowChecks[i] = IDC_ROW_CHECK0 + i;
        m_showButtons[i] = IDC_ROW_SHOW0 + i;
        // An empty title marks a row without a device window; RowWindowExists, DeviceWindowExists
        // and CloseDeviceWindow test the first character.
        m_rowTitles[i][0] = 0;
    }
}

CPelloranDlg::~CPelloranDlg()
{
    // The close has ended the tools; a launcher that goes without it leaves no upgrade or flash-history
    // window behind (a window that closed itself is gone already: only its word says so).
    // The threads that call into the tools end first (the send thread's producers are members of ours).
    m_send.Stop();
    m_toolFeed.Stop();
    for (int tool : {(int)CPelloranApp::kToolUpgrade, (int)CPelloranApp::kToolFlashHistory}) {
        CWnd* window = m_tools[tool].Window;
        // The slot is emptied before the window is destroyed, so a lookup in m_tools no longer
        // finds the pointer while the window goes down.
        SetToolSlot(tool, ToolWindow());
        uint32_t& state = PelloranApp().ToolWindowState[tool];
        if (window && state != CPelloranApp::kToolDestroyed)
            window->DestroyWindow();
        if (window)
            state = CPelloranApp::kToolDestroyed;
    }
    // NULL when the picture could not be loaded, which delete accepts.
    delete m_background;
}

void CPelloranDlg::DoDataExchange(CDataExchange* dx)
{
    CSkinDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_SRC_CAN, m_radioCan);
    DDX_Control(dx, IDC_SRC_SERIAL, m_radioSerial);
    DDX_Control(dx, IDC_SRC_FILE, m_radioFile);
    DDX_Control(dx, IDC_ONLY_ONE, m_onlyOne);
    DDX_Control(dx, IDC_EN_CRC, m_enCrc);
    DDX_Control(dx, IDC_START_STOP, m_startButton);
    // The enter button is simply row 0's show button. The show buttons of the other rows are plain
    // windows from CreateHiddenRows and have no member.
    DDX_Control(dx, IDC_ROW_SHOW0, m_enterButton);
    DDX_Control(dx, IDC_BROWSE, m_browse);
    DDX_Control(dx, IDC_START_TOOL, m_startTool);
    DDX_Control(dx, IDC_START_UPGRADE, m_startUpgrade);
    DDX_Control(dx, IDC_TAB_CONFIG, m_tabConfig);
    DDX_Control(dx, IDC_CAN_CHANNEL, m_canChannel);
    DDX_Control(dx, IDC_BIT_RATE, m_bitRate);
    DDX_Control(dx, IDC_ADAPTER, m_adapter);
    DDX_Control(dx, IDC_DEVICE_INDEX, m_deviceIndex);
    DDX_Control(dx, IDC_COM_PORT, m_comPort);
    DDX_Control(dx, IDC_SYSTEM, m_system);
    DDX_Control(dx, IDC_SAVE_MODE, m_saveMode);
    DDX_Control(dx, IDC_TOOL, m_tool);
}

BOOL CPelloranDlg::OnInitDialog()
{
    // The base call attaches the skinned controls through DoDataExchange, so it has to run before
    // SkinControls and FillLists use them.
    CSkinDialog::OnInitDialog();
    // With FALSE Windows returns this window's own copy of the system menu, which may be extended
    // without touching other windows.
    HMENU sysMenu = ::GetSystemMenu(m_hWnd, FALSE);
    if (sysMenu) {
        CString about;
        about.LoadString(IDS_ABOUTBOX);
        ::AppendMenuA(sysMenu, MF_SEPARATOR, 0, NULL);
        ::AppendMenuA(sysMenu, MF_STRING, IDM_ABOUTBOX, about);
    }
    SetIcon(m_icon, TRUE);
    SetIcon(m_icon, FALSE);

    CPelloranApp& app = PelloranApp();
    // Loaded before the first text is chosen, since the title, the pictures and the lists below
    // all depend on the language read here.
    GlobalPara().Load(app.Paths.Work(ShellPaths::kGlobalPara));
    const bool english = GlobalPara().English();

    // The number is needed for the title in the next step and later for the titles of the device
    // windows. OnClose gives it back.
    m_instanceNumber = InstanceCounter(app.Paths.CounterFile).TakeInstanceNumber(m_probe);
    SetWindowText(InstanceCounter::LauncherTitle(m_instanceNumber, english).c_str());

    SkinControls(english);

    TitleNameFile titles;
    // When the file cannot be loaded, the product title keeps the value it already had, and that
    // value is shown as the welcome text.
    if (titles.Load(app.Paths.Work(ShellPaths::kTitleName))) {
        app.ProductTitle = titles.Welcome().c_str();
        if (titles.HasDeviceTitle())
            m_deviceTitle = titles.DeviceTitle().c_str();
    }
    SetDlgItemText(IDC_WELCOME, app.ProductTitle);

    static const int kGroups[] = {IDC_GROUP_SOURCE, IDC_GROUP_SYSTEM, IDC_GROUP_TOOL};
    for (int id : kGroups)
        ::ShowWindow(::GetDlgItem(m_hWnd, id), SW_HIDE);
    // The hidden rows must exist before ApplyLastSet, which sets the check box and address of
    // every row by control ID; a missing control would just be skipped.
    CreateHiddenRows();
    m_systems.Load(app.Paths.Work(ShellPaths::kServerConfig), english);
    // The lists are filled before ApplyLastSet, because selecting an index in an empty list
    // selects nothing.
    FillLists(english);
    // Starting from a fresh record means that whatever Load does not fill holds the record's
    // initial values.
    m_lastSet = LastSetRecord();
    m_lastSet.Load(app.Paths.Work(ShellPaths::kLastSet));
    ApplyLastSet();

    SetDlgItemText(IDC_REPLAY_PATH, m_replayPath);
    m_initialised = true;

    // The button for the tab display is shown to the Admin user only; PreTranslateMessage asks for
    // the same name before it opens the tool settings.
    const bool admin = app.UserName == "Admin";
    m_tabConfig.ShowWindow(admin ? SW_SHOW : SW_HIDE);
    if (admin)
        m_tabConfig.SetWindowText(english ? "SETTABINFO" : "设置TAB显示");
    CRect client;
    GetClientRect(&client);
    m_caption.Layout(client.Width(), 30);
    if (app.Rights.HidesConfiguration())
        DisableConfiguration();
    if (english) {
        ApplyEnglishTexts();
        Invalidate();
    }
    if (GlobalPara().LauncherButtonsDisabled()) {
        static const int kIds[] = {IDC_START_TOOL, IDC_BROWSE, IDC_TAB_CONFIG};
        for (int id : kIds)
            ::EnableWindow(::GetDlgItem(m_hWnd, id), FALSE);
    }
    // The host, the empty ring, the routing and the forward switch are set before the automatic
    // entry at the end of this method, because that entry can start the source at once.
    m_road.SetHost(this);
    m_road.Ring.Reset();
    m_road.Rows.SetOnlyOneDevice(m_lastSet.OnlyOneDevice != 0);
    m_can.SetForwardSwitch(&m_forward);
    // Runs from here until OnClose, with or without an upgrade window, and asks ten times a second
    // whether an upgrade has finished.
    SetTimer(kUpgradeWatchTimer, 100, NULL);
    // The tool settings' "自动进入系统": row 0 enters the system at once, which starts the source too.
    if (m_lastSet.AutoEnter)
        OpenDeviceWindow(0);
    return TRUE;
}

void CPelloranDlg::SkinControls(bool english)
{
    // The background is the program's own picture (resource IMAGE 311), not a file beside it.
    m_background = new CImageEx;
    // When the resource cannot be loaded the pointer goes back to NULL, and OnDrawClient passes
    // that on to DrawBackground.
    if (!m_background->LoadFromResource(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDI_LAUNCHER_BK), "IMAGE")) {
        delete m_background;
        m_background = NULL;
    }
    m_caption.Create(this, GetBackDC());
    CSkinButton* radios[] = {&m_radioCan, &m_radioSerial, &m_radioFile};
    for (CSkinButton* r : radios) {
        r->SetButtonType(CSkinButton::TypeRadio);
        r->SetCheckImage("res\\Button\\radiobtn_normal.png", "res\\Button\\radiobtn_highlight.png",
                         "res\\Button\\radiobtn_tick_normal.png", "res\\Button\\radiobtn_tick_highlight.png");
        r->SetSize(50, 15);
    }
    CSkinButton* checks[] = {&m_onlyOne, &m_enCrc};
    for (CSkinButton* c : checks) {
        c->SetButtonType(CSkinButton::TypeCheck);
        c->SetCheckImage("res\\Button\\checkbox_normal.png", "res\\Button\\checkbox_hightlight.png",
                         "res\\Button\\checkbox_tick_normal.png", "res\\Button\\checkbox_tick_highlight.png");
    }
    m_onlyOne.SetSize(110, 15);
    m_enCrc.SetSize(80, 15);
    const std::string start = "res\\Button\\startbutton_normal.png";
    const std::string startHot = "res\\Button\\startbutton_highlight.png";
    const std::string enter = "res\\Button\\entersysbutton_normal.png";
    const std::string enterHot = "res\\Button\\entersysbutton_highlight.png";
    // Only the start and enter pictures have an English variant here; the other pictures are
    // shared by both languages. SetStartImages and SetEnterImages make the same choice when the
    // state changes.
    auto lang = [english](const std::string& p) { return english ? ShellLook::EnglishName(p) : p; };
    // The four pictures are for normal, highlighted, pressed and focused, as the login buttons
    // below show. Here the pressed state reuses the normal picture and the focused state the
    // highlighted one.
    m_startButton.SetBackImage(lang(start).c_str(), lang(startHot).c_str(), lang(start).c_str(),
                               lang(startHot).c_str());
    m_startButton.SetSize(130, 130);
    m_enterButton.SetBackImage(lang(enter).c_str(), lang(enterHot).c_str(), lang(enter).c_str(),
                               lang(enterHot).c_str());
    m_enterButton.SetSize(280, 80);
    HFONT font = CRenderManager::GetInstance()->GetFont(2);
    CSkinButton* plain[] = {&m_browse, &m_startTool, &m_startUpgrade, &m_tabConfig};
    for (CSkinButton* b : plain) {
        b->SetBackImage("res\\Button\\login_btn_normal.png", "res\\Button\\login_btn_highlight.png",
                        "res\\Button\\login_btn_down.png", "res\\Button\\login_btn_focus.png");
        b->SetFont(font);
    }
    CSkinButton* all[] = {&m_radioCan, &m_radioSerial, &m_radioFile, &m_onlyOne, &m_enCrc, &m_startButton,
                          &m_enterButton, &m_browse, &m_startTool, &m_startUpgrade, &m_tabConfig};
    for (CSkinButton* b : all)
        b->SetParentBackDC(GetBackDC());
    CComboBox* boxes[] = {&m_canChannel, &m_bitRate, &m_adapter, &m_deviceIndex,
                          &m_comPort, &m_system, &m_saveMode, &m_tool};
    for (CComboBox* box : boxes)
        box->SendMessage(WM_SETFONT, (WPARAM)font, TRUE);
    // The font is a member because WM_SETFONT gives the control only the handle: a local font
    // would be deleted at the end of this method while the label still draws with it.
    m_welcomeFont.CreateFont(25, 0, 0, 0, FW_NORMAL, FALSE, FALSE, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "微软雅黑");
    GetDlgItem(IDC_WELCOME)->SendMessage(WM_SETFONT, (WPARAM)(HFONT)m_welcomeFont, TRUE);
}

void CPelloranDlg::CreateHiddenRows()
{
    // Only row 0 has visible controls; rows 1 to 29 exist hidden for the device rows.
    HINSTANCE inst = AfxGetInstanceHandle();
    // Row 0 is left out because its edit and button come from the dialog resource.
    for (int i = 1; i < kRows; ++i) {
        ::CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "", WS_CHILD | ES_AUTOHSCROLL, 0, 0, 40, 20, m_hWnd,
                          (HMENU)(INT_PTR)m_addressEdits[i], inst, NULL);
        ::CreateWindowExA(0, "BUTTON", "", WS_CHILD | BS_PUSHBUTTON, 0, 0, 40, 20, m_hWnd,
                          (HMENU)(INT_PTR)m_showButtons[i], inst, NULL);
    }
    // The check boxes start at row 0, since the resource has none for it. Without WS_VISIBLE the
    // windows stay hidden, but they can still hold a text or a check.
    for (int i = 0; i < kRows; ++i)
        ::CreateWindowExA(0, "BUTTON", "", WS_CHILD | BS_AUTOCHECKBOX, 0, 0, 15, 15, m_hWnd,
                          (HMENU)(INT_PTR)m_rowChecks[i], inst, NULL);
}

// For most of these lists the position of an entry is its meaning: it is stored in the last-set
// record or handed to the source as a number. Both languages therefore need the same entries in
// the same order.
void CPelloranDlg::FillLists(bool english)
{
    static const char* const kBitRates[] = {"1000kbps", "800kbps", "500kbps", "250kbps", "125kbps",
                                            "100kbps",  "50kbps",  "20kbps",  "10kbps",  "5kbps"};
    m_canChannel.AddString("CAN1");
    m_canChannel.AddString("CAN2");
    for (const char* rate : kBitRates)
        m_bitRate.AddString(rate);
    for (const std::string& port : SerialPortList::Entries())
        m_comPort.AddString(port.c_str());
    for (int i = 0; i < m_systems.Count(); ++i)
        m_system.AddString(m_systems.At(i).Name.c_str());
    for (const char* type : kAdapterTypes)
        m_adapter.AddString(type);
    static const char* const kToolsZh[] = {"升级工具", "RTDS工具", "报文转发工具"};
    static const char* const kToolsEn[] = {"Upgrade Tool", "RTDS Tool", "Msg Trans Tool"};
    // The position must equal the tool number, because OnStartTool uses the selection directly as
    // an index into m_tools and compares it with kToolForwarding.
    for (int i = 0; i < 3; ++i)
        m_tool.AddString(english ? kToolsEn[i] : kToolsZh[i]);
    Select(m_tool, 0);
    // Entry 0 reads "0" and entry 7 reads "7", so the selection is the device index itself and
    // needs no conversion.
    for (int i = 0; i < 8; ++i) {
        char text[4];
        snprintf(text, sizeof text, "%d", i);
        m_deviceIndex.AddString(text);
    }
    static const char* const kModesZh[] = {"通用txt", "Feyn2", "Halvern", "通用xls", "通用csv"};
    static const char* const kModesEn[] = {"COM", "FN2", "HN", "COMxls", "COMcsv"};
    for (int i = 0; i < 5; ++i)
        m_saveMode.AddString(english ? kModesEn[i] : kModesZh[i]);
}

// Moves the loaded record into the controls. It runs after FillLists and CreateHiddenRows, and
// FillLastSetFromControls is the way back at close.
void CPelloranDlg::ApplyLastSet()
{
    Select(m_saveMode, m_lastSet.SaveMode);
    // A fixed save mode is still shown, but the user cannot change it.
    if (m_lastSet.SaveModeFixed)
        m_saveMode.EnableWindow(FALSE);
    Select(m_deviceIndex, m_lastSet.DeviceIndex);
    Select(m_adapter, m_lastSet.AdapterType);
    Select(m_bitRate, m_lastSet.BitRate);
    // Source 0, 1 and 2 stand for CAN, serial and file, and the three radio IDs must follow each
    // other in that order for the loop below.
    m_source = m_lastSet.Source;
    // An unknown source checks none of the three.
    for (uint32_t i = 0; i < 3; ++i)
        CheckDlgButton(IDC_SRC_CAN + (int)i, m_source == i ? BST_CHECKED : BST_UNCHECKED);
    // The COM list keeps the resource's entries and starts at its first one.
    Select(m_comPort, 0);
    Select(m_canChannel, m_lastSet.CanChannelSelection());
    Select(m_system, m_lastSet.SystemIndex);
    CheckDlgButton(IDC_ONLY_ONE, m_lastSet.OnlyOneDevice ? BST_CHECKED : BST_UNCHECKED);
    m_crc = m_lastSet.EnCrc != 0;
    CheckDlgButton(IDC_EN_CRC, m_crc ? BST_CHECKED : BST_UNCHECKED);
    for (int i = 0; i < kRows; ++i) {
        CheckDlgButton(m_rowChecks[i], BST_CHECKED);
        SetDlgItemText(m_addressEdits[i], m_lastSet.AddressText(i).c_str());
    }
    // The largest 32-bit value, 4294967295, has ten digits, so 16 characters hold it with its
    // terminator.
    char cycle[16];
    snprintf(cycle, sizeof cycle, "%u", (unsigned)m_lastSet.SaveCycleMs);
    SetDlgItemText(IDC_SAVE_CYCLE, cycle);
}

// Locks the source, system and tool controls for users whose rights hide the configuration. The
// enter button is not in the list, so such a user can still enter a system, and OpenDeviceWindow
// then starts the source with the values the locked controls show.
void CPelloranDlg::DisableConfiguration()
{
    static const int kIds[] = {IDC_SRC_CAN, IDC_SRC_SERIAL, IDC_SRC_FILE, IDC_CAN_CHANNEL, IDC_COM_PORT,
                               IDC_REPLAY_PATH, IDC_ADAPTER, IDC_BIT_RATE, IDC_DEVICE_INDEX, IDC_BROWSE,
                               IDC_START_STOP, IDC_SYSTEM, IDC_ROW_ADDRESS0, IDC_ONLY_ONE, IDC_EN_CRC,
                               IDC_SAVE_MODE, IDC_SAVE_CYCLE, IDC_TOOL, IDC_START_TOOL};
    for (int id : kIds)
        ::EnableWindow(::GetDlgItem(m_hWnd, id), FALSE);
}

// Only captions are replaced here. The list entries and the start and enter pictures were already
// chosen by language in FillLists and SkinControls.
void CPelloranDlg::ApplyEnglishTexts()
{
    static const struct { int id; const char* text; } kTexts[] = {
        {IDC_GROUP_SOURCE, "DATASOURCE"}, {IDC_GROUP_SYSTEM, "SYSTEMCONFIG"}, {IDC_GROUP_TOOL, "TOOLCONFIG"},
        {IDC_SRC_SERIAL, "COM"},          {IDC_SRC_FILE, "FILE"},             {IDC_BROWSE, "BRO"},
        {IDC_LBL_SYSTEM, "SYSSEL"},       {IDC_LBL_ADDRESS, "ADDR"},          {IDC_LBL_SAVE_CYCLE, "SAVECYCLE"},
        {IDC_LBL_SAVE_MODE, "SAVEMODE"},  {IDC_ONLY_ONE, "ONLY_ONE_DEV"},     {IDC_LBL_ADAPTER, "CANTYPE"},
        {IDC_LBL_BAUD, "BAUD"},           {IDC_LBL_INDEX, "INDEXNO"},         {IDC_LBL_TOOL, "TOOLCHECK"},
        {IDC_START_TOOL, "Start Tool"},
    };
    for (const auto& t : kTexts)
        SetDlgItemText(t.id, t.text);
}

// Collects what is read from the controls only at close. The save cycle and the one-device flag
// are absent because StartSource and OnOnlyOneDevice put them into m_lastSet themselves.
void CPelloranDlg::FillLastSetFromControls()
{
    // The lists' selections as they are: a list without one stores 0xFF, which selects nothing next time.
    m_lastSet.Source = (uint8_t)m_source;
    m_lastSet.ComPortIndex = SelectionByte(m_comPort);
    m_lastSet.SystemIndex = SelectionByte(m_system);
    m_lastSet.CanChannel = SelectionByte(m_canChannel);
    m_lastSet.EnCrc = m_crc ? 1 : 0;
    m_lastSet.SaveMode = SelectionByte(m_saveMode);
    m_lastSet.BitRate = SelectionByte(m_bitRate);
    m_lastSet.DeviceIndex = SelectionByte(m_deviceIndex);
    m_lastSet.AdapterType = SelectionByte(m_adapter);
    CString address;
    // Of all the rows only the address of row 0 goes back into the record.
    GetDlgItemText(IDC_ROW_ADDRESS0, address);
    m_lastSet.SetAddressFromText(address);
}

// The one way out of the dialog. The settings are read while the controls still exist, then the
// tools end before the source they use, then the replay thread, then the device windows, and the
// dialog itself goes last. Moving a step forward would leave a thread or tool calling something
// already closed.
void CPelloranDlg::OnClose()
{
    CPelloranApp& app = PelloranApp();
    InstanceCounter(app.Paths.CounterFile).ReleaseInstanceNumber();
    FillLastSetFromControls();
    // Read and written in the same (working) folder, through a temporary file.
    m_lastSet.SaveKeepingToolBytes(app.Paths.Work(ShellPaths::kLastSet));
    KillTimer(kUpgradeWatchTimer);
    StopAllTools();
    StopSource(CCanAdapterSource::STOP_LAUNCHER_CLOSE);
    // The dispatch thread may be inside SendMessage to this window: its refreshes run while we wait.
    m_replay.Stop(HandleSentMessages, NULL);
    // StopSource returns at once when no live source runs, as during a replay, so the rows are
    // closed here as well.
    m_road.CloseAllRows();
    EndDialog(IDCANCEL);
}

// Enter in a dialog arrives as IDOK. The base version would end the dialog without the clean-up in
// OnClose, so the key only minimises the window.
void CPelloranDlg::OnOK()
{
    ShowWindow(SW_MINIMIZE);
}

// Escape arrives here and takes the full close path, so the instance number is released and the
// settings are saved in this case too.
void CPelloranDlg::OnCancel()
{
    OnClose();
}

void CPelloranDlg::OnSysCommand(UINT id, LPARAM lParam)
{
    // Windows uses the low four bits of a system command internally, so they are masked off before
    // the comparison. IDM_ABOUTBOX must therefore have those bits clear.
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about;
        about.DoModal();
        return;
    }
    CSkinDialog::OnSysCommand(id, lParam);
}

HBRUSH CPelloranDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    if (ctlColor == CTLCOLOR_STATIC && wnd) {
        const bool welcome = wnd->GetDlgCtrlID() == IDC_WELCOME;
        // Windows sends the static colour message for read-only and disabled edits too. They are
        // left to the base class, because only real labels should let the background show through;
        // the welcome text always counts as a label.
        const bool edit = (wnd->GetStyle() & ES_READONLY) != 0 || !wnd->IsWindowEnabled();
        if (welcome || !edit)
            return ShellLook::TransparentStatic(GetBackDC(), this, dc, wnd,
                                                welcome ? RGB(255, 255, 255) : RGB(0, 0, 0));
    }
    return CSkinDialog::OnCtlColor(dc, wnd, ctlColor);  // skinned children colour themselves
}

void CPelloranDlg::OnSize(UINT type, int cx, int cy)
{
    CSkinDialog::OnSize(type, cx, cy);
    // WM_SIZE also arrives while the window is being created, before SkinControls has made the
    // caption, so the layout waits for OnInitDialog to set the flag.
    if (m_initialised)
        m_caption.Layout(cx, 30);
}

void CPelloranDlg::OnLButtonDown(UINT flags, CPoint point)
{
    // Posting a press on the caption lets the user drag the window by its client area.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    CSkinDialog::OnLButtonDown(flags, point);
}

HCURSOR CPelloranDlg::OnQueryDragIcon()
{
    return (HCURSOR)m_icon;
}

void CPelloranDlg::OnMinimize()
{
    ShowWindow(SW_MINIMIZE);
}

void CPelloranDlg::OnDrawClient(CDC* dc, int cx, int cy)
{
    ShellLook::DrawBackground(m_background, dc, cx, cy);
    // The group boxes are drawn into the background (the controls stay hidden): a child window over the
    // other controls would paint its whole rectangle over them.
    static const int kGroups[] = {IDC_GROUP_SOURCE, IDC_GROUP_SYSTEM, IDC_GROUP_TOOL};
    HFONT font = CRenderManager::GetInstance()->GetFont(2);
    for (int id : kGroups) {
        // A hidden group box still reports its rectangle and caption, so the dialog resource
        // remains the place to move or rename a group.
        HWND group = ::GetDlgItem(m_hWnd, id);
        if (!group)
            continue;
        CRect rc;
        ::GetWindowRect(group, &rc);
        ScreenToClient(&rc);
        // A caption longer than 63 characters is cut, and the buffer stays terminated.
        char text[64] = {};
        ::GetWindowTextA(group, text, sizeof text);
        // The frame starts 8 pixels below the top of the group, so its upper line passes behind
        // the 17-pixel label.
        CRect frame(rc.left, rc.top + 8, rc.right, rc.bottom);
        CRenderManager::GetInstance()->DrawRoundRect(dc->m_hDC, &frame, 6, 6, 1, RGB(0x9d, 0xb7, 0xd3));
        // The font that was selected before is put back after the drawing, because the device
        // context belongs to the caller.
        HGDIOBJ old = ::SelectObject(dc->m_hDC, font);
        SIZE size = {};
        ::GetTextExtentPoint32A(dc->m_hDC, text, (int)strlen(text), &size);
        // The white strip interrupts the frame behind the caption with 4 pixels to spare on each
        // side. With left 20 and a text 60 wide it runs from 28 to 96, and the text from 32 to 92.
        CRect label(rc.left + 8, rc.top, rc.left + 16 + size.cx, rc.top + 17);
        ::FillRect(dc->m_hDC, &label, (HBRUSH)::GetStockObject(WHITE_BRUSH));
        ::SetBkMode(dc->m_hDC, TRANSPARENT);
        ::SetTextColor(dc->m_hDC, RGB(0x1b, 0x3d, 0x66));
        ::TextOutA(dc->m_hDC, rc.left + 12, rc.top + 1, text, (int)strlen(text));
        ::SelectObject(dc->m_hDC, old);
    }
}

// A replay does not set m_running, so this button cannot stop one; StartSource disables the button
// until OnReplayEnded.
void CPelloranDlg::OnStartStop()
{
    if (m_running)
        StopSource();
    else
        StartSource();
}

namespace {

// The source settings a running source keeps: locked while it runs.
const int kSourceControls[] = {IDC_CAN_CHANNEL, IDC_COM_PORT, IDC_BIT_RATE, IDC_ADAPTER,
                               IDC_DEVICE_INDEX, IDC_SRC_CAN,  IDC_SRC_SERIAL, IDC_SRC_FILE};

}  // namespace

// Changes the button pictures and the lock on the source settings together, so StartSource and
// StopSource need one call for both. The argument describes the new state; m_running is set
// separately by the caller.
void CPelloranDlg::SetStartImages(bool running)
{
    const std::string normal = running ? "res\\Button\\stopbutton_normal.png" : "res\\Button\\startbutton_normal.png";
    const std::string hot = running ? "res\\Button\\stopbutton_highlight.png" : "res\\Button\\startbutton_highlight.png";
    const bool english = GlobalPara().English();
    const std::string n = english ? ShellLook::EnglishName(normal) : normal;
    const std::string h = english ? ShellLook::EnglishName(hot) : hot;
    m_startButton.SetBackImage(n.c_str(), h.c_str(), n.c_str(), h.c_str());
    m_startButton.Invalidate();
    // A user whose rights hide the configuration keeps it disabled after a stop too.
    const bool enable = !running && !PelloranApp().Rights.HidesConfiguration();
    for (int id : kSourceControls)
        ::EnableWindow(::GetDlgItem(m_hWnd, id), enable ? TRUE : FALSE);
}

// Starts what the radio buttons select and returns false when nothing started. A live source goes
// on to the timers, the send thread and m_running. A replay returns early with m_running still
// false, so code that needs to know of one must ask m_replay.IsRunning().
bool CPelloranDlg::StartSource()
{
    GetDlgItemText(IDC_REPLAY_PATH, m_replayPath);
    // The save cycle goes into the settings too: "lastset.bin" and the device windows take it from there.
    CString cycle;
    GetDlgItemText(IDC_SAVE_CYCLE, cycle);
    // Only the first eight characters count, so the largest decimal value is 99999999 and fits in
    // 32 bits. An empty or non-numeric text gives 0.
    m_lastSet.SaveCycleMs = (uint32_t)strtoul(cycle.Left(8), NULL, 10);
    if (m_source == SOURCE_CAN) {
        AdapterConfig config;
        config.SetAdapterSelection(Selection(m_adapter));
        config.DeviceIndex = (uint8_t)Selection(m_deviceIndex);
        config.SetBaudSelection(Selection(m_bitRate));
        m_can.SetErrorLogPath(PelloranApp().Paths.Work("errinfo.txt"));
        if (!m_can.Start(Selection(m_canChannel), config))
            return false;
    } else if (m_source == SOURCE_SERIAL) {
        CString entry;
        m_comPort.GetWindowText(entry);
        // The flag is set before the port opens, so the CRC choice holds from the first scan.
        m_serial.SetCrc(m_crc);
        if (!m_serial.Start(entry))
            return false;
        SetTimer(kScanTimer, 1, NULL);
    } else if (m_source == SOURCE_REPLAY) {
        // The replay runs on its own thread, waiting for a device window, and ends by itself; the start
        // button stays disabled until then.
        if (!m_replay.Start(m_road))
            return false;
        // The source lock and the timers are skipped here because they belong to the live sources.
        m_startButton.EnableWindow(FALSE);
        return true;
    } else {
        SourceMessage::Show("请选择通讯设备", "信息提示：", "Please select communication equipment", "Tips：",
                            SOURCE_ICON_NONE);
        return false;
    }
    m_road.SetSource(m_source);
    SetStartImages(true);
    // Timer messages reach OnTimer only through the message loop, so the first tick finds
    // m_running already set. That matters because OnTimer sets this one again only while the flag
    // is true.
    SetTimer(kPumpTimer, 1, NULL);
    const uint32_t period = CFrameRoad::RecordTickPeriod(m_lastSet.SaveCycleMs);
    // A period of 0 means nothing is recorded by time, and no timer is made.
    if (period)
        SetTimer(kRecordTimer, period, NULL);
    // The send thread starts only after its source has opened, the reverse of the order in
    // StopSource.
    if (m_source == SOURCE_CAN)
        m_send.Start(&m_can, &m_producers);
    else
        m_send.Start(&m_serial, &m_producers);
    m_running = true;
    return true;
}

// Ends a live source and all that depends on it, and does nothing when none runs, so OnClose can
// call it in either state. A replay is not touched here.
void CPelloranDlg::StopSource(CCanAdapterSource::StopKind kind)
{
    if (!m_running)
        return;
    // The send thread first: it calls into the source being closed.
    m_send.Stop();
    KillTimer(kPumpTimer);
    KillTimer(kRecordTimer);
    // The road holds the source that was actually started, so the matching one is closed whatever
    // m_source says by now.
    if (m_road.Source() == SOURCE_CAN) {
        m_can.Stop(kind);
    } else {
        KillTimer(kScanTimer);
        m_serial.Stop();
    }
    m_road.CloseAllRows();
    for (int i = 0; i < kRows; ++i) {
        // The titles are cleared along with the closed rows; a title left behind would make
        // RowWindowExists search for a window that is gone.
        m_rowTitles[i][0] = 0;
        ::EnableWindow(::GetDlgItem(m_hWnd, m_rowChecks[i]), TRUE);
    }
    SetEnterImages(false);
    // The upgrade and forwarding tools live on the source: they end with it.
    StopTool(CPelloranApp::kToolUpgrade);
    StopTool(CPelloranApp::kToolForwarding);
    SetDlgItemText(IDC_START_TOOL, GlobalPara().English() ? "Start tool" : "启动工具");
    SetStartImages(false);
    m_running = false;
}

// Despite the name the frame goes to whichever live source runs, CAN included. Without one, also
// during a replay, the answer is false.
bool CPelloranDlg::SerialSendFrame(const TaggedCanFrame& frame)
{
    if (!m_running)
        return false;
    return m_road.Source() == SOURCE_CAN ? m_can.SendFrame(frame.frame) : m_serial.SendFrame(frame.frame);
}

// ---- Tools -------------------------------------------------------------------------------------------------

namespace {

// Indexed by tool number, in the same order as the entries of the tool list.
const char* const kToolTitlesZh[] = {"启动升级", "实时存储数据读取", "报文转发工具"};
const char* const kToolTitlesEn[] = {"Start upgrade", "RTDS", "Msg Trans Tool"};

}  // namespace

// True means the start was refused and the user has been told, so callers simply return.
bool CPelloranDlg::RefuseWhileDeviceWindowOpen()
{
    // The upgrade and flash-history tools talk to the device themselves: no device window may run beside them.
    if (!m_road.Rows.AnyOpen())
        return false;
    SourceMessage::Show("请先关闭其他窗口再升级！", "错误提示", "Please close the other Windows and upgrade！", "tips",
                        SOURCE_ICON_NONE);
    return true;
}

void CPelloranDlg::OnStartTool()
{
    CString text;
    GetDlgItemText(IDC_ROW_ADDRESS0, text);
    const uint8_t address = CDeviceRows::AddressFromText(text);
    m_chosenTool = (uint8_t)Selection(m_tool);
    // Forwarding is exempt from the check, so it can run beside open device windows.
    if (m_chosenTool != CPelloranApp::kToolForwarding && RefuseWhileDeviceWindowOpen())
        return;
    if (!m_running)
        StartSource();
    // The button always stops what runs, whatever is chosen now.
    const int tool = m_toolRunning ? m_runningTool : m_chosenTool;
    // An example: with tool 0 running and entry 2 chosen in the list, the index is 0, so the press
    // stops tool 0 and does not start tool 2. The filled slot, not the caption of the button,
    // decides between stop and start.
    if (m_tools[tool].Window)
        StopTool(tool);
    else
        StartTool(tool, address);
}

// Makes the window first and changes the launcher's state only once it exists, so a failure
// returns false with slots, timers and button text as they were.
bool CPelloranDlg::StartTool(int tool, uint8_t address)
{
    const bool english = GlobalPara().English();
    ToolWindow made;
    if (tool == CPelloranApp::kToolForwarding) {
        // Each start makes a fresh window with forwarding off; owned by the desktop, it deletes itself.
        TRANSMsgDlg* window = new TRANSMsgDlg(m_forward);
        if (window->Create(IDD_TRANS_MSG, CWnd::FromHandle(::GetDesktopWindow())))
            made.Window = window;
        else
            delete window;
    } else if (s_windows) {
        made = s_windows->CreateToolWindow(tool, address);
    }
    if (!made.Window || !made.Window->m_hWnd)
        return false;
    ShowWindow(SW_MINIMIZE);
    m_runningTool = (uint8_t)tool;
    SetDlgItemText(IDC_START_TOOL, english ? "Stop Tool" : "停止工具");
    SetToolSlot(tool, made);
    made.Window->SetWindowText(english ? kToolTitlesEn[tool] : kToolTitlesZh[tool]);
    made.Window->ShowWindow(SW_SHOW);
    // The upgrade tool has a timer of its own, while flash history and forwarding share the other
    // one; StopTool has to respect that sharing.
    SetTimer(tool == CPelloranApp::kToolUpgrade ? kUpgradeFeedTimer : kToolFeedTimer, 1, NULL);
    m_toolRunning = true;
    // Only an upgrade window that offers TakeCounted gets the feed thread. The thread starts after
    // the slot is filled, because its callbacks look the window up in m_tools.
    if (tool == CPelloranApp::kToolUpgrade && made.TakeCounted)
        m_toolFeed.Start(m_road, &CPelloranDlg::UpgradeTakeCounted, &CPelloranDlg::UpgradeFeedReady, this);
    return true;
}

// Closes one tool window and resets what belongs to it; an empty slot returns at once, so
// StopSource and StopAllTools may call it for tools that are not open. The running tool's state
// and caption change only when this is that tool.
void CPelloranDlg::StopTool(int tool)
{
    if (!m_tools[tool].Window)
        return;
    if (m_toolRunning && m_runningTool == tool) {
        m_chosenTool = m_runningTool = 0;
        m_toolRunning = false;
        SetDlgItemText(IDC_START_TOOL, GlobalPara().English() ? "Start Tool" : "启动工具");
    }
    // The feed thread uses the window: it ends first.
    if (tool == CPelloranApp::kToolUpgrade)
        m_toolFeed.Stop();
    CPelloranApp& app = PelloranApp();
    // The send thread stops calling first; the window's destructor waits for a call under way.
    CWnd* window = m_tools[tool].Window;
    // The local pointer keeps the window reachable for the destruction below, while the emptied
    // slot already hides it from the timer and thread callbacks.
    SetToolSlot(tool, ToolWindow());
    // A window that closed itself is gone already (and deleted): only the word says so.
    if (app.ToolWindowState[tool] != CPelloranApp::kToolDestroyed)
        window->DestroyWindow();
    {
        // The word is written under the lock because ToolAlive reads it from other threads.
        os::LockHolder hold(app.ToolWindowLock);
        app.ToolWindowState[tool] = CPelloranApp::kToolDestroyed;
    }
    // The slot is already empty at this point, so the test for the shared timer sees only the
    // other tools: it is killed once neither flash history nor forwarding has a window.
    if (tool == CPelloranApp::kToolUpgrade)
        KillTimer(kUpgradeFeedTimer);
    else if (!m_tools[CPelloranApp::kToolFlashHistory].Window && !m_tools[CPelloranApp::kToolForwarding].Window)
        KillTimer(kToolFeedTimer);
    if (tool == CPelloranApp::kToolUpgrade && m_upgradeByButton) {
        m_upgradeByButton = false;
        SetDlgItemText(IDC_START_UPGRADE, GlobalPara().English() ? "Start Update" : "启动升级");
    }
}

void CPelloranDlg::StopAllTools()
{
    for (int tool = 0; tool < 3; ++tool)
        StopTool(tool);
}

// Works as a switch: the first press opens the upgrade window, the second closes it through
// StopTool.
void CPelloranDlg::OnStartUpgrade()
{
    if (RefuseWhileDeviceWindowOpen())
        return;
    if (!m_running)
        StartSource();
    if (m_tools[CPelloranApp::kToolUpgrade].Window) {
        StopTool(CPelloranApp::kToolUpgrade);
        return;
    }
    // The hidden button opens the window only: no address, no feed timer.
    ToolWindow made;
    if (s_windows)
        made = s_windows->CreateToolWindow(CPelloranApp::kToolUpgrade, ILauncherWindows::kNoAddress);
    if (!made.Window || !made.Window->m_hWnd)
        return;
    SetDlgItemText(IDC_START_UPGRADE, "关闭升级");
    SetToolSlot(CPelloranApp::kToolUpgrade, made);
    // Tells StopTool to restore the caption of this button. m_toolRunning stays false, since this
    // window was not opened through the tool list.
    m_upgradeByButton = true;
    made.Window->SetWindowText("启动升级");
    made.Window->ShowWindow(SW_SHOW);
}

void CPelloranDlg::OnTimer(UINT_PTR id)
{
    switch (id) {
    case kPumpTimer:
        // The timer is stopped for the length of the tick and set again afterwards, so a slow tick
        // cannot pile up messages or be entered a second time. The serial scan and the tool feeds
        // follow the same pattern.
        KillTimer(kPumpTimer);
        m_road.PumpTick();
        // The tick may have led to a stop, so the flag is tested again before the timer is set.
        if (m_running)
            SetTimer(kPumpTimer, 1, NULL);
        break;
    case kScanTimer:
        KillTimer(kScanTimer);
        m_serial.ScanTick();
        if (m_running)
            SetTimer(kScanTimer, 1, NULL);
        break;
    case kRecordTimer:
        // This timer is left running, because its period is the record interval itself.
        m_road.RecordTick();
        break;
    case kUpgradeFeedTimer:
    case kToolFeedTimer: {
        // Both feed timers share this case, and the id tells which tool is served. A tool that is
        // not alive is passed as a NULL taker, so the tick still runs without a receiver.
        KillTimer(id);
        // During a replay the dispatch thread reads the files: the tools take nothing then.
        if (!m_replay.IsRunning()) {
            // A tool window that closed itself takes nothing more.
            if (id == kUpgradeFeedTimer)
                m_road.UpgradeFeedTick(ToolAlive(CPelloranApp::kToolUpgrade) ? &CPelloranDlg::UpgradeTake : NULL,
                                       this, &CPelloranDlg::UpgradeFeedMode);
            else
                m_road.FlashHistoryFeedTick(
                    ToolAlive(CPelloranApp::kToolFlashHistory) ? &CPelloranDlg::FlashHistoryTake : NULL, this);
        }
        SetTimer(id, 1, NULL);
        break;
    }
    case kUpgradeWatchTimer: {
        bool finished = false;
        {
            // The lock covers the question to the window, so the slot cannot be emptied in
            // between. OnUpgradeFinished runs after the block, with the lock released.
            os::LockHolder hold(PelloranApp().ToolWindowLock);
            const ToolWindow& t = m_tools[CPelloranApp::kToolUpgrade];
            finished = ToolAlive(CPelloranApp::kToolUpgrade) && t.TakeFinished && t.TakeFinished(t.Context);
        }
        if (finished)
            m_road.OnUpgradeFinished();
        break;
    }
    default:
        CSkinDialog::OnTimer(id);
        break;
    }
}

// A tool counts as alive when its slot is filled and its state word says so, because a window that
// closed itself leaves its pointer in the slot. Callers such as UpgradeTake already hold
// ToolWindowLock, so the lock must let one thread take it twice.
bool CPelloranDlg::ToolAlive(int tool) const
{
    os::LockHolder hold(PelloranApp().ToolWindowLock);
    return m_tools[tool].Window && PelloranApp().ToolWindowState[tool] == CPelloranApp::kToolAlive;
}

// Changes the slot and the send thread's producer under one lock, so the two always belong to the
// same window. An empty ToolWindow clears both. Tools numbered kSlots or higher have no producer.
void CPelloranDlg::SetToolSlot(int tool, const ToolWindow& window)
{
    os::LockHolder hold(PelloranApp().ToolWindowLock);
    m_tools[tool] = window;
    if (tool < CToolProducers::kSlots)
        m_producers.Set(tool, window.Producer);
}

// Hands one frame to the upgrade window on behalf of the road; self is the launcher. The lock is
// held during the call, so SetToolSlot has to wait until the window has taken the frame.
void CPelloranDlg::UpgradeTake(const CanFrame& frame, void* self)
{
    CPelloranDlg* launcher = static_cast<CPelloranDlg*>(self);
    os::LockHolder hold(PelloranApp().ToolWindowLock);
    const ToolWindow& t = launcher->m_tools[CPelloranApp::kToolUpgrade];
    if (launcher->ToolAlive(CPelloranApp::kToolUpgrade) && t.Take)
        t.Take(frame, t.Context);
}

void CPelloranDlg::FlashHistoryTake(const CanFrame& frame, void* self)
{
    CPelloranDlg* launcher = static_cast<CPelloranDlg*>(self);
    os::LockHolder hold(PelloranApp().ToolWindowLock);
    const ToolWindow& t = launcher->m_tools[CPelloranApp::kToolFlashHistory];
    if (launcher->ToolAlive(CPelloranApp::kToolFlashHistory) && t.Take)
        t.Take(frame, t.Context);
}

// False without a living upgrade window, and also when that window offers no FeedMode.
bool CPelloranDlg::UpgradeFeedMode(void* self)
{
    CPelloranDlg* launcher = static_cast<CPelloranDlg*>(self);
    os::LockHolder hold(PelloranApp().ToolWindowLock);
    const ToolWindow& t = launcher->m_tools[CPelloranApp::kToolUpgrade];
    return launcher->ToolAlive(CPelloranApp::kToolUpgrade) && t.FeedMode && t.FeedMode(t.Context);
}

// The feed thread asks this before it delivers. During a replay the answer is false, which matches
// the pause of the feed timers in OnTimer.
bool CPelloranDlg::UpgradeFeedReady(void* self)
{
    CPelloranDlg* launcher = static_cast<CPelloranDlg*>(self);
    return !launcher->m_replay.IsRunning() && UpgradeFeedMode(self);
}

// The counterpart of UpgradeTake for the feed thread started in StartTool, delivering through
// TakeCounted.
void CPelloranDlg::UpgradeTakeCounted(const CanFrame& frame, void* self)
{
    CPelloranDlg* launcher = static_cast<CPelloranDlg*>(self);
    os::LockHolder hold(PelloranApp().ToolWindowLock);
    const ToolWindow& t = launcher->m_tools[CPelloranApp::kToolUpgrade];
    if (launcher->ToolAlive(CPelloranApp::kToolUpgrade) && t.TakeCounted)
        t.TakeCounted(frame, t.Context);
}

// Receives the refresh that RequestRefresh sends, so the work on the device window is done by the
// thread that owns this window.
LRESULT CPelloranDlg::OnRefreshDeviceWindow(WPARAM row, LPARAM mode)
{
    m_road.RefreshRow((int)row, (uint32_t)mode);
    return 0;
}

// ---- Device rows -------------------------------------------------------------------------------------------

bool CPelloranDlg::RowWindowExists(int row)
{
    // The range test comes first because it protects the array index, and an empty title ends the
    // test before the search. Looking for the title avoids a stored pointer, which would be stale
    // once the window deleted itself.
    return row >= 0 && row < kRows && m_rowTitles[row][0] && ::FindWindowA(NULL, m_rowTitles[row]);
}

bool CPelloranDlg::DeviceWindowExists()
{
    for (int i = 0; i < kRows; ++i)
        if (m_rowTitles[i][0] && ::FindWindowA(NULL, m_rowTitles[i]))
            return true;
    return false;
}

// Makes a row usable again after its device window has gone. A row number outside the table is
// ignored.
void CPelloranDlg::OnRowReleased(int row)
{
    if (row < 0 || row >= kRows)
        return;
    m_rowTitles[row][0] = 0;
    ::EnableWindow(::GetDlgItem(m_hWnd, m_rowChecks[row]), TRUE);
    // The address edit is part of the configuration a user's rights may hide: it stays disabled then.
    if (!PelloranApp().Rights.HidesConfiguration())
        ::EnableWindow(::GetDlgItem(m_hWnd, m_addressEdits[row]), TRUE);
    SetEnterImages(false);
}

void CPelloranDlg::RequestRefresh(int row)
{
    // SendMessage returns only after the refresh is done, so a calling thread waits for this
    // window. For that reason OnClose keeps handling sent messages while it stops the replay.
    SendMessage(DEVICE_REFRESH_MESSAGE, (WPARAM)row, 2);
}

void CPelloranDlg::OnReplayEnded()
{
    // The start button comes back, unless the user's rights keep it disabled.
    if (!PelloranApp().Rights.HidesConfiguration())
        ::EnableWindow(::GetDlgItem(m_hWnd, IDC_START_STOP), TRUE);
}

void CPelloranDlg::OnShowDevice1() { OpenDeviceWindow(0); }
void CPelloranDlg::OnShowDevice2() { OpenDeviceWindow(1); }
void CPelloranDlg::OnShowDevice3() { OpenDeviceWindow(2); }

void CPelloranDlg::SetEnterImages(bool open)
{
    const bool english = GlobalPara().English();
    if (open) {
        // The close button has a single picture, used for all four states.
        const char* close = english ? "res\\Button\\closesysbutton_normal_En.png" : "res\\Button\\closesysbutton_normal.png";
        m_enterButton.SetBackImage(close, close, close, close);
    } else {
        const std::string normal = "res\\Button\\entersysbutton_normal.png";
        const std::string hot = "res\\Button\\entersysbutton_highlight.png";
        const std::string n = english ? ShellLook::EnglishName(normal) : normal;
        const std::string h = english ? ShellLook::EnglishName(hot) : hot;
        m_enterButton.SetBackImage(n.c_str(), h.c_str(), n.c_str(), h.c_str());
    }
    m_enterButton.Invalidate();
}

// Returns -1 for no selection or for an index beyond the loaded systems. Unlike Selection it does
// not fall back to the first entry, so the callers can ask the user to choose.
int CPelloranDlg::SelectedSystem()
{
    const int sel = (int)m_system.SendMessage(CB_GETCURSEL, 0, 0);
    return sel >= 0 && sel < m_systems.Count() ? sel : -1;
}

// Works as a switch for one row: an attached window is closed, otherwise a new one is opened for
// the selected system. The source is started on the way if neither a live source nor a replay
// runs.
void CPelloranDlg::OpenDeviceWindow(int row)
{
    if (row < 0 || row >= kRows)
        return;
    GetDlgItemText(IDC_REPLAY_PATH, m_replayPath);
    // The other half of RefuseWhileDeviceWindowOpen: neither kind of window opens while the other
    // is there.
    if (m_tools[CPelloranApp::kToolUpgrade].Window) {
        SourceMessage::Show("请先关闭升级窗口！", "错误提示", "Please close the upgrade window first", "Tips",
                            SOURCE_ICON_NONE);
        return;
    }
    if (m_road.Rows.Row(row)) {
        CloseDeviceWindow(row);
        return;
    }
    // Without a device window in the program entering a system does nothing.
    if (!s_windows)
        return;
    // The window opens whether or not the source starts.
    if (!m_running && !m_replay.IsRunning())
        StartSource();
    ShowWindow(SW_MINIMIZE);
    const int system = SelectedSystem();
    if (system < 0) {
        SourceMessage::Show("请选择系统类型", "提示：", "Please select the system type", "Tips", SOURCE_ICON_NONE);
        return;
    }
    const std::string path = m_systems.At(system).Path;
    TabDisplayTable& tabs = PelloranApp().TabDisplay;
    // The tab tables belong to the application, not to the window, so they are filled for the
    // chosen system before the device window is created.
    tabs.tabCount = GetTabCount(path.c_str());
    tabs.LoadTabConfig(path.c_str());
    tabs.LoadDisplayBitConfig(TabDisplayTable::SystemFile(path.c_str(), "TabPageControl.txt").c_str());

    CString text;
    GetDlgItemText(m_addressEdits[row], text);
    DeviceWindowSetup setup;
    setup.Row = row;
    setup.SystemPath = path;
    setup.InstanceNumber = m_instanceNumber;
    setup.Address = CDeviceRows::AddressFromText(text);
    // The window takes a 16-bit period, so only the low half is kept: 1000 stays 1000, while 70000
    // becomes 4464.
    setup.AutoSavePeriod = (uint16_t)(m_lastSet.SaveCycleMs & 0xFFFF);
    setup.SaveMode = m_lastSet.SaveMode;
    // The title holds the address and the instance number, which keeps windows of several running
    // launchers apart when they are searched by title.
    setup.Title = CDeviceRows::DeviceWindowTitle(setup.Address, m_instanceNumber);
    m_deviceTitle = setup.Title.c_str();
    CVSystem* window = s_windows->CreateDeviceWindow(setup);
    // Without a window the row stays free: no title is stored and nothing is attached.
    if (!window)
        return;
    // This copy is what CloseDeviceWindow and RowWindowExists search for later, so it must match
    // the title the window was given.
    snprintf(m_rowTitles[row], sizeof m_rowTitles[row], "%s", setup.Title.c_str());
    m_road.AttachWindow(row, window);
    ::EnableWindow(::GetDlgItem(m_hWnd, m_rowChecks[row]), FALSE);
    SetEnterImages(true);
    theCommonFunc.LoadRules();
}

void CPelloranDlg::CloseDeviceWindow(int row)
{
    m_road.SetWindowOpen(false);
    // A window the user closed has deleted itself: only the row is forgotten.
    if (!m_rowTitles[row][0] || !::FindWindowA(NULL, m_rowTitles[row]))
        m_road.ReleaseRow(row);
    else
        m_road.CloseRow(row);
    // This comes last because it clears the title that the test above still needs.
    OnRowReleased(row);
}

// ---- Replay files, source and settings boxes ---------------------------------------------------------------

void CPelloranDlg::OnBrowseReplayFile()
{
    // Every chosen file in the dialog's order (at most 127); a cancel leaves no file chosen.
    m_road.Replay.SetFiles(std::vector<std::string>());
    std::vector<std::string> paths;
    // One buffer receives the folder and all chosen names, so it is far larger than a single path.
    // The zero fill also ends the list after a single file.
    std::vector<char> buffer(130000, 0);
    strcpy(buffer.data(), "*.bin");
    // The filter is a list of pairs closed by an empty string. The second null comes from the
    // literal's own terminator.
    static const char kFilter[] = "src Files(*.bin)\0*.bin\0";
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = m_hWnd;
    ofn.lpstrFilter = kFilter;
    ofn.lpstrFile = buffer.data();
    ofn.nMaxFile = (DWORD)buffer.size();
    ofn.lpstrDefExt = "EC";
    ofn.Flags = OFN_ALLOWMULTISELECT | OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_ENABLESIZING;
    if (::GetOpenFileNameA(&ofn)) {
        const char* first = buffer.data();
        // With several files the dialog returns the folder, then each name, all separated by
        // nulls; with one file it returns a full path. An empty second string therefore means a
        // single file.
        const char* next = first + strlen(first) + 1;
        if (!*next) {
            paths.push_back(first);
        } else {
            std::string folder = first;
            // The root of a drive already ends in a backslash; other folders need one before the
            // name.
            if (!folder.empty() && folder.back() != '\\')
                folder += '\\';
            for (; *next && paths.size() < 127; next += strlen(next) + 1)
                paths.push_back(folder + next);
        }
    }
    m_road.Replay.SetFiles(paths);
    // The edit shows only the first of several files, while the replay holds the whole list. After
    // a cancel the stored path stays and is shown again.
    if (!paths.empty())
        m_replayPath = paths.front().c_str();
    SetDlgItemText(IDC_REPLAY_PATH, m_replayPath);
}

// The numbers are those StartSource compares with SOURCE_CAN, SOURCE_SERIAL and SOURCE_REPLAY and
// the ones stored in the last-set record. A choice takes effect at the next start.
void CPelloranDlg::OnSourceCan() { CheckRadioButton(IDC_SRC_CAN, IDC_SRC_FILE, IDC_SRC_CAN); m_source = 0; }
void CPelloranDlg::OnSourceSerial() { CheckRadioButton(IDC_SRC_CAN, IDC_SRC_FILE, IDC_SRC_SERIAL); m_source = 1; }
void CPelloranDlg::OnSourceFile() { CheckRadioButton(IDC_SRC_CAN, IDC_SRC_FILE, IDC_SRC_FILE); m_source = 2; }

void CPelloranDlg::OnOnlyOneDevice()
{
    // The replay path edit shows the stored path again (a typed path is taken by the next start only).
    SetDlgItemText(IDC_REPLAY_PATH, m_replayPath);
    m_lastSet.OnlyOneDevice = IsDlgButtonChecked(IDC_ONLY_ONE) == BST_CHECKED ? 1 : 0;
    // The routing follows the box at once, also while a source runs.
    m_road.Rows.SetOnlyOneDevice(m_lastSet.OnlyOneDevice != 0);
}

void CPelloranDlg::OnEnableCrc()
{
    // m_crc is what StartSource hands to the port and what the close stores.
    m_crc = IsDlgButtonChecked(IDC_EN_CRC) == BST_CHECKED;
    // The scan and the send path read the flag each time: a running port follows the box at once.
    m_serial.SetCrc(m_crc);
}

void CPelloranDlg::OnSaveModeChange()
{
    // Stored at once, because OpenDeviceWindow takes the mode for a new window from m_lastSet and
    // not from the list.
    m_lastSet.SaveMode = (uint8_t)Selection(m_saveMode);
}

// The port and system lists are read again each time they drop down, so a port plugged in or a system
// added to "ServerConfig.txt" while the launcher runs can be chosen.
void CPelloranDlg::OnComPortDropDown()
{
    m_comPort.ResetContent();
    for (const std::string& port : SerialPortList::Entries())
        m_comPort.AddString(port.c_str());
    // After the reset nothing is selected, so the first port is chosen and StartSource finds a
    // text to open.
    if (m_comPort.GetCount() > 0)
        m_comPort.SetCurSel(0);
}

void CPelloranDlg::OnSystemDropDown()
{
    CPelloranApp& app = PelloranApp();
    // A failed read is reported, and the list is then rebuilt from whatever m_systems holds.
    if (!m_systems.Read(app.Paths.Work(ShellPaths::kServerConfig))) {
        // This message has its own wording and the application's title as caption.
        const char* title = AfxGetAppName();
        SourceMessage::Show("ServerConfig.txt配置文件不存在!", title, "File does not existed : ServerConfig.txt", title,
                            SOURCE_ICON_NONE);
    }
    m_system.ResetContent();
    // The position in the list must stay the index in m_systems, since SelectedSystem uses one as
    // the other.
    for (int i = 0; i < m_systems.Count(); ++i)
        m_system.AddString(m_systems.At(i).Name.c_str());
    if (m_system.GetCount() > 0)
        m_system.SetCurSel(0);
    SetDlgItemText(IDC_REPLAY_PATH, m_replayPath);
}

// ---- Administrator windows ---------------------------------------------------------------------------------

BOOL CPelloranDlg::PreTranslateMessage(MSG* msg)
{
    // The administrator's shortcut: the right button over the tab display button opens the tool settings.
    if (msg->message == WM_RBUTTONDOWN && (msg->hwnd == m_hWnd || ::IsChild(m_hWnd, msg->hwnd)) &&
        PelloranApp().UserName == "Admin") {
        CRect button;
        ::GetWindowRect(::GetDlgItem(m_hWnd, IDC_TAB_CONFIG), &button);
        // The cursor and the button rectangle are both in screen coordinates, so they can be
        // compared directly. The message itself goes on to the base class in either case.
        POINT cursor;
        ::GetCursorPos(&cursor);
        if (::PtInRect(&button, cursor))
            OpenToolSettings();
    }
    return CSkinDialog::PreTranslateMessage(msg);
}

void CPelloranDlg::ShowSystemRefusal(const char* englishCaption)
{
    SourceMessage::Show("请选择系统类型", "提示：", "Select the system type", englishCaption, SOURCE_ICON_QUESTION);
}

namespace {

// Shows the window of this title when one exists (of this launcher or another one).
bool ShowExisting(const char* title)
{
    // The title must match exactly, so it also has to be in the language of the window that is
    // looked for.
    HWND existing = ::FindWindowA(NULL, title);
    if (!existing)
        return false;
    ::ShowWindow(existing, SW_SHOW);
    return true;
}

// The main path as the windows take it: empty when it would not fit their 256-character field.
std::string FittingPath(const std::string& path)
{
    // A path of 255 characters fits together with its terminator. One of 256 becomes empty and is
    // not cut, because a shortened path would point to another folder.
    return path.size() < 256 ? path : std::string();
}

}  // namespace

// An existing window is shown before the system is checked, so bringing it back needs no
// selection. A new one is made for the selected system's path.
void CPelloranDlg::OpenToolSettings()
{
    const char* title = SourceMessage::Pick("工具栏配置界面", "Toolbar configuration interface");
    if (ShowExisting(title))
        return;
    const int system = SelectedSystem();
    if (system < 0) {
        ShowSystemRefusal("Tips");
        return;
    }
    // Without a window factory the result is NULL, which the next test handles like a failed
    // creation.
    CWnd* window = s_windows ? s_windows->CreateToolSettings(this, FittingPath(m_systems.At(system).Path)) : NULL;
    if (!window || !window->m_hWnd)
        return;
    window->SetWindowText(title);
    window->ShowWindow(SW_SHOW);
}

// Follows the same steps as OpenToolSettings, and also hands over the tab control file of the
// selected system.
void CPelloranDlg::OnTabDisplayConfig()
{
    const char* title = SourceMessage::Pick("Tab界面显示配置", "Tab interface display configuration");
    if (ShowExisting(title))
        return;
    const int system = SelectedSystem();
    if (system < 0) {
        ShowSystemRefusal("tips：");
        return;
    }
    const std::string path = FittingPath(m_systems.At(system).Path);
    // Built from the fitted path, so the folder and the file given to the window agree, even when
    // the path was too long and became empty.
    const std::string tabFile = TabDisplayTable::SystemFile(path.c_str(), "TabPageControl.txt");
    CWnd* window = s_windows ? s_windows->CreateTabConfig(this, path, tabFile) : NULL;
    if (!window || !window->m_hWnd)
        return;
    window->SetWindowText(title);
    window->ShowWindow(SW_SHOW);
}
