// libFuzzer harness for XlsBook::Load. An input that is a compound file is loaded as it is; any other
// input becomes the stream "Workbook" of a compound file first, so the BIFF reader sees it directly.
// A workbook that loads is saved again and loaded back, which runs the rebuild on what was read.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "pelloran/xls/storagefile.h"
#include "pelloran/xls/xlsbook.h"
#include "tests/fuzz/fuzztemp.h"

static std::string Path(const char* tag)
{
    static std::string dir = FuzzTempFolder();
    return dir + "/xls-fuzz-" + std::to_string(getpid()) + tag;
}

static void RemoveFiles()
{
    std::remove(Path(".xls").c_str());
    std::remove(Path("-saved.xls").c_str());
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::atexit(RemoveFiles);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const uint8_t kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    static const std::string input = Path(".xls"), saved = Path("-saved.xls");
    if (size >= 8 && std::memcmp(data, kSignature, 8) == 0) {
        FILE* f = std::fopen(input.c_str(), "wb");
        if (!f) return 0;
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        Xls::StorageFile f;
        if (!f.Create(input.c_str()) || f.MakeStream("Workbook") != 1 ||
            f.WriteStream("Workbook", data, uint32_t(size)) != 1)
            return 0;
    }
    Xls::XlsBook book;
    if (book.Load(input.c_str())) {
        for (int i = 0; i < book.GetSheetCount(); ++i) {
            Xls::XlsSheet* s = book.GetSheet(i);
            for (int r = 0; r < s->GetRowCount() && r < 64; ++r)
                for (int c = 0; c < s->GetColCount(); ++c) {
                    Xls::XlsCell* cell = s->PeekCell(r, c);
                    double d;
                    cell->GetReal(d);
                    if (cell->GetKind() == Xls::XlsCell::STRING || cell->GetKind() == Xls::XlsCell::WSTRING)
                        cell->GetTextLength();
                    cell->GetText();
                    cell->GetWideText();
                }
        }
        // Bounded work: a sheet the fuzzer grew to the maximum is not saved every run.
        uint64_t cells = 0;
        for (int i = 0; i < book.GetSheetCount(); ++i)
            cells += uint64_t(book.GetSheet(i)->GetRowCount()) * uint64_t(book.GetSheet(i)->GetColCount());
        if (cells < 200000 && book.SaveAs(saved.c_str())) {
            book.Close();
            Xls::XlsBook again;
            if (!again.Load(saved.c_str())) __builtin_trap();  // what we write, we read
        }
    }
    return 0;
}
