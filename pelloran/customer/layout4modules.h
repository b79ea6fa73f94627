#pragma once
// CLayout4Modules: the module table of customer layout 4: the latest values of the 96 modules 0x80 to
// 0xDF (module index = number - 0x80), filled every 5 s by the overview page from the channel table. 67
// signal names per module ("M80_CellHigh" ... "M80_BalanceLowLimit"); raw stored values, the
// temperatures plus their signal's offset. Fields whose signal the configuration lacks keep their values
// (every byte starts at 1 when the overview is built). Window-free.
//
// The refresh walks the signal table once under the engine's lock and looks each name up in a map built
// with the names; a later record of a name overwrites an earlier one, as a walk in table order does. The
// walk copies nothing: a name is looked up where it stands, and names that cannot be a module's (not
// "M" and a hex digit) are passed over.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "pelloran/customer/eparasend.h"

class CChannelManager;
struct SignalRecord;

enum { kLayout4Modules = 96, kLayout4Cells = 8, kLayout4NamesPerModule = 67, kLayout4FirstModule = 0x80 };

struct Layout4ModuleRecord {
    uint16_t cellHigh;
    uint8_t cellHighNumber;
    uint16_t cellLow;
    uint8_t cellLowNumber;
    uint16_t average;
    int8_t temperature1;
    int8_t temperature2;
    uint8_t packBalance;
    uint8_t cellBalanceByte1;
    uint8_t cellBalanceByte2;
    uint8_t fault;
    uint8_t alarm2;
    uint8_t alarm1;
    uint16_t cells[kLayout4Cells];
    uint16_t totalVoltage;
    uint16_t cellFaults[kLayout4Cells];
    uint16_t cellAlarm1[kLayout4Cells];
    uint16_t cellAlarm2[kLayout4Cells];
    uint8_t cellBalance[kLayout4Cells];
    uint8_t communication;
    uint8_t charging;
    uint8_t discharging;
    int16_t deviations[kLayout4Cells];
    uint16_t hardwareVersion;
    uint32_t deviceId;
    uint8_t deviceType;
    char vendor[4];
    uint16_t softwareVersion;
    uint16_t bootVersion;
    uint32_t parameters[kEparaParameters];
    uint16_t balanceHighLimit;
    uint16_t balanceLowLimit;
};

class CLayout4Modules {
public:
    CLayout4Modules();
    // The name map points into the object's own names.
    CLayout4Modules(const CLayout4Modules&) = delete;
    CLayout4Modules& operator=(const CLayout4Modules&) = delete;

    // Every byte of every record 1 (the overview's start).
    void Reset();
    // Stores every matching signal, then the totals and deviations of all modules.
    void Refresh(CChannelManager* engine);
    // The name of field slot s (0-66) of module i, in the order of the record.
    const std::string& Name(int i, int s) const { return m_names[i][s]; }

    Layout4ModuleRecord records[kLayout4Modules];

private:
    struct Target {
        uint8_t module;
        uint8_t slot;
    };
    void Store(CChannelManager* engine, const SignalRecord& signal, const Target& target);

    std::string m_names[kLayout4Modules][kLayout4NamesPerModule];
    std::unordered_map<std::string_view, Target> m_targets;  // keys are views of m_names
};
