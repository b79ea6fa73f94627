// StorageFile over Windows structured storage (ole32).
#ifdef _WIN32
#include "pelloran/xls/storagefile.h"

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

StorageFile::StorageFile() : m_write(nullptr), m_storage(nullptr) {}

StorageFile::~StorageFile()
{
    if (IsOpen()) Close();
}

bool StorageFile::Create(const wchar_t* path)
{
    IStorage* storage = nullptr;
    if (FAILED(StgCreateDocfile(path, kCreateMode, 0, &storage)) || !storage) return false;
    m_storage = storage;
    return true;
}

bool StorageFile::Open(const wchar_t* path, int mode)
{
    DWORD stgm = mode == (kModeRead | kModeWrite) ? 0x12 : mode == kModeWrite ? 0x11 : 0x10;
    IStorage* storage = nullptr;
    if (FAILED(StgOpenStorage(path, nullptr, stgm, nullptr, 0, &storage)) || !storage) return false;
    m_storage = storage;
    return true;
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
    return SUCCEEDED(hr) ? kStorageOk : kStorageFailed;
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
    if (count > w->size - w->written || (count && (FAILED(w->stream->Write(bytes, count, &written)) || written != count))) {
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
    return ok ? kStorageOk : kStorageFailed;
}

}  // namespace Xls

#endif
