#pragma once
// Resource ids of Pelloran.exe (res/pelloran.rc).

#ifndef AFX_IDS_APP_TITLE
#define AFX_IDS_APP_TITLE 0xE000  // the application's title (framework/afx.h)
#endif

#define IDD_PLACEHOLDER 199        // start-up window until the launcher exists
#define IDC_PLACEHOLDER_TITLE 1000
#define IDC_PLACEHOLDER_SUBTITLE 1001
