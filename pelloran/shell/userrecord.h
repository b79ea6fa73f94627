#pragma once
// One user of "userrecord.bin": 84 bytes, little-endian.
//   0 Name (50, GBK, NUL-padded)  50 Password (20)  70 DisplayPageRights  71 ControlPageRights
//   72 TabRightsLow (u32)  76 TabRightsHigh (u32)  80 OtherPageRights  81 HideConfiguration
//   82 PasswordForm (0: Password is the plain text; otherwise 4 bytes of salt and 16 bytes of hash)  83 reserved
#include <cstddef>
#include <cstdint>
#include <string>

#include "pelloran/shell/userrights.h"

struct UserRecord {
    enum { kSize = 84, kNameBytes = 50, kPasswordBytes = 20, kMaxName = 49, kMaxPassword = 19 };
    enum { PlainForm = 0, HashedForm = 1 };

    char Name[kNameBytes] = {};
    uint8_t Password[kPasswordBytes] = {};
    UserRights Rights;
    uint8_t PasswordForm = HashedForm;
    uint8_t Reserved = 0;

    void Parse(const uint8_t bytes[kSize]);
    void Serialize(uint8_t out[kSize]) const;

    // The name as text (never past its field).
    std::string NameText() const;
    bool NameIs(const char* name) const;
    // False (record unchanged) when the name does not fit its 49 bytes.
    bool SetName(const char* name);
    // Stores the hashed form with a fresh salt; false (record unchanged) when the password is longer than
    // 19 bytes: a cut password could never be typed again.
    bool SetPassword(const char* password);
    // The whole typed text against the stored form (plain: equal texts; hashed: equal salted hashes).
    bool PasswordMatches(const char* typed) const;
    // Turns a plain stored password into the hashed form (the same password); hashed ones stay.
    void HashPlainPassword();
};
