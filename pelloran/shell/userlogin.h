#pragma once
// What the login dialog decides, without the dialog: loading the users, the list of names and the login
// itself. Messages go to os::ShowMessage in the language of the English flag.
#include <string>
#include <vector>

#include "pelloran/shell/userrights.h"

class InstallSettings;
class UserTable;

class UserLogin {
public:
    static const char* const kAdminName;  // "Admin"

    // Loads "userrecord.bin"; when it cannot be opened, says so and leaves the table empty (the
    // administrator can still log in). Returns whether the file was read.
    static bool LoadUsers(UserTable& table, const std::string& path, bool english);
    // The combo box's names: "Admin" first, then every record's name in file order.
    static std::vector<std::string> Names(const UserTable& table);
    // The password edit's placeholder texts ("请输入密码", "enter your password") count as empty.
    static bool IsPlaceholder(const char* text);

    // The login button. "Admin" with the installation's administrator password gets every right; otherwise
    // the first record with this name and a matching password gives its rights and name. On failure the
    // error message is shown and false returned (nothing is changed).
    static bool Login(const UserTable& table, const InstallSettings& settings, const char* name,
                      const char* password, bool english, UserRights& rights, std::string& userName);
};
