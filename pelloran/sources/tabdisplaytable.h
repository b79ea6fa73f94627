#pragma once
// TabDisplayTable: which TAB pages and which lists of them the device window shows. The launcher fills it
// before it opens a device window: the tab count from the main channel configuration (GetTabCount), then
// LoadTabConfig (tab names, list names and counts from the ";TAB" and ";CH" lines), then
// LoadDisplayBitConfig (the shown flags from the system's "TabPageControl.txt"). The tab display window
// (CTabConfigDlg) loads it the same way and writes the flags back with SaveDisplayBitConfig.
// Tabs from 64 on and lists from 40 on are in neither the table nor the file. Both files are only read.
#include <cstdint>
#include <string>

#pragma pack(push, 1)
struct ListRecord {
    uint8_t shown;   // 1 = shown
    char name[50];   // GBK, NUL-terminated
};

struct TabRecord {
    char name[50];
    uint8_t listCount;
    uint8_t shown;
    ListRecord lists[40];
};
#pragma pack(pop)

struct TabDisplayTable {
    enum { kTabs = 64, kLists = 40, kNameChars = 49, kLineBytes = 999 };

    uint8_t tabCount;
    TabRecord tabs[kTabs];

    TabDisplayTable() { Clear(); }
    void Clear();

    // Tab and list names and list counts from the main channel configuration; a file that cannot be
    // opened is reported with "主配置文件打开失败！".
    void LoadTabConfig(const char* mainConfigPath);
    // The same without the message; false when the file cannot be opened.
    bool ReadTabConfig(const char* mainConfigPath);
    // The shown flags from the "@显示位控制" lines of "TabPageControl.txt" (the last line decides);
    // a missing file changes nothing.
    void LoadDisplayBitConfig(const char* path);

    // "@显示位控制:%08X,%08X," and one "%08X," list word per tab, no line end: the tab-shown words of tabs
    // 0-31 and 32-63, then bit (list mod 32) per shown list.
    std::string DisplayBitText() const;
    // Replaces the file with DisplayBitText through a temporary file; false (file untouched) on failure.
    bool SaveDisplayBitConfig(const char* path) const;

    // "./" + the first two backslash-separated parts of the main path + "/" + `name`:
    // "Systems\DemoPack\MainConfig.txt" gives "./Systems/DemoPack/TabPageControl.txt".
    static std::string SystemFile(const char* mainConfigPath, const char* name);
};
