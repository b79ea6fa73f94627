/*
 * Turns the lines of one plan section into columns, one per field of the layout, and turns a
 * failure into a message for the operator. LoadItemList does the parsing and reports by result
 * code; LoadPlanItems wraps it and prints. The columns get their full size before the first line
 * is parsed, so an item's index is the same in all of them.
 */
#include "SarnTest/configitemlist.h"

#include <cstdio>
#include <cstring>

#include "SarnTest/inifile.h"
#include "SarnTest/plansections.h"

void ConfigItemList::Clear()
{
    count = 0;
    names.clear();
    texts.clear();
    numbers.clear();
}

ItemListResult LoadItemList(const std::vector<std::string>& lines, const char* layout, uint32_t lineLimit,
                            ConfigItemList& list, uint32_t* badLine)
{
    size_t fields = strlen(layout);
    // Layout "TNT" gives two text columns and one number column; every letter other than N counts
    // as text.
    size_t textFields = 0, numberFields = 0;
    for (size_t f = 0; f < fields; f++)
        (layout[f] == 'N' ? numberFields : textFields)++;

    // Emptied before the limit check, so a refused section leaves no items of an earlier load.
    list.Clear();
    if (lineLimit != 0 && lines.size() > lineLimit)
        return ITEMS_TOO_MANY;
    // The count covers all lines even when a short one ends the load early; from that line on, the
    // fields stay empty or 0.
    list.count = (uint32_t)lines.size();
    list.names.assign(lines.size(), std::string());
    list.texts.assign(textFields, std::vector<std::string>(lines.size()));
    list.numbers.assign(numberFields, std::vector<int32_t>(lines.size(), 0));

    for (size_t i = 0; i < lines.size(); i++) {
        std::string key, value;
        CIniFile::SplitKeyValue(lines[i], key, value);
        list.names[i] = key;
        std::vector<std::string> items;
        CIniFile::SplitList(value, ",", items);
        if (items.size() < fields) {
            if (badLine)
                *badLine = (uint32_t)i + 1;
            return ITEMS_TOO_FEW_FIELDS;
        }
        // Each kind has its own column counter: with "TNT" the third field goes to texts[1], not
        // texts[2].
        size_t t = 0, n = 0;
        for (size_t f = 0; f < fields; f++) {
            if (layout[f] == 'N')
                list.numbers[n++][i] = CIniFile::ToInt(items[f]);
            else
                list.texts[t++][i] = items[f];
        }
    }
    return ITEMS_LOADED;
}

bool LoadPlanItems(const std::vector<std::string>& lines, const char* section, const char* layout,
                   uint32_t lineLimit, const char* shortLineMessage, ConfigItemList& list)
{
    uint32_t badLine = 0;
    char text[512];
    switch (LoadItemList(lines, layout, lineLimit, list, &badLine)) {
    case ITEMS_LOADED:
        return true;
    case ITEMS_TOO_FEW_FIELDS:
        if (shortLineMessage)
            snprintf(text, sizeof text, "%s", shortLineMessage);
        else
            snprintf(text, sizeof text, "INI_ERROR:SECTION[%s]\xB5\xDA%u\xD0\xD0\xC5\xE4\xD6\xC3\xD0\xC5\xCF\xA2\xB2\xBB\xC8\xAB\xA3\xAC\xC7\xEB\xBC\xEC\xB2\xE9SECTION[%s]\n" /* INI_ERROR:SECTION[%s]第%u行配置信息不全，请检查SECTION[%s] */, section,
                     badLine, section);
        break;
    case ITEMS_TOO_MANY:
        // The first line the table cannot hold is named, so the plan's author finds it.
        snprintf(text, sizeof text, "INI_ERROR:SECTION[%s]第%u行超过上限%u行，请检查SECTION[%s]\n", section,
                 lineLimit + 1, lineLimit, section);
        break;
    }
    PlanMessage(text);
    return false;
}
