#pragma once
// CPelloranApp: the application object of Pelloran.exe (theApp). For now InitInstance shows the
// start-up placeholder and ends the program when it closes.
#include "framework/framework.h"

class CPelloranApp : public CWinApp {
public:
    CPelloranApp();

    BOOL InitInstance() override;
    int ExitInstance() override;
};

extern CPelloranApp theApp;
