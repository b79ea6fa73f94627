/*
 * Lists serial port names from the registry, first packed into a caller's buffer as consecutive
 * NUL-terminated strings, then unpacked by Entries into separate strings.
 */
#include "pelloran/sources/serialportlist.h"

#include <windows.h>

#include <cstring>

int SerialPortList::EnumSerialPorts(char* buffer, size_t size)
{
    if (!buffer || size == 0)
        return 0;
    memset(buffer, 0, size);
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Hardware\\DeviceMap\\SerialComm", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0;
    int count = 0;
    size_t used = 0;
    for (DWORD i = 0;; i++) {
        char valueName[256];
        DWORD nameSize = sizeof valueName;
        char data[256];
        // One byte is held back for the terminator written below, because registry strings may be
        // stored without one.
        DWORD dataSize = sizeof data - 1;
        DWORD type = 0;
        LONG result = RegEnumValueA(key, i, valueName, &nameSize, nullptr, &type, (BYTE*)data, &dataSize);
        if (result == ERROR_NO_MORE_ITEMS)
            break;
        if (result != ERROR_SUCCESS || type != REG_SZ)
            continue;
        data[dataSize < sizeof data ? dataSize : sizeof data - 1] = '\0';
        size_t length = strlen(data);
        // Goes on instead of stopping, since a later, shorter name may still fit. "COM3" takes 5
        // bytes, so 100 bytes hold 20 such names.
        if (used + length + 1 > size)
            continue;
        memcpy(buffer + used, data, length + 1);
        used += length + 1;
        count++;
    }
    RegCloseKey(key);
    return count;
}

std::vector<std::string> SerialPortList::Entries()
{
    char buffer[kBufferSize];
    int count = EnumSerialPorts(buffer, sizeof buffer);
    std::vector<std::string> entries;
    const char* p = buffer;
    for (int i = 0; i < count; i++) {
        std::string name(p);
        // Steps by the full length, before the cut to kEntryChars; stepping by the cut length
        // would land inside a long name.
        p += name.size() + 1;
        entries.push_back(name.substr(0, kEntryChars));
    }
    return entries;
}
