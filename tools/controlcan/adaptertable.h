#pragma once
// The adapters of this process (device index 0 to 7) with their channels, and what each library call
// does to them. Calls for an unknown type, index or channel fail with 0 and leave an error record.
#include <windows.h>

#include "tools/controlcan/buslink.h"
#include "tools/controlcan/controlcan.h"
#include "tools/controlcan/faulttable.h"
#include "tools/controlcan/framequeue.h"

class CAdapterTable {
public:
    explicit CAdapterTable(HMODULE module);
    ~CAdapterTable();
    CAdapterTable(const CAdapterTable&) = delete;
    CAdapterTable& operator=(const CAdapterTable&) = delete;

    DWORD Open(DWORD type, DWORD index);
    DWORD Close(DWORD type, DWORD index);
    DWORD Init(DWORD type, DWORD index, DWORD channel, const VciInitConfig* config);
    DWORD ReadErrInfo(DWORD type, DWORD index, DWORD channel, VciErrorInfo* info);
    DWORD SetReference(DWORD type, DWORD index, DWORD channel, DWORD refType, const void* data);
    ULONG GetReceiveNum(DWORD type, DWORD index, DWORD channel);
    DWORD ClearBuffer(DWORD type, DWORD index, DWORD channel);
    DWORD Start(DWORD type, DWORD index, DWORD channel);
    ULONG Transmit(DWORD type, DWORD index, DWORD channel, const VciCanObject* frames, ULONG count);
    ULONG Receive(DWORD type, DWORD index, DWORD channel, VciCanObject* frames, ULONG capacity, INT waitMs);

    // Frames per channel that the receive queue holds.
    static const DWORD kQueueCapacity = 65536;

private:
    enum { kAdapters = 8, kChannels = 2 };
    struct Channel {
        CRITICAL_SECTION lock;  // guards the flags below; the queue has its own
        bool initialised;
        bool started;
        int bitRateIndex;
        CFrameQueue* queue;
        VciErrorInfo error;
    };
    struct Adapter {
        volatile bool open;
        DWORD type;
        VciErrorInfo error;
        LARGE_INTEGER openedAt;
        Channel channels[kChannels];
    };

    static int ChannelCountOf(DWORD type);
    static void OnFrames(const vbus::VbusFrame* frames, int count, void* self);
    void Deliver(const vbus::VbusFrame* frames, int count);
    // The open adapter of this type and index, or null with the reason recorded.
    Adapter* FindOpen(DWORD type, DWORD index);
    // Its channel, or null with the reason recorded in the adapter's record.
    Channel* FindChannel(Adapter* adapter, DWORD channel);
    static void SetError(VciErrorInfo* record, DWORD code);
    bool TakeFault(vbus::FaultCall call, DWORD channel, VciErrorInfo* record);
    void SendState(Adapter* adapter, DWORD index, DWORD channel, bool started);

    HMODULE m_module;
    Adapter m_adapters[kAdapters];
    CRITICAL_SECTION m_lock;  // serialises the control calls (open, close, init, start ...)
    int m_openCount;
    CFaultTable m_faults;
    CBusLink m_link;
    LARGE_INTEGER m_frequency;
};
