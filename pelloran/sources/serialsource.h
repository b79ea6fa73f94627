#pragma once
// The serial port source: frames from a COM port (a serial-to-CAN gateway) as SerialWireFrame, with or
// without CRC-32 (EN_CRC). The launcher: Start on the start button (serial selected); when it succeeds,
// timer 2 (1 ms, ScanTick), then timers 1 and 3 and the send thread; on the stop: the send thread,
// timers 1, 3 and 2, then Stop (the port is closed). The scan's leftover bytes stay across a stop.
#include <cstdint>

#include "pelloran/sources/sendthread.h"
#include "pelloran/sources/serialframescanner.h"

class CFrameRing;
class CSerialPort;

class CSerialSource : public IFrameTransmitter {
public:
    CSerialSource(CSerialPort& port, CFrameRing& ring) : m_port(port), m_ring(ring), m_crc(false), m_running(false) {}

    // EN_CRC (settings byte 12): frames carry a CRC-32. Read by the scan and the send path.
    void SetCrc(bool on) { m_crc = on; }
    bool Crc() const { return m_crc; }

    // The serial start: the number after "COM" of the selected list entry becomes the port number, then
    // the port is opened; "没有发现此串口或被占用!" and false when that fails.
    bool Start(const char* comEntry);
    void Stop();  // closes the port
    bool IsRunning() const { return m_running; }

    // Timer 2: reads up to 1024 bytes and scans them; returns the frames pushed into the ring.
    int ScanTick();
    // The send thread's serial pass: one record of GlobalSendRing as a wire frame; false when the ring was
    // empty (the send thread then idles); a failed write loses the frame (debug trace "串口发送失败.").
    bool SendPendingFrames() override;
    // One frame sent at once (the launcher's SerialSendFrame): a record whose identifier is big-endian, as
    // a TaggedCanFrame carries it, goes out as a wire frame with 0x88 first. False when the port is not
    // running or the write failed.
    bool SendFrame(const CanFrame& record);

    // The number after "COM" in a list entry ("COM12" gives 12); 0 when there is none.
    static int PortNumberOf(const char* entry);

    CSerialFrameScanner& Scanner() { return m_scanner; }

private:
    CSerialPort& m_port;
    CFrameRing& m_ring;
    CSerialFrameScanner m_scanner;
    volatile bool m_crc;
    bool m_running;
};
