#pragma once
// Resource and control ids of the skin demo.
#define IDD_SKINDEMO 100
#define IDC_DEMO_CLOSE 900
#define IDC_DEMO_MINIMIZE 901
#define IDC_DEMO_FIRST 1001  // buttons of the description: 1001 to 1020
#define IDC_DEMO_LAST 1020
#define IDC_DEMO_LIST 1030   // the report list of the description
#define IDC_DEMO_TABS 1031   // the tab strip of the description
#define IDC_DEMO_GROUP 1032  // the group box around it (made in code)
#define IDM_DEMO_FIRST 2001  // items of the menu button's menu
#define IDM_DEMO_LAST 2003
