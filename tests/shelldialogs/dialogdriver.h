#pragma once
// Drives modal dialogs from inside their own modal loop: steps run one after the other on a thread timer
// (a timer procedure runs in any message loop of the thread). A step returns false to be tried again at the
// next tick (e.g. until its window exists). Also the application object of the tests, with every settings
// file in one folder.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "pelloran/pelloranapp.h"

namespace dialogtest {

class DialogDriver {
public:
    typedef std::function<bool()> Step;
    DialogDriver();
    ~DialogDriver();
    void Add(const Step& step) { m_steps.push_back(step); }
    // True when every step ran.
    bool Done() const { return m_next >= m_steps.size(); }

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    void RunNext();
    std::vector<Step> m_steps;
    size_t m_next = 0;
    UINT_PTR m_timer = 0;
    bool m_running = false;
};

// The application object of the test program (set up by main).
CPelloranApp& App();
// Points the application at `folder` and resets the logged-in user and the flags.
void ResetApp(const std::string& folder);

// Top-level window of this process with this title (GBK), or null.
HWND FindTitle(const char* title);
void SetText(HWND dlg, int id, const char* text);
std::string GetText(HWND dlg, int id);
void Click(HWND dlg, int id);
// Whole-file text (empty when missing) and whether a file exists.
std::string FileText(const std::string& path);

}  // namespace dialogtest
