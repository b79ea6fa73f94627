#pragma once
// SHA-256 (FIPS 180-4), incremental. Copyable, so a prepared state (e.g. an HMAC key block) can be reused.
#include <cstddef>
#include <cstdint>

class Sha256 {
public:
    enum { kDigestBytes = 32, kBlockBytes = 64 };

    Sha256() { Reset(); }
    void Reset();
    void Update(const void* data, size_t size);
    // Writes the 32-byte digest; the object must be Reset before it is used again.
    void Final(uint8_t digest[kDigestBytes]);

    static void Digest(const void* data, size_t size, uint8_t digest[kDigestBytes]);

private:
    void Compress(const uint8_t block[kBlockBytes]);

    uint32_t m_state[8];
    uint64_t m_totalBytes;
    uint8_t m_block[kBlockBytes];
    size_t m_blockUsed;
};
