#pragma once
// Datagrams of the virtual CAN bus between our ControlCAN.dll and devsim, on UDP over 127.0.0.1.
// This header is the only thing the two sides share. All fields are little-endian, packed.
//
// Every datagram starts with a VbusHeader; what follows depends on `kind`:
//   FRAMES      count x VbusFrame                    either way; seq counts FRAMES datagrams per sender
//   HELLO       VbusHello                            DLL -> devsim at open and once a second while open
//   WELCOME     count x VbusFault                    devsim -> DLL, answer to HELLO: the faults in force
//   FAULT       count x VbusFault                    devsim -> DLL; seq is echoed by FAULT_ACK
//   FAULT_ACK   nothing                              DLL -> devsim
//   CHANNEL     VbusChannelState                     DLL -> devsim when a channel starts or stops
//   BYE         nothing                              DLL -> devsim at close
//   COMMAND     text (count bytes, no terminator)    any client -> devsim
//   REPLY       text (count bytes)                   devsim -> that client
#include <cstdint>

namespace vbus {

const uint32_t kMagic = 0x53554256;  // "VBUS"
const uint8_t kVersion = 1;
const uint16_t kDefaultPort = 47100;
const int kMaxFramesPerDatagram = 256;
const int kMaxTextBytes = 8000;

enum Kind : uint8_t {
    KIND_FRAMES = 1,
    KIND_HELLO = 2,
    KIND_WELCOME = 3,
    KIND_FAULT = 4,
    KIND_FAULT_ACK = 5,
    KIND_CHANNEL = 6,
    KIND_BYE = 7,
    KIND_COMMAND = 8,
    KIND_REPLY = 9,
};

#pragma pack(push, 1)
struct VbusHeader {
    uint32_t magic;
    uint8_t version;
    uint8_t kind;
    uint16_t count;
    uint32_t seq;
};

enum FrameFlags : uint8_t {
    FRAME_EXTENDED = 0x01,  // 29-bit identifier, else 11-bit
    FRAME_REMOTE = 0x02,
};

struct VbusFrame {
    uint32_t id;
    uint32_t timeUs;   // sender's clock, microseconds, wraps
    uint8_t channel;   // 0 CAN1, 1 CAN2
    uint8_t flags;     // FrameFlags
    uint8_t length;    // 0..8
    uint8_t adapter;   // device index of the sending adapter; devsim puts 0
    uint8_t data[8];
};

struct VbusHello {
    uint32_t pid;
    uint32_t deviceType;
    uint32_t deviceIndex;
};

// Calls of the adapter library that devsim can make fail.
enum FaultCall : uint8_t {
    CALL_OPEN = 0,
    CALL_REFERENCE = 1,
    CALL_INIT = 2,
    CALL_CLEARBUFFER = 3,
    CALL_START = 4,
    CALL_TRANSMIT = 5,
    CALL_RECEIVE = 6,
    CALL_CLOSE = 7,
    // Not failures but wrong counts, as a faulty adapter library might give them: the waiting count
    // reads kHugeCount, and a receive reports more frames than it was asked for (it fills no more).
    CALL_RECEIVENUM = 8,
    CALL_OVERCOUNT = 9,
    CALL_COUNT = 10,
};

const uint32_t kHugeCount = 0xFFFFFFF0u;   // the waiting count of CALL_RECEIVENUM
const uint32_t kOvercount = 1000;          // frames that CALL_OVERCOUNT adds to what was asked for

const uint8_t kAnyChannel = 0xFF;
const uint32_t kFaultAlways = 0xFFFFFFFFu;

// One armed failure: the next `times` calls of `call` on `channel` fail (0 disarms) and leave this
// error record for the error-info call.
struct VbusFault {
    uint8_t call;      // FaultCall
    uint8_t channel;   // 0, 1 or kAnyChannel
    uint16_t reserved;
    uint32_t times;    // kFaultAlways: until disarmed
    uint32_t errorCode;
    uint8_t passive[3];
    uint8_t arLost;
};

struct VbusChannelState {
    uint8_t channel;
    uint8_t started;       // 1 started, 0 stopped (closed)
    uint8_t bitRateIndex;  // index into the bit-rate table, 0xFF unknown
    uint8_t adapter;
    uint32_t deviceType;
};
#pragma pack(pop)

static_assert(sizeof(VbusHeader) == 12, "header layout");
static_assert(sizeof(VbusFrame) == 20, "frame layout");
static_assert(sizeof(VbusFault) == 16, "fault layout");
static_assert(sizeof(VbusChannelState) == 8, "channel state layout");

// Error codes that our adapter library reports through its error-info call.
enum ErrorCode : uint32_t {
    ERR_NONE = 0,
    ERR_RX_OVERFLOW = 0x0001,   // the receive queue was full; frames were lost
    ERR_BUS = 0x0002,           // default code of an injected failure
    ERR_LINK_LOSS = 0x0004,     // datagrams from devsim went missing
    ERR_NOT_OPEN = 0x0101,
    ERR_ALREADY_OPEN = 0x0102,
    ERR_NO_DEVICE = 0x0103,     // unknown type or index, or no devsim answering
    ERR_BAD_CHANNEL = 0x0104,
    ERR_BAD_PARAMETER = 0x0105, // bit rate not in the table, null record
    ERR_NOT_STARTED = 0x0106,
    ERR_LINK = 0x0107,          // socket failure
};

}  // namespace vbus
