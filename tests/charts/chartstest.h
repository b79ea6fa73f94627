#pragma once
// Helpers of the chart tests: a private temporary folder and whole-file reading and writing.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/tempfolder.h"

namespace chartstest {

class TempFolder : public testsupport::TempFolder {
public:
    TempFolder() : testsupport::TempFolder("charts-") {}
};

void WriteBytes(const std::string& path, const std::string& bytes);
std::vector<uint8_t> ReadBytes(const std::string& path);

}  // namespace chartstest
