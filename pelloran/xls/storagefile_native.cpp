// StorageFile over our own CompoundFile, for the native build. Open reads the container's tables and its
// small streams; a large stream stays in the file and is read from there. A stream change writes the
// container back whole, except that a stream written in pieces goes straight from the pieces into the
// sectors laid out for it. The exclusive lock is an flock() held while the container is open.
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

struct StorageFile::PieceWrite {
    CompoundFile::Entry* entry;
    uint32_t size;
    uint32_t written = 0;
    bool failed = false;
    bool gathered;                 // a small stream: the pieces are gathered, then written with the rest
    std::vector<uint8_t> bytes;    // the gathered pieces
    CompoundFile::Layout layout;   // a large stream: the file around its sectors
    uint64_t fileSize = 0;         // of the file written
};

namespace {

bool ReadAll(void* context, uint64_t offset, uint8_t* out, size_t n)
{
    int fd = *static_cast<const int*>(context);
    while (n > 0) {
        ssize_t got = ::pread(fd, out, n, off_t(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        out += got;
        offset += uint64_t(got);
        n -= size_t(got);
    }
    return true;
}

bool WriteAll(int fd, const uint8_t* bytes, size_t n, uint64_t offset)
{
    while (n > 0) {
        ssize_t done = ::pwrite(fd, bytes, n, off_t(offset));
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        bytes += done;
        offset += uint64_t(done);
        n -= size_t(done);
    }
    return true;
}

}  // namespace

StorageFile::StorageFile() : m_write(nullptr), m_fd(-1), m_mode(0), m_file(nullptr) {}

uint64_t StorageFile::FileSize() const
{
    struct stat st;
    return ::fstat(m_fd, &st) == 0 ? uint64_t(st.st_size) : 0;
}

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
    CompoundFile* file = nullptr;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        CompoundFile::Source source = {uint64_t(st.st_size), ReadAll, &fd};
        file = new (std::nothrow) CompoundFile;
        try {
            if (file && !file->Parse(source, true)) {
                delete file;
                file = nullptr;
            }
        } catch (const std::bad_alloc&) {
            delete file;
            file = nullptr;
        }
    }
    if (!file) {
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
    delete m_write;  // a write left unfinished stays as far as it got
    m_write = nullptr;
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
        // Streams that lie in the file come into memory first: the file is written over.
        CompoundFile::Source source = {FileSize(), ReadAll, &m_fd};
        if (!m_file->MaterializeAll(source)) return false;
        bytes = m_file->Serialize();
    } catch (const std::bad_alloc&) {
        return false;
    }
    return WriteAll(m_fd, bytes.data(), bytes.size(), 0) && ::ftruncate(m_fd, off_t(bytes.size())) == 0;
}

int StorageFile::MakeStream(const wchar_t* name)
{
    if (!IsOpen() || !(m_mode & kModeWrite) || m_write) return kStorageFailed;
    try {
        if (!m_file->MakeStream(name ? name : L"")) return kStorageFailed;
    } catch (const std::bad_alloc&) {
        return kStorageFailed;
    }
    return Flush() ? kStorageOk : kStorageFailed;
}

int StorageFile::GetStreamSize(const wchar_t* name, uint64_t& size)
{
    if (!IsOpen() || !(m_mode & kModeRead) || m_write) return kStorageFailed;
    CompoundFile::Entry* e = m_file->FindStream(name ? name : L"");
    if (!e) return kStorageFailed;
    size = e->Size();
    return kStorageOk;
}

int StorageFile::ReadStream(const wchar_t* name, uint8_t* buffer, uint32_t count)
{
    if (!IsOpen() || !(m_mode & kModeRead) || m_write) return kStorageFailed;
    CompoundFile::Entry* e = m_file->FindStream(name ? name : L"");
    if (!e || e->Size() < count) return kStorageFailed;  // a short read is a failure
    CompoundFile::Source source = {FileSize(), ReadAll, &m_fd};
    return m_file->ReadStream(*e, buffer, count, source) ? kStorageOk : kStorageFailed;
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
    if (!IsOpen() || !(m_mode & kModeWrite) || m_write) return kStorageFailed;
    CompoundFile::Entry* e = m_file->FindStream(name ? name : L"");
    if (!e) return kStorageFailed;
    try {
        e->data.assign(buffer, buffer + count);  // exactly the bytes written, nothing stale behind them
    } catch (const std::bad_alloc&) {
        return kStorageFailed;
    }
    e->inFile = false;
    std::vector<uint32_t>().swap(e->sectors);
    return Flush() ? kStorageOk : kStorageFailed;
}

int StorageFile::BeginWriteStream(const wchar_t* name, uint32_t size)
{
    if (!IsOpen() || !(m_mode & kModeWrite) || m_write) return kStorageFailed;
    CompoundFile::Entry* e = m_file->FindStream(name ? name : L"");
    if (!e) return kStorageFailed;
    PieceWrite* w = new (std::nothrow) PieceWrite;
    if (!w) return kStorageFailed;
    w->entry = e;
    w->size = size;
    w->gathered = size < 4096;  // it goes into the mini stream, with the other small streams
    try {
        if (w->gathered) {
            w->bytes.reserve(size);
        } else {
            // Its old bytes are not needed; every other stream comes into memory, since the file around
            // the new sectors is written now.
            std::vector<uint8_t>().swap(e->data);
            e->inFile = false;
            std::vector<uint32_t>().swap(e->sectors);
            CompoundFile::Source source = {FileSize(), ReadAll, &m_fd};
            if (!m_file->MaterializeAll(source, e)) throw std::bad_alloc();
            m_file->SerializeAround(e, size, w->layout);
            if (!WriteAll(m_fd, w->layout.head.data(), w->layout.head.size(), 0)) throw std::bad_alloc();
            w->fileSize = w->layout.FileSize();
            std::vector<uint8_t>().swap(w->layout.head);
        }
    } catch (const std::bad_alloc&) {
        delete w;
        return kStorageFailed;
    }
    m_write = w;
    return kStorageOk;
}

int StorageFile::WriteStreamPiece(const uint8_t* bytes, uint32_t count)
{
    PieceWrite* w = m_write;
    if (!w || w->failed) return kStorageFailed;
    if (count > w->size - w->written) {
        w->failed = true;
        return kStorageFailed;
    }
    if (w->gathered) {
        w->bytes.insert(w->bytes.end(), bytes, bytes + count);
    } else {
        uint64_t at = uint64_t(w->layout.firstSector + 1) * 512 + w->written;
        if (!WriteAll(m_fd, bytes, count, at)) {
            w->failed = true;
            return kStorageFailed;
        }
    }
    w->written += count;
    return kStorageOk;
}

int StorageFile::EndWriteStream()
{
    PieceWrite* w = m_write;
    if (!w) return kStorageFailed;
    m_write = nullptr;
    bool ok = !w->failed && w->written == w->size;
    CompoundFile::Entry& e = *w->entry;
    if (w->gathered) {
        if (ok) {
            e.data.swap(w->bytes);
            e.inFile = false;
            ok = Flush();
        }
    } else {
        // Zeros to the end of the stream's last sector, then the file behind it.
        const CompoundFile::Layout& l = w->layout;
        uint64_t end = uint64_t(l.firstSector + 1 + l.sectorCount) * 512;
        std::vector<uint8_t> pad(size_t(uint64_t(l.sectorCount) * 512 - w->size), 0);
        ok = ok && WriteAll(m_fd, pad.data(), pad.size(), end - pad.size()) &&
             WriteAll(m_fd, l.tail.data(), l.tail.size(), end) && ::ftruncate(m_fd, off_t(w->fileSize)) == 0;
        if (ok)
            m_file->LeftInFile(e, w->size, l);
        else
            std::vector<uint8_t>().swap(e.data);  // what the file holds now is not the stream
    }
    delete w;
    return ok ? kStorageOk : kStorageFailed;
}

}  // namespace Xls

#endif
