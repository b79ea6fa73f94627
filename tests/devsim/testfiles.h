#pragma once
// Scratch files for the devsim tests.
#include <string>

// A fresh folder under /tmp, removed with its files when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::string& Path() const { return m_path; }
    // Writes `text` to NAME in the folder and returns the full path.
    std::string Write(const std::string& name, const std::string& text) const;

private:
    std::string m_path;
};

std::string ReadWholeFile(const std::string& path);
// UTF-8 text of the tests as the GBK bytes of the system's files.
std::string Gbk(const std::string& utf8);
