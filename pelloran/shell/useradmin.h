#pragma once
// The operations of the two user-management windows, without the windows. Each one reloads
// "userrecord.bin", changes the table and replaces the whole file (all passwords hashed), showing its
// messages through os::ShowMessage. Adding a user, changing another user's rights and deleting a user need
// the administrator's password (the installation's AdminPasswordHash); a password change needs the user's
// old password. A password or name longer than its field is refused with a message, never cut.
#include <string>

#include "pelloran/shell/userrights.h"

class InstallSettings;

class UserAdmin {
public:
    // `appTitle` is the caption of the rights and delete messages (they are Chinese in both languages).
    UserAdmin(const std::string& userFile, const InstallSettings& settings, bool english,
              const std::string& appTitle);

    // Add-user window, button 574. True when the user was added and the file written.
    bool AddUser(const char* adminName, const char* adminPassword, const char* newName, const char* newPassword,
                 const UserRights& rights);
    // User-management window, button 574.
    bool ChangePassword(const char* name, const char* oldPassword, const char* newPassword);
    // Button 575: another user's rights; the password given is the administrator's.
    bool ChangeRights(const char* name, const char* adminPassword, const UserRights& rights);
    // Button 576: removes the first record of the name; the password given is the administrator's. On
    // success the window empties its edits 3500 and 3501.
    bool DeleteUser(const char* name, const char* adminPassword);

private:
    void Say(const char* chinese, const char* chineseCaption, const char* english) const;
    void SayChinese(const char* text) const;

    std::string m_userFile;
    const InstallSettings& m_settings;
    bool m_english;
    std::string m_appTitle;
};
