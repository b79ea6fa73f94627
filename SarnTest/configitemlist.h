#pragma once
// A list section of the test plan: every line is one item, its key the item's name and its value
// comma-separated fields, each a text or a signed decimal number (0 when not a number). Texts are kept
// per field position, numbers per field position, both indexed by the item's line number from 0.
#include <cstdint>
#include <string>
#include <vector>

struct ConfigItemList {
    uint32_t count = 0;
    std::vector<std::string> names;
    std::vector<std::vector<std::string>> texts;  // [text field][item]
    std::vector<std::vector<int32_t>> numbers;    // [number field][item]

    const std::string& Text(size_t field, size_t item) const { return texts[field][item]; }
    int32_t Number(size_t field, size_t item) const { return numbers[field][item]; }
    void Clear();
};

enum ItemListResult {
    ITEMS_LOADED,
    ITEMS_TOO_FEW_FIELDS,  // a line has fewer fields than the layout; `badLine` is its number from 1
    ITEMS_TOO_MANY         // more lines than the section may hold; nothing was stored
};

// Fills `list` from the lines of one section. `layout` gives the field kinds in order, 'T' text or 'N'
// number; a line needs at least that many fields (more are ignored). `lineLimit` 0 means no limit.
// On a short line the items before it stay stored.
ItemListResult LoadItemList(const std::vector<std::string>& lines, const char* layout, uint32_t lineLimit,
                            ConfigItemList& list, uint32_t* badLine);

// LoadItemList for a section of the test plan, with its messages: a short line prints `shortLineMessage`
// (or, when that is null, a message naming the section and the line), too many lines print a message
// naming the section and its limit. False after such a message: the plan is unusable.
bool LoadPlanItems(const std::vector<std::string>& lines, const char* section, const char* layout,
                   uint32_t lineLimit, const char* shortLineMessage, ConfigItemList& list);
