// FileLockBytes, the file beneath the Windows structured storage: whatever order of writes, size changes,
// reads and flushes the storage makes, it must read back and leave on disk what a plain array would hold.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

#include "pelloran/xls/filelockbytes.h"
#include "pelloran/xls/storagefile.h"
#include "tests/xls/xlstestutil.h"

using namespace Xls;
using namespace xlstest;

namespace {

ULARGE_INTEGER At(uint64_t n)
{
    ULARGE_INTEGER u;
    u.QuadPart = n;
    return u;
}

std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    uint8_t buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
    return bytes;
}

class FileLockBytesTest : public ::testing::Test {
protected:
    void SetUp() override { path = TempPath("lockbytes.bin"); }
    void TearDown() override { RemoveFile(path); }
    std::wstring WidePath() const { return WidenString(path.c_str()); }
    std::string path;
};

}  // namespace

// Random runs of the storage's kinds of access (sector writes in a row, scattered small writes into
// earlier pages, growing and cutting the size, reads across pages and the file's end, flushes) against
// a model array; every read and the file after the last release must match it.
TEST_F(FileLockBytesTest, ReadsAndTheFileFollowAPlainArray)
{
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        auto below = [&](uint64_t n) { return n ? uint64_t(random() % n) : 0; };
        std::vector<uint8_t> model;
        FileLockBytes* bytes = FileLockBytes::Open(WidePath().c_str(), FileLockBytes::kCreate);
        ASSERT_NE(nullptr, bytes);
        uint64_t sequential = 0;
        for (int step = 0; step < 3000; ++step) {
            int kind = int(below(100));
            if (kind < 45) {  // sector writes in a row, as a stream's data goes out
                std::vector<uint8_t> data(512);
                for (uint8_t& b : data) b = uint8_t(random());
                ULONG written = 0;
                ASSERT_EQ(S_OK, bytes->WriteAt(At(sequential), data.data(), ULONG(data.size()), &written));
                ASSERT_EQ(data.size(), written);
                if (model.size() < sequential + data.size()) model.resize(size_t(sequential + data.size()));
                std::copy(data.begin(), data.end(), model.begin() + long(sequential));
                sequential += data.size();
            } else if (kind < 70) {  // an allocation entry or a header field anywhere, or past the end
                uint64_t at = below(model.size() + 70000);
                std::vector<uint8_t> data(size_t(1 + below(9000)));
                for (uint8_t& b : data) b = uint8_t(random());
                ASSERT_EQ(S_OK, bytes->WriteAt(At(at), data.data(), ULONG(data.size()), nullptr));
                if (model.size() < at + data.size()) model.resize(size_t(at + data.size()));
                std::copy(data.begin(), data.end(), model.begin() + long(at));
            } else if (kind < 80) {  // grow ahead of the data, or cut
                uint64_t size = below(model.size() + 200000);
                ASSERT_EQ(S_OK, bytes->SetSize(At(size)));
                model.resize(size_t(size));
                sequential = std::min<uint64_t>(sequential, size);
            } else if (kind < 97) {
                uint64_t at = below(model.size() + 1000);
                std::vector<uint8_t> got(size_t(1 + below(200000)), 0xEE);
                ULONG read = 0;
                ASSERT_EQ(S_OK, bytes->ReadAt(At(at), got.data(), ULONG(got.size()), &read));
                uint64_t expect = at >= model.size() ? 0 : std::min<uint64_t>(got.size(), model.size() - at);
                ASSERT_EQ(expect, read) << "step " << step;
                ASSERT_TRUE(std::equal(got.begin(), got.begin() + long(read), model.begin() + long(at)))
                    << "step " << step << " at " << at;
            } else {
                ASSERT_EQ(S_OK, bytes->Flush());
            }
            STATSTG stat;
            ASSERT_EQ(S_OK, bytes->Stat(&stat, STATFLAG_NONAME));
            ASSERT_EQ(model.size(), stat.cbSize.QuadPart);
        }
        EXPECT_FALSE(bytes->Failed());
        EXPECT_EQ(0u, bytes->Release());
        EXPECT_TRUE(FileBytes(path) == model);
    }
}

// The file is the document's alone while it is open; it opens again once released.
TEST_F(FileLockBytesTest, NobodyElseOpensTheFileMeanwhile)
{
    FileLockBytes* bytes = FileLockBytes::Open(WidePath().c_str(), FileLockBytes::kCreate);
    ASSERT_NE(nullptr, bytes);
    EXPECT_EQ(nullptr, std::fopen(path.c_str(), "rb"));
    EXPECT_EQ(nullptr, FileLockBytes::Open(WidePath().c_str(), FileLockBytes::kOpenRead));
    bytes->Release();
    FileLockBytes* again = FileLockBytes::Open(WidePath().c_str(), FileLockBytes::kOpenRead);
    ASSERT_NE(nullptr, again);
    again->Release();
    EXPECT_EQ(nullptr, FileLockBytes::Open(L"Z:\\no\\such\\folder\\x.bin", FileLockBytes::kOpenRead));
}

#endif
