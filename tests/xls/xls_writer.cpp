// Writes the workbooks that tests/xls/check_readers.py opens with independent readers (python3-xlrd,
// gnumeric's ssconvert). Run in the folder that should receive them; the first argument names the
// build ("native" or "windows") for the log. Exit code 0 when every workbook was written.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "pelloran/common/lebytes.h"
#include "pelloran/xls/storagefile.h"
#include "pelloran/xls/xlsbook.h"
#include "pelloran/xls/xlsformattable.h"

using namespace Xls;

namespace {

int g_failures = 0;

void Check(bool ok, const char* what)
{
    if (!ok) {
        std::fprintf(stderr, "xls_writer: %s failed\n", what);
        ++g_failures;
    }
}

// A BIFF record: code, size, data.
void Put(std::vector<uint8_t>& s, uint16_t code, const std::vector<uint8_t>& data)
{
    s.push_back(uint8_t(code));
    s.push_back(uint8_t(code >> 8));
    s.push_back(uint8_t(data.size()));
    s.push_back(uint8_t(data.size() >> 8));
    s.insert(s.end(), data.begin(), data.end());
}

std::vector<uint8_t> Bof(uint16_t type)
{
    return {0x00, 0x06, uint8_t(type), uint8_t(type >> 8), 0xA0, 0x19, 0xCD, 0x07, 0xC9, 0xC0, 0, 0, 0x06, 0x03, 0, 0};
}

// A workbook with two formula cells, as a spreadsheet program would have saved them: =2+3 with its
// cached 5, and =\"ab\"&\"c\" with the text result in a STRING record.
bool WriteFormulaSource(const char* path)
{
    // Globals as this component writes them (one font, 21 cell formats), then a hand-made sheet.
    Workbook globals;
    globals.fonts.resize(1);
    globals.xfs.resize(21);
    globals.styles.resize(1);
    globals.sheets.resize(1);
    globals.sheets[0].name = "Formulas";
    std::vector<uint8_t> s(globals.RecordSize());
    globals.sheets[0].bofPosition = uint32_t(s.size());
    globals.Write(s.data());
    Put(s, 0x0809, Bof(0x0010));
    Put(s, 0x0200, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 2, 0, 0, 0});
    std::vector<uint8_t> f1 = {0, 0, 0, 0, 0, 0};
    std::vector<uint8_t> five = {0, 0, 0, 0, 0, 0, 0x14, 0x40};  // 5.0
    f1.insert(f1.end(), five.begin(), five.end());
    std::vector<uint8_t> tail = {0, 0, 0, 0, 0, 0, 7, 0, 0x1E, 2, 0, 0x1E, 3, 0, 0x03};
    f1.insert(f1.end(), tail.begin(), tail.end());
    Put(s, 0x0006, f1);
    std::vector<uint8_t> f2 = {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 10, 0,
                               0x17, 2, 0, 'a', 'b', 0x17, 1, 0, 'c', 0x08};
    Put(s, 0x0006, f2);
    Put(s, 0x0207, {3, 0, 0, 'a', 'b', 'c'});
    Put(s, 0x023E, {0xB6, 0x06, 0, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Put(s, 0x000A, {});
    StorageFile f;
    return f.Create(path) && f.MakeStream("Workbook") == 1 && f.WriteStream("Workbook", s, uint32_t(s.size())) == 1 &&
           f.Close();
}

void WriteBasic()
{
    XlsBook book;
    book.CreateNew(1);
    XlsFormatTable table(book);
    XlsSheet* s = book.GetSheet(0);
    s->CellAt(0, 0)->Set("Num");
    s->CellAt(0, 1)->Set("Time");
    s->CellAt(0, 2)->Set(L"电压/V");
    s->CellAt(0, 3)->Set(L"Temp");
    // Literals, not sums: the x87 arithmetic of the 32-bit build would round sums differently.
    const double noRk[] = {0, 0.100000001, 0.200000001, 0.300000001};
    for (int r = 1; r <= 3; ++r) {
        s->CellAt(r, 0)->Set(r);                        // with columns 1.. an RK run
        s->CellAt(r, 1)->Set(r * 1000);
        s->CellAt(r, 2)->Set(3.25 + r);                 // RK with two decimals
        s->CellAt(r, 3)->Set(noRk[r]);                  // NUMBER
    }
    s->CellAt(4, 0)->Set(536870912);                     // outside the RK range
    s->CellAt(4, 1)->Set(-536870912);
    s->CellAt(4, 2)->Set(-7);
    s->CellAt(5, 0)->Set("same");
    s->CellAt(5, 1)->Set("same");
    s->CellAt(5, 2)->Set(L"中文");
    XlsFormat three(table);
    three.SetFormatIndex(uint32_t(table.RegisterFormat(L"0.000")));
    XlsFormat two(table);
    two.SetFormatIndex(uint32_t(table.RegisterFormat(L"0.00")));
    s->CellAt(6, 0)->Set(2.5);
    s->CellAt(6, 0)->SetFormat(three);
    s->CellAt(6, 1)->Set(1.25);
    s->CellAt(6, 1)->SetFormat(two);
    s->MergeCells(7, 0, 2, 3);
    s->CellAt(7, 0)->Set("merged");
    s->SetColumnWidth(2, 4000);
    XlsSheet* second = book.AddNamedSheet(L"数据");
    Check(second != nullptr, "AddNamedSheet");
    if (second) {
        second->CellAt(0, 0)->Set(L"第二页");
        second->CellAt(1, 1)->Set(12.75);
    }
    Check(book.SaveAs("basic.xls"), "SaveAs basic.xls");
    book.Close();
}

void WriteFormulas()
{
    Check(WriteFormulaSource("formula-source.xls"), "formula source");
    XlsBook book;
    Check(book.Load("formula-source.xls"), "Load formula-source.xls");
    Check(book.GetSheetCount() == 1, "formula sheet count");
    if (XlsSheet* s = book.GetSheet(0)) s->CellAt(1, 0)->Set("after");
    Check(book.SaveAs("formula.xls"), "SaveAs formula.xls");
    book.Close();
}

// The readers then see what Load read and Save wrote again.
void ReloadAndSave(const char* path)
{
    XlsBook book;
    Check(book.Load(path), path);
    Check(book.Save(), path);
}

void WriteContinue()
{
    XlsBook book;
    book.CreateNew(1);
    XlsSheet* s = book.GetSheet(0);
    char text[64];
    for (int r = 0; r < 3000; ++r) {
        std::snprintf(text, sizeof text, "text-%05d-abcdefghij", r);
        s->CellAt(r, 0)->Set(text);
    }
    std::string longNarrow(20000, 'x');
    for (size_t i = 0; i < longNarrow.size(); ++i) longNarrow[i] = char('a' + i % 26);
    std::wstring longWide(9000, L'\0');
    for (size_t i = 0; i < longWide.size(); ++i) longWide[i] = wchar_t(0x4E00 + i % 500);
    s->CellAt(0, 1)->Set(longNarrow.c_str());
    s->CellAt(1, 1)->Set(longWide.c_str());
    Check(book.SaveAs("continue.xls"), "SaveAs continue.xls");
    book.Close();
    ReloadAndSave("continue.xls");
}

void WriteRows()
{
    XlsBook book;
    book.CreateNew(1);
    XlsSheet* s = book.GetSheet(0);
    for (int r = 0; r < 65536; ++r) {
        s->CellAt(r, 0)->Set(r);
        s->CellAt(r, 1)->Set(r * 0.5);
    }
    Check(s->CellAt(65536, 0) == nullptr, "row 65536 refused");
    Check(book.SaveAs("rows65536.xls"), "SaveAs rows65536.xls");
    book.Close();
    ReloadAndSave("rows65536.xls");
}

void WriteLarge()
{
    XlsBook book;
    book.CreateNew(1);
    XlsSheet* s = book.GetSheet(0);
    for (int r = 0; r < 15000; ++r)
        for (int c = 0; c < 32; ++c) s->CellAt(r, c)->Set((r * 32 + c) + 0.125);  // exact, not RK
    Check(book.SaveAs("large.xls"), "SaveAs large.xls");
    book.Close();
}

}  // namespace

int main(int argc, char** argv)
{
    std::printf("xls_writer (%s build)\n", argc > 1 ? argv[1] : "?");
    WriteBasic();
    WriteFormulas();
    WriteContinue();
    WriteRows();
    WriteLarge();
    // basic.xls changed in place: Load, one more cell, Save.
    std::rename("basic.xls", "basic-copy.xls");
    WriteBasic();
    std::rename("basic.xls", "roundtrip.xls");
    std::rename("basic-copy.xls", "basic.xls");
    {
        XlsBook book;
        Check(book.Load("roundtrip.xls"), "Load roundtrip.xls");
        if (XlsSheet* s = book.GetSheet(0)) s->CellAt(9, 0)->Set("added");
        Check(book.Save(), "Save roundtrip.xls");
    }
    return g_failures == 0 ? 0 : 1;
}
