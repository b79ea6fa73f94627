/*
 * Keeps the upgrade tasks in memory, in a text file and as display text. Load cuts each line that
 * starts with the task key at its separators, and Save builds the whole file anew from the table,
 * so other lines of a loaded file do not survive a save. Load and Add test paths with the same
 * PathFits and stop at kMaxTasks.
 */
#include "pelloran/tools/upgradetasks.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "pelloran/engine/findseparators.h"
#include "pelloran/shell/settingsfile.h"
#include "pelloran/tools/upgradeconfigreader.h"
#include "pelloran/tools/upgradeparameters.h"

namespace {

const char kTaskKey[] = "@升级任务";

// Field k (from 1) of a task line: the text after separator k up to separator k + 1 (empty without it).
std::string TaskField(const std::string& line, const uint16_t* positions, uint8_t count, int k)
{
    if (k > count)
        return std::string();
    const uint16_t at = positions[k - 1];
    // The full-width comma takes two bytes, the ASCII one a single byte. With separators at 10
    // (ASCII) and 16, field 1 is the five bytes from 11 to 15.
    const size_t start = at + (line[at] == ',' ? 1 : 2);
    // A field must be closed by a further separator, which also keeps the line's CR LF out of the
    // last path.
    if (k + 1 > count)
        return std::string();
    const size_t end = positions[k];
    return end > start ? line.substr(start, end - start) : std::string();
}

}  // namespace

void CUpgradeTasks::Load(const std::string& path, std::string* refused)
{
    m_tasks.clear();
    FILE* file = OpenUpgradeFileForReading(path.c_str());
    if (!file)
        return;
    char buffer[UPGRADE_MAX_LINE + 1];
    // The count is tested first, so no line is read once the table is full. Refused tasks do not
    // use up a place.
    while (Count() < kMaxTasks && fgets(buffer, sizeof buffer, file)) {
        const std::string line = buffer;
        if (line.compare(0, strlen(kTaskKey), kTaskKey) != 0)
            continue;
        uint16_t positions[SEPARATOR_LIST_SIZE];
        uint8_t count = 0;
        FindSeparators(line.c_str(), ASCII_COMMA, FULLWIDTH_COMMA, positions, &count);
        if (count == 0)
            break;
        Task task{TaskField(line, positions, count, 1), TaskField(line, positions, count, 2)};
        if (!UpgradeParameters::PathFits(task.ConfigPath.c_str()) ||
            !UpgradeParameters::PathFits(task.FilePath.c_str())) {
            if (refused && refused->empty())
                *refused = UpgradeParameters::PathFits(task.ConfigPath.c_str()) ? task.FilePath : task.ConfigPath;
            continue;
        }
        m_tasks.push_back(task);
    }
    fclose(file);
}

bool CUpgradeTasks::Save(const std::string& path) const
{
    std::string text;
    for (int i = 0; i < Count(); ++i) {
        char number[16];
        snprintf(number, sizeof number, "%d", i + 1);
        // The closing comma is needed: TaskField returns an empty second path without it.
        text += std::string(kTaskKey) + number + "," + m_tasks[i].ConfigPath + "," + m_tasks[i].FilePath + ",\r\n";
    }
    return SettingsFile::WriteAtomic(path, text.data(), text.size());
}

bool CUpgradeTasks::Add(const std::string& configPath, const std::string& filePath)
{
    if (Count() >= kMaxTasks || !UpgradeParameters::PathFits(configPath.c_str()) ||
        !UpgradeParameters::PathFits(filePath.c_str()))
        return false;
    m_tasks.push_back(Task{configPath, filePath});
    return true;
}

std::string CUpgradeTasks::ListText(bool english) const
{
    std::string text;
    for (int i = 0; i < Count(); ++i) {
        char number[16];
        snprintf(number, sizeof number, "%d", i + 1);
        text += std::string(english ? "Tadk " : "任务 ") + number + "\t" + m_tasks[i].ConfigPath + "\t" +
                m_tasks[i].FilePath + "\r\n";
    }
    return text;
}

std::string CUpgradeTasks::FirmwarePath(const std::string& configPath, const std::string& name)
{
    // The last backslash that is a character of its own: the second byte of a GBK character may be 0x5C.
    size_t slash = std::string::npos;
    for (size_t i = 0; i < configPath.size(); ++i) {
        const unsigned char c = (unsigned char)configPath[i];
        // A GBK lead byte takes the next byte with it, so in 0x95 0x5C the 0x5C is passed over.
        if (c >= 0x81 && c <= 0xFE && i + 1 < configPath.size())
            ++i;
        else if (c == '\\')
            slash = i;
    }
    return (slash == std::string::npos ? std::string(".") : configPath.substr(0, slash)) + "\\" + name;
}
