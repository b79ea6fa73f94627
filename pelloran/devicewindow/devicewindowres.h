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

// Relay panel: the hidden group box; switches and captions are made at run time (relaycontrol.h).
#define IDD_RELAY_CONTROL 502
#define IDC_RELAY_GROUP 3388
#define IDC_RELAY_MINIMIZE 3602

// Bar-code check.
#define IDD_BARCODE 521
#define IDC_BARCODE_LINK 262
#define IDC_BARCODE_SET 574
#define IDC_BARCODE_PARSED_DATE 3605    // 3605 to 3608: date, serial number, battery number, supplier
#define IDC_BARCODE_PARSED_SERIAL 3606
#define IDC_BARCODE_PARSED_BATTERY 3607
#define IDC_BARCODE_PARSED_SUPPLIER 3608
#define IDC_BARCODE_DEVICE_DATE 3609    // 3609 to 3612: the same four as the device reports them
#define IDC_BARCODE_DEVICE_SERIAL 3610
#define IDC_BARCODE_DEVICE_BATTERY 3611
#define IDC_BARCODE_DEVICE_SUPPLIER 3612
#define IDC_BARCODE_CODE 3613
#define IDC_BARCODE_SCAN 3614
#define IDC_BARCODE_PARSED_GROUP 3615
#define IDC_BARCODE_DEVICE_GROUP 3616
#define IDC_BARCODE_TITLE 3617
#define IDC_BARCODE_STATUS 3618
#define IDC_BARCODE_LBL_SCAN 3622
#define IDC_BARCODE_LBL_CODE 3623
#define IDC_BARCODE_LBL_LINK 3624
#define IDC_BARCODE_LBL_PARSED_DATE 3625
#define IDC_BARCODE_LBL_PARSED_SERIAL 3626
#define IDC_BARCODE_LBL_PARSED_SUPPLIER 3627
#define IDC_BARCODE_LBL_DEVICE_DATE 3628
#define IDC_BARCODE_LBL_DEVICE_SERIAL 3629
#define IDC_BARCODE_LBL_DEVICE_SUPPLIER 3634
#define IDC_BARCODE_LBL_STATUS 3635
#define IDC_BARCODE_LBL_PARSED_BATTERY 4041
#define IDC_BARCODE_LBL_DEVICE_BATTERY 4042

// Vehicle-speed estimate: edits 4044 to 4062 and their labels 3622 to 3644 (vehiclespeeddlg.cpp).
#define IDD_VEHICLE_SPEED 751
#define IDC_SPEED_START 574
#define IDC_SPEED_SAVE 575
#define IDC_SPEED_FIRST_EDIT 4044
#define IDC_SPEED_SPEED 4057
#define IDC_SPEED_TORQUE 4058
#define IDC_SPEED_TIME 4059
#define IDC_SPEED_PREVIOUS_SPEED 4060
#define IDC_SPEED_PREVIOUS_TIME 4061
#define IDC_SPEED_TORQUE_NAME 4062
#define IDC_SPEED_TITLE 4063
#define IDC_SPEED_TITLE_VEHICLE 4064
#define IDC_SPEED_TITLE_ROAD 4065
#define IDC_SPEED_TITLE_GENERAL 4066
#define IDC_SPEED_TITLE_VARIABLES 4067
#define IDC_SPEED_GROUP_VEHICLE 3845
#define IDC_SPEED_GROUP_ROAD 4043
#define IDC_SPEED_GROUP_GENERAL 3846
#define IDC_SPEED_GROUP_VARIABLES 3847

// Parameter rule editor.
#define IDD_PARA_RULES 769
#define IDC_RULES_ADD 574
#define IDC_RULES_MODIFY 575
#define IDC_RULES_DELETE 576
#define IDC_RULES_LIST 4077
#define IDC_RULES_NAME 4078
#define IDC_RULES_CHOICE 4079
#define IDC_RULES_VALUE 4080
#define IDC_RULES_LBL_NAME 4096
#define IDC_RULES_LBL_RULE 4097
#define IDC_RULES_LBL_VALUE 4098

// DCS fixture panel: an empty template; its controls come from "res\DCSDLG.xml" (dcsdlg.h names them).
#define IDD_DCS 518
#define IDI_DCS_PANEL 519              // shown while the panel is minimised
