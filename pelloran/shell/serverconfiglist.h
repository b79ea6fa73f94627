#pragma once
// "ServerConfig.txt": the launcher's system list, one system per line: the path of the system's main
// channel-configuration file, a colon, the display name. The first colon ends the path; the name runs to the
// line feed (a carriage return before it stays part of the name, the file is read in binary mode). A line
// without a colon is all path, line feed included, with an empty name. Lines are read in pieces of up to
// 299 bytes; at most 50 systems are taken, later lines are ignored.
#include <cstddef>
#include <string>
#include <vector>

class ServerConfigList {
public:
    enum { kMaxSystems = 50, kTextCapacity = 100, kLineChars = 299 };

    struct System {
        std::string Path;
        std::string Name;
    };

    // False when the file is missing: says so ("ServerConfig.txt配置文件不存在!") and leaves the list empty.
    bool Load(const std::string& path, bool english);
    // The same without the message (the caller has its own).
    bool Read(const std::string& path);
    // A path or a name that does not fit its 99 bytes is not taken: the line is reported (file and line)
    // instead of being cut into another path.
    void Parse(const char* text, size_t size);

    int Count() const { return (int)m_systems.size(); }
    const System& At(int i) const { return m_systems[(size_t)i]; }

private:
    std::vector<System> m_systems;
};
