/*
 * Gives the tests' dialogs, controls and strings their numbers, each kind in a range of its own.
 */
#pragma once
// Resource ids of the framework tests (framework_tests.rc).

#define IDD_TEST_MODAL 100
#define IDD_TEST_DDX 101
#define IDD_TEST_MODELESS 102

#define IDC_FINISH 1001
#define IDC_EDIT 1002
#define IDC_LABEL 1003
#define IDC_TEXT 1010
#define IDC_NUMBER 1011
#define IDC_REAL 1012
#define IDC_OWNERDRAW 1013
#define IDC_CHECK 1014
#define IDC_BYTE 1015

#define IDS_TEST_CHINESE 200
#define IDS_TEST_FORMAT 201
