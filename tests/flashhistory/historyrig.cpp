/*
 * Runs the reader and the simulated device against each other, one millisecond per Step. A step
 * hands at most one queued request to the device and lets the device tick; its answers come back
 * through Send into m_waiting. If the step delivers, Deliver then passes them to Stream or Storage
 * by identifier, and the timers follow. Run and its variants repeat delivering steps, while Pause
 * repeats steps that leave the answers waiting.
 */
#include "tests/flashhistory/historyrig.h"

#include <gtest/gtest.h>

#include "tools/devsim/words.h"

namespace historytest {

// Stream and Storage receive *this before members such as Log exist, so their constructors must
// not call back into the rig. The address is set on both sides, or requests and answers would not
// match.
HistoryRig::HistoryRig(uint8_t address)
    : Stream(Requests, *this), Storage(Requests, Config, *this), Device("store")
{
    Requests.SetDeviceAddress(address);
    DeviceLine("address " + std::to_string(address));
}

void HistoryRig::DeviceLine(const std::string& line)
{
    std::vector<std::string> w;
    std::string error;
    ASSERT_TRUE(words::Split(line, &w, &error)) << error;
    ASSERT_TRUE(Device.ParseLine(w, "", &error)) << line << ": " << error;
}

void HistoryRig::DeviceCommand(const std::string& line)
{
    std::vector<std::string> w;
    std::string error, reply;
    ASSERT_TRUE(words::Split(line, &w, &error)) << error;
    ASSERT_TRUE(Device.Command(w, Now, false, &reply)) << line;
    ASSERT_EQ(reply, "ok") << line;
}

void HistoryRig::Send(const BusFrame& frame)
{
    CanFrame f = {};
    f.info = CANFRAME_INFO_RECV;
    SetRecvFrameId(f, frame.id);
    memcpy(f.data, frame.data, 8);
    // Only queued: the device calls this from within its own OnFrame or Tick, and the reader must
    // not react before Step delivers.
    m_waiting.push_back(f);
}

void HistoryRig::Deliver(const CanFrame& f)
{
    // As the window's frame handler routes them.
    const uint32_t id = GetRecvFrameId(f);
    // The low address byte completes each identifier; a frame that matches none is dropped.
    const uint32_t a = Requests.DeviceAddress() & 0xFF;
    if (id == (RTDS_ID_INFO | a))
        Storage.OnInfoFrame(f);
    else if (id == (RTDS_ID_INDEX | a))
        Storage.OnIndexFrame(f);
    else if (id == (RTDS_ID_ITEM | a))
        Storage.OnItemFrame(f);
    else if (id == (STREAM_ID_STATUS | a))
        Stream.OnStatusFrame(f);
    else if (id == (STREAM_ID_DATA | a))
        Stream.OnDataFrame(f);
}

void HistoryRig::Step(bool deliver)
{
    ++m_ms;
    Now = m_ms / 1000.0;
    CCanBuffer sent(8);
    CanFrame f;
    if (Requests.ForwardRequestFrame(&f, sent)) {
        BusFrame b;
        b.id = GetSendFrameId(f);
        memcpy(b.data, f.data, 8);
        Device.OnFrame(b, Now, *this);
    }
    // Before the early return, so that the device goes on during a pause.
    Device.Tick(Now, *this);
    if (!deliver)
        return;
    std::vector<CanFrame> frames;
    // A handler may call Pause, whose steps add to m_waiting. Swapping first keeps this loop's
    // list unchanged, and the new frames wait for the next delivering step.
    frames.swap(m_waiting);
    for (const CanFrame& frame : frames)
        Deliver(frame);
    if (m_ms % 100 == 0 && Stream.Running())
        Stream.Tick();
    if (m_ms % 2000 == 0) {
        Storage.ItemTimerTick();
        Storage.PreviewTimerTick();
    }
}

void HistoryRig::Run(unsigned ms)
{
    for (unsigned i = 0; i < ms; ++i)
        Step(true);
}

void HistoryRig::Pause(unsigned milliseconds)
{
    for (unsigned i = 0; i < milliseconds; ++i)
        Step(false);
}

bool HistoryRig::RunStreamRead(unsigned limitMs)
{
    for (unsigned i = 0; i < limitMs && Stream.Running(); ++i)
        Step(true);
    return !Stream.Running();
}

bool HistoryRig::RunUntilIdle(unsigned limitMs)
{
    for (unsigned i = 0; i < limitMs && (Storage.ItemReadActive() || Storage.PreviewActive()); ++i)
        Step(true);
    Run(20);  // the last requests (the stop) reach the device
    return !Storage.ItemReadActive() && !Storage.PreviewActive();
}

void HistoryRig::DecodeItems()
{
    ++Decoded;
    // Both ends are included: items 5 to 7 are three.
    const uint32_t count = Storage.ItemLast() - Storage.ItemFirst() + 1;
    CRtdsDecoder::Decode(Config, Storage.SelectedApp(), Storage.Item(0), count, Storage.ItemLength(), ItemTimes);
    if (TextPath.empty())
        return;
    FILE* out = fopen(TextPath.c_str(), "wb");
    ASSERT_TRUE(out != nullptr);
    CRtdsDecoder::WriteText(out, Config, Storage.SelectedApp(), Storage.Item(0), count, Storage.ItemLength(),
                            ItemTimes);
    fclose(out);
}

std::vector<std::string> HistoryRig::EventsWith(const std::string& prefix) const
{
    std::vector<std::string> out;
    // An event shorter than the prefix does not match.
    for (const std::string& e : Events)
        if (e.compare(0, prefix.size(), prefix) == 0)
            out.push_back(e);
    return out;
}

}  // namespace historytest
