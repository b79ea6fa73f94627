#pragma once
// One entry of an FTP folder listing.
#include <string>

struct FtpEntry {
    std::string name;   // GBK
    bool isFolder = false;
};
