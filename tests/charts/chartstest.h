#pragma once
// Helpers of the chart tests: a private temporary folder and whole-file reading and writing.
#include <cstdint>
#include <string>
#include <vector>

namespace chartstest {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::string& Path() const { return m_path; }
    std::string File(const char* name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

void WriteBytes(const std::string& path, const std::string& bytes);
std::vector<uint8_t> ReadBytes(const std::string& path);

}  // namespace chartstest
