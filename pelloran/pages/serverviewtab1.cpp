/*
 * Feeds a fixed pool of list and check box pairs from a model and reads the operator's edits back
 * out of them. OnInitDialog hides the pool, lets the model lay out the tab and shows the pairs it
 * placed; from then on RefreshLists fetches values into m_latest and ShowState writes the cells
 * that differ from m_shown. An edit begins with SetEditMode(1), which hands the model the starting
 * cells, and ApplyEditedValues hands it the cells as they stand. SetTab has to come before the
 * window is created, because the layout depends on it.
 */
#include "pelloran/pages/serverviewtab1.h"

#include "pelloran/engine/commonfunc.h"
#include "pelloran/pages/pagemessage.h"
#include "pelloran/pages/pageresource.h"
#include "pelloran/pelloranapp.h"
#include "pelloran/shell/globalpararecord.h"
#include "pelloran/shell/shelllook.h"

IMPLEMENT_DYNAMIC(CServerViewTab1, CSkinDialog)

BEGIN_MESSAGE_MAP(CServerViewTab1, CSkinDialog)
    ON_WM_CTLCOLOR()
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

namespace {

const COLORREF kTextColour = RGB(13, 32, 200);
const RECT kInsets = {2, 2, 2, 2};

}  // namespace

CServerViewTab1::CServerViewTab1(CWnd* parent) : CSkinDialog(IDD, parent), m_engine(NULL), m_background(NULL)
{
    m_size = CSize(1300, 610);
}

CServerViewTab1::~CServerViewTab1()
{
    ShellLook::ReleasePicture(m_background);
}

void CServerViewTab1::SetTab(uint8_t tab, CChannelManager* engine)
{
    m_engine = engine;
    m_model.Init(tab, engine);
}

// The pair index is added to the first id, so the ids of the lists and those of the check boxes
// must each run on without gaps.
void CServerViewTab1::DoDataExchange(CDataExchange* dx)
{
    CSkinDialog::DoDataExchange(dx);
    for (int i = 0; i < kLists; ++i) {
        DDX_Control(dx, IDC_TAB_LIST0 + i, m_lists[i]);
        DDX_Control(dx, IDC_TAB_CHECK0 + i, m_checks[i]);
    }
}

BOOL CServerViewTab1::OnInitDialog()
{
    // The base call comes first: it leads to DoDataExchange, and before that the lists and check
    // boxes have no windows to work on.
    CSkinDialog::OnInitDialog();
    CWnd* parent = GetParent();
    // The 25 added here is taken off again below, so without a parent the page keeps its default
    // height: 610 + 25 - 25 = 610. A parent area of 1000 by 700 gives a page of 1000 by 675.
    CRect area(0, 0, m_size.cx, m_size.cy + 25);
    if (parent)
        parent->GetClientRect(&area);
    m_size = CSize(area.Width(), area.Height() - 25);
    MoveWindow(0, 0, m_size.cx, m_size.cy);
    m_background = ShellLook::LoadPicture(".\\res\\page-bk\\BK-tabpage.jpg");

    const bool english = GlobalPara().English();
    const char* headings[3] = {english ? "Name " : "名称 ", english ? "Value" : "数值", english ? "Unit" : "单位"};
    for (int i = 0; i < kLists; ++i) {
        CSkinButton& check = m_checks[i];
        check.SetCheckImage("res\\Button\\checkbox_normal.png", "res\\Button\\checkbox_hightlight.png",
                            "res\\Button\\checkbox_tick_normal.png", "Res\\Button\\checkbox_tick_highlight.png");
        check.SetButtonType(CSkinButton::TypeCheck);
        check.SetParentBackDC(GetBackDC());
        check.SetDisabledTextColor(RGB(0, 0, 0));
        check.SetNormalTextColor(kTextColour);
        CSkinListCtrl& list = m_lists[i];
        list.GetHeader().SetBackImage("res\\ListCtrl\\folder_nav_item_bg_hover.png", &kInsets);
        list.GetHeader().SetPressImage("res\\ListCtrl\\folder_nav_item_bg_pressed.png", &kInsets);
        list.GetHeader().SetGridImage("res\\ListCtrl\\category_sep.png");
        list.SetHoverImage("res\\ListCtrl\\item_bg_hover.png", &kInsets);
        list.SetSelectImage("res\\ListCtrl\\item_bg_selected.png", &kInsets);
        list.SetNormalTextColor(kTextColour);
        check.ShowWindow(SW_HIDE);
        check.EnableWindow(FALSE);
        list.ShowWindow(SW_HIDE);
        list.SetEditable(false);
    }

    CRect client;
    GetClientRect(&client);
    std::vector<std::string> messages;
    const bool complete = m_model.Layout(&PelloranApp().TabDisplay, client.Width(), client.Height(), &messages);
    for (const CTabPageModel::Place& p : m_model.Places()) {
        CSkinButton& check = m_checks[p.list];
        check.MoveWindow(p.check.x, p.check.y, p.check.w, p.check.h);
        check.SetWindowText(p.name.c_str());
        check.SetCheck(m_engine && m_engine->channels[p.channel].sendEnable == 1 ? BST_CHECKED : BST_UNCHECKED);
        check.ShowWindow(SW_SHOW);
        CSkinListCtrl& list = m_lists[p.list];
        list.MoveWindow(p.listRect.x, p.listRect.y, p.listRect.w, p.listRect.h);
        list.ShowWindow(SW_SHOW);
        list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
        int name, value, unit;
        CTabPageModel::ColumnWidths(p.listRect.w, &name, &value, &unit);
        list.InsertColumn(0, headings[0], LVCFMT_CENTER, name);
        list.InsertColumn(1, headings[1], LVCFMT_CENTER, value);
        list.InsertColumn(2, headings[2], LVCFMT_CENTER, unit);
        // Names and units are written once, here. The values follow with the first ShowState:
        // m_shown has no texts yet, so each cell counts as changed.
        for (uint32_t r = 0; r < p.rows; ++r) {
            list.InsertItem((int)r, p.signalNames[r].c_str());
            list.SetItemText((int)r, 2, p.units[r].c_str());
        }
    }
    for (const std::string& m : messages)
        PageMessage::Show(NULL, m.c_str(), CCommonFunc::MessageCaption());
    return complete ? TRUE : FALSE;
}

// Entry i of `state`, of m_shown and of the model's places belong together, while the control's
// own index is places[i].list. With "1", "2" shown and "1", "3" wanted, a single cell is written,
// in row 1.
void CServerViewTab1::ShowState(const std::vector<CTabPageModel::ListState>& state)
{
    const std::vector<CTabPageModel::Place>& places = m_model.Places();
    m_shown.resize(places.size());
    for (size_t i = 0; i < places.size() && i < state.size(); ++i) {
        CSkinListCtrl& list = m_lists[places[i].list];
        CSkinButton& check = m_checks[places[i].list];
        const int wanted = state[i].checked ? BST_CHECKED : BST_UNCHECKED;
        if (check.GetCheck() != wanted)
            check.SetCheck(wanted);
        // Compared with what the list shows (kept here: asking the list costs a message per cell).
        const std::vector<std::string>& shown = m_shown[i].texts;
        for (size_t r = 0; r < state[i].texts.size(); ++r)
            if (r >= shown.size() || shown[r] != state[i].texts[r])
                list.SetItemText((int)r, 1, state[i].texts[r].c_str());
        // Recorded after the loop, because `shown` refers into this entry and must keep the old
        // texts while they are compared.
        m_shown[i] = state[i];
    }
}

void CServerViewTab1::RefreshLists()
{
    if (!m_hWnd)
        return;
    // Without a link source the model gets an empty list; calling an empty std::function would
    // throw.
    m_model.Refresh(m_links ? m_links() : std::vector<ChannelLink>(), &m_latest);
    // Writing cells costs a message each: a hidden page writes them when it is shown.
    if (IsWindowVisible())
        ShowState(m_latest);
}

void CServerViewTab1::OnShowWindow(BOOL show, UINT status)
{
    CSkinDialog::OnShowWindow(show, status);
    if (show)
        ShowState(m_latest);
}

void CServerViewTab1::SetEditMode(uint8_t mode)
{
    if (!m_hWnd)
        return;
    const bool editing = mode == 1;
    for (int i = 0; i < kLists; ++i) {
        m_checks[i].EnableWindow(editing ? TRUE : FALSE);
        m_lists[i].SetEditable(editing);
    }
    if (editing) {
        // The cells are brought up to the last refresh before the snapshot is taken. On a hidden
        // page they may be older, and the edit would then start from stale texts.
        ShowState(m_latest);
        m_model.BeginEdit(ShownNow());
    }
    else
        m_shown = ShownNow();  // the cells as the operator left them
}

std::vector<CTabPageModel::ListState> CServerViewTab1::ShownNow()
{
    // The cells as they stand: what the operator leaves unchanged is not written back.
    const std::vector<CTabPageModel::Place>& places = m_model.Places();
    std::vector<CTabPageModel::ListState> shown(places.size());
    for (size_t i = 0; i < places.size(); ++i) {
        // The cells do not show linkedRows, so it is carried over from m_shown. The check state is
        // not filled in; ShowState asks the check box itself.
        shown[i].linkedRows = i < m_shown.size() ? m_shown[i].linkedRows : 0;
        for (uint32_t r = 0; r < places[i].rows; ++r)
            shown[i].texts.push_back((LPCSTR)m_lists[places[i].list].GetItemText((int)r, 1));
    }
    return shown;
}

void CServerViewTab1::ApplyEditedValues()
{
    if (!m_hWnd)
        return;
    const std::vector<CTabPageModel::Place>& places = m_model.Places();
    std::vector<CTabPageModel::EditedList> edited(places.size());
    for (size_t i = 0; i < places.size(); ++i) {
        CSkinListCtrl& list = m_lists[places[i].list];
        // An open in-place editor writes its text into its cell when the list takes the focus.
        if (list.IsEditable())
            list.SetFocus();
        edited[i].checked = m_checks[places[i].list].GetCheck() == BST_CHECKED;
        for (uint32_t r = 0; r < places[i].rows; ++r)
            edited[i].texts.push_back((LPCSTR)list.GetItemText((int)r, 1));
    }
    std::string message;
    if (!m_model.Apply(edited, GlobalPara().English(), &message))
        PageMessage::Show(m_hWnd, message.c_str(), CCommonFunc::MessageCaption());
}

void CServerViewTab1::OnDrawClient(CDC* dc, int cx, int cy)
{
    ShellLook::DrawBackground(m_background, dc, cx, cy);
}

HBRUSH CServerViewTab1::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    // The null brush and transparent text leave the page's background visible behind the statics.
    // A stock object needs no deleting, so it can be handed out at each call.
    if (ctlColor == CTLCOLOR_STATIC) {
        dc->SetBkMode(TRANSPARENT);
        return (HBRUSH)::GetStockObject(NULL_BRUSH);
    }
    return CSkinDialog::OnCtlColor(dc, wnd, ctlColor);
}

BOOL CServerViewTab1::PreTranslateMessage(MSG* msg)
{
    // Swallowed here so that the dialog's keyboard handling does not turn Enter and Escape into
    // the OK and Cancel commands.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        return TRUE;
    return CSkinDialog::PreTranslateMessage(msg);
}
