#pragma once
// A test's private scratch folder: made fresh and empty under the system's temporary folder, removed with
// everything in it when the object goes. The test helpers of several folders derive theirs from it, each
// with the prefix its folders are named by (several tests may run at once: the name holds a clock stamp
// and a counter). Header only, so that every test program that includes it needs nothing more to link.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace testsupport {

class TempFolder {
public:
    explicit TempFolder(const char* prefix)
    {
        namespace fs = std::filesystem;
        static std::atomic_uint counter{0};
        const long long stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        for (;;) {
            const fs::path p =
                fs::temp_directory_path() / (prefix + std::to_string(stamp) + "-" + std::to_string(counter++));
            std::error_code ec;
            if (fs::create_directory(p, ec)) {
                m_path = p.generic_string();
                return;
            }
        }
    }
    ~TempFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const char* name) const { return m_path + "/" + name; }
    // Names of the files in the folder (to see that no temporary file was left behind).
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(m_path))
            names.push_back(e.path().filename().generic_string());
        return names;
    }

private:
    std::string m_path;
};

}  // namespace testsupport
