// devsim's bootloader model driven frame by frame: access for a matching request only, packets taken
// strictly in order and the next one asked for after each, the image checked and written at the end
// command, several devices at one address, the injected faults, and the SOC and Epara answers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/upgrade/upgradetest.h"
#include "tools/devsim/bootloaderdevice.h"
#include "tools/devsim/words.h"

using namespace upgradetest;

namespace {

// Stands in for the bus: frames and event texts are kept in the order the device produced them,
// and the tests read them back from the two lists.
class RecordingBus : public CDeviceBus {
public:
    void Send(const BusFrame& frame) override { Sent.push_back(frame); }
    void Event(const std::string& text) override { Events.push_back(text); }
    std::vector<BusFrame> Sent;
    std::vector<std::string> Events;
    // Matches a part of the text, so a test need not know the whole event line.
    bool HasEvent(const std::string& part) const
    {
        for (const std::string& e : Events)
            if (e.find(part) != std::string::npos)
                return true;
        return false;
    }
};

BusFrame Frame(uint32_t id, std::initializer_list<uint8_t> data)
{
    BusFrame f;
    f.id = id;
    int i = 0;
    for (uint8_t b : data)
        f.data[i++] = b;
    return f;
}

// The identifiers carry numbers of the parameter line in Make(): 239 is EF, 33 is 21, and 1, 2 and
// 3 tell command, data and answer apart.
const uint32_t kCommand = 0x18EF0121, kData = 0x18EF0221, kAnswer = 0x18EF0321;

class DevsimBootloader : public ::testing::Test {
protected:
    // Configures m_device the way a configuration is read: each line is split into words and
    // parsed, and Finish() comes after the last one. The extra lines follow the standard ones, so
    // they can add to them.
    void Make(const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> lines = {"parameters \"1,ABCD,258,33,0,fw.bin,239,1,239,2,239,3,1,2,3,4,\"",
                                          "output " + m_folder.File("stored.bin"), "soc-address 5", "soc 55 74565",
                                          "epara 1 2 3 4 5 6 7 8 9 10 11 12 13"};
        lines.insert(lines.end(), extra.begin(), extra.end());
        for (const std::string& line : lines) {
            std::vector<std::string> w;
            std::string error;
            ASSERT_TRUE(words::Split(line, &w, &error));
            ASSERT_TRUE(m_device.ParseLine(w, "", &error)) << line << ": " << error;
        }
        std::string error;
        ASSERT_TRUE(m_device.Finish(&error)) << error;
    }
    // Gives the device an operator's command at the current test time. Any reply other than "ok"
    // fails the test.
    void Command(const std::string& text)
    {
        std::vector<std::string> w;
        std::string error, reply;
        ASSERT_TRUE(words::Split(text, &w, &error));
        ASSERT_TRUE(m_device.Command(w, m_now, false, &reply));
        ASSERT_EQ("ok", reply) << text;
    }
    void On(const BusFrame& f) { m_device.OnFrame(f, m_now, m_bus); }
    // The access request: 5A, device number 1, the code ABCD, then 1 and 2, the two bytes of 258
    // (1 * 256 + 2) from the parameter line. The end command has the same bytes with 05 in front.
    void Request() { On(Frame(kCommand, {0x5A, 1, 'A', 'B', 'C', 'D', 1, 2})); }
    // The packet number takes two bytes, high byte first, which leaves six for the content.
    void Packet(uint16_t n, const uint8_t* six)
    {
        On(Frame(kData, {(uint8_t)(n >> 8), (uint8_t)n, six[0], six[1], six[2], six[3], six[4], six[5]}));
    }
    // Packet 1 carries the image length, high byte first, so the image itself begins with packet
    // 2.
    void Header(uint32_t length)
    {
        const uint8_t six[6] = {(uint8_t)(length >> 24), (uint8_t)(length >> 16), (uint8_t)(length >> 8), (uint8_t)length, 0, 0};
        Packet(1, six);
    }
    // The status and requested packet of the last answer.
    std::pair<int, int> LastAnswer() const
    {
        // Searched from the back, passing over frames with other identifiers. The packet number is
        // in bytes 3 and 4, high byte first; -1, -1 means that nothing was answered yet.
        for (auto it = m_bus.Sent.rbegin(); it != m_bus.Sent.rend(); ++it)
            if (it->id == kAnswer)
                return {it->data[0], it->data[3] << 8 | it->data[4]};
        return {-1, -1};
    }
    // An image of `size` bytes ending in the CRC-32 of the rest.
    static std::string Image(size_t size)
    {
        std::string body;
        // Stops four bytes short to leave room for the CRC: a size of 1000 gives 996 pattern
        // bytes. Neighbouring bytes differ by 7, so a packet stored in the wrong place changes the
        // image.
        for (size_t i = 0; i + 4 < size; ++i)
            body += (char)(i * 7 + 3);
        const uint32_t crc = CBootloaderDevice::Crc32((const uint8_t*)body.data(), body.size());
        for (int i = 0; i < 4; ++i)
            body += (char)(crc >> (8 * i));
        return body;
    }
    // Sends packets from `from` to `to`, both included. Packet n holds the six bytes from offset
    // (n - 2) * 6, so `from` must be at least 2; places past the end of the image stay zero.
    void Send(const std::string& image, uint16_t from, uint16_t to)
    {
        for (uint16_t n = from; n <= to; ++n) {
            uint8_t six[6] = {};
            for (size_t i = 0; i < 6 && (n - 2) * 6 + i < image.size(); ++i)
                six[i] = (uint8_t)image[(n - 2) * 6 + i];
            Packet(n, six);
        }
    }

    Folder m_folder;
    CBootloaderDevice m_device{"B"};
    RecordingBus m_bus;
    // In seconds, moved by hand, so that timed faults need no waiting.
    double m_now = 1.0;
};

}  // namespace

TEST_F(DevsimBootloader, AWholeImageInOrderIsCheckedAndWrittenAtTheEndCommand)
{
    Make();
    On(Frame(kCommand, {0x5A, 2, 'A', 'B', 'C', 'D', 1, 2}));
    EXPECT_TRUE(m_bus.Sent.empty()) << "another device number";
    Request();
    // Status 1 with the number of the packet wanted next, here the header.
    EXPECT_EQ(std::make_pair(1, 1), LastAnswer());
    const std::string image = Image(1000);
    Header(1000);
    EXPECT_EQ(std::make_pair(1, 2), LastAnswer());
    Send(image, 2, 100);
    EXPECT_EQ(std::make_pair(1, 101), LastAnswer());
    // Packet 168 starts at 996, so it holds the four CRC bytes and two zeros of filling.
    Send(image, 101, 168);  // (168 - 2) * 6 = 996 < 1000
    EXPECT_EQ(std::make_pair(2, 0), LastAnswer()) << "the end value once the length is complete";
    EXPECT_TRUE(m_bus.HasEvent("check good"));
    On(Frame(kCommand, {0x05, 1, 'A', 'B', 'C', 'D', 1, 2}));
    EXPECT_EQ(image, ReadFile(m_folder.File("stored.bin")));
    EXPECT_TRUE(m_bus.HasEvent("end command"));
}

TEST_F(DevsimBootloader, ALostPacketIsAskedForAgainAndNothingOutOfOrderIsStored)
{
    Make();
    Command("boot lose 5");
    Request();
    const std::string image = Image(100);
    Header(100);
    Send(image, 2, 4);
    // Counted before packet 5 goes out, to show that its loss adds no answer.
    const size_t answers = m_bus.Sent.size();
    Send(image, 5, 5);
    EXPECT_EQ(answers, m_bus.Sent.size()) << "a lost packet is not answered";
    EXPECT_TRUE(m_bus.HasEvent("packet 5 lost"));
    Send(image, 6, 7);
    EXPECT_EQ(std::make_pair(1, 5), LastAnswer()) << "asks for 5 again";
    // The loss happens once, so 5 is taken this time. Packets 6 and 7 must come again as they were
    // not stored. Packet 18, from offset 96, completes the 100 bytes, and 19 does not disturb the
    // result.
    Send(image, 5, 19);
    EXPECT_EQ(std::make_pair(2, 0), LastAnswer());
    On(Frame(kCommand, {0x05, 1, 'A', 'B', 'C', 'D', 1, 2}));
    EXPECT_EQ(image, ReadFile(m_folder.File("stored.bin")));
}

TEST_F(DevsimBootloader, InjectedFaultsAnswerAsTheirNamesSay)
{
    struct Case {
        const char* command;
        int status;  // of the last answer after packet 10
        // Part of the event text that the fault must leave behind.
        const char* event;
    } cases[] = {{"boot bad-check", 4, "check failed"},
                 {"boot error at-packet 10", 3, "error answer at packet 10"},
                 {"boot zero at-packet 10", 1, "asks for packet 0"},
                 {"boot reset for 2s at-packet 10", 1, "reset at packet 10"}};
    for (const Case& c : cases) {
        CBootloaderDevice device("B");
        // The helpers work on m_device, so the new device is swapped in and then configured by
        // Make(). The bus is emptied as well, or events and answers of the previous case would
        // count for this one.
        std::swap(m_device, device);  // a fresh device per case
        m_bus = RecordingBus();
        Make();
        Command(c.command);
        Request();
        const std::string image = Image(60);
        Header(60);
        // 60 bytes fill packets 2 to 11, so a fault at packet 10 strikes before the image is
        // complete, while the bad check shows after 11.
        Send(image, 2, 12);
        EXPECT_TRUE(m_bus.HasEvent(c.event)) << c.command;
        EXPECT_EQ(c.status, LastAnswer().first) << c.command;
        const size_t sent = m_bus.Sent.size();
        // Still inside the 2 seconds of the reset, so the request further down must go unanswered.
        // The status 1 expected for that case is from an answer given before the silence.
        m_now += 1.5;
        m_device.Tick(m_now, m_bus);
        if (std::string(c.command).find("zero") != std::string::npos) {
            EXPECT_EQ(0, LastAnswer().second) << "asked for packet 0";
            EXPECT_EQ(sent, m_bus.Sent.size()) << "and nothing more";
        }
        if (std::string(c.command).find("reset") != std::string::npos) {
            EXPECT_EQ(sent, m_bus.Sent.size()) << "silent, the transfer forgotten";
            Request();
            EXPECT_EQ(sent, m_bus.Sent.size()) << "still silent";
        }
    }
}

TEST_F(DevsimBootloader, SeveralDevicesAtOneAddressEachAnswerAndWriteTheirImage)
{
    Make({"count 2"});
    Command("boot lose 3 unit 2");
    Request();
    // One request, two answers: both devices listen to the same frames.
    EXPECT_EQ(2u, m_bus.Sent.size());
    const std::string image = Image(30);
    Header(30);
    Send(image, 2, 4);
    EXPECT_EQ(std::make_pair(1, 3), LastAnswer()) << "device 2 lost packet 3 and asks for it after packet 4";
    // Device 1 already has packets 3 and 4 and gets them again for the sake of device 2. Both
    // files must still equal the image, so the repeats may not be stored twice.
    Send(image, 3, 7);
    On(Frame(kCommand, {0x05, 1, 'A', 'B', 'C', 'D', 1, 2}));
    // With a count of 2 each device adds its number to the output name; a single device writes to
    // the plain name.
    EXPECT_EQ(image, ReadFile(m_folder.File("stored.bin.1")));
    EXPECT_EQ(image, ReadFile(m_folder.File("stored.bin.2")));
}

TEST_F(DevsimBootloader, SocAndEparaRequestsAreAnsweredAndWriteBacksLogged)
{
    Make({"after-upgrade soc 60 74565"});
    // The last byte is the low byte of the sum of the other seven: FE + 75 + FF + FF + 02 = 0x373,
    // so 73. One answer follows for each of the 13 values.
    On(Frame(0x18F2FA05, {0xFE, 0x75, 0xFF, 0xFF, 0x02, 0, 0, 0x73}));
    ASSERT_EQ(13u, m_bus.Sent.size());
    EXPECT_EQ(0x18F2FB05u, m_bus.Sent[12].id);
    EXPECT_EQ(12, m_bus.Sent[12].data[2]);
    EXPECT_EQ(13, m_bus.Sent[12].data[6]);
    On(Frame(0x18F2FA05, {0xFE, 0x29, 0xFF, 0xFF, 0x02, 0, 0, 0x27}));
    ASSERT_EQ(15u, m_bus.Sent.size());
    // The SOC answer takes two frames. Qmax 74565 is 0x12345: the first frame has the SOC and the
    // upper half 0x0001, the second the lower half 0x2345.
    EXPECT_EQ(55, m_bus.Sent[13].data[4]);
    EXPECT_EQ(0x01, m_bus.Sent[13].data[6]) << "upper half of Qmax";
    EXPECT_EQ(0x23, m_bus.Sent[14].data[3]);
    EXPECT_EQ(0x45, m_bus.Sent[14].data[4]);
    On(Frame(0x18F2FA05, {0x29, 0, 0, 0, 55, 0, 1, 0x61}));
    EXPECT_TRUE(m_bus.HasEvent("soc write-back index 0: soc 55 qmax-high 1"));
    // The right sum is 0x327, so 27; the 29 at the end makes this request a bad one.
    On(Frame(0x18F2FA05, {0xFE, 0x29, 0xFF, 0xFF, 0x02, 0, 0, 0x29}));
    EXPECT_TRUE(m_bus.HasEvent("bad checksum"));
    On(Frame(kCommand, {0x05, 1, 'A', 'B', 'C', 'D', 1, 2}));
    On(Frame(0x18F2FA05, {0xFE, 0x29, 0xFF, 0xFF, 0x02, 0, 0, 0x27}));
    // The last frame is the second of the pair, known by its 45 from the unchanged Qmax, and the
    // SOC is in the frame before it. If the last frame is another one, -1 makes the comparison
    // fail.
    EXPECT_EQ(60, m_bus.Sent.back().data[4] == 0x45 ? m_bus.Sent[m_bus.Sent.size() - 2].data[4] : -1)
        << "after the end command it reports its after-upgrade values";
}
