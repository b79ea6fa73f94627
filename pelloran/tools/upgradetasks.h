#pragma once
// The upgrade task table: up to five pairs of an upgrade configuration (a file in the format of
// "updcfg.txt") and its firmware file, kept in "OrderUpdateCfg.txt" in the working folder, one line
// "@升级任务N,configuration,firmware," a task (CR LF on disk; "," or "，"; the number is not read, the line
// order is the task order; other lines are ignored). The window owns one table (GUI thread only).
#include <string>
#include <vector>

class CUpgradeTasks {
public:
    enum { kMaxTasks = 5 };
    struct Task {
        std::string ConfigPath;
        std::string FilePath;
    };

    int Count() const { return (int)m_tasks.size(); }
    const Task& At(int i) const { return m_tasks[i]; }

    // Reads the task lines (read only). A missing file leaves the table empty without a word; reading stops
    // at a task line without a separator and after the fifth task. A task with a path of 250 characters or
    // more is refused (never cut): its path is given in `refused` (the first one), the others load.
    void Load(const std::string& path, std::string* refused = nullptr);
    // Rewrites the file whole (through a temporary file); false when it cannot be written.
    bool Save(const std::string& path) const;
    // False when the table is full or a path does not fit (250 characters or more).
    bool Add(const std::string& configPath, const std::string& filePath);
    void Clear() { m_tasks.clear(); }

    // The task list as the window shows it: "任务 %d\t%s\t%s\r\n" (English "Tadk %d\t%s\t%s\r\n") per task.
    std::string ListText(bool english) const;
    // The firmware path of a configuration: its folder up to the last backslash, a backslash and `name`.
    static std::string FirmwarePath(const std::string& configPath, const std::string& name);

private:
    std::vector<Task> m_tasks;
};
