#pragma once
// Resource ids of the chart windows (res/charts.rc): the real-time curve window (template 513) and the
// history chart pop-up (template 749). The caption buttons' ids are those of every frameless window
// (IDCANCEL for close, 3602 for minimise).

#define IDD_TCHART 513
#define IDD_DATACHART 749

// Real-time curve window.
#define IDC_TCHART_PAUSE 574
#define IDC_TCHART_LY_AUTO 262
#define IDC_TCHART_LY_FIXED 263
#define IDC_TCHART_RY_AUTO 264
#define IDC_TCHART_RY_FIXED 265
#define IDC_TCHART_LBL_CURVE 3371
#define IDC_TCHART_LY_MIN 3581
#define IDC_TCHART_LBL_LY_MIN 3582
#define IDC_TCHART_LBL_LY_MAX 3583
#define IDC_TCHART_LY_MAX 3584
#define IDC_TCHART_SET_CYCLE 3585
#define IDC_TCHART_CYCLE 3586
#define IDC_TCHART_SPAN 3587
#define IDC_TCHART_RY_MIN 3588
#define IDC_TCHART_RY_MAX 3589
#define IDC_TCHART_LBL_CYCLE 3590
#define IDC_TCHART_LBL_RY_MIN 3591
#define IDC_TCHART_LBL_RY_MAX 3592
#define IDC_TCHART_LOCATION 3593
#define IDC_TCHART_LBL_LOCATION 3594
#define IDC_TCHART_RECALL 3595
#define IDC_TCHART_STEP_LEFT 3596
#define IDC_TCHART_STEP_RIGHT 3597
#define IDC_TCHART_CURVE 3598
#define IDC_TCHART_HIDE 3599
#define IDC_TCHART_SHOW 3600
#define IDC_TCHART_MINIMIZE 3602
#define IDC_TCHART_LBL_SPAN 3622

// The chart controls made at run time.
#define IDC_TCHART_CHART 40000
#define IDC_DATACHART_CHART 41003
