#pragma once
// Resource ids of the customer pages (res/customer.rc): dialog templates and the control ids the pages
// bind or create. Control ids are per template.

// Templates.
#define IDD_CUSTOMIZE_1_1 522
#define IDD_CUSTOMIZE_1_2 523
#define IDD_CUSTOMIZE_2_2 526
#define IDD_CUSTOMIZE_3_1 527
#define IDD_CUSTOMIZE_5_1 531
#define IDD_CUSTOMIZE_3_2 532
#define IDD_CUSTOMIZE_6_1 753
#define IDD_CUS6_TAB_1 757
#define IDD_CUS6_TAB_2 761
#define IDD_CUS6_TAB_3 765

// Layout 1 (522): the module table; the page's own controls are made at run time from 5000 on.
#define IDC_CUS1_MODULE_TABLE 4300
#define IDC_CUS1_FIRST_RUNTIME 5000

// Layout 3, pages 1 (527) and 2 (532).
#define IDC_CUS3_BOX_COMBO 4005
#define IDC_CUS3_CMU_COMBO 4006
#define IDC_CUS3_BOX_COMBO_2 4007
#define IDC_CUS3_CMU_COMBO_2 4008
#define IDC_CUS3_VALUE_FIRST 4009   // group value k in edit 4009 + k (k 0 to 23)
#define IDC_CUS3_GROUPBOX 3845
#define IDC_CUS3_LABEL_FIRST 3626   // the label of group value k: 3626 + k, 3648 + k - 21 from k 21 on
#define IDC_CUS3_GRID_0 4310
#define IDC_CUS3_GRID_1 4311

// Layout 5 (531).
#define IDC_CUS5_GRID_V 3819
#define IDC_CUS5_GRID_VT 3820
#define IDC_CUS5_VALUE_FIRST 3821   // group value k in edit 3821 + k (k 0 to 23)
#define IDC_CUS5_GROUPBOX 3845
#define IDC_CUS5_GROUP_COMBO 3846
#define IDC_CUS5_COMBO_LABEL 3847

// Layout 6 overview (753).
#define IDC_CUS6_VOLTAGE_POINTER 574
#define IDC_CUS6_CURRENT_POINTER 575
#define IDC_CUS6_ALARM 576
#define IDC_CUS6_BATTERY_BAR 577
#define IDC_CUS6_VOLTAGE_TEXT 4068
#define IDC_CUS6_CURRENT_TEXT 4069
#define IDC_CUS6_SOC_TEXT 4070
#define IDC_CUS6_TAB 4071
#define IDC_CUS6_CLOCK_TEXT 4072

// Layout 6 tab pages: statistics (757), cell voltages (761), temperatures (765).
#define IDC_CUS6_STAT_VALUE_FIRST 4074   // 4074 to 4088
#define IDC_CUS6_CELL_VALUE_FIRST 4073   // 4073 to 4120
#define IDC_CUS6_CELL_LABEL_FIRST 3700   // 3700 to 3747
#define IDC_CUS6_POINT_LABEL_FIRST 3760  // 3760 to 3783
