/*
 * Runs a USB CAN adapter through function pointers taken from ControlCAN.dll. Start loads the
 * library, opens the device, prepares its channels and then launches the receive thread; Stop ends
 * that thread before closing the device. Received frames go from the library into a buffer, from
 * there into the launcher's ring and, while forwarding, out on the other channel. Outgoing frames
 * take a separate path, from GlobalSendRing or directly from SendFrame to VCI_Transmit. All of
 * these paths read m_config, which Start sets and which must stay unchanged while the source runs.
 */
#include "pelloran/sources/canadaptersource.h"

#include <cstring>

#include "pelloran/engine/commonfunc.h"
#include "pelloran/common/debugtrace.h"
#include "pelloran/sources/forwardswitch.h"
#include "pelloran/sources/framering.h"
#include "pelloran/sources/sourcemessage.h"

namespace {

void StartFailure(const char* chinese, const char* chineseCaption, const char* english, const char* englishCaption)
{
    SourceMessage::Show(chinese, chineseCaption, english, englishCaption, SOURCE_ICON_QUESTION);
}

}  // namespace

// The ring is held by reference and must outlive this object, because the receive thread pushes
// into it.
CCanAdapterSource::CCanAdapterSource(CFrameRing& ring) : m_ring(ring), m_errorLogPath(CanErrorLog::kFileName) {}

CCanAdapterSource::~CCanAdapterSource()
{
    // The thread goes first because it uses the library, the buffers and the ring. After an
    // earlier Stop m_running is false, so the device is not closed a second time.
    m_receiveThread.Stop();
    if (m_running && VCI_CloseDevice)
        VCI_CloseDevice(m_config.DeviceType, m_config.DeviceIndex);
    m_running = false;
}

bool CCanAdapterSource::LoadControlCan()
{
    // The library stays loaded across stops, so a later Start reuses the pointers.
    if (m_library)
        return true;
    HMODULE library = LoadLibraryA("ControlCAN.dll");
    if (!library)
        return false;
    VCI_OpenDevice = (PfnVciOpenDevice)(void*)GetProcAddress(library, "VCI_OpenDevice");
    VCI_CloseDevice = (PfnVciCloseDevice)(void*)GetProcAddress(library, "VCI_CloseDevice");
    VCI_InitCAN = (PfnVciInitCan)(void*)GetProcAddress(library, "VCI_InitCAN");
    VCI_ReadErrInfo = (PfnVciReadErrInfo)(void*)GetProcAddress(library, "VCI_ReadErrInfo");
    VCI_SetReference = (PfnVciSetReference)(void*)GetProcAddress(library, "VCI_SetReference");
    VCI_GetReceiveNum = (PfnVciGetReceiveNum)(void*)GetProcAddress(library, "VCI_GetReceiveNum");
    VCI_ClearBuffer = (PfnVciClearBuffer)(void*)GetProcAddress(library, "VCI_ClearBuffer");
    VCI_StartCAN = (PfnVciStartCan)(void*)GetProcAddress(library, "VCI_StartCAN");
    VCI_Transmit = (PfnVciTransmit)(void*)GetProcAddress(library, "VCI_Transmit");
    VCI_Receive = (PfnVciReceive)(void*)GetProcAddress(library, "VCI_Receive");
    // All ten functions or none: the rest of the class calls these pointers without testing them.
    // m_library is set only after this check, so a failed load is tried again at the next Start.
    if (!VCI_OpenDevice || !VCI_CloseDevice || !VCI_InitCAN || !VCI_ReadErrInfo || !VCI_SetReference ||
        !VCI_GetReceiveNum || !VCI_ClearBuffer || !VCI_StartCAN || !VCI_Transmit || !VCI_Receive) {
        FreeLibrary(library);
        VCI_OpenDevice = nullptr;
        return false;
    }
    m_library = library;
    return true;
}

void CCanAdapterSource::LogCanError(const VciErrorInfo& info)
{
    CanErrorRecord record;
    record.errCode = info.errCode;
    memcpy(record.passiveErrData, info.passiveErrData, 3);
    record.arLostErrData = info.arLostErrData;
    CanErrorLog::Append(record, m_errorLogPath.c_str());
}

void CCanAdapterSource::LogError(DWORD channel)
{
    VciErrorInfo info;
    // Zeroed first, so fields the library leaves alone are logged as 0.
    memset(&info, 0, sizeof info);
    VCI_ReadErrInfo(m_config.DeviceType, m_config.DeviceIndex, channel, &info);
    LogCanError(info);
}

// For a device that was opened but whose channels could not be prepared. The step that failed has
// already shown its own message; a failing close adds a second one.
void CCanAdapterSource::CloseAfterFailedStart()
{
    if (VCI_CloseDevice(m_config.DeviceType, m_config.DeviceIndex) != 1) {
        SourceMessage::Show("关闭can设备失败，请重新插拔借口！", "错误提示",
                            "Close can failed,please plug and unplug usb interface.", "Tips", SOURCE_ICON_NONE);
        LogError(VCI_DEVICE_CHANNEL);
    }
}

// One step of the start on the chosen channel and, with two channels, on the standby channel: the chosen
// channel's failure ends the start (the caller closes the adapter), the standby channel's only warns.
template <class Step>
static bool BothChannels(const AdapterConfig& config, Step step)
{
    // The flag tells the step which message to show. With Channel 1 and two channels the calls are
    // step(1, false), then step(0, true).
    if (!step((DWORD)config.Channel, false))
        return false;
    // The result is dropped on purpose, so a standby channel that failed one step still goes
    // through the following ones.
    if (config.ChannelCount == 2)
        step((DWORD)config.StandbyChannel(), true);
    return true;
}

// Prepares the opened device in a fixed order: reference bit rate where the type uses it,
// initialise, clear the buffer, start. Each step covers both channels before the next begins. When
// a step fails on the chosen channel the device is closed here, so Start has nothing left to undo.
bool CCanAdapterSource::StartChannels()
{
    const DWORD type = m_config.DeviceType;
    const DWORD index = m_config.DeviceIndex;
    if (m_config.UsesReference()) {
        bool ok = BothChannels(m_config, [&](DWORD ch, bool standby) {
            // The library takes a pointer, so each call gets its own copy and m_config cannot be
            // altered through it.
            DWORD reference = m_config.Reference;
            if (VCI_SetReference(type, index, ch, 0, &reference) == 1)
                return true;
            if (standby)
                StartFailure("预备CAN设置波特率错误，打开设备失败!", "警告", "预备CAN Baud rate error,open device failed",
                             "Warning");
            else
                StartFailure("设置波特率错误，打开设备失败!", "警告", "Baud rate error,open device failed", "Warning");
            return false;
        });
        if (!ok) {
            CloseAfterFailedStart();
            return false;
        }
    }
    VciInitConfig init;
    init.accCode = 0;
    // A mask of all ones makes every identifier bit "don't care", as on the SJA1000, so accCode
    // filters nothing out.
    init.accMask = 0xFFFFFFFF;
    init.reserved = 0;
    init.filter = 1;
    init.timing0 = m_config.Timing0;
    init.timing1 = m_config.Timing1;
    init.mode = 0;
    bool ok = BothChannels(m_config, [&](DWORD ch, bool standby) {
        if (VCI_InitCAN(type, index, ch, &init) == 1)
            return true;
        if (standby)
            StartFailure("预备CAN初始化CAN失败!", "警告", "预备CAN Init CAN failed!", "Tips");
        else
            StartFailure("初始化CAN失败!", "警告", "Init CAN failed!", "Tips");
        // The error is read while the device is still open; the close follows only after the step
        // has returned.
        LogError(ch);
        return false;
    });
    if (!ok) {
        CloseAfterFailedStart();
        return false;
    }
    ok = BothChannels(m_config, [&](DWORD ch, bool standby) {
        // Success is any nonzero result here, whereas the other steps require exactly 1.
        if (VCI_ClearBuffer(type, index, ch) != 0)
            return true;
        LogError(VCI_DEVICE_CHANNEL);
        if (standby)
            StartFailure("预备CAN清CAN缓存失败!", "警告", "预备CAN clear can cache failed!", "Warning");
        else
            StartFailure("清CAN缓存失败!", "警告", "clear can cache failed!", "Warning");
        return false;
    });
    if (!ok) {
        // Closed directly instead of through CloseAfterFailedStart, so a failing close adds no
        // message or log record.
        VCI_CloseDevice(type, index);  // not checked
        return false;
    }
    ok = BothChannels(m_config, [&](DWORD ch, bool standby) {
        if (VCI_StartCAN(type, index, ch) == 1)
            return true;
        if (standby)
            StartFailure("预备CAN启动设备失败!", "警告", "预备CAN CAN device startup failed!", "警告");
        else
            StartFailure("启动设备失败!", "警告", "CAN device startup failed!", "警告");
        LogError(ch);
        return false;
    });
    if (!ok) {
        CloseAfterFailedStart();
        return false;
    }
    return true;
}

bool CCanAdapterSource::Start(int channelSelection, const AdapterConfig& config)
{
    // A second start while running succeeds without looking at its arguments; a new configuration
    // needs a Stop first.
    if (m_running)
        return true;
    if (channelSelection != 0 && channelSelection != 1) {
        StartFailure("请选择CAN口", "信息提示：", "please CAN port", "Tips");
        return false;
    }
    m_config = config;
    // The selection replaces whatever Channel the passed configuration held.
    m_config.Channel = (uint8_t)channelSelection;
    // Without the library there is no adapter to open: the same refusal, with no error record to log.
    if (!LoadControlCan()) {
        StartFailure("无法打开设备", "信息提示：", "Can not open device", "Tips");
        return false;
    }
    // When the open fails there is no device to close, so this path only reports and logs.
    if (VCI_OpenDevice(m_config.DeviceType, m_config.DeviceIndex, 0) != 1) {
        StartFailure("无法打开设备", "信息提示：", "Can not open device", "Tips");
        LogError(VCI_DEVICE_CHANNEL);
        return false;
    }
    if (!StartChannels())
        return false;
    // Set only once the channels are started. The thread comes last because it begins receiving at
    // once and reads m_config without a lock.
    m_running = true;
    m_receiveThread.Start(CanReceiveThread, this);
    return true;
}

bool CCanAdapterSource::Stop(StopKind kind)
{
    // Stopping a stopped source counts as success, so repeated calls do no harm.
    if (!m_running)
        return true;
    // The receive loop keeps calling the library for this device, so it has to end before the
    // close.
    m_receiveThread.Stop();
    // Cleared before the result of the close is known: after a failure Start can be tried again,
    // and the destructor does not repeat the close.
    m_running = false;
    if (VCI_CloseDevice(m_config.DeviceType, m_config.DeviceIndex) == 1)
        return true;
    if (kind == STOP_BUTTON) {
        SourceMessage::Show("关闭can设备失败，请重新插拔接口！", "错误提示",
                            "Close can failed,please plug and unplug usb interface.", "Tips", SOURCE_ICON_NONE);
        LogError(VCI_DEVICE_CHANNEL);
    } else {
        // Besides its text, this case differs in what it logs: the chosen channel's error instead
        // of the device's.
        SourceMessage::Show("关闭can设备失败，请重新插拔借口！", "错误提示",
                            "Close CAN failed,please plug and unplug usb interface.", "Tips", SOURCE_ICON_NONE);
        LogError(m_config.Channel);
    }
    return false;
}

// Takes every frame waiting on `from`; with `push`, extended data frames go into the launcher's ring;
// with `forward`, all of them are sent on `to`. True when frames were waiting.
bool CCanAdapterSource::ReceiveAndForward(DWORD from, DWORD to, bool push, bool forward)
{
    const DWORD type = m_config.DeviceType;
    const DWORD index = m_config.DeviceIndex;
    ULONG waiting = VCI_GetReceiveNum(type, index, from);
    if (waiting == 0)
        return false;
    // The library's counts are not trusted: a wild waiting count must not size a buffer, and a receive
    // that claims more frames than it was asked for has written who knows what.
    if (waiting > kReceiveBuffer)
        waiting = kReceiveBuffer;
    // The buffers grow to the largest batch seen and are then reused, so a steady load needs no
    // allocation per pass. Only the receive thread touches them.
    std::vector<VciCanObject>& buffer = push ? m_receiveBuffer : m_standbyBuffer;
    if (buffer.size() < waiting)
        buffer.resize(waiting);
    ULONG got = VCI_Receive(type, index, from, buffer.data(), waiting, 0);
    // An unusable receive is logged and its contents are neither pushed nor forwarded. It still
    // returns true because frames were waiting, so the loop tries again without sleeping.
    if (got == 0 || got > waiting) {
        LogError(from);
        return true;
    }
    if (push) {
        for (ULONG i = 0; i < got; i++) {
            const VciCanObject& o = buffer[i];
            // Standard and remote frames are skipped for the ring only; they stay in the buffer
            // and are still forwarded below.
            if (o.externFlag != 1 || o.remoteFlag != 0)
                continue;
            CanFrame frame;
            frame.info = CANFRAME_INFO_RECV;
            SetRecvFrameId(frame, o.id);
            // Copies all 8 data bytes whatever the frame's length, as the record has no length set
            // here.
            memcpy(frame.data, o.data, 8);
            m_ring.PushFrame(&frame);
            m_pushed.fetch_add(1, std::memory_order_relaxed);
        }
    }
    if (forward) {
        // Overwrites the send type that came with the received frame, giving 0 as in
        // BuildFrameObject.
        for (ULONG i = 0; i < got; i++)
            buffer[i].sendType = 0;
        if (VCI_Transmit(type, index, to, buffer.data(), got) == 0) {
            DebugTrace("send failed!");
            VciErrorInfo info;
            VCI_ReadErrInfo(type, index, to, &info);  // read and cleared, not logged
        } else {
            m_forwarded.fetch_add(got, std::memory_order_relaxed);
        }
    }
    return true;
}

void CCanAdapterSource::CanReceiveThread(CWorkerThread& thread, void* context)
{
    CCanAdapterSource* self = static_cast<CCanAdapterSource*>(context);
    // These values are read once, since the configuration is fixed while the thread runs.
    const DWORD channel = self->m_config.Channel;
    const DWORD standby = self->m_config.StandbyChannel();
    const bool twoChannels = self->m_config.ChannelCount == 2;
    while (!thread.StopRequested()) {
        // The switch is asked on each pass, so forwarding can be turned on or off without a
        // restart. Without a switch or a second channel it stays off.
        bool forwarding = twoChannels && self->m_forward && self->m_forward->IsForwarding();
        bool busy = self->ReceiveAndForward(channel, standby, true, forwarding);
        // The standby channel is looked at on every pass while forwarding, so its frames go across even
        // while the chosen channel is quiet. Its frames are only forwarded, never pushed.
        if (forwarding)
            busy = self->ReceiveAndForward(standby, channel, false, true) || busy;
        // Sleeps only when no channel looked at had frames waiting, so a backlog is drained
        // without pauses and an idle bus does not spin the processor.
        if (!busy)
            Sleep(1);
    }
}

// A data frame of 8 bytes, extended when the identifier does not fit 11 bits.
void CCanAdapterSource::BuildFrameObject(uint32_t id, const uint8_t data[8], VciCanObject& o)
{
    memset(&o, 0, sizeof o);
    o.id = id;
    o.sendType = 0;
    o.remoteFlag = 0;
    // The value alone decides: 0x7FF goes out as a standard frame, 0x800 as an extended one. An
    // extended identifier that is numerically small is therefore sent as standard.
    o.externFlag = id > 0x7FF ? 1 : 0;
    o.dataLen = 8;
    memcpy(o.data, data, 8);
}

// Does not test m_running, so it may be called only between a successful Start and Stop; the send
// thread has to end before Stop.
bool CCanAdapterSource::SendPendingFrames()
{
    VciCanObject objects[kSendBatch];
    DWORD count = 0;
    CanFrame record;
    // The count is tested before Pop, otherwise a 129th record would leave the ring with no slot
    // to hold it. With 300 records waiting, three calls send 128, 128 and 44, and a fourth returns
    // false.
    while (count < kSendBatch && theCommonFunc.GlobalSendRing->Pop(&record)) {
        BuildFrameObject(GetSendFrameId(record), record.data, objects[count]);
        count++;
    }
    if (count == 0)
        return false;
    if (VCI_Transmit(m_config.DeviceType, m_config.DeviceIndex, m_config.Channel, objects, count) == 0)
        DebugTrace("send failed!");
    else
        m_sent.fetch_add(count, std::memory_order_relaxed);
    // True even after a failed transmit: it reports that the ring held records, not that they were
    // sent.
    return true;
}

bool CCanAdapterSource::SendFrame(const CanFrame& record)
{
    // While this flag is set the function pointers are loaded and the device is open, which the
    // transmit below relies on.
    if (!m_running)
        return false;
    VciCanObject object;
    // The identifier is read with GetRecvFrameId, not with GetSendFrameId as in SendPendingFrames,
    // because the two kinds of record store it differently.
    BuildFrameObject(GetRecvFrameId(record), record.data, object);
    if (VCI_Transmit(m_config.DeviceType, m_config.DeviceIndex, m_config.Channel, &object, 1) == 0) {
        DebugTrace("send failed!");
        return false;
    }
    m_sent.fetch_add(1, std::memory_order_relaxed);
    return true;
}
