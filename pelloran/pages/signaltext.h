#pragma once
// What the three page families of value texts share (the TAB pages, the main and display pages, the
// control pages each keep their own table: tabvaluetext, viewvaluetext, controlvaluetext): the raw value
// of a signal record at its width, the display-format keywords, base-2 digits, the time form, the bytes
// of STR and PCHAR values, and the strict reading of typed numbers. Window-free; the callers hold the
// engine's lock while they read a record.
#include <cstdint>
#include <string>
#include <vector>

#include "pelloran/engine/channelmanager.h"

namespace signaltext {

bool IsUnsigned(uint32_t type);   // UINT8, UINT16, UINT32
bool IsSigned(uint32_t type);     // INT8, INT16, INT32
bool IsNumeric(uint32_t type);
int WidthBits(uint32_t type);     // 8, 16 or 32
uint32_t WidthMask(uint32_t type);

// Display-format keywords, compared exactly in the two spellings only.
bool IsHex(const SignalRecord& s);   // "HEX", "hex"
bool IsBin(const SignalRecord& s);   // "BIN", "bin"
bool IsTime(const SignalRecord& s);  // "H:M:S-Y/M/D", "h:m:s-y/m/d"

// The raw value at the signal's width: zero-extended for the unsigned types, sign-extended for the signed.
uint32_t RawBits(const SignalRecord& s);
int64_t RawNumber(const SignalRecord& s);
// A bit pattern at a type's width, as that type's number.
int64_t Extend(uint32_t bits, uint32_t type);

// Base-2 digits of `value`; padded with zeros to `digits` (0: no leading zeros, "0" for zero).
std::string Binary(uint32_t value, int digits);

// Seconds since 1970 in local time as "%02d:%02d:%02d-%04d/%02d/%02d" (hour ... day).
std::string TimeText(uint32_t seconds);

// The (last bit - first bit + 1) / 8 bytes of an STR or PCHAR value; empty when they lie outside the
// data area.
std::vector<uint8_t> DataBytes(const CChannelManager& m, const SignalRecord& s);
std::string CharsText(const std::vector<uint8_t>& bytes);  // each byte a character, up to the first zero
std::string HexBytesText(const std::vector<uint8_t>& bytes);  // "%02X " per byte

// The factor-1 numeric form of every page: the physical value truncated toward zero, as the whole number
// it is (not cut to the type's width: a UINT8 temperature with offset -40 and raw 20 shows -20).
std::string WholeText(double physical);

std::string Format(const char* format, ...)
#ifdef __GNUC__
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Strict readings of a typed text: the whole text (blanks around it allowed) must be the number.
bool WholeInteger(const char* text, int base, int64_t* out);  // optional sign; base 16 allows "0x"
bool WholeDecimal(const char* text, double* out);             // decimal point and exponent allowed

// A time text "h:m:s-y/m/d" (split at '/', '-', ':', at most six whole numbers, missing ones 0) as seconds
// since 1970 of that local time; a year of 0 gives 0. False for texts longer than 19 characters and for
// fields that are not a valid date and time.
bool ParseTimeText(const char* text, int64_t* seconds);

// A raw value ready to be stored into a signal record.
struct RawWrite {
    bool bytes = false;           // STR and PCHAR
    uint32_t raw = 0;             // numeric types: the low bits go to the signal's width
    std::vector<uint8_t> data;    // STR and PCHAR: exactly the signal's byte count
};

// Whether a raw value lies in the range of a numeric type.
bool FitsType(int64_t raw, uint32_t type);

// round((v - offset) / factor) when it fits the type; false for factor 0 or a result outside the type.
bool ScaledRaw(double v, double offset, double factor, uint32_t type, int64_t* raw);

// The bytes of an STR text (cut or padded with zero bytes) and of a PCHAR text (hexadecimal numbers one
// after another, each byte the low 8 bits of its number; missing bytes 0).
std::vector<uint8_t> StrBytes(const char* text, uint32_t n);
std::vector<uint8_t> PcharBytes(const char* text, uint32_t n);

// The write of an STR or PCHAR signal's text (any text is one); false for the other types.
bool BytesWrite(const SignalRecord& s, const char* text, RawWrite* out);

// Stores a write into the record (and its data-area bytes). Callers hold the engine's lock.
void Store(CChannelManager& m, SignalRecord& s, const RawWrite& w);

}  // namespace signaltext
