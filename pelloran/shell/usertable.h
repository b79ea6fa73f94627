#pragma once
// The users of "userrecord.bin": a plain sequence of 84-byte records, at most 50. Whole records only: a
// partial record at the end and records past the 50th are not read. Every save writes all passwords hashed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pelloran/shell/userrecord.h"

class UserTable {
public:
    enum { kMaxUsers = 50 };

    // False when the file cannot be opened; the table is then empty.
    bool Load(const std::string& path);
    void Parse(const uint8_t* data, size_t size);
    std::vector<uint8_t> Serialize() const;
    // Hashes every plain password, then replaces the file with all records (an empty table gives an empty
    // file). False when the file could not be replaced; the old file is then untouched.
    bool Save(const std::string& path);

    int Count() const { return (int)m_users.size(); }
    const UserRecord& At(int i) const { return m_users[(size_t)i]; }
    UserRecord& At(int i) { return m_users[(size_t)i]; }
    bool IsFull() const { return Count() >= kMaxUsers; }

    // Index of the first record with exactly this name, or -1.
    int Find(const char* name) const;
    bool FindUser(const char* name) const { return Find(name) >= 0; }
    // Index of the first record with this name whose password matches the typed one, or -1.
    int FindLogin(const char* name, const char* password) const;
    // The first record with this name and the old password gets the new one (hashed). False when there is
    // none or the new password does not fit.
    bool ReplacePassword(const char* name, const char* oldPassword, const char* newPassword);
    // The first record with this name: true when its password matches.
    bool CheckUserPassword(const char* name, const char* password) const;
    // Stores the rights into the first record with this name.
    bool SetUserRights(const char* name, const UserRights& rights);
    // Removes the first record with this name; later records move up.
    bool Remove(const char* name);
    // Appends; false when the table is full.
    bool Add(const UserRecord& record);
    void Clear() { m_users.clear(); }

private:
    std::vector<UserRecord> m_users;
};
