/*
 * Converts the settings between a struct and a fixed byte image, field by field, so that neither
 * padding nor the processor's byte order reaches the file. Parse and Serialize must use the same
 * offsets; Load and Save add the file access. Parse checks only the length: values out of range
 * are dealt with on use, in EffectivePageOrder and WindowSize.
 */
#include "pelloran/shell/toolbarpararecord.h"

#include <cstring>
#include <vector>

#include "pelloran/shell/settingsfile.h"

bool ToolbarParaRecord::Parse(const uint8_t* data, size_t size)
{
    if (!data || size < kSize)
        return false;
    // The low byte comes first: 0x05, 0x10 is read as 0x1005.
    ButtonMask = (uint16_t)(data[0] | data[1] << 8);
    ScreenSize = data[2];
    CustomerLayout = data[3];
    CustomPageCount = data[4];
    // Five titles of 20 bytes fill offsets 5 to 104, which puts the next field at 105.
    memcpy(Titles, data + 5, sizeof Titles);
    PackSelection = data[105];
    memcpy(PageOrder, data + 106, sizeof PageOrder);
    Unused = data[111];
    return true;
}

void ToolbarParaRecord::Serialize(uint8_t out[kSize]) const
{
    out[0] = (uint8_t)ButtonMask;
    out[1] = (uint8_t)(ButtonMask >> 8);
    out[2] = ScreenSize;
    out[3] = CustomerLayout;
    out[4] = CustomPageCount;
    memcpy(out + 5, Titles, sizeof Titles);
    out[105] = PackSelection;
    memcpy(out + 106, PageOrder, sizeof PageOrder);
    out[111] = Unused;
}

bool ToolbarParaRecord::Load(const std::string& path)
{
    *this = ToolbarParaRecord();
    std::vector<uint8_t> bytes;
    if (!SettingsFile::Read(path, bytes, kSize))
        return false;
    return Parse(bytes.data(), bytes.size());
}

bool ToolbarParaRecord::Save(const std::string& path) const
{
    uint8_t bytes[kSize];
    Serialize(bytes);
    return SettingsFile::WriteAtomic(path, bytes, sizeof bytes);
}

std::string ToolbarParaRecord::Title(int k) const
{
    if (k < 0 || k >= kTitleCount)
        return std::string();
    const char* t = Titles[k];
    size_t n = 0;
    while (n < (size_t)kTitleBytes && t[n])
        ++n;
    return std::string(t, n);
}

bool ToolbarParaRecord::SetTitle(int k, const char* text)
{
    if (k < 0 || k >= kTitleCount || !text || strlen(text) > (size_t)kMaxTitle)
        return false;
    // Clearing the whole field removes the rest of a longer old title and supplies the terminating
    // zero.
    memset(Titles[k], 0, kTitleBytes);
    memcpy(Titles[k], text, strlen(text));
    return true;
}

void ToolbarParaRecord::EffectivePageOrder(uint8_t out[kPageOrderCount]) const
{
    bool seen[kPageOrderCount] = {};
    bool valid = true;
    for (int i = 0; i < kPageOrderCount && valid; ++i) {
        // The range test must come first, because the value then indexes seen. 2, 0, 1, 4, 3 is
        // used as stored; 2, 0, 2, 4, 3 fails at the second 2. An all-zero record also repeats a
        // value and so gets the default order.
        if (PageOrder[i] >= kPageOrderCount || seen[PageOrder[i]])
            valid = false;
        else
            seen[PageOrder[i]] = true;
    }
    for (int i = 0; i < kPageOrderCount; ++i)
        out[i] = valid ? PageOrder[i] : (uint8_t)i;
}

void ToolbarParaRecord::WindowSize(int& width, int& height) const
{
    static const int sizes[3][2] = {{1366, 728}, {1280, 760}, {1024, 728}};
    if (ScreenSize < 3) {
        width = sizes[ScreenSize][0];
        height = sizes[ScreenSize][1];
    } else {
        width = 0;
        height = 0;
    }
}
