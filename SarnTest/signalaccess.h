#pragma once
// Signal access over the shared channel table of a running Pelloran device window. SarnTest tests a board
// only through these operations: it writes command values, send-enable bytes and valid flags into the
// table, and reads back what Pelloran decodes from the board's frames.
//
// All operations work on SarnTest's one channel manager. A name is looked up by a linear scan in table
// order and the first exact (byte-wise) match is taken; the operations ending in "At" take a zero-based
// index. Nothing here locks: Pelloran and SarnTest's own threads use the table at the same time, each
// access being one byte, one 32-bit word or one run of bytes. Results are false (or 0) for a name that
// matches nothing, an index out of range or a type that does not fit; such a call changes nothing.
//
// Numeric signals (UINT8 to INT32) keep their value in the low 1, 2 or 4 bytes of the value word; byte
// strings (STR, PCHAR) keep (last bit - first bit + 7) / 8 bytes in the data area at the offset their value
// word holds. Byte runs that would lie outside the data area are never touched.
#include <cstdint>

#include "pelloran/engine/channelmanager.h"

// The process's channel manager (attach mode; its own ring of 500 records is never used).
CChannelManager& SarnChannelManager();

// Attaches to the table named by argument 2, laid out by the channel configuration of argument 1, and
// fills its records from that file again. Missing arguments count as empty texts. False when no table of
// that name exists or it is smaller than the layout needs (a running Pelloran with its device window open
// makes it): the manager then holds private tables that nothing ever fills, and the program must not test
// with them.
bool OpenChannelTable(int argc, char** argv);

// Signal values.
bool GetSignalValue(const char* name, uint32_t* value);       // whole value word; valid numeric only
bool GetSignalValueAt(uint32_t index, uint32_t* value);       // type's width, zero-extended; out 0 first
uint8_t GetSignalKind(const char* name);                      // 0 absent, 2 byte string, 1 otherwise
bool SetSignalValue(const char* name, uint32_t value);        // whole word, valid := 1; numeric only
bool SetSignalValueAt(uint32_t index, uint32_t value);
// Byte strings: `capacity` is the size of the caller's buffer; false when the signal's bytes do not fit.
bool GetSignalBytes(const char* name, uint8_t* buffer, uint32_t capacity, uint32_t* length);
bool GetSignalBytesAt(uint32_t index, uint8_t* buffer, uint32_t capacity, uint32_t* length);
// `size` is the number of source bytes; false when it is less than the signal's length.
bool SetSignalBytes(const char* name, const uint8_t* source, uint32_t size);
bool SetSignalBytesAt(uint32_t index, const uint8_t* source, uint32_t size);
bool FindSignal(const char* name, uint32_t* index);
bool SetSignalValid(const char* name, uint8_t flag);
bool SetSignalValidAt(uint32_t index, uint8_t flag);
bool ClearAllSignals();

// Comparisons. The named forms compare whole value words, the indexed forms the type's width; byte
// strings compare their bytes (never equal above 1024 bytes). SignalInRange reads the value at its type's
// width with its sign (UINT32 compares unsigned); SignalInRangeAt compares the whole word as signed.
bool SignalsEqual(const char* nameA, const char* nameB);
bool SignalsEqualAt(uint32_t indexA, uint32_t indexB);
bool SignalInRange(const char* name, int32_t min, int32_t max);
bool SignalInRangeAt(uint32_t index, int32_t min, int32_t max);
// Compares the signals of two valid channels position by position from the given offsets, over `count`
// signals (0: all that remain) or fewer when a channel has fewer. The named form prints the row of the
// first difference.
bool CompareChannels(const char* channelA, const char* channelB, uint32_t offsetA, uint32_t offsetB,
                     uint32_t count);
bool CompareChannelsAt(uint32_t channelA, uint32_t channelB, uint32_t offsetA, uint32_t offsetB, uint32_t count);

// Channels.
bool SetChannelSendEnable(const char* name, uint8_t flag);
bool SetChannelSendEnableAt(uint32_t index, uint8_t flag);
bool SetAllChannelsSendEnable(uint8_t flag);
bool SetChannelValid(const char* name, uint8_t flag);
bool SetChannelValidAt(uint32_t index, uint8_t flag);
bool SetAllChannelsValid(uint8_t flag);
bool ClearChannel(const char* name);                 // valid 0; every signal zeroed and not valid
bool ClearChannelAt(uint32_t index);
bool FillChannel(const char* name, uint32_t value);  // valid 1; every signal set to the value and valid
bool FillChannelAt(uint32_t index, uint32_t value);
uint8_t IsChannelValid(const char* name);            // the valid byte; 0 when absent
uint8_t IsChannelValidAt(uint32_t index);
bool GetChannelFirstSignal(const char* name, uint32_t* index);
bool GetChannelFirstSignalAt(uint32_t channel, uint32_t* index);
bool GetChannelLastSignal(const char* name, uint32_t* index);
bool GetChannelLastSignalAt(uint32_t channel, uint32_t* index);
// last - first + 1; false unless first <= last and last - first is below the signal count.
bool GetChannelSignalCount(const char* name, uint32_t* count);
bool GetChannelSignalCountAt(uint32_t channel, uint32_t* count);

// Waits. Both poll the 32-bit millisecond tick count without sleeping.
void DelayMs(uint32_t ms);           // returns once more than `ms` milliseconds have passed
void WaitUntilElapsed(uint32_t ms);  // returns once IsPeriodElapsed(start, now, ms) holds; 0 at once
