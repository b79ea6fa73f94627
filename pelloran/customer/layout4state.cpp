/*
 * Turns the choices the layout-4 pages share into engine writes. Selections and cell commands are
 * plain byte arrays that nothing here sends by itself: values reach the engine when an Apply call
 * or SwitchRequests builds the signal and channel names and writes them under the engine's lock.
 * The balance values are rewritten from the arrays on each call, while the request channels are
 * written only after the flag has changed.
 */
#include "pelloran/customer/layout4state.h"

#include <cstdio>
#include <cstring>

#include "pelloran/customer/customerchannels.h"
#include "pelloran/engine/channelmanager.h"

namespace {

const char* const kRequests[6] = {"M2S_Sys_Sch_Req",        "M2S_Sys_Temp_Req",   "M2S_Sys_Detail_Req",
                                  "M2S_Sys_AlarmFault_Req", "M2S_Sys_Alarm1_Req", "M2S_Sys_Alarm2_Req"};

}  // namespace

CLayout4State::CLayout4State()
{
    memset(selections, kStop, sizeof selections);
    memset(cellCommands, 0, sizeof cellCommands);
}

void CLayout4State::ResetForOverview()
{
    modules.Reset();
    memset(selections, kStop, sizeof selections);
    memset(cellCommands, 3, sizeof cellCommands);
}

void CLayout4State::ClearCellCommands()
{
    memset(cellCommands, 0, sizeof cellCommands);
}

const char* CLayout4State::RequestChannel(int k)
{
    return k >= 0 && k < 6 ? kRequests[k] : "";
}

bool CLayout4State::SwitchRequests(CChannelManager* engine)
{
    // Anything but 1 counts as off, so a change from 0 to 2 writes nothing. The stored -1 equals
    // neither flag, which makes the first call with an engine write.
    const int flag = m_simulatedMaster == 1 ? 1 : 0;
    if (flag == m_requestsWritten || !engine)
        return false;
    os::LockHolder hold(engine->lock);
    for (const char* name : kRequests)
        CCustomerChannels::SetSendEnable(engine, name, (uint8_t)flag);
    // Recorded only after the write: a call without an engine leaves the change pending for the
    // next one.
    m_requestsWritten = flag;
    return true;
}

void CLayout4State::ApplyBalanceControl(CChannelManager* engine)
{
    if (!engine)
        return;
    bool groups[3] = {false, false, false};
    os::LockHolder hold(engine->lock);
    for (int i = 0; i < kLayout4Modules; ++i) {
        const uint8_t s = selections[i];
        // Values above 2, such as kNoSelection, leave the module's signal as it is and do not
        // switch on its group.
        if (s > kStop)
            continue;
        // Index 40 is module 0xA8 and falls in group 1, which M2S_Sys_PackCtrl2 carries.
        groups[i / 32] = true;
        char name[32];
        snprintf(name, sizeof name, "Pack_Bal_Ctrl_%X", kLayout4FirstModule + i);
        const int found = engine->FindSignal(name);
        if (found >= 0)
            CCustomerChannels::StoreLowByte(engine->signals[found], s == kCharge ? 1 : s == kDischarge ? 2 : 0);
    }
    const char* const controls[3] = {"M2S_Sys_PackCtrl1", "M2S_Sys_PackCtrl2", "M2S_Sys_PackCtrl3"};
    for (int g = 0; g < 3; ++g)
        if (groups[g])
            CCustomerChannels::SetSendEnable(engine, controls[g], 1);
}

bool CLayout4State::ApplyCellBalance(CChannelManager* engine, int i)
{
    if (i < 0 || i >= kLayout4Modules)
        return false;
    bool active = false;
    // Any nonzero byte counts, also the 3 that ResetForOverview leaves, so a module is switched
    // off only after its commands were cleared to 0.
    for (int k = 0; k < kLayout4Cells; ++k)
        active = active || cellCommands[i][k] != 0;
    if (!engine)
        return active;
    const unsigned m = kLayout4FirstModule + i;
    char balance[64], command[64], force[64], cell[64];
    snprintf(balance, sizeof balance, "均衡控制_%X", m);
    snprintf(command, sizeof command, "下发控制使能开关_%X", m);
    snprintf(force, sizeof force, "M%X_C_强制IO&Boot", m);
    os::LockHolder hold(engine->lock);
    CCustomerChannels::SetSendEnable(engine, balance, active ? 1 : 0);
    CCustomerChannels::SetSendEnable(engine, command, active ? 1 : 0);
    // Written even when no cell is commanded, so that zeros replace the earlier commands.
    for (int k = 0; k < kLayout4Cells; ++k) {
        snprintf(cell, sizeof cell, "M%X_C_Balance%d", m, k + 1);
        CCustomerChannels::WriteByte(engine, balance, cell, cellCommands[i][k]);
    }
    CCustomerChannels::WriteByte(engine, command, force, 0x4E);
    return active;
}
