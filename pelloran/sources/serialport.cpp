/*
 * Wraps one COM port handle that is opened on demand by the read and write calls. OpenPort does
 * the whole setup for both modes and closes the handle again if a step fails, so an open handle is
 * a configured one. Overlapped transfers start the operation, wait on its event for a limited time
 * and cancel it if it is still pending. Reading and writing have separate OVERLAPPED records and
 * can therefore be in progress together, while writers take turns through a lock.
 */
#include "pelloran/sources/serialport.h"

#include <cstdio>
#include <cstring>

namespace {
const DWORD kPendingWaitMs = 5000;
}

CSerialPort::CSerialPort()
    : m_handle(INVALID_HANDLE_VALUE), m_portNumber(1), m_baudRate(115200), m_parity(0), m_byteSize(8), m_stopBits(0)
{
    memset(&m_readOverlapped, 0, sizeof m_readOverlapped);
    memset(&m_writeOverlapped, 0, sizeof m_writeOverlapped);
    // Manual-reset events, as overlapped I/O expects: the signal must still be there when
    // GetOverlappedResult looks at it after the wait.
    m_readOverlapped.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    m_writeOverlapped.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    InitializeCriticalSection(&m_writeLock);
}

CSerialPort::~CSerialPort()
{
    // The port goes first, so that its handle is gone before the events its transfers signal.
    Close();
    CloseHandle(m_readOverlapped.hEvent);
    CloseHandle(m_writeOverlapped.hEvent);
    DeleteCriticalSection(&m_writeLock);
}

std::string CSerialPort::PortName(uint8_t number)
{
    char name[32];
    // Windows accepts the plain name only up to COM9; from COM10 on the device prefix is required.
    snprintf(name, sizeof name, number < 10 ? "COM%d" : "\\\\.\\COM%d", number);
    return name;
}

bool CSerialPort::SetLine()
{
    DCB dcb;
    memset(&dcb, 0, sizeof dcb);
    dcb.DCBlength = sizeof dcb;
    // Reads the current state first, so the fields not set below keep the driver's values.
    if (!GetCommState(m_handle, &dcb))
        return false;
    DWORD baud = m_baudRate;
    if (baud < 110)
        baud = 110;
    if (baud > 256000)
        baud = 256000;
    dcb.BaudRate = baud;
    dcb.ByteSize = m_byteSize;
    dcb.Parity = m_parity;
    dcb.StopBits = m_stopBits;
    return SetCommState(m_handle, &dcb) != 0;
}

bool CSerialPort::OpenPort(bool overlapped)
{
    if (IsOpen())
        return true;
    std::string name = PortName(m_portNumber);
    m_handle = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           overlapped ? FILE_FLAG_OVERLAPPED : 0, nullptr);
    if (m_handle == INVALID_HANDLE_VALUE)
        return false;
    COMMTIMEOUTS timeouts;
    memset(&timeouts, 0, sizeof timeouts);
    // MAXDWORD with both read totals at zero makes a read return at once with the bytes already
    // queued.
    timeouts.ReadIntervalTimeout = MAXDWORD;
    if (overlapped) {
        // The limit is 1000 ms per byte plus 1000 ms. For a 13-byte frame that is 14000 ms, so the
        // 5000 ms wait in WriteLocked ends first.
        timeouts.WriteTotalTimeoutMultiplier = 1000;
        timeouts.WriteTotalTimeoutConstant = 1000;
    }
    bool ok = SetCommTimeouts(m_handle, &timeouts) != 0;
    if (ok && overlapped)
        ok = SetCommMask(m_handle, EV_RXCHAR | EV_TXEMPTY) && SetupComm(m_handle, 2048, 2048);
    ok = ok && SetLine();
    if (ok && overlapped)
        ok = PurgeComm(m_handle, PURGE_TXABORT | PURGE_RXABORT | PURGE_TXCLEAR | PURGE_RXCLEAR) != 0;
    if (!ok) {
        Close();
        return false;
    }
    return true;
}

bool CSerialPort::OpenOverlapped()
{
    return OpenPort(true);
}

bool CSerialPort::Open()
{
    return OpenPort(false);
}

void CSerialPort::Close()
{
    if (m_handle != INVALID_HANDLE_VALUE) {
        CloseHandle(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
    }
}

uint32_t CSerialPort::Read(uint8_t* buffer, uint32_t size)
{
    if (!buffer || size == 0 || !OpenOverlapped())
        return 0;
    memset(buffer, 0, size);
    DWORD errors = 0;
    COMSTAT status;
    memset(&status, 0, sizeof status);
    // Besides giving the queue count, this call clears the port's error flag, which could
    // otherwise hold up further transfers.
    if (!ClearCommError(m_handle, &errors, &status) || status.cbInQue == 0)
        return 0;
    // Only what has arrived: such a read completes at once on every kind of port, whereas a larger one
    // may wait for more bytes on a pseudo-terminal despite the interval time-out.
    if (size > status.cbInQue)
        size = status.cbInQue;
    ResetEvent(m_readOverlapped.hEvent);
    DWORD got = 0;
    if (!ReadFile(m_handle, buffer, size, &got, &m_readOverlapped)) {
        if (GetLastError() != ERROR_IO_PENDING)
            return 0;
        if (WaitForSingleObject(m_readOverlapped.hEvent, kPendingWaitMs) != WAIT_OBJECT_0) {
            // CancelIo only requests the cancellation. The waiting GetOverlappedResult (TRUE) must
            // follow, since the driver may use `buffer` and the OVERLAPPED until the operation has
            // really ended. CancelIo affects only transfers started by this thread, so a write in
            // progress on another thread goes on.
            CancelIo(m_handle);
            GetOverlappedResult(m_handle, &m_readOverlapped, &got, TRUE);
            return got;
        }
        if (!GetOverlappedResult(m_handle, &m_readOverlapped, &got, FALSE))
            return 0;
    }
    return got;
}

uint32_t CSerialPort::WriteOverlapped(const uint8_t* bytes, uint32_t size)
{
    if (!OpenOverlapped() || size == 0 || !bytes)
        return 0;
    // All overlapped writers share m_writeOverlapped and its event; the lock lets one transfer
    // finish before the next reuses them, which also keeps frames from mixing on the line.
    EnterCriticalSection(&m_writeLock);
    uint32_t result = WriteLocked(bytes, size);
    LeaveCriticalSection(&m_writeLock);
    return result;
}

uint32_t CSerialPort::WriteLocked(const uint8_t* bytes, uint32_t size)
{
    DWORD errors = 0;
    COMSTAT status;
    // Called to clear the error flag; the values it fills in are not used.
    ClearCommError(m_handle, &errors, &status);
    ResetEvent(m_writeOverlapped.hEvent);
    DWORD written = 0;
    if (!WriteFile(m_handle, bytes, size, &written, &m_writeOverlapped)) {
        if (GetLastError() != ERROR_IO_PENDING)
            return 0;
        if (WaitForSingleObject(m_writeOverlapped.hEvent, kPendingWaitMs) != WAIT_OBJECT_0) {
            CancelIo(m_handle);
            GetOverlappedResult(m_handle, &m_writeOverlapped, &written, TRUE);
            // A cancelled write counts as failed, even if some of its bytes have already gone out.
            return 0;
        }
        if (!GetOverlappedResult(m_handle, &m_writeOverlapped, &written, FALSE))
            return 0;
    }
    return size;
}

// Blocks until the driver has finished, since this mode sets no write time-outs.
uint32_t CSerialPort::Write(const uint8_t* bytes, uint32_t size)
{
    if (!Open() || size == 0 || !bytes)
        return 0;
    DWORD written = 0;
    return WriteFile(m_handle, bytes, size, &written, nullptr) ? (uint32_t)written : 0;
}

uint32_t CSerialPort::ReadSync(uint8_t* buffer, uint32_t size)
{
    if (!buffer || size == 0 || !Open())
        return 0;
    DWORD got = 0;
    return ReadFile(m_handle, buffer, size, &got, nullptr) ? (uint32_t)got : 0;
}
