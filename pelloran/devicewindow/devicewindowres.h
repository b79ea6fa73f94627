#pragma once
// Resource and command ids of the device window and its panels (res/devicewindow.rc).

// Device window: template, tab control, the two hidden command buttons, accelerators, tool bar.
#define IDD_SERVER_DIALOG 110
#define IDC_SERVER_TAB 279
#define IDC_START_EDITING_BUTTON 430   // hidden "启动编辑", also Ctrl+W
#define IDC_OBTAIN_STATE_BUTTON 432    // hidden "1", titled "获取状态" by the set-up
#define IDC_START_EDITING_ITEM 264     // command of the editing toggle (no such item in the template)
#define IDR_SERVER_ACCEL 276
#define IDR_SERVER_TOOLBAR 284
#define IDC_SERVER_STATUSBAR 1100
#define IDW_SERVER_TOOLBAR 0xE800      // the framework's standard tool-bar id
#define IDB_SERVER_BACKGROUND 338
#define IDB_TOOLBAR_BACKGROUND 339     // 1378 x 40

// Tool-bar commands, by button bit.
#define ID_TOOL_OBTAIN_STATE 32821
#define ID_TOOL_START_EDITING 32822
#define ID_TOOL_QUERY_ALARM 32823
#define ID_TOOL_RELAY_CONTROL 32824
#define ID_TOOL_PAGE_PASSWORD 32825
#define ID_TOOL_CHART 32826
#define ID_TOOL_DCS 40011
#define ID_TOOL_BARCODE 40012
#define ID_TOOL_SIMULATE_MASTER 40010
#define ID_TOOL_TRIGGER_SAVE 40013
#define ID_TOOL_DTU_RESET 40014
#define ID_TOOL_SAVE_CELL_INFO 40015
#define ID_TOOL_VIEW_SPEED 40016

// Tool-bar icons, by button bit (bits 9 and 11 share one).
#define IDI_TOOL_OBTAIN_STATE 122
#define IDI_TOOL_START_EDITING 300
#define IDI_TOOL_QUERY_ALARM 295
#define IDI_TOOL_RELAY_CONTROL 301
#define IDI_TOOL_PAGE_PASSWORD 304
#define IDI_TOOL_CHART 305
#define IDI_TOOL_DCS 323
#define IDI_TOOL_BARCODE 312
#define IDI_TOOL_SIMULATE_MASTER 326
#define IDI_TOOL_SAVE 349
#define IDI_TOOL_DTU_RESET 353
#define IDI_TOOL_VIEW_SPEED 359

// Alarm viewer.
#define IDD_ALARM_DIALOG 501
#define IDC_ALARM_LIST 3382
#define IDC_ALARM_CLEAR 574
#define IDC_ALARM_REFRESH 575
#define IDB_ALARM_BACKGROUND 119       // the bitmap the upgrade window draws too (res/tools.rc)
