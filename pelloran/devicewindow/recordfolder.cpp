/*
 * Puts the platform's file calls behind a few static functions that keep no state between calls.
 * Failures come back as false, and Ensure and Copy can also hand out an errno value for the
 * message. Copy builds the new file under a temporary name and replaces the target as its last
 * step.
 */
#include "pelloran/devicewindow/recordfolder.h"

#include <cerrno>
#include <cstdio>
#include <vector>

#include "os/filereplace.h"
#include "os/system.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

const char* const CRecordFolder::kData = "../RecordDataFile";
const char* const CRecordFolder::kWarn = "../RecordWarnInfoFile";

bool CRecordFolder::Exists(const std::string& path)
{
    return os::PathExists(path.c_str());
}

namespace {

// 1 a folder, 0 nothing, -1 something else (a file standing where the folder must be).
int FolderState(const std::string& path)
{
#ifdef _WIN32
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return 0;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : -1;
#else
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return 0;
    return S_ISDIR(st.st_mode) ? 1 : -1;
#endif
}

}  // namespace

bool CRecordFolder::Ensure(const std::string& folder, int* error)
{
    const int state = FolderState(folder);
    if (state > 0)
        return true;
    // A file in the folder's place is told apart from a missing folder, since creating one could
    // not succeed.
    if (state < 0) {
        if (error)
            *error = EEXIST;
        return false;
    }
    // Cleared so that an old errno is not taken for the reason; when the call sets none, EACCES
    // stands in.
    errno = 0;
    if (os::CreateFolder(folder.c_str()))
        return true;
    if (error)
        *error = errno ? errno : EACCES;
    return false;
}

bool CRecordFolder::Copy(const std::string& from, const std::string& to, int* error)
{
    FILE* in = fopen(from.c_str(), "rb");
    if (!in) {
        if (error)
            *error = errno ? errno : ENOENT;
        return false;
    }
    // In the same folder as the target, so the replacement does not have to cross volumes.
    const std::string temp = to + ".tmp";
    FILE* out = fopen(temp.c_str(), "wb");
    if (!out) {
        if (error)
            *error = errno;
        fclose(in);
        return false;
    }
    std::vector<char> buffer(65536);
    bool ok = true;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), in)) > 0)
        if (fwrite(buffer.data(), 1, n, out) != n) {
            ok = false;
            break;
        }
    // fread returns 0 at the end of the file and on an error alike; only ferror tells a complete
    // copy from a broken one.
    if (ferror(in))
        ok = false;
    // Taken before the closes, which may overwrite errno.
    const int e = errno;
    fclose(in);
    // Closing flushes the last buffered bytes, so a full disk may show only here; the result must
    // count before `to` is replaced.
    if (fclose(out) != 0)
        ok = false;
    if (ok)
        ok = os::ReplaceFileWith(temp.c_str(), to.c_str());
    if (!ok) {
        if (error)
            *error = e ? e : EIO;
        remove(temp.c_str());
    }
    return ok;
}

bool CRecordFolder::SetHidden(const std::string& path, bool hidden)
{
#ifdef _WIN32
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    const DWORD wanted = hidden ? (attributes | FILE_ATTRIBUTE_HIDDEN) : (attributes & ~FILE_ATTRIBUTE_HIDDEN);
    // Clearing the only attribute leaves 0; Windows expresses "no attributes" as
    // FILE_ATTRIBUTE_NORMAL.
    return ::SetFileAttributesA(path.c_str(), wanted ? wanted : FILE_ATTRIBUTE_NORMAL) != 0;
#else
    (void)hidden;
    return os::PathExists(path.c_str());
#endif
}
