#pragma once
// CSerialPort: one COM port, opened for overlapped reads and writes. The launcher owns one for its whole
// life and changes only the port number. Reads come from the GUI thread (the serial scan), writes from
// the send thread; each has its own overlapped record and event.
//
// Reading is a poll: the queue count, then a read of what has arrived, under read time-outs (interval
// MAXDWORD, totals 0); it never waits for comm events or looks at the modem lines, so a real COM port and
// a pseudo-terminal behave alike.
#include <windows.h>

#include <cstdint>
#include <string>

class CSerialPort {
public:
    CSerialPort();
    ~CSerialPort();  // as Close
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    void SetPortNumber(uint8_t number) { m_portNumber = number; }
    uint8_t PortNumber() const { return m_portNumber; }

    // True at once when open. Otherwise opens "COM%d" (1 to 9) or "\\.\COM%d" (10 on) exclusively for
    // overlapped reading and writing, sets the time-outs, the event mask, the queue sizes (2048 each) and
    // the line (115200 baud clamped to 110..256000, 8 bits, no parity, one stop bit) and purges both
    // queues. A failing step closes the port again and gives false.
    bool OpenOverlapped();
    // Up to `size` bytes that have arrived (the buffer is cleared first); 0 when none or on a failure.
    // Opens the port when it is closed. A read still pending after 5000 ms is cancelled.
    uint32_t Read(uint8_t* buffer, uint32_t size);
    // Writes the bytes; `size` when written, 0 on a failure or for size 0. Opens the port when closed.
    // A write still pending after 5000 ms is cancelled.
    uint32_t WriteOverlapped(const uint8_t* bytes, uint32_t size);
    void Close();
    bool IsOpen() const { return m_handle != INVALID_HANDLE_VALUE; }

    // Non-overlapped forms (nothing in the program uses them).
    bool Open();
    uint32_t Write(const uint8_t* bytes, uint32_t size);
    uint32_t ReadSync(uint8_t* buffer, uint32_t size);

    // "COM9" for ports 1 to 9, "\\.\COM10" from 10 on.
    static std::string PortName(uint8_t number);

private:
    bool OpenPort(bool overlapped);
    bool SetLine();
    uint32_t WriteLocked(const uint8_t* bytes, uint32_t size);

    HANDLE m_handle;
    uint8_t m_portNumber;
    uint32_t m_baudRate;
    uint8_t m_parity;
    uint8_t m_byteSize;
    uint8_t m_stopBits;
    OVERLAPPED m_readOverlapped;
    OVERLAPPED m_writeOverlapped;
    CRITICAL_SECTION m_writeLock;
};
