// The narrow forms of StorageFile: each widens its argument and calls the wide form.
#include "pelloran/xls/storagefile.h"

namespace Xls {

// The widened temporary lives until the full expression ends, so its pointer stays valid
// throughout the call. A null argument arrives as an empty string.
bool StorageFile::Create(const char* path) { return Create(WidenString(path).c_str()); }
bool StorageFile::Open(const char* path, int mode) { return Open(WidenString(path).c_str(), mode); }
int StorageFile::MakeStream(const char* name) { return MakeStream(WidenString(name).c_str()); }

int StorageFile::GetStreamSize(const char* name, uint64_t& size)
{
    return GetStreamSize(WidenString(name).c_str(), size);
}

int StorageFile::ReadStream(const char* name, uint8_t* buffer, uint32_t count)
{
    return ReadStream(WidenString(name).c_str(), buffer, count);
}

int StorageFile::ReadStream(const char* name, std::vector<uint8_t>& bytes)
{
    return ReadStream(WidenString(name).c_str(), bytes);
}

int StorageFile::WriteStream(const char* name, const uint8_t* buffer, uint32_t count)
{
    return WriteStream(WidenString(name).c_str(), buffer, count);
}

int StorageFile::WriteStream(const wchar_t* name, const std::vector<uint8_t>& bytes, uint32_t count)
{
    // Checked here because the pointer form cannot know the vector's size. With 10 bytes, a count
    // of 4 writes the first four; 11 fails before the stream is touched.
    if (count > bytes.size()) return kStorageFailed;
    return WriteStream(name, bytes.data(), count);
}

int StorageFile::WriteStream(const char* name, const std::vector<uint8_t>& bytes, uint32_t count)
{
    // Passes the vector on, not its pointer, so the count check above applies here too.
    return WriteStream(WidenString(name).c_str(), bytes, count);
}

}  // namespace Xls
