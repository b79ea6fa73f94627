/*
 * Runs the program from start to end on the GUI thread. The constructor registers the fonts,
 * InitInstance starts GDI+, and RunShell goes through the settings, the login or its skip, the
 * title, the counter and the modal launcher. Each step relies on what the earlier ones stored in
 * the application object or the global parameters.
 */
#include "pelloran/pelloranapp.h"

#include <objidl.h>
#include <gdiplus.h>

#include <cstring>

#include "pelloran/shell/globalpararecord.h"
#include "pelloran/shell/instancecounter.h"
#include "pelloran/shell/login.h"
#include "pelloran/shell/loginskip.h"
#include "os/system.h"
#include "pelloran/shell/pellorandlg.h"
#include "pelloran/programwindows.h"
#include "skinui/rendermanager.h"
#include "pelloran/shell/systeminstanceprobe.h"

CPelloranApp& PelloranApp()
{
    return *static_cast<CPelloranApp*>(AfxGetApp());
}

CPelloranApp::CPelloranApp()
    : GdiplusToken(0), ProductTitle("欢迎使用Ondaro")
{
    memset(ToolWindowState, 0, sizeof ToolWindowState);
    // Fixed font-table indexes: 2n is normal and 2n + 1 bold of the n-th size.
    static const int kSizes[] = {12, 13, 15, 16, 18, 20, 25, 30};
    CRenderManager* render = CRenderManager::GetInstance();
    // Each size adds its normal face and then its bold one, so the order of sizes fixes the
    // indexes: 15 is n = 2 and takes 4 and 5. Inserting a size in the middle would shift the later
    // fonts.
    for (int size : kSizes) {
        render->AddFont("微软雅黑", size, FALSE, FALSE, FALSE);
        render->AddFont("微软雅黑", size, TRUE, FALSE, FALSE);
    }
}

BOOL CPelloranApp::InitInstance()
{
    // No ActiveX control is hosted by this framework, so there is no containment to enable.
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&GdiplusToken, &input, NULL);
    RunShell(ShellPaths::Product(os::ProgramFolder()));
    return FALSE;
}

int CPelloranApp::ExitInstance()
{
    // The token is still 0 if GDI+ did not start; clearing it afterwards keeps a second call from
    // shutting down twice.
    if (GdiplusToken)
        Gdiplus::GdiplusShutdown(GdiplusToken);
    GdiplusToken = 0;
    return 0;
}

void CPelloranApp::SetSkippedLogin()
{
    Rights = UserRights::All();
    UserName = "Admin";
}

void CPelloranApp::SettleProductTitle()
{
    ProductTitle = GlobalPara().English() ? "Ondaro" : "欢迎使用Ondaro";
}

void CPelloranApp::RunShell(const ShellPaths& paths)
{
    // Stored first, because the file locations below are built from it.
    Paths = paths;
    Settings.Load(Paths.Program(ShellPaths::kInstallSettings));
    if (LoginSkip::Check(Paths.Work(ShellPaths::kLoginBin), Settings)) {
        GlobalPara().Load(Paths.Work(ShellPaths::kGlobalPara));
        SetSkippedLogin();
        LoginSkip::LogSkip(Paths.Work(ShellPaths::kMsgLog));
    } else {
        CLogin login;
        if (login.DoModal() != IDOK)
            return;  // cancelled: nothing else runs, no file is touched
    }
    // Reads the English flag, so it must follow the load of the global parameters.
    SettleProductTitle();
    {
        // Must come before the launcher, which takes an instance number of its own.
        SystemInstanceProbe probe;
        InstanceCounter(Paths.CounterFile).ResetWhenAlone(probe, GlobalPara().English());
    }
    // Static, so the object behind the pointer given to the launcher class outlives the launcher.
    static CProgramWindows windows;
    CPelloranDlg::SetWindowMaker(&windows);
    CPelloranDlg launcher;
    m_pMainWnd = &launcher;
    launcher.DoModal();
    m_pMainWnd = NULL;
}
