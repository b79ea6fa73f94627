/*
 * Converts one user between its 84-byte file image and memory, and sets or checks its name and
 * password. Parse and Serialize use the same fixed offsets, so the struct's own padding never
 * reaches the file. PasswordForm decides how the Password bytes are read, so the two must change
 * together.
 */
#include "pelloran/shell/userrecord.h"

#include <cstring>

#include "pelloran/shell/passwordhash.h"

static_assert((int)UserRecord::kPasswordBytes == (int)PasswordHash::kRecordFieldBytes, "hashed form fills the field");

namespace {

// Assembles the value byte by byte, whatever the host's byte order: 78 56 34 12 gives 0x12345678.
uint32_t GetU32(const uint8_t* p)
{
    return (uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24;
}

void PutU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = (uint8_t)(v >> (8 * i));
}

}  // namespace

void UserRecord::Parse(const uint8_t b[kSize])
{
    memcpy(Name, b, kNameBytes);
    memcpy(Password, b + 50, kPasswordBytes);
    Rights.DisplayPageRights = b[70];
    Rights.ControlPageRights = b[71];
    Rights.TabRightsLow = GetU32(b + 72);
    Rights.TabRightsHigh = GetU32(b + 76);
    Rights.OtherPageRights = b[80];
    Rights.HideConfiguration = b[81];
    PasswordForm = b[82];
    Reserved = b[83];
}

// Must mirror Parse offset for offset. Reserved is written back as it was read, so a load and save
// keeps it.
void UserRecord::Serialize(uint8_t b[kSize]) const
{
    memcpy(b, Name, kNameBytes);
    memcpy(b + 50, Password, kPasswordBytes);
    b[70] = Rights.DisplayPageRights;
    b[71] = Rights.ControlPageRights;
    PutU32(b + 72, Rights.TabRightsLow);
    PutU32(b + 76, Rights.TabRightsHigh);
    b[80] = Rights.OtherPageRights;
    b[81] = Rights.HideConfiguration;
    b[82] = PasswordForm;
    b[83] = Reserved;
}

std::string UserRecord::NameText() const
{
    // The scan is bounded because a name read from a file may fill all 50 bytes without a NUL.
    size_t n = 0;
    while (n < (size_t)kNameBytes && Name[n])
        ++n;
    return std::string(Name, n);
}

bool UserRecord::NameIs(const char* name) const
{
    return name && NameText() == name;
}

bool UserRecord::SetName(const char* name)
{
    if (!name || strlen(name) > (size_t)kMaxName)
        return false;
    // Clearing the field first removes the tail of a longer old name and leaves the terminating
    // NUL.
    memset(Name, 0, sizeof Name);
    memcpy(Name, name, strlen(name));
    return true;
}

bool UserRecord::SetPassword(const char* password)
{
    if (!password || strlen(password) > (size_t)kMaxPassword)
        return false;
    PasswordHash::MakeRecordField(password, Password);
    PasswordForm = HashedForm;
    return true;
}

bool UserRecord::PasswordMatches(const char* typed) const
{
    const char* t = typed ? typed : "";
    if (PasswordForm == PlainForm) {
        size_t n = 0;
        while (n < (size_t)kPasswordBytes && Password[n])
            ++n;
        return std::string((const char*)Password, n) == t;
    }
    // Marks other than 0 all land here, which is why HashPlainPassword only relabels them.
    return PasswordHash::RecordFieldMatches(Password, t);
}

void UserRecord::HashPlainPassword()
{
    if (PasswordForm != PlainForm) {
        PasswordForm = HashedForm;  // any other mark was read as a hash too
        return;
    }
    // The extra byte terminates a plain password that fills all 20 bytes. The copy is needed
    // because MakeRecordField writes its result over Password, the very field the text comes from.
    char plain[kPasswordBytes + 1] = {};
    memcpy(plain, Password, kPasswordBytes);
    PasswordHash::MakeRecordField(plain, Password);
    PasswordForm = HashedForm;
}
