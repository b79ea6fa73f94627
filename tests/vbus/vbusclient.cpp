/*
 * Gives a test program two separate ways to reach the virtual bus. ControlCan calls the driver
 * through pointers fetched from ControlCAN.dll, so Load must succeed before any of them is used.
 * DevsimLine sends text commands as UDP datagrams over loopback and waits for one reply each.
 * NumberFrame and FrameNumber are a pair that lets a receiver tell which frame arrived and whether
 * its data is intact.
 */
#include "tests/vbus/vbusclient.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "tools/vbus/vbuswire.h"

bool ControlCan::Load()
{
    module = LoadLibraryA("ControlCAN.dll");
    if (!module)
        return false;
    OpenDevice = (PfnVciOpenDevice)GetProcAddress(module, "VCI_OpenDevice");
    CloseDevice = (PfnVciCloseDevice)GetProcAddress(module, "VCI_CloseDevice");
    InitCAN = (PfnVciInitCan)GetProcAddress(module, "VCI_InitCAN");
    ReadErrInfo = (PfnVciReadErrInfo)GetProcAddress(module, "VCI_ReadErrInfo");
    SetReference = (PfnVciSetReference)GetProcAddress(module, "VCI_SetReference");
    GetReceiveNum = (PfnVciGetReceiveNum)GetProcAddress(module, "VCI_GetReceiveNum");
    ClearBuffer = (PfnVciClearBuffer)GetProcAddress(module, "VCI_ClearBuffer");
    StartCAN = (PfnVciStartCan)GetProcAddress(module, "VCI_StartCAN");
    Transmit = (PfnVciTransmit)GetProcAddress(module, "VCI_Transmit");
    Receive = (PfnVciReceive)GetProcAddress(module, "VCI_Receive");
    return OpenDevice && CloseDevice && InitCAN && ReadErrInfo && SetReference && GetReceiveNum && ClearBuffer &&
           StartCAN && Transmit && Receive;
}

DevsimLine::DevsimLine()
{
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 2), &wsa);
    m_socket = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    sockaddr_in local;
    ZeroMemory(&local, sizeof local);
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is left at 0, so the system picks a free one.
    bind(m_socket, (sockaddr*)&local, sizeof local);
    DWORD timeout = 5000;
    setsockopt(m_socket, SOL_SOCKET, SO_RCVTIMEO, (const char*)&timeout, sizeof timeout);
    const char* port = getenv("VBUS_PORT");
    ZeroMemory(&m_devsim, sizeof m_devsim);
    m_devsim.sin_family = AF_INET;
    m_devsim.sin_port = htons((u_short)(port ? atoi(port) : vbus::kDefaultPort));
    m_devsim.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
}

DevsimLine::~DevsimLine()
{
    closesocket(m_socket);
    WSACleanup();
}

std::string DevsimLine::Command(const std::string& text)
{
    std::vector<char> packet(sizeof(vbus::VbusHeader) + text.size());
    vbus::VbusHeader header = {vbus::kMagic, vbus::kVersion, vbus::KIND_COMMAND, (uint16_t)text.size(), 0};
    memcpy(packet.data(), &header, sizeof header);
    memcpy(packet.data() + sizeof header, text.data(), text.size());
    sendto(m_socket, packet.data(), (int)packet.size(), 0, (sockaddr*)&m_devsim, sizeof m_devsim);
    std::vector<char> reply(65536);
    int n = recv(m_socket, reply.data(), (int)reply.size(), 0);
    // A timeout gives -1; without the cast to int it would compare as a huge unsigned value and
    // pass.
    if (n < (int)sizeof header)
        return "no reply";
    return std::string(reply.data() + sizeof header, n - sizeof header);
}

void NumberFrame(VciCanObject* frame, UINT id, DWORD number)
{
    ZeroMemory(frame, sizeof *frame);
    frame->id = id;
    frame->externFlag = 1;
    frame->dataLen = 8;
    for (int k = 0; k < 4; k++) {
        // For 0x01020304 the data is 01 02 03 04 FE FD FC FB.
        frame->data[k] = (BYTE)(number >> (24 - 8 * k));
        frame->data[4 + k] = (BYTE)~frame->data[k];
    }
}

long long FrameNumber(const VciCanObject& frame)
{
    // The cast drops the high bits that ~ sets by promoting to int; without it no byte would
    // match.
    for (int k = 0; k < 4; k++)
        if ((BYTE)~frame.data[k] != frame.data[4 + k])
            return -1;
    // Widening the first byte keeps numbers from 0x80000000 up positive, so -1 stays free to mean
    // a mismatch.
    return (long long)frame.data[0] << 24 | frame.data[1] << 16 | frame.data[2] << 8 | frame.data[3];
}
