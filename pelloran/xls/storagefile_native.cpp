// StorageFile over our own CompoundFile, for the native build: the container is read whole at Open,
// changed in memory and written back whole by every stream change. The exclusive lock is an flock()
// held while the container is open.
#ifndef _WIN32
#include "pelloran/xls/storagefile.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <new>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "pelloran/xls/compoundfile.h"

namespace Xls {

// UTF-8 to wide; a byte that does not start a valid sequence becomes U+DC80 + byte, so that turning the
// wide text back into a path gives the same bytes.
std::wstring WidenString(const char* text)
{
    std::wstring out;
    if (!text) return out;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    while (*s) {
        uint32_t c = *s;
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        bool ok = extra >= 0;
        uint32_t cp = extra == 0 ? c : extra == 1 ? c & 0x1F : extra == 2 ? c & 0x0F : c & 0x07;
        for (int i = 1; ok && i <= extra; ++i) {
            if ((s[i] & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (s[i] & 0x3F);
        }
        static const uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (ok && (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000))) ok = false;
        if (!ok) {
            out.push_back(wchar_t(0xDC00 + c));
            ++s;
            continue;
        }
        out.push_back(wchar_t(cp));
        s += extra + 1;
    }
    return out;
}

static std::string PathFromWide(const wchar_t* text)
{
    std::string out;
    for (; text && *text; ++text) {
        uint32_t c = uint32_t(*text);
        if (c >= 0xDC80 && c <= 0xDCFF) {
            out.push_back(char(c - 0xDC00));
        } else if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

StorageFile::StorageFile() : m_fd(-1), m_mode(0), m_file(nullptr) {}

StorageFile::~StorageFile()
{
    if (IsOpen()) Close();
}

// Opens and locks the file; -1 when it cannot be opened or another opener holds it.
static int OpenLocked(const std::string& path, int flags)
{
    int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool StorageFile::Create(const wchar_t* path)
{
    int fd = OpenLocked(PathFromWide(path), O_RDWR | O_CREAT);
    if (fd < 0) return false;
    m_fd = fd;
    m_mode = kModeRead | kModeWrite;
    m_file = new (std::nothrow) CompoundFile;
    if (!m_file || ::ftruncate(fd, 0) != 0 || !Flush()) {
        Close();
        return false;
    }
    return true;
}

bool StorageFile::Open(const wchar_t* path, int mode)
{
    bool write = (mode & kModeWrite) != 0;
    int fd = OpenLocked(PathFromWide(path), write ? O_RDWR : O_RDONLY);
    if (fd < 0) return false;
    struct stat st;
    std::vector<uint8_t> bytes;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        try {
            bytes.resize(size_t(st.st_size));
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    size_t got = 0;
    while (ok && got < bytes.size()) {
        ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, off_t(got));
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            ok = false;
        } else {
            got += size_t(n);
        }
    }
    CompoundFile* file = ok ? new (std::nothrow) CompoundFile : nullptr;
    if (!file || !file->Parse(bytes.data(), bytes.size())) {
        delete file;
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_mode = mode == (kModeRead | kModeWrite) ? mode : write ? kModeWrite : kModeRead;
    m_file = file;
    return true;
}

bool StorageFile::Close()
{
    if (m_fd < 0) return false;
    ::close(m_fd);  // releases the lock
    m_fd = -1;
    m_mode = 0;
    delete m_file;
    m_file = nullptr;
    return true;
}

bool StorageFile::IsOpen() const
{
    return m_fd >= 0;
}

bool StorageFile::Flush()
{
    std::vector<uint8_t> bytes;
    try {
        bytes = m_file->Serialize();
    } catch (const std::bad_alloc&) {
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::pwrite(m_fd, bytes.data() + done, bytes.size() - done, off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return ::ftruncate(m_fd, off_t(bytes.size())) == 0;
}

int StorageFile::MakeStream(const wchar_t* name)
{
    if (!IsOpen() || !(m_mode & kModeWrite)) return kStorageFailed;
    try {
        if (!m_file->MakeStream(name ? name : L"")) return kStorageFailed;
    } catch (const std::bad_alloc&) {
        return kStorageFailed;
    }
    return Flush() ? kStorageOk : kStorageFailed;
}

int StorageFile::GetStreamSize(const wchar_t* name, uint64_t& size)
{
    if (!IsOpen() || !(m_mode & kModeRead)) return kStorageFailed;
    CompoundFile::Entry* e = m_file->FindStream(name ? name : L"");
    if (!e) return kStorageFailed;
    size = e->data.size();
    return kStorageOk;
}

int StorageFile::ReadStream(const wchar_t* name, uint8_t* buffer, uint32_t count)
{
    if (!IsOpen() || !(m_mode & kModeRead)) return kStorageFailed;
    CompoundFile::Entry* e = m_file->FindStream(name ? name : L"");
    if (!e || e->data.size() < count) return kStorageFailed;  // a short read is a failure
    if (count) std::copy(e->data.begin(), e->data.begin() + count, buffer);
    return kStorageOk;
}

int StorageFile::ReadStream(const wchar_t* name, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    uint64_t size = 0;
    if (GetStreamSize(name, size) != kStorageOk) return kStorageFailed;
    if (size == 0) return kStorageOk;
    if (size > 0xFFFFFFFFull) return kStorageTooLarge;
    try {
        bytes.resize(size_t(size));
    } catch (const std::bad_alloc&) {
        return kStorageFailed;
    }
    int r = ReadStream(name, bytes.data(), uint32_t(size));
    if (r != kStorageOk) bytes.clear();
    return r;
}

int StorageFile::WriteStream(const wchar_t* name, const uint8_t* buffer, uint32_t count)
{
    if (!IsOpen() || !(m_mode & kModeWrite)) return kStorageFailed;
    CompoundFile::Entry* e = m_file->FindStream(name ? name : L"");
    if (!e) return kStorageFailed;
    try {
        e->data.assign(buffer, buffer + count);  // exactly the bytes written, nothing stale behind them
    } catch (const std::bad_alloc&) {
        return kStorageFailed;
    }
    return Flush() ? kStorageOk : kStorageFailed;
}

}  // namespace Xls

#endif
