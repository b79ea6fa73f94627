#pragma once
// Salted one-way password hashing (PBKDF2 with HMAC-SHA-256) and the two stored forms the settings files use:
// - record form: 20 bytes, 4 bytes of salt then the first 16 bytes of the hash ("userrecord.bin");
// - text form: "$pbkdf2-sha256$10000$<salt, 16 hex>$<hash, 64 hex>", one line without a colon, far longer
//   than any typed password, so it cannot be mistaken for a plain one ("password.bin", installation settings).
#include <cstddef>
#include <cstdint>
#include <string>

class PasswordHash {
public:
    enum {
        kIterations = 10000,
        kRecordSaltBytes = 4,
        kRecordHashBytes = 16,
        kRecordFieldBytes = kRecordSaltBytes + kRecordHashBytes,
        kTextSaltBytes = 8,
        kTextHashBytes = 32
    };

    static void Pbkdf2Sha256(const void* password, size_t passwordSize, const uint8_t* salt, size_t saltSize,
                             uint32_t iterations, uint8_t* out, size_t outSize);

    // Record form with a fresh random salt, or with the given one.
    static void MakeRecordField(const char* password, uint8_t field[kRecordFieldBytes]);
    static void MakeRecordFieldWithSalt(const char* password, const uint8_t salt[kRecordSaltBytes],
                                        uint8_t field[kRecordFieldBytes]);
    // True when `password` (the whole text) hashes with the field's salt to the field's hash.
    static bool RecordFieldMatches(const uint8_t field[kRecordFieldBytes], const char* password);

    // Text form with a fresh random salt, or with the given one.
    static std::string MakeText(const char* password);
    static std::string MakeTextWithSalt(const char* password, const uint8_t salt[kTextSaltBytes]);
    // True when `stored` is a well-formed text form (any other text is a plain password).
    static bool IsHashText(const std::string& stored);
    // A stored text form against a typed password: hashed forms by hash, anything else as plain text,
    // both compared whole.
    static bool StoredTextMatches(const std::string& stored, const char* typed);

    static void RandomBytes(uint8_t* out, size_t size);
};
