/*
 * Shows up to ten tabs of the program-wide TabDisplay table, each as a check box with a list of
 * its channel lists below, and writes the ticks back. SetRange must run before the window is
 * created, because OnInitDialog fills the controls from the range. Slot i stands for tab m_first +
 * i and row l for list l of that tab; filling, ticking and saving all rely on this match. Ticks
 * live in the controls alone until Save copies them into the table and then writes the file.
 */
#include "pelloran/pages/tabconfigview.h"

#include "pelloran/pages/pagemessage.h"
#include "pelloran/pages/pageresource.h"
#include "pelloran/pages/tabconfiglayout.h"
#include "pelloran/pelloranapp.h"
#include "pelloran/shell/globalpararecord.h"
#include "pelloran/shell/shelllook.h"

IMPLEMENT_DYNAMIC(CTabConfigView, CSkinDialog)

BEGIN_MESSAGE_MAP(CTabConfigView, CSkinDialog)
    ON_BN_CLICKED(IDC_TABVIEW_CHECK_ALL, &CTabConfigView::OnCheckAll)
    ON_BN_CLICKED(IDC_TABVIEW_CLEAR_ALL, &CTabConfigView::OnClearAll)
    ON_BN_CLICKED(IDC_TABVIEW_SAVE, &CTabConfigView::SaveTabMasks)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

namespace {

const RECT kInsets = {2, 2, 2, 2};

}  // namespace

CTabConfigView::CTabConfigView(CWnd* parent) : CSkinDialog(IDD, parent), m_background(NULL), m_count(0), m_first(0) {}

CTabConfigView::~CTabConfigView()
{
    ShellLook::ReleasePicture(m_background);
}

void CTabConfigView::SetRange(int count, int first, const char* tabFilePath)
{
    m_count = count;
    m_first = first;
    std::string path = tabFilePath ? tabFilePath : "";
    // A path of 256 characters or more is dropped and m_path keeps what it had.
    if (path.size() < 256)
        m_path = path;
}

// The number of slots in use, which bounds each loop over tabs. A count above kSlots gives 0 and
// so an empty page; otherwise counting stops at the table's end, so that m_first + i is always a
// valid index above.
int CTabConfigView::Slots() const
{
    if (m_count > kSlots)
        return 0;
    int slots = 0;
    while (slots < m_count && m_first + slots < TabDisplayTable::kTabs)
        ++slots;
    return slots;
}

void CTabConfigView::DoDataExchange(CDataExchange* dx)
{
    CSkinDialog::DoDataExchange(dx);
    // The controls are reached by adding i to the first ID, so the list IDs and the check box IDs
    // must each be consecutive in the resource.
    for (int i = 0; i < kSlots; ++i) {
        DDX_Control(dx, IDC_TABVIEW_LIST0 + i, m_lists[i]);
        DDX_Control(dx, IDC_TABVIEW_CHECK0 + i, m_checks[i]);
    }
    DDX_Control(dx, IDC_TABVIEW_CHECK_ALL, m_checkAll);
    DDX_Control(dx, IDC_TABVIEW_SAVE, m_save);
    DDX_Control(dx, IDC_TABVIEW_CLEAR_ALL, m_clearAll);
}

BOOL CTabConfigView::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    // This size is used only when there is no parent to measure.
    CRect area(0, 0, 1275, 700);
    if (CWnd* parent = GetParent())
        parent->GetClientRect(&area);
    m_size = CSize(area.Width(), area.Height() - 25);
    MoveWindow(0, 0, m_size.cx, m_size.cy);
    m_background = ShellLook::LoadPicture(".\\res\\page-bk\\BK-TabConfig.jpg");

    CRect client;
    GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    const TabDisplayTable& table = PelloranApp().TabDisplay;
    // All ten slots are attached controls and get their look here, but only those in use are
    // filled, placed and shown by the next loop.
    for (int i = 0; i < kSlots; ++i) {
        CSkinButton& check = m_checks[i];
        check.SetCheckImage("res\\Button\\checkbox_normal.png", "res\\Button\\checkbox_hightlight.png",
                            "res\\Button\\checkbox_tick_normal.png", "Res\\Button\\checkbox_tick_highlight.png");
        check.SetButtonType(CSkinButton::TypeCheck);
        check.SetParentBackDC(GetBackDC());
        CSkinListCtrl& list = m_lists[i];
        list.SetExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
        list.GetHeader().SetBackImage("res\\ListCtrl\\folder_nav_item_bg_hover.png", &kInsets);
        list.GetHeader().SetPressImage("res\\ListCtrl\\folder_nav_item_bg_pressed.png", &kInsets);
        list.GetHeader().SetGridImage("res\\ListCtrl\\category_sep.png");
        list.SetHoverImage("res\\ListCtrl\\item_bg_hover.png", &kInsets);
        list.SetSelectImage("res\\ListCtrl\\item_bg_selected.png", &kInsets);
        list.SetCheckImage("Res\\ListCtrl\\check.png", "Res\\ListCtrl\\uncheck.png");
        // The list has not been moved yet, so the column widths come from its future rectangle and
        // not from its present size.
        const PageRect listRect = CTabConfigLayout::ListRect(i, w, h);
        int tick, number, name;
        CTabConfigLayout::ColumnWidths(listRect.w, &tick, &number, &name);
        list.InsertColumn(0, "勾选", LVCFMT_LEFT, tick);
        list.InsertColumn(1, "LIST号", LVCFMT_LEFT, number);
        list.InsertColumn(2, "通道描述", LVCFMT_LEFT, name);
        list.SetItemHeight(25);
        list.SetNormalTextColor(RGB(13, 32, 200));
        // A disabled header takes no mouse input, so the user cannot drag the column widths.
        list.GetHeader().EnableWindow(FALSE);
        list.GetHeader().SetLockCount(2);
    }
    for (int i = 0; i < Slots(); ++i) {
        const TabRecord& tab = table.tabs[m_first + i];
        const PageRect checkRect = CTabConfigLayout::CheckRect(i, w, h);
        const PageRect listRect = CTabConfigLayout::ListRect(i, w, h);
        m_checks[i].SetWindowText(tab.name);
        m_checks[i].MoveWindow(checkRect.x, checkRect.y, checkRect.w, checkRect.h);
        // Only the value 1 counts as shown; any other value leaves the box clear.
        m_checks[i].SetCheck(tab.shown == 1 ? BST_CHECKED : BST_UNCHECKED);
        m_checks[i].ShowWindow(SW_SHOW);
        CSkinListCtrl& list = m_lists[i];
        list.MoveWindow(listRect.x, listRect.y, listRect.w, listRect.h);
        list.ShowWindow(SW_SHOW);
        // Rows stop at kLists even if listCount is larger, as the array ends there. List numbers
        // start at 0, unlike the tab numbers on the strip, which start at 1.
        for (int l = 0; l < tab.listCount && l < TabDisplayTable::kLists; ++l) {
            char number[16];
            snprintf(number, sizeof number, "%d", l);
            list.InsertItem(l, "");
            list.SetItemText(l, 1, number);
            list.SetItemText(l, 2, tab.lists[l].name);
            list.SetCheck(l, tab.lists[l].shown == 1);
        }
        if (tab.listCount)
            list.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);
    }
    // In the other language the buttons keep the text of the dialog template.
    if (GlobalPara().English()) {
        m_checkAll.SetWindowText("Check All");
        m_clearAll.SetWindowText("Clear All");
        m_save.SetWindowText("Save");
    }
    m_checkAll.MoveWindow(5, 50, 80, 45);
    m_clearAll.MoveWindow(5, 100, 80, 45);
    m_save.MoveWindow(5, 150, 80, 45);
    return TRUE;
}

// Changes the controls only, for this page's tabs; the table stays as it was until Save. The row
// loop also stops at the list's item count, since OnInitDialog may have inserted fewer rows than
// listCount.
void CTabConfigView::CheckEverything(bool check)
{
    const TabDisplayTable& table = PelloranApp().TabDisplay;
    for (int i = 0; i < Slots(); ++i) {
        m_checks[i].SetCheck(check ? BST_CHECKED : BST_UNCHECKED);
        const int lists = table.tabs[m_first + i].listCount;
        for (int l = 0; l < lists && l < m_lists[i].GetItemCount(); ++l)
            m_lists[i].SetCheck(l, check);
    }
    for (int i = 0; i < Slots(); ++i)
        m_lists[i].Invalidate();
}

void CTabConfigView::OnCheckAll()
{
    CheckEverything(true);
}

void CTabConfigView::OnClearAll()
{
    CheckEverything(false);
}

// Copies this page's ticks into the table and then has the table written. Ticks changed on other
// pages but not saved there are not picked up; their tabs go out with the values the table holds.
void CTabConfigView::SaveTabMasks()
{
    TabDisplayTable& table = PelloranApp().TabDisplay;
    for (int i = 0; i < Slots(); ++i) {
        TabRecord& tab = table.tabs[m_first + i];
        tab.shown = m_checks[i].GetCheck() == BST_CHECKED ? 1 : 0;
        for (int l = 0; l < tab.listCount && l < TabDisplayTable::kLists; ++l)
            tab.lists[l].shown = m_lists[i].GetCheck(l) ? 1 : 0;
    }
    // The table was updated before this call, so after a failed write the program keeps the new
    // flags in memory although the message reports the failure.
    if (!table.SaveDisplayBitConfig(m_path.c_str()))
        PageMessage::Show(m_hWnd, "save failed！", "tips");
}

void CTabConfigView::OnDrawClient(CDC* dc, int cx, int cy)
{
    ShellLook::DrawBackground(m_background, dc, cx, cy);
}

HBRUSH CTabConfigView::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    // Static texts are drawn in black over the page's own back buffer, so the background picture
    // shows through; other controls get the base class's brush.
    if (ctlColor == CTLCOLOR_STATIC && wnd)
        return ShellLook::TransparentStatic(GetBackDC(), this, dc, wnd, RGB(0, 0, 0));
    return CSkinDialog::OnCtlColor(dc, wnd, ctlColor);
}
