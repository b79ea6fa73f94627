/*
 * Runs modal and modeless dialogs over one creation path. DoModal and CreateIndirect each choose
 * an owner and call CreateFromTemplate, which binds the object to its window through the creation
 * hook; WM_INITDIALOG then reaches OnInitDialog through AfxDlgProc. The modal form also disables
 * the owner and pumps messages in RunModalLoop until m_bContinueModal is cleared or the window is
 * gone. EndDialog ties the two together: it stores the result that DoModal returns and clears that
 * flag.
 */
#include "framework/dialog.h"

#include "framework/msgmap.h"
#include "framework/winapp.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

namespace {

// The dialog procedure of every framework dialog. Messages reach the object through AfxWndProc first;
// the dialog manager calls this only for what the object left to it. WM_INITDIALOG goes to OnInitDialog.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
    if (message == WM_INITDIALOG) {
        // The creation hook has already bound the window by now, so the permanent map finds the
        // object even though the create call has not returned.
        CDialog* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hWnd));
        if (dialog)
            return dialog->OnInitDialog();
        return TRUE;
    }
    return FALSE;
}

}  // namespace

CDialog::CDialog()
    : m_lpszTemplateName(NULL), m_nIDHelp(0), m_pParentWnd(NULL), m_nModalResult(-1), m_bContinueModal(FALSE)
{
}

// The number travels inside the pointer that holds the name, so m_lpszTemplateName must not be
// read as a string without an IS_INTRESOURCE test.
CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_lpszTemplateName(MAKEINTRESOURCEA(templateId)), m_nIDHelp(templateId), m_pParentWnd(parent),
      m_nModalResult(-1), m_bContinueModal(FALSE)
{
}

// Only the pointer is kept, so the name must stay valid until the template has been loaded, and
// for as long as DoModal may run again.
CDialog::CDialog(LPCSTR templateName, CWnd* parent)
    : m_lpszTemplateName(templateName), m_nIDHelp(0), m_pParentWnd(parent), m_nModalResult(-1),
      m_bContinueModal(FALSE)
{
}

CDialog::~CDialog()
{
    // By now the derived parts of the object are gone, so their overrides no longer run while the
    // window is destroyed.
    if (m_hWnd && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

LPCDLGTEMPLATEA CDialog::LoadTemplate() const
{
    if (!m_lpszTemplateName)
        return NULL;
    HINSTANCE instance = AfxGetResourceHandle();
    HRSRC resource = ::FindResourceA(instance, m_lpszTemplateName, (LPCSTR)RT_DIALOG);
    if (!resource)
        return NULL;
    HGLOBAL loaded = ::LoadResource(instance, resource);
    // The locked resource belongs to the module, so callers do not free it.
    return loaded ? (LPCDLGTEMPLATEA)::LockResource(loaded) : NULL;
}

HWND CDialog::GetModalOwner() const
{
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : NULL;
    const bool explicitParent = owner != NULL;
    if (!owner) {
        CWnd* mainWnd = AfxGetMainWnd();
        if (mainWnd && mainWnd != this)
            owner = mainWnd->m_hWnd;
    }
    // A popup cannot be owned by a child window.
    while (owner && (::GetWindowLongA(owner, GWL_STYLE) & WS_CHILD))
        owner = ::GetParent(owner);
    // If the main window already has a popup open, such as another dialog, that popup becomes the
    // owner and the new dialog stacks above it. An explicit parent is taken as given.
    if (owner && !explicitParent)
        owner = ::GetLastActivePopup(owner);
    if (owner == m_hWnd)
        owner = NULL;
    return owner;
}

BOOL CDialog::CreateFromTemplate(LPCDLGTEMPLATEA dialogTemplate, HWND owner)
{
    // One object holds one window at a time, so a second creation fails while the first window
    // exists.
    if (m_hWnd || !dialogTemplate)
        return FALSE;
    AfxInitCommonControls();
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamA(AfxGetResourceHandle(), dialogTemplate, owner, AfxDlgProc, 0);
    // A false result means that no window was ever attached to this object.
    if (!AfxUnhookWindowCreate()) {
        PostNcDestroy();  // never bound, so WM_NCDESTROY will not come
        return FALSE;
    }
    return hWnd != NULL;
}

INT_PTR CDialog::DoModal()
{
    LPCDLGTEMPLATEA dialogTemplate = LoadTemplate();
    if (!dialogTemplate || m_hWnd)
        return -1;
    HWND owner = GetModalOwner();
    BOOL enableOwner = FALSE;
    // An owner that was already disabled is left alone, so that leaving this dialog does not
    // enable a window that someone else disabled.
    if (owner && owner != ::GetDesktopWindow() && ::IsWindowEnabled(owner)) {
        ::EnableWindow(owner, FALSE);
        enableOwner = TRUE;
    }
    m_nModalResult = -1;
    // Set before creation because OnInitDialog may call EndDialog. In that case the flag is
    // already clear below, the loop is skipped and the stored result is returned.
    m_bContinueModal = TRUE;
    if (CreateFromTemplate(dialogTemplate, owner)) {
        if (m_bContinueModal)
            RunModalLoop();
        if (m_hWnd)
            ::SetWindowPos(m_hWnd, NULL, 0, 0, 0, 0,
                           SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    m_bContinueModal = FALSE;
    // Enable the owner before the dialog goes, so that the activation returns to it.
    if (enableOwner)
        ::EnableWindow(owner, TRUE);
    if (owner && m_hWnd && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(owner);
    if (m_hWnd)
        DestroyWindow();
    return m_nModalResult;
}

void CDialog::RunModalLoop()
{
    // A template with WS_VISIBLE has its window shown at creation; otherwise the loop shows it the
    // first time the queue is empty.
    BOOL showPending = !(GetStyle() & WS_VISIBLE);
    MSG msg;
    while (m_bContinueModal && m_hWnd) {
        if (!::PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE)) {
            // Show the dialog once its start-up messages are done, as the dialog manager does.
            if (showPending) {
                showPending = FALSE;
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                continue;
            }
            AfxOnIdle();
        }
        // Blocks when the queue is empty, so idle work runs once before each wait.
        const BOOL got = ::GetMessageA(&msg, NULL, 0, 0);
        if (got == 0) {
            ::PostQuitMessage((int)msg.wParam);  // for the loop outside this one
            m_nModalResult = -1;
            break;
        }
        if (got == -1)
            break;
        if (!AfxPreTranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    // The flag is still set only if EndDialog was not called, which tells a destroyed window apart
    // from a normal end.
    if (m_bContinueModal && !m_hWnd && m_nModalResult == -1)
        m_nModalResult = IDABORT;  // the window was destroyed without EndDialog
    m_bContinueModal = FALSE;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    return Create(MAKEINTRESOURCEA(templateId), parent);
}

BOOL CDialog::Create(LPCSTR templateName, CWnd* parent)
{
    m_lpszTemplateName = templateName;
    // Only a numeric template doubles as a help id; with a string name m_nIDHelp keeps its earlier
    // value.
    if (IS_INTRESOURCE(templateName))
        m_nIDHelp = LOWORD((ULONG_PTR)templateName);
    return CreateIndirect(LoadTemplate(), parent);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATEA dialogTemplate, CWnd* parent)
{
    m_pParentWnd = parent;
    HWND owner = parent ? parent->m_hWnd : NULL;
    if (!owner) {
        CWnd* mainWnd = AfxGetMainWnd();
        if (mainWnd && mainWnd != this)
            owner = mainWnd->m_hWnd;
    }
    return CreateFromTemplate(dialogTemplate, owner);
}

void CDialog::EndDialog(int result)
{
    // The result must be stored before the flag drops. The posted message is needed because
    // GetMessageA could otherwise go on waiting with the flag already clear.
    if (m_bContinueModal) {
        m_nModalResult = result;
        m_bContinueModal = FALSE;
        ::PostMessageA(m_hWnd, WM_NULL, 0, 0);  // wakes the modal loop
    }
    if (m_hWnd)
        ::EndDialog(m_hWnd, result);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // Invalid data keeps the dialog open, so the user can correct it.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    if (!m_hWnd)
        return FALSE;
    // Keys and mouse messages for the dialog and its controls go through the dialog manager (Tab,
    // Enter, Escape, mnemonics); it dispatches them itself.
    const UINT message = msg->message;
    // A TRUE result means the message has been handled, and RunModalLoop then neither translates
    // nor dispatches it again.
    if ((message >= WM_KEYFIRST && message <= WM_KEYLAST) || (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST))
        return ::IsDialogMessageA(m_hWnd, msg);
    return FALSE;
}

void CDialog::NextDlgCtrl() const
{
    ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 0, 0);
}

void CDialog::PrevDlgCtrl() const
{
    ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, 1, 0);
}

void CDialog::GotoDlgCtrl(CWnd* control)
{
    // The final 1 says that the first argument is a window handle; with 0, as in NextDlgCtrl, it
    // is a direction.
    if (control)
        ::SendMessageA(m_hWnd, WM_NEXTDLGCTL, (WPARAM)control->m_hWnd, 1);
}

void CDialog::SetDefID(UINT id)
{
    ::SendMessageA(m_hWnd, DM_SETDEFID, id, 0);
}

DWORD CDialog::GetDefID() const
{
    // The id is in the low word, and the high word is DC_HASDEFID when there is a default button.
    // Use LOWORD before comparing with an id.
    return (DWORD)::SendMessageA(m_hWnd, DM_GETDEFID, 0, 0);
}
