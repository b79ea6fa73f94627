#pragma once
// Helpers of the shell tests: a private temporary folder, whole-file bytes, hex.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "os/messagesink.h"
#include "pelloran/shell/shellpaths.h"
#include "tests/support/tempfolder.h"

namespace shelltest {

// A fresh empty folder, removed with everything in it at the end of the test.
class TempFolder : public testsupport::TempFolder {
public:
    TempFolder() : testsupport::TempFolder("pelloran-shell-") {}
    ShellPaths Paths() const { return ShellPaths::InFolder(Path()); }
};

std::vector<uint8_t> ReadBytes(const std::string& path);
bool Exists(const std::string& path);
void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
void WriteText(const std::string& path, const std::string& text);
std::vector<uint8_t> FromHex(const char* hex);
std::string ToHex(const uint8_t* p, size_t n);

}  // namespace shelltest
