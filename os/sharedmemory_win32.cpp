/*
 * Backs a named block of memory with a pagefile mapping and holds its handle and mapped view as a
 * pair. Open drops the previous pair first and stores a new one only once both steps have worked.
 * Close resets the fields it tests, so it can be called again.
 */
#include "os/sharedmemory.h"

#include <windows.h>

namespace os {

bool SharedMemory::Open(const char* name, size_t size, Mode mode)
{
    Close();
    if (!name || !*name || size == 0)
        return false;
    HANDLE h;
    if (mode == AttachOnly) {
        h = OpenFileMappingA(FILE_MAP_ALL_ACCESS, FALSE, name);
        m_existed = h != nullptr;
    } else {
        h = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, (DWORD)size, name);
        // An existing name still yields a valid handle. Only the last error tells the difference,
        // so it has to be read before another API call.
        m_existed = h && GetLastError() == ERROR_ALREADY_EXISTS;
        if (m_existed && mode == CreateOnly) {
            CloseHandle(h);
            m_existed = false;
            return false;
        }
    }
    if (!h)
        return false;
    void* p = MapViewOfFile(h, FILE_MAP_ALL_ACCESS, 0, 0, size);
    if (!p) {
        CloseHandle(h);
        m_existed = false;
        return false;
    }
    m_mapping = h;
    m_data = p;
    m_size = size;
    return true;
}

void SharedMemory::Close()
{
    if (m_data)
        UnmapViewOfFile(m_data);
    if (m_mapping)
        CloseHandle((HANDLE)m_mapping);
    m_data = nullptr;
    m_mapping = nullptr;
    m_size = 0;
}

}  // namespace os
