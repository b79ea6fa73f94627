/*
 * Builds the frames, configuration lines and temporary files that the upgrade tests feed to a
 * session, and reads back what it pushed. Answer is laid over Received and imitates the device,
 * while Hex, SentId and PacketOf take apart frames built for sending. The clock values are static
 * and shared by the tests of a program, so each fixture has to set them itself.
 */
#include "tests/upgrade/upgradetest.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace upgradetest {

uint32_t TestClock::Ms = 1000;
double TestClock::ExtraSeconds = 0;

CanFrame Received(uint32_t id, std::initializer_list<uint8_t> data)
{
    CanFrame f = {};
    f.info = CANFRAME_INFO_RECV;
    SetRecvFrameId(f, id);
    int i = 0;
    // Bytes beyond the eighth are dropped, and bytes not given stay zero.
    for (uint8_t b : data)
        if (i < 8)
            f.data[i++] = b;
    return f;
}

CanFrame Answer(uint8_t status, uint16_t packet, uint8_t address)
{
    // The packet number goes high byte first into bytes 3 and 4: packet 40 gives 00 28.
    return Received(0x18EF0300u | address, {status, 0, 0, (uint8_t)(packet >> 8), (uint8_t)packet, 0, 0, 0});
}

std::string ParameterLine(const std::string& fileName, int flag)
{
    std::string line = "1,ABCD,258,33,34," + fileName + ",239,1,239,2,239,3,1,2,3,4,";
    // A flag of 0 leaves the field out altogether instead of writing a zero.
    if (flag)
        line += std::to_string(flag) + ",";
    return line + "\n";
}

std::string Hex(const CanFrame& frame)
{
    char text[32];
    snprintf(text, sizeof text, "%02X %02X %02X %02X %02X %02X %02X %02X", frame.data[0], frame.data[1],
             frame.data[2], frame.data[3], frame.data[4], frame.data[5], frame.data[6], frame.data[7]);
    return text;
}

uint32_t SentId(const CanFrame& frame)
{
    return GetSendFrameId(frame);
}

uint16_t PacketOf(const CanFrame& frame)
{
    return (uint16_t)(frame.data[0] << 8 | frame.data[1]);
}

Folder::Folder()
{
    static std::atomic<int> counter{0};
    std::filesystem::path base = std::filesystem::temp_directory_path();
    // create_directory returns false for a folder that already exists, so the loop takes the next
    // number until the folder is really new.
    for (;;) {
        std::filesystem::path p = base / ("upgradetest-" + std::to_string(counter++) + "-" +
                                          std::to_string((unsigned long long)(uintptr_t)this));
        if (std::filesystem::create_directory(p)) {
            m_path = p.string();
            break;
        }
    }
}

Folder::~Folder()
{
    // With an error code remove_all does not throw, which a destructor must not do.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string Folder::Write(const std::string& name, const std::string& bytes) const
{
    const std::string path = File(name);
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace upgradetest
