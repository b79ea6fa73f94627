#pragma once
// Number reading of the configuration readers and of signal texts, with the C library's rules but
// defined results for every input (no overflow trap, same answers on 32-bit Windows and natively).
#include <cstdint>

// atoi rule: leading blanks, optional sign, decimal digits up to the first other character; no digits 0.
// A value beyond 32 bits keeps its low 32 bits.
int32_t AtoiValue(const char* text);

// "%x" rule: leading blanks, optional sign, optional "0x", hexadecimal digits; low 32 bits.
// `digits` (optional) tells whether any digit was read.
uint32_t HexValue(const char* text, bool* digits = nullptr);

// strtol / strtoul rule for a 32-bit long, base 10: out of range gives the nearest limit; strtoul negates
// a value with a minus sign in 32 bits ("-1" is 4294967295).
int32_t Strtol32(const char* text);
uint32_t Strtoul32(const char* text);

// "%lf" rule; false (and `out` unchanged) when the text holds no number.
bool DoubleValue(const char* text, double* out);

// A physical value turned back into raw bits: truncated toward zero, then its low 32 bits
// (NaN gives 0, values beyond 64 bits are clamped first).
uint32_t TruncatedBits(double value);
