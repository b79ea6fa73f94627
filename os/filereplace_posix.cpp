#include "os/filereplace.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace os {

bool ReplaceFileWith(const char* tempPath, const char* targetPath)
{
    if (!tempPath || !targetPath)
        return false;
    // The data must be on the disk before the name points at it, or a crash could leave an empty file.
    int fd = open(tempPath, O_RDONLY);
    if (fd < 0)
        return false;
    bool synced = fsync(fd) == 0;
    close(fd);
    return synced && rename(tempPath, targetPath) == 0;
}

}  // namespace os
