#pragma once
// The calls and records of ControlCAN.dll as the program uses them. Our stand-in exports the ten calls
// under their plain names with stdcall; the program loads them with LoadLibrary and GetProcAddress.
// Results: 1 for success, 0 for failure; GetReceiveNum, Receive and Transmit give a frame count (0 on failure).
#include <windows.h>

#include <cstddef>

#pragma pack(push, 1)
// Handed to VCI_InitCAN.
struct VciInitConfig {
    DWORD accCode;   // acceptance code
    DWORD accMask;   // acceptance mask; 0xFFFFFFFF takes every frame
    DWORD reserved;
    UCHAR filter;
    UCHAR timing0;
    UCHAR timing1;
    UCHAR mode;      // 0 normal
};

// One frame, both directions.
struct VciCanObject {
    UINT id;
    UINT timeStamp;   // receive time in 0.1 ms since the device was opened
    BYTE timeFlag;    // 1: timeStamp is valid
    BYTE sendType;    // 0 normal
    BYTE remoteFlag;  // 1 remote frame
    BYTE externFlag;  // 1 29-bit identifier
    BYTE dataLen;
    BYTE data[8];
    BYTE reserved[3];
};

// Filled by VCI_ReadErrInfo.
struct VciErrorInfo {
    UINT errCode;
    BYTE passiveErrData[3];
    BYTE arLostErrData;
};
#pragma pack(pop)

static_assert(sizeof(VciInitConfig) == 16, "init record");
static_assert(sizeof(VciCanObject) == 24, "frame object");
static_assert(sizeof(VciErrorInfo) == 8, "error record");
static_assert(offsetof(VciInitConfig, filter) == 12 && offsetof(VciInitConfig, mode) == 15, "init record");
static_assert(offsetof(VciCanObject, timeFlag) == 8 && offsetof(VciCanObject, externFlag) == 11 &&
                  offsetof(VciCanObject, dataLen) == 12 && offsetof(VciCanObject, data) == 13 &&
                  offsetof(VciCanObject, reserved) == 21,
              "frame object");
static_assert(offsetof(VciErrorInfo, passiveErrData) == 4 && offsetof(VciErrorInfo, arLostErrData) == 7,
              "error record");

// Device types the program offers.
enum VciDeviceType : DWORD {
    VCI_TYPE_USBCAN_I = 3,
    VCI_TYPE_USBCAN_II = 4,
    VCI_TYPE_USBCAN_E_U = 20,
    VCI_TYPE_USBCAN_2E_U = 21,  // also CANalyst-II
};

// Channel argument of VCI_ReadErrInfo for the device's own record.
const DWORD VCI_DEVICE_CHANNEL = 0xFFFFFFFF;

typedef DWORD(WINAPI* PfnVciOpenDevice)(DWORD type, DWORD index, DWORD reserved);
typedef DWORD(WINAPI* PfnVciCloseDevice)(DWORD type, DWORD index);
typedef DWORD(WINAPI* PfnVciInitCan)(DWORD type, DWORD index, DWORD channel, VciInitConfig* config);
typedef DWORD(WINAPI* PfnVciReadErrInfo)(DWORD type, DWORD index, DWORD channel, VciErrorInfo* info);
typedef DWORD(WINAPI* PfnVciSetReference)(DWORD type, DWORD index, DWORD channel, DWORD refType, void* data);
typedef ULONG(WINAPI* PfnVciGetReceiveNum)(DWORD type, DWORD index, DWORD channel);
typedef DWORD(WINAPI* PfnVciClearBuffer)(DWORD type, DWORD index, DWORD channel);
typedef DWORD(WINAPI* PfnVciStartCan)(DWORD type, DWORD index, DWORD channel);
typedef ULONG(WINAPI* PfnVciTransmit)(DWORD type, DWORD index, DWORD channel, VciCanObject* frames, ULONG count);
typedef ULONG(WINAPI* PfnVciReceive)(DWORD type, DWORD index, DWORD channel, VciCanObject* frames, ULONG capacity,
                                     INT waitMs);
