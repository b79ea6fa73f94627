/*
 * Carries out account changes: each operation checks its input, loads the table from disk, changes
 * it in memory, saves it and reports the outcome. The table is local to the call, so a refused or
 * failed operation leaves no changed copy in memory. Each path shows one message before it
 * returns, and true means that the file was saved. The settings are held by reference and must
 * outlive this object.
 */
#include "pelloran/shell/useradmin.h"

#include <cstring>

#include "pelloran/shell/installsettings.h"
#include "os/messagesink.h"
#include "pelloran/shell/userlogin.h"
#include "pelloran/shell/usertable.h"

UserAdmin::UserAdmin(const std::string& userFile, const InstallSettings& settings, bool english,
                     const std::string& appTitle)
    : m_userFile(userFile), m_settings(settings), m_english(english), m_appTitle(appTitle)
{
}

void UserAdmin::Say(const char* chinese, const char* chineseCaption, const char* english) const
{
    if (m_english)
        os::ShowMessage(english, "tips");
    else
        os::ShowMessage(chinese, chineseCaption);
}

void UserAdmin::SayChinese(const char* text) const
{
    os::ShowMessage(text, m_appTitle.c_str());
}

namespace {

bool TooLong(const char* text, size_t max)
{
    // A null text passes as short enough; Text later turns it into an empty string.
    return text && strlen(text) > max;
}

const char* Text(const char* s)
{
    return s ? s : "";
}

}  // namespace

bool UserAdmin::AddUser(const char* adminName, const char* adminPassword, const char* newName,
                        const char* newPassword, const UserRights& rights)
{
    UserTable table;
    table.Load(m_userFile);
    if (strcmp(Text(adminName), UserLogin::kAdminName) != 0) {
        Say("管理员用户名输入错误！", "错误提示", "AdminUserName error！");
        return false;
    }
    if (!m_settings.AdminPasswordMatches(Text(adminPassword))) {
        Say("管理员用户密码输入错误！", "错误提示", "AdminPassword error!");
        return false;
    }
    // strlen counts bytes, not characters: in a double-byte encoding 25 Chinese characters already
    // take 50 bytes and exceed a limit of 49.
    if (TooLong(newName, UserRecord::kMaxName)) {
        Say("用户名太长（最多49个字符），请重新输入！", "错误提示",
            "User name too long (at most 49 characters), please input again！");
        return false;
    }
    if (TooLong(newPassword, UserRecord::kMaxPassword)) {
        Say("密码太长（最多19个字符），请重新输入！", "错误提示",
            "Password too long (at most 19 characters), please input again！");
        return false;
    }
    // Looked up before the capacity test, so a name already present in a full table is reported as
    // existing, not as a full table.
    if (table.FindUser(Text(newName))) {
        Say("该用户名已存在，请重新输入！", "错误提示", "Username is existed，please input again！");
        return false;
    }
    if (table.IsFull()) {
        Say("用户数已达上限（50个），无法添加新用户！", "错误提示",
            "The user limit (50) is reached, no user can be added！");
        return false;
    }
    // The results of the setters and of Add are not tested below; this relies on the length,
    // duplicate and capacity checks above, which must stay ahead of it.
    UserRecord record;
    record.SetName(Text(newName));
    record.SetPassword(Text(newPassword));
    record.Rights = rights;
    table.Add(record);
    if (!table.Save(m_userFile)) {
        Say("写文件失败，添加用户失败！", "错误提示", "Failed to write file, failed to add user！");
        return false;
    }
    Say("新用户添加成功，重启生效！", "提示", "New user added successfully, restart takes effect！");
    return true;
}

bool UserAdmin::ChangePassword(const char* name, const char* oldPassword, const char* newPassword)
{
    // This check needs no table, so an overlong password is refused before the file is read.
    if (TooLong(newPassword, UserRecord::kMaxPassword)) {
        Say("密码太长（最多19个字符），请重新输入！", "错误提示",
            "Password too long (at most 19 characters), please input again！");
        return false;
    }
    UserTable table;
    table.Load(m_userFile);
    // Looking the name up first keeps an unknown user apart from a wrong old password, which is
    // how a false from ReplacePassword is reported.
    if (!table.FindUser(Text(name))) {
        Say("用户名不存在！", "错误提示", "The user name does not exist！");
        return false;
    }
    if (!table.ReplacePassword(Text(name), Text(oldPassword), Text(newPassword))) {
        Say("旧密码输入错误！", "错误提示", "The old password was entered incorrectly！");
        return false;
    }
    if (!table.Save(m_userFile)) {
        Say("写文件失败，修改密码失败！", "提示", "Failed to write file, failed to change password！");
        return false;
    }
    Say("修改成功，重启程序生效！", "提示",
        "The modification is successful and the restart procedure takes effect！");
    return true;
}

bool UserAdmin::ChangeRights(const char* name, const char* adminPassword, const UserRights& rights)
{
    UserTable table;
    table.Load(m_userFile);
    if (!table.FindUser(Text(name))) {
        SayChinese("用户名不存在,请仔细核对.");
        return false;
    }
    // Tested before the password, so the administrator's rights stay fixed even when the right
    // password is given.
    if (strcmp(Text(name), UserLogin::kAdminName) == 0) {
        SayChinese("Admin权限无法修改.");
        return false;
    }
    // The administrator's password, not the user's own: nobody raises his own rights.
    if (!m_settings.AdminPasswordMatches(Text(adminPassword))) {
        SayChinese("管理员密码输入错误.");
        return false;
    }
    // The || stops at the first failure: if the rights cannot be set, Save is not called and the
    // file stays as it was.
    if (!table.SetUserRights(Text(name), rights) || !table.Save(m_userFile)) {
        SayChinese("修改失败.");
        return false;
    }
    SayChinese("修改成功，重启程序生效.");
    return true;
}

bool UserAdmin::DeleteUser(const char* name, const char* adminPassword)
{
    UserTable table;
    table.Load(m_userFile);
    if (!table.FindUser(Text(name))) {
        SayChinese("用户名不存在,请仔细核对.");
        return false;
    }
    // Keeps the administrator's record from being deleted, with the same message as for a change
    // of rights.
    if (strcmp(Text(name), UserLogin::kAdminName) == 0) {
        SayChinese("Admin权限无法修改.");
        return false;
    }
    if (!m_settings.AdminPasswordMatches(Text(adminPassword))) {
        SayChinese("管理员密码输入错误.");
        return false;
    }
    // Save runs only after a successful Remove. If Save fails, the removal existed just in the
    // local table, which is dropped on return.
    if (!table.Remove(Text(name)) || !table.Save(m_userFile)) {
        SayChinese("用户删除失败.");
        return false;
    }
    SayChinese("用户删除成功,重启程序生效.");
    return true;
}
