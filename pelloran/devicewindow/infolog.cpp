/*
 * Builds a time-stamped entry for a yes or no answer and appends it to a log in the first folder
 * that accepts it. Append ties the steps together and shows a message when every folder has
 * failed.
 */
#include "pelloran/devicewindow/infolog.h"

#include <cstdio>

#include "os/messagesink.h"
#include "os/system.h"
#include "pelloran/devicewindow/recordclock.h"
#include "pelloran/shell/globalpararecord.h"

std::string CInfoLog::Entry(const struct tm& when, bool yes, const std::string& text)
{
    char stamp[32];
    snprintf(stamp, sizeof stamp, "%04d/%02d/%02d-%02d:%02d:%02d ", when.tm_year + 1900, when.tm_mon + 1,
             when.tm_mday, when.tm_hour, when.tm_min, when.tm_sec);
    // Written in binary: the line breaks are CR LF on every system, as in the Windows program's text mode.
    return std::string(stamp) + (yes ? "已点击“是”按钮(" : "已点击“否”按钮(") + text + ")\r\n\r\n";
}

std::vector<std::string> CInfoLog::Folders()
{
    return {"C:/Program Files/SaveData/", "D:/Program Files/SaveData/", "SaveData/"};
}

std::string CInfoLog::AppendTo(const std::vector<std::string>& folders, const std::string& entry)
{
    for (const std::string& folder : folders) {
        // Drops the final slash for the folder calls: "SaveData/" becomes "SaveData".
        const std::string bare = folder.substr(0, folder.size() - 1);
        // Whether the folder could be made is not looked at here: if not, the open below fails and
        // the next folder is tried.
        if (!os::PathExists(bare.c_str()))
            os::CreateFolder(bare.c_str());
        const std::string path = folder + "Info.log";
        FILE* f = fopen(path.c_str(), "ab");
        if (!f)
            continue;
        // One piece, so that an entry is never split between two folders.
        const bool written = fwrite(entry.data(), 1, entry.size(), f) == entry.size();
        // Closing flushes the buffer, so a full disk may show up only here; the entry then goes to
        // the next folder.
        if (fclose(f) == 0 && written)
            return path;
    }
    return std::string();
}

bool CInfoLog::Append(bool yes, const std::string& text)
{
    const std::string entry = Entry(CRecordClock().LocalNow(), yes, text);
    if (!AppendTo(Folders(), entry).empty())
        return true;
    const bool english = GlobalPara().English();
    os::ShowMessage(english ? "The operation log Info.log cannot be written." : "操作日志Info.log无法写入。",
                    english ? "tips" : "提示");
    return false;
}
