#pragma once
// A compound document (structured storage) and the named streams in its root, moved whole between the
// file and memory. The Windows build uses the system's structured storage; the native build our own
// CompoundFile behind the same operations. A container is opened exclusively and stays open (and locked
// against other openers) from Create or Open until Close. Streams are opened per operation.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Xls {

// Results of the stream operations.
enum {
    kStorageOk = 1,
    kStorageFailed = -1,    // the platform refused: no such stream, no access, short read, failed write
    kStorageTooLarge = -6,  // the stream does not fit a 32-bit size
};

// A narrow path or name made wide through the system's code page (the ANSI code page on Windows,
// UTF-8 elsewhere, bytes that are not UTF-8 kept), so a Chinese name names the file the caller means.
std::wstring WidenString(const char* text);

class CompoundFile;
class FileLockBytes;

class StorageFile {
public:
    enum { kModeRead = 1, kModeWrite = 2 };

    StorageFile();
    ~StorageFile();
    StorageFile(const StorageFile&) = delete;
    StorageFile& operator=(const StorageFile&) = delete;

    bool Create(const wchar_t* path);  // replaces an existing file
    bool Create(const char* path);
    bool Open(const wchar_t* path, int mode);
    bool Open(const char* path, int mode);
    bool Close();                      // false when nothing was open
    bool IsOpen() const;

    int MakeStream(const wchar_t* name);  // an existing stream of that name becomes empty
    int MakeStream(const char* name);
    int GetStreamSize(const wchar_t* name, uint64_t& size);
    int GetStreamSize(const char* name, uint64_t& size);
    // Reads exactly `count` bytes from the start of the stream; fewer bytes delivered is a failure.
    int ReadStream(const wchar_t* name, uint8_t* buffer, uint32_t count);
    int ReadStream(const char* name, uint8_t* buffer, uint32_t count);
    // The whole stream (empty vector for an empty stream).
    int ReadStream(const wchar_t* name, std::vector<uint8_t>& bytes);
    int ReadStream(const char* name, std::vector<uint8_t>& bytes);
    // Writes `count` bytes at the start of an existing stream; the stream then holds exactly those bytes.
    int WriteStream(const wchar_t* name, const uint8_t* buffer, uint32_t count);
    int WriteStream(const char* name, const uint8_t* buffer, uint32_t count);
    int WriteStream(const wchar_t* name, const std::vector<uint8_t>& bytes, uint32_t count);
    int WriteStream(const char* name, const std::vector<uint8_t>& bytes, uint32_t count);

    // An existing stream written in pieces whose total is known beforehand, so that nobody holds it whole:
    // BeginWriteStream makes room for `size` bytes, WriteStreamPiece appends, EndWriteStream finishes.
    // The stream then holds exactly the bytes written; EndWriteStream gives 1 only when they were `size`
    // and every piece reached the file. No other operation in between.
    int BeginWriteStream(const wchar_t* name, uint32_t size);
    int WriteStreamPiece(const uint8_t* bytes, uint32_t count);
    int EndWriteStream();

private:
    struct PieceWrite;  // the write in progress
    PieceWrite* m_write;
#ifdef _WIN32
    bool Settle();
    void* m_storage;         // IStorage*
    FileLockBytes* m_bytes;  // the file beneath it
#else
    bool Flush();
    int m_fd;
    uint64_t FileSize() const;
    int m_mode;
    CompoundFile* m_file;
#endif
};

}  // namespace Xls
