/*
 * Adds text, links, bitmaps and GIF objects at the end of a rich-edit control, and reads and
 * writes its content as RTF. The text and link appends only prepare a character format; InsertText
 * cuts the text into plain and address runs and inserts them one by one. A click on a link comes
 * back through OnLink, which applies the same address rules as SplitRuns before it opens anything.
 * Bitmaps and GIFs go in through the OLE interface that SetUp fetches and OnDestroy releases, so
 * they need a live window. After an insertion, Follow decides between the old selection and the
 * end of the text.
 */
#include "skinui/skinrichedit.h"

#include <cstring>
#include <string>
#include <vector>

#include <commdlg.h>
#include <shellapi.h>

#include "skinui/dataobject.h"
#include "skinui/gifpicture.h"

IMPLEMENT_DYNAMIC(CSkinRichEdit, CRichEditCtrl)

BEGIN_MESSAGE_MAP(CSkinRichEdit, CRichEditCtrl)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SETCURSOR()
    ON_WM_RBUTTONDOWN()
    ON_NOTIFY_REFLECT_EX(EN_LINK, &CSkinRichEdit::OnLink)
END_MESSAGE_MAP()

namespace {

const DWORD kRichStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | ES_WANTRETURN | ES_AUTOVSCROLL |
                         ES_MULTILINE;  // 0x50211044
const char kPrefix[] = "http://";
const int kPrefixLength = 7;

// Zero tells the control to go on and non-zero stops the stream. At the end of the file ReadFile
// succeeds with 0 bytes, and that zero count ends the transfer.
DWORD CALLBACK ReadFileCallback(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done)
{
    DWORD read = 0;
    if (!::ReadFile((HANDLE)cookie, buffer, (DWORD)count, &read, NULL))
        return 1;
    *done = (LONG)read;
    return 0;
}

DWORD CALLBACK WriteFileCallback(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done)
{
    DWORD written = 0;
    ::WriteFile((HANDLE)cookie, buffer, (DWORD)count, &written, NULL);
    *done = count;
    return 0;
}

}  // namespace

CSkinRichEdit::CSkinRichEdit() : m_richEditOle(NULL) {}

CSkinRichEdit::~CSkinRichEdit()
{
    // Destroying the window here lets OnDestroy run while the members still exist; the ReleaseOle
    // after it then finds a null pointer and does nothing.
    if (m_hWnd)
        DestroyWindow();
    ReleaseOle();
}

void CSkinRichEdit::ReleaseOle()
{
    if (m_richEditOle) {
        m_richEditOle->Release();
        m_richEditOle = NULL;
    }
}

BOOL CSkinRichEdit::Create(CWnd* parent)
{
    if (!CRichEditCtrl::Create(kRichStyle, CRect(0, 0, 0, 0), parent, 0))
        return FALSE;
    // The kit's font, as the other skinned controls have: the control's own default lacks Chinese.
    ::SendMessageA(m_hWnd, WM_SETFONT, (WPARAM)m_font, FALSE);
    m_ownerWindow = this;
    return TRUE;
}

// Called from both OnCreate and PreSubclassWindow, so a second run must do no harm: the mask and
// the option are simply set again, and the null test keeps a second interface reference from being
// taken. Without ENM_LINK the control would send no EN_LINK and OnLink would never run.
// ECO_NOHIDESEL keeps the selection visible when the focus is elsewhere.
void CSkinRichEdit::SetUp()
{
    SetEventMask(ENM_LINK);
    SetOptions(ECOOP_OR, ECO_NOHIDESEL);
    if (!m_richEditOle)
        m_richEditOle = GetIRichEditOle();
}

int CSkinRichEdit::OnCreate(LPCREATESTRUCTA cs)
{
    if (CRichEditCtrl::OnCreate(cs) == -1)
        return -1;
    SetUp();
    return 0;
}

void CSkinRichEdit::PreSubclassWindow()
{
    CRichEditCtrl::PreSubclassWindow();
    SetUp();
}

void CSkinRichEdit::OnDestroy()
{
    CRichEditCtrl::OnDestroy();
    ReleaseOle();
    ReleaseScrollImage();
}

BOOL CSkinRichEdit::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    // TRUE ends the handling here, so the control does not put its own cursor over the arrow.
    if (hitTest == HTCAPTION) {
        ::SetCursor(::LoadCursor(NULL, IDC_ARROW));
        return TRUE;
    }
    return CRichEditCtrl::OnSetCursor(wnd, hitTest, message);
}

// The native handling is left out. The parent gets a WM_COMMAND with this control's id,
// notification code 0 and no window handle, the same form as a menu command, and can react to the
// right click under that id.
void CSkinRichEdit::OnRButtonDown(UINT, CPoint)
{
    SetFocus();
    HWND parent = ::GetParent(m_hWnd);
    if (parent)
        ::PostMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), 0);
}

bool CSkinRichEdit::IsAddressChar(char c)
{
    // The test of c before strchr matters: strchr also finds the terminating null, which would
    // then pass as an address character. The lead byte of a Chinese character is outside the set,
    // so an address ends where Chinese text follows it directly.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || (c && strchr(".=+?#%/:&", c));
}

bool CSkinRichEdit::IsAddress(LPCSTR text)
{
    // The prefix is compared with case, and the prefix alone is not an address.
    if (!text || strncmp(text, kPrefix, kPrefixLength) != 0 || !text[kPrefixLength])
        return false;
    for (const char* p = text + kPrefixLength; *p; ++p) {
        if (!IsAddressChar(*p))
            return false;
    }
    return true;
}

int CSkinRichEdit::SplitRuns(LPCSTR text, Run* runs, int maxRuns)
{
    if (!text)
        return 0;
    const int n = (int)strlen(text);
    int count = 0;
    int plainStart = 0;
    // Empty stretches are dropped, so text that begins or ends with an address yields no empty
    // plain run there.
    auto add = [&](int start, int length, bool link) {
        if (length <= 0)
            return;
        if (count < maxRuns)
            runs[count] = Run{start, length, link};
        ++count;
    };
    int i = 0;
    while (i < n) {
        if (i + kPrefixLength < n && strncmp(text + i, kPrefix, kPrefixLength) == 0) {
            int end = i + kPrefixLength;
            while (end < n && IsAddressChar(text[end]))
                ++end;
            // A prefix with no address character after it stays part of the plain run, and the
            // scan moves on by one character.
            if (end > i + kPrefixLength) {
                add(plainStart, i - plainStart, false);
                add(i, end - i, true);
                i = plainStart = end;
                continue;
            }
        }
        ++i;
    }
    add(plainStart, n - plainStart, false);
    return count;
}

// Brings back a selection that held text. A bare insertion point is not restored: the view scrolls
// to the bottom instead, by a posted message when the scroll may wait until the caller is done.
void CSkinRichEdit::Follow(const CHARRANGE& selection, bool post)
{
    if (selection.cpMin != selection.cpMax) {
        CHARRANGE restore = selection;
        SetSel(restore);
    } else if (post) {
        PostMessage(WM_VSCROLL, SB_BOTTOM, 0);
    } else {
        SendMessage(WM_VSCROLL, SB_BOTTOM, 0);
    }
}

// Missing text, format or window counts as done and gives TRUE.
BOOL CSkinRichEdit::InsertText(LPCSTR text, const CHARFORMAT2A* format)
{
    if (!text || !format || !m_hWnd)
        return TRUE;
    CHARRANGE selection = {0, 0};
    GetSel(selection);
    const int count = SplitRuns(text, NULL, 0);
    std::vector<Run> runs(count);
    SplitRuns(text, runs.data(), count);
    for (const Run& run : runs) {
        // Before each run the insertion point goes to the end, so the runs follow one another
        // wherever the user's selection was.
        SetSel(-1, -1);
        // A fresh copy for each run keeps the link bits of one run out of the next.
        CHARFORMAT2A cf = *format;
        if (run.link) {
            cf.dwMask |= CFM_LINK;
            cf.dwEffects |= CFE_LINK;
        } else if (!(cf.dwMask & CFM_LINK)) {
            // Text typed after a link would carry the link on: a plain run says it is none.
            cf.dwMask |= CFM_LINK;
            cf.dwEffects &= ~CFE_LINK;
        }
        // The insertion point alone: with SCF_WORD the format would also go to the word before it, and a
        // link run would make the plain text in front of it a link.
        ::SendMessageA(m_hWnd, EM_SETCHARFORMAT, SCF_SELECTION, (LPARAM)&cf);
        // ReplaceSel needs a terminated string, and a run ends in the middle of the text.
        const std::string piece(text + run.start, run.length);
        ReplaceSel(piece.c_str(), FALSE);
    }
    Follow(selection, true);
    return TRUE;
}

BOOL CSkinRichEdit::AppendText(LPCSTR text, COLORREF color)
{
    CHARFORMAT2A cf = {};
    cf.cbSize = sizeof cf;
    // yOffset is 0 from the initialiser, so CFM_OFFSET puts the new text on the baseline even
    // after raised or lowered text.
    cf.dwMask = CFM_COLOR | CFM_OFFSET;
    cf.crTextColor = color;
    return InsertText(text, &cf);
}

BOOL CSkinRichEdit::AppendText(LPCSTR text, COLORREF color, COLORREF backColor)
{
    CHARFORMAT2A cf = {};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_COLOR | CFM_OFFSET | CFM_BACKCOLOR;
    cf.crTextColor = color;
    cf.crBackColor = backColor;
    return InsertText(text, &cf);
}

BOOL CSkinRichEdit::AppendLink(LPCSTR text)
{
    CHARFORMAT2A cf = {};
    cf.cbSize = sizeof cf;
    // With CFM_LINK already in the mask, InsertText leaves the plain runs as they are, so text
    // that is no address looks like a link too, though OnLink will not open it.
    cf.dwMask = CFM_OFFSET | CFM_LINK;
    cf.dwEffects = CFE_LINK;
    return InsertText(text, &cf);
}

BOOL CSkinRichEdit::AppendLink(LPCSTR text, COLORREF backColor)
{
    CHARFORMAT2A cf = {};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_BACKCOLOR | CFM_LINK;
    cf.dwEffects = CFE_LINK;
    cf.crBackColor = backColor;
    return InsertText(text, &cf);
}

BOOL CSkinRichEdit::ClearText()
{
    SetSel(0, GetWindowTextLength());
    ReplaceSel("", FALSE);
    return TRUE;
}

BOOL CSkinRichEdit::OnLink(NMHDR* header, LRESULT* result)
{
    const ENLINK* link = (const ENLINK*)header;
    *result = 0;
    // Other mouse messages over a link keep result 0, and the control goes on handling them
    // itself; only the button release is answered with 1, which tells it to leave that message
    // alone.
    if (link->msg != WM_LBUTTONUP)
        return TRUE;
    CHARRANGE selection = {0, 0};
    GetSel(selection);
    // GetSelText reads only the selection, so the link's range is selected for a moment and the
    // user's selection put back before anything is opened.
    CHARRANGE range = link->chrg;
    SetSel(range);
    const CString text = GetSelText();
    SetSel(selection);
    // Only what the append operations make a link is opened: a link effect over other text (from an RTF
    // file, say) would otherwise start any program or document it names.
    if (IsAddress(text))
        OpenLink(text);
    *result = 1;
    return TRUE;
}

void CSkinRichEdit::OpenLink(LPCSTR address)
{
    ::ShellExecuteA(m_hWnd, "open", address, NULL, NULL, SW_SHOWNORMAL);
}

void CSkinRichEdit::InsertBitmap(CBitmap* bitmap)
{
    InsertBitmap(bitmap ? (HBITMAP)bitmap->m_hObject : NULL);
}

void CSkinRichEdit::InsertBitmap(HBITMAP bitmap)
{
    CDataObject* data = new CDataObject;
    data->CreateStaticObject(bitmap);
    InsertObject(data);
    data->Release();
}

// FALSE means that the OLE interface or the data was missing. When FillReObject refuses, nothing
// is inserted and the selection stays untouched, but the result is still TRUE.
BOOL CSkinRichEdit::InsertObject(CDataObject* data)
{
    if (!m_richEditOle || !data)
        return FALSE;
    CHARRANGE selection = {0, 0};
    GetSel(selection);
    IOleClientSite* site = NULL;
    // GetClientSite hands out a reference, which is released at the end whether or not the object
    // went in.
    m_richEditOle->GetClientSite(&site);
    REOBJECT reobject;
    if (data->FillReObject(&reobject, site)) {
        SetSel(-1, -1);
        m_richEditOle->InsertObject(&reobject);
        Follow(selection, false);
    }
    if (site)
        site->Release();
    return TRUE;
}

// Makes the GIF object, loads the file into it and only then touches the control, so a file that
// fails to load leaves text and selection as they were. COM must be initialised on this thread, or
// CoCreateInstance fails and the result is FALSE.
BOOL CSkinRichEdit::InsertGif(LPCSTR path)
{
    if (!m_richEditOle || !path)
        return FALSE;
    CHARRANGE selection = {0, 0};
    GetSel(selection);
    IUnknown* unknown = NULL;
    if (FAILED(::CoCreateInstance(CLSID_GifPicture, NULL, CLSCTX_ALL, IID_IUnknown, (void**)&unknown)) || !unknown)
        return FALSE;
    ::OleRun(unknown);
    IGifPicture* gif = NULL;
    IOleObject* object = NULL;
    BOOL result = FALSE;
    if (SUCCEEDED(unknown->QueryInterface(IID_IGifPicture, (void**)&gif)) && gif) {
        // With -1 as the source length the count includes the terminating null. If the conversion
        // fails, the buffer is a single null and the name is empty.
        int length = ::MultiByteToWideChar(CP_ACP, 0, path, -1, NULL, 0);
        std::vector<WCHAR> wide(length > 0 ? length : 1, 0);
        ::MultiByteToWideChar(CP_ACP, 0, path, -1, wide.data(), length);
        BSTR name = ::SysAllocString(wide.data());
        const HRESULT loaded = gif->LoadFromFile(name);
        ::SysFreeString(name);
        if (SUCCEEDED(loaded) && SUCCEEDED(unknown->QueryInterface(IID_IOleObject, (void**)&object)) && object) {
            IOleClientSite* site = NULL;
            m_richEditOle->GetClientSite(&site);
            // The object learns its site (and through it the window to repaint for its next frame).
            if (site)
                object->SetClientSite(site);
            REOBJECT reobject;
            memset(&reobject, 0, sizeof reobject);
            reobject.cbStruct = sizeof(REOBJECT);
            // The object goes to the current selection, so the SetSel below has to come before
            // InsertObject to put it at the end.
            reobject.cp = REO_CP_SELECTION;
            reobject.poleobj = object;
            reobject.pstg = NULL;
            reobject.polesite = site;
            reobject.dvaspect = DVASPECT_CONTENT;
            reobject.dwFlags = REO_BELOWBASELINE;
            reobject.dwUser = 0;
            SetSel(-1, -1);
            m_richEditOle->InsertObject(&reobject);
            if (site)
                site->Release();
            Follow(selection, false);
            ::RedrawWindow(m_hWnd, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            result = TRUE;
        }
    }
    // Both pointers stay null until their QueryInterface succeeds, so every path from here
    // releases just what it obtained.
    if (object)
        object->Release();
    if (gif)
        gif->Release();
    unknown->Release();
    return result;
}

BOOL CSkinRichEdit::LoadRtf(LPCSTR path)
{
    if (!path)
        return FALSE;
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    // The file handle travels as the cookie. StreamIn returns only when the transfer is over, so
    // the handle can be closed right after it. SF_RTF without SFF_SELECTION replaces the whole
    // content.
    EDITSTREAM stream = {(DWORD_PTR)file, 0, ReadFileCallback};
    StreamIn(SF_RTF, stream);
    ::CloseHandle(file);
    return TRUE;
}

// Without a path the user is asked for one, and cancelling the dialog counts as done (TRUE).
BOOL CSkinRichEdit::SaveRtf(LPCSTR path)
{
    // Declared outside the dialog block because path points into it until the file is opened.
    char name[MAX_PATH] = "";
    if (!path || !*path) {
        OPENFILENAMEA ofn = {};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = m_hWnd;
        // The list must end with two nulls: the written one and the literal's own terminator.
        ofn.lpstrFilter = "信息文件(*.RTF)\0*.RTF\0";
        ofn.lpstrFile = name;
        ofn.nMaxFile = sizeof name;
        ofn.lpstrDefExt = "RTF";
        // CREATE_ALWAYS empties an existing file, hence the prompt; a path given by the caller is
        // overwritten without one.
        ofn.Flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;
        if (!::GetSaveFileNameA(&ofn))
            return TRUE;
        path = name;
    }
    HANDLE file = ::CreateFileA(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    EDITSTREAM stream = {(DWORD_PTR)file, 0, WriteFileCallback};
    StreamOut(SF_RTF, stream);
    ::CloseHandle(file);
    return TRUE;
}

void CSkinRichEdit::SetAttribute(LPCSTR name, LPCSTR value)
{
    ISkinControl::SetAttribute(name, value);
    if (!m_ownerWindow || !name || !value)
        return;
    if (strcmp(name, "scrollimage") == 0) {
        SetScrollImage(this, value);
    } else if (strcmp(name, "bkcolor") == 0) {
        m_bkColor = ParseColor(value);
        SetBackgroundColor(FALSE, m_bkColor);  // otherwise nothing would show the colour
    }
}
