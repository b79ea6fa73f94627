#pragma once
// Helpers of the upgrade tests: a clock the test moves, an outlet that records what a session hands on,
// frames as a device sends them, and configuration lines.
#include <cstdint>
#include <string>
#include <vector>

#include "pelloran/engine/canframe.h"
#include "pelloran/tools/upgradesession.h"

namespace upgradetest {

// The test's time: milliseconds and the request pacing's seconds move together.
struct TestClock {
    static uint32_t Ms;
    static double ExtraSeconds;  // seconds beyond Ms / 1000 (for the sub-millisecond pacing)
    static uint32_t TickMs() { return Ms; }
    static double Seconds() { return Ms * 0.001 + ExtraSeconds; }
    static UpgradeClock Clock()
    {
        UpgradeClock c;
        c.TickMs = &TickMs;
        c.Seconds = &Seconds;
        return c;
    }
};

class RecordingOutlet : public IUpgradeOutlet {
public:
    void Push(const CanFrame& frame) override { Frames.push_back(frame); }
    void Log(const std::string& text) override { Logs.push_back(text); }
    void Trace(const std::string& text) override { Traces.push_back(text); }
    void TextsChanged() override { ++TextNotes; }
    void FileOpenFailed() override { ++FileFailures; }
    void Clear()
    {
        Frames.clear();
        Logs.clear();
        Traces.clear();
    }
    std::vector<CanFrame> Frames;
    std::vector<std::string> Logs;
    std::vector<std::string> Traces;
    int TextNotes = 0;
    int FileFailures = 0;
};

// A received frame (identifier big-endian) with these data bytes.
CanFrame Received(uint32_t id, std::initializer_list<uint8_t> data);
// The answer of the test's device: status, requested packet.
CanFrame Answer(uint8_t status, uint16_t packet, uint8_t address = 0x21);

// The test's parameter line: DevNo 1, ManuInfo "ABCD", HardVer 258, address 0x21, command EF/01, data EF/02,
// answer EF/03, access 1, end 2, error 3, check error 4, the flag and the file name.
std::string ParameterLine(const std::string& fileName, int flag = 0);

// Data bytes and identifier of a frame built for sending.
std::string Hex(const CanFrame& frame);
uint32_t SentId(const CanFrame& frame);
uint16_t PacketOf(const CanFrame& frame);

// A fresh folder and files in it.
class Folder {
public:
    Folder();
    ~Folder();
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    const std::string& Path() const { return m_path; }
    std::string Write(const std::string& name, const std::string& bytes) const;

private:
    std::string m_path;
};
std::string ReadFile(const std::string& path);

}  // namespace upgradetest
