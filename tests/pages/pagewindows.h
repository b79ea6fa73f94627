#pragma once
// Helpers of the page window tests under Wine: a system folder beside the test program (the pages read
// "./<part 1>/<part 2>/..." of the current folder, as in the program), a host window in place of the
// device window's page tab, and an engine over the folder's main channel configuration.
#include <windows.h>

#include <memory>
#include <string>

#include "framework/framework.h"
#include "pelloran/engine/channelmanager.h"
#include "pelloran/pelloranapp.h"

namespace pagewindows {

CPelloranApp& App();

// A folder "pagetest_<pid>_<n>\system" under the current folder, removed at the end.
class SystemFolder {
public:
    SystemFolder();
    ~SystemFolder();
    // The system list's entry: "pagetest_<pid>_<n>\system\MainConfig.txt".
    const std::string& Entry() const { return m_entry; }
    // A path of a file in the folder ("./pagetest_.../system/NAME").
    std::string File(const std::string& name) const { return m_folder + "/" + name; }
    void Write(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const;

private:
    std::string m_top;
    std::string m_folder;
    std::string m_entry;
};

// A popup window of width x height whose client area stands in for the device window's page tab.
class Host {
public:
    Host(int width, int height);
    ~Host();
    CWnd* Window() { return &m_window; }

private:
    CWnd m_window;
};

// An engine over the folder's "MainConfig.txt" (private table).
std::unique_ptr<CChannelManager> Engine(const SystemFolder& folder);

// Handles every message waiting for the thread.
void Pump();
std::string Text(HWND window);
std::string ItemText(HWND dialog, int id);
bool Visible(HWND dialog, int id);
RECT Place(HWND dialog, int id);  // in the dialog's client coordinates

}  // namespace pagewindows
