/*
 * Builds the list of systems from a text file of path:name lines: Load wraps Read with a message
 * box on failure, and Read hands the file's bytes to Parse, which rebuilds the list.
 */
#include "pelloran/shell/serverconfiglist.h"

#include <cstdio>
#include <vector>

#include "os/messagesink.h"
#include "pelloran/shell/settingsfile.h"

bool ServerConfigList::Read(const std::string& path)
{
    // Cleared before the file is touched, so a failed read leaves an empty list, not the previous
    // one.
    m_systems.clear();
    std::vector<uint8_t> bytes;
    if (!SettingsFile::Read(path, bytes))
        return false;
    Parse((const char*)bytes.data(), bytes.size());
    return true;
}

bool ServerConfigList::Load(const std::string& path, bool english)
{
    if (!Read(path)) {
        if (english)
            os::ShowMessage("File Not Exist:ServerConfig.txt。", "tips");
        else
            os::ShowMessage("ServerConfig.txt配置文件不存在!", "错误提示");
        return false;
    }
    return true;
}

void ServerConfigList::Parse(const char* text, size_t size)
{
    m_systems.clear();
    size_t pos = 0;
    int lineNo = 0;
    std::string line;
    while ((int)m_systems.size() < kMaxSystems && SettingsFile::NextLine(text, size, pos, kLineChars, line)) {
        ++lineNo;
        System s;
        size_t colon = line.find(':');
        if (colon == std::string::npos) {
            s.Path = line;
        } else {
            // The first colon splits: "a:b:c" gives Path "a" and Name "b:c".
            s.Path = line.substr(0, colon);
            s.Name = line.substr(colon + 1);
            if (!s.Name.empty() && s.Name[s.Name.size() - 1] == '\n')
                s.Name.erase(s.Name.size() - 1);
        }
        // A refused line takes none of the kMaxSystems places but still counts in lineNo, so later
        // systems' indexes fall behind their line numbers.
        if (s.Path.size() >= (size_t)kTextCapacity || s.Name.size() >= (size_t)kTextCapacity) {
            char msg[128];
            snprintf(msg, sizeof msg, "文件：ServerConfig.txt，第%d行的路径或名称太长（最多99字节）！", lineNo);
            os::ShowMessage(msg, "错误提示");
            continue;
        }
        m_systems.push_back(s);
    }
}
