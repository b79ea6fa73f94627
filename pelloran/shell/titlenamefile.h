#pragma once
// "TitleName.txt" (optional): line 1 the welcome text and product title, line 2 the first device-window
// title; each line up to 99 bytes, its line end (CR, LF) removed.
#include <cstddef>
#include <string>

class TitleNameFile {
public:
    enum { kLineChars = 99 };

    // False when the file is missing or has no first line.
    bool Load(const std::string& path);
    void Parse(const char* text, size_t size);

    bool HasWelcome() const { return m_hasWelcome; }
    bool HasDeviceTitle() const { return m_hasDeviceTitle; }
    const std::string& Welcome() const { return m_welcome; }
    const std::string& DeviceTitle() const { return m_deviceTitle; }

private:
    bool m_hasWelcome = false;
    bool m_hasDeviceTitle = false;
    std::string m_welcome;
    std::string m_deviceTitle;
};
