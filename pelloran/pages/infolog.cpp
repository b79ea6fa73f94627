/*
 * Formats an operator's answer as a text entry and appends it to the log in the first folder that
 * takes it whole. Append stamps the time, Entry builds the bytes and Folders gives the places to
 * try, which SetFolders can override through one shared list that has no lock.
 */
#include "pelloran/pages/infolog.h"

#include <cstdio>

#include "pelloran/engine/commonfunc.h"
#include "pelloran/pages/pagemessage.h"

namespace {

std::vector<std::string>& Configured()
{
    static std::vector<std::string> folders;
    return folders;
}

}  // namespace

std::vector<std::string> CInfoLog::Folders()
{
    // An empty override list counts as no override.
    if (!Configured().empty())
        return Configured();
    return {"C:/Program Files/SaveData/", "D:/Program Files/SaveData/", ""};
}

void CInfoLog::SetFolders(const std::vector<std::string>& folders)
{
    Configured() = folders;
}

std::string CInfoLog::Entry(const struct tm& when, bool yes, const std::string& question)
{
    char stamp[64];
    // struct tm counts years from 1900 and months from 0, so 124 and 4 print as 2024/05.
    snprintf(stamp, sizeof stamp, "%04d/%02d/%02d-%02d:%02d:%02d ", when.tm_year + 1900, when.tm_mon + 1, when.tm_mday,
             when.tm_hour, when.tm_min, when.tm_sec);
    // Every line break of the question is stored as CR LF, as the entry's own.
    std::string text;
    // Dropping each CR and expanding each LF gives the same bytes for "a\nb" and "a\r\nb".
    for (size_t i = 0; i < question.size(); ++i) {
        if (question[i] == '\r')
            continue;
        if (question[i] == '\n')
            text += "\r\n";
        else
            text += question[i];
    }
    return std::string(stamp) + (yes ? "已点击“是”按钮(" : "已点击“否”按钮(") + text + ")\r\n\r\n";
}

bool CInfoLog::Append(bool yes, const std::string& question, bool english)
{
    time_t now = time(nullptr);
    // If localtime fails the entry is still written, stamped 1900/01/00-00:00:00.
    struct tm when = {};
    if (struct tm* local = localtime(&now))
        when = *local;
    const std::string entry = Entry(when, yes, question);
    for (const std::string& folder : Folders()) {
        if (!folder.empty())
            theCommonFunc.EnsureDirectory(folder.c_str());
        // Binary mode keeps the CR LF pairs as Entry made them; text mode on Windows would add a
        // second CR.
        FILE* f = fopen((folder + "Info.log").c_str(), "ab");
        if (!f)
            continue;
        bool written = fwrite(entry.data(), 1, entry.size(), f) == entry.size();
        // fclose flushes the buffer, so a full disk may show only here. It stands first in the
        // condition so that the file is closed even after a short write.
        written = fclose(f) == 0 && written;
        if (written)
            return true;
    }
    PageMessage::Show(nullptr, english ? "Info.log could not be written." : "Info.log无法写入。",
                      CCommonFunc::MessageCaption());
    return false;
}
