/*
 * Decides the outcome of a login attempt and shows the message when it fails. LoadUsers fills the
 * table from disk, Names lists the choices, and Login compares what was typed, first with the
 * installation's administrator password and then with the table. Nothing is kept between calls:
 * the caller owns the table and receives the rights and name through references.
 */
#include "pelloran/shell/userlogin.h"

#include <cstring>

#include "pelloran/shell/installsettings.h"
#include "os/messagesink.h"
#include "pelloran/shell/usertable.h"

const char* const UserLogin::kAdminName = "Admin";

bool UserLogin::LoadUsers(UserTable& table, const std::string& path, bool english)
{
    if (table.Load(path))
        return true;
    if (english)
        os::ShowMessage("The user record file is missing and cannot log in！", "tips");
    else
        os::ShowMessage("用户记录文件缺失,无法登录！", "提示");
    return false;
}

std::vector<std::string> UserLogin::Names(const UserTable& table)
{
    std::vector<std::string> names;
    names.push_back(kAdminName);
    for (int i = 0; i < table.Count(); ++i)
        names.push_back(table.At(i).NameText());
    return names;
}

bool UserLogin::IsPlaceholder(const char* text)
{
    return text && (strcmp(text, "请输入密码") == 0 || strcmp(text, "enter your password") == 0);
}

bool UserLogin::Login(const UserTable& table, const InstallSettings& settings, const char* name,
                      const char* password, bool english, UserRights& rights, std::string& userName)
{
    const char* n = name ? name : "";
    // A null password and the untouched placeholder both become "", so the prompt text is never
    // compared as a password.
    const char* pw = (!password || IsPlaceholder(password)) ? "" : password;
    // A wrong administrator password falls through to the table, so a record that is itself named
    // "Admin" can still match, with its own rights.
    if (strcmp(n, kAdminName) == 0 && settings.AdminPasswordMatches(pw)) {
        rights = UserRights::All();
        userName = kAdminName;
        return true;
    }
    int i = table.FindLogin(n, pw);
    if (i < 0) {
        if (english)
            os::ShowMessage("usename or password input error，please input again！", "tips");
        else
            os::ShowMessage("用户名或者密码输入错误，请从新输入！", "错误提示");
        return false;
    }
    rights = table.At(i).Rights;
    userName = table.At(i).NameText();
    return true;
}
