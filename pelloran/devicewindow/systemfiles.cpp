/*
 * Derives a system's folder from the main configuration path and reads single settings out of text
 * files line by line. The path builder reports a missing folder or an overlong path as an empty
 * string, which the existence check takes as not found. The two readers change their output only
 * when a matching line supplies a field, so a default set by the caller survives otherwise.
 */
#include "pelloran/devicewindow/systemfiles.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "pelloran/common/textnumber.h"
#include "pelloran/engine/linefields.h"

namespace {

const char kTitleKey[] = ";TN";
// Spelled as bytes so that the comparison does not depend on the encoding of this source.
const char kCapacityKey[] = ";\xB4\xE6\xB4\xA2\xC8\xDD\xC1\xBF";  // ";存储容量" in GBK
enum { kLineBytes = 300 };

}  // namespace

std::string CSystemFiles::SystemFolder(const char* mainConfigPath)
{
    std::vector<std::string> parts;
    std::string part;
    for (const char* p = mainConfigPath ? mainConfigPath : ""; ; ++p) {
        // The end of the string closes a part just as a backslash does, so "Systems\DemoPack" with
        // no file name still gives two parts.
        if (*p == '\\' || *p == 0) {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
            if (*p == 0 || parts.size() == 2)
                break;
        } else {
            part += *p;
        }
    }
    if (parts.size() < 2)
        return std::string();
    return "./" + parts[0] + "/" + parts[1];
}

std::string CSystemFiles::SystemFile(const char* mainConfigPath, const char* name, size_t maxLength)
{
    const std::string folder = SystemFolder(mainConfigPath);
    if (folder.empty())
        return std::string();
    std::string path = folder + "/" + name;
    if (maxLength && path.size() > maxLength)
        return std::string();
    return path;
}

void CSystemFiles::ReadMainPageTitle(const char* path, std::string& title)
{
    FILE* f = fopen(path, "rb");
    if (!f)
        return;
    char line[kLineBytes];
    while (fgets(line, sizeof line, f)) {
        if (strncmp(line, kTitleKey, strlen(kTitleKey)) != 0)
            continue;
        CLineFields fields;
        fields.Split(line, 1, 255);
        if (fields.Count() == 0)
            break;
        if (fields.Count() >= 2)
            title = fields.Text(1);
    }
    fclose(f);
}

void CSystemFiles::ReadStorageCapacity(const char* path, uint64_t& limit)
{
    FILE* f = fopen(path, "rb");
    if (!f)
        return;
    char line[kLineBytes];
    while (fgets(line, sizeof line, f)) {
        if (strncmp(line, kCapacityKey, strlen(kCapacityKey)) != 0)
            continue;
        CLineFields fields;
        fields.Split(line, 1, 255);
        if (fields.Count() == 0)
            break;
        if (fields.Count() < 2)
            continue;
        const int32_t n = AtoiValue(fields.Text(1).c_str());
        // Widened before the multiplication: 8 gives 8589934592, which 32 bits could not hold.
        // Zero or a negative number sets the limit to 0.
        limit = n > 0 ? (uint64_t)n * 1073741824ull : 0;
    }
    fclose(f);
}

bool CSystemFiles::HasDuplicatePageOrder(const uint8_t order[5])
{
    for (int i = 0; i < 5; ++i)
        for (int j = i + 1; j < 5; ++j)
            if (order[i] == order[j])
                return true;
    return false;
}

bool CSystemFiles::Exists(const std::string& path)
{
    if (path.empty())
        return false;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return false;
    fclose(f);
    return true;
}
