// bench_history convert|cells FOLDER [RECORDS]: 288,000 records of 32 bytes (a time and five fields) turned
// into one workbook of 10 sheets, either by the record-file converter (convert: records file and
// configuration written first, then ConvertRecordFileToXls timed) or by setting the same cells straight
// into the workbook component (cells: values prepared first, then CreateNew, the cells and SaveAs timed).
// Prints one line on standard error: seconds and peak resident memory (standard output gets the converter's
// diagnostic lines). Each mode runs in its own process.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "pelloran/tools/recordfileconverter.h"
#include "pelloran/xls/xlsbook.h"
#include "pelloran/xls/xlsformattable.h"

namespace {

const uint32_t kRecordSize = 32;
const char kConfig[] = "@start\n~32,\n@4,0,3,1,volt,\n@6,0,4,10,current,\n@8,0,5,1,energy,\n"
                       "@12,0,1,1,soc,\n@13,0,2,1,temp,\n@end\n";

double PeakMb()
{
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

uint8_t Byte(uint32_t r, uint32_t b)
{
    return uint8_t(r * 7 + b * 13);
}

std::vector<uint8_t> Records(uint32_t count)
{
    std::vector<uint8_t> out(size_t(count) * kRecordSize);
    for (uint32_t r = 0; r < count; ++r) {
        uint8_t* p = &out[size_t(r) * kRecordSize];
        for (uint32_t b = 0; b < kRecordSize; ++b)
            p[b] = Byte(r, b);
        const uint32_t t = 1700000000u + r;
        memcpy(p, &t, 4);  // little-endian, as the conversion reads it ("L")
    }
    return out;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: bench_history convert|cells FOLDER [RECORDS]\n");
        return 2;
    }
    const std::string mode = argv[1], folder = argv[2];
    const uint32_t count = argc > 3 ? uint32_t(atol(argv[3])) : 288000;
    const std::vector<uint8_t> records = Records(count);
    if (mode == "convert") {
        const std::string bin = folder + "/RTDS.bin", config = folder + "/config.txt";
        FILE* f = fopen(bin.c_str(), "wb");
        fwrite(records.data(), 1, records.size(), f);
        fclose(f);
        f = fopen(config.c_str(), "wb");
        fputs(kConfig, f);
        fclose(f);
        char args[5][100] = {};
        snprintf(args[0], 100, "%s/convert.xls", folder.c_str());
        snprintf(args[1], 100, "%s", bin.c_str());
        snprintf(args[2], 100, "%s", config.c_str());
        snprintf(args[3], 100, "T");
        snprintf(args[4], 100, "L");
        const auto start = std::chrono::steady_clock::now();
        const int result = ConvertRecordFileToXls(5, args);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        fprintf(stderr, "convert: %u records in %.2f s (result %d), peak %.0f MB\n", count, seconds, result, PeakMb());
        return result;
    }
    // The same cells, prepared before the clock starts.
    struct Row {
        char time[24];
        int volt, energyLow;
        double current, energy;
        int soc, temp;
    };
    std::vector<Row> rows(count);
    for (uint32_t r = 0; r < count; ++r) {
        const uint8_t* p = &records[size_t(r) * kRecordSize];
        uint32_t t;
        memcpy(&t, p, 4);
        time_t tt = t;
        strftime(rows[r].time, sizeof rows[r].time, "%Y-%m-%d %H:%M:%S", localtime(&tt));
        rows[r].volt = p[4] | p[5] << 8;
        rows[r].current = int16_t(p[6] | p[7] << 8) / 10.0;
        rows[r].energy = double(uint32_t(p[8]) | uint32_t(p[9]) << 8 | uint32_t(p[10]) << 16 | uint32_t(p[11]) << 24);
        rows[r].soc = p[12];
        rows[r].temp = int8_t(p[13]);
    }
    const char* names[] = {"num", "time", "volt", "current", "energy", "soc", "temp"};
    const auto start = std::chrono::steady_clock::now();
    {
        Xls::XlsBook book;
        const int sheets = int((count + 28799) / 28800);
        book.CreateNew(sheets);
        Xls::XlsFormatTable formats(book);
        for (int s = 0; s < sheets; ++s) {
            Xls::XlsSheet* sheet = book.GetSheet(s);
            for (int c = 0; c < 7; ++c)
                sheet->CellAt(0, c)->Set(names[c]);
            for (uint32_t i = 0; i < 28800 && s * 28800u + i < count; ++i) {
                const Row& row = rows[s * 28800u + i];
                const int r = int(i) + 1;
                sheet->CellAt(r, 0)->Set(r);
                sheet->CellAt(r, 1)->Set(row.time);
                sheet->CellAt(r, 2)->Set(row.volt);
                sheet->CellAt(r, 3)->Set(row.current);
                sheet->CellAt(r, 4)->Set(row.energy);
                sheet->CellAt(r, 5)->Set(row.soc);
                sheet->CellAt(r, 6)->Set(row.temp);
            }
        }
        book.SaveAs((folder + "/cells.xls").c_str());
        book.Close();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    fprintf(stderr, "cells: %u rows in %.2f s, peak %.0f MB\n", count, seconds, PeakMb());
    return 0;
}
