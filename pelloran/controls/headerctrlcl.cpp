/*
 * Paints the list's column header by hand and scales its height. OnPaint goes through the items,
 * drawing separator, gradient and title, and then fills the rest of the strip. OnLayout lets the
 * header control work out its place first and then changes only the height. Both read the public
 * fields on each message, so changed values need a repaint or a new layout to show. FillGradient
 * steps its colours by the same rule as GradientColour, so the two must be changed together.
 */
#include "pelloran/controls/headerctrlcl.h"

IMPLEMENT_DYNAMIC(CHeaderCtrlCl, CHeaderCtrl)

BEGIN_MESSAGE_MAP(CHeaderCtrlCl, CHeaderCtrl)
    ON_WM_PAINT()
    ON_MESSAGE(HDM_LAYOUT, &CHeaderCtrlCl::OnLayout)
END_MESSAGE_MAP()

CHeaderCtrlCl::CHeaderCtrlCl()
    : baseRed(171), baseGreen(199), baseBlue(235), gradientStep(8), heightFactor(1.0f), fontHeight(15), fontWidth(0),
      textColour(RGB(0, 0, 0))
{
}

CHeaderCtrlCl::~CHeaderCtrlCl() {}

COLORREF CHeaderCtrlCl::GradientColour(int red, int green, int blue, int step, int line)
{
    // Applied line by line, as drawn: a component that reached 0 stays there (a negative step raises it).
    for (int i = 0; i < line; ++i) {
        red = red - step < 0 ? 0 : red - step;
        green = green - step < 0 ? 0 : green - step;
        blue = blue - step < 0 ? 0 : blue - step;
    }
    // A negative step can push a component past 255; the mask then wraps it, so 260 becomes 4.
    return RGB(red & 0xFF, green & 0xFF, blue & 0xFF);
}

void CHeaderCtrlCl::FillGradient(CDC* dc, int left, int right, int top, int bottom)
{
    int r = baseRed, g = baseGreen, b = baseBlue;
    for (int y = top; y <= bottom; ++y) {
        dc->FillSolidRect(left, y, right - left, 1, RGB(r & 0xFF, g & 0xFF, b & 0xFF));
        r = r - gradientStep < 0 ? 0 : r - gradientStep;
        g = g - gradientStep < 0 ? 0 : g - gradientStep;
        b = b - gradientStep < 0 ? 0 : b - gradientStep;
    }
}

void CHeaderCtrlCl::OnPaint()
{
    CPaintDC dc(this);
    const int count = GetItemCount();
    CRect item(0, 0, 0, 0);
    for (int i = 0; i < count; ++i) {
        if (!GetItemRect(i, &item))
            continue;
        CPen separator(PS_SOLID, 1, RGB((baseRed - 15) & 0xFF, (baseGreen - 15) & 0xFF, (baseBlue - 15) & 0xFF));
        CPen* oldPen = dc.SelectObject(&separator);
        dc.MoveTo(item.left, item.top);
        dc.LineTo(item.left, item.bottom);
        // GDI does not delete a pen that is still selected, so the old one goes back before
        // `separator` is destroyed. The font below is handled the same way.
        dc.SelectObject(oldPen);
        FillGradient(&dc, item.left + 1, item.right, item.top, item.bottom);

        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(textColour);
        CFont font;
        font.CreateFont(fontHeight, fontWidth, 0, 0, 0, FALSE, FALSE, FALSE, 0, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "宋体");
        CFont* oldFont = dc.SelectObject(&font);

        CRect text(item);
        UINT format = DT_CENTER;
        const char align = i < alignments.GetLength() ? alignments[i] : '1';
        if (align == '0') {
            format = DT_LEFT;
            text.left += 3;
        } else if (align == '2') {
            format = DT_RIGHT;
            text.right -= 3;
        }
        TEXTMETRICA metrics = {};
        dc.GetTextMetrics(&metrics);
        // The format has no vertical centring, so the rectangle itself is moved: an item 25 high
        // with text 15 high moves down by 5. The metrics must be read after the font is selected.
        text.OffsetRect(0, (item.Height() - metrics.tmHeight) / 2);

        // Columns added past the list's InsertColumn have no title of ours: show the item's own text.
        CString title;
        if (i < (int)titles.size()) {
            title = titles[i];
        } else {
            char own[256] = "";
            HDITEMA info = {};
            info.mask = HDI_TEXT;
            info.pszText = own;
            info.cchTextMax = sizeof own;
            GetItem(i, &info);
            title = own;
        }
        dc.DrawText(title, &text, format);
        dc.SelectObject(oldFont);
    }
    // `item` still holds the last rectangle read, so the rest of the strip continues from its
    // right edge with the same top line.
    CRect client;
    GetClientRect(&client);
    if (count > 0)
        FillGradient(&dc, item.right + 1, client.right, item.top, item.bottom);
    else
        FillGradient(&dc, client.left, client.right, client.top, client.bottom);
}

LRESULT CHeaderCtrlCl::OnLayout(WPARAM, LPARAM lParam)
{
    // The default handling fills in the proposed position that is scaled below. With cy 20 and
    // factor 1.5 the header becomes 30 high and the rows' area starts at 30; the two must agree or
    // the header would cover rows.
    const LRESULT result = Default();
    HDLAYOUT* layout = (HDLAYOUT*)lParam;
    if (layout && layout->pwpos) {
        const int height = (int)(layout->pwpos->cy * heightFactor);
        layout->pwpos->cy = height;
        if (layout->prc)
            layout->prc->top = height;
    }
    return result;
}
