// The ten exported calls of our ControlCAN.dll; each hands over to the process's adapter table.
#include "tools/controlcan/adaptertable.h"
#include "tools/controlcan/controlcan.h"

namespace {

HMODULE g_module;

// Made on first use and never destroyed: tearing down the link's thread while the loader lock is
// held at unload could hang the process.
CAdapterTable& Table()
{
    static CAdapterTable* table = new CAdapterTable(g_module);
    return *table;
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = instance;
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

DWORD WINAPI VCI_OpenDevice(DWORD type, DWORD index, DWORD)
{
    return Table().Open(type, index);
}

DWORD WINAPI VCI_CloseDevice(DWORD type, DWORD index)
{
    return Table().Close(type, index);
}

DWORD WINAPI VCI_InitCAN(DWORD type, DWORD index, DWORD channel, VciInitConfig* config)
{
    return Table().Init(type, index, channel, config);
}

DWORD WINAPI VCI_ReadErrInfo(DWORD type, DWORD index, DWORD channel, VciErrorInfo* info)
{
    return Table().ReadErrInfo(type, index, channel, info);
}

DWORD WINAPI VCI_SetReference(DWORD type, DWORD index, DWORD channel, DWORD refType, void* data)
{
    return Table().SetReference(type, index, channel, refType, data);
}

ULONG WINAPI VCI_GetReceiveNum(DWORD type, DWORD index, DWORD channel)
{
    return Table().GetReceiveNum(type, index, channel);
}

DWORD WINAPI VCI_ClearBuffer(DWORD type, DWORD index, DWORD channel)
{
    return Table().ClearBuffer(type, index, channel);
}

DWORD WINAPI VCI_StartCAN(DWORD type, DWORD index, DWORD channel)
{
    return Table().Start(type, index, channel);
}

ULONG WINAPI VCI_Transmit(DWORD type, DWORD index, DWORD channel, VciCanObject* frames, ULONG count)
{
    return Table().Transmit(type, index, channel, frames, count);
}

ULONG WINAPI VCI_Receive(DWORD type, DWORD index, DWORD channel, VciCanObject* frames, ULONG capacity, INT waitMs)
{
    return Table().Receive(type, index, channel, frames, capacity, waitMs);
}

}  // extern "C"
