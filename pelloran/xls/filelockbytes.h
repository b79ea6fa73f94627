#pragma once
// The byte array beneath a Windows compound document: one file, held exclusively (no other opener) from
// Open to the last Release. The system's structured storage writes a document sector by sector, each
// sector's allocation entry between two data sectors and a size query and size change for every new
// sector; through the system's own file array that is several system calls per 512 bytes. This array
// gathers the writes in pages held in memory (a few MiB at most), answers size queries from what it
// knows and changes the file's size only when it writes, so a large stream goes out in large writes;
// reads come from one larger piece of the file read at once.
//
// A failed write is remembered: every later write and Flush report it, and Failed() tells the owner,
// which must not report the document as written. Windows build only; one thread at a time.
#ifdef _WIN32
#include <cstdint>
#include <map>
#include <string>
#include <vector>
#include <windows.h>
#include <objbase.h>

namespace Xls {

class FileLockBytes final : public ILockBytes {
public:
    enum { kCreate, kOpenRead, kOpenReadWrite };
    // A new array over `path` (created empty or replaced for kCreate), holding one reference; nullptr
    // when the file cannot be had.
    static FileLockBytes* Open(const wchar_t* path, int how);

    bool Failed() const { return m_failed; }

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    // ILockBytes
    HRESULT STDMETHODCALLTYPE ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG count, ULONG* read) override;
    HRESULT STDMETHODCALLTYPE WriteAt(ULARGE_INTEGER offset, const void* buffer, ULONG count,
                                      ULONG* written) override;
    HRESULT STDMETHODCALLTYPE Flush() override;
    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) override;
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) override;
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER count, DWORD type) override;
    HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD flags) override;

private:
    enum : uint32_t { kPageBytes = 64 * 1024, kMaxPages = 64, kReadBytes = 256 * 1024 };
    // The bytes of one page not yet in the file: [begin, end) within the page, always one run.
    struct Page {
        uint32_t begin;
        uint32_t end;
        std::vector<uint8_t> bytes;
    };

    FileLockBytes(HANDLE file, const wchar_t* path, uint64_t size);
    ~FileLockBytes();
    bool WriteFileAt(uint64_t offset, const uint8_t* bytes, uint32_t count);
    bool ReadFileAt(uint64_t offset, uint8_t* bytes, uint32_t count);
    bool ReadThroughPiece(uint64_t offset, uint8_t* bytes, uint32_t count);
    bool PutInPage(uint64_t offset, const uint8_t* bytes, uint32_t count);
    bool WritePages();     // every gathered page into the file, in file order
    bool SetFileSize(uint64_t size);

    LONG m_refs;
    HANDLE m_file;
    std::wstring m_path;
    uint64_t m_size;      // the array's size as its user sees it
    uint64_t m_fileSize;  // the file's size on disk
    bool m_failed;
    std::map<uint64_t, Page> m_pages;  // by page number
    // The file's bytes [m_readAt, m_readAt + m_read.size()) as last read (past its end: 0).
    uint64_t m_readAt;
    std::vector<uint8_t> m_read;
};

}  // namespace Xls

#endif
