#pragma once
// Resource ids of the layout-2 and layout-4 customer pages (res/balancepages.rc): dialog templates and the
// control ids the pages bind, make or place. Control ids are per template.

// Templates.
#define IDD_CUSTOMIZE_2_1 524
#define IDD_CUSTOMIZE_4_1 528
#define IDD_CUSTOMIZE_4_2 529
#define IDD_CUSTOMIZE_4_3 530

// Layout 2, page 1 (524): the module table; the page makes its other controls.
#define IDC_CUS2_MODULE_TABLE 4299
#define IDC_CUS2_GRID_LABEL 4200      // 4200 to 4203: 均衡输入, 均衡输出, 内部均衡, 模组通讯
#define IDC_CUS2_PACK_INPUT 4264
#define IDC_CUS2_PACK_OUTPUT 4266
#define IDC_CUS2_PARAMETER 4310       // 4310 to 4323
#define IDC_CUS2_STOP_UPDATE 4360
#define IDC_CUS2_SEND 4361
#define IDC_CUS2_SIMULATED_MASTER 4365
#define IDC_CUS2_FORCED_BALANCE 4560  // 4560 to 4567, cells 1 to 8
#define IDC_CUS2_MODULE_COMBO 4400
#define IDC_CUS2_FIRST_RUNTIME 5000

// Layout 4, overview (528).
#define IDC_CUS4_LEGEND_BLUE 262      // 262 to 265: blue, yellow, red, green
#define IDC_CUS4_NARROW 574
#define IDC_CUS4_WIDEN 575
#define IDC_CUS4_BALANCE_COMBO 3626   // 3626 + module index (0 to 95)
#define IDC_CUS4_COMBO_LABEL 3722     // 3722 + module index: "80H" ...
#define IDC_CUS4_GROUP 3818
#define IDC_CUS4_SLIDER 3849
#define IDC_CUS4_EXTREME 3850         // 3850 to 3855
#define IDC_CUS4_ROW_LABEL 3856       // 3856 to 3858: 通讯, 充电, 放电
#define IDC_CUS4_EXTREME_LABEL 3870   // 3870 to 3875
#define IDC_CUS4_CHART 41000
#define IDC_CUS4_LAMP 10000           // 10000 + 96 row + module index

// Layout 4, pack status (529).
#define IDC_CUS42_BALANCE_COMBO 3626  // 3626 to 3655
#define IDC_CUS42_EXTREME 3981        // 3981 to 3986
#define IDC_CUS42_LEGEND_GREEN 3987
#define IDC_CUS42_WIDEN 3988
#define IDC_CUS42_NARROW 3989
#define IDC_CUS42_SLIDER 3990
#define IDC_CUS42_LEGEND_BLUE 3991    // 3991 to 3993: blue, yellow, red
#define IDC_CUS42_COMBO_LABEL 3949    // 3949 to 3978
#define IDC_CUS42_BALANCE_GROUP 3997
#define IDC_CUS42_PACK_GROUP 3819
#define IDC_CUS42_PARAMETER_GROUP 3998
#define IDC_CUS42_PACK_COMBO 3880
#define IDC_CUS42_STOP_UPDATE 3878
#define IDC_CUS42_SEND 3879
#define IDC_CUS42_COMMUNICATING 3881
#define IDC_CUS42_SUMMARY 3859        // 3859 to 3863
#define IDC_CUS42_PARAMETER 3890      // 3890 to 3903 (never filled)
#define IDC_CUS42_ROW_LABEL 3930      // 3930 to 3933: 通讯, 充电, 放电, 故障
#define IDC_CUS42_TEXT_LABEL 3934     // 3934 on: the other captions
#define IDC_CUS42_CHART 41001
#define IDC_CUS42_LAMP 10500          // 10500 + 96 row + module index

// Layout 4, module detail (530).
#define IDC_CUS43_DISCHARGE_LAMP 574  // 574 to 581, cells 1 to 8
#define IDC_CUS43_CHARGE_LAMP 582     // 582 to 589
#define IDC_CUS43_MODULE_COMBO 3882
#define IDC_CUS43_GROUP_COMBO 3883
#define IDC_CUS43_THRESHOLD 3884
#define IDC_CUS43_AVERAGE 3885
#define IDC_CUS43_STATUS_GROUP 3886
#define IDC_CUS43_DEVICE_GROUP 3887
#define IDC_CUS43_PARAMETER_GROUP 3820
#define IDC_CUS43_INFO 3889           // 3889 to 3898: 模组电压 ... 厂商编号
#define IDC_CUS43_STOP_UPDATE 3905
#define IDC_CUS43_SEND 3906
#define IDC_CUS43_HIGHEST 3907        // 3907 to 3910: 最高电压, 编号, 最低电压, 编号
#define IDC_CUS43_LEGEND_GREEN 3911   // 3911 to 3914: green, red, yellow, blue
#define IDC_CUS43_COMMUNICATING 3915
#define IDC_CUS43_ALARM2 3919         // 3919 to 3926
#define IDC_CUS43_ALARM1 3927         // 3927 to 3934
#define IDC_CUS43_CELL_COMBO 3935     // 3935 to 3942
#define IDC_CUS43_TEXT_LABEL 3950     // 3950 on: the captions
#define IDC_CUS43_CHART 41002
