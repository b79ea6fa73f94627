/*
 * Builds the fourteen signal names of each module and a map from name to module and slot, then
 * fills the module records from the engine's signal table. A scan looks each table entry up in
 * that map and hands the hits to Store, which narrows the raw value into one field. Deviations
 * follow in a second pass, and the table text reads the finished records. Records are cleared at
 * construction only, so a signal that leaves the table keeps its last value.
 */
#include "pelloran/customer/layout1modules.h"

#include <cstdio>
#include <cstring>

#include "pelloran/engine/channelmanager.h"

CLayout1Modules::CLayout1Modules()
{
    memset(Names, 0, sizeof Names);
    memset(Records, 0, sizeof Records);
    for (int m = 0; m < kLayout1Modules; ++m) {
        Layout1ModuleNames& n = Names[m];
        const int number = m + 1;
        for (int k = 0; k < kLayout1Cells; ++k)
            snprintf(n.cells[k], kLayout1NameSize, "电池%d %d#", k + 1, number);
        snprintf(n.moduleVoltage, kLayout1NameSize, "模组电压 %d#", number);
        snprintf(n.temperature, kLayout1NameSize, "温度1 %d#", number);
        for (int b = 0; b < 3; ++b)
            snprintf(n.balance[b], kLayout1NameSize, "均衡状态%d %d#", b + 1, number);
        snprintf(n.average, kLayout1NameSize, "平均电压 %d#", number);

        // The position in this array is the slot number that Store switches on, so the two must
        // change together: index 9 is the temperature, index 13 the average.
        const char* slots[kLayout1NamesPerModule] = {n.cells[0], n.cells[1], n.cells[2], n.cells[3],
                                                     n.cells[4], n.cells[5], n.cells[6], n.cells[7],
                                                     n.moduleVoltage, n.temperature, n.balance[0],
                                                     n.balance[1], n.balance[2], n.average};
        for (int s = 0; s < kLayout1NamesPerModule; ++s)
            m_targets[slots[s]] = Target{(uint8_t)m, (uint8_t)s};
    }
}

void CLayout1Modules::Store(const Target& target, uint32_t raw)
{
    Layout1ModuleRecord& r = Records[target.module];
    if (target.slot < kLayout1Cells) {
        r.cells[target.slot] = (uint16_t)raw;
        return;
    }
    switch (target.slot) {
    case 8: r.totalVoltage = (uint16_t)raw; break;
    // Goes through uint8_t first so that the low byte is read as signed: raw 0xF6 gives -10.
    case 9: r.temperature = (int8_t)(uint8_t)raw; break;
    case 10: r.balanceInput = (uint8_t)raw; break;
    case 11: r.balanceOutput = (uint8_t)raw; break;
    case 12: r.balanceInternal = (uint8_t)raw; break;
    default: r.average = (uint16_t)raw; break;
    }
}

void CLayout1Modules::Scan(CChannelManager* engine)
{
    if (engine) {
        os::LockHolder hold(engine->lock);
        std::string name;
        for (uint32_t i = 0; i < engine->signalCount; ++i) {
            const SignalRecord& s = engine->signals[i];
            // strnlen stops at the end of the array, so a name that fills it without a terminator
            // is still read whole.
            name.assign(s.name, strnlen(s.name, sizeof s.name));
            auto found = m_targets.find(name);
            if (found != m_targets.end())
                Store(found->second, s.value);
        }
    }
    // Runs after the whole walk because the average may stand later in the table than the cells;
    // average 3300 with a cell of 3310 gives -10.
    for (Layout1ModuleRecord& r : Records) {
        for (int k = 0; k < kLayout1Cells; ++k)
            r.deviations[k] = (int16_t)(uint16_t)(r.average - r.cells[k]);
    }
}

std::string CLayout1Modules::TableText(int row, int module) const
{
    char text[16] = "";
    if (module < 0 || module >= kLayout1Modules || row < 0 || row >= kLayout1TableRows)
        return text;
    const Layout1ModuleRecord& r = Records[module];
    if (row < kLayout1Cells)
        snprintf(text, sizeof text, "%d", (int)r.cells[row]);
    else if (row == 8)
        snprintf(text, sizeof text, "%d", (int)r.totalVoltage);
    else
        snprintf(text, sizeof text, "%d", (int)r.temperature);
    return text;
}
