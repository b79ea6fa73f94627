/*
 * Turns passwords into salted PBKDF2 hashes and checks typed ones by deriving again with the
 * stored salt. There are two stored forms: a binary record field of salt and hash, and a text with
 * a mark and both parts in hex. New salts come from RandomBytes, and both forms derive through
 * Pbkdf2Sha256, which runs on Hmac. The text check also takes a stored plain password.
 */
#include "pelloran/shell/passwordhash.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <random>

#include "pelloran/shell/sha256.h"

namespace {

// The derivation takes its count from kIterations, not from this text, so the two have to agree.
// After a change of the mark, texts stored with the old one would count as plain passwords.
const char kTextMark[] = "$pbkdf2-sha256$10000$";
const size_t kTextMarkSize = sizeof kTextMark - 1;
const size_t kTextSize = kTextMarkSize + 2 * PasswordHash::kTextSaltBytes + 1 + 2 * PasswordHash::kTextHashBytes;

// HMAC-SHA-256 with the key's inner and outer states prepared once (two block compressions per message).
class Hmac {
public:
    Hmac(const void* key, size_t keySize)
    {
        // HMAC wants a key of exactly one block: a longer key is replaced by its digest, and a
        // shorter one is filled up with zeros.
        uint8_t block[Sha256::kBlockBytes] = {};
        if (keySize > Sha256::kBlockBytes)
            Sha256::Digest(key, keySize, block);
        else if (keySize > 0)
            memcpy(block, key, keySize);
        uint8_t pad[Sha256::kBlockBytes];
        for (int i = 0; i < Sha256::kBlockBytes; ++i)
            pad[i] = block[i] ^ 0x36;
        m_inner.Update(pad, sizeof pad);
        for (int i = 0; i < Sha256::kBlockBytes; ++i)
            pad[i] = block[i] ^ 0x5c;
        m_outer.Update(pad, sizeof pad);
    }

    // Works on copies of the prepared states, so one object serves many messages. The input is
    // fully absorbed before out is written, so out may be the same buffer as a, as Pbkdf2Sha256
    // has it.
    void Mac(const void* a, size_t aSize, const void* b, size_t bSize, uint8_t out[Sha256::kDigestBytes]) const
    {
        Sha256 h = m_inner;
        h.Update(a, aSize);
        if (bSize)
            h.Update(b, bSize);
        uint8_t inner[Sha256::kDigestBytes];
        h.Final(inner);
        Sha256 o = m_outer;
        o.Update(inner, sizeof inner);
        o.Final(out);
    }

private:
    Sha256 m_inner;
    Sha256 m_outer;
};

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;  // only the lower-case form is ever written
}

// The text must hold at least 2 * bytes characters, since no length is checked here. After a
// failure out may be partly filled.
bool ParseHex(const char* text, size_t bytes, uint8_t* out)
{
    for (size_t i = 0; i < bytes; ++i) {
        int hi = HexValue(text[2 * i]), lo = HexValue(text[2 * i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        out[i] = (uint8_t)(hi << 4 | lo);
    }
    return true;
}

void AppendHex(std::string& s, const uint8_t* p, size_t n)
{
    static const char digits[] = "0123456789abcdef";
    for (size_t i = 0; i < n; ++i) {
        s += digits[p[i] >> 4];
        s += digits[p[i] & 15];
    }
}

bool SameBytes(const uint8_t* a, const uint8_t* b, size_t n)
{
    uint8_t diff = 0;  // no early exit: the time taken tells nothing about where they differ
    for (size_t i = 0; i < n; ++i)
        diff |= (uint8_t)(a[i] ^ b[i]);
    return diff == 0;
}

}  // namespace

// Each block yields 32 bytes: the first MAC covers the salt and the block number, each further one
// covers the MAC before it, and all are XORed together. An outSize of 40 takes 32 bytes from block
// 1 and 8 from block 2.
void PasswordHash::Pbkdf2Sha256(const void* password, size_t passwordSize, const uint8_t* salt, size_t saltSize,
                                uint32_t iterations, uint8_t* out, size_t outSize)
{
    Hmac prf(password, passwordSize);
    for (uint32_t blockIndex = 1; outSize > 0; ++blockIndex) {
        // PBKDF2 numbers its blocks from 1 and appends the number with the high byte first.
        uint8_t counter[4] = {(uint8_t)(blockIndex >> 24), (uint8_t)(blockIndex >> 16), (uint8_t)(blockIndex >> 8),
                              (uint8_t)blockIndex};
        uint8_t u[Sha256::kDigestBytes], t[Sha256::kDigestBytes];
        prf.Mac(salt, saltSize, counter, sizeof counter, u);
        memcpy(t, u, sizeof t);
        for (uint32_t i = 1; i < iterations; ++i) {
            prf.Mac(u, sizeof u, nullptr, 0, u);
            for (size_t k = 0; k < sizeof t; ++k)
                t[k] ^= u[k];
        }
        size_t take = outSize < sizeof t ? outSize : sizeof t;
        memcpy(out, t, take);
        out += take;
        outSize -= take;
    }
}

void PasswordHash::RandomBytes(uint8_t* out, size_t size)
{
    // The platform's random device, mixed with a clock and a counter through SHA-256, so that even a weak
    // random device never hands two records the same salt.
    static std::atomic_uint counter{0};
    Sha256 h;
    std::random_device device;
    for (int i = 0; i < 8; ++i) {
        uint32_t r = device();
        h.Update(&r, sizeof r);
    }
    long long now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    unsigned n = counter++;
    h.Update(&now, sizeof now);
    h.Update(&n, sizeof n);
    // This mixes in the address held in out, not the bytes it points to, which are not yet
    // written.
    h.Update(&out, sizeof out);
    uint8_t digest[Sha256::kDigestBytes];
    h.Final(digest);
    while (size > 0) {
        size_t take = size < sizeof digest ? size : sizeof digest;
        memcpy(out, digest, take);
        out += take;
        size -= take;
        if (size)
            Sha256::Digest(digest, sizeof digest, digest);
    }
}

void PasswordHash::MakeRecordField(const char* password, uint8_t field[kRecordFieldBytes])
{
    uint8_t salt[kRecordSaltBytes];
    RandomBytes(salt, sizeof salt);
    MakeRecordFieldWithSalt(password, salt, field);
}

void PasswordHash::MakeRecordFieldWithSalt(const char* password, const uint8_t salt[kRecordSaltBytes],
                                           uint8_t field[kRecordFieldBytes])
{
    const char* pw = password ? password : "";
    memcpy(field, salt, kRecordSaltBytes);
    Pbkdf2Sha256(pw, strlen(pw), salt, kRecordSaltBytes, kIterations, field + kRecordSaltBytes, kRecordHashBytes);
}

bool PasswordHash::RecordFieldMatches(const uint8_t field[kRecordFieldBytes], const char* password)
{
    uint8_t again[kRecordFieldBytes];
    // The field begins with its salt, so it can be passed as the salt itself. That salt is copied
    // into again, so the comparison below can differ only in the hash part.
    MakeRecordFieldWithSalt(password, field, again);
    return SameBytes(again, field, kRecordFieldBytes);
}

std::string PasswordHash::MakeText(const char* password)
{
    uint8_t salt[kTextSaltBytes];
    RandomBytes(salt, sizeof salt);
    return MakeTextWithSalt(password, salt);
}

std::string PasswordHash::MakeTextWithSalt(const char* password, const uint8_t salt[kTextSaltBytes])
{
    const char* pw = password ? password : "";
    uint8_t hash[kTextHashBytes];
    Pbkdf2Sha256(pw, strlen(pw), salt, kTextSaltBytes, kIterations, hash, sizeof hash);
    std::string s(kTextMark);
    AppendHex(s, salt, kTextSaltBytes);
    s += '$';
    AppendHex(s, hash, sizeof hash);
    return s;
}

bool PasswordHash::IsHashText(const std::string& stored)
{
    // The exact size is tested first because the offsets below rely on it.
    if (stored.size() != kTextSize || stored.compare(0, kTextMarkSize, kTextMark) != 0)
        return false;
    // Takes the salt and then the hash, so kTextSaltBytes must not exceed kTextHashBytes. Only the
    // validity of the digits matters; the values are dropped.
    uint8_t scratch[kTextHashBytes];
    const char* p = stored.c_str() + kTextMarkSize;
    return ParseHex(p, kTextSaltBytes, scratch) && p[2 * kTextSaltBytes] == '$' &&
           ParseHex(p + 2 * kTextSaltBytes + 1, kTextHashBytes, scratch);
}

bool PasswordHash::StoredTextMatches(const std::string& stored, const char* typed)
{
    const char* pw = typed ? typed : "";
    // Anything that is not well-formed hash text is compared as a plain password, so an empty
    // entry matches only an empty text.
    if (!IsHashText(stored))
        return stored == pw;
    const char* p = stored.c_str() + kTextMarkSize;
    uint8_t salt[kTextSaltBytes], want[kTextHashBytes], got[kTextHashBytes];
    // The results need no test, since IsHashText has already parsed the same digits.
    ParseHex(p, kTextSaltBytes, salt);
    ParseHex(p + 2 * kTextSaltBytes + 1, kTextHashBytes, want);
    Pbkdf2Sha256(pw, strlen(pw), salt, sizeof salt, kIterations, got, sizeof got);
    return SameBytes(got, want, sizeof got);
}
