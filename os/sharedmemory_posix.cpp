#include "os/sharedmemory.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace os {

// POSIX names live in one flat namespace: prefix ours so a decimal table name cannot meet another program's.
static void PosixName(const char* name, char* out, size_t n)
{
    snprintf(out, n, "/pelloran.%s", name);
    for (char* p = out + 1; *p; ++p)
        if (*p == '/')
            *p = '_';
}

bool SharedMemory::Open(const char* name, size_t size, Mode mode)
{
    Close();
    if (!name || !*name || size == 0)
        return false;
    PosixName(name, m_name, sizeof m_name);
    int fd = -1;
    bool created = false;
    if (mode != AttachOnly) {
        fd = shm_open(m_name, O_RDWR | O_CREAT | O_EXCL, 0600);
        created = fd >= 0;
    }
    if (fd < 0 && mode != CreateOnly)
        fd = shm_open(m_name, O_RDWR, 0600);
    if (fd < 0)
        return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || (created && ftruncate(fd, (off_t)size) != 0) ||
        (!created && (size_t)st.st_size < size)) {
        // An existing block smaller than asked can be grown like a Windows mapping would be.
        if (created || ftruncate(fd, (off_t)size) != 0) {
            close(fd);
            if (created)
                shm_unlink(m_name);
            return false;
        }
    }
    void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (p == MAP_FAILED) {
        if (created)
            shm_unlink(m_name);
        return false;
    }
    m_data = p;
    m_size = size;
    m_existed = !created;
    m_owner = created;
    return true;
}

void SharedMemory::Close()
{
    if (m_data)
        munmap(m_data, m_size);
    if (m_owner)
        shm_unlink(m_name);
    m_data = nullptr;
    m_size = 0;
    m_owner = false;
}

}  // namespace os
