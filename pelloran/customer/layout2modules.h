#pragma once
// CLayout2Modules: the modules of customer layout 2's balance and parameter page (CCustomizeDlg_2_1): one
// pack of 12 or 30 modules of 8 cells (pack selection 0 PACK1: modules 1-12 at 0x80-0x8B, 1 PACK2: 13-42
// at 0x8C-0xA9, 2 PACK3: 43-72 at 0xAA-0xC7; any other selection is PACK1), the 33 signal names each
// module's record reads and the 14 control parameter names a send writes, and one scan of the channel
// table into the records with their summaries, extremes and texts. Raw stored values: only the
// temperature adds its signal's offset. Window-free; the page scans once a second on the GUI thread.
//
// The scan walks the signal table once under the engine's lock and looks each name up in a map built
// with the names; when the table holds a name twice the later record wins, as a walk in table order gives.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "pelloran/customer/cellvoltagelimits.h"
#include "pelloran/customer/eparasend.h"

class CChannelManager;

enum {
    kLayout2MaxModules = 30,
    kLayout2Cells = 8,
    kLayout2ReadNames = 33,
    kLayout2TableRows = 10,  // Cell 1 to Cell 8, 模组总压, 模组温度
    kLayout2InfoFields = 9   // 模组电压 ... 均衡下限
};

struct Layout2ModuleNames {
    std::string read[kLayout2ReadNames];          // cells 1-8, Temp1, PackBal, CellBal1/2, CellArg, versions,
                                                  // vendor, DevID, S_2223..S_35365, High/Low limits
    std::string control[kEparaParameters];        // "M%d_C_2223" ... "M%d_C_35365"
};

struct Layout2ModuleRecord {
    uint16_t cells[kLayout2Cells];
    uint16_t totalVoltage;
    int8_t temperature;
    uint8_t balanceInput;
    uint8_t balanceOutput;
    uint8_t balancing;
    uint8_t communication;
    uint16_t average;
    int16_t deviations[kLayout2Cells];
    uint8_t overVoltage[kLayout2Cells];
    uint8_t underVoltage[kLayout2Cells];
    uint8_t cellBalance[kLayout2Cells];
    uint16_t hardwareVersion;
    uint16_t softwareVersion;
    char vendor[4];
    uint32_t deviceId;
    uint32_t parameters[kEparaParameters];
    uint16_t highLimit;
    uint16_t lowLimit;
};

class CLayout2Modules {
public:
    enum Colour { kWhite, kGreen, kRed };

    explicit CLayout2Modules(int packSelection);

    int Count() const { return m_count; }
    int Number(int j) const { return m_firstNumber + j; }       // decimal, in signal names
    unsigned Address(int j) const { return m_firstAddress + j; }  // hexadecimal, in channel names
    std::string Prefix(int j) const;                              // "M13"

    void SetLimits(const CCellVoltageLimits& limits) { m_limits = limits; }

    // Clears the records and extremes, stores every matching signal, then the summaries.
    void Scan(CChannelManager* engine);

    // Module table: text and background of row 0-9, module j ("" and white outside).
    std::string TableText(int row, int j) const;
    Colour TableColour(int row, int j) const;
    // Text colour of the cell panel's field of cell k for module j: red for the highest cell, else
    // green for the lowest, else black (0); black until a scan has run.
    uint32_t CellTextColour(int j, int k) const;
    // Information panel field i of module j: 模组电压, 电容温度, 模块压差, 硬件版本, 软件版本, 厂商编号,
    // 设备ID, then the field beside 均衡上限 (the low-limit signal) and beside 均衡下限 (the high-limit
    // signal), as the device names them.
    std::string InfoText(int i, int j) const;

    Layout2ModuleNames names[kLayout2MaxModules];
    Layout2ModuleRecord records[kLayout2MaxModules];
    uint16_t cellMax[kLayout2MaxModules], cellMin[kLayout2MaxModules];
    uint8_t cellMaxIndex[kLayout2MaxModules], cellMinIndex[kLayout2MaxModules];
    uint16_t highestTotal = 0, lowestTotal = 0;
    uint8_t highestModule = 0, lowestModule = 0;
    bool dataShown = false;

private:
    struct Target {
        uint8_t module;
        uint8_t slot;  // index into Layout2ModuleNames::read
    };
    void Store(CChannelManager* engine, const SignalRecord& signal, const Target& target);
    void Summarise();

    int m_count;
    int m_firstNumber;
    unsigned m_firstAddress;
    CCellVoltageLimits m_limits;
    std::unordered_map<std::string, Target> m_targets;
};
