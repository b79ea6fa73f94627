/*
 * Shows the parameter rules in a modeless dialog and edits ParaRuleList in place. Open either
 * brings back the kept editor or creates one on the heap, giving it the path before Create because
 * OnInitDialog reads the data names from there. Adding and deleting both build a rule from the
 * input fields with RuleFromFields, change the list, refill the rows and write the file. Cancel
 * and close end in DestroyWindow, after which PostNcDestroy frees the object.
 */
#include "pelloran/devicewindow/paraprocondlg.h"

#include <cstring>

#include "os/messagesink.h"
#include "pelloran/devicewindow/devicewindowres.h"
#include "pelloran/devicewindow/panellook.h"
#include "pelloran/engine/commonfunc.h"
#include "pelloran/shell/globalpararecord.h"
#include "pelloran/shell/shelllook.h"
#include "skinui/rendermanager.h"

IMPLEMENT_DYNAMIC(CParaProConDlg, CSkinDialog)

BEGIN_MESSAGE_MAP(CParaProConDlg, CSkinDialog)
    ON_WM_CLOSE()
    ON_WM_CTLCOLOR()
    ON_WM_LBUTTONDOWN()
    ON_BN_CLICKED(IDC_RULES_ADD, &CParaProConDlg::OnAddClicked)
    ON_BN_CLICKED(IDC_RULES_MODIFY, &CParaProConDlg::OnModifyClicked)
    ON_BN_CLICKED(IDC_RULES_DELETE, &CParaProConDlg::OnDeleteClicked)
END_MESSAGE_MAP()

namespace {

bool English()
{
    return GlobalPara().English();
}

}  // namespace

CParaProConDlg::CParaProConDlg(CWnd* parent)
    : CSkinDialog(IDD_PARA_RULES, parent), m_height(0), m_width(0), m_background(NULL)
{
    m_size = CSize(600, 400);
    // An empty path makes OnInitDialog skip the reading of data names.
    m_configPath[0] = 0;
}

CParaProConDlg::~CParaProConDlg()
{
    ShellLook::ReleasePicture(m_background);
}

const char* CParaProConDlg::Title(bool english)
{
    return english ? "Parameter Settings protection configuration" : "参数设置保护配置界面";
}

// IsWindow drops dead handles, FromHandlePermanent drops windows without a lasting C++ object
// here, and the title tells the editor from the program's other windows.
HWND CParaProConDlg::Open(CWnd* owner, const char* configPath, HWND kept)
{
    const char* title = Title(English());
    // Only the editor this owner made and that is still open: a window of another program with that title,
    // or a handle reused after the editor went, is never taken for it.
    if (kept && ::IsWindow(kept) && CWnd::FromHandlePermanent(kept)) {
        char text[128] = "";
        ::GetWindowTextA(kept, text, sizeof text);
        if (strcmp(text, title) == 0) {
            ::ShowWindow(kept, SW_SHOW);
            return kept;
        }
    }
    CParaProConDlg* editor = new CParaProConDlg(NULL);
    editor->SetConfigPath(configPath);
    if (!editor->Create(IDD_PARA_RULES, owner)) {
        // Without a window no PostNcDestroy will come to free the object, so it is freed here.
        delete editor;
        return NULL;
    }
    // The next Open recognises the editor by exactly this title.
    editor->SetWindowText(title);
    editor->ShowWindow(SW_SHOW);
    return editor->m_hWnd;
}

void CParaProConDlg::OpenFromToolSettings(CWnd* toolSettings, const char* configPath)
{
    // The handle outlives the single click and is shared by all callers. A failed Open stores
    // null, so the next click tries again. An editor that is reused keeps the path it was created
    // with.
    static HWND kept = NULL;
    kept = Open(toolSettings, configPath, kept);
}

void CParaProConDlg::SetConfigPath(const char* path)
{
    // 255 characters and the terminator just fill the buffer, so strcpy stays inside it. A refused
    // path leaves the former one in place.
    if (!path || !*path || strlen(path) >= sizeof m_configPath)
        return;
    strcpy(m_configPath, path);
}

void CParaProConDlg::DoDataExchange(CDataExchange* dx)
{
    CSkinDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_RULES_LIST, m_list);
    DDX_Control(dx, IDC_RULES_ADD, m_addButton);
    DDX_Control(dx, IDC_RULES_MODIFY, m_modifyButton);
    DDX_Control(dx, IDC_RULES_DELETE, m_deleteButton);
    DDX_Control(dx, IDC_RULES_CHOICE, m_choice);
}

BOOL CParaProConDlg::OnInitDialog()
{
    // The base class goes first because it runs DoDataExchange, which attaches the control members
    // used below.
    CSkinDialog::OnInitDialog();
    const bool english = English();
    const int screenWidth = ::GetSystemMetrics(SM_CXSCREEN), screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    // A 1920 x 1080 screen gives 1366 x 728, 1280 x 1024 gives 1280 x 760, and 1024 x 768 is
    // filled completely.
    if (screenWidth > 1366)
        m_width = 1366, m_height = 728;
    else if (screenHeight > 800)
        m_width = 1280, m_height = 760;
    else
        m_width = screenWidth, m_height = screenHeight;
    SetWindowPos(NULL, 0, 0, m_width, m_height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow();
    m_background = ShellLook::LoadPicture("res\\page-bk\\BK-ToolSet.jpg");

    PanelLook::MakeCloseButton(m_close, this, GetBackDC());
    CRenderManager* render = CRenderManager::GetInstance();
    // The skin may have no font under this index; the cached 12-point font then takes its place.
    const HFONT buttonFont = render->GetFont(9) ? render->GetFont(9) : PanelLook::PointFont(12, "微软雅黑");
    for (CSkinButton* b : {&m_addButton, &m_modifyButton, &m_deleteButton}) {
        b->SetBackImage("res\\Button\\button_blue_01.png", "res\\Button\\button_blue_01.png",
                        "res\\Button\\button_blue_01.png", "res\\Button\\button_blue_01.png");
        b->SetSize(100, 40);
        b->SetFont(buttonFont);
        b->SetParentBackDC(GetBackDC());
    }
    const RECT insets = {2, 2, 2, 2};
    m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    m_list.GetHeader().SetBackImage("res\\ListCtrl\\folder_nav_item_bg_hover.png", &insets);
    m_list.GetHeader().SetPressImage("res\\ListCtrl\\folder_nav_item_bg_pressed.png", &insets);
    m_list.GetHeader().SetGridImage("res\\ListCtrl\\category_sep.png");
    m_list.SetHoverImage("res\\ListCtrl\\item_bg_hover.png", &insets);
    m_list.SetSelectImage("res\\ListCtrl\\item_bg_selected.png", &insets);
    m_list.SetItemHeight(30);
    m_list.SetNormalTextColor(RGB(13, 32, 200));
    m_list.MoveWindow(20, 40, 450, m_height - 60);
    const RECT comboInsets = {3, 3, 3, 3};
    m_choice.SetBgNormalImage("Res\\ComboBox\\frameBorderEffect_normalDraw.png", &comboInsets);
    m_choice.SetBgHotImage("Res\\ComboBox\\frameBorderEffect_mouseDownDraw.png", &comboInsets);
    m_choice.SetArrowNormalImage("Res\\ComboBox\\inputbtn_normal.png");
    m_choice.SetArrowHotImage("Res\\ComboBox\\inputbtn_down.png");
    m_choice.SetArrowWidth(23);
    m_choice.SetEditReadOnly();
    if (render->GetFont(2))
        m_choice.SetFont(render->GetFont(2));

    // The columns must keep the order of the texts RowTexts returns: number, name, rule, value.
    const struct {
        const char *chinese, *english;
        int width;
    } columns[] = {{"序号", "No", 50}, {"数据名称", "DataName", 150}, {"规则", "Rules", 100},
                   {"数值/字符串", "Value/String", 150}};
    for (int c = 0; c < 4; ++c)
        m_list.InsertColumn(c, english ? columns[c].english : columns[c].chinese, LVCFMT_CENTER, columns[c].width);
    // Entries go in by ascending rule code because RuleFromFields passes the selected index on as
    // the code. A sorting combo box would break this.
    for (int code = 0; code < CParaRules::kCodes; ++code)
        m_choice.AddString(CParaRules::RuleName(code, english, false));

    // MakeRule accepts only names found in this list, so while it is empty neither adding nor
    // deleting gets past RuleFromFields.
    m_names.clear();
    if (m_configPath[0])
        CParaRules::ReadDataNames(m_configPath, english, m_names);
    // Has to run before FillList, which shows ParaRuleList as it stands.
    theCommonFunc.LoadRules();
    FillList();
    if (english) {
        SetDlgItemText(IDC_RULES_LBL_VALUE, "Value/String:");
        SetDlgItemText(IDC_RULES_LBL_RULE, "Rule:");
        SetDlgItemText(IDC_RULES_LBL_NAME, "DataName:");
    }
    CRect client;
    GetClientRect(&client);
    PanelLook::PlaceCloseButton(m_close, client.Width());
    return TRUE;
}

// Rebuilds all rows from ParaRuleList, so row numbers follow list positions after each change. The
// first text creates the row, and the others can be set only once it exists.
void CParaProConDlg::FillList()
{
    m_list.DeleteAllItems();
    const bool english = English();
    int row = 0;
    for (const PARARULEINFO& rule : ParaRuleList) {
        const std::vector<std::string> texts = CParaRules::RowTexts(rule, row, english);
        m_list.InsertItem(row, texts[0].c_str());
        for (size_t k = 1; k < texts.size(); ++k)
            m_list.SetItemText(row, (int)k, texts[k].c_str());
        ++row;
    }
}

// On failure the rule may already be partly filled, so callers must drop it. With nothing selected
// GetCurSel gives -1, which MakeRule answers with the request to select a rule.
bool CParaProConDlg::RuleFromFields(PARARULEINFO& rule)
{
    CString name, value;
    GetDlgItemText(IDC_RULES_NAME, name);
    GetDlgItemText(IDC_RULES_VALUE, value);
    std::string message;
    const bool english = English();
    if (CParaRules::MakeRule(m_names, (const char*)name, m_choice.GetCurSel(), (const char*)value, english, rule,
                             message))
        return true;
    os::ShowMessage(message.c_str(), english ? "tips" : "提示");
    return false;
}

void CParaProConDlg::Save()
{
    // A failed write is only reported; the change in ParaRuleList stays in force.
    if (!CParaRules::Save(ParaRuleList))
        os::ShowMessage("File open failed ：./RecordPara/pararuleinfo.", English() ? "tips" : "提示");
}

void CParaProConDlg::OnAdd()
{
    PARARULEINFO rule;
    if (!RuleFromFields(rule))
        return;
    // Duplicates are accepted: adding the same rule twice gives two rows, and one delete removes
    // the earlier.
    ParaRuleList.push_back(rule);
    FillList();
    Save();
}

void CParaProConDlg::OnDelete()
{
    // The fields alone decide which rule goes; the row selected in the list plays no part.
    PARARULEINFO rule;
    if (!RuleFromFields(rule))
        return;
    CParaRules::RemoveFirst(ParaRuleList, rule);
    FillList();
    Save();
}

void CParaProConDlg::OnDrawClient(CDC* dc, int cx, int cy)
{
    ShellLook::DrawBackground(m_background, dc, cx, cy);
}

HBRUSH CParaProConDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    // The labels are recognised by an id range, so their ids must lie together with no other
    // static control's between them.
    if (ctlColor == CTLCOLOR_STATIC && wnd && wnd->GetDlgCtrlID() >= IDC_RULES_LBL_NAME &&
        wnd->GetDlgCtrlID() <= IDC_RULES_LBL_VALUE)
        return PanelLook::Static(GetBackDC(), this, dc, wnd, RGB(0, 0, 0), PanelLook::PointFont(12, "微软雅黑"));
    return CSkinDialog::OnCtlColor(dc, wnd, ctlColor);
}

void CParaProConDlg::OnLButtonDown(UINT flags, CPoint point)
{
    // Windows takes this for a press on the caption, so the dialog can be dragged by its client
    // area.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    CSkinDialog::OnLButtonDown(flags, point);
}

// The close button arrives here through IDCANCEL. The base OnCancel would call EndDialog, which
// only hides a modeless dialog and leaves its window alive.
void CParaProConDlg::OnCancel()
{
    DestroyWindow();
}

void CParaProConDlg::OnClose()
{
    DestroyWindow();
}

void CParaProConDlg::PostNcDestroy()
{
    // This is the window's last call, so nothing may touch the object afterwards, and it must have
    // been made with new.
    delete this;
}
