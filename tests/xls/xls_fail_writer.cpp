// Saves one workbook of ROWS x 20 numbers as PATH and says whether the save reported success: "saved" (exit
// 0) or "refused" (exit 4). check_write_failures.py runs it with the file size limited, so that the
// writes fail somewhere on the way; any other end (a crash, an abort) is the fault it looks for.
#include <cstdio>
#include <cstdlib>

#include "pelloran/xls/xlsbook.h"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: xls_fail_writer PATH ROWS\n");
        return 2;
    }
    int rows = std::atoi(argv[2]);
    Xls::XlsBook book;
    book.CreateNew(1);
    Xls::XlsSheet* sheet = book.GetSheet(0);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < 20; ++c) sheet->CellAt(r, c)->Set(r * 20 + c + 0.5);
    bool saved = book.SaveAs(argv[1]);
    book.Close();
    std::printf("%s\n", saved ? "saved" : "refused");
    std::fflush(stdout);
    return saved ? 0 : 4;
}
