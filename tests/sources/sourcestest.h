#pragma once
// Helpers of the data-source tests: a device row that records what the launcher hands it, frame and
// replay-record builders, a private temporary folder.
#include <cstdint>
#include <string>
#include <vector>

#include "pelloran/engine/canframe.h"
#include "pelloran/sources/vsystem.h"
#include "tests/support/tempfolder.h"

namespace sourcestest {

// A device row of the tests: drains its ring into Frames on ProcessFrames(1) and counts every call.
class CRecordingSystem : public CVSystem {
public:
    explicit CRecordingSystem(uint8_t address = 0) { SetAddress(address); }
    ~CRecordingSystem() override;

    void SetAddress(uint8_t address) override { m_address = address; }
    uint8_t GetAddress() override { return m_address; }
    void ProcessFrames(uint32_t mode) override;
    void WriteRecordTxt() override { RecordTimes.push_back(GetTime()); }
    void CloseSystem() override { Closed++; }

    std::vector<CanFrame> Frames;
    int Drains = 0, Refreshes = 0, RecordRows = 0, Closed = 0;
    std::vector<uint32_t> RefreshTimes;  // GetTime() at each ProcessFrames(2)
    std::vector<uint32_t> RecordTimes;   // GetTime() at each WriteRecordTxt
    bool DrainOnProcess = true;          // false: frames stay in the ring
    int* DeletedFlag = nullptr;          // set to 1 by the destructor

private:
    uint8_t m_address = 0;
};

// A received frame record: 0x88, identifier big-endian, the number big-endian in d0..d3 and its complement.
CanFrame NumberedFrame(uint32_t id, uint32_t number);
long long NumberOf(const CanFrame& frame);  // -1 when the complement does not match

// A 16-byte replay record.
std::vector<uint8_t> ReplayRecord(uint32_t time, uint32_t id, uint32_t number);

class TempFolder : public testsupport::TempFolder {
public:
    TempFolder() : testsupport::TempFolder("pelloran-sources-") {}
};

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
std::string ReadText(const std::string& path);

}  // namespace sourcestest
