/*
 * Shows and edits the tool settings in a skinned, modeless window. On opening, the controls are
 * attached and skinned, texts and lists are filled in the program's language, and what
 * CToolSettings::Open read is copied into the controls. Saving goes the other way: the controls
 * are gathered into a ToolSettingsForm, and CToolSettings::Save writes it and returns the messages
 * to show. Lists must be filled before a selection is made in them, and m_record, kept from the
 * opening, is what each save updates. Closing destroys the window, and the object then deletes
 * itself.
 */
#include "pelloran/tools/toolsetdlg.h"

#include <cstring>

#include "pelloran/pelloranapp.h"
#include "pelloran/resource.h"
#include "pelloran/shell/globalpararecord.h"
#include "pelloran/shell/shelllook.h"
#include "pelloran/sources/sourcemessage.h"
#include "skinui/imageex.h"
#include "skinui/rendermanager.h"

IMPLEMENT_DYNAMIC(CToolSetDlg, CSkinDialog)

BEGIN_MESSAGE_MAP(CToolSetDlg, CSkinDialog)
    ON_BN_CLICKED(IDC_TS_SAVE, &CToolSetDlg::SaveToolSettings)
    ON_BN_CLICKED(IDC_TS_PROTECTION, &CToolSetDlg::OnParaProtectConfig)
    ON_EN_CHANGE(IDC_TS_TITLE1, &CToolSetDlg::OnTitleChange)
    ON_EN_CHANGE(IDC_TS_TITLE1 + 1, &CToolSetDlg::OnTitleChange)
    ON_EN_CHANGE(IDC_TS_TITLE1 + 2, &CToolSetDlg::OnTitleChange)
    ON_EN_CHANGE(IDC_TS_TITLE1 + 3, &CToolSetDlg::OnTitleChange)
    ON_EN_CHANGE(IDC_TS_TITLE1 + 4, &CToolSetDlg::OnTitleChange)
    ON_WM_CTLCOLOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CToolSetDlg::ProtectionOpener CToolSetDlg::s_protectionOpener = NULL;

namespace {

// The tool-bar boxes in the bit order of the button mask.
const int kButtonIds[CToolSetDlg::kButtons] = {3604, 3605, 3606, 3607, 3608, 3609, 3610,
                                               3611, 3612, 3613, 3615, 3616, 3617};
const char* const kButtonsZh[CToolSetDlg::kButtons] = {"获取状态", "启动编辑", "报警查询", "继电器控制", "页面密码设置",
                                                      "图表", "DCS工装", "条码信息设置", "模拟主控", "保存数据",
                                                      "复位", "保存单体信息", "车速计算"};
// Paired by index with kButtonIds: entry 10, "Reset", goes to control 3615 and bit 10 of the mask,
// as the ids skip 3614.
const char* const kButtonsEn[CToolSetDlg::kButtons] = {"Obtain State", "Start Editing", "Check Alarm", "Relay Control",
                                                      "Set Page password", "Chart", "DCS Tool", "Bar Code Settings",
                                                      "Master Analog", "Save Data", "Reset", "Save Cell Voltage",
                                                      "Calculate Speed"};
// The position in the list is the value stored for a page-order place, so reordering these entries
// would change the meaning of files already saved.
const char* const kPagesZh[5] = {"定制页面", "主页面", "控制页面", "显示页面", "TAB页面"};
const char* const kPagesEn[5] = {"Custom Page", "Master Page", "Control Page", "Display Page", "TAB Page"};
// Stored by position as the record's CustomerLayout, so a new layout belongs at the end, and the
// count 7 in ApplyTexts must grow with it.
const char* const kLayoutsZh[7] = {"通用", "澄川汐岩车", "澄川棠线", "澄川岫湾", "澄川棠线2", "索纳维", "一体机"};
const char* const kLayoutsEn[7] = {"Common", "Xiyan Car", "Tangline", "Xiuwan", "Tangline 2", "Sonavi", "AIO"};
const char* const kResolutions[3] = {"1366x768", "1280x800", "1024x768"};
const char* const kPacks[3] = {"PACK1", "PACK2", "PACK3"};

// The English captions (3635 has none).
const struct {
    int id;
    const char* text;
} kEnglish[] = {
    {IDC_TS_GROUP_TOOLBAR, "Toolbar Configuration"},
    {IDC_TS_GROUP_CUSTOM, "Custom Interface Configuration"},
    {IDC_TS_LBL_LAYOUT, "Custom Page Selection"},
    {IDC_TS_LBL_PAGE_COUNT, "Custom Page Number"},
    {IDC_TS_LBL_TITLE1, "Custom Page Title 1"},
    {IDC_TS_LBL_TITLE1 + 1, "Custom Page Title 2"},
    {IDC_TS_LBL_TITLE1 + 2, "Custom Page Title 3"},
    {IDC_TS_LBL_TITLE1 + 3, "Custom Page Title 4"},
    {IDC_TS_LBL_TITLE1 + 4, "Custom Page Title 5"},
    {IDC_TS_LBL_PACK, "Pack Selection"},
    {IDC_TS_GROUP_ORDER, "Page Order Configuration"},
    {IDC_TS_GROUP_OTHER, "Other Configuration"},
    {IDC_TS_LBL_RESOLUTION, "Resolution Selection"},
    {IDC_TS_SAVE_MODE_FIXED, "Data Storage Pattern Is Not Optional"},
    {IDC_TS_AUTO_ENTER, "Automatic Access System"},
    {IDC_TS_ENGLISH, "English Shows"},
    {IDC_TS_HIDE_TIME, "Hide Date And Time"},
    {IDC_TS_SAVE, "SAVE"},
    {IDC_TS_PROTECTION, "Config Protection Parameters"},
};

// Replaces the whole list. The indexes match the stored values only while the box keeps the order
// of insertion, so the combo boxes must not be sorted ones.
void Fill(CComboBox& box, const char* const* items, int count)
{
    box.ResetContent();
    for (int i = 0; i < count; ++i)
        box.AddString(items[i]);
}

// An index beyond the list clears the selection: a list saved with nothing chosen is stored as
// 255, shows empty again here, and GetCurSel then gives -1 for the next save.
void Select(CComboBox& box, int index)
{
    box.SetCurSel(index);
}

}  // namespace

CToolSetDlg::CToolSetDlg(CWnd* parent) : CSkinDialog(IDD, parent), m_background(NULL)
{
    m_size = CSize(600, 400);
    // DoDataExchange and SkinControls reach the boxes through these pointers, so they have to be
    // set before the window is created.
    for (int i = 0; i < kButtons; ++i)
        m_buttonBoxes[i] = &m_buttons[i];
    m_systemName[0] = 0;
}

CToolSetDlg::~CToolSetDlg()
{
    ShellLook::ReleasePicture(m_background);
}

void CToolSetDlg::SetSystemName(const char* name)
{
    const size_t length = name ? strlen(name) : 0;
    // m_systemName has 256 bytes, so 255 characters and the terminator fill it exactly. NULL
    // counts as an empty name.
    if (length == 0 || length > 255)
        return;
    memcpy(m_systemName, name, length + 1);
}

// The last call the window gets. The object must come from new, and no member may be touched after
// the delete.
void CToolSetDlg::PostNcDestroy()
{
    CSkinDialog::PostNcDestroy();
    delete this;
}

// The close button has the id IDCANCEL and so ends up here. EndDialog would only hide a modeless
// window; DestroyWindow leads on to PostNcDestroy, which frees the object.
void CToolSetDlg::OnCancel()
{
    DestroyWindow();
}

// Attaches the control objects to their windows. It first runs inside the base OnInitDialog, and
// only after that can SkinControls and RecordToControls use the members.
void CToolSetDlg::DoDataExchange(CDataExchange* dx)
{
    CSkinDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_TS_SAVE, m_save);
    DDX_Control(dx, IDC_TS_PROTECTION, m_protection);
    DDX_Control(dx, IDC_TS_RESOLUTION, m_resolution);
    for (int i = 0; i < kButtons; ++i)
        DDX_Control(dx, kButtonIds[i], *m_buttonBoxes[i]);
    DDX_Control(dx, IDC_TS_SAVE_MODE_FIXED, m_saveModeFixed);
    DDX_Control(dx, IDC_TS_LAYOUT, m_layout);
    DDX_Control(dx, IDC_TS_PACK, m_pack);
    DDX_Control(dx, IDC_TS_GROUP_ORDER, m_groupOrder);
    DDX_Control(dx, IDC_TS_GROUP_CUSTOM, m_groupCustom);
    DDX_Control(dx, IDC_TS_GROUP_TOOLBAR, m_groupToolbar);
    DDX_Control(dx, IDC_TS_GROUP_OTHER, m_groupOther);
    for (int i = 0; i < ToolbarParaRecord::kPageOrderCount; ++i)
        DDX_Control(dx, IDC_TS_ORDER1 + i, m_order[i]);
    DDX_Control(dx, IDC_TS_AUTO_ENTER, m_autoEnter);
    DDX_Control(dx, IDC_TS_ENGLISH, m_english);
    DDX_Control(dx, IDC_TS_HIDE_TIME, m_hideTime);
    DDX_Control(dx, IDC_TS_DISABLE_BUTTONS, m_disableButtons);
}

BOOL CToolSetDlg::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    // The window's size by the screen: the device window's sizes where the screen has room for them.
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    // A 1920x1080 screen gives 1366x728 and a 1280x1024 one 1280x760. A 1366x768 screen meets
    // neither test, since the width must be at least 1367, and the window takes the whole screen.
    CSize size(screenWidth, screenHeight);
    if (screenWidth >= 1367)
        size = CSize(1366, 728);
    else if (screenHeight > 800)
        size = CSize(1280, 760);
    // Sends WM_SIZE while m_close does not exist yet, which is why LayoutCaptionButtons checks its
    // handle and is called again below.
    SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();
    m_background = ShellLook::LoadPicture(".\\res\\page-bk\\BK-ToolSet.jpg");
    SkinControls();
    CRect client;
    GetClientRect(&client);
    LayoutCaptionButtons(client.Width());

    // Taken before Open, which may replace the program's flags from the file: the captions and the
    // message below keep the language used until then.
    const bool english = GlobalPara().English();
    ApplyTexts(english);
    const CToolSettings::Opened opened = CToolSettings::Open(PelloranApp().Paths, GlobalPara());
    if (opened.ToolbarMissing)
        ShowMessage(CToolSettings::ToolbarFileMessage(english));
    RecordToControls(opened);
    return TRUE;
}

void CToolSetDlg::SkinControls()
{
    CRenderManager* render = CRenderManager::GetInstance();
    // Made in code with the id IDCANCEL, so a click reaches OnCancel without a message-map entry
    // here; LayoutCaptionButtons moves it to the right edge.
    m_close.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(0, 0, 39, 20), this, IDCANCEL);
    m_close.SetBackImage("res\\Button\\btn_close_normal.png", "res\\Button\\btn_close_highlight.png",
                         "res\\Button\\btn_close_down.png", "res\\Button\\btn_close_normal.png");
    m_close.SetSize(39, 20);
    m_close.SetParentBackDC(GetBackDC());

    CSkinButton* boxes[kButtons + 5];
    for (int i = 0; i < kButtons; ++i)
        boxes[i] = m_buttonBoxes[i];
    boxes[kButtons] = &m_saveModeFixed;
    boxes[kButtons + 1] = &m_autoEnter;
    boxes[kButtons + 2] = &m_english;
    boxes[kButtons + 3] = &m_hideTime;
    boxes[kButtons + 4] = &m_disableButtons;
    for (int i = 0; i < kButtons + 5; ++i) {
        CSkinButton* box = boxes[i];
        box->SetButtonType(CSkinButton::TypeCheck);
        box->SetCheckImage("res\\Button\\checkbox_normal.png", "res\\Button\\checkbox_hightlight.png",
                           "res\\Button\\checkbox_tick_normal.png", "Res\\Button\\checkbox_tick_highlight.png");
        box->SetFont(render->GetFont(6));
        box->SetParentBackDC(GetBackDC());
        // 180 wide for the tool-bar boxes, 310 for m_saveModeFixed, 240 for the other four.
        box->SetSize(i < kButtons ? 180 : box == &m_saveModeFixed ? 310 : 240, 25);
    }

    m_save.SetBackImage("res\\Button\\button_blue_01.png", "res\\Button\\button_blue_01.png",
                        "res\\Button\\button_blue_01.png", "res\\Button\\button_blue_01.png");
    m_save.SetSize(120, 40);
    m_protection.SetBackImage("res\\Button\\button_blue_03.png", "res\\Button\\button_blue_03.png",
                              "res\\Button\\button_blue_03.png", "res\\Button\\button_blue_03.png");
    m_protection.SetSize(320, 40);
    for (CSkinButton* button : {&m_save, &m_protection}) {
        button->SetButtonType(CSkinButton::TypePush);
        button->SetFont(render->GetFont(11));
        button->SetParentBackDC(GetBackDC());
    }

    const RECT insets = {3, 3, 3, 3};
    CSkinComboBox* lists[] = {&m_resolution, &m_layout, &m_order[0], &m_order[1], &m_order[2],
                              &m_order[3], &m_order[4], &m_pack};
    for (CSkinComboBox* list : lists) {
        list->SetBgNormalImage("Res\\ComboBox\\frameBorderEffect_normalDraw.png", &insets);
        list->SetBgHotImage("Res\\ComboBox\\frameBorderEffect_mouseDownDraw.png", &insets);
        list->SetArrowNormalImage("Res\\ComboBox\\inputbtn_normal.png");
        list->SetArrowHotImage("Res\\ComboBox\\inputbtn_down.png");
        list->SetArrowPushedImage("Res\\ComboBox\\inputbtn_down.png");
        list->SetArrowWidth(25);
        list->SetEditReadOnly();
        // The CWnd:: qualifier calls the plain window version of SetFont even if the combo class
        // has its own. Without a font handle the list keeps its font.
        if (HFONT font = render->GetFont(2))
            list->CWnd::SetFont(CFont::FromHandle(font));
    }
    for (int i = 0; i < ToolbarParaRecord::kTitleCount; ++i)
        SendDlgItemMessage(IDC_TS_TITLE1 + i, EM_LIMITTEXT, ToolbarParaRecord::kMaxTitle, 0);
    // The static texts in "微软雅黑" at 12 points (a font chosen in WM_CTLCOLOR alone would give way to the
    // control's own).
    m_staticFont.CreatePointFont(120, "微软雅黑");
    static const int kStatics[] = {IDC_TS_LBL_LAYOUT, IDC_TS_LBL_PAGE_COUNT, IDC_TS_LBL_TITLE1, IDC_TS_LBL_TITLE1 + 1,
                                   IDC_TS_LBL_TITLE1 + 2, IDC_TS_LBL_TITLE1 + 3, IDC_TS_LBL_TITLE1 + 4, IDC_TS_LBL_PACK,
                                   IDC_TS_LBL_RESOLUTION, IDC_TS_LBL_ORDER1, IDC_TS_LBL_ORDER1 + 1,
                                   IDC_TS_LBL_ORDER1 + 2, IDC_TS_LBL_ORDER1 + 3, IDC_TS_LBL_ORDER1 + 4};
    // WM_SETFONT hands over the handle without ownership, so m_staticFont has to live as long as
    // the controls.
    for (int id : kStatics)
        SendDlgItemMessage(id, WM_SETFONT, (WPARAM)m_staticFont.m_hObject, FALSE);
}

// Keeps the 39-pixel close button one pixel from the right edge: a client width of 1366 puts its
// left side at 1326.
void CToolSetDlg::LayoutCaptionButtons(int cx)
{
    if (m_close.m_hWnd)
        m_close.SetWindowPos(NULL, cx - 39 - 1, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CToolSetDlg::OnSize(UINT type, int cx, int cy)
{
    CSkinDialog::OnSize(type, cx, cy);
    LayoutCaptionButtons(cx);
}

// The Chinese captions come with the dialog template, so only English replaces them; the lists are
// filled in both languages.
void CToolSetDlg::ApplyTexts(bool english)
{
    if (english) {
        for (const auto& t : kEnglish)
            SetDlgItemText(t.id, t.text);
        for (int i = 0; i < kButtons; ++i)
            SetDlgItemText(kButtonIds[i], kButtonsEn[i]);
    }
    for (int i = 0; i < ToolbarParaRecord::kPageOrderCount; ++i)
        Fill(m_order[i], english ? kPagesEn : kPagesZh, 5);
    Fill(m_layout, english ? kLayoutsEn : kLayoutsZh, 7);
    Fill(m_resolution, kResolutions, 3);
    Fill(m_pack, kPacks, 3);
}

void CToolSetDlg::RecordToControls(const CToolSettings::Opened& opened)
{
    // A full copy is kept because Save changes only the fields the window shows and writes the
    // rest back as read.
    m_record = opened.Toolbar;
    const ToolSettingsForm form = CToolSettings::FormOf(m_record);
    // The shift binds before &, so bit i is tested: a mask of 0x0005 checks boxes 0 and 2.
    for (int i = 0; i < kButtons; ++i)
        m_buttonBoxes[i]->SetCheck(form.ButtonMask >> i & 1 ? BST_CHECKED : BST_UNCHECKED);
    Select(m_resolution, form.Resolution);
    Select(m_layout, form.Layout);
    Select(m_pack, form.Pack);
    SetDlgItemText(IDC_TS_PAGE_COUNT, form.PageCount.c_str());
    for (int i = 0; i < ToolbarParaRecord::kTitleCount; ++i)
        SetDlgItemText(IDC_TS_TITLE1 + i, form.Titles[i].c_str());
    for (int i = 0; i < ToolbarParaRecord::kPageOrderCount; ++i)
        Select(m_order[i], form.PageOrder[i]);
    m_saveModeFixed.SetCheck(opened.SaveModeFixed ? BST_CHECKED : BST_UNCHECKED);
    m_autoEnter.SetCheck(opened.AutoEnter ? BST_CHECKED : BST_UNCHECKED);
    const GlobalParaRecord& flags = GlobalPara();
    // When "gobalpara" could not be read, the three boxes are shown unchecked, whatever the flags
    // in memory say.
    m_english.SetCheck(opened.FlagsRead && flags.English() ? BST_CHECKED : BST_UNCHECKED);
    m_hideTime.SetCheck(opened.FlagsRead && flags.DateTimeHidden() ? BST_CHECKED : BST_UNCHECKED);
    m_disableButtons.SetCheck(opened.FlagsRead && flags.LauncherButtonsDisabled() ? BST_CHECKED : BST_UNCHECKED);
}

// The reverse of RecordToControls. It reads the controls and checks nothing; Save does the
// refusing, cutting and masking.
ToolSettingsForm CToolSetDlg::FormFromControls()
{
    ToolSettingsForm form;
    // The mask starts at 0 in the form; all 13 boxes checked give 0x1FFF.
    for (int i = 0; i < kButtons; ++i)
        if (m_buttonBoxes[i]->GetCheck() == BST_CHECKED)
            form.ButtonMask |= (uint16_t)(1u << i);
    form.Resolution = m_resolution.GetCurSel();
    form.Layout = m_layout.GetCurSel();
    form.Pack = m_pack.GetCurSel();
    CString text;
    GetDlgItemText(IDC_TS_PAGE_COUNT, text);
    form.PageCount = (const char*)text;
    for (int i = 0; i < ToolbarParaRecord::kTitleCount; ++i) {
        GetDlgItemText(IDC_TS_TITLE1 + i, text);
        form.Titles[i] = (const char*)text;
    }
    for (int i = 0; i < ToolbarParaRecord::kPageOrderCount; ++i)
        form.PageOrder[i] = m_order[i].GetCurSel();
    form.SaveModeFixed = m_saveModeFixed.GetCheck() == BST_CHECKED;
    form.AutoEnter = m_autoEnter.GetCheck() == BST_CHECKED;
    form.English = m_english.GetCheck() == BST_CHECKED;
    form.HideDateTime = m_hideTime.GetCheck() == BST_CHECKED;
    form.DisableLauncherButtons = m_disableButtons.GetCheck() == BST_CHECKED;
    return form;
}

// The caller's message is already in one language, so the same text fills both the Chinese and the
// English places of Show.
void CToolSetDlg::ShowMessage(const CToolSettings::Message& message)
{
    SourceMessage::Show(message.Text.c_str(), message.Caption.c_str(), message.Text.c_str(), message.Caption.c_str(),
                        SOURCE_ICON_NONE);
}

void CToolSetDlg::SaveToolSettings()
{
    // English() is evaluated before Save runs, so the messages keep the current language even when
    // this save changes it. m_record is updated in place for the next save.
    const std::vector<CToolSettings::Message> messages = CToolSettings::Save(
        PelloranApp().Paths, FormFromControls(), m_record, GlobalPara(), GlobalPara().English());
    for (const CToolSettings::Message& message : messages)
        ShowMessage(message);
}

// One handler for the five title edits: it takes no id, so it checks them all.
void CToolSetDlg::OnTitleChange()
{
    // A title longer than its 19 bytes (a character limit lets in 19 Chinese characters) is cut back to the
    // whole characters that fit: a half character would make another caption.
    for (int i = 0; i < ToolbarParaRecord::kTitleCount; ++i) {
        CString text;
        GetDlgItemText(IDC_TS_TITLE1 + i, text);
        const std::string fitted = CToolSettings::FitTitle((const char*)text);
        // Setting the text sends EN_CHANGE again and re-enters this handler; the fitted text then
        // equals its own fit, so the second pass changes nothing. Without this test the rewriting
        // would never end.
        if (fitted.size() != (size_t)text.GetLength()) {
            SetDlgItemText(IDC_TS_TITLE1 + i, fitted.c_str());
            // SetDlgItemText puts the caret at the start; it is moved back to the end so that
            // typing goes on there.
            SendDlgItemMessage(IDC_TS_TITLE1 + i, EM_SETSEL, fitted.size(), fitted.size());
        }
    }
}

void CToolSetDlg::OnParaProtectConfig()
{
    if (s_protectionOpener)
        s_protectionOpener(this, m_systemName);
}

void CToolSetDlg::OnDrawClient(CDC* dc, int cx, int cy)
{
    ShellLook::DrawBackground(m_background, dc, cx, cy);
}

HBRUSH CToolSetDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    if (ctlColor == CTLCOLOR_STATIC && wnd) {
        const int id = wnd->GetDlgCtrlID();
        // Group boxes also send CTLCOLOR_STATIC, so they are told apart by id and left to the base
        // class.
        const bool group = id == IDC_TS_GROUP_ORDER || id == IDC_TS_GROUP_CUSTOM || id == IDC_TS_GROUP_TOOLBAR ||
                           id == IDC_TS_GROUP_OTHER;
        if (!group) {
            // Static texts lie on the background, in one font kept for the window's life.
            dc->SelectObject(&m_staticFont);
            return ShellLook::TransparentStatic(GetBackDC(), this, dc, wnd, RGB(0, 0, 0));
        }
    }
    return CSkinDialog::OnCtlColor(dc, wnd, ctlColor);
}

void CToolSetDlg::OnLButtonDown(UINT flags, CPoint point)
{
    // Windows takes a press on the caption as the start of a move, which lets a window without a
    // title bar be dragged.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    CSkinDialog::OnLButtonDown(flags, point);
}
