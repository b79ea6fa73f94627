/*
 * Turns the flat signal table into per-module records for one pack, and those into texts and
 * colours for display. The constructor fixes the pack's module range and maps each read name to a
 * module and slot. A scan clears the results, stores the matching signals while tracking each
 * module's cell extremes, then summarises totals, deviations and limit flags. The text and colour
 * methods only read what the last scan left, so new limits take effect with the next scan.
 */
#include "pelloran/customer/layout2modules.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "pelloran/customer/customerchannels.h"
#include "pelloran/engine/channelmanager.h"

namespace {

// Slot values index Layout2ModuleNames::read and also choose the field in Store. With 14
// parameters kParam1 is 17, so the high limit is 31 and the low limit 32, which fills the 33 read
// names.
enum Slot {
    kCell1 = 0, kTemp = 8, kPackBal, kCellBal1, kCellBal2, kAverage, kHardVer, kSoftVer, kVendor, kDevId,
    kParam1, kHighLimit = kParam1 + kEparaParameters, kLowLimit
};

}  // namespace

CLayout2Modules::CLayout2Modules(int packSelection)
{
    switch (packSelection) {
    case 1: m_count = 30, m_firstNumber = 13, m_firstAddress = 0x8C; break;
    case 2: m_count = 30, m_firstNumber = 43, m_firstAddress = 0xAA; break;
    default: m_count = 12, m_firstNumber = 1, m_firstAddress = 0x80; break;
    }
    memset(records, 0, sizeof records);
    memset(cellMax, 0, sizeof cellMax);
    memset(cellMin, 0, sizeof cellMin);
    memset(cellMaxIndex, 0, sizeof cellMaxIndex);
    memset(cellMinIndex, 0, sizeof cellMinIndex);
    char name[64];
    for (int j = 0; j < m_count; ++j) {
        const int n = Number(j);
        Layout2ModuleNames& t = names[j];
        for (int k = 0; k < kLayout2Cells; ++k) {
            snprintf(name, sizeof name, "M%d_Cell%d", n, k + 1);
            t.read[kCell1 + k] = name;
        }
        // Same order as the slots from kTemp to kDevId; moving an entry would send its signal to
        // another field.
        const char* const tail[] = {"Temp1", "PackBal", "CellBal1", "CellBal2", "CellArg", "S_HardVer",
                                    "S_SoftVer", "S_vendor", "S_DevID"};
        for (int i = 0; i < 9; ++i) {
            snprintf(name, sizeof name, "M%d_%s", n, tail[i]);
            t.read[kTemp + i] = name;
        }
        for (int p = 0; p < kEparaParameters; ++p) {
            snprintf(name, sizeof name, "M%d_S_%s", n, CEparaSend::Suffix(p));
            t.read[kParam1 + p] = name;
            snprintf(name, sizeof name, "M%d_C_%s", n, CEparaSend::Suffix(p));
            t.control[p] = name;
        }
        snprintf(name, sizeof name, "M%d_BalanceHighLimit", n);
        t.read[kHighLimit] = name;
        snprintf(name, sizeof name, "M%d_BalanceLowLimit", n);
        t.read[kLowLimit] = name;
        // Only the read names enter the map, so a scan passes over the control names.
        for (int s = 0; s < kLayout2ReadNames; ++s)
            m_targets.emplace(t.read[s], Target{(uint8_t)j, (uint8_t)s});
    }
}

std::string CLayout2Modules::Prefix(int j) const
{
    char text[16];
    snprintf(text, sizeof text, "M%d", Number(j));
    return text;
}

void CLayout2Modules::Store(CChannelManager* engine, const SignalRecord& s, const Target& target)
{
    const int j = target.module;
    Layout2ModuleRecord& r = records[j];
    const uint32_t raw = s.value;
    if (target.slot < kTemp) {
        const int k = target.slot;
        const uint16_t v = (uint16_t)raw;
        r.cells[k] = v;
        // Cell 1 seeds both extremes with its own value, so it has to come ahead of the module's
        // other cells in the signal table.
        if (k == 0)
            cellMax[j] = cellMin[j] = v;
        if (v > cellMax[j]) {
            cellMax[j] = v;
            cellMaxIndex[j] = (uint8_t)k;
        }
        // Inclusive here but strict above: equal highs keep the first cell, equal lows take the
        // last. Cells 3300, 3310, 3310, 3290, 3290 give a maximum index of 1 and a minimum index
        // of 4.
        if (v <= cellMin[j]) {
            cellMin[j] = v;
            cellMinIndex[j] = (uint8_t)k;
        }
        return;
    }
    switch (target.slot) {
    case kTemp: {
        // The low byte is taken as signed before the offset is added, and any fraction is dropped
        // towards zero: raw 0x41 with offset -40 gives 25.
        double t = std::trunc((int8_t)(uint8_t)raw + s.offset);
        // Written as a negated range test so that NaN fails it too and becomes 0; converting NaN
        // or a double too large for int would be undefined.
        if (!(t > -1e9 && t < 1e9))
            t = 0;
        r.temperature = (int8_t)(uint8_t)(int)t;
        break;
    }
    case kPackBal:
        // A value above 2 changes neither flag.
        if ((uint8_t)raw <= 2) {
            r.balanceInput = (uint8_t)raw == 1;
            r.balanceOutput = (uint8_t)raw == 2;
        }
        break;
    case kCellBal1:
    case kCellBal2: {
        const uint8_t b = (uint8_t)raw;
        const int base = target.slot == kCellBal1 ? 0 : 4;
        // Two bits per cell, lowest pair first: 0x24 in CellBal1 gives cells 1 to 4 the states 0,
        // 1, 2, 0.
        for (int i = 0; i < 4; ++i)
            r.cellBalance[base + i] = (uint8_t)((b >> (2 * i)) & 3);
        break;
    }
    case kAverage: r.average = (uint16_t)raw; break;
    case kHardVer: r.hardwareVersion = (uint16_t)raw; break;
    case kSoftVer: r.softwareVersion = (uint16_t)raw; break;
    case kVendor: {
        memset(r.vendor, 0, sizeof r.vendor);
        // The copy below takes as many bytes as come back, so the limit passed here must stay the
        // size of the field.
        const std::string bytes = CCustomerChannels::TextBytes(engine, s, sizeof r.vendor);
        memcpy(r.vendor, bytes.data(), bytes.size());
        break;
    }
    case kDevId: r.deviceId = raw; break;
    case kHighLimit: r.highLimit = (uint16_t)raw; break;
    case kLowLimit: r.lowLimit = (uint16_t)raw; break;
    default: r.parameters[target.slot - kParam1] = raw; break;
    }
}

void CLayout2Modules::Scan(CChannelManager* engine)
{
    // Summarise adds to the totals and sets the balancing flag without ever resetting it, so it
    // relies on records that start from zero in each scan.
    memset(records, 0, sizeof records);
    memset(cellMax, 0, sizeof cellMax);
    memset(cellMin, 0, sizeof cellMin);
    memset(cellMaxIndex, 0, sizeof cellMaxIndex);
    memset(cellMinIndex, 0, sizeof cellMinIndex);
    highestTotal = lowestTotal = 0;
    highestModule = lowestModule = 0;
    dataShown = false;
    if (engine) {
        os::LockHolder hold(engine->lock);
        std::string name;
        for (uint32_t i = 0; i < engine->signalCount; ++i) {
            const SignalRecord& s = engine->signals[i];
            name.assign(s.name, strnlen(s.name, sizeof s.name));
            auto found = m_targets.find(name);
            if (found != m_targets.end())
                Store(engine, s, found->second);
        }
    }
    // Set even with a null engine, when the records are all zero.
    dataShown = true;
    Summarise();
}

void CLayout2Modules::Summarise()
{
    for (int j = 0; j < m_count; ++j) {
        Layout2ModuleRecord& r = records[j];
        for (int k = 0; k < kLayout2Cells; ++k) {
            if (r.cellBalance[k] == 1 || r.cellBalance[k] == 2)
                r.balancing = 1;
            // The sum is kept in 16 bits; eight cells of 3300 give 26400.
            r.totalVoltage = (uint16_t)(r.totalVoltage + r.cells[k]);
            // Cell minus average, the opposite sign to layout 1: 3310 against 3300 gives 10.
            r.deviations[k] = (int16_t)(uint16_t)((int16_t)r.cells[k] - (int16_t)r.average);
            r.overVoltage[k] = m_limits.Over(r.cells[k]);
            r.underVoltage[k] = m_limits.Under(r.cells[k]);
        }
        if (j == 0) {
            highestTotal = lowestTotal = r.totalVoltage;
            highestModule = lowestModule = 0;
        } else {
            // Ties follow the rule for cells: the first module keeps the highest total, the last
            // one takes the lowest.
            if (r.totalVoltage > highestTotal)
                highestTotal = r.totalVoltage, highestModule = (uint8_t)j;
            if (r.totalVoltage <= lowestTotal)
                lowestTotal = r.totalVoltage, lowestModule = (uint8_t)j;
        }
        r.communication = r.totalVoltage > 0;
    }
}

std::string CLayout2Modules::TableText(int row, int j) const
{
    char text[16] = "";
    if (j < 0 || j >= m_count || row < 0 || row >= kLayout2TableRows)
        return text;
    const Layout2ModuleRecord& r = records[j];
    if (row < kLayout2Cells)
        snprintf(text, sizeof text, "%d", (int)r.cells[row]);
    else if (row == 8)
        snprintf(text, sizeof text, "%d", (int)r.totalVoltage);
    else
        snprintf(text, sizeof text, "%d", (int)r.temperature);
    return text;
}

// Rows 0 to 7 compare the cells within module j, row 8 compares module totals across the pack, and
// the temperature row stays white. Green is tested first, so it wins where one index is both
// lowest and highest.
CLayout2Modules::Colour CLayout2Modules::TableColour(int row, int j) const
{
    if (j < 0 || j >= m_count || row < 0 || row > 8)
        return kWhite;
    if (row < kLayout2Cells) {
        if (row == cellMinIndex[j])
            return kGreen;
        return row == cellMaxIndex[j] ? kRed : kWhite;
    }
    if (j == lowestModule)
        return kGreen;
    return j == highestModule ? kRed : kWhite;
}

uint32_t CLayout2Modules::CellTextColour(int j, int k) const
{
    if (!dataShown || j < 0 || j >= m_count)
        return 0;
    // Red is tested first here, the reverse of TableColour.
    if (k == cellMaxIndex[j])
        return 0x0000FF;  // RGB(255, 0, 0)
    return k == cellMinIndex[j] ? 0x15FF15 : 0;  // RGB(21, 255, 21)
}

std::string CLayout2Modules::InfoText(int i, int j) const
{
    char text[32] = "";
    if (j < 0 || j >= m_count)
        return text;
    const Layout2ModuleRecord& r = records[j];
    switch (i) {
    case 0: snprintf(text, sizeof text, "%d", (int)r.totalVoltage); break;
    case 1: snprintf(text, sizeof text, "%d", (int)r.temperature); break;
    case 2: snprintf(text, sizeof text, "%d", (int)cellMax[j] - (int)cellMin[j]); break;
    case 3: snprintf(text, sizeof text, "%X", (unsigned)r.hardwareVersion); break;
    case 4: snprintf(text, sizeof text, "%X", (unsigned)r.softwareVersion); break;
    // The precision ends the read after four bytes, since a full vendor field has no terminator.
    case 5: snprintf(text, sizeof text, "%.4s", r.vendor); break;
    case 6: snprintf(text, sizeof text, "%X", (unsigned)r.deviceId); break;
    case 7: snprintf(text, sizeof text, "%d", (int)r.lowLimit); break;   // beside 均衡上限
    case 8: snprintf(text, sizeof text, "%d", (int)r.highLimit); break;  // beside 均衡下限
    default: break;
    }
    return text;
}
