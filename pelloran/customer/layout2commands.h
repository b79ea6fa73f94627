#pragma once
// CLayout2Commands: what the layout-2 page's balancing and simulated-master controls write into the
// device window's channel table (names of the module at `address`, signals of module number `number`).
// No acknowledgement: the values stay and the channel engine sends them every period. Each call takes
// the engine's lock. GUI thread; window-free.
#include <cstdint>

class CChannelManager;

class CLayout2Commands {
public:
    // Forced balancing of cell k (1-8): "均衡控制_%X" on with "M%d_C_Balance%d" = 1 and the command frame
    // "下发控制使能开关_%X" on with "M%d_C_强制IO&Boot" = 0x4E; off writes 0 to the cell's signal only.
    static void ForcedBalance(CChannelManager* engine, unsigned address, int number, int cell, bool on);
    // Pack balancing of a module (0 none, 1 input, 2 output) in "Pack_Bal_Ctrl_%X" of its TESTSEND
    // channel, which is switched on.
    static void PackBalance(CChannelManager* engine, unsigned address, uint8_t value);
    // The TESTSEND channel that carries a module's pack balancing: TESTSEND4 for 0x80-0x9F, TESTSEND5 for
    // 0xA0-0xBF, TESTSEND6 for 0xC0-0xDF (empty outside).
    static const char* PackChannel(unsigned address);
    // Simulated master: off disables TESTSEND1 to TESTSEND6; on enables TESTSEND1 to TESTSEND3.
    static void SimulatedMaster(CChannelManager* engine, bool on);
};
