/*
 * Turns balancing and simulated-master requests into writes to the channel table. The class keeps
 * no state: the two balancing commands format names from the module's address or number, then
 * enable the channel and write a byte under the engine's lock, while the simulated master only
 * switches channels. A null engine makes each command do nothing.
 */
#include "pelloran/customer/layout2commands.h"

#include <cstdio>

#include "pelloran/customer/customerchannels.h"
#include "pelloran/engine/channelmanager.h"

void CLayout2Commands::ForcedBalance(CChannelManager* engine, unsigned address, int number, int cell, bool on)
{
    if (!engine)
        return;
    char balance[64], command[64], cellSignal[64], force[64];
    snprintf(balance, sizeof balance, "均衡控制_%X", address);
    snprintf(command, sizeof command, "下发控制使能开关_%X", address);
    snprintf(cellSignal, sizeof cellSignal, "M%d_C_Balance%d", number, cell);
    snprintf(force, sizeof force, "M%d_C_强制IO&Boot", number);
    os::LockHolder hold(engine->lock);
    // Switched on for off as well, so that the zero written next is sent.
    CCustomerChannels::SetSendEnable(engine, balance, 1);
    CCustomerChannels::WriteByte(engine, balance, cellSignal, on ? 1 : 0);
    // Off leaves the command channel enabled and its 0x4E in place if an earlier on set them.
    if (on) {
        CCustomerChannels::SetSendEnable(engine, command, 1);
        CCustomerChannels::WriteByte(engine, command, force, 0x4E);
    }
}

const char* CLayout2Commands::PackChannel(unsigned address)
{
    if (address >= 0x80 && address <= 0x9F)
        return "TESTSEND4";
    if (address >= 0xA0 && address <= 0xBF)
        return "TESTSEND5";
    if (address >= 0xC0 && address <= 0xDF)
        return "TESTSEND6";
    return "";
}

void CLayout2Commands::PackBalance(CChannelManager* engine, unsigned address, uint8_t value)
{
    // Address 0xAA gives TESTSEND5 and Pack_Bal_Ctrl_AA; an address outside the three ranges gives
    // an empty name and nothing is written.
    const char* channel = PackChannel(address);
    if (!engine || !*channel)
        return;
    char signal[64];
    snprintf(signal, sizeof signal, "Pack_Bal_Ctrl_%X", address);
    os::LockHolder hold(engine->lock);
    CCustomerChannels::SetSendEnable(engine, channel, 1);
    CCustomerChannels::WriteByte(engine, channel, signal, value);
}

void CLayout2Commands::SimulatedMaster(CChannelManager* engine, bool on)
{
    if (!engine)
        return;
    os::LockHolder hold(engine->lock);
    // Off also stops channels 4 to 6, which PackBalance switches on; on leaves those three as they
    // are.
    for (int i = 1; i <= 6; ++i) {
        char channel[16];
        snprintf(channel, sizeof channel, "TESTSEND%d", i);
        if (!on)
            CCustomerChannels::SetSendEnable(engine, channel, 0);
        else if (i <= 3)
            CCustomerChannels::SetSendEnable(engine, channel, 1);
    }
}
