#pragma once
// The flash-history reader's outgoing requests: the frames of both protocol families, built for one device
// address, queued in a ring of 500 records and handed to the program's send ring one per pass of the
// launcher's send thread (the pacing the devices expect: requests leave one by one, in order).
//
// Threads: Send* run on the GUI thread (buttons, timers, the frame handler); ForwardRequestFrame runs on
// the send thread. The ring's own lock makes that pair safe; the send ring's lock is taken after it.
#include <cstdint>

#include "pelloran/engine/canbuffer.h"
#include "pelloran/engine/canframe.h"

// Identifiers, each OR-ed with the device address.
enum : uint32_t {
    RTDS_ID_REQUEST = 0x18FB1000,    // storage access, window to device; d0 = command
    RTDS_ID_INFO = 0x18FB1100,       // storage information answer; d0 = sub-code
    RTDS_ID_ITEM = 0x18FB1200,       // item data frame
    RTDS_ID_INDEX = 0x18FB1300,      // index entry frame
    STREAM_ID_COMMAND = 0x00FB1200,  // stream command, window to device
    STREAM_ID_STATUS = 0x00FB1100,   // information answer (d0 >= 0x80) or window status
    STREAM_ID_DATA = 0x00FB1000      // stream data frame
};

// Storage-access commands (d0 of a request) and stream sub-commands (d1 of a stream command).
enum : uint8_t {
    RTDS_SELECT_APP = 1, RTDS_READ_ITEMS = 2, RTDS_READ_INDEX = 3, RTDS_RESUME = 4, RTDS_STOP = 5,
    RTDS_CLEAR = 6, RTDS_INFO_1 = 7, RTDS_INFO_2 = 8, RTDS_INFO_3 = 9
};
enum : uint8_t { STREAM_INFO = 1, STREAM_START = 2, STREAM_ACK = 3, STREAM_STOP = 4 };

// A storage-access request: app in d1 (commands 1, 2, 3, 7, 8); first and last as 24-bit values most
// significant byte first in d2-d4 and d5-d7 (commands 2, 3); for command 4 the low byte of `first` is the
// resend flag (d1) and `last` the position (d2-d4). Other bytes 0.
CanFrame BuildRtdsRequest(uint32_t address, uint8_t command, uint8_t app, uint32_t first, uint32_t last);

// A stream command: d0 1, d1 sub-command, d2-d4 a, b, c, d7 the sum of d0-d6 modulo 256.
CanFrame BuildStreamCommand(uint32_t address, uint8_t sub, uint8_t a, uint8_t b, uint8_t c);

class CRtdsRequests {
public:
    enum { kRingSize = 500 };  // holds 499; a push into a full ring is dropped

    CRtdsRequests() : m_ring(kRingSize) {}

    void SetDeviceAddress(uint32_t address) { m_address = address; }
    uint32_t DeviceAddress() const { return m_address; }

    void SendRtdsRequest(uint8_t command, uint8_t app, uint32_t first, uint32_t last);
    void SendStreamCommand(uint8_t sub, uint8_t a, uint8_t b, uint8_t c);

    // The oldest request into `frame`; null when none waits.
    CanFrame* PopRequestFrame(CanFrame* frame);
    // Send thread: one request from the ring into `target`; `frame` gets it. Null when none waited.
    CanFrame* ForwardRequestFrame(CanFrame* frame, CCanBuffer& target);

    uint32_t Pending() { return m_ring.Count(); }

private:
    CCanBuffer m_ring;
    uint32_t m_address = 0;
};
