/*
 * Carries out the CAN library's calls on a fixed table of adapters, with a datagram link to devsim
 * in place of hardware. A control call takes m_lock, finds the open adapter and channel, lets the
 * fault table fail the call, and only then changes state. Transmit hands frames to the link;
 * incoming frames reach Deliver on the link's thread, which puts them in the queues of started
 * channels for Receive to take. These frame calls work without m_lock and use the channel lock for
 * the flags. A channel passes frames only after Open, Init and Start, in that order.
 */
#include "tools/controlcan/adaptertable.h"

#include <cstring>

#include "tools/controlcan/baudtable.h"

using namespace vbus;

// The link keeps a reference to m_faults, which is declared before it and so is built earlier and
// destroyed later.
CAdapterTable::CAdapterTable(HMODULE module)
    : m_module(module), m_openCount(0), m_link(m_faults, OnFrames, this)
{
    InitializeCriticalSection(&m_lock);
    QueryPerformanceFrequency(&m_frequency);
    for (Adapter& a : m_adapters) {
        a.open = false;
        a.type = 0;
        ZeroMemory(&a.error, sizeof a.error);
        a.openedAt.QuadPart = 0;
        for (Channel& c : a.channels) {
            InitializeCriticalSection(&c.lock);
            c.initialised = false;
            c.started = false;
            // -1 stands for no bit rate chosen yet.
            c.bitRateIndex = -1;
            c.queue = nullptr;  // made at the first open of the adapter, kept for the process's life
            ZeroMemory(&c.error, sizeof c.error);
        }
    }
}

CAdapterTable::~CAdapterTable()
{
    // Stopping the link ends its thread, which must happen first because Deliver uses the queues
    // and locks destroyed below.
    m_link.Stop();
    for (Adapter& a : m_adapters)
        for (Channel& c : a.channels) {
            delete c.queue;
            DeleteCriticalSection(&c.lock);
        }
    DeleteCriticalSection(&m_lock);
}

// This is also the check for a known type: callers treat 0 as an unknown one.
int CAdapterTable::ChannelCountOf(DWORD type)
{
    switch (type) {
    case VCI_TYPE_USBCAN_I:
    case VCI_TYPE_USBCAN_E_U:
        return 1;
    case VCI_TYPE_USBCAN_II:
    case VCI_TYPE_USBCAN_2E_U:
        return 2;
    default:
        return 0;
    }
}

void CAdapterTable::SetError(VciErrorInfo* record, DWORD code)
{
    // The whole record is zeroed, so no detail of an earlier error stays beside the new code.
    ZeroMemory(record, sizeof *record);
    record->errCode = code;
}

bool CAdapterTable::TakeFault(FaultCall call, DWORD channel, VciErrorInfo* record)
{
    // The fault goes through a local, so a record keeps its earlier error when no fault is due.
    VciErrorInfo error;
    if (!m_faults.Take(call, channel, &error))
        return false;
    *record = error;
    return true;
}

CAdapterTable::Adapter* CAdapterTable::FindOpen(DWORD type, DWORD index)
{
    if (ChannelCountOf(type) == 0 || index >= kAdapters)
        return nullptr;
    Adapter* a = &m_adapters[index];
    // The type must be the one given to Open: an adapter opened as USBCAN_II is not found as
    // USBCAN_I. Only this case leaves a record, since an unknown type or an index past the table
    // returns earlier.
    if (!a->open || a->type != type) {
        SetError(&a->error, ERR_NOT_OPEN);
        return nullptr;
    }
    return a;
}

CAdapterTable::Channel* CAdapterTable::FindChannel(Adapter* adapter, DWORD channel)
{
    // The limit comes from the adapter's type and not from the array, so channel 1 of a
    // one-channel adapter is refused although its slot exists.
    if (channel >= (DWORD)ChannelCountOf(adapter->type)) {
        SetError(&adapter->error, ERR_BAD_CHANNEL);
        return nullptr;
    }
    return &adapter->channels[channel];
}

void CAdapterTable::SendState(Adapter* adapter, DWORD index, DWORD channel, bool started)
{
    VbusChannelState state;
    state.channel = (uint8_t)channel;
    state.started = started ? 1 : 0;
    int rate = adapter->channels[channel].bitRateIndex;
    // A missing bit rate (-1) is sent as 0xFF, while index 3 is sent as 3.
    state.bitRateIndex = rate < 0 ? 0xFF : (uint8_t)rate;
    state.adapter = (uint8_t)index;
    state.deviceType = adapter->type;
    m_link.SendChannelState(state);
}

DWORD CAdapterTable::Open(DWORD type, DWORD index)
{
    if (ChannelCountOf(type) == 0 || index >= kAdapters)
        return 0;
    EnterCriticalSection(&m_lock);
    Adapter* a = &m_adapters[index];
    DWORD result = 0;
    if (a->open) {
        SetError(&a->error, ERR_ALREADY_OPEN);
    } else {
        // The settings are read at each open, but host and port take effect only when the link
        // starts. While another adapter keeps it running, just the open timeout of the new
        // settings is used.
        CLinkSettings settings = CLinkSettings::Load(m_module);
        DWORD error = ERR_NONE;
        // The order matters: devsim's welcome may bring faults, and the link arms them before
        // Hello returns, so the TakeFault that follows can already fail this very open.
        if (!m_link.IsRunning() && !m_link.Start(settings, &error)) {
            SetError(&a->error, error);
        } else if (!m_link.Hello(type, index, settings.openTimeoutMs)) {
            SetError(&a->error, ERR_NO_DEVICE);  // no devsim: as an adapter that is not plugged in
        } else if (!TakeFault(CALL_OPEN, kAnyChannel, &a->error)) {
            for (Channel& c : a->channels) {
                EnterCriticalSection(&c.lock);
                // The queue outlives a close, so a reopened adapter reuses it and has to empty it
                // here.
                if (!c.queue)
                    c.queue = new CFrameQueue(kQueueCapacity);
                c.queue->Clear();
                c.initialised = false;
                c.started = false;
                c.bitRateIndex = -1;
                ZeroMemory(&c.error, sizeof c.error);
                LeaveCriticalSection(&c.lock);
            }
            a->type = type;
            QueryPerformanceCounter(&a->openedAt);
            // Set last, because Deliver looks at this flag without m_lock and then uses the type,
            // the open time and the queues prepared above.
            a->open = true;
            m_openCount++;
            result = 1;
        }
        // A failed open stops the link only if no other adapter is using it.
        if (!result && m_openCount == 0)
            m_link.Stop();
    }
    LeaveCriticalSection(&m_lock);
    return result;
}

DWORD CAdapterTable::Close(DWORD type, DWORD index)
{
    EnterCriticalSection(&m_lock);
    Adapter* a = FindOpen(type, index);
    if (!a) {
        LeaveCriticalSection(&m_lock);
        return 0;
    }
    // An injected failure still closes the adapter, so that the program can open it again.
    VciErrorInfo fault;
    // The fault is held in a local and stored once the adapter is closed; the call then returns 0
    // although the close was carried out.
    bool failed = TakeFault(CALL_CLOSE, kAnyChannel, &fault);
    for (int ch = 0; ch < ChannelCountOf(type); ch++) {
        Channel& c = a->channels[ch];
        // Deliver checks `started` and pushes under this same lock, so no frame can slip into the
        // queue after it has been cleared.
        EnterCriticalSection(&c.lock);
        bool wasStarted = c.started;
        c.started = false;
        c.initialised = false;
        c.queue->Clear();
        LeaveCriticalSection(&c.lock);
        if (wasStarted)
            SendState(a, index, ch, false);
    }
    a->open = false;
    // Stop waits for the link's thread, which may be inside Deliver waiting for a channel lock. No
    // channel lock may be held here; m_lock may, as Deliver does not take it.
    if (--m_openCount == 0)
        m_link.Stop();
    if (failed)
        a->error = fault;
    LeaveCriticalSection(&m_lock);
    return failed ? 0 : 1;
}

DWORD CAdapterTable::Init(DWORD type, DWORD index, DWORD channel, const VciInitConfig* config)
{
    EnterCriticalSection(&m_lock);
    DWORD result = 0;
    Adapter* a = FindOpen(type, index);
    Channel* c = a ? FindChannel(a, channel) : nullptr;
    if (c) {
        int rate = -1;
        // These two types need a timing pair from the table. The E-U types need a config too, but
        // its pair may be unknown: if SetReference chose index 2 before, a config whose pair means
        // index 3 leaves it at 2.
        bool needsTiming = type == VCI_TYPE_USBCAN_I || type == VCI_TYPE_USBCAN_II;
        if (config)
            rate = BitRateIndexOfTiming(config->timing0, config->timing1);
        if (!config || (needsTiming && rate < 0)) {
            SetError(&c->error, ERR_BAD_PARAMETER);
        } else if (!TakeFault(CALL_INIT, channel, &c->error)) {
            EnterCriticalSection(&c->lock);
            // Init takes a started channel back to stopped, so Start has to be called again.
            c->initialised = true;
            c->started = false;
            // The E-U adapters take their bit rate from the reference value set before.
            if (needsTiming || c->bitRateIndex < 0)
                c->bitRateIndex = rate;
            c->queue->Clear();
            LeaveCriticalSection(&c->lock);
            result = 1;
        }
    }
    LeaveCriticalSection(&m_lock);
    return result;
}

DWORD CAdapterTable::SetReference(DWORD type, DWORD index, DWORD channel, DWORD refType, const void* data)
{
    EnterCriticalSection(&m_lock);
    DWORD result = 0;
    Adapter* a = FindOpen(type, index);
    Channel* c = a ? FindChannel(a, channel) : nullptr;
    if (c) {
        bool takesReference = type == VCI_TYPE_USBCAN_E_U || type == VCI_TYPE_USBCAN_2E_U;
        int rate = -1;
        // A wrong adapter type, another refType or null data leaves rate at -1, so these cases
        // share the rejection below with unknown values.
        if (takesReference && refType == 0 && data) {
            DWORD value;
            // Copied bytewise because the caller's pointer need not be aligned for a DWORD.
            memcpy(&value, data, sizeof value);
            rate = BitRateIndexOfReference(value);
        }
        if (rate < 0) {
            SetError(&c->error, ERR_BAD_PARAMETER);
        } else if (!TakeFault(CALL_REFERENCE, channel, &c->error)) {
            EnterCriticalSection(&c->lock);
            // Init is not required before this; it later keeps the rate stored here.
            c->bitRateIndex = rate;
            LeaveCriticalSection(&c->lock);
            result = 1;
        }
    }
    LeaveCriticalSection(&m_lock);
    return result;
}

DWORD CAdapterTable::ClearBuffer(DWORD type, DWORD index, DWORD channel)
{
    EnterCriticalSection(&m_lock);
    DWORD result = 0;
    Adapter* a = FindOpen(type, index);
    Channel* c = a ? FindChannel(a, channel) : nullptr;
    // An injected fault leaves the queued frames in place.
    if (c && !TakeFault(CALL_CLEARBUFFER, channel, &c->error)) {
        c->queue->Clear();
        result = 1;
    }
    LeaveCriticalSection(&m_lock);
    return result;
}

DWORD CAdapterTable::Start(DWORD type, DWORD index, DWORD channel)
{
    EnterCriticalSection(&m_lock);
    DWORD result = 0;
    Adapter* a = FindOpen(type, index);
    Channel* c = a ? FindChannel(a, channel) : nullptr;
    if (c) {
        // The code ERR_NOT_STARTED also reports a channel that was never initialised.
        if (!c->initialised) {
            SetError(&c->error, ERR_NOT_STARTED);
        } else if (!TakeFault(CALL_START, channel, &c->error)) {
            EnterCriticalSection(&c->lock);
            c->started = true;
            LeaveCriticalSection(&c->lock);
            // Starting a channel that already runs succeeds and sends its state again.
            SendState(a, index, channel, true);
            result = 1;
        }
    }
    LeaveCriticalSection(&m_lock);
    return result;
}

DWORD CAdapterTable::ReadErrInfo(DWORD type, DWORD index, DWORD channel, VciErrorInfo* info)
{
    if (!info)
        return 0;
    if (ChannelCountOf(type) == 0 || index >= kAdapters) {
        SetError(info, ERR_NO_DEVICE);
        return 0;
    }
    EnterCriticalSection(&m_lock);
    // The table is indexed directly, since FindOpen would refuse a closed adapter and overwrite
    // its record. The reason for a failed Open must stay readable while the adapter is closed.
    Adapter* a = &m_adapters[index];
    DWORD result = 1;
    // The record is read and cleared, as the adapter's error register is.
    if (channel == VCI_DEVICE_CHANNEL) {
        *info = a->error;
        ZeroMemory(&a->error, sizeof a->error);
    } else if (channel < (DWORD)ChannelCountOf(type)) {
        Channel& c = a->channels[channel];
        EnterCriticalSection(&c.lock);
        *info = c.error;
        ZeroMemory(&c.error, sizeof c.error);
        LeaveCriticalSection(&c.lock);
    } else {
        // The caller's record is filled in although the call returns 0; the stored records stay as
        // they are.
        SetError(info, ERR_BAD_CHANNEL);
        result = 0;
    }
    LeaveCriticalSection(&m_lock);
    return result;
}

ULONG CAdapterTable::GetReceiveNum(DWORD type, DWORD index, DWORD channel)
{
    // Without m_lock, polling does not have to wait while another thread sits in Open for devsim's
    // answer.
    Adapter* a = FindOpen(type, index);
    Channel* c = a ? FindChannel(a, channel) : nullptr;
    if (!c)
        return 0;
    VciErrorInfo fault;
    // An injected fault replaces the count with kHugeCount and leaves the queue alone.
    if (TakeFault(CALL_RECEIVENUM, channel, &fault)) {
        EnterCriticalSection(&c->lock);
        c->error = fault;
        LeaveCriticalSection(&c->lock);
        return kHugeCount;
    }
    return c->queue->Count();
}

ULONG CAdapterTable::Receive(DWORD type, DWORD index, DWORD channel, VciCanObject* frames, ULONG capacity,
                             INT waitMs)
{
    Adapter* a = FindOpen(type, index);
    Channel* c = a ? FindChannel(a, channel) : nullptr;
    if (!c)
        return 0;
    if (!frames) {
        SetError(&c->error, ERR_BAD_PARAMETER);
        return 0;
    }
    VciErrorInfo fault;
    if (TakeFault(CALL_RECEIVE, channel, &fault)) {
        EnterCriticalSection(&c->lock);
        c->error = fault;
        LeaveCriticalSection(&c->lock);
        return 0;
    }
    // A negative wait becomes 0. The channel lock is not held here, as Deliver needs it to push
    // the frames being waited for.
    ULONG taken = c->queue->Pop(frames, capacity, waitMs > 0 ? (DWORD)waitMs : 0);
    // Asked after Pop, so the frames really are taken and written and only the returned count is
    // false.
    if (TakeFault(CALL_OVERCOUNT, channel, &fault)) {
        EnterCriticalSection(&c->lock);
        c->error = fault;
        LeaveCriticalSection(&c->lock);
        return capacity + kOvercount;  // a lie: no more than `capacity` frames were written
    }
    return taken;
}

ULONG CAdapterTable::Transmit(DWORD type, DWORD index, DWORD channel, const VciCanObject* frames, ULONG count)
{
    Adapter* a = FindOpen(type, index);
    Channel* c = a ? FindChannel(a, channel) : nullptr;
    if (!c)
        return 0;
    // The flag is copied and the lock released at once, so Deliver is not held up while frames are
    // sent.
    EnterCriticalSection(&c->lock);
    bool started = c->started;
    LeaveCriticalSection(&c->lock);
    VciErrorInfo error;
    bool failed = true;
    if (!started)
        SetError(&error, ERR_NOT_STARTED);
    else if (!frames)
        SetError(&error, ERR_BAD_PARAMETER);
    else if (!TakeFault(CALL_TRANSMIT, channel, &error))
        failed = false;
    if (failed) {
        EnterCriticalSection(&c->lock);
        c->error = error;
        LeaveCriticalSection(&c->lock);
        return 0;
    }

    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    // Microseconds since the open, one stamp for the whole call: 25000000 ticks at 10 MHz give
    // 2500000. The 32-bit value wraps after about 71 minutes.
    uint32_t timeUs = (uint32_t)((now.QuadPart - a->openedAt.QuadPart) * 1000000 / m_frequency.QuadPart);
    VbusFrame batch[kMaxFramesPerDatagram];
    ULONG sent = 0;
    while (sent < count) {
        int n = 0;
        bool bad = false;
        while (n < kMaxFramesPerDatagram && sent + n < count) {
            const VciCanObject& o = frames[sent + n];
            // An overlong frame ends the batch, but the frames before it are still sent and
            // counted. With frame 3 of 0 to 4 too long, 0 to 2 go out and the call returns 3 with
            // ERR_BAD_PARAMETER.
            if (o.dataLen > 8) {
                bad = true;
                break;
            }
            VbusFrame& f = batch[n];
            // Extended ids keep 29 bits and standard ones 11, so a standard id of 0x812 is sent as
            // 0x012.
            f.id = o.externFlag ? (o.id & 0x1FFFFFFF) : (o.id & 0x7FF);
            f.timeUs = timeUs;
            f.channel = (uint8_t)channel;
            f.flags = (uint8_t)((o.externFlag ? FRAME_EXTENDED : 0) | (o.remoteFlag ? FRAME_REMOTE : 0));
            f.length = o.dataLen;
            f.adapter = (uint8_t)index;
            memcpy(f.data, o.data, 8);
            n++;
        }
        // A batch fits one datagram, so a failed send means that none of its frames are counted. n
        // is 0 when the overlong frame is the first of its batch.
        if (n > 0 && !m_link.SendFrames(batch, n)) {
            EnterCriticalSection(&c->lock);
            SetError(&c->error, ERR_LINK);
            LeaveCriticalSection(&c->lock);
            break;
        }
        sent += n;
        if (bad) {
            EnterCriticalSection(&c->lock);
            SetError(&c->error, ERR_BAD_PARAMETER);
            LeaveCriticalSection(&c->lock);
            break;
        }
    }
    return sent;
}

void CAdapterTable::OnFrames(const VbusFrame* frames, int count, void* self)
{
    static_cast<CAdapterTable*>(self)->Deliver(frames, count);
}

void CAdapterTable::Deliver(const VbusFrame* frames, int count)
{
    // Taking the count resets it, so it is read once here and then reported to each started
    // channel.
    DWORD lost = m_link.TakeLostDatagrams();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    // Large enough because the link passes on at most kMaxFramesPerDatagram frames at a time.
    VciCanObject objects[kMaxFramesPerDatagram];
    for (DWORD index = 0; index < kAdapters; index++) {
        Adapter& a = m_adapters[index];
        if (!a.open)
            continue;
        // Counted from this adapter's open in units of 0.1 ms, so 2.5 s gives 25000. It is the
        // time of arrival; the frame's own timeUs is not used.
        UINT stamp = (UINT)((now.QuadPart - a.openedAt.QuadPart) * 10000 / m_frequency.QuadPart);
        for (int ch = 0; ch < ChannelCountOf(a.type); ch++) {
            Channel& c = a.channels[ch];
            int n = 0;
            for (int i = 0; i < count; i++) {
                const VbusFrame& f = frames[i];
                // Frames are matched by channel number alone, so one for channel 1 goes to channel
                // 1 of every open two-channel adapter whose channel is started.
                if (f.channel != ch)
                    continue;
                VciCanObject& o = objects[n++];
                ZeroMemory(&o, sizeof o);
                o.id = f.id;
                o.timeStamp = stamp;
                o.timeFlag = 1;
                o.remoteFlag = (f.flags & FRAME_REMOTE) ? 1 : 0;
                o.externFlag = (f.flags & FRAME_EXTENDED) ? 1 : 0;
                o.dataLen = f.length > 8 ? 8 : f.length;
                memcpy(o.data, f.data, 8);
            }
            EnterCriticalSection(&c.lock);
            if (c.started) {
                if (n > 0 && c.queue->Push(objects, n) > 0)
                    SetError(&c.error, ERR_RX_OVERFLOW);
                // Checked after the overflow, so when both happen in one call the record ends up
                // with ERR_LINK_LOSS.
                if (lost > 0)
                    SetError(&c.error, ERR_LINK_LOSS);
            }
            LeaveCriticalSection(&c.lock);
        }
    }
}
