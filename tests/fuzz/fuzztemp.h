#pragma once
// The folder where a harness writes its input as a file: $TMPDIR when set, else /dev/shm when there is
// one (a file made and read thousands of times a second costs several times more on a disk's /tmp), else
// /tmp. Harnesses add their name and process id.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

inline std::string FuzzTempFolder()
{
    const char* t = getenv("TMPDIR");
    if (t && *t)
        return t;
    struct stat st;
    if (stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode))
        return "/dev/shm";
    return "/tmp";
}

// The input written as the file `path` (nothing when it cannot be made: the reader then meets no file).
inline void FuzzWriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return;
    fwrite(data, 1, size, f);
    fclose(f);
}
