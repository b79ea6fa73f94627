#pragma once
// Helpers of the page tests: signal records made by hand for the value-text tables, and a small channel
// table whose names the view-manager and page tests look up.
#include <cstdint>
#include <string>

#include "pelloran/engine/channeltable.h"
#include "tests/engine/testutil.h"

namespace pagestest {

// A numeric signal record: type, display format, factor, offset and raw value (its low bytes).
SignalRecord Numeric(uint32_t type, const char* format, double factor, double offset, uint32_t raw);

// The channel configuration of the page tests (tabs, value-text tables, channels of every kind).
std::string Configuration();

// A writable signal record of an engine by name.
SignalRecord& Sig(enginetest::Engine& e, const char* name);
ChannelRecord& Ch(enginetest::Engine& e, const char* name);

}  // namespace pagestest
