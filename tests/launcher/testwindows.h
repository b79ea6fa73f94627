#pragma once
// The launcher's windows from other parts of the program, as the launcher tests make them: device windows
// are recording rows with a real (hidden) top-level window of the row's title, so the launcher sees them
// exist and go; tool, tool-settings and tab-configuration windows are plain top-level windows that keep
// their tool's ToolWindowState word and delete themselves as the real ones do. Everything made is recorded.
#include <atomic>
#include <string>
#include <vector>

#include "pelloran/shell/launcherwindows.h"
#include "tests/sources/sourcestest.h"

namespace launchertest {

class CWindowedRow : public sourcestest::CRecordingSystem {
public:
    explicit CWindowedRow(const DeviceWindowSetup& setup);
    ~CWindowedRow() override;
    HWND Window() const { return m_window; }
    // What the user's close box does: the window goes and the object deletes itself.
    void CloseByUser();

private:
    HWND m_window;
};

class CStandInWindow : public CWnd {
public:
    // tool 0 to 2 keeps that ToolWindowState word; -1 none.
    CStandInWindow(int tool, const char* kind);
    void PostNcDestroy() override;
    std::string Kind;

private:
    int m_tool;
};

class TestWindows : public ILauncherWindows {
public:
    CVSystem* CreateDeviceWindow(const DeviceWindowSetup& setup) override;
    ToolWindow CreateToolWindow(int tool, int address) override;
    CWnd* CreateToolSettings(CWnd* launcher, const std::string& mainPath) override;
    CWnd* CreateTabConfig(CWnd* launcher, const std::string& mainPath, const std::string& tabFile) override;

    void Reset();

    std::vector<DeviceWindowSetup> DeviceSetups;
    std::vector<CWindowedRow*> Rows;  // made, in order (deleted ones are set to null)
    struct ToolCall {
        int tool;
        int address;  // ILauncherWindows::kNoAddress when none was handed
    };
    std::vector<ToolCall> ToolCalls;
    std::vector<std::string> SettingsPaths;                        // CreateToolSettings
    std::vector<std::pair<std::string, std::string>> TabConfigPaths;  // CreateTabConfig
    std::vector<CanFrame> ToolFrames;  // what a tool's feed timer handed over
    int Deleted = 0;                   // device rows deleted
    // The upgrade window's feed mode (1: its answers come from the feed thread) and what that thread
    // handed over (read it once the tool has stopped); how often timer 6 asked for the end.
    std::atomic<bool> FeedModeOne{false};
    std::vector<CanFrame> CountedFrames;
    std::atomic<int> CountedCount{0};
    std::atomic<int> FinishedAsked{0};

private:
    static void Take(const CanFrame& frame, void* context);
    static void TakeCounted(const CanFrame& frame, void* context);
    static bool FeedMode(void* context);
    static bool TakeFinished(void* context);
    CWnd* MakeTopLevel(int tool, const char* kind, HWND parent);
};

extern TestWindows g_windows;

}  // namespace launchertest
