#pragma once
// A named block of memory that several processes of one machine (on Windows: one Wine prefix) can map.
#include <cstddef>

namespace os {

class SharedMemory {
public:
    enum Mode {
        CreateOrAttach,  // create the block, or map it when another process made it already
        AttachOnly,      // map an existing block; fail when there is none
        CreateOnly       // create a new block; fail (and leave the existing one alone) when the name is taken
    };

    SharedMemory() = default;
    ~SharedMemory() { Close(); }
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;

    // Maps `size` bytes of the block `name`. A new block is zero-filled. Returns false on failure
    // (nothing stays open then). Existed() tells whether the block was there before this call.
    bool Open(const char* name, size_t size, Mode mode);
    void Close();

    void* Data() const { return m_data; }
    size_t Size() const { return m_size; }
    bool IsOpen() const { return m_data != nullptr; }
    bool Existed() const { return m_existed; }

private:
    void* m_data = nullptr;
    size_t m_size = 0;
    bool m_existed = false;
#ifdef _WIN32
    void* m_mapping = nullptr;
#else
    bool m_owner = false;   // created the name: removes it on Close
    char m_name[256] = {};
#endif
};

}  // namespace os
