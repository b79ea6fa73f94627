// Fuzzes the record-file converter on random records: the first input byte picks the record size (1 to
// 64), the next bytes (up to a zero byte) the fields (offset, type, divisor each one byte), the rest is the
// record file. The workbook is written and the conversion must end without touching memory it does not own.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "pelloran/tools/recordfileconverter.h"

namespace {
std::string g_folder;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_folder = "/tmp/pelloran_recordconverter_fuzz_" + std::to_string((long)getpid());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    size_t at = 0;
    const unsigned recordSize = data[at++] % 65;
    std::string config = "@start\n~" + std::to_string(recordSize) + ",\n";
    while (at + 3 <= size && data[at] != 0 && config.size() < 4000) {
        config += "@" + std::to_string(data[at] % 80) + ",0," + std::to_string(data[at + 1] % 9) + "," +
                  std::to_string(data[at + 2] % 12) + ",f,\n";
        at += 3;
    }
    if (at < size)
        ++at;
    config += "@end\n";
    const std::string configPath = g_folder + ".txt", recordPath = g_folder + ".bin", book = g_folder + ".xls";
    FILE* f = fopen(configPath.c_str(), "wb");
    if (!f)
        return 0;
    fwrite(config.data(), 1, config.size(), f);
    fclose(f);
    f = fopen(recordPath.c_str(), "wb");
    if (!f)
        return 0;
    fwrite(data + at, 1, size - at, f);
    fclose(f);
    char args[5][100] = {};
    snprintf(args[0], 100, "%s", book.c_str());
    snprintf(args[1], 100, "%s", recordPath.c_str());
    snprintf(args[2], 100, "%s", configPath.c_str());
    snprintf(args[3], 100, "%s", size % 2 ? "T" : "N");
    snprintf(args[4], 100, "%s", size % 3 ? "B" : "L");
    ConvertRecordFileToXls(5, args);
    remove(book.c_str());
    remove(recordPath.c_str());
    remove(configPath.c_str());
    return 0;
}
