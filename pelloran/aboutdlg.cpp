/*
 * An MFC dialog built from the IDD_ABOUTBOX template, with run-time class information.
 */
#include "aboutdlg.h"

#include "resource.h"

IMPLEMENT_DYNAMIC(CAboutDlg, CDialog)

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {}
