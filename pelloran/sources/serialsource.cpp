/*
 * Connects a serial port to the launcher's frame rings in both directions. ScanTick moves received
 * bytes through the scanner into the receive ring, and SendPendingFrames takes records from the
 * global send ring to the port.
 */
#include "pelloran/sources/serialsource.h"

#include <cstdlib>
#include <cstring>

#include "pelloran/engine/commonfunc.h"
#include "pelloran/common/debugtrace.h"
#include "pelloran/sources/framering.h"
#include "pelloran/sources/serialport.h"
#include "pelloran/sources/sourcemessage.h"

int CSerialSource::PortNumberOf(const char* entry)
{
    if (!entry)
        return 0;
    const char* com = strstr(entry, "COM");
    // atoi stops at the first character that is not a digit, so text after the number does no
    // harm.
    return com ? atoi(com + 3) : 0;
}

bool CSerialSource::Start(const char* comEntry)
{
    if (m_running)
        return true;
    m_port.SetPortNumber((uint8_t)PortNumberOf(comEntry));
    if (!m_port.OpenOverlapped()) {
        SourceMessage::Show("没有发现此串口或被占用!", "错误提示", "This serial port was not found or occupied", "tips",
                            SOURCE_ICON_WARNING);
        return false;
    }
    m_running = true;
    return true;
}

void CSerialSource::Stop()
{
    // The scan tick and the send thread must have ended before this, because the port's read and
    // write calls open a closed port again.
    m_port.Close();
    m_running = false;
}

int CSerialSource::ScanTick()
{
    uint8_t bytes[CSerialFrameScanner::kReadSize];
    // At 115200 baud about 11.5 bytes arrive per millisecond, so 1024 bytes cover a delay of
    // nearly 90 ms between ticks.
    uint32_t got = m_port.Read(bytes, sizeof bytes);
    m_scanner.Append(bytes, got);
    return m_scanner.Scan(m_crc, m_ring);
}

bool CSerialSource::SendPendingFrames()
{
    CanFrame record;
    if (!theCommonFunc.GlobalSendRing->Pop(&record))
        return false;
    uint8_t wire[CSerialFrameScanner::kCrcFrameBytes];
    size_t length = CSerialFrameScanner::BuildWireFrame(record, m_crc, wire);
    if (m_port.WriteOverlapped(wire, (uint32_t)length) == 0)
        DebugTrace("串口发送失败.");
    // True even after a failed write: it means that a record was taken, so the send thread looks
    // for the next one without idling.
    return true;
}

bool CSerialSource::SendFrame(const CanFrame& record)
{
    if (!m_running)
        return false;
    uint8_t wire[CSerialFrameScanner::kCrcFrameBytes];
    size_t length = CSerialFrameScanner::BuildWireFrameFromRecord(record, m_crc, wire);
    return m_port.WriteOverlapped(wire, (uint32_t)length) != 0;
}
