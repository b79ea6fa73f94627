#pragma once
// A devsim scenario file: device sections, and commands at given times. Lines:
//   device KIND [NAME]      starts the section of a device (lines before the first one belong to an
//                           implicit "device bms")
//   at TIME COMMAND ...     runs a command at that scenario time (seconds since devsim started)
//   COMMAND ...             a command word at the start of a line runs at time 0
//   anything else           a line of the current device's section
// '#' starts a comment; "double quotes" keep blanks inside a word. The file is UTF-8 (or GBK).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/devsim/device.h"
#include "tools/devsim/devicefactory.h"

struct TimedCommand {
    double at = 0;
    std::vector<std::string> words;  // GBK, as the devices compare names
    int line = 0;
};

class CScenario {
public:
    // Checks a command's words; false with a message.
    typedef std::function<bool(const std::vector<std::string>&, std::string*)> CommandCheck;

    // Reads the file (an empty path gives a scenario of only what the options make: a bms device when a
    // configuration is given). False with "FILE:LINE: what" in `error`.
    bool Load(const std::string& path, const DeviceOptions& options, const CommandCheck& check, std::string* error);
    // The same for the file's text; `path` names it in messages and its folder anchors relative paths.
    bool Parse(const std::string& text, const std::string& path, const DeviceOptions& options,
               const CommandCheck& check, std::string* error);

    std::vector<std::unique_ptr<CDevice>>& Devices() { return m_devices; }
    const std::vector<std::unique_ptr<CDevice>>& Devices() const { return m_devices; }
    const std::vector<TimedCommand>& Commands() const { return m_commands; }

    // The words that start a command line.
    static bool IsCommandWord(const std::string& word);

private:
    std::vector<std::unique_ptr<CDevice>> m_devices;
    std::vector<TimedCommand> m_commands;
};
