/*
 * Gives the numbers by which the C++ code and the resource script name the same dialogs, controls
 * and icons. They are plain macros because the resource compiler reads preprocessor lines but not
 * C++ enums. A control id need only be unique within its own dialog, so numbers recur: 574 is a
 * button in the login, add-user, user-management, page-password and launcher windows. A change
 * here must therefore be checked against the other ids of the same window. The two headers
 * included at the end add the ids of the device tools.
 */
#pragma once
// Resource ids of Pelloran.exe (res/pelloran.rc).

#ifndef AFX_IDS_APP_TITLE
#define AFX_IDS_APP_TITLE 0xE000  // the application's title (framework/afx.h)
#endif

#define IDD_PLACEHOLDER 199        // start-up window until the launcher exists
#define IDC_PLACEHOLDER_TITLE 1000
#define IDC_PLACEHOLDER_SUBTITLE 1001

// Dialog templates.
#define IDD_ABOUTBOX 16
#define IDD_PELLORAN_DIALOG 102
#define IDD_TRANS_MSG 374
#define IDD_PASSWORD 500
#define IDD_PASSWORD_SET 504
#define IDD_LOGIN 510
#define IDD_ADD_USER 511
#define IDD_MODIFY_USER 512

#define IDS_ABOUTBOX 101
// The launcher's IDC_START_STOP is also 128; a resource id and a control id do not clash.
#define IDR_MAINFRAME 128
#define IDI_LOGIN 113
// Windows uses the low four bits of a system-menu command itself, so this id must be a multiple of
// 16 and lie below 0xF000.
#define IDM_ABOUTBOX 0x0010

// Caption buttons made at run time (the close button is IDCANCEL).
#define IDC_BTN_MINIMIZE 3602

// Login dialog.
#define IDC_LOGIN_USER 3848
#define IDC_LOGIN_PASSWORD 3378
#define IDC_LOGIN_BUTTON 3488
#define IDC_LOGIN_ADD_USER 574
#define IDC_LOGIN_MODIFY_USER 575
#define IDC_LOGIN_HIDDEN_EDIT 3487

// Shared static ids of the user and password windows.
#define IDC_STATIC_3622 3622
#define IDC_STATIC_3623 3623
#define IDC_STATIC_3624 3624
#define IDC_STATIC_3625 3625
#define IDC_STATIC_3626 3626
#define IDC_STATIC_3627 3627
#define IDC_STATIC_3628 3628
#define IDC_STATIC_3629 3629
#define IDC_STATIC_3630 3630
#define IDC_STATIC_3631 3631
// The numbers jump from 3631 to 3634, so these ids cannot be walked as one unbroken range.
#define IDC_STATIC_3634 3634
#define IDC_STATIC_3635 3635
#define IDC_STATIC_3636 3636
#define IDC_STATIC_3637 3637
#define IDC_STATIC_3638 3638
#define IDC_STATIC_3639 3639
#define IDC_STATIC_3640 3640

// Add-user window.
#define IDC_ADD_ADMIN_NAME 3489
// The user-management window uses 3490 for IDC_MOD_NAME, so the two windows' ids must not be
// mixed.
#define IDC_ADD_ADMIN_PASSWORD 3490
#define IDC_ADD_NAME 3491
#define IDC_ADD_PASSWORD 3492
#define IDC_ADD_DISPLAY 3493
#define IDC_ADD_CONTROL 3494
#define IDC_ADD_TAB_LOW 3495
// Out of numeric order: 3496, between the low and the high id, belongs to IDC_ADD_OTHER.
#define IDC_ADD_TAB_HIGH 3497
#define IDC_ADD_OTHER 3496
#define IDC_HIDE_CONFIG 3847
#define IDC_ADD_BUTTON 574

// User-management window.
#define IDC_MOD_NAME 3490
#define IDC_MOD_OLD_PASSWORD 3491
#define IDC_MOD_NEW_PASSWORD 3492
#define IDC_MOD_CHANGE_PASSWORD 574
#define IDC_MOD_RIGHTS_NAME 3493
#define IDC_MOD_RIGHTS_PASSWORD 4151
#define IDC_MOD_DISPLAY 3495
#define IDC_MOD_CONTROL 3496
#define IDC_MOD_TAB_LOW 3497
// Here too the number between low and high, 3498, is the OTHER control.
#define IDC_MOD_TAB_HIGH 3499
#define IDC_MOD_OTHER 3498
#define IDC_MOD_CHANGE_RIGHTS 575
#define IDC_MOD_DELETE_NAME 3500
#define IDC_MOD_DELETE_PASSWORD 3501
#define IDC_MOD_DELETE 576

// Page-password prompt and setting window.
#define IDC_PW_PROMPT 3379
#define IDC_PW_EDIT 3378
#define IDC_PW_OK 574
#define IDC_PW_CANCEL 262
#define IDC_PWSET_PAGE 3486
#define IDC_PWSET_OLD 3440
#define IDC_PWSET_NEW 3470
#define IDC_PWSET_BUTTON 3485

// Launcher.
#define IDI_LAUNCHER_BK 311
#define IDC_SRC_CAN 123
#define IDC_SRC_SERIAL 124
#define IDC_SRC_FILE 125
#define IDC_COM_PORT 126
#define IDC_REPLAY_PATH 127
#define IDC_START_STOP 128
// First of 30 consecutive ids, one for each launcher row (kRows): the checks have 129 to 158, the
// addresses 159 to 188 and the show buttons 189 to 218. IDC_BROWSE follows at 219, so more rows
// would run into the ids of other controls.
#define IDC_ROW_CHECK0 129
#define IDC_ROW_ADDRESS0 159
#define IDC_ROW_SHOW0 189
#define IDC_BROWSE 219
#define IDC_SYSTEM 224
#define IDC_BIT_RATE 225
#define IDC_ADAPTER 226
#define IDC_ONLY_ONE 228
#define IDC_SAVE_CYCLE 229
#define IDC_DEVICE_INDEX 230
#define IDC_CAN_CHANNEL 249
#define IDC_EN_CRC 250
#define IDC_START_TOOL 262
#define IDC_START_UPGRADE 574
#define IDC_GROUP_SOURCE 3385
#define IDC_GROUP_SYSTEM 3386
#define IDC_WELCOME 3387
#define IDC_GROUP_TOOL 3388
#define IDC_TOOL 3510
// The forwarding window (IDCANCEL, 2, is its pause-scroll button).
#define IDC_TRANS_CLEAR 3
#define IDC_TRANS_LIST 3382
#define IDC_TRANS_FORWARD 4153
#define IDC_SAVE_MODE 3511
#define IDC_TAB_CONFIG 3532
#define IDC_LBL_SAVE_MODE 3597
#define IDC_VERSION 3601
#define IDC_LBL_SYSTEM 4080
#define IDC_LBL_ADDRESS 4081
#define IDC_LBL_SAVE_CYCLE 4082
#define IDC_LBL_ADAPTER 4083
#define IDC_LBL_BAUD 4084
#define IDC_LBL_INDEX 4085
#define IDC_LBL_TOOL 4086
#define IDC_LBL_MS 4087

// The device tools' windows.
#include "pelloran/tools/toolsresource.h"
#include "pelloran/tools/rtdsresource.h"
