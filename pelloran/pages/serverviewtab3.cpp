/*
 * Connects a control page's edit boxes and buttons to CControlPageModel. Operator text travels
 * from the boxes into the model through TakeBoxes, the model acts, and ShowBoxes and ShowCaptions
 * carry the outcome back. m_shownTexts remembers the text last exchanged with each box, which is
 * how an operator's edit is told from a model change. The actions that read, set or refresh
 * therefore begin with TakeBoxes; writing the boxes first would lose what was just typed. Engine
 * and configuration must be handed over before the window is created.
 */
#include "pelloran/pages/serverviewtab3.h"

#include "pelloran/devicewindow/controlmanager.h"
#include "pelloran/engine/commonfunc.h"
#include "pelloran/pages/pagecontrolview.h"
#include "pelloran/pages/pagemessage.h"
#include "pelloran/pages/pageresource.h"
#include "pelloran/shell/globalpararecord.h"
#include "pelloran/shell/shelllook.h"

IMPLEMENT_DYNAMIC(CServerViewTab3, CSkinDialog)

BEGIN_MESSAGE_MAP(CServerViewTab3, CSkinDialog)
    ON_WM_TIMER()
    ON_WM_PAINT()
    ON_WM_CTLCOLOR()
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

const int CServerViewTab3::kFrameIds[CControlPageModel::kGroups] = {429, 558, 559, 560, 561, 562, 563, 564, 565, 566};
// The ids follow no fixed step, so they are looked up by group index: group 1 has update button
// 541 but set button 431. An entry must keep the same index in all three tables.
const int CServerViewTab3::kUpdateIds[CControlPageModel::kGroups] = {428, 541, 543, 544, 545, 546, 547, 548, 549, 550};
const int CServerViewTab3::kSetIds[CControlPageModel::kGroups] = {427, 431, 542, 551, 552, 553, 554, 555, 556, 557};

CServerViewTab3::CServerViewTab3(CWnd* parent)
    : CSkinDialog(IDD, parent), m_engine(NULL), m_config(NULL), m_background(NULL)
{
    m_size = CSize(1300, 602);
}

CServerViewTab3::~CServerViewTab3()
{
    ShellLook::ReleasePicture(m_background);
}

// The configuration is kept by pointer and read again in OnInitDialog for the group names, so it
// must still exist then; the title is a copy.
void CServerViewTab3::SetControlConfig(int, CControlManager* config)
{
    m_config = config;
    m_title = config ? config->title : std::string();
}

// The base class's OnInitDialog triggers this exchange, so frames and buttons are attached to
// their windows before the rest of OnInitDialog uses them.
void CServerViewTab3::DoDataExchange(CDataExchange* dx)
{
    CSkinDialog::DoDataExchange(dx);
    for (int g = 0; g < CControlPageModel::kGroups; ++g) {
        DDX_Control(dx, kFrameIds[g], m_frames[g]);
        DDX_Control(dx, kUpdateIds[g], m_update[g]);
        DDX_Control(dx, kSetIds[g], m_set[g]);
    }
}

BOOL CServerViewTab3::OnInitDialog()
{
    CSkinDialog::OnInitDialog();
    m_size = CPageControlView::TabArea(this, m_size);
    MoveWindow(0, 0, m_size.cx, m_size.cy);
    m_background = ShellLook::LoadPicture(".\\res\\page-bk\\BK-controlpage.jpg");

    // Last to first: each frame goes to the bottom, so a later frame stands above an earlier one and the
    // 5 pixels by which a frame reaches into the next group of its column do not cover that group's caption.
    for (int g = CControlPageModel::kGroups - 1; g >= 0; --g)
        m_frames[g].SetBackDC(GetBackDC());
    // The client area is read after the move, and the model gets m_hWnd, so this part needs the
    // window at its final size.
    CRect client;
    GetClientRect(&client);
    m_model.Init(m_config, m_engine, m_hWnd, GlobalPara().English());
    std::vector<std::string> messages;
    m_model.Layout(client.Width(), client.Height(), &messages);
    for (int k = 0; k < CControlPageModel::kBoxes; ++k) {
        // A box without a place is skipped here and likewise in TakeBoxes and ShowBoxes, so its
        // template control is left untouched.
        const CControlPageModel::Box& box = m_model.BoxAt(k);
        if (!box.placed)
            continue;
        CWnd* label = GetDlgItem(IDC_CONTROL_LABEL0 + k);
        CWnd* value = GetDlgItem(IDC_CONTROL_VALUE0 + k);
        label->MoveWindow(box.label.x, box.label.y, box.label.w, box.label.h);
        label->SetWindowText(box.name.c_str());
        label->ShowWindow(SW_SHOW);
        value->MoveWindow(box.value.x, box.value.y, box.value.w, box.value.h);
        value->ShowWindow(SW_SHOW);
    }
    // The page is not visible yet during initialisation, so the visibility test has to be
    // bypassed. Boxes whose model text is empty equal the empty start value of m_shownTexts and
    // are not written.
    ShowBoxes(true);
    for (int g = 0; g < CControlPageModel::kGroups; ++g) {
        const CControlPageModel::Group& group = m_model.GroupAt(g);
        if (!group.placed)
            continue;
        m_frames[g].MoveWindow(group.frame.x, group.frame.y, group.frame.w, group.frame.h);
        m_frames[g].SetWindowText(m_config->groups[g].name);
        m_frames[g].ShowWindow(SW_SHOW);
        m_update[g].MoveWindow(group.update.x, group.update.y, group.update.w, group.update.h);
        m_update[g].ShowWindow(SW_SHOW);
        m_set[g].MoveWindow(group.set.x, group.set.y, group.set.w, group.set.h);
        m_set[g].ShowWindow(SW_SHOW);
    }
    ShowCaptions();
    // Shown before the refresh timer starts, so no refresh tick of this page comes in between.
    for (const std::string& m : messages)
        PageMessage::Show(NULL, m.c_str(), CCommonFunc::MessageCaption());
    m_buttons.Create(m_window, this, GetBackDC(), m_title);
    SetTimer(kRefreshTimer, 1000);
    return TRUE;
}

// Only what the operator changed: a box not written while the page was hidden keeps an older text.
void CServerViewTab3::TakeBoxes()
{
    for (int k = 0; k < CControlPageModel::kBoxes; ++k) {
        if (!m_model.BoxAt(k).placed)
            continue;
        CString text;
        GetDlgItem(IDC_CONTROL_VALUE0 + k)->GetWindowText(text);
        // Compares with the text last exchanged, not with the model. If a hidden box still shows
        // "5" while the model has moved on to "7", the box equals its remembered "5" and the model
        // keeps "7".
        if (m_shownTexts[k] == (LPCSTR)text)
            continue;
        // Both copies are updated, so ShowBoxes sees no difference and does not rewrite the box,
        // which would reset the operator's caret.
        m_model.BoxText(k) = (LPCSTR)text;
        m_shownTexts[k] = (LPCSTR)text;
    }
}

// A hidden page's boxes are written when it is shown (the edit control's text layout is slow).
void CServerViewTab3::ShowBoxes(bool hiddenToo)
{
    if (!hiddenToo && !IsWindowVisible())
        return;
    for (int k = 0; k < CControlPageModel::kBoxes; ++k) {
        // Only a text that differs from the remembered one is written, so an unchanged box keeps
        // its caret and selection.
        if (!m_model.BoxAt(k).placed || m_model.BoxText(k) == m_shownTexts[k])
            continue;
        SetDlgItemText(IDC_CONTROL_VALUE0 + k, m_model.BoxText(k).c_str());
        m_shownTexts[k] = m_model.BoxText(k);
    }
}

// Compares with the buttons' actual captions and writes just the differences, which spares the
// buttons a repaint on every timer tick.
void CServerViewTab3::ShowCaptions()
{
    for (int g = 0; g < m_model.GroupCount(); ++g) {
        CString update, set;
        m_update[g].GetWindowText(update);
        m_set[g].GetWindowText(set);
        if (update != m_model.UpdateCaption(g).c_str())
            m_update[g].SetWindowText(m_model.UpdateCaption(g).c_str());
        if (set != m_model.SetCaption(g).c_str())
            m_set[g].SetWindowText(m_model.SetCaption(g).c_str());
    }
}

// The detection timer starts only when the model asks for it; starting it while it already runs
// merely restarts its interval.
void CServerViewTab3::OnGroupRead(int group)
{
    TakeBoxes();
    if (m_model.OnGroupRead(group))
        SetTimer(kDetectionTimer, 1000);
    ShowCaptions();
}

// The typed texts must reach the model before it sets the group. Afterwards the boxes are brought
// in line with the texts the model now holds.
void CServerViewTab3::SetParameters(int group)
{
    TakeBoxes();
    m_model.SetParameters(group);
    ShowBoxes();
    ShowCaptions();
}

void CServerViewTab3::RefreshControlPage()
{
    // What the operator typed into a frozen group stays: only following groups are written.
    TakeBoxes();
    m_model.Refresh();
    ShowBoxes();
}

void CServerViewTab3::CheckSetResult()
{
    m_model.CheckSetResult();
    ShowCaptions();
}

// The window does not count as visible yet when this message arrives, so true is passed to write
// what was held back while hidden.
void CServerViewTab3::OnShowWindow(BOOL show, UINT status)
{
    CSkinDialog::OnShowWindow(show, status);
    if (show)
        ShowBoxes(true);
}

void CServerViewTab3::OnTimer(UINT_PTR id)
{
    if (id == kRefreshTimer) {
        RefreshControlPage();
        CheckSetResult();
    } else if (id == kDetectionTimer) {
        // A true result ends the waiting and stops the timer; the captions are updated on each
        // tick, including the last.
        if (m_model.OnDetectionTick())
            KillTimer(kDetectionTimer);
        ShowCaptions();
    }
}

BOOL CServerViewTab3::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED) {
        const int id = LOWORD(wParam);
        // Group buttons are matched first; a click that belongs to no group goes to the parameter
        // buttons, and one they do not take goes to the base class.
        for (int g = 0; g < CControlPageModel::kGroups; ++g) {
            if (id == kUpdateIds[g]) {
                OnGroupRead(g);
                return TRUE;
            }
            if (id == kSetIds[g]) {
                SetParameters(g);
                return TRUE;
            }
        }
        if (m_buttons.OnCommand(this, (UINT)id))
            return TRUE;
    }
    return CSkinDialog::OnCommand(wParam, lParam);
}

void CServerViewTab3::OnPaint()
{
    CSkinDialog::OnPaint();
    // The transparent statics take their background from the back buffer, which is filled by the
    // first paint, so the children are repainted once after it.
    if (!m_painted) {
        m_painted = true;
        CPageControlView::RepaintChildren(this);
    }
}

void CServerViewTab3::OnDrawClient(CDC* dc, int cx, int cy)
{
    ShellLook::DrawBackground(m_background, dc, cx, cy);
}

HBRUSH CServerViewTab3::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor)
{
    if (ctlColor == CTLCOLOR_STATIC && wnd)
        return ShellLook::TransparentStatic(GetBackDC(), this, dc, wnd, RGB(0, 0, 0));
    return CSkinDialog::OnCtlColor(dc, wnd, ctlColor);
}

// Enter and Escape stop here, so neither reaches the dialog's default button handling while the
// operator edits a box.
BOOL CServerViewTab3::PreTranslateMessage(MSG* msg)
{
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
        return TRUE;
    return CSkinDialog::PreTranslateMessage(msg);
}
