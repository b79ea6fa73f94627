#pragma once
// CSignalReaders: a device window's signal readers by name: the first signal of the channel table with
// exactly that name, read at its type's width and signedness (a STR, PCHAR or missing signal gives 0).
// Callers hold the engine's lock or run where nothing else writes the table. Window-free.
#include <cstdint>

class CChannelManager;

class CSignalReaders {
public:
    // The raw value: UINT8, UINT16 zero-extended, INT8, INT16 sign-extended, 32-bit types whole.
    static uint32_t GetSignalInt(const CChannelManager& engine, const char* name);
    // The physical value: the raw value (UINT32 unsigned, INT32 signed) x factor + offset.
    static double GetSignalDouble(const CChannelManager& engine, const char* name);
};
