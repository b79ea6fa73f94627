#pragma once
// Helpers of the engine tests: temporary folders, configuration files written from lines, received
// frames built by hand, a clock the test moves, and the frames queued in the GlobalSendRing.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "pelloran/engine/canframe.h"
#include "pelloran/engine/channelmanager.h"

namespace enginetest {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& Path() const { return path; }
    std::string File(const std::string& name) const { return path + "/" + name; }

private:
    std::string path;
};

// Makes a folder the current folder while it lives (for the files the engine writes there).
class CurrentDir {
public:
    explicit CurrentDir(const std::string& dir);
    ~CurrentDir();

private:
    std::string previous;
};

// A decimal table name no other test process uses.
std::string UniqueTableName();

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

// A ";CH" line with its 13 separators, and an "@" line with its 10.
std::string ChannelLine(const std::string& name, const std::string& id, int command, const std::string& requestId,
                        const std::string& direction, unsigned period, const std::string& type,
                        const std::string& order = "L", const std::string& enable = "ENABLE");
std::string SignalLine(const std::string& name, const std::string& type, const std::string& firstBit, int length,
                       const std::string& initial = "0", const std::string& factor = "1",
                       const std::string& offset = "0", const std::string& format = "",
                       const std::string& typeName = "");

// A received record (info 0x88, identifier most significant byte first).
CanFrame RecvFrame(uint32_t id, std::initializer_list<uint8_t> data);
// Sum of bytes 0..6 modulo 256, computed here independently of the engine.
uint8_t Sum7(const uint8_t* d);
// A G or S frame with its checksum filled in byte 7.
CanFrame CheckedFrame(uint32_t id, std::initializer_list<uint8_t> first7);

// Empties the GlobalSendRing and returns what it held.
std::vector<CanFrame> DrainSendRing();
std::string Hex(const uint8_t* bytes, size_t n);  // "FE 21 FF ..."

// A millisecond clock moved by the test; installed into engines with UseFakeClock.
extern uint32_t g_fakeNow;
uint32_t FakeNow();
void UseFakeClock(CChannelManager& m, uint32_t start);

// An engine over a private table built from the given file content.
class Engine {
public:
    explicit Engine(const std::string& config, const std::string& fileName = "channels.txt");
    CChannelManager m;
    TempDir dir;
    std::string path;
    const SignalRecord& Sig(const char* name);
    const ChannelRecord& Ch(const char* name);
    int SigIndex(const char* name);
};

// This test program's path, and a run of it in child mode ("--child ..."); returns the exit code.
int ChildMain(int argc, char** argv);

}  // namespace enginetest
