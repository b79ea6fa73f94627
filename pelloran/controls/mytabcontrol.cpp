/*
 * Paints the whole tab strip itself, keeping no state beyond what the tab control holds.
 * OnEraseBkgnd colours the bands around the tabs; OnPaint then fills in a draw record for each tab
 * and calls DrawItem directly. DrawItem fills the tab's block and centres the caption that
 * FitCaption has shortened. OnPaint must select the control's font before that, because FitCaption
 * measures with whatever font the DC holds.
 */
#include "pelloran/controls/mytabcontrol.h"

IMPLEMENT_DYNAMIC(MyTabControl, CTabCtrl)

BEGIN_MESSAGE_MAP(MyTabControl, CTabCtrl)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

const int kCaptionSize = 100;  // caption buffer, terminating zero included
const char kEllipsis[] = "...";

}  // namespace

COLORREF DarkenColor(COLORREF colour, double factor)
{
    if (factor < 0.0)
        factor = 0.0;
    if (factor > 1.0)
        factor = 1.0;
    // The casts drop the fraction: 255 at factor 0.75 is 191.25 and becomes 191.
    return RGB((BYTE)(GetRValue(colour) * factor), (BYTE)(GetGValue(colour) * factor),
               (BYTE)(GetBValue(colour) * factor));
}

COLORREF LightenColor(COLORREF colour, double factor)
{
    // Factors up to 1, negative ones included, leave the colour as it is, so this function never
    // darkens.
    if (factor <= 1.0)
        return colour;
    auto scale = [factor](int c) {
        const int v = (int)(c * factor);
        return (BYTE)(v > 255 ? 255 : v);
    };
    return RGB(scale(GetRValue(colour)), scale(GetGValue(colour)), scale(GetBValue(colour)));
}

void MyTabControl::PreSubclassWindow()
{
    CTabCtrl::PreSubclassWindow();
    // The window handle is already attached at this point, which ModifyStyle needs.
    ModifyStyle(0, TCS_OWNERDRAWFIXED);
}

CString MyTabControl::FitCaption(CDC* dc, LPCSTR caption, int width)
{
    CString text(caption ? caption : "");
    if (dc->GetTextExtent(text).cx <= width)
        return text;
    // Drop whole characters from the end until the rest and the ellipsis fit (or nothing is left).
    const int length = text.GetLength();
    int cut = 0;
    int fits = 0;
    // Tries ever longer prefixes from the front, since only a forward scan tells lead bytes from
    // trail bytes. With 8-pixel characters, a 12-pixel ellipsis and width 50, "ABCDEFGH" (64) is
    // too wide; four characters give 44, five give 52, so the result is "ABCD...". If not even one
    // character fits, the bare ellipsis is returned, however narrow the tab.
    while (cut < length) {
        // A lead byte in the last position counts as one byte, so next never passes the end.
        const int next = cut + (::IsDBCSLeadByte((BYTE)text[cut]) && cut + 1 < length ? 2 : 1);
        if (dc->GetTextExtent(text.Left(next) + kEllipsis).cx > width)
            break;
        cut = next;
        fits = cut;
    }
    return text.Left(fits) + kEllipsis;
}

void MyTabControl::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CDC* dc = CDC::FromHandle(dis->hDC);
    const bool selected = (int)dis->itemID == GetCurSel();
    CRect r(dis->rcItem);
    dc->FillSolidRect(&r, selected ? kSelectedBackColour : kBackColour);
    r.left += 3;
    r.top += selected ? 4 : 3;
    r.right -= 3;

    // Starts empty, so a failed GetItem draws no caption.
    char caption[kCaptionSize] = "";
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = caption;
    item.cchTextMax = kCaptionSize;
    GetItem((int)dis->itemID, &item);
    caption[kCaptionSize - 1] = '\0';
    const CString shown = FitCaption(dc, caption, r.Width());

    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc->SetTextColor(selected ? kSelectedTextColour : kTextColour);
    // The top now lies 2 pixels below the tab's top when selected, otherwise 1. The bottom is
    // unchanged, so vertical centring shifts the caption by half of that.
    r.top -= 2;
    dc->DrawText(shown, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->SetTextColor(oldColour);
    dc->SetBkMode(oldMode);
}

void MyTabControl::DrawItemBorder(LPDRAWITEMSTRUCT dis)
{
    CDC* dc = CDC::FromHandle(dis->hDC);
    CRect r(dis->rcItem);
    r.top += 3;
    dc->Draw3dRect(&r, LightenColor(kFrameBaseColour, 1.5), DarkenColor(kFrameBaseColour, 0.75));
}

void MyTabControl::DrawMainBorder(LPDRAWITEMSTRUCT dis)
{
    CDC* dc = CDC::FromHandle(dis->hDC);
    CRect r(dis->rcItem);
    const COLORREF light = LightenColor(kFrameBaseColour, 1.5);
    const COLORREF dark = DarkenColor(kFrameBaseColour, 0.75);
    if ((int)dis->itemID == GetCurSel()) {
        r.bottom -= 1;
        dc->FillSolidRect(r.left, r.top, 1, r.Height(), light);
        dc->FillSolidRect(r.left, r.top, r.Width(), 1, light);
        dc->FillSolidRect(r.right - 1, r.top, 1, r.Height(), dark);
    } else {
        dc->FillSolidRect(r.left - 1, r.top, 1, r.Height(), dark);
        dc->FillSolidRect(r.right - 1, r.top, 1, r.Height(), dark);
    }
}

void MyTabControl::OnPaint()
{
    CPaintDC dc(this);
    CFont* font = GetFont();
    // Without a usable control font the DC keeps its own, and the null oldFont means there is
    // nothing to put back.
    CFont* oldFont = font && font->m_hObject ? dc.SelectObject(font) : NULL;

    DRAWITEMSTRUCT dis = {};
    dis.CtlType = ODT_TAB;
    dis.CtlID = (UINT)GetDlgCtrlID();
    dis.hwndItem = m_hWnd;
    dis.hDC = dc.m_hDC;
    dis.itemAction = ODA_DRAWENTIRE;

    const int count = GetItemCount();
    const int selected = GetCurSel();
    // The selected tab last, so that it lies on top; without a selection only the others are drawn.
    for (int i = count - 1; i >= 0; --i) {
        if (i == selected)
            continue;
        dis.itemID = (UINT)i;
        dis.itemState = 0;
        GetItemRect(i, &dis.rcItem);
        DrawItem(&dis);
    }
    if (selected >= 0 && selected < count) {
        dis.itemID = (UINT)selected;
        dis.itemState = ODS_SELECTED;
        GetItemRect(selected, &dis.rcItem);
        DrawItem(&dis);
    }
    if (oldFont)
        dc.SelectObject(oldFont);
}

BOOL MyTabControl::OnEraseBkgnd(CDC* dc)
{
    CTabCtrl::OnEraseBkgnd(dc);
    CRect client;
    GetClientRect(&client);
    CRect tabs(0, 0, 0, 0);
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i) {
        CRect r;
        if (GetItemRect(i, &r))
            tabs |= r;
    }
    // Taken before the inflation, which would add 6. For tabs spanning (2,2) to (202,22), h is 20
    // and the inflated rectangle is (0,-1) to (204,25). In a client area starting at 0, the top
    // band then ends at y 2, the left band at x 2, and the right band starts at x 202, each
    // meeting the tabs exactly.
    const int h = tabs.Height();
    tabs.InflateRect(2, 3);

    const COLORREF old = dc->SetBkColor(kBackColour);
    const CRect bands[] = {
        CRect(client.left, client.top, client.right, tabs.top + 3),                // above the tabs
        CRect(client.left, client.top, 2, client.top + h + 2),                     // left edge
        CRect(client.left + tabs.Width() - 2, client.top, client.right, client.top + h + 2),  // right of the tabs
    };
    // With ETO_OPAQUE and no text, the call just fills the rectangle with the background colour.
    for (const CRect& band : bands)
        dc->ExtTextOut(0, 0, ETO_OPAQUE, &band, NULL, 0, NULL);
    dc->SetBkColor(old);
    return TRUE;
}
