// The application object: start-up through AfxWinMain, the message loop, the main window's lifetime.
#include <gtest/gtest.h>

#include <memory>

#include "framework/framework.h"
#include "tests/framework/testutil.h"

namespace {

// Counts the start-up and exit calls and shifts the exit code by 100, so a test can tell that the
// value AfxWinMain returns has passed through ExitInstance.
class CTestApp : public CWinApp {
public:
    explicit CTestApp(BOOL initResult) : CWinApp("测试程序"), m_initResult(initResult) {}

    BOOL InitInstance() override
    {
        ++m_inits;
        m_window = std::make_unique<CWnd>();
        m_window->CreateEx(0, NULL, "main", WS_POPUP, 0, 0, 10, 10, NULL, NULL);
        m_pMainWnd = m_window.get();
        // The close is posted rather than sent, so the window is still alive when InitInstance
        // returns and the message loop has to fetch the message.
        if (m_initResult)
            m_window->PostMessage(WM_CLOSE);  // DefWindowProc destroys it; the main window's end quits
        return m_initResult;
    }
    int ExitInstance() override
    {
        ++m_exits;
        return CWinApp::ExitInstance() + 100;
    }

    BOOL m_initResult;
    int m_inits = 0;
    int m_exits = 0;
    // Owns the window object, while m_pMainWnd only points to it. The object outlives its window,
    // so m_hWnd can still be read after AfxWinMain has returned.
    std::unique_ptr<CWnd> m_window;
};

// Empties the thread's queue of WM_QUIT. Tests share one thread, so a leftover quit would end the
// message loop of a later test at once.
void DropQuit()
{
    MSG msg;
    while (::PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
}

TEST(AppTest, FailedInitInstanceEndsWithoutMessageLoop)
{
    CTestApp app(FALSE);
    ASSERT_EQ(AfxGetApp(), &app);
    EXPECT_STREQ(AfxGetAppName(), "测试程序");
    EXPECT_EQ(AfxWinMain(::GetModuleHandleA(NULL), NULL, (LPSTR) "", SW_SHOW), 100);
    EXPECT_EQ(app.m_inits, 1);
    EXPECT_EQ(app.m_exits, 1);
    EXPECT_FALSE(::IsWindow(app.m_window->m_hWnd));  // the main window was destroyed
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    DropQuit();
}

TEST(AppTest, RunPumpsUntilTheMainWindowIsGone)
{
    CTestApp app(TRUE);
    EXPECT_EQ(AfxWinMain(::GetModuleHandleA(NULL), NULL, (LPSTR) "", SW_SHOW), 100);  // quit code 0 + 100
    EXPECT_EQ(app.m_exits, 1);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
}

TEST(AppTest, DestroyingTheMainWindowObjectClearsThePointer)
{
    CWinApp app;
    {
        CWnd main;
        ASSERT_TRUE(main.CreateEx(0, NULL, "main", WS_POPUP, 0, 0, 10, 10, NULL, NULL));
        app.m_pMainWnd = &main;
        EXPECT_EQ(AfxGetMainWnd(), &main);
    }
    // The destructor of main ran at the end of the block; without the clearing, the application
    // would keep a pointer to a dead stack object.
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    DropQuit();
}

TEST(AppTest, WithoutApplicationTheFrameworkStillWorks)
{
    // Holds only while no application object exists, so the earlier tests keep theirs as locals.
    ASSERT_EQ(AfxGetApp(), nullptr);
    EXPECT_STREQ(AfxGetAppName(), "framework_tests");  // the program's name
    EXPECT_EQ(AfxGetResourceHandle(), ::GetModuleHandleA(NULL));
}

}  // namespace
