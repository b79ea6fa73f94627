/*
 * Binds the About box's class to its dialog template; CDialog does the rest.
 */
#include "pelloran/shell/aboutdlg.h"

#include "pelloran/resource.h"

IMPLEMENT_DYNAMIC(CAboutDlg, CDialog)

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
