/*
 * Moves whole files to and from memory in binary mode, so no line-end translation changes the
 * bytes; a path that cannot be opened for writing is left without a report.
 */
#include "tests/charts/chartstest.h"

#include <cstdio>

namespace chartstest {

void WriteBytes(const std::string& path, const std::string& bytes)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

// An empty result stands for an empty file as well as for one that could not be opened.
std::vector<uint8_t> ReadBytes(const std::string& path)
{
    std::vector<uint8_t> bytes;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return bytes;
    uint8_t buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    fclose(f);
    return bytes;
}

}  // namespace chartstest
