// The frames of the upgrade and of the SOC and Epara save and restore, from their byte tables: one table of
// examples, packet offsets across segments, progress in double precision, answers taken by identifier.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "pelloran/tools/soceparaframes.h"
#include "pelloran/tools/upgradeframes.h"
#include "tests/upgrade/upgradetest.h"

using namespace upgradetest;

namespace {

UpgradeParameters TestParameters()
{
    UpgradeParameters p;
    p.DevNo = 1;
    memcpy(p.ManuInfo, "ABCD", 4);
    p.HardVer = 0x0102;
    p.StartAddr = 0x21;
    p.CommandPf = 0xEF;
    p.CommandPs = 0x01;
    p.DataPf = 0xEF;
    p.DataPs = 0x02;
    p.AnsPf = 0xEF;
    p.AnsPs = 0x03;
    return p;
}

// A file of `length` bytes 0, 1, 2, ... in a folder.
FILE* NumberedFile(const Folder& folder, uint32_t length)
{
    std::string bytes;
    for (uint32_t i = 0; i < length; ++i)
        bytes += (char)(i & 0xFF);
    return fopen(folder.Write("fw" + std::to_string(length) + ".bin", bytes).c_str(), "rb");
}

}  // namespace

TEST(UpgradeFrames, ExamplesOfTheByteTables)
{
    const UpgradeParameters p = TestParameters();
    Folder folder;
    FILE* f8 = NumberedFile(folder, 8);
    FILE* f1000 = NumberedFile(folder, 1000);
    FILE* f12 = NumberedFile(folder, 12);
    ASSERT_TRUE(f8 && f1000 && f12);
    struct Case {
        const char* name;
        FILE* file;
        uint32_t length;
        uint32_t segment;
        uint16_t packet;
        UpgradeDataKind kind;
        const char* data;
        int progress;  // -1: not set
    } cases[] = {
        {"header of a 1000-byte file", f1000, 1000, 0, 1, UPGRADE_DATA_HEADER, "00 01 00 00 03 E8 00 00", -1},
        {"8 bytes, packet 2: bytes 0-5", f8, 8, 0, 2, UPGRADE_DATA_FILE, "00 02 00 01 02 03 04 05", 0},
        {"8 bytes, packet 3: bytes 6-7 then zeros", f8, 8, 0, 3, UPGRADE_DATA_FILE, "00 03 06 07 00 00 00 00", 75},
        {"8 bytes, packet 4 at offset 12: zeros", f8, 8, 0, 4, UPGRADE_DATA_PAST_END, "00 04 00 00 00 00 00 00", 100},
        {"12 bytes, packet 3: 49, not 50", f12, 12, 0, 3, UPGRADE_DATA_FILE, "00 03 06 07 08 09 0A 0B", 49},
        {"1000 bytes, packet 2 of segment 1: far past the end", f1000, 1000, 1, 2, UPGRADE_DATA_PAST_END,
         "00 02 00 00 00 00 00 00", 100},
    };
    for (const Case& c : cases) {
        CanFrame frame = {};
        uint8_t progress = 0xEE;
        EXPECT_EQ(c.kind, BuildUpgradeData(p, 0x21, c.segment, c.packet, c.file, c.length, frame, progress)) << c.name;
        EXPECT_EQ(c.data, Hex(frame)) << c.name;
        EXPECT_EQ(0x18EF0221u, SentId(frame)) << c.name;
        EXPECT_EQ(CANFRAME_INFO_SEND, frame.info) << c.name;
        EXPECT_EQ(c.progress < 0 ? 0xEE : c.progress, progress) << c.name;
    }
    CanFrame command = {};
    BuildUpgradeCommand(p, 0x21, UPGRADE_REQUEST, command);
    EXPECT_EQ("5A 01 41 42 43 44 01 02", Hex(command));
    EXPECT_EQ(0x18EF0121u, SentId(command));
    BuildUpgradeCommand(p, 0x21, UPGRADE_END, command);
    EXPECT_EQ("05 01 41 42 43 44 01 02", Hex(command));
    fclose(f8);
    fclose(f1000);
    fclose(f12);
}

TEST(UpgradeFrames, PacketOffsetsRunAcrossSegments)
{
    struct Case {
        uint32_t segment;
        uint16_t packet;
        uint32_t offset;
    } cases[] = {{0, 2, 0}, {0, 3, 6}, {0, 65535, 65533u * 6}, {1, 0, 393204}, {1, 1, 393210}, {2, 0, (131072u - 2) * 6}};
    for (const Case& c : cases)
        EXPECT_EQ(c.offset, UpgradePacketOffset(c.segment, c.packet)) << c.segment << "/" << c.packet;
    EXPECT_EQ(49, UpgradeProgress(6, 12));
    EXPECT_EQ(99, UpgradeProgress(999, 1000));
    EXPECT_EQ(0, UpgradeProgress(0, 1000));
}

TEST(UpgradeFrames, AFileThatCannotBePositionedGivesNoFrame)
{
    const UpgradeParameters p = TestParameters();
    CanFrame frame;
    memset(&frame, 0x77, sizeof frame);
    uint8_t progress = 3;
    EXPECT_EQ(UPGRADE_DATA_SEEK_FAILED, BuildUpgradeData(p, 0x21, 0, 2, nullptr, 100, frame, progress));
    EXPECT_EQ(3, progress);
    EXPECT_EQ(0x77, frame.data[2]) << "the frame is left alone";
    // An offset beyond what the positioning call takes (files of 2 GiB or more are not upgraded).
    Folder folder;
    FILE* f = NumberedFile(folder, 10);
    EXPECT_EQ(UPGRADE_DATA_SEEK_FAILED, BuildUpgradeData(p, 0x21, 6000, 2, f, 10, frame, progress));
    EXPECT_EQ(10u, UpgradeFileLength(f));
    fclose(f);
}

TEST(UpgradeFrames, AnAnswerIsTakenOnlyFromTheWholeAnswerIdentifier)
{
    const UpgradeParameters p = TestParameters();
    uint8_t status = 0;
    uint16_t packet = 0;
    EXPECT_TRUE(ParseUpgradeAnswer(p, 0x21, Answer(1, 0x1234), status, packet));
    EXPECT_EQ(1, status);
    EXPECT_EQ(0x1234, packet);
    EXPECT_FALSE(ParseUpgradeAnswer(p, 0x22, Answer(1, 5), status, packet)) << "another address";
    EXPECT_FALSE(ParseUpgradeAnswer(p, 0x21, Received(0x19EF0321, {1}), status, packet)) << "another top byte";
}

TEST(SocEparaFrames, RequestsWriteBacksAndAnswers)
{
    CanFrame f;
    BuildStatusRequest(0x05, SOCEPARA_EPARA, f);
    EXPECT_EQ(0x18F2FA05u, SentId(f));
    EXPECT_EQ("FE 75 FF FF 02 00 00 73", Hex(f)) << "the sum of bytes 0 to 6";
    BuildStatusRequest(0x05, SOCEPARA_SOC, f);
    EXPECT_EQ("FE 29 FF FF 02 00 00 27", Hex(f));
    SocInfo soc;
    soc.Soc = 0x1234;
    soc.Qmax = 0xA1B2C3D4;
    BuildSocWriteFrame(0x05, 0, soc, f);
    EXPECT_EQ("29 00 00 12 34 A1 B2 C2", Hex(f));
    BuildSocWriteFrame(0x05, 1, soc, f);
    EXPECT_EQ("29 00 01 C3 D4 00 00 C1", Hex(f));
    EXPECT_EQ(0x18F2FA05u, SentId(f));
    uint8_t code;
    uint16_t index;
    uint32_t value;
    EXPECT_TRUE(ParseSocEparaAnswer(0x05, Received(0x18F2FB05, {0x75, 0x00, 0x0C, 1, 2, 3, 4, 0}), code, index, value));
    EXPECT_EQ(0x75, code);
    EXPECT_EQ(12, index);
    EXPECT_EQ(0x01020304u, value);
    EXPECT_FALSE(ParseSocEparaAnswer(0x06, Received(0x18F2FB05, {0x75}), code, index, value));
}
