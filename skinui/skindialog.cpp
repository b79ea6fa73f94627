/*
 * Runs a dialog that composes its whole client area in a persistent memory bitmap and then copies
 * it to the screen. OnInitDialog makes the DC and the first bitmap, sizes the window, then creates
 * the described controls and places them. After that each WM_SIZE repeats the placement, and
 * OnPaint replaces the bitmap when the client size no longer matches. Unless m_defaultFrame is
 * set, the non-client handlers give the whole window to the client area. Maximising and restoring
 * work through m_restoreRect, which LayoutControls records and m_maximizing protects.
 */
#include "skinui/skindialog.h"

#include "skinui/memorydc.h"
#include "skinui/rendermanager.h"

IMPLEMENT_DYNAMIC(CSkinDialog, CDialog)

BEGIN_MESSAGE_MAP(CSkinDialog, CDialog)
    ON_WM_PAINT()
    ON_WM_NCHITTEST()
    ON_WM_SIZE()
    ON_WM_GETMINMAXINFO()
    ON_WM_ERASEBKGND()
    ON_WM_NCCALCSIZE()
    ON_WM_NCACTIVATE()
    ON_WM_SYSCOMMAND()
END_MESSAGE_MAP()

namespace {

// The work area of the window's monitor, relative to that monitor's top-left corner.
CRect WorkAreaOf(HWND hWnd)
{
    MONITORINFO info = {sizeof info};
    HMONITOR monitor = ::MonitorFromWindow(hWnd, MONITOR_DEFAULTTONEAREST);
    if (!monitor || !::GetMonitorInfoA(monitor, &info)) {
        RECT work;
        ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        return CRect(work);
    }
    CRect work(info.rcWork);
    // WM_GETMINMAXINFO expects the maximised position relative to the monitor. A monitor starting
    // at x = 1920 with a 40-pixel taskbar on its left has rcWork.left 1960, which becomes 40.
    work.OffsetRect(-info.rcMonitor.left, -info.rcMonitor.top);
    return work;
}

}  // namespace

CSkinDialog::CSkinDialog(UINT templateId, CWnd* parent)
    : CDialog(templateId, parent), m_backDC(NULL), m_backBitmap(NULL), m_oldBitmap(NULL), m_restoreRect(0, 0, 0, 0),
      m_maximizing(false)
{
    m_backgroundColor = RGB(234, 241, 249);
    m_clip = false;
    m_defaultFrame = false;
}

CSkinDialog::CSkinDialog(UINT templateId, LPCSTR descriptionFile, CWnd* parent)
    : CDialog(templateId, parent), m_backDC(NULL), m_backBitmap(NULL), m_oldBitmap(NULL), m_restoreRect(0, 0, 0, 0),
      m_maximizing(false)
{
    if (descriptionFile)
        Load(descriptionFile);
    else
        m_defaultFrame = true;
}

CSkinDialog::~CSkinDialog()
{
    // The bitmap has to go before the DC, because ReleaseBackBuffer needs the DC to select the
    // original bitmap back.
    ReleaseBackBuffer();
    if (m_backDC)
        ::DeleteDC(m_backDC);
    m_backDC = NULL;
}

void CSkinDialog::ReleaseBackBuffer()
{
    // GDI does not delete a bitmap that is selected into a DC, so the DC's first bitmap is put
    // back beforehand. The DC itself stays for the next bitmap, and a second call finds nothing to
    // do.
    if (m_backDC && m_backBitmap) {
        ::SelectObject(m_backDC, m_oldBitmap);
        ::DeleteObject(m_backBitmap);
    }
    m_backBitmap = NULL;
    m_oldBitmap = NULL;
}

BOOL CSkinDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    return CDialog::OnCommand(wParam, lParam);
}

void CSkinDialog::DoDataExchange(CDataExchange* dx)
{
    CDialog::DoDataExchange(dx);
}

BOOL CSkinDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetOwnerWindow(m_hWnd);

    HDC windowDC = ::GetDC(m_hWnd);
    // The DC is made once and kept for the dialog's life. Transparent controls hold this handle,
    // so a resize must swap only the bitmap inside it.
    if (!m_backDC)
        m_backDC = ::CreateCompatibleDC(windowDC);
    ReleaseBackBuffer();
    m_backBitmap = ::CreateCompatibleBitmap(windowDC, m_size.cx, m_size.cy);
    if (m_backDC && m_backBitmap)
        m_oldBitmap = (HBITMAP)::SelectObject(m_backDC, m_backBitmap);
    ::ReleaseDC(m_hWnd, windowDC);

    // The WM_SIZE this call can raise arrives before CreateControls has run, so the new controls
    // need the explicit LayoutControls below.
    SetWindowPos(NULL, 0, 0, m_size.cx, m_size.cy, SWP_NOMOVE);
    CreateControls(this);
    LayoutControls(m_size.cx, m_size.cy);
    return TRUE;
}

void CSkinDialog::OnDrawClient(CDC*, int, int) {}

void CSkinDialog::OnPaint()
{
    PAINTSTRUCT paint;
    CDC* paintDC = BeginPaint(&paint);
    CRect client;
    GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    {
        // The inner block destroys this object before EndPaint, while paintDC is still valid.
        CMemoryDC memory(paintDC, client, FALSE);
        BITMAP info = {};
        // Resizing does not touch the bitmap; the next paint notices the difference. A 400 x 300
        // bitmap is replaced at the first paint of a 500 x 300 client area.
        const bool sized = m_backBitmap && ::GetObjectA(m_backBitmap, sizeof info, &info) &&
                           info.bmWidth == w && info.bmHeight == h;
        if (!sized && m_backDC) {
            ReleaseBackBuffer();
            // After the release m_backDC holds its initial monochrome bitmap, and a bitmap made
            // compatible with it would be monochrome too; hence the other DC.
            m_backBitmap = ::CreateCompatibleBitmap(memory.m_hDC, w, h);
            if (m_backBitmap)
                m_oldBitmap = (HBITMAP)::SelectObject(m_backDC, m_backBitmap);
        }
        if (m_backDC) {
            CDC* back = CDC::FromHandle(m_backDC);
            ::SetBkMode(m_backDC, TRANSPARENT);
            CRenderManager::GetInstance()->FillSolidRect(m_backDC, &client, m_backgroundColor);
            OnDrawClient(back, w, h);
            DrawImages(back);
            DrawStrings(back);
            ::BitBlt(memory.m_hDC, 0, 0, w, h, m_backDC, 0, 0, SRCCOPY);
        }
    }
    EndPaint(&paint);
}

BOOL CSkinDialog::PreTranslateMessage(MSG* msg)
{
    // TRUE stops the message here, so the dialog manager never turns Escape into IDCANCEL. A
    // focused child control does not get the key press either.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE)
        return TRUE;
    return CDialog::PreTranslateMessage(msg);
}

LRESULT CSkinDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The system's themed caption and frame drawing (0xAE, 0xAF) must not paint over the skin.
    if (!m_defaultFrame && (message == 0x00AE || message == 0x00AF))
        return 133;
    return CDialog::WindowProc(message, wParam, lParam);
}

void CSkinDialog::OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params)
{
    if (m_defaultFrame) {
        CDialog::OnNcCalcSize(calcValidRects, params);
        return;
    }
    // For a window that is not maximised the proposed rectangle is left unchanged, which makes the
    // client area equal to the window and leaves no room for caption or border.
    if (IsZoomed()) {
        // Maximised: the client area is the monitor's work area exactly, wherever the system put the window
        // (a frame's width outside it by default, at the work area's corner with our tracking sizes).
        MONITORINFO monitor = {sizeof monitor};
        if (::GetMonitorInfoA(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor))
            params->rgrc[0] = monitor.rcWork;
    }
}

BOOL CSkinDialog::OnNcActivate(BOOL active)
{
    if (m_defaultFrame)
        return CDialog::OnNcActivate(active);
    // Without the base call the default procedure does not redraw a caption in its new state. TRUE
    // is needed, since FALSE would refuse the deactivation.
    SendMessage(WM_NCPAINT, 1, 0);
    return TRUE;
}

LRESULT CSkinDialog::OnNcHitTest(CPoint point)
{
    // Works in screen coordinates, edges (3 pixels) before corners (6 pixels). For a window (100,
    // 100)-(500, 400), (101, 250) is the left edge, (105, 105) misses both edges and is the
    // top-left corner, and (102, 105) is still the left edge because that test comes first.
    if (m_resizing) {
        CRect rc;
        GetWindowRect(&rc);
        const int x = point.x, y = point.y;
        if (x <= rc.left + 3 && rc.top + 3 < y && y < rc.bottom - 6)
            return HTLEFT;
        if (x >= rc.right - 3 && rc.top + 3 < y && y < rc.bottom - 6)
            return HTRIGHT;
        if (y <= rc.top + 3 && rc.left + 3 < x && x < rc.right - 6)
            return HTTOP;
        if (y >= rc.bottom - 3 && rc.left + 3 < x && x < rc.right - 6)
            return HTBOTTOM;
        if (x <= rc.left + 6 && y <= rc.top + 6)
            return HTTOPLEFT;
        if (x >= rc.right - 6 && y <= rc.top + 6)
            return HTTOPRIGHT;
        if (x <= rc.left + 6 && y >= rc.bottom - 6)
            return HTBOTTOMLEFT;
        if (x >= rc.right - 6 && y >= rc.bottom - 6)
            return HTBOTTOMRIGHT;
    }
    return CDialog::OnNcHitTest(point);
}

void CSkinDialog::OnSize(UINT type, int cx, int cy)
{
    CDialog::OnSize(type, cx, cy);
    if (m_roundCorner.cx != 0 && m_roundCorner.cy != 0 && type != SIZE_MINIMIZED) {
        CRect rc;
        GetWindowRect(&rc);
        rc.OffsetRect(-rc.left, -rc.top);
        // The region leaves out its right and bottom edges, so one is added to keep the last pixel
        // row and column visible. Once SetWindowRgn succeeds the system owns the region; it is
        // deleted here only on failure.
        HRGN region = ::CreateRoundRectRgn(0, 0, rc.Width() + 1, rc.Height() + 1, m_roundCorner.cx, m_roundCorner.cy);
        if (region && !::SetWindowRgn(m_hWnd, region, TRUE))
            ::DeleteObject(region);
    }
    LayoutControls(cx, cy);
}

void CSkinDialog::OnGetMinMaxInfo(MINMAXINFO* info)
{
    if (!m_defaultFrame) {
        const CRect work = WorkAreaOf(m_hWnd);
        info->ptMaxPosition.x = work.left;
        info->ptMaxPosition.y = work.top;
        // Zero in m_maxInfo means no limit of its own: 800 x 0 caps the width at 800 and the
        // height at the work area's.
        info->ptMaxTrackSize.x = m_maxInfo.cx ? m_maxInfo.cx : work.Width();
        info->ptMaxTrackSize.y = m_maxInfo.cy ? m_maxInfo.cy : work.Height();
        info->ptMinTrackSize.x = m_minInfo.cx;
        info->ptMinTrackSize.y = m_minInfo.cy;
    }
    CDialog::OnGetMinMaxInfo(info);
}

BOOL CSkinDialog::OnEraseBkgnd(CDC*)
{
    // Claims the erasing is done, which avoids a flash before OnPaint covers the whole client
    // area.
    return TRUE;
}

void CSkinDialog::OnSysCommand(UINT id, LPARAM lParam)
{
    // The system uses the low four bits itself. A double click on the caption arrives as 0xF032
    // and must still compare equal to SC_MAXIMIZE, 0xF030.
    const UINT command = id & 0xFFF0;
    if (command == SC_MAXIMIZE) {
        // The window is sized to the work area before the system maximises it, so both the layouts on the
        // way and the system's own restore position would take the maximised rectangle as the one to restore
        // to: keep the rectangle from before.
        CRect before;
        GetWindowRect(&before);
        m_maximizing = true;
        MaximizeToWorkArea();
        CDialog::OnSysCommand(id, lParam);
        m_maximizing = false;
        m_restoreRect = before;
        WINDOWPLACEMENT placement = {sizeof placement};
        MONITORINFO monitor = {sizeof monitor};
        if (IsZoomed() && GetWindowPlacement(&placement) &&
            ::GetMonitorInfoA(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &monitor)) {
            placement.rcNormalPosition = before;  // in work-area coordinates
            ::OffsetRect(&placement.rcNormalPosition, -monitor.rcWork.left, -monitor.rcWork.top);
            SetWindowPlacement(&placement);
        }
        return;
    }
    // The window still counts as zoomed during this resize, so the layout it triggers leaves
    // m_restoreRect alone. The base call then ends the maximised state. Restoring from minimised
    // skips this step.
    if (command == SC_RESTORE && IsZoomed())
        SetWindowPos(NULL, m_restoreRect.left, m_restoreRect.top, m_restoreRect.Width(), m_restoreRect.Height(),
                     SWP_NOACTIVATE);
    CDialog::OnSysCommand(id, lParam);
}

void CSkinDialog::MaximizeToWorkArea()
{
    const CRect work = WorkAreaOf(m_hWnd);
    SetWindowPos(NULL, work.left, work.top, work.Width(), work.Height(), SWP_NOACTIVATE);
}

void CSkinDialog::LayoutControls(int cx, int cy)
{
    // Moves are batched so the controls change place together; 64 is only a starting capacity. If
    // the batch handle is or becomes NULL, the controls that follow are moved one by one.
    HDWP positions = ::BeginDeferWindowPos(64);
    for (ISkinControl* control : m_controls) {
        CWnd* window = control->GetOwnerWindow();
        if (!window || !window->m_hWnd)
            continue;
        const CRect rc = control->GetAnchoredRect(cx, cy);
        if (positions)
            positions = ::DeferWindowPos(positions, window->m_hWnd, NULL, rc.left, rc.top, rc.Width(), rc.Height(),
                                         SWP_NOACTIVATE);
        else
            ::SetWindowPos(window->m_hWnd, NULL, rc.left, rc.top, rc.Width(), rc.Height(), SWP_NOACTIVATE);
    }
    if (positions) {
        const BOOL locked = LockWindowUpdate();
        ::EndDeferWindowPos(positions);
        if (locked)
            UnlockWindowUpdate();
    }
    // The DC is handed out again at every layout, so transparent controls created since the last
    // one get it too.
    for (ISkinControl* control : m_controls) {
        if (control->IsTransparent())
            control->SetParentBackDC(m_backDC);
    }
    // Only the rectangle of a normal window is worth restoring. IsZoomed alone is not enough,
    // because MaximizeToWorkArea enlarges the window before the system marks it as maximised;
    // m_maximizing covers that gap.
    if (!m_maximizing && !IsZoomed() && !IsIconic())
        GetWindowRect(&m_restoreRect);
    Invalidate(FALSE);
}
