// Message maps: which handler a message reaches, ranges, the order of class and base maps, reflection of
// notifications and owner-draw messages to the control's own class, the PreTranslateMessage chain and the
// unbinding at WM_NCDESTROY.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/framework.h"
#include "tests/framework/testutil.h"

namespace {

// Sends real window messages to small window classes and checks which handlers ran, in which order
// and with what result. The handlers append a word to one shared log, which the tests compare as a
// comma-joined string; the fixture clears it before each test, and tests clear it again after
// creating windows, since creation logs too. A message to a parent is searched in the derived map
// before the base map, while notifications and colour requests are first offered to the control's
// own object. Results travel back as the return value of SendMessage.
std::vector<std::string> g_log;

void Log(const std::string& event)
{
    g_log.push_back(event);
}

// An empty log gives an empty string, which is how the tests state that no handler ran.
std::string Joined()
{
    std::string out;
    for (const std::string& e : g_log)
        out += (out.empty() ? "" : ",") + e;
    return out;
}

// A parent with one entry of each kind.
class CParentWnd : public CWnd {
public:
    BOOL CreatePopup() { return CreateEx(0, NULL, "parent", WS_POPUP, 0, 0, 300, 200, NULL, NULL); }

    // Logs the test message on its way through the chain. Only a wParam of 1 stops it here; with
    // any other value it goes on to be dispatched.
    BOOL PreTranslateMessage(MSG* msg) override
    {
        if (msg->message == WM_APP + 2) {
            Log("parent-pretranslate");
            return msg->wParam == 1;  // 1: consumed here
        }
        return FALSE;
    }

    // A stock brush needs no deleting. It differs from the light gray one that a test gives to its
    // button, so the brush returned shows who decided.
    HBRUSH m_ownBrush = (HBRUSH)::GetStockObject(GRAY_BRUSH);

protected:
    afx_msg int OnCreate(LPCREATESTRUCTA cs)
    {
        Log(std::string("create:") + cs->lpszName);
        // The base result is passed on, because a WM_CREATE answer of -1 would cancel the window.
        return CWnd::OnCreate(cs);
    }
    afx_msg void OnSize(UINT, int cx, int cy) { Log("size:" + std::to_string(cx) + "x" + std::to_string(cy)); }
    afx_msg void OnLButtonDown(UINT, CPoint pt) { Log("lbutton:" + std::to_string(pt.x) + "," + std::to_string(pt.y)); }
    afx_msg void OnHundred() { Log("base100"); }
    afx_msg void OnRange(UINT id) { Log("range" + std::to_string(id)); }
    afx_msg void OnEditRange(UINT id) { Log("edit" + std::to_string(id)); }
    afx_msg void OnClicked400() { Log("clicked400"); }
    afx_msg void OnClick500(NMHDR*, LRESULT* result)
    {
        Log("parent-click500");
        *result = 7;
    }
    // Logs the result instead of setting it, which makes visible what the control's handler left
    // there before.
    afx_msg void OnRClick(NMHDR*, LRESULT* result) { Log("parent-rclick:" + std::to_string(*result)); }
    // Logs the id twice, once as the handler's argument and once from the header, so that a
    // mismatch would show.
    afx_msg void OnDblRange(UINT id, NMHDR* header, LRESULT* result)
    {
        Log("dbl" + std::to_string(id) + ":" + std::to_string((int)header->idFrom));
        *result = 9;
    }
    afx_msg LRESULT OnApp1(WPARAM wParam, LPARAM lParam) { return (LRESULT)(wParam + lParam); }
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind)
    {
        // Calling the base before logging puts the child's entry ahead of the parent's in the log.
        HBRUSH base = CWnd::OnCtlColor(dc, wnd, kind);  // reflects to the child first
        Log("parent-ctlcolor:" + std::to_string(kind) + ":" + std::to_string(wnd->GetDlgCtrlID()));
        // Control 400 keeps the brush that came from the base call; other controls get the
        // parent's own.
        return (wnd->GetDlgCtrlID() == 400) ? base : m_ownBrush;
    }

    DECLARE_MESSAGE_MAP()
};

// The single ids and the ranges do not overlap, so a logged word names one entry. Both
// notifications of 500 differ by code alone.
BEGIN_MESSAGE_MAP(CParentWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_COMMAND(100, &CParentWnd::OnHundred)
    ON_COMMAND_RANGE(200, 209, &CParentWnd::OnRange)
    ON_CONTROL_RANGE(EN_CHANGE, 300, 309, &CParentWnd::OnEditRange)
    ON_BN_CLICKED(400, &CParentWnd::OnClicked400)
    ON_NOTIFY(NM_CLICK, 500, &CParentWnd::OnClick500)
    ON_NOTIFY(NM_RCLICK, 500, &CParentWnd::OnRClick)
    ON_NOTIFY_RANGE(NM_DBLCLK, 600, 609, &CParentWnd::OnDblRange)
    ON_MESSAGE(WM_APP + 1, &CParentWnd::OnApp1)
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

// A derived class: its entries come before the base's.
class CDerivedWnd : public CParentWnd {
protected:
    afx_msg void OnHundredHere() { Log("derived100"); }
    // The BOOL result of an _EX handler says whether the search ends: TRUE stops it, FALSE lets
    // later entries and the base map have the command.
    afx_msg BOOL OnPeek201(UINT id)
    {
        Log("peek" + std::to_string(id));
        return FALSE;  // let the search go on to the base's range
    }
    DECLARE_MESSAGE_MAP()
};

// 100 is also in the base map and 201 lies inside the base's range 200 to 209, so the tests can
// tell hiding from passing on.
BEGIN_MESSAGE_MAP(CDerivedWnd, CParentWnd)
    ON_COMMAND(100, &CDerivedWnd::OnHundredHere)
    ON_COMMAND_EX(201, &CDerivedWnd::OnPeek201)
END_MESSAGE_MAP()

// A button that sees its own click and colour messages.
class CReflectButton : public CButton {
public:
    // TRUE makes the reflected click handler return FALSE, so that the parent gets the click as
    // well.
    BOOL m_passClickOn = FALSE;
    // The answer to colour requests; NULL means the button has no brush to offer.
    HBRUSH m_brush = NULL;
    int m_drawCount = 0;

    BOOL PreTranslateMessage(MSG* msg) override
    {
        // Logged but not consumed, so the message moves on to the parent's turn.
        if (msg->message == WM_APP + 2)
            Log("button-pretranslate");
        return FALSE;
    }
    void DrawItem(LPDRAWITEMSTRUCT dis) override
    {
        ++m_drawCount;
        // The structure must arrive at the object whose window it names.
        EXPECT_EQ(dis->hwndItem, m_hWnd);
    }

protected:
    afx_msg BOOL OnReflectedClick()
    {
        Log("button-click");
        return !m_passClickOn;
    }
    afx_msg HBRUSH CtlColor(CDC*, UINT kind)
    {
        Log("button-ctlcolor:" + std::to_string(kind));
        return m_brush;
    }
    afx_msg LRESULT OnApp2(WPARAM, LPARAM)
    {
        Log("button-app2");
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectButton, CButton)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, &CReflectButton::OnReflectedClick)
    ON_WM_CTLCOLOR_REFLECT()
    ON_MESSAGE(WM_APP + 2, &CReflectButton::OnApp2)
END_MESSAGE_MAP()

// A window whose notifications come back to it.
class CNotifyChild : public CWnd {
protected:
    afx_msg void OnClick(NMHDR*, LRESULT* result)
    {
        Log("child-click");
        *result = 3;
    }
    // Sets a result and still returns FALSE, so the parent's handler starts with 5 in the result.
    afx_msg BOOL OnRClick(NMHDR*, LRESULT* result)
    {
        Log("child-rclick");
        *result = 5;
        return FALSE;  // the parent sees it too
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CNotifyChild, CWnd)
    ON_NOTIFY_REFLECT(NM_CLICK, &CNotifyChild::OnClick)
    ON_NOTIFY_REFLECT_EX(NM_RCLICK, &CNotifyChild::OnRClick)
END_MESSAGE_MAP()

class COwnerList : public CListBox {
public:
    // The height is fixed before the window exists, because the list asks for it during its
    // creation.
    explicit COwnerList(UINT height) : m_height(height) {}
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override
    {
        ++m_measured;
        mis->itemHeight = m_height;
    }
    UINT m_height;
    // Counts the requests. The tests only demand at least one, not an exact number.
    int m_measured = 0;
};

class COwnerCombo : public CComboBox {
public:
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override
    {
        ++m_measured;
        mis->itemHeight = 27;
    }
    int m_measured = 0;
};

class MessageMapTest : public ::testing::Test {
protected:
    // The log is global and would otherwise carry entries over from the test before.
    void SetUp() override { g_log.clear(); }
};

LRESULT SendNotify(CWnd& parent, HWND from, UINT id, UINT code)
{
    // The header can live on the stack, since SendMessage returns only after the handlers are
    // done.
    NMHDR header = {from, id, code};
    return parent.SendMessage(WM_NOTIFY, id, (LPARAM)&header);
}

TEST_F(MessageMapTest, WindowMessagesReachTheirHandlersFromCreationOn)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.CreatePopup());
    ASSERT_FALSE(g_log.empty());
    EXPECT_EQ(g_log.front(), "create:parent");  // WM_CREATE already went through the map
    g_log.clear();
    parent.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(123, 45));
    // -5 & 0xFFFF is 0xFFFB in the low word; the map must extend its sign again, or the handler
    // would see 65531.
    parent.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(-5 & 0xFFFF, 17));
    EXPECT_EQ(Joined(), "size:123x45,lbutton:-5,17");
    EXPECT_EQ(parent.SendMessage(WM_APP + 1, 40, 2), 42);
    // The handle leads back to the very object that created the window, not to a temporary
    // wrapper.
    EXPECT_EQ(CWnd::FromHandle(parent.m_hWnd), &parent);
}

TEST_F(MessageMapTest, CommandsAndRangesPickTheRightEntry)
{
    CDerivedWnd wnd;
    ASSERT_TRUE(wnd.CreatePopup());
    CStatic any;
    // It stands in as the sender for the control codes. Its id is 305, but the commands below
    // carry their own id, such as 205.
    ASSERT_TRUE(any.Create("", WS_CHILD, CRect(0, 0, 10, 10), &wnd, 305));
    g_log.clear();

    struct Case {
        WPARAM wParam;
        HWND control;
        const char* expected;
    } cases[] = {
        {MAKEWPARAM(100, 0), NULL, "derived100"},                 // the derived entry hides the base's
        {MAKEWPARAM(200, 0), NULL, "range200"},
        {MAKEWPARAM(209, 1), NULL, "range209"},                   // accelerator: same as a menu command
        {MAKEWPARAM(201, 0), NULL, "peek201,range201"},           // _EX returned FALSE: the search went on
        {MAKEWPARAM(210, 0), NULL, ""},                           // outside the range
        {MAKEWPARAM(305, EN_CHANGE), any.m_hWnd, "edit305"},      // ON_CONTROL_RANGE with its code
        {MAKEWPARAM(205, EN_CHANGE), any.m_hWnd, ""},             // a range of commands ignores other codes
        {MAKEWPARAM(305, EN_UPDATE), any.m_hWnd, ""},
    };
    // The log is cleared for each case, so a handler that ran for one cannot satisfy the next.
    for (const Case& c : cases) {
        g_log.clear();
        wnd.SendMessage(WM_COMMAND, c.wParam, (LPARAM)c.control);
        EXPECT_EQ(Joined(), c.expected) << "command " << LOWORD(c.wParam) << " code " << HIWORD(c.wParam);
    }
}

TEST_F(MessageMapTest, ControlNotificationsGoToTheControlFirst)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.CreatePopup());
    CReflectButton button;
    ASSERT_TRUE(button.Create("按钮", WS_CHILD | BS_PUSHBUTTON, CRect(0, 0, 50, 20), &parent, 400));
    g_log.clear();

    parent.SendMessage(WM_COMMAND, MAKEWPARAM(400, BN_CLICKED), (LPARAM)button.m_hWnd);
    EXPECT_EQ(Joined(), "button-click");  // handled by the button: the parent's entry is not reached

    g_log.clear();
    // Now the button's handler returns FALSE, and the click that stopped at the button above goes
    // on to the parent's ON_BN_CLICKED entry.
    button.m_passClickOn = TRUE;
    button.Click();  // a real click through the control
    EXPECT_EQ(Joined(), "button-click,clicked400");
}

TEST_F(MessageMapTest, NotificationsReflectAndRanges)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.CreatePopup());
    CNotifyChild child;
    ASSERT_TRUE(child.Create(NULL, "child", WS_CHILD, CRect(0, 0, 10, 10), &parent, 500));
    CStatic plain;
    ASSERT_TRUE(plain.Create("", WS_CHILD, CRect(0, 0, 10, 10), &parent, 604));
    g_log.clear();

    // The 3 set by the child is what SendMessage returns; the parent's handler would have made it
    // 7.
    EXPECT_EQ(SendNotify(parent, child.m_hWnd, 500, NM_CLICK), 3);
    EXPECT_EQ(Joined(), "child-click");  // ON_NOTIFY_REFLECT: the parent does not see it

    g_log.clear();
    SendNotify(parent, child.m_hWnd, 500, NM_RCLICK);
    EXPECT_EQ(Joined(), "child-rclick,parent-rclick:5");  // _EX returned FALSE: the parent too, with the result so far

    g_log.clear();
    EXPECT_EQ(SendNotify(parent, plain.m_hWnd, 604, NM_DBLCLK), 9);
    // 610 is just past the range 600 to 609: nothing is logged and the result stays 0.
    EXPECT_EQ(SendNotify(parent, plain.m_hWnd, 610, NM_DBLCLK), 0);
    EXPECT_EQ(SendNotify(parent, plain.m_hWnd, 500, NM_CLICK), 7);  // from an unbound window: straight to the parent
    EXPECT_EQ(Joined(), "dbl604:604,parent-click500");
}

TEST_F(MessageMapTest, ControlColoursAreReflectedUnlessTheControlGivesNoBrush)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.CreatePopup());
    CReflectButton button;
    ASSERT_TRUE(button.Create("", WS_CHILD, CRect(0, 0, 10, 10), &parent, 400));
    CReflectButton other;
    ASSERT_TRUE(other.Create("", WS_CHILD, CRect(0, 0, 10, 10), &parent, 401));
    HBRUSH own = (HBRUSH)::GetStockObject(LTGRAY_BRUSH);
    // Only the first button gets a brush; the other keeps NULL.
    button.m_brush = own;
    CClientDC dc(&parent);
    g_log.clear();

    EXPECT_EQ((HBRUSH)parent.SendMessage(WM_CTLCOLORBTN, (WPARAM)dc.m_hDC, (LPARAM)button.m_hWnd), own);
    // The kind is the distance from WM_CTLCOLORMSGBOX, 3 for a button and 6 for a static. Both
    // handlers log even though the button's brush wins.
    EXPECT_EQ(Joined(), "button-ctlcolor:3,parent-ctlcolor:3:400");

    g_log.clear();
    // The static kind is sent for a button on purpose: the reflection goes by the window in lParam
    // and passes the kind along.
    EXPECT_EQ((HBRUSH)parent.SendMessage(WM_CTLCOLORSTATIC, (WPARAM)dc.m_hDC, (LPARAM)other.m_hWnd),
              parent.m_ownBrush);  // no brush from the control: the parent decides
    EXPECT_EQ(Joined(), "button-ctlcolor:6,parent-ctlcolor:6:401");
}

TEST_F(MessageMapTest, OwnerDrawAndMeasuringReachTheControlClass)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.CreatePopup());
    CReflectButton button;
    ASSERT_TRUE(button.Create("", WS_CHILD | BS_OWNERDRAW, CRect(0, 0, 10, 10), &parent, 400));
    // Filled in by hand and sent directly, so no painting is needed; the DC may be NULL because
    // DrawItem does not draw.
    DRAWITEMSTRUCT dis = {ODT_BUTTON, 400, 0, ODA_DRAWENTIRE, 0, button.m_hWnd, NULL, {0, 0, 10, 10}, 0};
    EXPECT_TRUE(parent.SendMessage(WM_DRAWITEM, 400, (LPARAM)&dis));
    EXPECT_EQ(button.m_drawCount, 1);

    // A list and a combo box ask for their item height while they are being created; two lists share
    // the id 0, so only knowing which window asks gets each its own height.
    COwnerList first(21), second(33);
    const DWORD listStyle = WS_CHILD | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
    // Both lists use the id 0 and the same style, so a lookup by id would give the second list 21
    // instead of 33.
    ASSERT_TRUE(first.Create(listStyle, CRect(0, 0, 80, 80), &parent, 0));
    ASSERT_TRUE(second.Create(listStyle, CRect(0, 0, 80, 80), &parent, 0));
    EXPECT_GE(first.m_measured, 1);
    EXPECT_GE(second.m_measured, 1);
    EXPECT_EQ(first.GetItemHeight(0), 21);
    EXPECT_EQ(second.GetItemHeight(0), 33);

    COwnerCombo combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                             CRect(0, 0, 80, 120), &parent, 700));
    EXPECT_GE(combo.m_measured, 1);
    EXPECT_EQ(combo.GetItemHeight(0), 27);
}

TEST_F(MessageMapTest, PreTranslateMessageRunsFromTheTargetUpToItsTopWindow)
{
    CParentWnd parent;
    ASSERT_TRUE(parent.CreatePopup());
    CReflectButton button;
    ASSERT_TRUE(button.Create("", WS_CHILD, CRect(0, 0, 10, 10), &parent, 400));
    g_log.clear();

    // Posted and not sent, because PreTranslateMessage belongs to the message loop and a sent
    // message bypasses it.
    button.PostMessage(WM_APP + 2, 0, 0);
    // Waits for the third entry, the dispatched handler, or gives up after two seconds.
    fwtest::PumpUntil([] { return g_log.size() >= 3; }, 2000);
    EXPECT_EQ(Joined(), "button-pretranslate,parent-pretranslate,button-app2");

    g_log.clear();
    button.PostMessage(WM_APP + 2, 1, 0);  // consumed by the parent: never dispatched
    fwtest::PumpUntil([] { return g_log.size() >= 2; }, 2000);
    // Two entries end the wait too early to prove an absence; emptying the queue gives a wrongly
    // dispatched message the chance to show.
    fwtest::PumpPending();
    EXPECT_EQ(Joined(), "button-pretranslate,parent-pretranslate");
}

// Must be created with new, since it deletes itself when its window is gone. The flag belongs to
// the caller and must outlive the object.
class CSelfDeleting : public CWnd {
public:
    explicit CSelfDeleting(bool* deleted) : m_deleted(deleted) {}
    ~CSelfDeleting() override { *m_deleted = true; }
    void PostNcDestroy() override { delete this; }

private:
    bool* m_deleted;
};

TEST_F(MessageMapTest, WindowsUnbindAtNcDestroyAndMayDeleteThemselves)
{
    bool deleted = false;
    CSelfDeleting* wnd = new CSelfDeleting(&deleted);
    ASSERT_TRUE(wnd->CreateEx(0, NULL, "self", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
    // The handle is copied now, because after DestroyWindow the object may no longer be touched.
    HWND hWnd = wnd->m_hWnd;
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), wnd);
    ::DestroyWindow(hWnd);
    EXPECT_TRUE(deleted);
    // A deleted object must not stay in the handle map, where a later lookup would return a
    // dangling pointer.
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
}

// Answers one private message with 77, a value the plain edit control does not return for it, so
// the result tells whether the subclass is active.
class CProbeEdit : public CEdit {
protected:
    afx_msg LRESULT OnProbe(WPARAM, LPARAM) { return 77; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeEdit, CEdit)
    ON_MESSAGE(WM_APP + 3, &CProbeEdit::OnProbe)
END_MESSAGE_MAP()

TEST_F(MessageMapTest, SubclassingRoutesAndUnsubclassingRestores)
{
    HWND edit = ::CreateWindowExA(0, "EDIT", "文字", WS_POPUP, 0, 0, 80, 20, NULL, NULL, NULL, NULL);
    ASSERT_TRUE(edit);
    // Remembered to prove below that unsubclassing puts back the same window procedure.
    const LONG_PTR original = ::GetWindowLongPtrA(edit, GWLP_WNDPROC);
    {
        CProbeEdit probe;
        ASSERT_TRUE(probe.SubclassWindow(edit));
        // The temporary is refused while probe holds the window, and its destruction must leave
        // that binding intact, as the next line shows.
        EXPECT_FALSE(CProbeEdit().SubclassWindow(edit));  // one object per window
        EXPECT_EQ(::SendMessageA(edit, WM_APP + 3, 0, 0), 77);
        CString text;
        probe.GetWindowText(text);  // unhandled messages still reach the edit control
        EXPECT_EQ(text, "文字");
        // Returns the handle it let go of, so the destructor of probe at the end of the scope has
        // no window left to destroy.
        EXPECT_EQ(probe.UnsubclassWindow(), edit);
    }
    EXPECT_TRUE(::IsWindow(edit));  // the object no longer owned it
    EXPECT_EQ(::GetWindowLongPtrA(edit, GWLP_WNDPROC), original);
    EXPECT_EQ(::SendMessageA(edit, WM_APP + 3, 0, 0), 0);
    CWnd* wrapper = CWnd::FromHandle(edit);
    EXPECT_EQ(CWnd::FromHandle(edit), wrapper);  // the same temporary wrapper while the window lives
    // The wrapper made by FromHandle is temporary and does not count as a permanent binding.
    EXPECT_EQ(CWnd::FromHandlePermanent(edit), nullptr);
    ::DestroyWindow(edit);
}

TEST_F(MessageMapTest, FindWindowFindsTopLevelWindowsByTitle)
{
    CParentWnd english, chinese;
    ASSERT_TRUE(english.CreatePopup());
    ASSERT_TRUE(chinese.CreatePopup());
    english.SetWindowText("OndaroSystem_1F");
    chinese.SetWindowText("电池_1F");
    // Both windows share the same class setup, so only the title can tell them apart.
    EXPECT_EQ(CWnd::FindWindow(NULL, "OndaroSystem_1F"), &english);  // the bound object itself
    EXPECT_EQ(CWnd::FindWindow(NULL, "电池_1F"), &chinese);
    EXPECT_EQ(CWnd::FindWindow(NULL, "OndaroSystem_20"), nullptr);
    english.DestroyWindow();
    // Once the window is destroyed its title no longer matches, although the object english still
    // exists.
    EXPECT_EQ(CWnd::FindWindow(NULL, "OndaroSystem_1F"), nullptr);
}

}  // namespace
