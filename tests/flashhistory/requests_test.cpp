// The reader's outgoing frames: storage-access requests, stream commands with their checksum, and the
// ring that hands them to the send ring one per send-thread pass.
#include <gtest/gtest.h>

#include <vector>

#include "pelloran/tools/rtdsrequests.h"

namespace {

// Compares outgoing frames byte by byte, then follows them through the request ring. The two Build
// functions each return a finished frame; CRtdsRequests queues such frames for the device address
// it was given, and ForwardRequestFrame moves one per call into the target buffer. This helper
// copies the eight data bytes into a vector, so that a whole frame compares and prints at once.
std::vector<uint8_t> Data(const CanFrame& f)
{
    return std::vector<uint8_t>(f.data, f.data + 8);
}

TEST(RtdsRequests, EachCommandCarriesItsArgumentsAndNothingElse)
{
    // Positions are 24 bits wide, highest byte first: 299 is 0x00012B. Arguments a command does
    // not use must leave zeros, so STOP drops app 4 and RESUME drops app 5. RESUME with first = 1
    // puts that 1 in byte 1 and the position from last, 0x000301, in bytes 2 to 4.
    struct Case { uint8_t command; uint8_t app; uint32_t first, last; std::vector<uint8_t> data; } cases[] = {
        {RTDS_SELECT_APP, 2, 7, 9, {1, 2, 0, 0, 0, 0, 0, 0}},
        {RTDS_READ_ITEMS, 1, 0x012345, 0x0ABCDE, {2, 1, 0x01, 0x23, 0x45, 0x0A, 0xBC, 0xDE}},
        {RTDS_READ_INDEX, 3, 0, 299, {3, 3, 0, 0, 0, 0, 0x01, 0x2B}},
        {RTDS_READ_ITEMS, 0, 0x1FFFFFF, 0xAB000001, {2, 0, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01}},  // low 24 bits
        {RTDS_RESUME, 5, 0, 0, {4, 0, 0, 0, 0, 0, 0, 0}},
        {RTDS_RESUME, 5, 1, 0x000301, {4, 1, 0x00, 0x03, 0x01, 0, 0, 0}},
        {RTDS_STOP, 4, 5, 6, {5, 0, 0, 0, 0, 0, 0, 0}},
        {RTDS_CLEAR, 4, 5, 6, {6, 0, 0, 0, 0, 0, 0, 0}},
        {RTDS_INFO_1, 4, 5, 6, {7, 4, 0, 0, 0, 0, 0, 0}},
        {RTDS_INFO_2, 4, 5, 6, {8, 4, 0, 0, 0, 0, 0, 0}},
        {RTDS_INFO_3, 4, 5, 6, {9, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        CanFrame f = BuildRtdsRequest(0x21, c.command, c.app, c.first, c.last);
        EXPECT_EQ(f.info, CANFRAME_INFO_SEND);
        // The low byte of the id is the device address, 0x21.
        EXPECT_EQ(GetSendFrameId(f), 0x18FB1021u);
        EXPECT_EQ(Data(f), c.data) << int(c.command);
    }
}

// The last byte is the sum of the seven before it, kept to 8 bits: 1 + 1 + 200 + 200 = 402 leaves
// 146. The address goes into the id and not into the sum.
TEST(RtdsRequests, StreamCommandsEndInTheSumOfTheirBytes)
{
    CanFrame f = BuildStreamCommand(0x05, STREAM_INFO, 3, 30, 0);
    EXPECT_EQ(GetSendFrameId(f), 0x00FB1205u);
    EXPECT_EQ(Data(f), (std::vector<uint8_t>{1, 1, 3, 30, 0, 0, 0, 35}));
    f = BuildStreamCommand(0x05, STREAM_ACK, 0, 0, 1);
    EXPECT_EQ(Data(f), (std::vector<uint8_t>{1, 3, 0, 0, 1, 0, 0, 5}));
    f = BuildStreamCommand(0, STREAM_INFO, 200, 200, 0);
    EXPECT_EQ(f.data[7], uint8_t(1 + 1 + 200 + 200));
}

TEST(RtdsRequests, ForwardingHandsOneRequestPerCallInOrder)
{
    CRtdsRequests requests;
    requests.SetDeviceAddress(0x10);
    requests.SendRtdsRequest(RTDS_SELECT_APP, 1, 0, 0);
    requests.SendStreamCommand(STREAM_STOP, 0, 0, 0);
    CCanBuffer target(10);
    CanFrame f;
    // The result is the caller's own frame pointer when a request was moved, and nullptr once the
    // ring is empty.
    ASSERT_EQ(requests.ForwardRequestFrame(&f, target), &f);
    EXPECT_EQ(target.Count(), 1u);
    EXPECT_EQ(GetSendFrameId(f), 0x18FB1010u);
    ASSERT_EQ(requests.ForwardRequestFrame(&f, target), &f);
    EXPECT_EQ(GetSendFrameId(f), 0x00FB1210u);
    EXPECT_EQ(requests.ForwardRequestFrame(&f, target), nullptr);
    EXPECT_EQ(target.Count(), 2u);
}

// Nothing is taken out while 520 requests go in, so numbers 499 to 519 find the ring full and the
// newest one kept is 498.
TEST(RtdsRequests, TheRingHolds499AndDropsTheNewest)
{
    CRtdsRequests requests;
    for (uint32_t i = 0; i < 520; ++i)
        requests.SendRtdsRequest(RTDS_READ_INDEX, 0, i, i);
    EXPECT_EQ(requests.Pending(), 499u);
    CanFrame f;
    uint32_t last = 0;
    // Puts the 24-bit first position together again from bytes 2 to 4; after the loop last holds
    // that of the final frame.
    while (requests.PopRequestFrame(&f))
        last = uint32_t(f.data[2]) << 16 | uint32_t(f.data[3]) << 8 | f.data[4];
    EXPECT_EQ(last, 498u);
}

}  // namespace
