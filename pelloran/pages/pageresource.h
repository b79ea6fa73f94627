#pragma once
// Resource ids of the standard pages and the tab display window (res/pages.rc, written by
// scripts/make-pages-rc): the TAB page (111), the main page (112), the display page (104), the control
// page (103), the tab display window (515) and its page (516). The pools of controls stand in blocks of
// consecutive ids; the pages address them by position.

#define IDD_SERVERVIEWTAB1 111
#define IDD_SERVERVIEWTAB2 112
#define IDD_SERVERVIEWTAB2_1 104
#define IDD_SERVERVIEWTAB3 103
#define IDD_TABCONFIG 515
#define IDD_TABCONFIGVIEW 516

// TAB page: 40 report lists and 40 check boxes, paired by list number.
#define IDC_TAB_LIST0 1500
#define IDC_TAB_CHECK0 1540

// Main page.
#define IDC_MAIN_GROUP0 1200       // 8 view-group frames
#define IDC_MAIN_LABEL0 1210       // 40 item labels
#define IDC_MAIN_VALUE0 1250       // 40 item values
#define IDC_MAIN_ALARMGROUP0 1300  // 20 alarm-group frames
#define IDC_MAIN_ALARMNAME0 1320   // 80 alarm names
#define IDC_MAIN_INDICATOR0 1400   // 80 alarm indicators
#define IDC_MAIN_NOALARM0 1480     // 4 no-alarm texts
#define IDC_MAIN_ARROW1 262        // ARROW1 to ARROW6: 262 to 267
#define IDC_MAIN_RTC_TIME 3363
#define IDC_MAIN_RTC_LABEL 3364
#define IDC_MAIN_SET_RTC 574
#define IDC_MAIN_PICTURE 3411
#define IDC_MAIN_BATTERY 3399
#define IDC_MAIN_SOC 3400
#define IDC_MAIN_VOLTAGE 3402
#define IDC_MAIN_CURRENT 3403

// Display page.
#define IDC_DISPLAY_LABEL0 1600    // 90 labels
#define IDC_DISPLAY_VALUE0 1700    // 90 values
#define IDC_DISPLAY_GROUP0 1790    // 10 group frames

// Control page: 108 value boxes and labels; per group a frame, an update and a set button.
#define IDC_CONTROL_VALUE0 1800
#define IDC_CONTROL_LABEL0 1910

// Tab display window and its page.
#define IDC_TABCONFIG_TITLE 3387
#define IDC_TABCONFIG_STRIP 3563
#define IDC_TABCONFIG_MINIMIZE 3602
#define IDC_TABVIEW_LIST0 2100     // 10 report lists
#define IDC_TABVIEW_CHECK0 2110    // 10 check boxes
#define IDC_TABVIEW_CHECK_ALL 574
#define IDC_TABVIEW_SAVE 575
#define IDC_TABVIEW_CLEAR_ALL 576

// Parameter buttons and their edit fields get ids from 50000 and 50500 at run time; a page handles
// button commands 50000 to 50100.
#define IDC_PARAMETER_BUTTON_FIRST 50000
#define IDC_PARAMETER_BUTTON_LAST 50100
#define IDC_PARAMETER_EDIT_FIRST 50500
