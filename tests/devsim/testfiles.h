#pragma once
// Scratch files for the devsim tests.
#include <string>

#include "tests/support/tempfolder.h"

// A fresh folder, removed with its files when the object goes.
class TempFolder : public testsupport::TempFolder {
public:
    TempFolder() : testsupport::TempFolder("devsimtest.") {}
    // Writes `text` to NAME in the folder and returns the full path.
    std::string Write(const std::string& name, const std::string& text) const;
};

std::string ReadWholeFile(const std::string& path);
// UTF-8 text of the tests as the GBK bytes of the system's files.
std::string Gbk(const std::string& utf8);
