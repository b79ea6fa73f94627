#pragma once
// The 26 modules of customer layout 1 (8 cells each): the 14 signal names of every module and what the
// module page (CCustomizeDlg_1_1) shows of them: raw stored values, no factor, offset or format, the
// deviation of each cell from the module's average, and the texts of the module table. Window-free; the
// page scans once a second (timer 0, GUI thread).
//
// The scan walks the signal table once under the engine's lock and looks every name up in a map built
// with the names (the page does not search the table once per name). When the table holds a name twice,
// the later record wins, as a walk in table order gives.
#include <cstdint>
#include <string>
#include <unordered_map>

class CChannelManager;

enum {
    kLayout1Modules = 26,
    kLayout1Cells = 8,
    kLayout1NamesPerModule = 14,
    kLayout1NameSize = 32,
    kLayout1TableRows = 10   // Cell 1 to Cell 8, 模组总压, 模组温度
};

struct Layout1ModuleNames {
    char cells[kLayout1Cells][kLayout1NameSize];  // "电池%d %d#" (cell, module)
    char moduleVoltage[kLayout1NameSize];         // "模组电压 %d#"
    char temperature[kLayout1NameSize];           // "温度1 %d#"
    char balance[3][kLayout1NameSize];            // "均衡状态1 %d#" to "均衡状态3 %d#"
    char average[kLayout1NameSize];               // "平均电压 %d#"
};

struct Layout1ModuleRecord {
    uint16_t cells[kLayout1Cells];
    uint16_t totalVoltage;
    int8_t temperature;
    uint8_t balanceInput;
    uint8_t balanceOutput;
    uint8_t balanceInternal;
    uint8_t communication;            // no signal feeds it
    uint16_t average;
    int16_t deviations[kLayout1Cells];  // average − cell, in 16 bits
    uint8_t overVoltage[kLayout1Cells];   // no signal feeds these three
    uint8_t underVoltage[kLayout1Cells];
    uint8_t balancing[kLayout1Cells];
};

class CLayout1Modules {
public:
    CLayout1Modules();

    // Stores every matching signal's raw value into its module's record, then the deviations.
    void Scan(CChannelManager* engine);

    // Module table text: row 0 to 9, module 0 to 25 ("%d"; the temperature signed).
    std::string TableText(int row, int module) const;

    Layout1ModuleNames Names[kLayout1Modules];
    Layout1ModuleRecord Records[kLayout1Modules];

private:
    // Which field a name feeds: module and slot (0-7 cells, 8 module voltage, 9 temperature, 10-12 balance
    // states, 13 average).
    struct Target {
        uint8_t module;
        uint8_t slot;
    };
    void Store(const Target& target, uint32_t raw);

    std::unordered_map<std::string, Target> m_targets;
};
