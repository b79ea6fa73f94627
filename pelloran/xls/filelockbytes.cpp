// FileLockBytes: a file beneath structured storage, its writes gathered in pages.
#ifdef _WIN32
#include "pelloran/xls/filelockbytes.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Xls {

FileLockBytes* FileLockBytes::Open(const wchar_t* path, int how)
{
    if (!path) return nullptr;
    DWORD access = how == kOpenRead ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    // No sharing: the document is ours alone while it is open, as the system's own file array does it.
    HANDLE file = ::CreateFileW(path, access, 0, nullptr, how == kCreate ? CREATE_ALWAYS : OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    LARGE_INTEGER size;
    if (!::GetFileSizeEx(file, &size)) {
        ::CloseHandle(file);
        return nullptr;
    }
    FileLockBytes* bytes = new (std::nothrow) FileLockBytes(file, path, uint64_t(size.QuadPart));
    if (!bytes) ::CloseHandle(file);
    return bytes;
}

FileLockBytes::FileLockBytes(HANDLE file, const wchar_t* path, uint64_t size)
    : m_refs(1), m_file(file), m_path(path), m_size(size), m_fileSize(size), m_failed(false), m_readAt(0)
{
}

FileLockBytes::~FileLockBytes()
{
    Flush();
    ::CloseHandle(m_file);
}

HRESULT FileLockBytes::QueryInterface(REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_ILockBytes)) {
        *out = static_cast<ILockBytes*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG FileLockBytes::AddRef()
{
    return ULONG(::InterlockedIncrement(&m_refs));
}

ULONG FileLockBytes::Release()
{
    LONG refs = ::InterlockedDecrement(&m_refs);
    if (refs == 0) delete this;
    return ULONG(refs);
}

bool FileLockBytes::WriteFileAt(uint64_t offset, const uint8_t* bytes, uint32_t count)
{
    if (offset < m_readAt + m_read.size() && m_readAt < offset + count) m_read.clear();
    while (count) {
        OVERLAPPED at = {};
        at.Offset = DWORD(offset);
        at.OffsetHigh = DWORD(offset >> 32);
        DWORD done = 0;
        if (!::WriteFile(m_file, bytes, count, &done, &at) || done == 0) return false;
        offset += done;
        bytes += done;
        count -= done;
    }
    m_fileSize = std::max(m_fileSize, offset);
    return true;
}

// What the file holds there; bytes past its end (the array grew but nothing was written yet) are 0.
bool FileLockBytes::ReadFileAt(uint64_t offset, uint8_t* bytes, uint32_t count)
{
    while (count && offset < m_fileSize) {
        OVERLAPPED at = {};
        at.Offset = DWORD(offset);
        at.OffsetHigh = DWORD(offset >> 32);
        DWORD want = DWORD(std::min<uint64_t>(count, m_fileSize - offset));
        DWORD done = 0;
        if (!::ReadFile(m_file, bytes, want, &done, &at) || done == 0) return false;
        offset += done;
        bytes += done;
        count -= done;
    }
    std::memset(bytes, 0, count);
    return true;
}

// The file's bytes through the piece read last, read anew (aligned, kReadBytes) when it lacks them.
bool FileLockBytes::ReadThroughPiece(uint64_t offset, uint8_t* bytes, uint32_t count)
{
    if (count > kReadBytes / 2) return ReadFileAt(offset, bytes, count);
    if (offset < m_readAt || offset + count > m_readAt + m_read.size()) {
        uint64_t at = offset / kPageBytes * kPageBytes;
        m_read.resize(kReadBytes);
        if (!ReadFileAt(at, m_read.data(), kReadBytes)) {
            m_read.clear();
            return false;
        }
        m_readAt = at;
    }
    std::memcpy(bytes, &m_read[size_t(offset - m_readAt)], count);
    return true;
}

bool FileLockBytes::PutInPage(uint64_t offset, const uint8_t* bytes, uint32_t count)
{
    uint64_t number = offset / kPageBytes;
    uint32_t begin = uint32_t(offset % kPageBytes);
    uint32_t end = begin + count;
    auto it = m_pages.find(number);
    if (it == m_pages.end()) {
        if (m_pages.size() >= kMaxPages && !m_failed) WritePages();
        Page page;
        page.bytes.resize(kPageBytes);
        page.begin = begin;
        page.end = end;
        it = m_pages.emplace(number, std::move(page)).first;
    } else {
        // One run per page: a gap between the gathered bytes and the new ones is filled from the file.
        Page& page = it->second;
        uint64_t base = number * kPageBytes;
        if (begin > page.end && !ReadFileAt(base + page.end, &page.bytes[page.end], begin - page.end))
            return false;
        if (end < page.begin && !ReadFileAt(base + end, &page.bytes[end], page.begin - end)) return false;
        page.begin = std::min(page.begin, begin);
        page.end = std::max(page.end, end);
    }
    std::memcpy(&it->second.bytes[begin], bytes, count);
    return true;
}

// After a failure the pages stay: they are the only true copy of what the storage wrote.
bool FileLockBytes::WritePages()
{
    for (auto& entry : m_pages) {
        const Page& page = entry.second;
        if (!WriteFileAt(entry.first * kPageBytes + page.begin, &page.bytes[page.begin], page.end - page.begin)) {
            m_failed = true;
            return false;
        }
    }
    m_pages.clear();
    return true;
}

bool FileLockBytes::SetFileSize(uint64_t size)
{
    LARGE_INTEGER at;
    at.QuadPart = LONGLONG(size);
    if (!::SetFilePointerEx(m_file, at, nullptr, FILE_BEGIN) || !::SetEndOfFile(m_file)) {
        m_failed = true;
        return false;
    }
    m_fileSize = size;
    m_read.clear();
    return true;
}

HRESULT FileLockBytes::ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG count, ULONG* read)
{
    if (read) *read = 0;
    if (!buffer) return STG_E_INVALIDPOINTER;
    uint64_t from = offset.QuadPart;
    if (from >= m_size || count == 0) return S_OK;
    uint32_t n = uint32_t(std::min<uint64_t>(count, m_size - from));
    uint8_t* out = static_cast<uint8_t*>(buffer);
    // The file first, unless gathered pages hold all of it; then the gathered bytes over it.
    bool covered = true;
    for (uint64_t pos = from; covered && pos < from + n;) {
        auto it = m_pages.find(pos / kPageBytes);
        uint32_t in = uint32_t(pos % kPageBytes);
        if (it == m_pages.end() || in < it->second.begin || in >= it->second.end) covered = false;
        else pos = it->first * kPageBytes + it->second.end;
    }
    if (!covered && !ReadThroughPiece(from, out, n)) return STG_E_READFAULT;
    for (uint64_t number = from / kPageBytes; number <= (from + n - 1) / kPageBytes; ++number) {
        auto it = m_pages.find(number);
        if (it == m_pages.end()) continue;
        uint64_t lo = std::max(from, number * kPageBytes + it->second.begin);
        uint64_t hi = std::min(from + n, number * kPageBytes + it->second.end);
        if (lo < hi) std::memcpy(out + (lo - from), &it->second.bytes[size_t(lo - number * kPageBytes)], size_t(hi - lo));
    }
    if (read) *read = n;
    return S_OK;
}

// Never refused once the pointer is good: the system's storage does not survive a refused write of its
// allocation tables (it asserts). A write that cannot reach the file is kept in the pages and remembered
// as the failure; the owner stops writing and reports it.
HRESULT FileLockBytes::WriteAt(ULARGE_INTEGER offset, const void* buffer, ULONG count, ULONG* written)
{
    if (written) *written = 0;
    if (!buffer) return STG_E_INVALIDPOINTER;
    uint64_t at = offset.QuadPart;
    const uint8_t* in = static_cast<const uint8_t*>(buffer);
    for (uint32_t left = count; left;) {
        uint32_t piece = std::min<uint32_t>(left, kPageBytes - uint32_t(at % kPageBytes));
        if (!PutInPage(at, in, piece)) m_failed = true;
        at += piece;
        in += piece;
        left -= piece;
    }
    m_size = std::max(m_size, at);
    if (written) *written = count;
    return S_OK;
}

HRESULT FileLockBytes::Flush()
{
    if (!m_failed && WritePages() && m_fileSize != m_size) SetFileSize(m_size);
    return m_failed ? STG_E_WRITEFAULT : S_OK;
}

HRESULT FileLockBytes::SetSize(ULARGE_INTEGER size)
{
    uint64_t to = size.QuadPart;
    if (to < m_size) {
        // Gathered bytes past the new end go; the file is cut at once.
        for (auto it = m_pages.begin(); it != m_pages.end();) {
            uint64_t base = it->first * kPageBytes;
            if (base + it->second.end > to) it->second.end = uint32_t(std::max<uint64_t>(to, base) - base);
            if (it->second.end <= it->second.begin) it = m_pages.erase(it);
            else ++it;
        }
        if (m_fileSize > to) SetFileSize(to);  // a failure is remembered, not refused (see WriteAt)
    }
    m_size = to;  // a larger size reaches the file with the next write or Flush
    return S_OK;
}

HRESULT FileLockBytes::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD)
{
    return STG_E_INVALIDFUNCTION;  // the file is not shared at all
}

HRESULT FileLockBytes::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD)
{
    return STG_E_INVALIDFUNCTION;
}

HRESULT FileLockBytes::Stat(STATSTG* stat, DWORD flags)
{
    if (!stat) return STG_E_INVALIDPOINTER;
    std::memset(stat, 0, sizeof *stat);
    stat->type = STGTY_LOCKBYTES;
    stat->cbSize.QuadPart = m_size;
    stat->grfLocksSupported = 0;
    if (!(flags & STATFLAG_NONAME)) {
        size_t bytes = (m_path.size() + 1) * sizeof(wchar_t);
        stat->pwcsName = static_cast<LPOLESTR>(::CoTaskMemAlloc(bytes));
        if (!stat->pwcsName) return STG_E_INSUFFICIENTMEMORY;
        std::memcpy(stat->pwcsName, m_path.c_str(), bytes);
    }
    return S_OK;
}

}  // namespace Xls

#endif
