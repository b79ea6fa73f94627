/*
 * Wraps the toolbar common control and builds whole bars on top of it. The lower class turns calls
 * into TB_ messages, while the upper one fills a bar from a resource or from a list of ids.
 * LoadToolBar checks the resource, sets the image size, adds the bitmap and hands the ids to
 * SetButtons, which replaces the buttons and resets the stored texts. m_texts is indexed by button
 * position, like the index arguments of the button calls.
 */
#include "framework/toolbar.h"

#include "framework/afx.h"

IMPLEMENT_DYNAMIC(CToolBarCtrl, CWnd)
IMPLEMENT_DYNAMIC(CToolBar, CToolBarCtrl)

BOOL CToolBarCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // The control has to learn the size of TBBUTTON before a button is added, so
    // TB_BUTTONSTRUCTSIZE follows as soon as the window exists.
    if (!CWnd::Create(TOOLBARCLASSNAMEA, NULL, style, rect, parent, id))
        return FALSE;
    ::SendMessageA(m_hWnd, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    return TRUE;
}

BOOL CToolBarCtrl::GetButton(int index, TBBUTTON* button) const
{
    return (BOOL)::SendMessageA(m_hWnd, TB_GETBUTTON, (WPARAM)index, (LPARAM)button);
}

BOOL CToolBarCtrl::AddButtons(int count, const TBBUTTON* buttons)
{
    return (BOOL)::SendMessageA(m_hWnd, TB_ADDBUTTONSA, (WPARAM)count, (LPARAM)buttons);
}

BOOL CToolBarCtrl::GetItemRect(int index, LPRECT rect) const
{
    return (BOOL)::SendMessageA(m_hWnd, TB_GETITEMRECT, (WPARAM)index, (LPARAM)rect);
}

BOOL CToolBarCtrl::SetButtonWidth(int minWidth, int maxWidth)
{
    return (BOOL)::SendMessageA(m_hWnd, TB_SETBUTTONWIDTH, 0, MAKELPARAM(minWidth, maxWidth));
}

BOOL CToolBarCtrl::SetButtonSize(CSize size)
{
    return (BOOL)::SendMessageA(m_hWnd, TB_SETBUTTONSIZE, 0, MAKELPARAM(size.cx, size.cy));
}

BOOL CToolBarCtrl::SetBitmapSize(CSize size)
{
    return (BOOL)::SendMessageA(m_hWnd, TB_SETBITMAPSIZE, 0, MAKELPARAM(size.cx, size.cy));
}

CSize CToolBarCtrl::GetButtonSize() const
{
    // Width in the low word, height in the high word: 0x00160018 is 24 by 22.
    const DWORD size = (DWORD)::SendMessageA(m_hWnd, TB_GETBUTTONSIZE, 0, 0);
    return CSize(LOWORD(size), HIWORD(size));
}

HIMAGELIST CToolBarCtrl::SetImageList(CImageList* list)
{
    // A null list takes the images away. The return value is the list that was set before.
    return (HIMAGELIST)::SendMessageA(m_hWnd, TB_SETIMAGELIST, 0, (LPARAM)(list ? list->GetSafeHandle() : NULL));
}

HIMAGELIST CToolBarCtrl::SetHotImageList(CImageList* list)
{
    return (HIMAGELIST)::SendMessageA(m_hWnd, TB_SETHOTIMAGELIST, 0, (LPARAM)(list ? list->GetSafeHandle() : NULL));
}

BOOL CToolBar::CreateBar(CWnd* parent, UINT id)
{
    const DWORD style = WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_TOP | CCS_NORESIZE |
                        CCS_NOPARENTALIGN | CCS_NODIVIDER;
    // The bar starts with an empty rectangle, and the CCS_ styles keep the control from sizing
    // itself, so the owner has to place it.
    return Create(style, CRect(0, 0, 0, 0), parent, id);
}

BOOL CToolBar::LoadToolBar(UINT id)
{
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(id), RT_TOOLBAR_RESOURCE);
    if (!found || !m_hWnd)
        return FALSE;
    HGLOBAL loaded = ::LoadResource(module, found);
    const WORD* data = loaded ? (const WORD*)::LockResource(loaded) : NULL;
    const DWORD size = ::SizeofResource(module, found);
    // The header takes four words, 8 bytes, and an id 2 bytes: 5 items need 8 + 10 = 18 bytes. The
    // first size test comes before data[3] is read.
    if (!data || size < 8 || data[0] != 1 || size < 8u + 2u * data[3])
        return FALSE;
    const int width = data[1], height = data[2], count = data[3];
    std::vector<UINT> ids(data + 4, data + 4 + count);
    // Separators have no picture in the bitmap: the ids 101, 0, 102 need 2 images.
    int images = 0;
    for (UINT i : ids)
        if (i != ID_SEPARATOR)
            ++images;
    if (!::FindResourceA(module, MAKEINTRESOURCEA(id), (LPCSTR)RT_BITMAP))
        return FALSE;
    // The image size goes first, because the control divides the bitmap into images by it when the
    // bitmap is added.
    SetBitmapSize(CSize(width, height));
    TBADDBITMAP bitmap = {module, (UINT_PTR)id};
    // A bar of separators alone has no images to add. TB_ADDBITMAP answers -1 on failure.
    if (images && ::SendMessageA(m_hWnd, TB_ADDBITMAP, (WPARAM)images, (LPARAM)&bitmap) < 0)
        return FALSE;
    return SetButtons(ids.data(), count);
}

BOOL CToolBar::SetButtons(const UINT* ids, int count)
{
    // Removing position 0 until none is left needs no index that shifts as buttons go.
    while (GetButtonCount() > 0)
        DeleteButton(0);
    m_texts.assign(count > 0 ? count : 0, CString());
    std::vector<TBBUTTON> buttons(count > 0 ? count : 0);
    int image = 0;
    for (int i = 0; i < count; ++i) {
        TBBUTTON& b = buttons[i];
        b = TBBUTTON();
        // -1 stands for no text; 0 would be the index of the first string in the control's own
        // list.
        b.iString = -1;
        if (ids && ids[i] == ID_SEPARATOR) {
            b.fsStyle = TBSTYLE_SEP;
        } else {
            b.idCommand = ids ? (int)ids[i] : 0;
            // Images are counted over the real buttons only: the ids 101, 0, 102 give image 0, a
            // separator and image 1.
            b.iBitmap = ids ? image++ : I_IMAGENONE;
            b.fsState = TBSTATE_ENABLED;
            b.fsStyle = TBSTYLE_BUTTON;
        }
    }
    // A count of zero or less succeeds and leaves the bar empty.
    return count <= 0 || AddButtons(count, buttons.data());
}

void CToolBar::SetButtonInfo(int index, UINT id, UINT style, int image)
{
    TBBUTTONINFOA info = {};
    info.cbSize = sizeof info;
    // TBIF_BYINDEX makes wParam a position; without it the control would take the number for a
    // command id.
    info.dwMask = TBIF_BYINDEX | TBIF_COMMAND | TBIF_STYLE | TBIF_IMAGE | TBIF_STATE;
    info.idCommand = (int)id;
    info.fsStyle = (BYTE)(style ? style : TBSTYLE_BUTTON);
    // The state is written as well, so a button that was disabled or checked comes out enabled and
    // unchecked.
    info.fsState = TBSTATE_ENABLED;
    info.iImage = image;
    ::SendMessageA(m_hWnd, TB_SETBUTTONINFOA, (WPARAM)index, (LPARAM)&info);
}

void CToolBar::GetButtonInfo(int index, UINT& id, UINT& style, int& image) const
{
    TBBUTTON b = {};
    // The outputs are set on failure too, to id 0, style 0 and image -1.
    if (!GetButton(index, &b)) {
        id = 0;
        style = 0;
        image = -1;
        return;
    }
    id = (UINT)b.idCommand;
    style = b.fsStyle;
    image = b.iBitmap;
}

BOOL CToolBar::SetButtonText(int index, LPCSTR text)
{
    if (index < 0 || index >= GetButtonCount())
        return FALSE;
    // Buttons added through AddButtons do not grow m_texts, so the list is extended up to this
    // position when needed.
    if ((size_t)index >= m_texts.size())
        m_texts.resize(index + 1);
    m_texts[index] = text ? text : "";
    TBBUTTONINFOA info = {};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_BYINDEX | TBIF_TEXT;
    info.pszText = const_cast<LPSTR>(m_texts[index].GetString());
    return (BOOL)::SendMessageA(m_hWnd, TB_SETBUTTONINFOA, (WPARAM)index, (LPARAM)&info);
}

CString CToolBar::GetButtonText(int index) const
{
    // The answer comes from m_texts and not from the control; a position without a stored text
    // gives an empty string.
    if (index < 0 || (size_t)index >= m_texts.size())
        return CString();
    return m_texts[index];
}

void CToolBar::SetSizes(SIZE button, SIZE image)
{
    SetBitmapSize(CSize(image.cx, image.cy));
    SetButtonSize(CSize(button.cx, button.cy));
    Invalidate();
}
