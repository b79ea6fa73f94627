// bench_xls write|read PATH [ROWS]: ROWS (default 36,000) x 254 columns of numbers (integers in even
// columns, reals with three decimals in odd ones, as the device window's record rows hold them; the
// reals are eighths, so the 32-bit build's x87 arithmetic gives the very same values), written
// with SaveAs or read back with Load and compared. Prints one line: seconds and peak memory of the
// process. Built natively and as the 32-bit Windows program (run under Wine by scripts/bench xls).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#ifdef _WIN32
#include <windows.h>
#include <psapi.h>
#else
#include <sys/resource.h>
#endif

#include "pelloran/xls/xlsbook.h"

namespace {

const int kColumns = 254;

double Value(int r, int c)
{
    return (c % 2 == 0) ? double(r * 7 + c) : r + c + (2 * (c / 2 % 4) + 1) / 8.0;  // odd columns: NUMBER
}

double PeakMb()
{
#ifdef _WIN32
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return counters.PeakWorkingSetSize / 1048576.0;
#else
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
#endif
}

double Seconds(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv)
{
    std::string mode = argc > 1 ? argv[1] : "";
    std::string path = argc > 2 ? argv[2] : "bench_xls.xls";
    int rows = argc > 3 ? std::atoi(argv[3]) : 36000;
    if ((mode != "write" && mode != "read") || rows < 1 || rows > 65536) {
        std::fprintf(stderr, "usage: bench_xls write|read PATH [ROWS]\n");
        return 2;
    }
    auto t0 = std::chrono::steady_clock::now();
    if (mode == "write") {
        Xls::XlsBook book;
        book.CreateNew(1);
        Xls::XlsSheet* s = book.GetSheet(0);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                Xls::XlsCell* cell = s->CellAt(r, c);
                if (!cell) {
                    std::fprintf(stderr, "no cell %d, %d\n", r, c);
                    return 1;
                }
                if (c % 2 == 0)
                    cell->Set(int(Value(r, c)));
                else
                    cell->Set(Value(r, c));
            }
        double filled = Seconds(t0);
        if (!book.SaveAs(path.c_str())) {
            std::fprintf(stderr, "SaveAs failed\n");
            return 1;
        }
        book.Close();
        std::printf("ours write %d x %d: %.2f s (cells %.2f s, save %.2f s), peak %.0f MiB\n", rows, kColumns,
                    Seconds(t0), filled, Seconds(t0) - filled, PeakMb());
    } else {
        Xls::XlsBook book;
        if (!book.Load(path.c_str())) {
            std::fprintf(stderr, "Load failed\n");
            return 1;
        }
        Xls::XlsSheet* s = book.GetSheet(0);
        long bad = 0;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < kColumns; ++c) {
                Xls::XlsCell* cell = s->PeekCell(r, c);
                bad += !cell || cell->GetReal() != Value(r, c);
            }
        std::printf("ours read %d x %d: %.2f s, peak %.0f MiB, %ld cells differ\n", rows, kColumns, Seconds(t0), PeakMb(),
                    bad);
        if (bad) return 1;
    }
    return 0;
}
