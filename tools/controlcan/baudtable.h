#pragma once
// The bit rates an adapter channel can run at: the controller's two timing registers, or the single
// reference value that the E-U adapters take instead.
#include <windows.h>

// Index 0 (1000 kbit/s) to 9 (5 kbit/s) of the pair, or -1 when the pair is not one of the table's.
int BitRateIndexOfTiming(UCHAR timing0, UCHAR timing1);

// The same for a reference value.
int BitRateIndexOfReference(DWORD reference);
