#pragma once
// What the Windows test and benchmark programs of the virtual bus share: our ControlCAN.dll loaded by
// name as the program loads it, and a line to the devsim that the driver script started.
#include <winsock2.h>
#include <windows.h>

#include <string>

#include "tools/controlcan/controlcan.h"

// The ten calls, looked up by their plain names.
struct ControlCan {
    HMODULE module = nullptr;
    PfnVciOpenDevice OpenDevice = nullptr;
    PfnVciCloseDevice CloseDevice = nullptr;
    PfnVciInitCan InitCAN = nullptr;
    PfnVciReadErrInfo ReadErrInfo = nullptr;
    PfnVciSetReference SetReference = nullptr;
    PfnVciGetReceiveNum GetReceiveNum = nullptr;
    PfnVciClearBuffer ClearBuffer = nullptr;
    PfnVciStartCan StartCAN = nullptr;
    PfnVciTransmit Transmit = nullptr;
    PfnVciReceive Receive = nullptr;

    // LoadLibrary("ControlCAN.dll") and GetProcAddress of each name; false when any is missing.
    bool Load();
};

// Commands to devsim over UDP (the port is VBUS_PORT, as for the library).
class DevsimLine {
public:
    DevsimLine();
    ~DevsimLine();
    // The reply, or "no reply" after 5 s.
    std::string Command(const std::string& text);

private:
    SOCKET m_socket;
    sockaddr_in m_devsim;
};

// Fills a numbered frame: the number big-endian in d0..d3, its complement in d4..d7.
void NumberFrame(VciCanObject* frame, UINT id, DWORD number);
// The number of a numbered frame, or -1 when the complement does not match.
long long FrameNumber(const VciCanObject& frame);
