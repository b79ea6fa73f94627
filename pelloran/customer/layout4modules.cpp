/*
 * Maps signal names to fields of the module records. The constructor generates each module's names
 * in Slot order and enters them in a map from name to module and slot. Refresh walks the signal
 * table, and Store uses the slot found to choose the field and its conversion. Totals and
 * deviations are derived after the walk, because cells and averages may stand in any order in the
 * table.
 */
#include "pelloran/customer/layout4modules.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "pelloran/customer/customerchannels.h"
#include "pelloran/engine/channelmanager.h"

namespace {

// A slot is also the index of its name in m_names, so this order must match the order in which the
// constructor writes the names. Store computes cell indices from the blocks of eight, so these
// must stay contiguous.
enum Slot {
    kCellHigh, kCellHighNum, kCellLow, kCellLowNum, kCellArg, kTemp1, kTemp2, kPackBal, kCellBal1, kCellBal2,
    kFault, kAlarm2, kAlarm1,
    kCell1,                                   // 13-20
    kCellFault1 = kCell1 + kLayout4Cells,     // 21-28
    kCellAlarmI1 = kCellFault1 + kLayout4Cells,   // 29-36
    kCellAlarmII1 = kCellAlarmI1 + kLayout4Cells, // 37-44
    kHardVer = kCellAlarmII1 + kLayout4Cells, kDevId, kDevType, kVendor, kSoftVer, kBootVer,
    kParam1,                                  // 51-64
    kHighLimit = kParam1 + kEparaParameters, kLowLimit
};
static_assert(kLowLimit + 1 == kLayout4NamesPerModule, "67 names per module");

// The low byte is taken as signed, the offset added and the result cut towards zero: raw 246 is
// -10, and with an offset of 0.5 the sum -9.5 gives -9.
int8_t Temperature(const SignalRecord& s)
{
    double t = std::trunc((int8_t)(uint8_t)s.value + s.offset);
    // Written as a negated range so that NaN fails it too; converting NaN or a huge value to int
    // would be undefined.
    if (!(t > -1e9 && t < 1e9))
        t = 0;
    return (int8_t)(uint8_t)(int)t;
}

}  // namespace

CLayout4Modules::CLayout4Modules()
{
    Reset();
    const char* const head[] = {"CellHigh", "CellHighNum", "CellLow", "CellLowNum", "CellArg", "Temp1",
                                "Temp2",    "PackBal",     "CellBal1", "CellBal2",  "Fault",   "Alarm2",
                                "Alarm1"};
    const char* const cellPatterns[] = {"Cell%d", "Cell%d_Fault", "Cell%d_AlarmI", "Cell%d_AlarmII"};
    const char* const tail[] = {"S_HardVer", "S_DevID", "S_DevType", "S_vendor", "S_SoftVer", "S_BootVer"};
    char name[64], part[32];
    for (int i = 0; i < kLayout4Modules; ++i) {
        // Module 0 is 0x80 and gives "M80_..."; module 95 is 0xDF and gives "MDF_...".
        const unsigned m = kLayout4FirstModule + i;
        int s = 0;
        for (const char* h : head) {
            snprintf(name, sizeof name, "M%X_%s", m, h);
            m_names[i][s++] = name;
        }
        // Patterns run outside and cells inside, which yields eight consecutive slots per pattern:
        // Cell3_Fault lands at 13 + 8 + 2 = 23.
        for (const char* pattern : cellPatterns) {
            for (int d = 1; d <= kLayout4Cells; ++d) {
                snprintf(part, sizeof part, pattern, d);
                snprintf(name, sizeof name, "M%X_%s", m, part);
                m_names[i][s++] = name;
            }
        }
        for (const char* t : tail) {
            snprintf(name, sizeof name, "M%X_%s", m, t);
            m_names[i][s++] = name;
        }
        for (int p = 0; p < kEparaParameters; ++p) {
            snprintf(name, sizeof name, "M%X_S_%s", m, CEparaSend::Suffix(p));
            m_names[i][s++] = name;
        }
        snprintf(name, sizeof name, "M%X_BalanceHighLimit", m);
        m_names[i][s++] = name;
        snprintf(name, sizeof name, "M%X_BalanceLowLimit", m);
        m_names[i][s++] = name;
        // The keys are views, so they are entered only once the module's names are final; changing
        // a name afterwards would leave its key dangling or wrong.
        for (int k = 0; k < kLayout4NamesPerModule; ++k)
            m_targets.emplace(m_names[i][k], Target{(uint8_t)i, (uint8_t)k});
    }
}

void CLayout4Modules::Reset()
{
    // This sets bytes, not fields: a 16-bit field reads 0x0101 = 257 until a signal is stored.
    memset(records, 1, sizeof records);
}

void CLayout4Modules::Store(CChannelManager* engine, const SignalRecord& s, const Target& target)
{
    Layout4ModuleRecord& r = records[target.module];
    const uint32_t raw = s.value;
    const int slot = target.slot;
    if (slot >= kCell1 && slot < kCellFault1) {
        const int k = slot - kCell1;
        r.cells[k] = (uint16_t)raw;
        // kDevId sets communication as well, so whichever of the two signals stands later in the
        // table decides.
        if (k == 0)
            r.communication = r.cells[0] != 0;
        return;
    }
    if (slot >= kCellFault1 && slot < kHardVer) {
        // Slot 31 gives 10 / 8 = 1 and 10 % 8 = 2, that is cellAlarm1[2]. The order of fields must
        // follow the order of the slot blocks.
        const int group = (slot - kCellFault1) / kLayout4Cells, k = (slot - kCellFault1) % kLayout4Cells;
        uint16_t* fields[3] = {r.cellFaults, r.cellAlarm1, r.cellAlarm2};
        fields[group][k] = (uint8_t)raw;
        return;
    }
    if (slot >= kParam1 && slot < kHighLimit) {
        r.parameters[slot - kParam1] = raw;
        return;
    }
    switch (slot) {
    case kCellHigh: r.cellHigh = (uint16_t)raw; break;
    case kCellHighNum: r.cellHighNumber = (uint8_t)raw; break;
    case kCellLow: r.cellLow = (uint16_t)raw; break;
    case kCellLowNum: r.cellLowNumber = (uint8_t)raw; break;
    case kCellArg: r.average = (uint16_t)raw; break;
    case kTemp1: r.temperature1 = Temperature(s); break;
    case kTemp2: r.temperature2 = Temperature(s); break;
    case kPackBal:
        r.packBalance = (uint8_t)raw;
        // 0 clears both flags, 1 means charging and 2 discharging; a larger value leaves the flags
        // as they were.
        if (r.packBalance <= 2) {
            r.charging = r.packBalance == 1;
            r.discharging = r.packBalance == 2;
        }
        break;
    case kCellBal1:
    case kCellBal2: {
        const uint8_t b = (uint8_t)raw;
        const int base = slot == kCellBal1 ? 0 : 4;
        (slot == kCellBal1 ? r.cellBalanceByte1 : r.cellBalanceByte2) = b;
        // Two bits per cell, lowest first: 0x24 gives 0, 1, 2, 0. The second byte fills cells 4 to
        // 7.
        for (int i = 0; i < 4; ++i)
            r.cellBalance[base + i] = (uint8_t)((b >> (2 * i)) & 3);
        break;
    }
    case kFault: r.fault = (uint8_t)raw; break;
    case kAlarm2: r.alarm2 = (uint8_t)raw; break;
    case kAlarm1: r.alarm1 = (uint8_t)raw; break;
    case kHardVer: r.hardwareVersion = (uint16_t)raw; break;
    case kDevId:
        r.deviceId = raw;
        r.communication = raw != 0;
        break;
    case kDevType: r.deviceType = (uint8_t)raw; break;
    case kVendor: {
        // Clearing first pads a short text with zeros. Four bytes fill the field without a
        // terminator, so it must be read with a length.
        memset(r.vendor, 0, sizeof r.vendor);
        const std::string bytes = CCustomerChannels::TextBytes(engine, s, sizeof r.vendor);
        memcpy(r.vendor, bytes.data(), bytes.size());
        break;
    }
    case kSoftVer: r.softwareVersion = (uint16_t)raw; break;
    case kBootVer: r.bootVersion = (uint8_t)raw; break;
    case kHighLimit: r.balanceHighLimit = (uint16_t)raw; break;
    case kLowLimit: r.balanceLowLimit = (uint16_t)raw; break;
    default: break;
    }
}

void CLayout4Modules::Refresh(CChannelManager* engine)
{
    if (engine) {
        // Names and values are read where they stand in the table, so the lock has to cover the
        // whole walk.
        os::LockHolder hold(engine->lock);
        for (uint32_t i = 0; i < engine->signalCount; ++i) {
            const SignalRecord& s = engine->signals[i];
            if (s.name[0] != 'M' || !isxdigit((unsigned char)s.name[1]))
                continue;
            // strnlen bounds the view by the field's size, so a name that fills it needs no
            // terminator.
            auto found = m_targets.find(std::string_view(s.name, strnlen(s.name, sizeof s.name)));
            if (found != m_targets.end())
                Store(engine, s, found->second);
        }
    }
    // This also runs with a null engine, on the values already held.
    for (Layout4ModuleRecord& r : records) {
        uint16_t total = 0;
        for (int k = 0; k < kLayout4Cells; ++k) {
            total = (uint16_t)(total + r.cells[k]);
            // A cell of 3290 with an average of 3300 gives -10. Like the total, the result wraps
            // at 16 bits.
            r.deviations[k] = (int16_t)(uint16_t)((int16_t)r.cells[k] - (int16_t)r.average);
        }
        r.totalVoltage = total;
    }
}
