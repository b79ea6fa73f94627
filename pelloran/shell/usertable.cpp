/*
 * Holds the user records in file order and does the lookups, edits, loading and saving on them.
 * Load passes the raw bytes to Parse, and Save hashes plain passwords before Serialize lays the
 * records end to end. Names are not kept unique, so the lookups settle which duplicate is meant.
 */
#include "pelloran/shell/usertable.h"

#include "pelloran/shell/settingsfile.h"

bool UserTable::Load(const std::string& path)
{
    // Cleared before reading, so a failed load does not leave the previous users in place.
    m_users.clear();
    std::vector<uint8_t> bytes;
    if (!SettingsFile::Read(path, bytes, (size_t)kMaxUsers * UserRecord::kSize))
        return false;
    Parse(bytes.data(), bytes.size());
    return true;
}

void UserTable::Parse(const uint8_t* data, size_t size)
{
    m_users.clear();
    // Integer division drops a partial record: 200 bytes give 2 records, and the last 32 bytes are
    // ignored.
    size_t count = size / UserRecord::kSize;
    if (count > (size_t)kMaxUsers)
        count = kMaxUsers;
    for (size_t i = 0; i < count; ++i) {
        UserRecord r;
        r.Parse(data + i * UserRecord::kSize);
        m_users.push_back(r);
    }
}

std::vector<uint8_t> UserTable::Serialize() const
{
    std::vector<uint8_t> bytes(m_users.size() * UserRecord::kSize);
    for (size_t i = 0; i < m_users.size(); ++i)
        m_users[i].Serialize(bytes.data() + i * UserRecord::kSize);
    return bytes;
}

bool UserTable::Save(const std::string& path)
{
    // This changes the records in memory too, and they stay hashed even when the write below
    // fails.
    for (UserRecord& r : m_users)
        r.HashPlainPassword();
    std::vector<uint8_t> bytes = Serialize();
    return SettingsFile::WriteAtomic(path, bytes.data(), bytes.size());
}

int UserTable::Find(const char* name) const
{
    for (size_t i = 0; i < m_users.size(); ++i)
        if (m_users[i].NameIs(name))
            return (int)i;
    return -1;
}

// Unlike Find, this goes on past a record whose name fits but whose password does not. With two
// records of one name, either password finds its own record, while CheckUserPassword tests the
// first one only.
int UserTable::FindLogin(const char* name, const char* password) const
{
    for (size_t i = 0; i < m_users.size(); ++i)
        if (m_users[i].NameIs(name) && m_users[i].PasswordMatches(password))
            return (int)i;
    return -1;
}

bool UserTable::ReplacePassword(const char* name, const char* oldPassword, const char* newPassword)
{
    int i = FindLogin(name, oldPassword);
    return i >= 0 && m_users[(size_t)i].SetPassword(newPassword);
}

bool UserTable::CheckUserPassword(const char* name, const char* password) const
{
    int i = Find(name);
    return i >= 0 && m_users[(size_t)i].PasswordMatches(password);
}

bool UserTable::SetUserRights(const char* name, const UserRights& rights)
{
    int i = Find(name);
    if (i < 0)
        return false;
    m_users[(size_t)i].Rights = rights;
    return true;
}

bool UserTable::Remove(const char* name)
{
    int i = Find(name);
    if (i < 0)
        return false;
    // Indexes after the removed record shift down by one, so an index or reference obtained
    // earlier must be looked up again.
    m_users.erase(m_users.begin() + i);
    return true;
}

bool UserTable::Add(const UserRecord& record)
{
    if (IsFull())
        return false;
    m_users.push_back(record);
    return true;
}
