/*
 * Builds the surroundings of an engine test and takes them down again through destructors. Engine
 * writes its configuration into its own TempDir, empties the send ring shared by the whole
 * process, and then initialises its manager from that file. Frames that DrainSendRing returns
 * afterwards were therefore queued by that Init or later. The fake clock is one shared variable
 * too, so moving it moves every manager that UseFakeClock has set up.
 */
#include "tests/engine/testutil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "pelloran/engine/commonfunc.h"

#ifdef _WIN32
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace enginetest {

TempDir::TempDir()
{
    // The process id separates test programs running at once, and the counter separates the
    // folders within one of them.
    static std::atomic<int> counter{0};
    fs::path p = fs::temp_directory_path() /
                 ("pelloran_engine_" + std::to_string((long)getpid()) + "_" + std::to_string(counter++));
    fs::create_directories(p);
    path = p.generic_string();
}

TempDir::~TempDir()
{
    // The overload with an error code does not throw when something cannot be removed, so nothing
    // escapes the destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
}

// Declare it after the TempDir it enters: destruction runs backwards, so the folder is left before
// it is removed, which Windows requires.
CurrentDir::CurrentDir(const std::string& dir)
{
    previous = fs::current_path().string();
    fs::current_path(dir);
}

CurrentDir::~CurrentDir()
{
    fs::current_path(previous);
}

std::string UniqueTableName()
{
    static std::atomic<int> counter{0};
    // Each process id gets a block of 100 numbers: id 1234567 starts at 923456700. The largest
    // block ends at 999999999, which still fits a 32-bit long.
    return std::to_string(900000000L + ((long)getpid() % 1000000) * 100 + counter++);
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), (std::streamsize)bytes.size());
}

std::string ReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    // A file that cannot be opened yields an empty string, not an error.
    s << f.rdbuf();
    return s.str();
}

std::string ChannelLine(const std::string& name, const std::string& id, int command, const std::string& requestId,
                        const std::string& direction, unsigned period, const std::string& type,
                        const std::string& order, const std::string& enable)
{
    return ";CH," + name + "," + id + "," + std::to_string(command) + "," + requestId + "," + direction + "," +
           std::to_string(period) + "," + type + "," + order + ",1,1,10," + enable + ",\r\n";
}

std::string SignalLine(const std::string& name, const std::string& type, const std::string& firstBit, int length,
                       const std::string& initial, const std::string& factor, const std::string& offset,
                       const std::string& format, const std::string& typeName)
{
    // The order written differs from the parameters: SignalLine("a", "T", "0", 8) gives
    // "@a,,0,8,T,1,0,0,TRUE,,".
    return "@" + name + "," + format + "," + firstBit + "," + std::to_string(length) + "," + type + "," + factor +
           "," + offset + "," + initial + ",TRUE," + typeName + ",\r\n";
}

CanFrame RecvFrame(uint32_t id, std::initializer_list<uint8_t> data)
{
    CanFrame f = {};
    f.info = 0x88;
    f.id[0] = (uint8_t)(id >> 24);
    f.id[1] = (uint8_t)(id >> 16);
    f.id[2] = (uint8_t)(id >> 8);
    f.id[3] = (uint8_t)id;
    int i = 0;
    // Missing bytes stay zero and those after the eighth are dropped.
    for (uint8_t b : data)
        if (i < 8)
            f.data[i++] = b;
    return f;
}

uint8_t Sum7(const uint8_t* d)
{
    unsigned s = 0;
    for (int i = 0; i < 7; ++i)
        s += d[i];
    return (uint8_t)(s & 0xFF);
}

CanFrame CheckedFrame(uint32_t id, std::initializer_list<uint8_t> first7)
{
    CanFrame f = RecvFrame(id, first7);
    // Byte 7 is overwritten even if the caller passed eight bytes.
    f.data[7] = Sum7(f.data);
    return f;
}

std::vector<CanFrame> DrainSendRing()
{
    std::vector<CanFrame> out;
    CanFrame f;
    while (theCommonFunc.GlobalSendRing->Pop(&f))
        out.push_back(f);
    return out;
}

std::string Hex(const uint8_t* bytes, size_t n)
{
    std::string s;
    // Room for a blank, two digits and the closing zero.
    char b[4];
    for (size_t i = 0; i < n; ++i) {
        snprintf(b, sizeof b, i ? " %02X" : "%02X", bytes[i]);
        s += b;
    }
    return s;
}

uint32_t g_fakeNow = 0;

uint32_t FakeNow()
{
    return g_fakeNow;
}

void UseFakeClock(CChannelManager& m, uint32_t start)
{
    g_fakeNow = start;
    m.SetTickSource(FakeNow);
}

Engine::Engine(const std::string& config, const std::string& fileName)
{
    path = dir.File(fileName);
    WriteFile(path, config);
    // Frames left by an earlier test must go before Init, or they would be counted as this
    // engine's.
    DrainSendRing();
    m.Init(path.c_str(), "", 1);
}

int Engine::SigIndex(const char* name)
{
    return m.FindSignal(name);
}

const SignalRecord& Engine::Sig(const char* name)
{
    int i = m.FindSignal(name);
    EXPECT_GE(i, 0) << name;
    // A missing name fails the test, but the reference still needs a record, so the first one
    // stands in.
    return m.signals[i < 0 ? 0 : i];
}

const ChannelRecord& Engine::Ch(const char* name)
{
    int i = m.FindChannel(name);
    EXPECT_GE(i, 0) << name;
    return m.channels[i < 0 ? 0 : i];
}

}  // namespace enginetest
