#include "tests/launcher/testwindows.h"

#include "pelloran/pelloranapp.h"

namespace launchertest {

TestWindows g_windows;

CWindowedRow::CWindowedRow(const DeviceWindowSetup& setup) : CRecordingSystem(setup.Address)
{
    m_window = ::CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", setup.Title.c_str(), WS_POPUP, 0, 0, 10, 10, NULL,
                                 NULL, ::GetModuleHandleA(NULL), NULL);
}

CWindowedRow::~CWindowedRow()
{
    if (m_window && ::IsWindow(m_window))
        ::DestroyWindow(m_window);
    // The entry is blanked, not erased, so indexes hold: when the second of three rows goes,
    // Rows[2] is still the third.
    for (CWindowedRow*& row : g_windows.Rows)
        if (row == this)
            row = nullptr;
    g_windows.Deleted++;
}

void CWindowedRow::CloseByUser()
{
    delete this;
}

CStandInWindow::CStandInWindow(int tool, const char* kind) : Kind(kind), m_tool(tool) {}

void CStandInWindow::PostNcDestroy()
{
    // Settings and tab windows carry -1, which must not index the state array.
    if (m_tool >= 0)
        PelloranApp().ToolWindowState[m_tool] = CPelloranApp::kToolDestroyed;
    delete this;
}

void TestWindows::Reset()
{
    DeviceSetups.clear();
    // Drops the pointers without deleting the rows; a row destroyed later finds no entry here but
    // still adds to Deleted.
    Rows.clear();
    ToolCalls.clear();
    SettingsPaths.clear();
    TabConfigPaths.clear();
    ToolFrames.clear();
    Deleted = 0;
    FeedModeOne = false;
    CountedFrames.clear();
    CountedCount = 0;
    FinishedAsked = 0;
}

CVSystem* TestWindows::CreateDeviceWindow(const DeviceWindowSetup& setup)
{
    DeviceSetups.push_back(setup);
    CWindowedRow* row = new CWindowedRow(setup);
    Rows.push_back(row);
    return row;
}

CWnd* TestWindows::MakeTopLevel(int tool, const char* kind, HWND parent)
{
    CStandInWindow* window = new CStandInWindow(tool, kind);
    if (!window->CreateEx(WS_EX_TOOLWINDOW, NULL, kind, WS_POPUP, 0, 0, 40, 20, parent, NULL)) {
        delete window;
        return nullptr;
    }
    if (tool >= 0)
        PelloranApp().ToolWindowState[tool] = CPelloranApp::kToolAlive;
    return window;
}

ToolWindow TestWindows::CreateToolWindow(int tool, int address)
{
    ToolCalls.push_back({tool, address});
    ToolWindow made;
    made.Window = MakeTopLevel(tool, tool == 0 ? "upgrade" : "flash history", NULL);
    made.Take = &TestWindows::Take;
    made.Context = this;
    // Tool 0 alone gets the counted feed and the end query; other tools have Take only.
    if (tool == 0) {
        made.TakeCounted = &TestWindows::TakeCounted;
        made.FeedMode = &TestWindows::FeedMode;
        made.TakeFinished = &TestWindows::TakeFinished;
    }
    return made;
}

CWnd* TestWindows::CreateToolSettings(CWnd* launcher, const std::string& mainPath)
{
    SettingsPaths.push_back(mainPath);
    return MakeTopLevel(-1, "tool settings", launcher->m_hWnd);
}

CWnd* TestWindows::CreateTabConfig(CWnd* launcher, const std::string& mainPath, const std::string& tabFile)
{
    TabConfigPaths.push_back({mainPath, tabFile});
    return MakeTopLevel(-1, "tab config", launcher->m_hWnd);
}

void TestWindows::Take(const CanFrame& frame, void* context)
{
    static_cast<TestWindows*>(context)->ToolFrames.push_back(frame);
}

void TestWindows::TakeCounted(const CanFrame& frame, void* context)
{
    TestWindows* self = static_cast<TestWindows*>(context);
    self->CountedFrames.push_back(frame);
    // Raised after the push, so a count of n means n frames are already stored.
    self->CountedCount++;
}

bool TestWindows::FeedMode(void* context)
{
    return static_cast<TestWindows*>(context)->FeedModeOne.load();
}

bool TestWindows::TakeFinished(void* context)
{
    static_cast<TestWindows*>(context)->FinishedAsked++;
    // Never reports an end, so a test sees only how often it was asked.
    return false;
}

}  // namespace launchertest
