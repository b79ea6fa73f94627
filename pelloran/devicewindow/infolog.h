#pragma once
// CInfoLog: the operator's answers to the confirmations of the relay panel and the control pages, one
// entry each in "Info.log": the time, which button was clicked ("是" or "否") and the text that was shown.
// The log lives in "C:/Program Files/SaveData/", else "D:/Program Files/SaveData/", else the working
// folder's "SaveData/"; the first where the folder exists (or is made) and the file opens takes the entry.
// GUI thread. Window-free.
#include <ctime>
#include <string>
#include <vector>

class CInfoLog {
public:
    // "2024/03/05-14:07:09 已点击“是”按钮(<text>)" and two line breaks.
    static std::string Entry(const struct tm& when, bool yes, const std::string& text);
    // Appends the entry of now to the log; false, after one message, when no folder takes it.
    static bool Append(bool yes, const std::string& text);
    // The folders in the order they are tried (each ends in "/").
    static std::vector<std::string> Folders();
    // Appends to "Info.log" in the first folder that takes it; the path written, or empty when none did.
    static std::string AppendTo(const std::vector<std::string>& folders, const std::string& entry);
};
