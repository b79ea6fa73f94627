/*
 * Moves whole small files between disk and memory, and cuts loaded text into lines. Callers read a
 * file into a byte vector and then call NextLine repeatedly with one position variable, so parsing
 * needs no open file. Saving fills a temporary file first and replaces the target only when each
 * step before has succeeded. The functions keep no state between calls.
 */
#include "pelloran/shell/settingsfile.h"

#include <cstdio>

#include "os/filereplace.h"
#include "pelloran/shell/passwordhash.h"

bool SettingsFile::Read(const std::string& path, std::vector<uint8_t>& out, size_t maxBytes)
{
    out.clear();
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return false;
    uint8_t buf[4096];
    // The limit is applied again before each piece: with maxBytes 5000 the first read asks for
    // 4096 bytes, the second for at most 904.
    while (out.size() < maxBytes) {
        size_t want = maxBytes - out.size();
        size_t got = fread(buf, 1, want < sizeof buf ? want : sizeof buf, f);
        if (got == 0)
            break;
        out.insert(out.end(), buf, buf + got);
    }
    fclose(f);
    return true;
}

bool SettingsFile::WriteAtomic(const std::string& path, const void* data, size_t size)
{
    // A random name beside the target: two programs saving the same file at once never share a temporary.
    uint8_t tag[4];
    PasswordHash::RandomBytes(tag, sizeof tag);
    char suffix[24];
    snprintf(suffix, sizeof suffix, ".%02x%02x%02x%02x.tmp", tag[0], tag[1], tag[2], tag[3]);
    std::string temp = path + suffix;
    FILE* f = fopen(temp.c_str(), "wb");
    if (!f)
        return false;
    bool ok = (size == 0 || fwrite(data, 1, size, f) == size);
    // The calls stand left of && so that they run even after a failed write: buffered data may
    // fail to reach the disk only here, and the file must be closed before it is moved or removed.
    ok = fflush(f) == 0 && ok;
    ok = fclose(f) == 0 && ok;
    if (ok)
        ok = os::ReplaceFileWith(temp.c_str(), path.c_str());
    if (!ok)
        remove(temp.c_str());
    return ok;
}

bool SettingsFile::Exists(const std::string& path)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return false;
    fclose(f);
    return true;
}

bool SettingsFile::Remove(const std::string& path)
{
    return remove(path.c_str()) == 0;
}

bool SettingsFile::NextLine(const char* data, size_t size, size_t& pos, size_t maxChars, std::string& line)
{
    line.clear();
    if (pos >= size || maxChars == 0)
        return false;
    size_t start = pos;
    // The line feed counts towards the limit: with maxChars 3, "abcd\n" comes out as "abc" and
    // then "d\n".
    while (pos < size && pos - start < maxChars) {
        if (data[pos++] == '\n')
            break;
    }
    line.assign(data + start, pos - start);
    return true;
}

std::string SettingsFile::Join(const std::string& folder, const char* name)
{
    if (folder.empty())
        return name;
    char last = folder[folder.size() - 1];
    if (last == '/' || last == '\\')
        return folder + name;
    return folder + "/" + name;
}
