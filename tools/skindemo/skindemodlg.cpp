#include "tools/skindemo/skindemodlg.h"

#include <cstdio>

#include "tools/skindemo/demoscrollview.h"
#include "tools/skindemo/resource.h"
#include "skinui/rendermanager.h"
#include "skinui/skincombobox.h"
#include "skinui/skintabctrl.h"

namespace {

const int kStatusText = 9;  // id of the status line in the description
const int kPageText = 10;   // id of the page line under the tab strip
const UINT WM_RUN_CHECK = WM_APP + 1;

}  // namespace

BEGIN_MESSAGE_MAP(CSkinDemoDlg, CSkinDialog)
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_DESTROY()
    ON_BN_CLICKED(IDC_DEMO_CLOSE, &CSkinDemoDlg::OnCloseButton)
    ON_BN_CLICKED(IDC_DEMO_MINIMIZE, &CSkinDemoDlg::OnMinimizeButton)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_DEMO_FIRST, IDC_DEMO_LAST, &CSkinDemoDlg::OnDemoButton)
    ON_CONTROL_RANGE(CBN_SELCHANGE, IDC_DEMO_FIRST, IDC_DEMO_LAST, &CSkinDemoDlg::OnDemoChoice)
    ON_COMMAND_RANGE(IDM_DEMO_FIRST, IDM_DEMO_LAST, &CSkinDemoDlg::OnMenuItem)
    ON_NOTIFY(NM_CLICK, IDC_DEMO_LIST, &CSkinDemoDlg::OnListClick)
    ON_NOTIFY(TCN_SELCHANGE, IDC_DEMO_TABS, &CSkinDemoDlg::OnTabChange)
    ON_NOTIFY(CSkinTabCtrl::kArrowNotify, IDC_DEMO_TABS, &CSkinDemoDlg::OnTabArrow)
    ON_MESSAGE(WM_RUN_CHECK, &CSkinDemoDlg::OnRunCheck)
END_MESSAGE_MAP()

CSkinDemoDlg::CSkinDemoDlg(bool check)
    : CSkinDialog(IDD_SKINDEMO, "res\\skindemo.xml"), m_check(check), m_checkResult(1), m_menu(NULL),
      m_background(NULL), m_panel(NULL)
{
}

CSkinDemoDlg::~CSkinDemoDlg()
{
    if (m_menu)
        ::DestroyMenu(m_menu);
}

ISkinControl* CSkinDemoDlg::CreateControlFor(LPCSTR element)
{
    if (strcmp(element, "ScrollView") == 0)
        return new CDemoScrollView;
    return CSkinDialog::CreateControlFor(element);
}

BOOL CSkinDemoDlg::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    CRenderManager* render = CRenderManager::GetInstance();
    m_background = render->GetImage("res\\page-bk\\BK.jpg");
    m_panel = render->GetImage("res\\Demo\\panel.png");

    // Caption buttons, made in code as the program's dialogs do, painted over the back buffer.
    m_close.Create(this);
    m_close.SetDlgCtrlID(IDC_DEMO_CLOSE);
    m_close.SetBackImage("res\\Button\\btn_close_normal.png", "res\\Button\\btn_close_highlight.png",
                         "res\\Button\\btn_close_down.png", NULL);
    m_close.SetParentBackDC(GetBackDC());
    m_minimize.Create(this);
    m_minimize.SetDlgCtrlID(IDC_DEMO_MINIMIZE);
    m_minimize.SetBackImage("res\\Button\\btn_mini_normal.png", "res\\Button\\btn_mini_highlight.png",
                            "res\\Button\\btn_mini_down.png", NULL);
    m_minimize.SetParentBackDC(GetBackDC());
    CRect client;
    GetClientRect(&client);
    PlaceCaptionButtons(client.Width());

    // Icon buttons stretch their hot and pressed backgrounds in nine parts.
    const RECT insets = {4, 4, 4, 4};
    for (LPCSTR path : {"res\\Demo\\icon_hot.png", "res\\Demo\\icon_down.png"}) {
        if (CImageEx* picture = render->GetImage(path)) {
            picture->SetNinePart(&insets);
            render->ReleaseImage(picture);  // the buttons hold it; the insets stay with the shared picture
        }
    }

    m_menu = ::CreatePopupMenu();
    ::AppendMenuA(m_menu, MF_STRING, IDM_DEMO_FIRST, "连接设备");
    ::AppendMenuA(m_menu, MF_STRING, IDM_DEMO_FIRST + 1, "断开设备");
    ::AppendMenuA(m_menu, MF_SEPARATOR, 0, NULL);
    ::AppendMenuA(m_menu, MF_STRING, IDM_DEMO_FIRST + 2, "导出记录");
    for (ISkinControl* control : GetControls()) {
        // Controls made in code get the dialog's font, as template controls do (icon buttons draw with it).
        control->GetOwnerWindow()->SetFont(GetFont(), FALSE);
        if (CSkinListCtrl* list = dynamic_cast<CSkinListCtrl*>(control))
            FillList(*list);
        CSkinButton* button = dynamic_cast<CSkinButton*>(control);
        if (button && button->GetButtonType() == CSkinButton::TypeMenu)
            button->SetPopupMenu(m_menu);
        if (CSkinTabCtrl* tabs = dynamic_cast<CSkinTabCtrl*>(control))
            tabs->SetCurSel(0);
    }
    // A group box around the tab strip, as dialog templates have them. Transparent, so this dialog (which
    // clips its children) paints its panel under the box, and the box's caption stands on that panel.
    if (m_group.CreateEx(WS_EX_TRANSPARENT, "BUTTON", "页面切换", WS_CHILD | WS_VISIBLE | BS_GROUPBOX,
                         CRect(20, 428, 288, 532), this, IDC_DEMO_GROUP))
        m_group.SetFont(GetFont(), FALSE);
    SetWindowText("SkinDemo");
    CenterWindow();
    if (m_check)
        PostMessage(WM_RUN_CHECK);
    // The focus starts on OK, so the edit and the combo box show their default texts.
    if (CWnd* ok = GetDlgItem(IDC_DEMO_FIRST)) {
        ok->SetFocus();
        return FALSE;
    }
    return TRUE;
}

// Columns and rows of the description's report list: signal name, value, unit and state, as the device
// window's signal pages show them; two rows ticked, one with an icon, one selected, cells editable.
void CSkinDemoDlg::FillList(CSkinListCtrl& list)
{
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
    list.InsertColumn(0, "名称", LVCFMT_LEFT, 150);
    list.InsertColumn(1, "数值", LVCFMT_CENTER, 90);
    list.InsertColumn(2, "单位", LVCFMT_CENTER, 60);
    list.InsertColumn(3, "状态", LVCFMT_CENTER, 80);
    static const char* const rows[][4] = {
        {"总电压", "52.10", "V", "正常"},       {"电流", "-3.20", "A", "放电"},
        {"最高单体电压", "3.412", "V", "正常"}, {"最低单体电压", "3.385", "V", "正常"},
        {"最高温度", "31.5", "°C", "偏高"},     {"SOC", "80", "%", "正常"},
        {"绝缘电阻", "500", "kΩ", "正常"},
    };
    for (int i = 0; i < (int)(sizeof rows / sizeof rows[0]); ++i) {
        list.InsertItem(i, rows[i][0]);
        for (int column = 1; column < 4; ++column)
            list.SetItemText(i, column, rows[i][column]);
    }
    list.SetCheck(0, TRUE);
    list.SetCheck(4, TRUE);
    list.SetItemImage(5, "res\\Button\\icon_battery.png");
    list.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    list.GetHeader().SetLockCount(1);
    list.SetEditable(true);
}

void CSkinDemoDlg::OnListClick(NMHDR* header, LRESULT*)
{
    const int row = ((NMITEMACTIVATE*)header)->iItem;
    CSkinListCtrl* list = static_cast<CSkinListCtrl*>(CWnd::FromHandlePermanent(header->hwndFrom));
    if (row < 0 || !list)
        return;
    CString status;
    status.Format("点击了“%s”", (LPCSTR)list->GetItemText(row, 0));
    SetStatus(status);
}

void CSkinDemoDlg::OnTabChange(NMHDR* header, LRESULT*)
{
    CSkinTabCtrl* tabs = dynamic_cast<CSkinTabCtrl*>(CWnd::FromHandlePermanent(header->hwndFrom));
    CSkinTabCtrlItem* item = tabs ? tabs->GetItemByIndex(tabs->GetCurSel()) : NULL;
    tagString* line = FindString(kPageText);
    if (!item || !line)
        return;
    line->text.Format("第 %d 页：%s", tabs->GetCurSel() + 1, (LPCSTR)item->text);
    Invalidate(FALSE);
}

// The selected tab's drop-down arrow opens the menu under it (the arrow stays pressed while it is open).
void CSkinDemoDlg::OnTabArrow(NMHDR* header, LRESULT*)
{
    CSkinTabCtrl* tabs = dynamic_cast<CSkinTabCtrl*>(CWnd::FromHandlePermanent(header->hwndFrom));
    CRect r;
    if (!tabs || !tabs->GetItemRectByIndex(tabs->GetCurSel(), &r))
        return;
    tabs->ClientToScreen(&r);
    ::TrackPopupMenuEx(m_menu, TPM_LEFTALIGN | TPM_TOPALIGN, r.left, r.bottom, m_hWnd, NULL);
}

void CSkinDemoDlg::OnDestroy()
{
    CRenderManager* render = CRenderManager::GetInstance();
    render->ReleaseImage(m_background);
    render->ReleaseImage(m_panel);
    CSkinDialog::OnDestroy();
}

void CSkinDemoDlg::PlaceCaptionButtons(int cx)
{
    if (m_close.m_hWnd)
        m_close.SetWindowPos(NULL, cx - 8 - 27, 8, 27, 22, SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_minimize.m_hWnd)
        m_minimize.SetWindowPos(NULL, cx - 8 - 54, 8, 27, 22, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CSkinDemoDlg::OnSize(UINT type, int cx, int cy)
{
    CSkinDialog::OnSize(type, cx, cy);
    PlaceCaptionButtons(cx);
}

void CSkinDemoDlg::OnDrawClient(CDC* dc, int cx, int cy)
{
    CRenderManager* render = CRenderManager::GetInstance();
    if (m_background)
        m_background->Draw(dc->m_hDC, CRect(0, 0, cx, cy));
    const RECT header = {0, 0, cx, 44};
    render->DrawGradient(dc->m_hDC, &header, 0xFF2F74C4, 0xFF5AA0E8, TRUE, 64);
    if (m_panel) {
        m_panel->DrawNinePart(dc->m_hDC, CRect(12, 48, cx - 12, 140), CRect(16, 16, 16, 16));
        m_panel->DrawNinePart(dc->m_hDC, CRect(12, 144, 296, cy - 40), CRect(16, 16, 16, 16));
    }
    // The group box is transparent over this dialog, which has just painted under it: it draws itself again.
    if (m_group.m_hWnd)
        m_group.Invalidate(FALSE);
}

void CSkinDemoDlg::OnLButtonDown(UINT flags, CPoint point)
{
    // Drag the window from any free point of it.
    CSkinDialog::OnLButtonDown(flags, point);
    ClientToScreen(&point);
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
}

void CSkinDemoDlg::SetStatus(LPCSTR text)
{
    if (tagString* status = FindString(kStatusText)) {
        status->text.Format("状态：%s", text);
        Invalidate(FALSE);
    }
}

void CSkinDemoDlg::OnCloseButton()
{
    EndDialog(IDCANCEL);
}

void CSkinDemoDlg::OnMinimizeButton()
{
    ShowWindow(SW_MINIMIZE);
}

void CSkinDemoDlg::OnDemoButton(UINT id)
{
    CString text;
    GetDlgItem((int)id)->GetWindowText(text);
    CString status;
    status.Format("按下了“%s”", (LPCSTR)text);
    SetStatus(status);
}

void CSkinDemoDlg::OnDemoChoice(UINT id)
{
    CComboBox* box = dynamic_cast<CComboBox*>(GetDlgItem((int)id));
    if (!box || box->GetCurSel() < 0)
        return;
    CString text, status;
    box->GetLBText(box->GetCurSel(), text);
    status.Format("选择了“%s”", (LPCSTR)text);
    SetStatus(status);
}

void CSkinDemoDlg::OnMenuItem(UINT id)
{
    char text[64] = "";
    ::GetMenuStringA(m_menu, id, text, sizeof text, MF_BYCOMMAND);
    CString status;
    status.Format("菜单“%s”", text);
    SetStatus(status);
}

// Resizes the window twice and checks that every control of the description sits where its anchors say,
// that the corner-anchored OK button keeps its distances to the right and bottom edges, and that the
// corners stay round.
LRESULT CSkinDemoDlg::OnRunCheck(WPARAM, LPARAM)
{
    int failures = 0;
    CWnd* ok = GetDlgItem(IDC_DEMO_FIRST);
    const CSize sizes[] = {CSize(900, 620), CSize(640, 420)};
    for (const CSize& size : sizes) {
        SetWindowPos(NULL, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
        CRect client;
        GetClientRect(&client);
        for (ISkinControl* control : GetControls()) {
            CRect actual;
            control->GetOwnerWindow()->GetWindowRect(&actual);
            ScreenToClient(&actual);
            CRect wanted = control->GetAnchoredRect(client.Width(), client.Height());
            if (dynamic_cast<CSkinComboBox*>(control))
                wanted.bottom = wanted.top + actual.Height();  // a combo box keeps the height its font gives
            if (actual != wanted) {
                fprintf(stderr, "skindemo: control %d at (%ld,%ld,%ld,%ld), anchors say (%ld,%ld,%ld,%ld)\n",
                        control->GetOwnerWindow()->GetDlgCtrlID(), actual.left, actual.top, actual.right,
                        actual.bottom, wanted.left, wanted.top, wanted.right, wanted.bottom);
                ++failures;
            }
        }
        if (ok) {
            CRect rc;
            ok->GetWindowRect(&rc);
            ScreenToClient(&rc);
            if (client.right - rc.right != 116 || client.bottom - rc.bottom != 8) {
                fprintf(stderr, "skindemo: OK is %ld, %ld from the right and bottom edges\n", client.right - rc.right,
                        client.bottom - rc.bottom);
                ++failures;
            }
        } else {
            fprintf(stderr, "skindemo: no OK button\n");
            ++failures;
        }
        HRGN region = ::CreateRectRgn(0, 0, 0, 0);
        if (::GetWindowRgn(m_hWnd, region) == ERROR || ::PtInRegion(region, 0, 0) ||
            !::PtInRegion(region, size.cx / 2, 0)) {
            fprintf(stderr, "skindemo: the corners are not round\n");
            ++failures;
        }
        ::DeleteObject(region);
    }
    if (GetControls().size() < 14) {
        fprintf(stderr, "skindemo: only %u controls made from the description\n", (unsigned)GetControls().size());
        ++failures;
    }
    m_checkResult = failures == 0 ? 0 : 1;
    fprintf(stderr, "skindemo: layout check %s\n", failures ? "FAILED" : "passed");
    EndDialog(IDOK);
    return 0;
}
