/*
 * Makes, stores and re-reads record streams as plain byte vectors in little-endian order. Put
 * frames data as a record, and Records walks a stream back into positions, codes and data.
 * StreamBuilder takes its globals from the workbook writer, then fills in a sheet's position as
 * that sheet begins, so sheets must be begun in the order of their BOUNDSHEET records.
 * AssertionRecorder works through one file-wide pointer, so conditions go to the newest instance.
 */
#include "tests/xls/xlstestutil.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>

#include "pelloran/xls/storagefile.h"
#include "pelloran/xls/workbook.h"
#include "pelloran/xls/xlsassert.h"

#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

namespace xlstest {

std::string TempPath(const char* tag)
{
    static int counter = 0;
    char name[128];
    // The process id and counter come before the tag, so a tag cut off at the end of the buffer
    // cannot make two names equal.
    std::snprintf(name, sizeof name, "xls-%d-%d-%s", int(getpid()), ++counter, tag);
    return ::testing::TempDir() + name;
}

void RemoveFile(const std::string& path)
{
    std::remove(path.c_str());
}

Bytes ReadFileBytes(const std::string& path)
{
    // A file that cannot be opened reads as empty bytes, just like an empty file.
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool WriteFileBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

void Put(Bytes& s, uint16_t code, const Bytes& data)
{
    // The size field has 16 bits, so data must stay within 65535 bytes for the header to match it.
    Bytes h = Cat({U16(code), U16(uint16_t(data.size()))});
    s.insert(s.end(), h.begin(), h.end());
    s.insert(s.end(), data.begin(), data.end());
}

Bytes U16(uint16_t v)
{
    // Low byte first: 0x0809 becomes 09 08.
    return {uint8_t(v), uint8_t(v >> 8)};
}

Bytes U32(uint32_t v)
{
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

Bytes Bof(uint16_t type)
{
    return Cat({U16(0x0600), U16(type), U16(0x19A0), U16(0x07CD), U32(0xC0C9), U32(0x0306)});
}

StreamBuilder::StreamBuilder(int sheets, const std::vector<uint8_t>& sheetTypes)
{
    Xls::Workbook g;
    g.fonts.resize(1);
    g.xfs.resize(21);
    g.styles.resize(1);
    g.sheets.resize(size_t(sheets));
    for (int i = 0; i < sheets; ++i) {
        char name[2] = {char('A' + i), 0};
        g.sheets[size_t(i)].name = name;
        // Sheets past the end of sheetTypes keep the type that a new sheet entry starts with.
        if (size_t(i) < sheetTypes.size()) g.sheets[size_t(i)].sheetType = sheetTypes[size_t(i)];
    }
    stream.resize(g.RecordSize());
    g.Write(stream.data());
    // Find the BOUNDSHEET records again for their position fields.
    for (const Rec& r : Records(stream))
        if (r.code == 0x0085) boundAt.push_back(r.pos + 4);
}

void StreamBuilder::BeginSheet(uint16_t type)
{
    if (sheetsBegun < boundAt.size()) {
        // The position is the stream size before the BOF is appended, which is the offset of that
        // BOF, so the patch must come before Put.
        Bytes p = U32(uint32_t(stream.size()));
        std::copy(p.begin(), p.end(), stream.begin() + long(boundAt[sheetsBegun]));
    }
    ++sheetsBegun;
    Put(stream, 0x0809, Bof(type));
}

bool WriteWorkbookFile(const std::string& path, const Bytes& stream)
{
    Xls::StorageFile f;
    return f.Create(path.c_str()) && f.MakeStream("Workbook") == 1 &&
           f.WriteStream("Workbook", stream, uint32_t(stream.size())) == 1 && f.Close();
}

Bytes ReadWorkbookStream(const std::string& path)
{
    Xls::StorageFile f;
    Bytes out;
    if (f.Open(path.c_str(), 1)) f.ReadStream("Workbook", out);
    return out;
}

std::vector<Rec> Records(const Bytes& s, size_t from, size_t to)
{
    std::vector<Rec> out;
    // The default for `to` is the largest size_t, which this cuts down to the stream's size.
    size_t end = to < s.size() ? to : s.size();
    size_t p = from;
    while (p + 4 <= end) {
        uint16_t code = uint16_t(s[p] | (s[p + 1] << 8));
        size_t n = size_t(s[p + 2] | (s[p + 3] << 8));
        // A record that would run past the end stops the walk and is left out. The bytes 09 08 02
        // 00 AA BB give code 0x0809 with two data bytes, and the next record starts at 6.
        if (p + 4 + n > end) break;
        out.push_back({p, code, Bytes(s.begin() + long(p + 4), s.begin() + long(p + 4 + n))});
        p += 4 + n;
    }
    return out;
}

std::vector<uint16_t> Codes(const std::vector<Rec>& recs)
{
    std::vector<uint16_t> out;
    for (const Rec& r : recs) out.push_back(r.code);
    return out;
}

static AssertionRecorder* g_recorder = nullptr;

static void RecordCondition(const char* condition)
{
    if (g_recorder) g_recorder->conditions.push_back(condition);
}

AssertionRecorder::AssertionRecorder()
{
    // The pointer is set before the handler is installed, and the destructor undoes both in
    // reverse, so an installed handler finds its recorder.
    g_recorder = this;
    Xls::SetAssertionHandler(RecordCondition);
}

AssertionRecorder::~AssertionRecorder()
{
    Xls::SetAssertionHandler(nullptr);
    g_recorder = nullptr;
}

}  // namespace xlstest
