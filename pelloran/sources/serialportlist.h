#pragma once
// The machine's serial ports, from the registry key "Hardware\DeviceMap\SerialComm" of HKEY_LOCAL_MACHINE:
// the launcher's COM port list (list 126), refilled at start and on every drop-down.
#include <cstddef>
#include <string>
#include <vector>

class SerialPortList {
public:
    enum { kBufferSize = 100, kEntryChars = 19 };

    // EnumSerialPorts: each value's data (a port name) appended to `buffer` as NUL-terminated text, in
    // enumeration order; a name that does not fit is left out. Returns the number of names stored;
    // 0 when the key is missing.
    static int EnumSerialPorts(char* buffer, size_t size = kBufferSize);
    // The list's entries: the names above, each cut to 19 characters.
    static std::vector<std::string> Entries();
};
