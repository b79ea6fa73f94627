#pragma once
// The three tab pages of customer layout 6 (CCus6_TabDlg_1 statistics, _2 48 cell voltages, _3 24
// temperatures): their labels in both languages and the texts of their value fields, read by signal name.
// Window-free; each tab page refreshes its fields from these once a second (GUI thread).
#include <cstdint>
#include <string>

class CChannelManager;

enum {
    kLayout6StatFields = 15,
    kLayout6Cells = 48,
    kLayout6Points = 24
};

class Layout6TabValues {
public:
    // Statistics page, field i (0 to 14, value ids 4074 to 4088): its Chinese and English label.
    static const char* StatisticsLabel(int i, bool english);
    // The 15 texts of the statistics page: numbers in decimal, differences of the values just read, relays
    // "断开"/"闭合" ("Break"/"Close"), alarm words "%08X".
    static void StatisticsTexts(CChannelManager* engine, bool english, std::string texts[kLayout6StatFields]);

    // Cell k (0 to 47) reads "上报电压%d" with k, shown "%u"; its label counts from 1.
    static std::string CellName(int k);
    static std::string CellLabel(int k, bool english);  // "单体电压%d：" / "CellVoltage%d:"
    static std::string CellText(CChannelManager* engine, int k);
    // Point k (0 to 23) reads "上报温度%d" with k, shown "%d" (signed).
    static std::string PointName(int k);
    static std::string PointLabel(int k, bool english);  // "温度点%d：" / "Temp%d:"
    static std::string PointText(CChannelManager* engine, int k);
};
