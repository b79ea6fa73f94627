/*
 * Clears the parameter record and fills its two fixed-size text fields, refusing text that does
 * not fit.
 */
#include "pelloran/tools/upgradeparameters.h"

#include <cstring>

void UpgradeParameters::Clear()
{
    // Works only while the members stay plain data: no std::string, no virtual functions.
    memset(this, 0, sizeof *this);
}

bool UpgradeParameters::PathFits(const char* path)
{
    return path && strlen(path) < kPathBytes;
}

bool UpgradeParameters::SetFilePath(const char* path)
{
    if (!PathFits(path))
        return false;
    memset(UpgradeFilePath, 0, sizeof UpgradeFilePath);
    strcpy(UpgradeFilePath, path);
    return true;
}

bool UpgradeParameters::SetFileName(const char* name)
{
    if (!PathFits(name))
        return false;
    memset(UpgradeFileName, 0, sizeof UpgradeFileName);
    strcpy(UpgradeFileName, name);
    return true;
}
