// StorageFile over Windows structured storage (ole32), on a FileLockBytes of ours: the system's own
// file beneath a document writes it sector by sector, several system calls for every 512 bytes.
#ifdef _WIN32
#include "pelloran/xls/storagefile.h"

#include "pelloran/xls/filelockbytes.h"

#include <new>
#include <windows.h>
#include <objbase.h>

namespace Xls {

static const DWORD kCreateMode = 0x1012;  // STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE
static const DWORD kReadMode = 0x10;      // STGM_SHARE_EXCLUSIVE | STGM_READ
static const DWORD kWriteMode = 0x12;     // STGM_SHARE_EXCLUSIVE | STGM_READWRITE

std::wstring WidenString(const char* text)
{
    if (!text || !*text) return std::wstring();
    int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring out(size_t(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, &out[0], n);
    out.resize(size_t(n - 1));
    return out;
}

#define STORAGE (static_cast<IStorage*>(m_storage))

struct StorageFile::PieceWrite {
    IStream* stream;
    uint32_t size;
    uint32_t written;
    bool failed;
};

StorageFile::StorageFile() : m_write(nullptr), m_storage(nullptr), m_bytes(nullptr) {}

StorageFile::~StorageFile()
{
    if (IsOpen()) Close();
}

bool StorageFile::Create(const wchar_t* path)
{
    if (IsOpen()) return false;
    FileLockBytes* bytes = FileLockBytes::Open(path, FileLockBytes::kCreate);
    if (!bytes) return false;
    IStorage* storage = nullptr;
    if (FAILED(StgCreateDocfileOnILockBytes(bytes, kCreateMode, 0, &storage)) || !storage) {
        bytes->Release();
        return false;
    }
    m_storage = storage;
    m_bytes = bytes;
    return true;
}

bool StorageFile::Open(const wchar_t* path, int mode)
{
    if (IsOpen()) return false;
    DWORD stgm = mode == (kModeRead | kModeWrite) ? 0x12 : mode == kModeWrite ? 0x11 : 0x10;
    FileLockBytes* bytes = FileLockBytes::Open(path, mode & kModeWrite ? FileLockBytes::kOpenReadWrite
                                                                        : FileLockBytes::kOpenRead);
    if (!bytes) return false;
    IStorage* storage = nullptr;
    if (FAILED(StgOpenStorageOnILockBytes(bytes, nullptr, stgm, nullptr, 0, &storage)) || !storage) {
        bytes->Release();
        return false;
    }
    m_storage = storage;
    m_bytes = bytes;
    return true;
}

// Every byte of the document so far in the file: the storage's own caches into the array, the array's
// gathered pages into the file. False when any write on the way failed.
bool StorageFile::Settle()
{
    HRESULT hr = STORAGE->Commit(STGC_DEFAULT);
    return SUCCEEDED(hr) && m_bytes->Flush() == S_OK && !m_bytes->Failed();
}

bool StorageFile::Close()
{
    if (m_write) {  // a write left unfinished stays as far as it got
        m_write->stream->Release();
        delete m_write;
        m_write = nullptr;
    }
    if (!m_storage) return false;
    STORAGE->Release();
    m_storage = nullptr;
    m_bytes->Release();  // the last reference: writes what is left, closes the file
    m_bytes = nullptr;
    return true;
}

bool StorageFile::IsOpen() const
{
    return m_storage != nullptr;
}

int StorageFile::MakeStream(const wchar_t* name)
{
    if (!m_storage) return kStorageFailed;
    IStream* stream = nullptr;
    if (FAILED(STORAGE->CreateStream(name, kCreateMode, 0, 0, &stream)) || !stream) return kStorageFailed;
    stream->Release();
    return kStorageOk;
}

int StorageFile::GetStreamSize(const wchar_t* name, uint64_t& size)
{
    if (!m_storage) return kStorageFailed;
    IStream* stream = nullptr;
    if (FAILED(STORAGE->OpenStream(name, nullptr, kReadMode, 0, &stream)) || !stream) return kStorageFailed;
    STATSTG stat;
    HRESULT hr = stream->Stat(&stat, STATFLAG_NONAME);
    stream->Release();
    if (FAILED(hr)) return kStorageFailed;
    size = stat.cbSize.QuadPart;
    return kStorageOk;
}

int StorageFile::ReadStream(const wchar_t* name, uint8_t* buffer, uint32_t count)
{
    if (!m_storage) return kStorageFailed;
    IStream* stream = nullptr;
    if (FAILED(STORAGE->OpenStream(name, nullptr, kReadMode, 0, &stream)) || !stream) return kStorageFailed;
    ULONG got = 0;
    HRESULT hr = count ? stream->Read(buffer, count, &got) : S_OK;
    stream->Release();
    return SUCCEEDED(hr) && got == count ? kStorageOk : kStorageFailed;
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
    if (!m_storage) return kStorageFailed;
    IStream* stream = nullptr;
    if (FAILED(STORAGE->OpenStream(name, nullptr, kWriteMode, 0, &stream)) || !stream) return kStorageFailed;
    ULONG written = 0;
    HRESULT hr = count ? stream->Write(buffer, count, &written) : S_OK;  // no buffer needed for nothing
    if (SUCCEEDED(hr) && written == count) {
        // A stream that was longer keeps no stale bytes behind the new contents.
        ULARGE_INTEGER size;
        size.QuadPart = count;
        hr = stream->SetSize(size);
    } else if (SUCCEEDED(hr)) {
        hr = E_FAIL;
    }
    stream->Release();
    return SUCCEEDED(hr) && Settle() ? kStorageOk : kStorageFailed;
}

int StorageFile::BeginWriteStream(const wchar_t* name, uint32_t size)
{
    if (!m_storage || m_write) return kStorageFailed;
    IStream* stream = nullptr;
    if (FAILED(STORAGE->OpenStream(name, nullptr, kWriteMode, 0, &stream)) || !stream) return kStorageFailed;
    // The same steps as a single Write of the whole and the SetSize behind it (so the file comes out
    // the same): a stream that grows gets its new size before the first byte, one that shrinks after
    // the last.
    STATSTG stat;
    ULARGE_INTEGER total;
    total.QuadPart = size;
    PieceWrite* w = new (std::nothrow) PieceWrite{stream, size, 0, false};
    if (!w || FAILED(stream->Stat(&stat, STATFLAG_NONAME)) ||
        (size > stat.cbSize.QuadPart && FAILED(stream->SetSize(total)))) {
        delete w;
        stream->Release();
        return kStorageFailed;
    }
    m_write = w;
    return kStorageOk;
}

int StorageFile::WriteStreamPiece(const uint8_t* bytes, uint32_t count)
{
    PieceWrite* w = m_write;
    if (!w || w->failed) return kStorageFailed;
    ULONG written = 0;
    // A write that did not reach the file ends the stream's writing here (the file beneath keeps it).
    if (count > w->size - w->written || (count && (FAILED(w->stream->Write(bytes, count, &written)) || written != count)) ||
        m_bytes->Failed()) {
        w->failed = true;
        return kStorageFailed;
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
    ULARGE_INTEGER total;
    total.QuadPart = w->size;
    ok = ok && SUCCEEDED(w->stream->SetSize(total));  // nothing stale behind the new bytes
    w->stream->Release();
    delete w;
    ok = Settle() && ok;
    return ok ? kStorageOk : kStorageFailed;
}

}  // namespace Xls

#endif
