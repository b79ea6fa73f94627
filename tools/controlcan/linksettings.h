#pragma once
// Where devsim listens: the environment variable VBUS_PORT, else "ControlCAN.ini" beside the DLL
//   [VirtualBus]
//   Port=47100
//   Host=127.0.0.1
//   OpenTimeoutMs=1000
// else the defaults shown.
#include <windows.h>

struct CLinkSettings {
    USHORT port;
    char host[64];
    DWORD openTimeoutMs;  // how long VCI_OpenDevice waits for devsim to answer

    // Reads the settings for the library loaded as `module`.
    static CLinkSettings Load(HMODULE module);
};
