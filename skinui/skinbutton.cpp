/*
 * Paints a native button from skin pictures and keeps its behaviour in step with the mouse and
 * focus. The message handlers only record pressed, hover and focus flags and ask for a repaint;
 * OnPaint then draws the parent's background and the look for the current type into a memory DC.
 * Picture fields hold counted references from CRenderManager, taken by the setters or SetAttribute
 * and given back in OnDestroy. The check state stays in the native button and is read by message.
 * One static latch, shared by all buttons, drives toggle mode.
 */
#include "skinui/skinbutton.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "skinui/imageex.h"
#include "skinui/memorydc.h"
#include "skinui/rendermanager.h"
#include "skinui/skinpicture.h"

IMPLEMENT_DYNAMIC(CSkinButton, CButton)

BEGIN_MESSAGE_MAP(CSkinButton, CButton)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_SETFOCUS()
    ON_WM_KILLFOCUS()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

bool CSkinButton::s_toggleLatch = false;

namespace {

const UINT kCentred = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;  // 0x8025
const UINT kLeft = DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS;                 // 0x8024

}  // namespace

CSkinButton::CSkinButton()
    : m_normalImage(NULL), m_hotImage(NULL), m_pushedImage(NULL), m_focusedImage(NULL), m_checkNormalImage(NULL),
      m_checkHotImage(NULL), m_tickNormalImage(NULL), m_tickHotImage(NULL), m_menuImage(NULL), m_iconImage(NULL),
      m_focused(FALSE), m_pressed(FALSE), m_hover(FALSE), m_tracking(FALSE), m_type(TypePush), m_popupMenu(NULL),
      m_toggleMode(false), m_checkSize(15, 15), m_rotation(0)
{
}

CSkinButton::~CSkinButton() {}

bool CSkinButton::IsWebAddress(LPCSTR url)
{
    return url && (_strnicmp(url, "http://", 7) == 0 || _strnicmp(url, "https://", 8) == 0);
}

// The shell opens whatever the string names, a program or document included, so the caller must
// test it with IsWebAddress first, as OnLButtonUp does.
void CSkinButton::OpenUrl(LPCSTR url)
{
    ::ShellExecuteA(NULL, "open", url, NULL, NULL, SW_SHOWNORMAL);
}

// Does nothing before the window exists, so setters may call it early. It only invalidates; the
// painting itself waits for WM_PAINT, so several state changes in a row can end in one repaint.
void CSkinButton::Redraw()
{
    if (m_hWnd)
        ::RedrawWindow(m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW | RDW_FRAME);
}

// The old reference must go back before the field is overwritten, or its count would stay up. If
// this button was the last holder, asking for the same path loads the picture again. A null, empty
// or unloadable path leaves the field null.
void CSkinButton::SetImage(CImageEx*& field, LPCSTR path)
{
    CRenderManager* render = CRenderManager::GetInstance();
    render->ReleaseImage(field);
    field = render->GetImage(path);
}

void CSkinButton::ReleaseImages()
{
    CRenderManager* render = CRenderManager::GetInstance();
    // Must list every picture field of the class; a new field left out here would keep its
    // reference after the window is gone.
    CImageEx** fields[] = {&m_normalImage,      &m_hotImage,      &m_pushedImage,     &m_focusedImage,
                           &m_checkNormalImage, &m_checkHotImage, &m_tickNormalImage, &m_tickHotImage,
                           &m_menuImage,        &m_iconImage};
    for (CImageEx** field : fields)
        render->ReleaseImage(*field);
}

// The type selects the drawing routine. For check and radio the added style also makes the native
// button change its own check state on a click, which DrawCheck reads back. Without a window just
// the type is stored.
void CSkinButton::SetButtonType(int type)
{
    m_type = type;
    if (!m_hWnd)
        return;
    const DWORD style = GetStyle();
    if (type == TypeCheck)
        ::SetWindowLongA(m_hWnd, GWL_STYLE, (LONG)(style | BS_AUTOCHECKBOX));
    else if (type == TypeRadio)
        ::SetWindowLongA(m_hWnd, GWL_STYLE, (LONG)(style | BS_AUTORADIOBUTTON));
}

// The four old pictures go first, so a null path clears that state. One failed picture doesn't
// stop the others: those that load are kept and the result is FALSE.
BOOL CSkinButton::SetBackImage(LPCSTR normal, LPCSTR hot, LPCSTR pushed, LPCSTR focused, const RECT* insets)
{
    CRenderManager* render = CRenderManager::GetInstance();
    render->ReleaseImage(m_normalImage);
    render->ReleaseImage(m_hotImage);
    render->ReleaseImage(m_pushedImage);
    render->ReleaseImage(m_focusedImage);
    BOOL ok = TRUE;
    struct {
        LPCSTR path;
        CImageEx** field;
    } pictures[] = {{normal, &m_normalImage}, {hot, &m_hotImage}, {pushed, &m_pushedImage}, {focused, &m_focusedImage}};
    for (auto& picture : pictures) {
        if (!picture.path)
            continue;
        *picture.field = render->GetImage(picture.path);
        if (!*picture.field) {
            ok = FALSE;
            continue;
        }
        // The insets belong to the shared picture, so other holders of the same path get them too.
        // Null insets leave those already set on it.
        if (insets)
            (*picture.field)->SetNinePart(insets);
    }
    return ok;
}

// All four must load for TRUE; unlike in SetBackImage, a null path counts as a failure. Pictures
// that did load are kept.
BOOL CSkinButton::SetCheckImage(LPCSTR checkNormal, LPCSTR checkHot, LPCSTR tickNormal, LPCSTR tickHot)
{
    SetImage(m_checkNormalImage, checkNormal);
    SetImage(m_checkHotImage, checkHot);
    SetImage(m_tickNormalImage, tickNormal);
    SetImage(m_tickHotImage, tickHot);
    return m_checkNormalImage && m_checkHotImage && m_tickNormalImage && m_tickHotImage;
}

// Matters only while there is no normal box picture, since DrawCheck otherwise takes that
// picture's size.
void CSkinButton::SetCheckSize(int cx, int cy)
{
    m_checkSize = CSize(cx, cy);
}

BOOL CSkinButton::SetIconImage(LPCSTR path)
{
    SetImage(m_iconImage, path);
    return m_iconImage != NULL;
}

BOOL CSkinButton::SetMenuImage(LPCSTR path)
{
    SetImage(m_menuImage, path);
    return m_menuImage != NULL;
}

void CSkinButton::SetSize(int cx, int cy)
{
    if (m_hWnd)
        ::SetWindowPos(m_hWnd, NULL, 0, 0, cx, cy, SWP_NOMOVE);
}

void CSkinButton::SetToggleMode(bool toggle)
{
    m_toggleMode = toggle;
    Redraw();
}

// The window starts empty at 0 by 0 and gets its size later, for example from the "size"
// attribute. m_ownerWindow is set only on success, and SetAttribute ignores the button's own
// attributes until then.
BOOL CSkinButton::Create(CWnd* parent)
{
    if (!CButton::Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, 0))
        return FALSE;
    m_ownerWindow = this;
    return TRUE;
}

void CSkinButton::SetAttribute(LPCSTR name, LPCSTR value)
{
    // The base class sees each attribute first, even those that the checks below turn away.
    ISkinControl::SetAttribute(name, value);
    if (!m_ownerWindow || !name || !value)
        return;
    struct {
        const char* name;
        CImageEx** field;
    } const pictures[] = {{"normalimage", &m_normalImage},       {"hotimage", &m_hotImage},
                          {"pushedimage", &m_pushedImage},       {"focusedimage", &m_focusedImage},
                          {"checkimgnormal", &m_checkNormalImage}, {"checkimghot", &m_checkHotImage},
                          {"checkimgtickn", &m_tickNormalImage}, {"checkimgtickh", &m_tickHotImage},
                          {"iconimage", &m_iconImage},           {"menuimage", &m_menuImage}};
    for (const auto& picture : pictures) {
        if (strcmp(name, picture.name) == 0) {
            SetImage(*picture.field, value);
            return;
        }
    }
    if (strcmp(name, "type") == 0) {
        // The index is passed on as the type, so the order must match the Type constants; "radio"
        // gives 2. An unknown word changes nothing.
        static const char* const kTypes[] = {"push", "check", "radio", "icon", "menu"};
        for (int i = 0; i < 5; ++i) {
            if (strcmp(value, kTypes[i]) == 0)
                SetButtonType(i);
        }
    } else if (strcmp(name, "size") == 0) {
        int n[2];
        ParseIntList(value, n, 2);
        SetSize(n[0], n[1]);
    } else if (strcmp(name, "checked") == 0) {
        // Sent as a message so that it passes through DefWindowProc below, which also asks for the
        // repaint.
        SendMessage(BM_SETCHECK, IsTrue(value) ? BST_CHECKED : BST_UNCHECKED);
    } else if (strcmp(name, "url") == 0) {
        // Stored as it comes; the scheme is tested at the click.
        m_url = value;
    }
}

LRESULT CSkinButton::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Invalidating before the native handling is enough here, because WM_PAINT comes only after
    // the message has been dealt with.
    if (message == BM_SETCHECK || message == BM_SETSTATE)
        Redraw();
    if (message == WM_SETTEXT || message == WM_ENABLE) {
        // The native button paints itself straight away for these: the skin must paint over it again.
        const LRESULT result = CButton::DefWindowProc(message, wParam, lParam);
        Redraw();
        return result;
    }
    return CButton::DefWindowProc(message, wParam, lParam);
}

// Claims that the background is erased, which avoids flicker: OnPaint covers the client area from
// its buffer, starting with the parent's background.
BOOL CSkinButton::OnEraseBkgnd(CDC*)
{
    return TRUE;
}

void CSkinButton::OnMouseMove(UINT flags, CPoint point)
{
    // Only the first move after entering asks for the leave message and a repaint. Windows drops
    // the request once the leave message is sent, so OnMouseLeave clears the flag and the next
    // entry asks again.
    if (!m_tracking) {
        TrackMouseLeave(m_hWnd);
        m_tracking = TRUE;
        m_hover = TRUE;
        Redraw();
    }
    CButton::OnMouseMove(flags, point);
}

void CSkinButton::OnMouseLeave()
{
    m_tracking = FALSE;
    m_hover = FALSE;
    Redraw();
}

void CSkinButton::OnLButtonDown(UINT flags, CPoint point)
{
    m_pressed = TRUE;
    Redraw();
    CButton::OnLButtonDown(flags, point);
}

// The second press of a quick pair arrives as a double click and not as a button-down. Without
// this handler m_pressed would stay unset and OnLButtonUp would skip that click.
void CSkinButton::OnLButtonDblClk(UINT flags, CPoint point)
{
    m_pressed = TRUE;
    Redraw();
    CButton::OnLButtonDblClk(flags, point);
}

void CSkinButton::OnLButtonUp(UINT flags, CPoint point)
{
    // A release without a press seen by this button, such as one dragged in from elsewhere,
    // changes nothing here.
    if (m_pressed) {
        if (!m_toggleMode) {
            if (!s_toggleLatch)
                m_pressed = FALSE;
        } else {
            // In toggle mode the first release finds the latch false, keeps the button pressed and
            // sets the latch; the second finds it true, lets the button up and clears it.
            if (s_toggleLatch)
                m_pressed = FALSE;
            s_toggleLatch = !s_toggleLatch;
        }
        Redraw();
        // The menu and the address act only on a release over the button: a press that is dragged off and
        // let go elsewhere is a cancelled click.
        CRect client;
        GetClientRect(&client);
        if (client.PtInRect(point)) {
            if (m_type == TypeMenu && m_popupMenu && ::IsMenu(m_popupMenu)) {
                // The menu opens at the button's lower left corner, in screen coordinates, and its
                // commands go to the parent window. The call returns once the menu has closed.
                CRect screen = client;
                ClientToScreen(&screen);
                ::TrackPopupMenuEx(m_popupMenu, TPM_VERTICAL | TPM_LEFTALIGN | TPM_TOPALIGN, screen.left,
                                   screen.bottom, ::GetParent(m_hWnd), NULL);
            }
            if (!m_url.IsEmpty() && IsWebAddress(m_url))
                OpenUrl(m_url);
        }
    }
    // The native handler sends the parent its click notification, so that comes after the menu has
    // closed or the address was opened. As the parent may destroy the button in reply, no member
    // is touched after this call.
    CButton::OnLButtonUp(flags, point);
}

void CSkinButton::OnSetFocus(CWnd* oldWnd)
{
    CButton::OnSetFocus(oldWnd);
    m_focused = TRUE;
    Redraw();
}

void CSkinButton::OnKillFocus(CWnd* newWnd)
{
    CButton::OnKillFocus(newWnd);
    m_focused = FALSE;
    Redraw();
}

// Gives the pictures back and returns to the push state, so the object starts clean if a window is
// created for it again. The menu handle is merely forgotten, not destroyed.
void CSkinButton::OnDestroy()
{
    CButton::OnDestroy();
    ReleaseImages();
    m_pressed = m_hover = m_tracking = m_focused = FALSE;
    m_type = TypePush;
    m_popupMenu = NULL;
}

void CSkinButton::OnPaint()
{
    PAINTSTRUCT paint;
    CDC* paintDC = BeginPaint(&paint);
    CRect rc;
    GetClientRect(&rc);
    {
        // The inner block ends the memory DC's life before EndPaint gives up paintDC, which it was
        // built on.
        CMemoryDC dc(paintDC, rc, FALSE);
        // Goes first so that the parent shows through wherever the pictures are transparent or
        // missing.
        DrawParentBack(m_hWnd, dc.m_hDC);
        switch (m_type) {
        case TypePush:
            DrawPush(&dc, rc);
            break;
        case TypeCheck:
        case TypeRadio:
            DrawCheck(&dc, rc);
            break;
        case TypeIcon:
            DrawIcon(&dc, rc);
            break;
        case TypeMenu:
            DrawMenu(&dc, rc);
            break;
        default:
            break;
        }
    }
    EndPaint(&paint);
}

// Centres the icon and text as one block with 3 pixels between them: a 16 pixel icon and 40 pixels
// of text make a block 59 wide. Callers must have checked m_iconImage, which is used without a
// test. A null font keeps the one already in the DC.
void CSkinButton::DrawIconAndText(CDC* dc, const CRect& rc, const CString& text, HFONT font, COLORREF color)
{
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    if (font)
        ::SelectObject(dc->m_hDC, font);
    dc->SetTextColor(color);
    CRect measure(0, 0, 0, 0);
    ::DrawTextA(dc->m_hDC, text, text.GetLength(), &measure, DT_CALCRECT | DT_SINGLELINE);
    const int tw = measure.Width();
    const int iw = m_iconImage->GetWidth(), ih = m_iconImage->GetHeight();
    RECT block;
    CalcCenterRect(rc, iw + tw + 3, ih, block);
    const RECT icon = {block.left, block.top, block.left + iw, block.bottom};
    m_iconImage->Draw(dc->m_hDC, icon);
    // The text box takes the full height of rc and not the icon's, so text taller than the icon is
    // not cut.
    RECT textRect = {icon.right + 3, rc.top, icon.right + 3 + tw, rc.bottom};
    ::DrawTextA(dc->m_hDC, text, text.GetLength(), &textRect, kCentred);
    dc->SetBkMode(oldMode);
}

void CSkinButton::DrawPush(CDC* dc, CRect rc)
{
    // Pressed wins over hover, hover over focus, and focus over normal. A state without a picture
    // draws no background; it does not fall back to the normal one.
    CImageEx* state = m_pressed ? m_pushedImage : m_hover ? m_hotImage : m_focused ? m_focusedImage : m_normalImage;
    if (HasPicture(state)) {
        // Whole turns, negative ones included, skip the costly pixel loop.
        if (m_rotation % 360 != 0)
            DrawRotated(dc, rc, state);
        else
            state->Draw(dc->m_hDC, rc);
    }
    // Comes after the background, so just the icon and text move by a pixel and the face stays in
    // place.
    if (m_pressed)
        rc.OffsetRect(1, 1);
    CString text;
    GetWindowText(text);
    const bool icon = HasPicture(m_iconImage);
    const BOOL enabled = IsWindowEnabled();
    if (icon && !text.IsEmpty()) {
        DrawIconAndText(dc, rc, text, ISkinControl::GetFont(), enabled ? m_normalTextColor : m_disabledTextColor);
    } else if (icon) {
        RECT at;
        CalcCenterRect(rc, m_iconImage->GetWidth(), m_iconImage->GetHeight(), at);
        m_iconImage->Draw(dc->m_hDC, at);
    } else {
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        ::SelectObject(dc->m_hDC, ISkinControl::GetFont());
        // The hover colour takes precedence over the disabled one, and it applies only to text
        // without an icon.
        dc->SetTextColor(m_hover ? m_selectedTextColor : enabled ? m_normalTextColor : m_disabledTextColor);
        ::DrawTextA(dc->m_hDC, text, text.GetLength(), &rc, kCentred);
        dc->SetBkMode(oldMode);
    }
}

namespace {

// A 32-bit top-down DIB section of w x h, zeroed (fully transparent), selected into its own DC.
struct PixelBuffer {
    HDC dc = NULL;
    HBITMAP bitmap = NULL;
    HGDIOBJ old = NULL;
    uint32_t* bits = nullptr;
    PixelBuffer(HDC like, int w, int h)
    {
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = w;
        // A negative height puts the top row first in memory, so pixel x, y is at bits[y * w + x],
        // as DrawRotated expects.
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* p = nullptr;
        bitmap = ::CreateDIBSection(like, &info, DIB_RGB_COLORS, &p, NULL, 0);
        // On failure bits and dc stay null; the user of the buffer must test bits before drawing.
        if (!bitmap)
            return;
        bits = (uint32_t*)p;
        memset(bits, 0, (size_t)w * h * 4);
        dc = ::CreateCompatibleDC(like);
        old = ::SelectObject(dc, bitmap);
    }
    ~PixelBuffer()
    {
        // The bitmap has to leave the DC before it can be deleted.
        if (dc) {
            ::SelectObject(dc, old);
            ::DeleteDC(dc);
        }
        if (bitmap)
            ::DeleteObject(bitmap);
    }
};

}  // namespace

// Draws the picture unrotated into one buffer, turns it pixel by pixel into a second and blends
// that over the button. If either buffer cannot be made, nothing is drawn.
void CSkinButton::DrawRotated(CDC* dc, const CRect& rc, CImageEx* picture)
{
    const int w = rc.Width(), h = rc.Height();
    if (w <= 0 || h <= 0)
        return;
    PixelBuffer flat(dc->m_hDC, w, h), turned(dc->m_hDC, w, h);
    if (!flat.bits || !turned.bits)
        return;
    // GDI may batch its drawing, so the flush that follows must come before the pixels are read
    // directly.
    picture->Draw(flat.dc, CRect(0, 0, w, h));
    ::GdiFlush();
    // Pictures below 32 bits carry no alpha, and the zero left in the buffer would make AlphaBlend
    // treat them as transparent.
    if (picture->GetBPP() < 32) {
        for (int i = 0; i < w * h; ++i)
            flat.bits[i] |= 0xFF000000u;  // an opaque picture covers the whole button
    }
    // Each target pixel takes the source pixel it came from: turned back about the centre, nearest.
    const double theta = m_rotation * 3.14159265358979323846 / 180.0;
    const double c = std::cos(theta), s = std::sin(theta);
    // Pixel centres run from 0 to w - 1, so a width of 5 turns about pixel 2.
    const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const double dx = x - cx, dy = y - cy;
            // Going from target to source leaves no holes. At 90 degrees in a 5 by 5 area, target
            // (4, 2) has dx = 2 and dy = 0 and takes source (2, 0): the top centre moves to the
            // right, a clockwise turn.
            const int sx = (int)std::lround(cx + dx * c + dy * s);
            const int sy = (int)std::lround(cy - dx * s + dy * c);
            // Target pixels whose source lies outside stay zero, and so transparent; corners
            // turned out of the rectangle are cut off.
            if (sx >= 0 && sx < w && sy >= 0 && sy < h)
                turned.bits[y * w + x] = flat.bits[sy * w + sx];
        }
    }
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::AlphaBlend(dc->m_hDC, rc.left, rc.top, w, h, turned.dc, 0, 0, w, h, blend);
}

void CSkinButton::DrawCheck(CDC* dc, CRect rc)
{
    const bool pictured = HasPicture(m_checkNormalImage);
    // The normal box picture sets the size for all four states, so the text doesn't shift when the
    // state changes.
    const int bw = pictured ? m_checkNormalImage->GetWidth() : m_checkSize.cx;
    const int bh = pictured ? m_checkNormalImage->GetHeight() : m_checkSize.cy;
    RECT box;
    box.left = rc.left;
    box.right = rc.left + bw;
    // Centres the box vertically, counting on rc starting at 0 as the client rectangle does. A 15
    // pixel box in a height of 24 spans 4 to 19.
    box.top = (rc.Height() - bh) / 2;
    box.bottom = box.top + bh;
    CRect textRect = rc;
    textRect.left = box.right + 4;
    // The native button owns this state. Anything other than BST_CHECKED, the indeterminate state
    // included, is drawn as unchecked.
    const bool checked = SendMessage(BM_GETCHECK) == BST_CHECKED;
    CImageEx* picture = m_hover ? (checked ? m_tickHotImage : m_checkHotImage)
                                : (checked ? m_tickNormalImage : m_checkNormalImage);
    if (HasPicture(picture))
        picture->Draw(dc->m_hDC, box);
    CString text;
    GetWindowText(text);
    if (!text.IsEmpty()) {
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        ::SelectObject(dc->m_hDC, ISkinControl::GetFont());
        dc->SetTextColor(IsWindowEnabled() ? m_normalTextColor : m_disabledTextColor);
        ::DrawTextA(dc->m_hDC, text, text.GetLength(), &textRect, kLeft);
        dc->SetBkMode(oldMode);
    }
}

// Has a background only while pressed or hovered; at rest the parent's shows. The background is
// drawn before the pressed offset, so it stays put while the content moves.
void CSkinButton::DrawIcon(CDC* dc, CRect rc)
{
    if (m_pressed && HasPicture(m_pushedImage))
        m_pushedImage->DrawNinePart(dc->m_hDC, rc);
    else if (!m_pressed && m_hover && HasPicture(m_hotImage))
        m_hotImage->DrawNinePart(dc->m_hDC, rc);
    if (m_pressed)
        rc.OffsetRect(1, 1);
    CString text;
    GetWindowText(text);
    const bool icon = HasPicture(m_iconImage);
    const COLORREF color = IsWindowEnabled() ? m_normalTextColor : m_disabledTextColor;
    if (icon && !text.IsEmpty()) {
        // This branch uses the font that the window reports through WM_GETFONT, while text without
        // an icon uses the skin control's font.
        DrawIconAndText(dc, rc, text, (HFONT)SendMessage(WM_GETFONT), color);
    } else if (icon) {
        RECT at;
        CalcCenterRect(rc, m_iconImage->GetWidth(), m_iconImage->GetHeight(), at);
        m_iconImage->Draw(dc->m_hDC, at);
    } else {
        CRect textRect = rc;
        textRect.DeflateRect(2, 0);
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        ::SelectObject(dc->m_hDC, ISkinControl::GetFont());
        dc->SetTextColor(color);
        ::DrawTextA(dc->m_hDC, text, text.GetLength(), &textRect, kCentred);
        dc->SetBkMode(oldMode);
    }
}

// Draws pictures only; the window text is not shown for this type.
void CSkinButton::DrawMenu(CDC* dc, CRect rc)
{
    if (m_pressed && HasPicture(m_pushedImage))
        m_pushedImage->Draw(dc->m_hDC, rc);
    else if (!m_pressed && m_hover && HasPicture(m_hotImage))
        m_hotImage->Draw(dc->m_hDC, rc);
    // The menu picture takes its width plus a 3 pixel margin from the right, and the icon is
    // centred in what remains. With a width of 100 and a 10 pixel picture, the icon's area ends at
    // 87.
    int areaRight = rc.right;
    if (HasPicture(m_menuImage)) {
        const int w = m_menuImage->GetWidth(), h = m_menuImage->GetHeight();
        // Adding 1 rounds an odd remainder up: a 9 pixel picture in a height of 24 starts at 8,
        // not 7.
        const int left = rc.right - 3 - w, top = (rc.Height() - h + 1) / 2;
        m_menuImage->Draw(dc->m_hDC, left, top, w, h);
        areaRight = left;
    }
    if (HasPicture(m_iconImage)) {
        const CRect area(rc.left, rc.top, areaRight, rc.bottom);
        RECT at;
        CalcCenterRect(area, m_iconImage->GetWidth(), m_iconImage->GetHeight(), at);
        // A press moves the icon alone; the menu picture stays where it is.
        if (m_pressed)
            ::OffsetRect(&at, 1, 1);
        m_iconImage->Draw(dc->m_hDC, at);
    }
}
