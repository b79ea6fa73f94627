#pragma once
// CPelloranApp: the application object of Pelloran.exe (theApp, defined in theapp.cpp). It holds what the
// whole run shares: the product title, the logged-in user, the page-unlock table, the tool windows' states
// and the upgrade clock, plus where the settings files are and the installation settings. InitInstance
// starts GDI+, logs in (or skips the login as the installation allows), resets the instance counter when no
// launcher runs and runs the launcher modally; it always returns FALSE, so the program then ends.
#include <cstdint>
#include <string>

#include "framework/framework.h"
#include "os/lock.h"
#include "pelloran/shell/installsettings.h"
#include "pelloran/shell/pageunlocktable.h"
#include "pelloran/shell/shellpaths.h"
#include "pelloran/sources/tabdisplaytable.h"
#include "pelloran/shell/userrights.h"

class CPelloranApp : public CWinApp {
public:
    // ToolWindowState values.
    enum { kToolNeverOpened = 0, kToolDestroyed = 10, kToolAlive = 11 };
    enum { kToolUpgrade = 0, kToolFlashHistory = 1, kToolForwarding = 2 };

    struct HighResClock {
        int64_t CounterValue = 0;
        int64_t LastCount = 0;
        int64_t NowCount = 0;
        double ElapsedCounts = 0;
        double Frequency = 0;
        double ElapsedSeconds = 0;
    };

    CPelloranApp();

    BOOL InitInstance() override;
    int ExitInstance() override;

    // The start sequence after GDI+ with the given places (InitInstance uses the program's own). Returns
    // when the login was cancelled or the launcher closed.
    void RunShell(const ShellPaths& paths);
    // Fills the rights and the name as a skipped login does (every right, "Admin").
    void SetSkippedLogin();
    // "Ondaro" with the English flag, "欢迎使用Ondaro" otherwise.
    void SettleProductTitle();

    uint32_t ToolWindowState[3];
    // Taken by the launcher's threads and timers around the test of a ToolWindowState word and their call into
    // that tool window, and by a tool window's destructor around setting its word to 10, so that no window is
    // deleted while a launcher thread is inside one of its calls. Taken before any lock of the window itself.
    os::Lock ToolWindowLock;
    PageUnlockTable PageUnlock;
    ULONG_PTR GdiplusToken;
    CString ProductTitle;
    UserRights Rights;
    CString UserName;
    // Which tabs and lists the device window shows; the launcher fills it before it opens a device window.
    TabDisplayTable TabDisplay;
    HighResClock UpgradeClock;

    // Where the settings files are and the installation settings, set by RunShell (tests set them).
    ShellPaths Paths;
    InstallSettings Settings;
};

// The running application object.
CPelloranApp& PelloranApp();
