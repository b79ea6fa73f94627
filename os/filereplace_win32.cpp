#include "os/filereplace.h"

#include <windows.h>

namespace os {

bool ReplaceFileWith(const char* tempPath, const char* targetPath)
{
    if (!tempPath || !targetPath)
        return false;
    // The C library's rename refuses an existing target here; MoveFileEx replaces it in one step.
    return MoveFileExA(tempPath, targetPath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace os
