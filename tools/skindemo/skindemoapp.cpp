// The skin demo program: shows the demo window (see skindemodlg.h). "--check" checks its layout instead
// and gives the result as the exit code.
#include <cstring>

#include "framework/framework.h"
#include "tools/skindemo/skindemodlg.h"

class CSkinDemoApp : public CWinApp {
public:
    CSkinDemoApp() : CWinApp("SkinDemo") {}

    BOOL InitInstance() override
    {
        const bool check = m_lpCmdLine && strstr(m_lpCmdLine, "--check") != NULL;
        CSkinDemoDlg dlg(check);
        dlg.DoModal();
        m_result = check ? dlg.GetCheckResult() : 0;
        return FALSE;
    }
    int ExitInstance() override { return m_result; }

private:
    int m_result = 0;
};

CSkinDemoApp theApp;
