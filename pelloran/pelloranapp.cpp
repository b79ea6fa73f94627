#include "pelloranapp.h"

#include "resource.h"

CPelloranApp theApp;

CPelloranApp::CPelloranApp() {}

BOOL CPelloranApp::InitInstance()
{
    CDialog placeholder(IDD_PLACEHOLDER);
    m_pMainWnd = &placeholder;
    placeholder.DoModal();
    // The program ends when its start-up window closes; the framework's message loop never runs.
    return FALSE;
}

int CPelloranApp::ExitInstance()
{
    return 0;
}
