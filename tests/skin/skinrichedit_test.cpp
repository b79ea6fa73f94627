// The skinned rich edit: text cut into plain and link runs and appended in colours, the selection kept or
// the view following, links opened on a left click (and only real addresses), the right click, pictures
// as OLE objects (still pictures through CDataObject, animated GIFs through our GIF picture class), RTF files,
// and the window description.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skinui/builddialog.h"
#include "skinui/dataobject.h"
#include "skinui/gifpicture.h"
#include "skinui/skinrichedit.h"
#include "skinui/skinscrollbar.h"
#include "skinui/skintreectrl.h"
#include "tests/skin/skintest.h"
#include "tests/skin/skinrichtestres.h"

using namespace skintest;

namespace {

// Records the addresses a click would open, so that no browser starts during the tests.
class CTestRichEdit : public CSkinRichEdit {
public:
    std::vector<std::string> m_opened;

protected:
    void OpenLink(LPCSTR address) override { m_opened.push_back(address); }
};

// The parent window of the tests, which keeps the commands posted to it for the right click test.
class CParent : public CWnd {
public:
    std::vector<WPARAM> m_commands;

protected:
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        // Notifications from controls carry the control's window in lParam and are left out; only
        // commands with lParam 0 are recorded.
        if (!lParam)
            m_commands.push_back(wParam);
        return TRUE;
    }
};

class RichTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Topmost and at a fixed place, so that other windows do not cover the pixels that the
        // picture tests read.
        ASSERT_TRUE(m_parent.CreateEx(WS_EX_TOPMOST, NULL, "rich test", WS_POPUP | WS_VISIBLE, kLeft, kTop, 320, 200, NULL, NULL));
        ASSERT_TRUE(m_rich.Create(&m_parent));
        // ClickLink puts this ID into its notification, and the right click test expects it in the
        // command.
        m_rich.SetDlgCtrlID(77);
        m_rich.MoveWindow(0, 0, 300, 180);
    }
    void TearDown() override
    {
        // The GIF test destroys the parent itself, so it may be gone already. Destroying it takes
        // the rich edit's window along.
        if (m_parent.m_hWnd)
            m_parent.DestroyWindow();
    }
    std::string Text() { return (LPCSTR)m_rich.GetTextRange(0, m_rich.GetTextLength()); }
    // Format of the character at `pos`.
    CHARFORMAT2A FormatAt(long pos)
    {
        // The format can only be asked for a selection, so one character is selected for a moment
        // and the old selection put back. A single character also cannot give a mix of two
        // formats.
        CHARRANGE keep;
        m_rich.GetSel(keep);
        m_rich.SetSel(pos, pos + 1);
        CHARFORMAT2A cf = {};
        m_rich.GetSelectionCharFormat(cf);
        m_rich.SetSel(keep);
        return cf;
    }
    // Returns -1 when the control has no OLE interface, to tell that from a control with no
    // objects.
    long ObjectCount() { return m_rich.GetRichEditOle() ? m_rich.GetRichEditOle()->GetObjectCount() : -1; }
    void ClickLink(long start, long end, UINT message)
    {
        // Builds the notification that a rich edit sends to its parent when the mouse is over a
        // link. It goes to the parent as in real use, and MFC hands it back to the control, so no
        // mouse input or link position on the screen is needed.
        ENLINK link = {};
        link.nmhdr.hwndFrom = m_rich.m_hWnd;
        link.nmhdr.idFrom = 77;
        link.nmhdr.code = EN_LINK;
        link.msg = message;
        link.chrg.cpMin = start;
        link.chrg.cpMax = end;
        m_parent.SendMessage(WM_NOTIFY, 77, (LPARAM)&link);
    }

    CParent m_parent;
    CTestRichEdit m_rich;
};

TEST(RichRuns, TextCutIntoPlainAndLinkRuns)
{
    struct Case {
        const char* text;
        std::vector<std::string> runs;  // "L:" marks link runs
    } cases[] = {
        {"see http://a.b/c?d=e now", {"see ", "L:http://a.b/c?d=e", " now"}},
        {"end http://", {"end http://"}},
        {"http:// x", {"http:// x"}},
        {"go http://ab-cd", {"go ", "L:http://ab", "-cd"}},
        {"at http://x.y!", {"at ", "L:http://x.y", "!"}},
        {"http://!", {"http://!"}},
        {"http://a", {"L:http://a"}},
        {"two http://a&b http://c#d:9%20", {"two ", "L:http://a&b", " ", "L:http://c#d:9%20"}},
        {"中文http://x.cn中文", {"中文", "L:http://x.cn", "中文"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A run holds a start and a length within the text, not a copy, so the text must outlive
        // the runs. Sixteen are plenty here: the longest case gives four.
        CSkinRichEdit::Run runs[16];
        const int count = CSkinRichEdit::SplitRuns(c.text, runs, 16);
        std::vector<std::string> got;
        for (int i = 0; i < count; ++i)
            got.push_back(std::string(runs[i].link ? "L:" : "") + std::string(c.text + runs[i].start, runs[i].length));
        EXPECT_EQ(c.runs, got);
    }
    EXPECT_TRUE(CSkinRichEdit::IsAddress("http://a.b/c"));
    EXPECT_FALSE(CSkinRichEdit::IsAddress("http://"));
    EXPECT_FALSE(CSkinRichEdit::IsAddress("calc.exe"));
    EXPECT_FALSE(CSkinRichEdit::IsAddress("http://a b"));
}

TEST_F(RichTest, CreatedWithTheRichStyleAndSetUp)
{
    char cls[32] = "";
    ::GetClassNameA(m_rich.m_hWnd, cls, sizeof cls);
    EXPECT_STREQ("RichEdit20A", cls);
    // The control drops WS_VSCROLL while there is nothing to scroll.
    // (ES_NOHIDESEL shows the option set below.)
    const DWORD style = 0x50211044 & ~WS_VSCROLL;
    EXPECT_EQ(style, m_rich.GetStyle() & ~(WS_VSCROLL | ES_NOHIDESEL));
    // Without this mask the control sends no link notifications, and clicks on links would go
    // unnoticed. The comparison is exact, so any further event in the mask fails here.
    EXPECT_EQ((DWORD)ENM_LINK, m_rich.GetEventMask());
    EXPECT_TRUE(m_rich.GetOptions() & ECO_NOHIDESEL);
    // Pictures are inserted through this interface.
    EXPECT_TRUE(m_rich.GetRichEditOle() != NULL);
    EXPECT_EQ(&m_rich, m_rich.GetOwnerWindow());
}

TEST_F(RichTest, AppendTextGivesColouredRunsWithALink)
{
    const std::string text = "告警 http://bms.example/a?x=1 结束";
    EXPECT_TRUE(m_rich.AppendText(text.c_str(), RGB(255, 0, 0)));
    EXPECT_EQ(text, Text());
    // Characters: 告警 (2) space (1), the link from 3, 24 characters long, then space 结束 (27 to 29).
    const long linkStart = 3, linkEnd = 3 + 24;
    // Both sides of each edge: 3 and 26 are the first and last characters of the link, 2 and 27
    // their plain neighbours. Positions count characters and not bytes, so a link placed by its
    // byte offset would start too late after the two Chinese characters.
    for (long pos : {0L, 2L, linkStart, linkEnd - 1, linkEnd, linkEnd + 2}) {
        SCOPED_TRACE(pos);
        CHARFORMAT2A cf = FormatAt(pos);
        EXPECT_EQ(RGB(255, 0, 0), cf.crTextColor);
        const bool link = pos >= linkStart && pos < linkEnd;
        EXPECT_EQ(link, (cf.dwEffects & CFE_LINK) != 0);
    }
    // A second append in another colour leaves the first text's colour.
    m_rich.AppendText("ok", RGB(0, 0, 255));
    EXPECT_EQ(RGB(255, 0, 0), FormatAt(linkEnd + 2).crTextColor);
    // The first text is 30 characters long, so position 30 is the "o" of the second one.
    EXPECT_EQ(RGB(0, 0, 255), FormatAt(linkEnd + 3).crTextColor);
    // Text that ends with a link, then plain text: the plain text is no link.
    m_rich.ClearText();
    m_rich.AppendText("a http://x.y", RGB(0, 0, 0));
    // Text added at the end would take over the format of the character before it, so the link
    // effect has to be cleared for plain runs.
    m_rich.AppendText("b", RGB(0, 0, 0));
    // The link covers positions 2 to 11, and the "b" stands at 12.
    EXPECT_TRUE(FormatAt(11).dwEffects & CFE_LINK);
    EXPECT_FALSE(FormatAt(12).dwEffects & CFE_LINK);
    // Background colour and links by themselves.
    m_rich.ClearText();
    m_rich.AppendText("abc", RGB(0, 0, 0), RGB(255, 255, 0));
    EXPECT_EQ(RGB(255, 255, 0), FormatAt(1).crBackColor);
    m_rich.AppendLink("link");
    // "abc" takes positions 0 to 2 and the link 3 to 6, so 4 lies inside it.
    EXPECT_TRUE(FormatAt(4).dwEffects & CFE_LINK);
}

TEST_F(RichTest, SelectionKeptOrViewFollows)
{
    // Far more lines than fit into the 180 pixels of the control, so it has to scroll.
    for (int i = 0; i < 40; ++i)
        m_rich.AppendText("line\r\n", RGB(0, 0, 0));
    PumpPending();
    // With no selection the view scrolls to the end.
    EXPECT_GT(m_rich.SendMessage(EM_GETFIRSTVISIBLELINE), 10);
    m_rich.SendMessage(WM_VSCROLL, SB_TOP, 0);
    // Selects "line" in the first row. With a selection present the append must put it back as it
    // was, though the new text goes in at the end.
    m_rich.SetSel(0, 4);
    m_rich.AppendText("more\r\n", RGB(0, 0, 0));
    PumpPending();
    CHARRANGE sel;
    m_rich.GetSel(sel);
    EXPECT_EQ(0, sel.cpMin);
    EXPECT_EQ(4, sel.cpMax);
}

TEST_F(RichTest, ClearText)
{
    // Clearing a control that is already empty counts as success.
    EXPECT_TRUE(m_rich.ClearText());
    EXPECT_EQ("", Text());
    m_rich.AppendText("abc", RGB(0, 0, 0));
    EXPECT_TRUE(m_rich.ClearText());
    EXPECT_EQ(0, m_rich.GetTextLength());
}

TEST_F(RichTest, LeftClickOpensRealLinksOnly)
{
    m_rich.AppendText("x http://a.cn/p y", RGB(0, 0, 0));
    // The link starts at 2 and is 13 characters long, so it ends at 15. Pressing the button must
    // do nothing, or one click would open the address twice.
    ClickLink(2, 15, WM_LBUTTONDOWN);
    EXPECT_TRUE(m_rich.m_opened.empty());
    ClickLink(2, 15, WM_LBUTTONUP);
    ASSERT_EQ(1u, m_rich.m_opened.size());
    EXPECT_EQ("http://a.cn/p", m_rich.m_opened[0]);
    CHARRANGE sel;
    m_rich.GetSel(sel);
    EXPECT_EQ(sel.cpMin, sel.cpMax);  // the selection is back as it was
    // A link effect over other text (as an RTF file can carry) opens nothing.
    m_rich.ClearText();
    // The link effect alone is not enough: the text under it has to pass as an address too, and
    // "calc.exe" does not. The count therefore stays at 1.
    m_rich.AppendLink("calc.exe");
    ClickLink(0, 8, WM_LBUTTONUP);
    EXPECT_EQ(1u, m_rich.m_opened.size());
}

TEST_F(RichTest, RightClickPostsTheParentACommand)
{
    m_rich.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
    // The command is posted, so it arrives only once messages are pumped.
    EXPECT_TRUE(PumpUntil([&] { return !m_parent.m_commands.empty(); }, 2000));
    ASSERT_EQ(1u, m_parent.m_commands.size());
    // The control's ID in the low word and 0 in the high word, as from a menu. With the control's
    // window in lParam the parent would not have recorded it.
    EXPECT_EQ(MAKEWPARAM(77, 0), m_parent.m_commands[0]);
    EXPECT_EQ(m_rich.m_hWnd, ::GetFocus());
}

TEST_F(RichTest, CaptionHitShowsTheArrow)
{
    ::SetCursor(::LoadCursor(NULL, IDC_CROSS));
    // The low word is the hit test code and the high word the mouse message. The cross set before
    // makes sure that the arrow comes from this call.
    EXPECT_TRUE(m_rich.SendMessage(WM_SETCURSOR, (WPARAM)m_rich.m_hWnd, MAKELPARAM(HTCAPTION, WM_MOUSEMOVE)));
    EXPECT_EQ(::LoadCursor(NULL, IDC_ARROW), ::GetCursor());
}

TEST_F(RichTest, StillPicturesAsObjects)
{
    CBitmap bitmap;
    HBITMAP blue = (HBITMAP)::LoadImageA(::GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDB_SKINRICH_BLUE), IMAGE_BITMAP, 0, 0,
                                         LR_CREATEDIBSECTION);
    ASSERT_TRUE(blue);
    m_rich.AppendText("a", RGB(0, 0, 0));
    // The caller keeps the handle and deletes it below; the object in the text does not need it
    // any more.
    m_rich.InsertBitmap(blue);
    EXPECT_EQ(1, ObjectCount());
    ::DeleteObject(blue);
    // A data object from a resource, inserted by hand.
    CDataObject* data = new CDataObject;
    EXPECT_TRUE(data->SetBitmapFromResource(::GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDB_SKINRICH_BLUE)));
    EXPECT_TRUE(m_rich.InsertObject(data));
    EXPECT_EQ(2, ObjectCount());
    // Gives up only the test's own reference; the inserted object stays in the text.
    data->Release();
    EXPECT_FALSE(m_rich.InsertObject(NULL));
    // The picture shows in the text.
    m_rich.UpdateWindow();
    RECT rc;
    m_rich.GetClientRect(&rc);
    // The place of the picture depends on the font, so the top 40 rows are searched for its
    // colour. The tolerance of 8 allows for small colour changes on the screen.
    bool found = false;
    for (int y = 0; y < 40 && !found; ++y)
        for (int x = 0; x < rc.right && !found; ++x)
            found = Near(RGB(30, 60, 200), ClientPixel(m_rich.m_hWnd, x, y), 8);
    EXPECT_TRUE(found);
}

TEST(DataObject, InterfacesAndReferences)
{
    CDataObject* data = new CDataObject;
    // A new object starts with one reference, which belongs to whoever made it.
    EXPECT_EQ(1u, data->GetRefCount());
    IUnknown* unknown = NULL;
    EXPECT_EQ(S_OK, data->QueryInterface(IID_IUnknown, (void**)&unknown));
    IDataObject* object = NULL;
    EXPECT_EQ(S_OK, data->QueryInterface(IID_IDataObject, (void**)&object));
    IOleObject* ole = NULL;
    EXPECT_EQ(E_NOINTERFACE, data->QueryInterface(IID_IOleObject, (void**)&ole));
    EXPECT_EQ(NULL, ole);
    // One from the start and one for each of the two interfaces handed out; the refused request
    // adds none and sets its pointer to NULL.
    EXPECT_EQ(3u, data->GetRefCount());
    unknown->Release();
    object->Release();
    // Without a bitmap.
    FORMATETC format = {CF_BITMAP, NULL, DVASPECT_CONTENT, -1, TYMED_GDI};
    STGMEDIUM medium = {};
    // The format is fine, but there is no bitmap to copy.
    EXPECT_EQ(E_HANDLE, data->GetData(&format, &medium));
    REOBJECT re;
    EXPECT_FALSE(data->FillReObject(&re, NULL));
    for (HRESULT hr : {data->GetDataHere(&format, &medium), data->QueryGetData(&format),
                       data->GetCanonicalFormatEtc(&format, &format), data->EnumFormatEtc(DATADIR_GET, NULL),
                       data->DAdvise(&format, 0, NULL, NULL), data->DUnadvise(0), data->EnumDAdvise(NULL)})
        EXPECT_EQ(E_NOTIMPL, hr);
    EXPECT_FALSE(data->SetBitmapFromFile("no\\such.png"));
    EXPECT_FALSE(data->SetBitmapFromResource(::GetModuleHandleA(NULL), "NO_SUCH_BITMAP"));
    // The count reaches 0 and the object is gone, so the pointer must not be used after this. The
    // two failed loads have left no reference behind.
    EXPECT_EQ(0u, data->Release());
}

TEST(DataObject, StaticObjectFromABitmap)
{
    CImage image;
    image.Create(6, 5, 24);
    FillImage(image, RGB(10, 200, 10));
    CDataObject* data = new CDataObject;
    // Makes the storage and the OLE object that FillReObject passes on below.
    ASSERT_TRUE(data->CreateStaticObject((HBITMAP)image));
    EXPECT_TRUE(data->GetStorage() && data->GetOleObject());
    EXPECT_FALSE(data->CreateStaticObject((HBITMAP)image));  // one object only
    // GetData hands out a copy whatever format is asked for.
    FORMATETC format = {CF_TEXT, NULL, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium = {};
    ASSERT_EQ(S_OK, data->GetData(&format, &medium));
    EXPECT_EQ((DWORD)TYMED_GDI, medium.tymed);
    // The copy belongs to the caller, who deletes it below; the original image is not touched by
    // that.
    EXPECT_NE((HBITMAP)image, medium.hBitmap);
    BITMAP info = {};
    ::GetObjectA(medium.hBitmap, sizeof info, &info);
    EXPECT_EQ(6, info.bmWidth);
    ::DeleteObject(medium.hBitmap);
    REOBJECT re;
    ASSERT_TRUE(data->FillReObject(&re, NULL));
    // The size of the structure with 4-byte pointers: 4 + 4 + 16 for the class, 3 * 4 for the
    // interfaces, 8 for the size and 3 * 4 for the rest.
    EXPECT_EQ(56u, re.cbStruct);
    // Inserts the object at the selection and not at a fixed position.
    EXPECT_EQ(REO_CP_SELECTION, re.cp);
    EXPECT_EQ(data->GetOleObject(), re.poleobj);
    EXPECT_EQ(data->GetStorage(), re.pstg);
    EXPECT_EQ((DWORD)DVASPECT_CONTENT, re.dvaspect);
    EXPECT_EQ(0u, re.dwFlags);
    data->Release();
}

TEST(DataObject, FileBitmapIsNotHandedOutAfterItIsFreed)
{
    const std::string path = TempFileName("still", ".png");
    {
        // The image goes at the end of this block, so the data object can only get the picture
        // from the file.
        CImage image;
        image.Create(4, 4, 24);
        FillImage(image, RGB(1, 2, 3));
        image.Save(path.c_str());
    }
    CDataObject* data = new CDataObject;
    ASSERT_TRUE(data->SetBitmapFromFile(path.c_str()));
    // The picture the object was made from is gone: no stale handle is duplicated (a later bitmap may have
    // taken its handle), yet the static object, which holds its own copy, still inserts.
    FORMATETC format = {CF_BITMAP, NULL, DVASPECT_CONTENT, -1, TYMED_GDI};
    STGMEDIUM medium = {};
    EXPECT_EQ(E_HANDLE, data->GetData(&format, &medium));
    REOBJECT re;
    EXPECT_TRUE(data->FillReObject(&re, NULL));
    data->Release();
    ::DeleteFileA(path.c_str());
}

TEST_F(RichTest, AnimatedGifThroughOurPictureClass)
{
    const std::string two = ProgramDir() + "\\fixtures\\two.gif";
    // Not known to COM: nothing is inserted.
    CGifPicture::Revoke();
    // Inserting creates the picture through COM by its class ID, which fails while the class is
    // not registered. Registering again right below matters for the rest of this test.
    EXPECT_FALSE(m_rich.InsertGif(two.c_str()));
    EXPECT_EQ(0, ObjectCount());
    ASSERT_EQ(S_OK, CGifPicture::Register());
    EXPECT_FALSE(m_rich.InsertGif((ProgramDir() + "\\fixtures\\missing.gif").c_str()));
    EXPECT_EQ(0, ObjectCount());
    // The picture made for the missing file has been released again, not just left out of the
    // text.
    EXPECT_EQ(0, CGifPicture::GetLiveCount());
    m_rich.AppendText("gif:", RGB(0, 0, 0));
    ASSERT_TRUE(m_rich.InsertGif(two.c_str()));
    EXPECT_EQ(1, ObjectCount());
    REOBJECT re = {};
    // GetObject checks this size, so it must be set before the call.
    re.cbStruct = sizeof re;
    // Asks for the object interface only; the other interfaces are not requested.
    ASSERT_EQ(S_OK, m_rich.GetRichEditOle()->GetObject(0, &re, REO_GETOBJ_POLEOBJ));
    EXPECT_TRUE(IsEqualCLSID(CLSID_GifPicture, re.clsid) || IsEqualCLSID(CLSID_NULL, re.clsid));
    EXPECT_EQ((DWORD)REO_BELOWBASELINE, re.dwFlags & REO_BELOWBASELINE);
    ASSERT_TRUE(re.poleobj);
    // The object knows its site, whose window is the control it repaints for each frame.
    IOleClientSite* site = NULL;
    re.poleobj->GetClientSite(&site);
    ASSERT_TRUE(site);
    IOleWindow* window = NULL;
    ASSERT_EQ(S_OK, site->QueryInterface(IID_IOleWindow, (void**)&window));
    HWND hWnd = NULL;
    window->GetWindow(&hWnd);
    EXPECT_EQ(m_rich.m_hWnd, hWnd);
    window->Release();
    site->Release();
    IDataObject* data = NULL;
    ASSERT_EQ(S_OK, re.poleobj->QueryInterface(IID_IDataObject, (void**)&data));
    // The picture shows frame 0 (red) and then, after the frame's delay, frame 1 (blue).
    auto centre = [&]() {
        FORMATETC format = {CF_BITMAP, NULL, DVASPECT_CONTENT, -1, TYMED_GDI};
        STGMEDIUM medium = {};
        // A colour that matches neither frame, so a failed copy cannot pass for red or blue.
        if (data->GetData(&format, &medium) != S_OK)
            return RGB(1, 1, 1);
        HDC dc = ::CreateCompatibleDC(NULL);
        // Each call gets its own copy of the current frame, takes the bitmap out of the device
        // context before deleting it, and so leaves nothing behind however often PumpUntil asks.
        HGDIOBJ old = ::SelectObject(dc, medium.hBitmap);
        const COLORREF c = ::GetPixel(dc, 12, 8);
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
        ::DeleteObject(medium.hBitmap);
        return c;
    };
    EXPECT_TRUE(Near(RGB(255, 0, 0), centre())) << Hex(centre());
    EXPECT_TRUE(PumpUntil([&] { return Near(RGB(0, 0, 255), centre()); }, 3000));
    // After the last frame the animation starts again with frame 0.
    EXPECT_TRUE(PumpUntil([&] { return Near(RGB(255, 0, 0), centre()); }, 3000));
    // On the screen, too, the picture changes.
    m_rich.UpdateWindow();
    // Looks for the first red pixel, since the picture's place in the text is not known, and moves
    // 2 pixels inwards from its corner. The same pixel must then turn blue without any call from
    // the test.
    POINT red = {-1, -1};
    for (int y = 0; y < 40 && red.x < 0; ++y)
        for (int x = 0; x < 200 && red.x < 0; ++x)
            if (Near(RGB(255, 0, 0), ClientPixel(m_rich.m_hWnd, x, y), 8))
                red = {x + 2, y + 2};
    ASSERT_GE(red.x, 0);
    EXPECT_TRUE(PumpUntil([&] { return Near(RGB(0, 0, 255), ClientPixel(m_rich.m_hWnd, red.x, red.y), 8); }, 3000));
    // All references taken above have to go before the live count is read, as one left over would
    // keep the picture alive.
    data->Release();
    re.poleobj->Release();
    if (re.polesite)
        re.polesite->Release();
    if (re.pstg)
        re.pstg->Release();
    // The control gives the object up with its content.
    m_rich.ClearText();
    // Destroyed here and not in TearDown, so that the live count can be checked after the window
    // is gone.
    m_parent.DestroyWindow();
    PumpPending();
    EXPECT_EQ(0, CGifPicture::GetLiveCount());
}

TEST(GifPicture, DisposalOnTheCanvas)
{
    // Registers again rather than rely on an earlier test, since the GIF test above revokes the
    // class for a time.
    ASSERT_EQ(S_OK, CGifPicture::Register());
    IGifPicture* gif = NULL;
    ASSERT_EQ(S_OK, ::CoCreateInstance(CLSID_GifPicture, NULL, CLSCTX_ALL, IID_IGifPicture, (void**)&gif));
    const std::string path = ProgramDir() + "\\fixtures\\dispose.gif";
    std::vector<WCHAR> wide(path.begin(), path.end());
    wide.push_back(0);
    BSTR name = ::SysAllocString(wide.data());
    ASSERT_EQ(S_OK, gif->LoadFromFile(name));
    ::SysFreeString(name);
    // The class object lives in this process and no proxy stands between, so the interface pointer
    // can be cast to the class to reach Step() and the canvas.
    CGifPicture* picture = static_cast<CGifPicture*>(gif);
    // Asks for the canvas on each call, as its content changes from frame to frame. It is taken
    // out of the device context again, because a bitmap can be in only one at a time.
    auto pixel = [&](int x, int y) {
        HDC dc = ::CreateCompatibleDC(NULL);
        HGDIOBJ old = ::SelectObject(dc, picture->GetCanvas());
        const COLORREF c = ::GetPixel(dc, x, y);
        ::SelectObject(dc, old);
        ::DeleteDC(dc);
        return c;
    };
    EXPECT_TRUE(Near(RGB(0, 255, 0), pixel(5, 3))) << Hex(pixel(5, 3));
    // No messages are pumped in this test, so no timer moves the frames and Step() alone decides
    // which one is shown.
    picture->Step();  // frame 1 over frame 0: yellow, the transparent centre shows the lime below
    EXPECT_TRUE(Near(RGB(255, 255, 0), pixel(4, 2))) << Hex(pixel(4, 2));
    EXPECT_TRUE(Near(RGB(0, 255, 0), pixel(7, 5))) << Hex(pixel(7, 5));
    picture->Step();  // frame 1 disposed to the ground (white), frame 2 navy at (12, 6)
    EXPECT_TRUE(Near(RGB(255, 255, 255), pixel(4, 2))) << Hex(pixel(4, 2));
    EXPECT_TRUE(Near(RGB(0, 0, 128), pixel(13, 7))) << Hex(pixel(13, 7));
    picture->Step();  // back to frame 0 (all lime)
    EXPECT_EQ(0, picture->GetFrameIndex());
    EXPECT_TRUE(Near(RGB(0, 255, 0), pixel(13, 7)));
    gif->Release();
}

TEST_F(RichTest, RtfFilesRoundTrip)
{
    m_rich.AppendText("第一行 http://a.cn\r\n", RGB(200, 0, 0));
    // Read back from the control and not taken from the literal, so the comparison after loading
    // uses the control's own line ends.
    const std::string before = Text();
    TempFile file("rich", ".rtf");
    EXPECT_TRUE(m_rich.SaveRtf(file.path.c_str()));
    m_rich.ClearText();
    EXPECT_TRUE(m_rich.LoadRtf(file.path.c_str()));
    EXPECT_EQ(before, Text());
    EXPECT_EQ(RGB(200, 0, 0), FormatAt(0).crTextColor);
    // Files that cannot be opened or made leave the content.
    EXPECT_FALSE(m_rich.LoadRtf((file.path + ".missing").c_str()));
    EXPECT_FALSE(m_rich.LoadRtf(NULL));
    EXPECT_FALSE(m_rich.SaveRtf("Q:\\no\\such\\folder\\x.rtf"));
    EXPECT_EQ(before, Text());
}

// Cancels the first visible dialog box of this thread (the save dialog) from a timer of its modal loop.
BOOL CALLBACK CancelDialog(HWND hWnd, LPARAM found)
{
    char cls[16] = "";
    ::GetClassNameA(hWnd, cls, sizeof cls);
    // "#32770" is the window class of dialog boxes. One that is not visible yet is passed over and
    // caught by a later tick.
    if (lstrcmpA(cls, "#32770") == 0 && ::IsWindowVisible(hWnd)) {
        ::PostMessageA(hWnd, WM_COMMAND, IDCANCEL, 0);
        *(bool*)found = true;
        // Ends the search, so only one dialog is cancelled.
        return FALSE;
    }
    return TRUE;
}

// A timer procedure gets no argument of its own, so the result goes through this global. The test
// sets it back before use.
bool g_cancelled = false;

void CALLBACK CancelTimer(HWND, UINT, UINT_PTR, DWORD)
{
    // Once a dialog has been cancelled, later ticks do nothing.
    if (!g_cancelled)
        ::EnumThreadWindows(::GetCurrentThreadId(), CancelDialog, (LPARAM)&g_cancelled);
}

TEST_F(RichTest, SaveWithoutPathCancelledWritesNothing)
{
    m_rich.AppendText("abc", RGB(0, 0, 0));
    g_cancelled = false;
    // SaveRtf blocks in the dialog's own message loop, and that loop runs this timer. It repeats
    // every 100 ms until the dialog is up. Without a window the returned ID is new and must be
    // kept for KillTimer.
    const UINT_PTR timer = ::SetTimer(NULL, 0, 100, CancelTimer);
    // A cancelled dialog is not an error, so the result is still true. That the dialog opened at
    // all is shown by g_cancelled below.
    EXPECT_TRUE(m_rich.SaveRtf(""));
    ::KillTimer(NULL, timer);
    EXPECT_TRUE(g_cancelled);
    EXPECT_EQ("abc", Text());
}

TEST(RichBuilder, DescriptionMakesTreeAndRichEdit)
{
    TempFile description("rich", ".xml",
                         "<Window size=\"300,200\">"
                         "<RichEdit id=\"501\" bkcolor=\"#00FF00\" pos=\"0,0,1,2,3,4\" scrollimage=\"res\\ScrollBar\\scrollbar.png\"/>"
                         "<TreeCtrl id=\"502\" text=\"tree\"/>"
                         "<RichEditCtrl id=\"503\"/>"
                         "</Window>");
    CBuildDialog builder;
    ASSERT_TRUE(builder.Load(description.path.c_str()));
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, NULL, "builder", WS_POPUP, 0, 0, 300, 200, NULL, NULL));
    ASSERT_TRUE(builder.CreateControls(&parent));
    // Three elements but two controls: "RichEditCtrl" is not an element name the builder makes a
    // control for, and it does not stop the others.
    ASSERT_EQ(2u, builder.GetControls().size());
    CSkinRichEdit* rich = dynamic_cast<CSkinRichEdit*>(builder.GetControls()[0]);
    CSkinTreeCtrl* tree = dynamic_cast<CSkinTreeCtrl*>(builder.GetControls()[1]);
    ASSERT_TRUE(rich && tree);
    EXPECT_EQ(501, rich->GetDlgCtrlID());
    EXPECT_EQ(502, tree->GetDlgCtrlID());
    // The controls are children of the window given to CreateControls, not of the builder.
    EXPECT_EQ(parent.m_hWnd, ::GetParent(rich->m_hWnd));
    // "bkcolor" is the control's background: what the rich edit paints.
    EXPECT_EQ(RGB(0, 255, 0), (COLORREF)rich->SendMessage(EM_SETBKGNDCOLOR, FALSE, RGB(0, 255, 0)));
    // Only the rich edit has a scrollimage attribute, so only it gets the skinned scroll bar.
    EXPECT_TRUE(SkinScrollBar_IsInstalled(rich->m_hWnd));
    EXPECT_FALSE(SkinScrollBar_IsInstalled(tree->m_hWnd));
    // Takes both child windows along while the builder and its control objects still exist.
    parent.DestroyWindow();
}

}  // namespace
