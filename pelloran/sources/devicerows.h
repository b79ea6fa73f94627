#pragma once
// The launcher's 30 device rows: per row the device window as CVSystem (null = none) and the ids of the
// row's address edit (159 + i), check box (129 + i) and show button (189 + i). Only row 0 is shown.
//
// The routing rule of every pump: a frame goes to the first row, in row order, that has a window whose
// GetAddress() equals byte 4 of the frame (the identifier's low byte); with the only-one-device setting to
// the first row that has a window, whatever its address. A frame that matches no row is dropped.
//
// The GUI thread opens and closes rows while the replay dispatch thread may be routing: both hold Lock()
// while they use a row's window.
#include <atomic>
#include <cstdint>
#include <string>

#include "pelloran/engine/canframe.h"
#include "os/lock.h"
#include "pelloran/sources/vsystem.h"

class CDeviceRows {
public:
    enum { kRowCount = 30, kFirstAddressEdit = 159, kFirstCheckBox = 129, kFirstShowButton = 189 };

    CDeviceRows();

    CVSystem* Row(int row) const;
    void SetRow(int row, CVSystem* window);
    int FirstOpenRow() const;  // -1 when no row has a window
    bool AnyOpen() const { return FirstOpenRow() >= 0; }

    // Settings byte 4 of "lastset.bin".
    void SetOnlyOneDevice(bool on) { m_onlyOneDevice.store(on); }
    bool OnlyOneDevice() const { return m_onlyOneDevice.load(); }

    // The window that takes the frame by the routing rule, or null.
    CVSystem* FindTarget(const CanFrame& frame) const;
    // Hands the frame to its window (SetCanDta); false when it matched no row and was dropped.
    bool RouteFrame(const CanFrame& frame);

    // The device address of an address edit's text (its first 4 characters): hexadecimal after "0x" or
    // "0X", else decimal; the value's low byte ("0x1F" and "31" give 31, "0x1FF" reads "0x1F").
    static uint8_t AddressFromText(const char* text);
    // The device-window title "Server_%X_%X" (address, instance number).
    static std::string DeviceWindowTitle(uint8_t address, uint8_t instanceNumber);

    static int AddressEditId(int row) { return kFirstAddressEdit + row; }
    static int CheckBoxId(int row) { return kFirstCheckBox + row; }
    static int ShowButtonId(int row) { return kFirstShowButton + row; }

    os::Lock& Lock() { return m_lock; }

private:
    CVSystem* m_rows[kRowCount];
    std::atomic<bool> m_onlyOneDevice;
    mutable os::Lock m_lock;
};
