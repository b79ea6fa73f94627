#pragma once
// CInfoLog: the operator's answers to the confirmation questions of the control pages (and the relay
// panel), one entry per answer appended to "Info.log": the local time, which button was pressed and the
// question as shown, e.g. "2024/05/01-10:00:00 已点击“是”按钮(确认发送？)" followed by an empty line.
// GBK text, every line ending CR LF. The file is "C:/Program Files/SaveData/Info.log", or the same on D:
// when that cannot be opened, or "Info.log" of the working folder; when none opens, one message says so
// and nothing is written. GUI thread.
#include <ctime>
#include <string>
#include <vector>

class CInfoLog {
public:
    // The entry's bytes for `when`, the answer (Yes or No) and the question.
    static std::string Entry(const struct tm& when, bool yes, const std::string& question);
    // Appends an entry for now; false when no folder took it (after the message).
    static bool Append(bool yes, const std::string& question, bool english);

    // The folders tried in order ("" is the working folder); tests replace them, an empty list restores
    // the program's.
    static void SetFolders(const std::vector<std::string>& folders);
    static std::vector<std::string> Folders();
};
