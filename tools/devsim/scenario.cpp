/*
 * Turns scenario text into a list of devices and a list of timed commands. Load reads the file and
 * hands its text to Parse, which goes line by line: a device line finishes the section before it
 * and opens the next, a command line is stored, and other lines go to the open section's device.
 * The stored commands pass through the caller's check only when all devices exist. The first error
 * ends the work and is reported with the scenario's path.
 */
#include "tools/devsim/scenario.h"

#include <fstream>
#include <sstream>

#include "tools/devsim/textcodec.h"
#include "tools/devsim/words.h"

// A line starting with one of these words never reaches a device's ParseLine. Words such as stats,
// quit or counter are not in the list, so in a scenario they need an "at TIME" in front to count
// as commands.
bool CScenario::IsCommandWord(const std::string& w)
{
    static const char* const kWords[] = {"silent", "talk", "drop", "duplicate", "reorder", "corrupt", "normal",
                                         "fault", "send", "burst", "mark", "flood", "set", "boot"};
    for (const char* k : kWords)
        if (w == k)
            return true;
    return false;
}

bool CScenario::Load(const std::string& path, const DeviceOptions& options, const CommandCheck& check,
                     std::string* error)
{
    std::string text;
    if (!path.empty()) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            // Parse is not reached here, so the results of an earlier load are cleared by hand.
            m_devices.clear();
            m_commands.clear();
            *error = path + ": cannot open the scenario";
            return false;
        }
        std::stringstream all;
        all << in.rdbuf();
        text = all.str();
    }
    return Parse(text, path, options, check, error);
}

bool CScenario::Parse(const std::string& text, const std::string& path, const DeviceOptions& options,
                      const CommandCheck& check, std::string* error)
{
    m_devices.clear();
    m_commands.clear();
    std::string folder;
    if (!path.empty()) {
        // "runs/a.txt" gives the folder "runs", a bare "a.txt" gives ".".
        size_t slash = path.rfind('/');
        folder = slash == std::string::npos ? "." : path.substr(0, slash);
    }
    // Names in the scenario must meet the configuration's GBK names.
    bool utf8 = textcodec::IsValidUtf8(text);

    CDevice* current = nullptr;
    int currentLine = 0;
    auto where = [&path](int line) { return path + ":" + std::to_string(line) + ": "; };
    auto finish = [&](std::string* e) {
        // Errors found on finishing a section are reported at the line that opened it.
        if (current && !current->Finish(e)) {
            *e = where(currentLine) + *e;
            return false;
        }
        return true;
    };
    auto open = [&](const std::string& kind, const std::string& name, int line, std::string* e) {
        if (!finish(e))
            return false;
        std::unique_ptr<CDevice> d = CreateDevice(kind, name, options, e);
        if (!d) {
            *e = where(line) + *e;
            return false;
        }
        // The plain pointer stays valid while m_devices grows, because only the unique_ptr moves
        // and not the device.
        current = d.get();
        currentLine = line;
        m_devices.push_back(std::move(d));
        return true;
    };

    std::istringstream lines(text);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        number++;
        std::string line = raw;
        if (utf8 && !textcodec::Utf8ToGbk(raw, &line)) {
            *error = where(number) + "a character of this line has no GBK form";
            return false;
        }
        std::vector<std::string> w;
        std::string e;
        if (!words::Split(line, &w, &e)) {
            *error = where(number) + e;
            return false;
        }
        if (w.empty())
            continue;
        if (w[0] == "device") {
            if (w.size() < 2 || w.size() > 3) {
                *error = where(number) + "expected device KIND [NAME]";
                return false;
            }
            // An unnamed device gets its kind and its position: "device counter" as the second
            // device is named counter2.
            std::string name = w.size() == 3 ? w[2] : w[1] + std::to_string(m_devices.size() + 1);
            if (!open(w[1], name, number, error))
                return false;
            continue;
        }
        if (w[0] == "at" || IsCommandWord(w[0])) {
            TimedCommand c;
            c.line = number;
            size_t from = 0;
            if (w[0] == "at") {
                if (w.size() < 3 || !words::Duration(w[1], &c.at)) {
                    *error = where(number) + "expected at TIME COMMAND, the time with a unit (ms, s, min)";
                    return false;
                }
                from = 2;
            }
            // "at 500ms mark x" is stored as time 0.5 with the words mark and x. The device
            // section stays open across command lines.
            c.words.assign(w.begin() + from, w.end());
            m_commands.push_back(c);
            continue;
        }
        if (!current && !open("bms", "bms", number, error))
            return false;
        if (!current->ParseLine(w, folder, &e)) {
            *error = where(number) + e;
            return false;
        }
    }
    if (!current && !options.configOverride.empty() && !open("bms", "bms", 0, error))
        return false;
    // No device line follows the last section, so it is finished here.
    if (!finish(error))
        return false;
    if (m_devices.empty()) {
        *error = (path.empty() ? std::string("devsim") : path) + ": no device (give a scenario with a config line, or --config)";
        return false;
    }
    // Commands may name signals of devices defined further down, so they are checked last.
    for (const TimedCommand& c : m_commands) {
        std::string e;
        if (!check(c.words, &e)) {
            *error = where(c.line) + e;
            return false;
        }
    }
    return true;
}
