/*
 * Keeps the table of device windows and picks the one a CAN frame goes to. RouteFrame asks
 * FindTarget for a window and hands it the frame; SetRow fills or clears the slots they read. A
 * caller that goes on using a returned window must hold the lock itself.
 */
#include "pelloran/sources/devicerows.h"

#include <cstdio>
#include <cstring>

#include "pelloran/common/textnumber.h"

CDeviceRows::CDeviceRows() : m_rows(), m_onlyOneDevice(false) {}

CVSystem* CDeviceRows::Row(int row) const
{
    if (row < 0 || row >= kRowCount)
        return nullptr;
    os::LockHolder hold(m_lock);
    return m_rows[row];
}

void CDeviceRows::SetRow(int row, CVSystem* window)
{
    if (row < 0 || row >= kRowCount)
        return;
    os::LockHolder hold(m_lock);
    m_rows[row] = window;
}

int CDeviceRows::FirstOpenRow() const
{
    os::LockHolder hold(m_lock);
    for (int i = 0; i < kRowCount; i++)
        if (m_rows[i])
            return i;
    return -1;
}

CVSystem* CDeviceRows::FindTarget(const CanFrame& frame) const
{
    os::LockHolder hold(m_lock);
    bool onlyOne = m_onlyOneDevice.load(std::memory_order_relaxed);
    for (int i = 0; i < kRowCount; i++) {
        CVSystem* window = m_rows[i];
        if (window && (onlyOne || window->GetAddress() == frame.id[3]))
            return window;
    }
    return nullptr;
}

bool CDeviceRows::RouteFrame(const CanFrame& frame)
{
    // FindTarget and Row take this lock again, so it must allow nested locking by one thread.
    // Holding it here keeps the window in its row until SetCanDta returns.
    os::LockHolder hold(m_lock);
    CVSystem* window = FindTarget(frame);
    if (!window)
        return false;
    window->SetCanDta(&frame);
    return true;
}

uint8_t CDeviceRows::AddressFromText(const char* text)
{
    char head[5] = {};
    if (text)
        strncpy(head, text, 4);
    if (head[0] == '0' && (head[1] == 'x' || head[1] == 'X'))
        return (uint8_t)HexValue(head + 2);
    // The cast keeps the low byte, so "300" gives 44.
    return (uint8_t)AtoiValue(head);
}

std::string CDeviceRows::DeviceWindowTitle(uint8_t address, uint8_t instanceNumber)
{
    char title[32];
    snprintf(title, sizeof title, "Server_%X_%X", address, instanceNumber);
    return title;
}
