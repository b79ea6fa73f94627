// bench_xls [write|read|both] [PATH]: 36,000 rows x 254 columns of numbers (integers in even columns,
// reals with three decimals in odd ones, as the device window's record rows hold them), written with
// SaveAs and read back with Load. Prints one line per step: seconds and peak resident memory.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/resource.h>

#include "pelloran/xls/xlsbook.h"

namespace {

const int kRows = 36000;
const int kColumns = 254;

double Value(int r, int c)
{
    return (c % 2 == 0) ? double(r * 7 + c) : r * 0.001 + c;  // odd columns: not RK
}

double PeakMb()
{
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv)
{
    std::string mode = argc > 1 ? argv[1] : "both";
    std::string path = argc > 2 ? argv[2] : "/tmp/bench_xls.xls";
    if (mode == "write" || mode == "both") {
        auto t0 = std::chrono::steady_clock::now();
        Xls::XlsBook book;
        book.CreateNew(1);
        Xls::XlsSheet* s = book.GetSheet(0);
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                if (c % 2 == 0)
                    s->CellAt(r, c)->Set(int(Value(r, c)));
                else
                    s->CellAt(r, c)->Set(Value(r, c));
            }
        double filled = Seconds(t0);
        if (!book.SaveAs(path.c_str())) {
            std::fprintf(stderr, "SaveAs failed\n");
            return 1;
        }
        book.Close();
        std::printf("ours write: %.2f s (cells %.2f s, save %.2f s), peak %.0f MB\n", Seconds(t0), filled,
                    Seconds(t0) - filled, PeakMb());
    }
    if (mode == "read" || mode == "both") {
        auto t0 = std::chrono::steady_clock::now();
        Xls::XlsBook book;
        if (!book.Load(path.c_str())) {
            std::fprintf(stderr, "Load failed\n");
            return 1;
        }
        Xls::XlsSheet* s = book.GetSheet(0);
        long bad = 0;
        for (int r = 0; r < kRows; ++r)
            for (int c = 0; c < kColumns; ++c) bad += s->PeekCell(r, c)->GetReal() != Value(r, c);
        std::printf("ours read:  %.2f s, peak %.0f MB, %ld cells differ\n", Seconds(t0), PeakMb(), bad);
        if (bad) return 1;
    }
    return 0;
}
