/*
 * Draws the cells of a report list from colour records and subclasses the list's header window
 * with its own header object. Setters append records or store values; DrawItem resolves them cell
 * by cell through CellBackColour and CellTextColour when the parent reflects WM_DRAWITEM.
 * InsertColumn fills the header's titles and alignments, and DrawItem reads those alignments too,
 * so cells line up with their titles. AttachHeader is called on both ways of getting a window,
 * attaching and creating, because the header window becomes available at a different moment in
 * each.
 */
#include "pelloran/controls/listctrlcl.h"

IMPLEMENT_DYNAMIC(CListCtrlCl, CListCtrl)

BEGIN_MESSAGE_MAP(CListCtrlCl, CListCtrl)
    ON_WM_CREATE()
    ON_WM_DRAWITEM_REFLECT()
    ON_WM_MEASUREITEM_REFLECT()
END_MESSAGE_MAP()

namespace {

// The result points into the vector and holds only until the next record is added; the callers
// copy the colour at once.
const ColorRecord* FindColumn(const std::vector<ColorRecord>& records, int column)
{
    for (const ColorRecord& record : records) {
        if (record.column == column)
            return &record;
    }
    return nullptr;
}

const ColorRecord* FindCell(const std::vector<ColorRecord>& records, int row, int column)
{
    for (const ColorRecord& record : records) {
        if (record.column == column && record.row == row)
            return &record;
    }
    return nullptr;
}

UINT AlignmentFormat(const CString& alignments, int column)
{
    // A column without an alignment character, such as one not added through InsertColumn, is
    // centred.
    const char align = column < alignments.GetLength() ? alignments[column] : '1';
    return align == '0' ? DT_LEFT : align == '2' ? DT_RIGHT : DT_CENTER;
}

}  // namespace

CListCtrlCl::CListCtrlCl() : rowHeight(0), textColour(RGB(0, 0, 0)), fontHeight(12), fontWidth(0) {}

CListCtrlCl::~CListCtrlCl()
{
    // The window goes while the whole object (header and colour lists) is still there.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CListCtrlCl::PreCreateWindow(CREATESTRUCTA& cs)
{
    // The list view reads its kind from the creation styles.
    cs.style |= LVS_OWNERDRAWFIXED | LVS_REPORT;
    return CListCtrl::PreCreateWindow(cs);
}

void CListCtrlCl::PreSubclassWindow()
{
    // A list attached to an existing window never passes PreCreateWindow, so the styles are added
    // here as well.
    ModifyStyle(0, LVS_OWNERDRAWFIXED);
    ModifyStyle(0, LVS_REPORT);
    CListCtrl::PreSubclassWindow();
    AttachHeader();  // no header window yet while the list is being created: OnCreate attaches it
}

int CListCtrlCl::OnCreate(LPCREATESTRUCTA cs)
{
    if (CListCtrl::OnCreate(cs) == -1)
        return -1;
    AttachHeader();
    return 0;
}

void CListCtrlCl::AttachHeader()
{
    // Both PreSubclassWindow and OnCreate come here; a header that is already attached is left
    // alone.
    if (header.m_hWnd)
        return;
    if (HWND h = GetHeaderWnd())
        header.SubclassWindow(h);
}

int CListCtrlCl::InsertColumn(int column, LPCSTR title, int format, int width, int subItem)
{
    if (!m_hWnd)
        return -1;
    LVCOLUMNA col = {};
    col.mask = LVCF_TEXT | LVCF_FMT | LVCF_SUBITEM;
    col.fmt = format;
    col.pszText = (LPSTR)(title ? title : "");
    col.iSubItem = subItem >= 0 ? subItem : column;
    // With a negative width LVCF_WIDTH stays out of the mask, and the list view chooses the width
    // itself.
    if (width >= 0) {
        col.mask |= LVCF_WIDTH;
        col.cx = width;
    }
    const int index = (int)::SendMessageA(m_hWnd, LVM_INSERTCOLUMNA, (WPARAM)column, (LPARAM)&col);
    // Only a column that exists gets a title: a failed insert must not shift the titles of later columns.
    if (index >= 0) {
        header.titles.push_back(CString(title ? title : ""));
        header.alignments += format == LVCFMT_LEFT ? '0' : format == LVCFMT_RIGHT ? '2' : '1';
    }
    return index;
}

void CListCtrlCl::SetHeaderBkColor(int red, int green, int blue, int step)
{
    header.baseRed = red;
    header.baseGreen = green;
    header.baseBlue = blue;
    header.gradientStep = step;
}

void CListCtrlCl::SetHeaderHeight(float factor)
{
    header.heightFactor = factor;
}

void CListCtrlCl::SetHeaderFontHW(int height, int width)
{
    header.fontHeight = height;
    header.fontWidth = width;
}

void CListCtrlCl::SetHeaderTextColor(COLORREF colour)
{
    header.textColour = colour;
}

void CListCtrlCl::SetColumnBkColor(int column, COLORREF colour)
{
    columnBackColours.push_back({0, column, colour});
}

void CListCtrlCl::SetItemBkColor(int column, int row, COLORREF colour)
{
    // The arguments come column first, but the record stores the row first.
    itemBackColours.push_back({row, column, colour});
}

void CListCtrlCl::ClearItemBkColors()
{
    itemBackColours.clear();
}

void CListCtrlCl::SetRowTextColor(int column, COLORREF colour)
{
    columnTextColours.push_back({0, column, colour});
}

void CListCtrlCl::SetItemTextColor(int column, int row, COLORREF colour)
{
    itemTextColours.push_back({row, column, colour});
}

void CListCtrlCl::SetDefaultTextColor(COLORREF colour)
{
    textColour = colour;
}

void CListCtrlCl::SetFontHW(int height, int width)
{
    fontHeight = height;
    fontWidth = width;
}

void CListCtrlCl::SetRowHeight(int height)
{
    rowHeight = height;
    RemeasureRows();
}

COLORREF CListCtrlCl::CellBackColour(int row, int column, bool selected) const
{
    // Selection is tested before any record, so a cell's own background does not show in a
    // selected row.
    if (selected)
        return kSelectedBackColour;
    if (const ColorRecord* cell = FindCell(itemBackColours, row, column))
        return cell->colour;
    if (const ColorRecord* col = FindColumn(columnBackColours, column))
        return col->colour;
    // Without a window, or when the list's background is CLR_NONE, there is no colour to fill with
    // and the system's window colour stands in.
    COLORREF back = m_hWnd ? (COLORREF)::SendMessageA(m_hWnd, LVM_GETBKCOLOR, 0, 0) : CLR_NONE;
    return back == CLR_NONE ? ::GetSysColor(COLOR_WINDOW) : back;
}

COLORREF CListCtrlCl::CellTextColour(int row, int column) const
{
    if (const ColorRecord* cell = FindCell(itemTextColours, row, column))
        return cell->colour;
    if (const ColorRecord* col = FindColumn(columnTextColours, column))
        return col->colour;
    return textColour;
}

void CListCtrlCl::MeasureItem(LPMEASUREITEMSTRUCT mis)
{
    if (rowHeight >= 1)
        mis->itemHeight = (UINT)rowHeight;
}

void CListCtrlCl::DrawItem(LPDRAWITEMSTRUCT dis)
{
    CDC* dc = CDC::FromHandle(dis->hDC);
    const int row = (int)dis->itemID;
    const bool selected = (GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) != 0;
    // The column count is not asked for: the loop ends at the first index for which LVM_GETCOLUMNA
    // fails. The column data read here is not used further.
    for (int c = 0;; ++c) {
        LVCOLUMNA col = {};
        col.mask = LVCF_FMT | LVCF_WIDTH;
        if (!::SendMessageA(m_hWnd, LVM_GETCOLUMNA, (WPARAM)c, (LPARAM)&col))
            break;
        CRect label;
        if (!GetSubItemRect(row, c, LVIR_LABEL, &label))
            continue;
        char text[256] = "";
        GetItemText(row, c, text, sizeof text);

        // Only the fill of the first column is widened to the left; its text stays within the
        // label rectangle.
        CRect fill(label);
        if (c == 0)
            fill.left -= 2;
        dc->FillSolidRect(&fill, CellBackColour(row, c, selected));

        // Measured with the default GUI font, not with the font the text is drawn in, so the shift
        // does not follow SetFontHW. A label 24 high and a font 14 high give a shift of 5.
        CGdiObject* oldFont = dc->SelectStockObject(DEFAULT_GUI_FONT);
        TEXTMETRICA metrics = {};
        dc->GetTextMetrics(&metrics);
        label.OffsetRect(0, (label.Height() - metrics.tmHeight) / 2);

        dc->SetTextColor(CellTextColour(row, c));
        dc->SetBkMode(TRANSPARENT);
        CFont font;
        font.CreateFont(fontHeight, fontWidth, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "微软雅黑");
        dc->SelectObject(&font);
        dc->DrawText(text, -1, &label, AlignmentFormat(header.alignments, c));
        // Takes the local font out of the DC before its destructor runs; GDI does not delete a
        // font that is still selected.
        dc->SelectStockObject(SYSTEM_FONT);
        if (oldFont)
            dc->SelectObject(oldFont);
    }
}
