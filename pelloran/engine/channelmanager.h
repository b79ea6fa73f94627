#pragma once
// The channel engine of one device window: the channel table built from the channel configuration file
// (placed in a named shared block that SarnTest attaches to, or kept privately), frame reception and
// decoding, frame encoding and sending into the GlobalSendRing, and receive time-outs.
//
// Every operation holds the engine's lock for its whole run, so frames may be processed on another
// thread than the pages use. The incomplete-reception warning is never shown from inside the engine: it
// is queued, and the GUI thread shows it with ShowIncompleteWarnings after processing frames.
#include <cstdint>
#include <string>
#include <vector>

#include "pelloran/engine/canbuffer.h"
#include "pelloran/engine/canframe.h"
#include "pelloran/engine/channeltable.h"
#include "pelloran/engine/frameindex.h"
#include "pelloran/engine/nameindex.h"
#include "os/lock.h"
#include "os/sharedmemory.h"
#include "pelloran/engine/typerecord.h"

// Private run-time state of one channel (never shared between processes).
struct ChannelRuntime {
    uint32_t bufferSize;        // bytes of the reassembled (receive) or encoded (send) payload
    uint32_t lastRecvTick;      // tick of the last complete reception; 0 at start
    uint8_t* frameBuffer;       // bufferSize bytes
    uint32_t bytesReceived;     // payload bytes gathered for the sequence in progress
    uint32_t receivedMap[32];   // bit n: frame n of the sequence in progress is stored
    uint8_t incompleteCount;    // G/E sequences begun since the last one that reached its last frame
    uint8_t pageCounter;        // current page of 256 frames of an E channel
    uint8_t usable;             // 0: the configuration did not complete this channel; it takes no frames
};

class CChannelManager {
public:
    // `ownRingSize`: records of the engine's own ring (5000 in Pelloran, 500 in SarnTest).
    explicit CChannelManager(uint32_t ownRingSize = 5000);
    virtual ~CChannelManager();
    CChannelManager(const CChannelManager&) = delete;
    CChannelManager& operator=(const CChannelManager&) = delete;

    // Builds the tables from the configuration file and places them in the shared block `tableName`
    // (create flag 1: create it, 0: attach to the existing one), or privately when that fails (a line then
    // goes to the message log). An empty name asks for a private table. Configuration errors are shown
    // by the readers; the engine carries on with what was read.
    void Init(const char* configPath, const char* tableName, uint8_t create);

    // Places the table in the named block; 1 when placed, 0 when not.
    int MapShared(const char* tableName, uint8_t create);

    // 1 when the table lies in the shared block, 0 when it is private.
    int IsShared() const { return view != nullptr; }

    // Value-text tables of the file (";SHOWTYPE", "&" lines).
    void LoadTypeTable(const char* configPath);
    const TypeRecord* FindType(const char* name) const;

    // Reception. OnFrame finds the receiving channel through an index built by Init, in constant time.
    void OnFrame(const CanFrame* frame);  // identifier big-endian
    void DecodeChannel(uint32_t index);
    void SendAck(uint32_t index);
    void CheckTimeouts();
    int SetChannelValid(uint32_t index, uint8_t fill, uint8_t flag);

    // Sending.
    void EncodeChannel(uint32_t index);
    void SendPeriodic();
    void SendSingleFrames();
    CanFrame* NextFrame(CanFrame* frame);
    void SetNodeAddress(uint8_t address);

    // Incomplete-reception warnings recorded by OnFrame since the last call. The GUI thread shows them
    // with ShowIncompleteWarnings (outside the lock); TakeIncompleteWarnings hands them over instead.
    void TakeIncompleteWarnings(std::vector<std::string>& out);
    void ShowIncompleteWarnings();

    // Lookup by name in table order (first match); -1 when absent. Callers hold `lock` or run before
    // frames flow.
    int FindSignal(const char* name) const;
    int FindChannel(const char* name) const;

    // The signals of a channel as a checked range: false for an index out of range or a channel whose
    // first and last signal do not describe signals of the table (an empty channel gives count 0).
    bool GetSignalRange(uint32_t channel, uint32_t* first, uint32_t* count) const;

    // The data-area bytes of an STR or PCHAR signal: null unless `bytes` bytes at its offset lie inside.
    uint8_t* SignalData(const SignalRecord& signal, uint32_t bytes) const;

    // Rebuilds the name indexes after the table's names were rewritten.
    void RebuildNameIndex();

    // Replaces the millisecond tick source (tests); null restores TickNow.
    void SetTickSource(uint32_t (*source)());

    // The table (in the shared view or on the heap). Pages read and write it directly.
    uint32_t hideTabPages;               // 1: TAB pages without captions
    uint32_t suppressIncompleteWarning;  // 1: no incomplete-reception warning
    uint32_t channelCount;
    ChannelRecord* channels;
    ChannelRuntime* runtime;
    uint32_t signalCount;
    SignalRecord* signals;
    uint32_t dataSize;
    uint8_t* dataArea;
    uint8_t* requestArmed;               // per channel: 1 once the first request time was armed
    SharedControlBlock* controlBlock;
    void* view;                          // the mapped block; null in private mode
    uint8_t createMode;                  // 1 create, 0 attach
    uint8_t nodeAddress;
    uint8_t typeCount;                   // value-text tables the configuration declares
    TypeRecord typeTable[TYPE_TABLE_SIZE];
    CCanBuffer* ownRing;                 // popped by NextFrame; nothing fills it
    os::Lock lock;

private:
    void Release();
    uint32_t Now() const;
    void StorePayload(ChannelRuntime& rt, uint32_t pos, const uint8_t* bytes, uint32_t n);
    void CountRestart(uint32_t index, uint8_t limit);
    void CompleteSequence(uint32_t index);
    void Decode(uint32_t index);    // DecodeChannel and QueueAck without taking the lock again
    void QueueAck(uint32_t index);
    void ReorderM(ChannelRuntime& rt);
    int ReceivingChannel(uint32_t id, uint8_t d0);
    void RebuildFrameIndex();
    uint32_t SendId(const ChannelRecord& c, uint32_t id) const;
    void PushDataFrames(uint32_t index);

    os::SharedMemory mapping;
    CNameIndex signalIndex;
    CNameIndex channelIndex;
    CFrameIndex frameIndex;            // identifier (and command) to the receiving channel
    std::vector<uint8_t> usableFlags;  // runtime[i].usable, as the index reads it
    std::vector<std::string> pendingWarnings;
    uint32_t (*tickSource)();
};
