/*
 * Holds the table of channels and signals read from a configuration, in a shared memory block or
 * in private memory, and moves values between it and CAN frames. Received frames go from OnFrame
 * through the frame index into a channel's buffer; once that is full, CompleteSequence decodes it
 * into the signals and queues an acknowledgement. For sending, SendPeriodic and SendSingleFrames
 * encode the signals of due channels and push frames to the program's send ring. Init must run
 * first and takes no lock, so no other thread may use the object meanwhile. Later work is done
 * under `lock`, which the same thread takes again in nested calls.
 */
#include "pelloran/engine/channelmanager.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "pelloran/engine/configlinereader.h"
#include "pelloran/engine/configmessages.h"
#include "pelloran/engine/mainchannelconfig.h"
#include "pelloran/engine/programoutlets.h"
#include "os/messagesink.h"
#include "pelloran/engine/signalbits.h"
#include "pelloran/common/debugtrace.h"
#include "pelloran/common/tickcount.h"

namespace {

const char WARNING_INCOMPLETE[] = "通道：%s 收到的帧数据不全，请核对下位机发送的报文！";
// Left for every stored E frame (its number and the bytes gathered): a debugger shows how far a long
// sequence got.
const char E_FRAME_TRACE[] = "Datapoint：%d ----CurRecvSendDataLen: %d\n";
const uint64_t MAX_TABLE_BYTES = 0x40000000u;  // a configuration never comes near this
const uint64_t MAX_FRAME_BUFFER = 0x10000u;    // far above what the readers accept (G 4096, E 6144 bytes)
const size_t MAX_PENDING_WARNINGS = 64;        // warnings waiting for the GUI thread

// Low byte of the sum of the first seven data bytes, carried in the eighth. FE 10 FF FF 02 00 00
// adds up to 0x30E and gives 0x0E.
uint8_t Checksum(const uint8_t* d)
{
    unsigned sum = 0;
    for (int i = 0; i < 7; ++i)
        sum += d[i];
    return (uint8_t)sum;
}

bool TestBit(const uint32_t* map, uint32_t n)
{
    // Frame 70 is bit 6 of word 2. Numbers from 1024 on read as not received, and SetBit ignores
    // them, so the map is never overrun.
    return n < 1024 && (map[n / 32] >> (n % 32) & 1u);
}

void SetBit(uint32_t* map, uint32_t n)
{
    if (n < 1024)
        map[n / 32] |= 1u << (n % 32);
}

bool IsNumeric(uint32_t type)
{
    // Relies on the numeric type numbers being contiguous from UINT8 to INT32; TypeWidth also
    // needs them to ascend with the width.
    return type >= DATATYPE_UINT8 && type <= DATATYPE_INT32;
}

bool IsText(uint32_t type)
{
    return type == DATATYPE_STR || type == DATATYPE_PCHAR;
}

bool IsCommandFrame(uint32_t type)
{
    // The types whose frames carry the channel's command byte; only these are requested and
    // acknowledged. N and M frames are raw data.
    return type == FRAME_G || type == FRAME_S || type == FRAME_E;
}

// Bytes of `value` that a numeric type occupies.
uint32_t TypeWidth(uint32_t type)
{
    return type <= DATATYPE_INT8 ? 1 : type <= DATATYPE_INT16 ? 2 : 4;
}

}  // namespace

CChannelManager::CChannelManager(uint32_t ownRingSize)
    : hideTabPages(0),
      suppressIncompleteWarning(0),
      channelCount(0),
      channels(nullptr),
      runtime(nullptr),
      signalCount(0),
      signals(nullptr),
      dataSize(0),
      dataArea(nullptr),
      requestArmed(nullptr),
      controlBlock(nullptr),
      view(nullptr),
      createMode(1),
      nodeAddress(0),
      typeCount(0),
      ownRing(new CCanBuffer(ownRingSize)),
      tickSource(nullptr)
{
    memset(typeTable, 0, sizeof typeTable);
}

CChannelManager::~CChannelManager()
{
    Release();
    delete ownRing;
}

// Leaves an empty manager and may be called repeatedly. The frame buffers go first, because
// freeing them needs channelCount.
void CChannelManager::Release()
{
    if (runtime) {
        for (uint32_t i = 0; i < channelCount; ++i)
            delete[] runtime[i].frameBuffer;
        delete[] runtime;
    }
    // With a mapping, the table pointers lead into the block and must not be deleted; without one
    // they are this object's own arrays. requestArmed and runtime are private in both cases.
    if (view) {
        mapping.Close();
        view = nullptr;
    } else {
        delete[] channels;
        delete[] signals;
        delete[] dataArea;
        delete controlBlock;
    }
    delete[] requestArmed;
    runtime = nullptr;
    channels = nullptr;
    signals = nullptr;
    dataArea = nullptr;
    controlBlock = nullptr;
    requestArmed = nullptr;
    channelCount = signalCount = dataSize = 0;
    signalIndex.Clear();
    channelIndex.Clear();
    frameIndex.Clear();
    usableFlags.clear();
    pendingWarnings.clear();
}

void CChannelManager::Init(const char* configPath, const char* tableName, uint8_t create)
{
    Release();
    const char* path = configPath ? configPath : "";
    // The counts come first because the size of the table, shared or private, and the offsets
    // within the block follow from them.
    channelCount = CountChannels(path);
    signalCount = CountSignals(path);
    dataSize = CountDataBytes(path);
    hideTabPages = (uint32_t)IsTabPageHidden(path);
    suppressIncompleteWarning = (uint32_t)IsIncompleteWarningSuppressed(path);
    LoadTypeTable(path);
    if (SharedChannelTable::Size(channelCount, signalCount, dataSize) > MAX_TABLE_BYTES) {
        ShowConfigError(MSG_TABLE_TOO_LARGE, path, channelCount, signalCount);
        // With zero counts the rest of Init runs on and produces an empty table instead of
        // stopping halfway.
        channelCount = signalCount = dataSize = 0;
    }
    requestArmed = channelCount ? new (std::nothrow) uint8_t[channelCount]() : nullptr;
    createMode = create;

    bool wanted = tableName && *tableName;
    // The block holds the channel records, the signal records, the data area and the control
    // block, at offsets computed from the counts. Both processes therefore need the same counts to
    // agree on the layout.
    if (wanted && MapShared(tableName, create)) {
        uint8_t* base = static_cast<uint8_t*>(view);
        channels = channelCount ? reinterpret_cast<ChannelRecord*>(base) : nullptr;
        signals = signalCount
                      ? reinterpret_cast<SignalRecord*>(base + SharedChannelTable::SignalsOffset(channelCount))
                      : nullptr;
        dataArea = dataSize ? base + SharedChannelTable::DataAreaOffset(channelCount, signalCount) : nullptr;
        controlBlock = reinterpret_cast<SharedControlBlock*>(
            base + SharedChannelTable::ControlBlockOffset(channelCount, signalCount, dataSize));
    } else {
        if (wanted) {
            char line[300];
            snprintf(line, sizeof line,
                     create ? "shared channel table %s not created (name in use or refused): private table in use"
                            : "shared channel table %s not found: private table in use",
                     tableName);
            AppendProgramMsgLog(line);
        }
        channels = channelCount ? new (std::nothrow) ChannelRecord[channelCount]() : nullptr;
        signals = signalCount ? new (std::nothrow) SignalRecord[signalCount]() : nullptr;
        dataArea = dataSize ? new (std::nothrow) uint8_t[dataSize]() : nullptr;
        controlBlock = new (std::nothrow) SharedControlBlock();
        // The allocations do not throw, so each one that was needed is checked here; one failure
        // gives up the whole table rather than leaving counts without arrays behind them.
        if ((channelCount && !channels) || (signalCount && !signals) || (dataSize && !dataArea) || !controlBlock) {
            Release();
            return;
        }
    }
    runtime = channelCount ? new (std::nothrow) ChannelRuntime[channelCount]() : nullptr;
    if (channelCount && (!runtime || !requestArmed)) {
        Release();
        return;
    }

    // Number of leading channels that were read completely; channels from this index on are marked
    // unusable below.
    uint32_t completed = 0;
    ParseChannelConfig(typeTable, path, channels, channelCount, signals, signalCount, dataArea, dataSize, &completed);

    // Frame buffers, sized from the total bit count of each channel's signals.
    for (uint32_t i = 0; i < channelCount; ++i) {
        ChannelRuntime& rt = runtime[i];
        uint32_t first, count;
        uint64_t bits = 0;
        bool ranged = GetSignalRange(i, &first, &count);
        // Each signal adds its inclusive bit range: bits 0 to 15 and 16 to 31 make 32. The sum is
        // 64 bits wide so that large ranges do not wrap.
        for (uint32_t k = 0; ranged && k < count; ++k)
            bits += (uint64_t)signals[first + k].lastBit - signals[first + k].firstBit + 1;
        uint64_t size = FrameBufferSize(channels[i].frameType, bits);
        // An unusable channel keeps buffer size 0, so its signals fail the range tests in Decode
        // and EncodeChannel, and the sending passes skip it.
        rt.usable = i < completed && ranged && size <= MAX_FRAME_BUFFER;
        rt.bufferSize = rt.usable ? (uint32_t)size : 0;
        rt.frameBuffer = rt.bufferSize ? new (std::nothrow) uint8_t[rt.bufferSize]() : nullptr;
        if (rt.bufferSize && !rt.frameBuffer) {
            rt.usable = 0;
            rt.bufferSize = 0;
        }
    }
    // The indexes come last: the names must have been read, and the frame index takes the usable
    // flags set just above.
    RebuildNameIndex();
    RebuildFrameIndex();
}

int CChannelManager::MapShared(const char* tableName, uint8_t create)
{
    uint64_t size = SharedChannelTable::Size(channelCount, signalCount, dataSize);
    if (!tableName || !*tableName || size > MAX_TABLE_BYTES)
        return 0;
    // Create mode never takes over a block of that name (another instance, or a stale one): it works
    // privately instead. Attach mode needs the block to exist.
    if (!mapping.Open(tableName, (size_t)size, create ? os::SharedMemory::CreateOnly : os::SharedMemory::AttachOnly))
        return 0;
    // A non-null view is also what tells Release that the table lies in the mapping.
    view = mapping.Data();
    return 1;
}

void CChannelManager::LoadTypeTable(const char* configPath)
{
    LoadTypeDefinitions(configPath, typeTable, &typeCount);
}

const TypeRecord* CChannelManager::FindType(const char* name) const
{
    // An empty name is refused because an unused entry of the zeroed table would match it.
    if (!name || !*name)
        return nullptr;
    for (int i = 0; i < TYPE_TABLE_SIZE; ++i)
        if (NameFieldEquals(typeTable[i].name, sizeof typeTable[i].name, name))
            return &typeTable[i];
    return nullptr;
}

int CChannelManager::FindSignal(const char* name) const
{
    return signalIndex.Find(name);
}

int CChannelManager::FindChannel(const char* name) const
{
    return channelIndex.Find(name);
}

void CChannelManager::RebuildNameIndex()
{
    // The index walks the names by record size, starting at the first record's name. The sizeof
    // operands are not evaluated, so a null table is fine here.
    signalIndex.Build(signals ? signals[0].name : nullptr, sizeof(SignalRecord), sizeof signals[0].name, signalCount);
    channelIndex.Build(channels ? channels[0].name : nullptr, sizeof(ChannelRecord), sizeof channels[0].name,
                       channelCount);
}

bool CChannelManager::GetSignalRange(uint32_t channel, uint32_t* first, uint32_t* count) const
{
    if (channel >= channelCount || !channels)
        return false;
    // Read once: another process may rewrite the record meanwhile.
    uint32_t f = channels[channel].firstSignal;
    uint32_t l = channels[channel].lastSignal;
    // firstSignal and lastSignal are inclusive, so an empty channel has last one below first: 5
    // and 4, or 0 and 0xFFFFFFFF, where the addition wraps to 0. Signals 3 to 7 give a count of 5.
    if (l + 1u == f) {
        *first = f;
        *count = 0;
        return true;
    }
    if (f <= l && l < signalCount) {
        *first = f;
        *count = l - f + 1;
        return true;
    }
    return false;
}

uint8_t* CChannelManager::SignalData(const SignalRecord& signal, uint32_t bytes) const
{
    // For a text signal `value` is not a number but its offset in the data area. The room is
    // tested by subtraction so that no sum can overflow: with 100 bytes, offset 90 and length 20,
    // 20 > 10 gives null.
    uint32_t off = signal.value;
    if (!dataArea || off > dataSize || bytes > dataSize - off)
        return nullptr;
    return dataArea + off;
}

void CChannelManager::SetTickSource(uint32_t (*source)())
{
    os::LockHolder hold(lock);
    tickSource = source;
}

uint32_t CChannelManager::Now() const
{
    // Reads tickSource without locking; the methods here that call it already hold the lock.
    return tickSource ? tickSource() : TickNow();
}

void CChannelManager::SetNodeAddress(uint8_t address)
{
    os::LockHolder hold(lock);
    nodeAddress = address;
}

// ---- reception ----

void CChannelManager::StorePayload(ChannelRuntime& rt, uint32_t pos, const uint8_t* bytes, uint32_t n)
{
    // A payload that overlaps the end is cut: at position 8 of a 10-byte buffer only 2 of 4 bytes
    // are stored.
    if (pos >= rt.bufferSize || !rt.frameBuffer)
        return;
    if (n > rt.bufferSize - pos)
        n = rt.bufferSize - pos;
    memcpy(rt.frameBuffer + pos, bytes, n);
}

// Called for each first frame of a longer sequence, while the last frame number sets the count
// back to 0. The count therefore grows only while sequences begin again without reaching their
// end. With limit 20 the 21st such start queues a warning and counting begins anew.
void CChannelManager::CountRestart(uint32_t index, uint8_t limit)
{
    ChannelRuntime& rt = runtime[index];
    ++rt.incompleteCount;
    if (rt.incompleteCount <= limit || suppressIncompleteWarning)
        return;
    rt.incompleteCount = 0;
    if (pendingWarnings.size() >= MAX_PENDING_WARNINGS)
        return;
    // The name may fill its field without a terminator, so it is copied and terminated before it
    // is formatted.
    char name[sizeof channels[0].name + 1];
    memcpy(name, channels[index].name, sizeof channels[0].name);
    name[sizeof channels[0].name] = 0;
    char text[256];
    snprintf(text, sizeof text, WARNING_INCOMPLETE, name);
    pendingWarnings.push_back(text);
}

int CChannelManager::ReceivingChannel(uint32_t id, uint8_t d0)
{
    int i = frameIndex.Find(id, d0);
    // A miss is returned at once, so foreign identifiers cost one lookup and no rebuild. A hit is
    // checked against the live record, because another process may have changed it.
    if (i < 0 || CFrameIndex::Takes(channels[i], usableFlags[i], id, d0))
        return i;
    // The record the index points at was rewritten since the index was built (through the shared block):
    // build it again from the table as it is now. CheckTimeouts looks for other changes once a second.
    RebuildFrameIndex();
    return frameIndex.Find(id, d0);
}

void CChannelManager::RebuildFrameIndex()
{
    // The flags are copied out of runtime because the index takes them as one contiguous array;
    // ReceivingChannel later tests against the same copy.
    usableFlags.assign(channelCount, 0);
    for (uint32_t i = 0; i < channelCount; ++i)
        usableFlags[i] = runtime[i].usable;
    frameIndex.Build(channels, usableFlags.data(), channelCount);
}

void CChannelManager::OnFrame(const CanFrame* frame)
{
    if (!frame)
        return;
    // Held through reassembly, decoding and acknowledgement, so other threads that take the lock
    // see either the old values or the new ones.
    os::LockHolder hold(lock);
    uint32_t id = GetRecvFrameId(*frame);
    const uint8_t* d = frame->data;
    int found = ReceivingChannel(id, d[0]);
    if (found < 0)
        return;
    uint32_t i = (uint32_t)found;
    const ChannelRecord& c = channels[i];
    ChannelRuntime& rt = runtime[i];
    switch (c.frameType) {
    case FRAME_G:
    case FRAME_S:
        if (d[7] != Checksum(d))
            return;  // a damaged frame is seen by no other channel either
        if (c.frameType == FRAME_S) {
            // Byte 0 is the command and byte 7 the checksum, which leaves six payload bytes; one
            // frame is the whole sequence.
            StorePayload(rt, 0, d + 1, 6);
            rt.bytesReceived = 6;
        } else {
            // The frame number has its high byte first and each frame carries four bytes: 01 02 is
            // frame 258, stored at position 1032.
            uint32_t n = (uint32_t)d[1] << 8 | d[2];
            if ((uint64_t)n * 4 >= rt.bufferSize || n >= MAX_SEQUENCE_FRAMES) {
                // beyond the buffer: stored nowhere
            } else if (n == 0) {
                // Frame 0 begins the sequence again: the count and the map start over, so frames
                // gathered before it must come again. A buffer of four bytes is complete with this
                // frame and cannot be left unfinished, so no restart is counted for it.
                StorePayload(rt, 0, d + 3, 4);
                rt.bytesReceived = 4;
                memset(rt.receivedMap, 0, sizeof rt.receivedMap);
                SetBit(rt.receivedMap, 0);
                if (rt.bufferSize > 4)
                    CountRestart(i, 20);
            } else if (!TestBit(rt.receivedMap, n)) {
                StorePayload(rt, n * 4, d + 3, 4);
                rt.bytesReceived += 4;
                SetBit(rt.receivedMap, n);
                if (n == rt.bufferSize / 4 - 1)
                    rt.incompleteCount = 0;
            }
        }
        break;
    case FRAME_N:
        StorePayload(rt, 0, d, 8);
        // One frame is everything an N channel has, so the count is set to the full size and the
        // channel completes below.
        rt.bytesReceived = rt.bufferSize;
        break;
    case FRAME_M:
        // M frames carry no position, only a distinguishing first byte, which is stored with the
        // rest. They are laid down in order of arrival and ReorderM sorts them once the buffer is
        // full.
        if (rt.bytesReceived == 0) {
            StorePayload(rt, 0, d, 8);
            memset(rt.receivedMap, 0, sizeof rt.receivedMap);
            SetBit(rt.receivedMap, d[0]);
            rt.bytesReceived = 8;
        } else if (!TestBit(rt.receivedMap, d[0])) {
            StorePayload(rt, rt.bytesReceived, d, 8);
            SetBit(rt.receivedMap, d[0]);
            rt.bytesReceived += 8;
        }
        break;
    case FRAME_E: {
        // The frame carries only the low eight bits of its number; pageCounter supplies the rest.
        // On page 1, byte value 4 is frame 260, stored at position 1560.
        uint32_t n = (uint32_t)rt.pageCounter * 256 + d[1];
        uint64_t pos = (uint64_t)n * 6;
        if (pos >= rt.bufferSize || n >= MAX_SEQUENCE_FRAMES) {
            // beyond the buffer: stored nowhere
        } else if (n == 0) {
            StorePayload(rt, 0, d + 2, 6);
            rt.bytesReceived = 6;
            memset(rt.receivedMap, 0, sizeof rt.receivedMap);
            SetBit(rt.receivedMap, 0);
            if (rt.bufferSize > 6)
                CountRestart(i, 10);
            DebugTrace(E_FRAME_TRACE, (int)n, (int)rt.bytesReceived);
        } else if (!TestBit(rt.receivedMap, n)) {
            StorePayload(rt, (uint32_t)pos, d + 2, 6);
            rt.bytesReceived += 6;
            SetBit(rt.receivedMap, n);
            if (n == rt.bufferSize / 6 - 1)
                rt.incompleteCount = 0;
            // The next page begins after a stored frame 255. A repeated one does not get here, so
            // the page moves on once. CompleteSequence sets it back to 0.
            if (d[1] == 255)
                ++rt.pageCounter;
            DebugTrace(E_FRAME_TRACE, (int)n, (int)rt.bytesReceived);
        }
        break;
    }
    default:
        return;  // the index holds no channel of another type
    }
    if (rt.bytesReceived >= rt.bufferSize)
        CompleteSequence(i);  // a frame feeds at most one channel
}

void CChannelManager::ReorderM(ChannelRuntime& rt)
{
    // Frames in ascending order of their first byte; a repeated first byte keeps its first frame, and
    // frames beyond the number of distinct first bytes keep their bytes.
    uint32_t frames = rt.bufferSize / 8;
    if (frames < 2)
        return;
    int firstFrame[256];
    for (int& k : firstFrame)
        k = -1;
    for (uint32_t k = 0; k < frames; ++k) {
        uint8_t key = rt.frameBuffer[k * 8];
        if (firstFrame[key] < 0)
            firstFrame[key] = (int)k;
    }
    // The frames are rewritten in place, so the sources must come from a copy; otherwise an early
    // write could destroy a frame that is still to be moved.
    std::vector<uint8_t> copy(rt.frameBuffer, rt.frameBuffer + frames * 8);
    uint32_t j = 0;
    for (int key = 0; key < 256; ++key)
        if (firstFrame[key] >= 0)
            memcpy(rt.frameBuffer + 8 * j++, copy.data() + 8 * firstFrame[key], 8);
}

// The order matters: M frames are sorted before Decode reads bit positions, and the count and map
// are cleared last, ready for the next sequence. The receive tick set here is what CheckTimeouts
// measures from.
void CChannelManager::CompleteSequence(uint32_t index)
{
    ChannelRecord& c = channels[index];
    ChannelRuntime& rt = runtime[index];
    c.valid = 1;
    if (c.frameType == FRAME_M)
        ReorderM(rt);
    if (c.frameType == FRAME_E)
        rt.pageCounter = 0;
    Decode(index);
    QueueAck(index);
    rt.lastRecvTick = Now();
    rt.bytesReceived = 0;
    memset(rt.receivedMap, 0, sizeof rt.receivedMap);
}

void CChannelManager::DecodeChannel(uint32_t index)
{
    os::LockHolder hold(lock);
    Decode(index);
}

// Bytes firstBit / 8 on of a byte-aligned numeric signal of 8 to 32 bits: what ExtractSignalBits gives
// for it, without walking bit runs.
static inline uint32_t WholeBytes(const uint8_t* p, uint32_t bytes, bool little)
{
    // For bytes 12 34 the result is 0x3412 in little order and 0x1234 otherwise.
    uint32_t v = 0;
    if (little)
        for (uint32_t k = bytes; k-- > 0;)
            v = v << 8 | p[k];
    else
        for (uint32_t k = 0; k < bytes; ++k)
            v = v << 8 | p[k];
    return v;
}

void CChannelManager::Decode(uint32_t index)
{
    uint32_t first, count;
    // Also rejects an index beyond the channel count, so runtime is not read out of range.
    if (!GetSignalRange(index, &first, &count))
        return;
    const ChannelRuntime& rt = runtime[index];
    const uint8_t* buf = rt.frameBuffer;
    uint64_t bufferBits = (uint64_t)rt.bufferSize * 8;
    bool little = channels[index].byteOrder == BYTE_ORDER_L;
    // Signals that cannot be stored are skipped one by one and keep their old value and valid
    // flag.
    for (uint32_t k = 0; k < count; ++k) {
        SignalRecord& g = signals[first + k];
        uint32_t fb = g.firstBit, lb = g.lastBit, type = g.dataType;
        if (fb > lb || lb >= bufferBits)
            continue;  // outside this channel's buffer: the table does not match the configuration
        if (IsNumeric(type)) {
            uint32_t len = lb - fb + 1;
            // Bits 8 to 23 are aligned and 16 long, so bytes 1 and 2 are read directly. Other
            // positions and lengths go through the general bit extraction.
            uint32_t v = (fb % 8 == 0 && len % 8 == 0 && len <= 32) ? WholeBytes(buf + fb / 8, len / 8, little)
                                                                  : ExtractSignalBits(buf, fb, lb, little);
            memcpy(&g.value, &v, TypeWidth(type));  // the other bytes stay; no sign is extended here
        } else if (IsText(type)) {
            // Text is copied in whole bytes from the byte that holds its first bit: bits 8 to 39
            // give 4 bytes from byte 1.
            uint32_t n = (lb - fb + 1) / 8;
            uint8_t* dst = SignalData(g, n);
            if (!dst)
                continue;
            memcpy(dst, buf + fb / 8, n);
        } else {
            continue;
        }
        g.valid = 1;
    }
}

void CChannelManager::SendAck(uint32_t index)
{
    os::LockHolder hold(lock);
    QueueAck(index);
}

void CChannelManager::QueueAck(uint32_t index)
{
    if (index >= channelCount)
        return;
    const ChannelRecord& c = channels[index];
    uint32_t size = runtime[index].bufferSize;
    // Channels with period 0 and the raw types N and M are not acknowledged.
    if (c.periodMs == 0 || !IsCommandFrame(c.frameType))
        return;
    // The acknowledgement names the number of frames in a full sequence. An E channel with a
    // 600-byte buffer has 100, sent as 00 64; an S channel has 1.
    uint32_t frames = c.frameType == FRAME_G ? size / 4 : c.frameType == FRAME_E ? size / 6 : 1;
    CanFrame f = {};
    f.info = CANFRAME_INFO_SEND;
    SetSendFrameId(f, SendId(c, c.requestId));
    f.data[0] = 0xFF;
    f.data[1] = c.command;
    f.data[2] = (uint8_t)(frames >> 8);
    f.data[3] = (uint8_t)frames;
    f.data[7] = Checksum(f.data);
    ProgramSendRing()->Push(&f);
}

void CChannelManager::CheckTimeouts()
{
    os::LockHolder hold(lock);
    // OnFrame notices only a change to a record that the index points at. This comparison also
    // finds identifiers that became receivable since the index was built.
    if (!frameIndex.Matches(channels, channelCount))
        RebuildFrameIndex();  // another process rewrote the table's channel records
    for (uint32_t i = 0; i < channelCount; ++i) {
        const ChannelRecord& c = channels[i];
        if (c.direction == CHANNEL_SEND)
            continue;
        // Ten periods, but at least 20 seconds: a period of 500 ms gives 20000 ms and one of 3000
        // ms gives 30000 ms. The product is 64 bits wide and capped, so a very long period cannot
        // wrap to a short timeout.
        uint64_t t = (uint64_t)c.periodMs * 10;
        uint32_t timeout = t >= 20000 ? (t > 0xFFFFFFFFu ? 0xFFFFFFFFu : (uint32_t)t) : 20000;
        // The valid test makes the reset happen once per loss; the channel then stays cleared
        // until a new sequence completes.
        if (IsPeriodElapsed(runtime[i].lastRecvTick, Now(), timeout) && c.valid == 1)
            SetChannelValid(i, 0, 0);
    }
}

int CChannelManager::SetChannelValid(uint32_t index, uint8_t fill, uint8_t flag)
{
    os::LockHolder hold(lock);
    uint32_t first, count;
    if (GetSignalRange(index, &first, &count)) {
        for (uint32_t k = 0; k < count; ++k) {
            SignalRecord& g = signals[first + k];
            uint32_t fb = g.firstBit, lb = g.lastBit, type = g.dataType;
            // For text the bytes in the data area are filled and `value` is left alone, because it
            // holds their offset. For numbers all four bytes of `value` are filled, whatever the
            // type's width.
            if (IsText(type)) {
                uint8_t* dst = fb <= lb ? SignalData(g, SignalByteCount((int64_t)lb - fb + 1)) : nullptr;
                if (dst)
                    memset(dst, fill, SignalByteCount((int64_t)lb - fb + 1));
            } else if (IsNumeric(type)) {
                memset(&g.value, fill, sizeof g.value);
            }
            g.valid = flag;
        }
    }
    if (index < channelCount)
        channels[index].valid = flag;
    return 1;
}

// ---- sending ----

uint32_t CChannelManager::SendId(const ChannelRecord& c, uint32_t id) const
{
    // A node-addressed channel gets the node address as its identifier's low byte: 0x100500 with
    // node 0x2A becomes 0x10052A.
    return c.nodeAddressed == 1 ? (id & ~0xFFu) | nodeAddress : id;
}

void CChannelManager::EncodeChannel(uint32_t index)
{
    os::LockHolder hold(lock);
    if (index >= channelCount)
        return;
    ChannelRuntime& rt = runtime[index];
    // Cleared first so that bits no signal covers, and signals skipped below, go out as 0 instead
    // of keeping the previous contents.
    if (rt.frameBuffer)
        memset(rt.frameBuffer, 0, rt.bufferSize);
    uint32_t first, count;
    if (!GetSignalRange(index, &first, &count))
        return;
    uint64_t bufferBits = (uint64_t)rt.bufferSize * 8;
    bool little = channels[index].byteOrder == BYTE_ORDER_L;
    for (uint32_t k = 0; k < count; ++k) {
        SignalRecord& g = signals[first + k];
        uint32_t fb = g.firstBit, lb = g.lastBit, type = g.dataType;
        if (fb > lb || lb >= bufferBits)
            continue;
        if (IsNumeric(type)) {
            uint32_t raw = g.value;
            uint32_t v;
            // `value` may hold leftovers above the type's width, so only its own bytes are used.
            // Signed types are sign-extended for fields wider than the type: an INT8 of 0xFE
            // becomes 0xFFFFFFFE, still -2.
            switch (type) {
            case DATATYPE_UINT8: v = raw & 0xFF; break;
            case DATATYPE_INT8: v = (uint32_t)(int32_t)(int8_t)(raw & 0xFF); break;
            case DATATYPE_UINT16: v = raw & 0xFFFF; break;
            case DATATYPE_INT16: v = (uint32_t)(int32_t)(int16_t)(raw & 0xFFFF); break;
            default: v = raw; break;
            }
            bool isSigned = type == DATATYPE_INT8 || type == DATATYPE_INT16 || type == DATATYPE_INT32;
            InsertSignalBits(rt.frameBuffer, fb, lb, little, v, isSigned);
        } else if (IsText(type)) {
            uint32_t n = (lb - fb + 1) / 8;
            const uint8_t* src = SignalData(g, n);
            if (!src)
                continue;
            memcpy(rt.frameBuffer + fb / 8, src, n);
        } else {
            continue;
        }
        g.valid = 1;
    }
}

// The caller holds the lock and has just run EncodeChannel, since the frames are cut from the
// channel's buffer as it stands.
void CChannelManager::PushDataFrames(uint32_t index)
{
    const ChannelRecord& c = channels[index];
    const ChannelRuntime& rt = runtime[index];
    uint32_t id = SendId(c, c.frameId);
    CCanBuffer* ring = ProgramSendRing();
    // Reads as 0 beyond the buffer, so an S frame is padded when the buffer has fewer than six
    // bytes.
    auto byteAt = [&](uint32_t pos) -> uint8_t { return pos < rt.bufferSize ? rt.frameBuffer[pos] : 0; };
    CanFrame f = {};
    f.info = CANFRAME_INFO_SEND;
    SetSendFrameId(f, id);
    f.data[0] = c.command;
    if (c.frameType == FRAME_S) {
        for (uint32_t k = 0; k < 6; ++k)
            f.data[1 + k] = byteAt(k);
        f.data[7] = Checksum(f.data);
        ring->Push(&f);
    } else if (c.frameType == FRAME_G) {
        // Mirrors the layout that OnFrame takes apart: two number bytes, four payload bytes and a
        // checksum. `f` is reused, so identifier and command stay set. Only whole groups of four
        // are sent.
        for (uint32_t n = 0; n < rt.bufferSize / 4; ++n) {
            f.data[1] = (uint8_t)(n >> 8);
            f.data[2] = (uint8_t)n;
            for (uint32_t k = 0; k < 4; ++k)
                f.data[3 + k] = byteAt(n * 4 + k);
            f.data[7] = Checksum(f.data);
            ring->Push(&f);
        }
    } else if (c.frameType == FRAME_E) {
        for (uint32_t n = 0; n < rt.bufferSize / 6; ++n) {
            // Only the low byte of the number fits, so frame 260 goes out as 4 and the receiver
            // has to count pages. All six remaining bytes are payload, which leaves no room for a
            // checksum.
            f.data[1] = (uint8_t)n;
            for (uint32_t k = 0; k < 6; ++k)
                f.data[2 + k] = byteAt(n * 6 + k);
            ring->Push(&f);
        }
    }
}

void CChannelManager::SendPeriodic()
{
    os::LockHolder hold(lock);
    // Another holder of the control block sets sendNow to make everything enabled here go out at
    // once. It is cleared before the loops, so one request forces one pass.
    bool force = controlBlock && controlBlock->sendNow == 1;
    if (force)
        controlBlock->sendNow = 0;

    // Periodic requests of receiving channels.
    for (uint32_t i = 0; i < channelCount; ++i) {
        ChannelRecord& c = channels[i];
        if (!runtime[i].usable || c.direction != CHANNEL_RECV || c.periodMs == 2 || !IsCommandFrame(c.frameType) ||
            c.sendEnable != 1)
            continue;
        uint32_t now = Now();
        if (!force && !IsPeriodElapsed(c.lastSendTick, now, c.periodMs))
            continue;
        // A channel first found due at tick 1000 with a period of 500 is only armed then and sends
        // its first request once 500 ms have elapsed. A forced pass sends at once and skips this.
        if (!force && requestArmed[i] == 0) {
            // The first request goes out one period after the first pass that found the channel due.
            requestArmed[i] = 1;
            c.lastSendTick = now;
            continue;
        }
        CanFrame f = {};
        f.info = CANFRAME_INFO_SEND;
        SetSendFrameId(f, SendId(c, c.requestId));
        f.data[0] = 0xFE;
        f.data[1] = c.command;
        f.data[2] = 0xFF;
        f.data[3] = 0xFF;
        f.data[4] = 0x02;
        f.data[7] = Checksum(f.data);
        c.lastSendTick = now;
        ProgramSendRing()->Push(&f);
    }

    // Enabled sending channels of the multi-frame and command types.
    for (uint32_t i = 0; i < channelCount; ++i) {
        ChannelRecord& c = channels[i];
        if (!runtime[i].usable || c.direction != CHANNEL_SEND || c.periodMs == 0 || c.sendEnable != 1 ||
            !IsCommandFrame(c.frameType))
            continue;
        uint32_t now = Now();
        if (!force && !IsPeriodElapsed(c.lastSendTick, now, c.periodMs))
            continue;
        // Encoding comes directly before the push, so the frames carry the signal values of this
        // moment. The lock is held already and EncodeChannel takes it again.
        EncodeChannel(i);
        PushDataFrames(i);
        c.lastSendTick = now;
    }
}

// Sends the N channels, which SendPeriodic leaves out. The sendNow flag has no effect here; only
// the period decides.
void CChannelManager::SendSingleFrames()
{
    os::LockHolder hold(lock);
    for (uint32_t i = 0; i < channelCount; ++i) {
        ChannelRecord& c = channels[i];
        const ChannelRuntime& rt = runtime[i];
        if (!rt.usable || c.direction != CHANNEL_SEND || c.periodMs == 0 || c.frameType != FRAME_N ||
            c.sendEnable != 1)
            continue;
        uint32_t now = Now();
        if (!IsPeriodElapsed(c.lastSendTick, now, c.periodMs))
            continue;
        EncodeChannel(i);
        CanFrame f = {};
        f.info = CANFRAME_INFO_SEND;
        SetSendFrameId(f, c.frameId);  // N frames keep their identifier as configured
        // The buffer fills the data bytes from the first one on, with no command or checksum. A
        // buffer shorter than eight bytes leaves the rest 0.
        if (rt.frameBuffer)
            memcpy(f.data, rt.frameBuffer, rt.bufferSize < 8 ? rt.bufferSize : 8);
        c.lastSendTick = now;
        ProgramSendRing()->Push(&f);
    }
}

CanFrame* CChannelManager::NextFrame(CanFrame* frame)
{
    // Each call runs both sending passes and then hands out at most one frame, so it must be
    // called repeatedly to empty the ring. The passes push to ProgramSendRing, so their frames
    // come back here only when that is ownRing.
    SendPeriodic();
    SendSingleFrames();
    return ownRing ? ownRing->Pop(frame) : nullptr;
}

void CChannelManager::TakeIncompleteWarnings(std::vector<std::string>& out)
{
    os::LockHolder hold(lock);
    // Appends to `out` without clearing it, and each warning is handed over once.
    out.insert(out.end(), pendingWarnings.begin(), pendingWarnings.end());
    pendingWarnings.clear();
}

void CChannelManager::ShowIncompleteWarnings()
{
    std::vector<std::string> texts;
    // The texts are moved out first, so no lock is held while messages are on the screen and
    // OnFrame can go on receiving.
    TakeIncompleteWarnings(texts);
    for (const std::string& t : texts)
        os::ShowMessage(t.c_str(), ProgramMessageCaption());
}
