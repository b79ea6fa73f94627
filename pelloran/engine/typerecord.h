#pragma once
// A named table of codes and texts declared in the channel configuration (";SHOWTYPE", "&" lines),
// used to show a signal's value as text.
#include <cstdint>

enum { TYPE_TABLE_SIZE = 100, TYPE_ENTRY_COUNT = 50, TYPE_NAME_MAX = 48, TYPE_TEXT_MAX = 51 };

struct TypeValueEntry {
    int32_t code;    // the value that selects this entry
    char text[52];   // at most 51 characters
};

struct TypeRecord {
    char name[52];   // at most 48 characters; compared exactly with a signal's typeName
    uint32_t count;  // entries used
    TypeValueEntry entries[TYPE_ENTRY_COUNT];

    // Text of the first entry whose code is `code`, or null.
    const char* TextOf(int32_t code) const
    {
        uint32_t n = count < TYPE_ENTRY_COUNT ? count : TYPE_ENTRY_COUNT;
        for (uint32_t i = 0; i < n; ++i)
            if (entries[i].code == code)
                return entries[i].text;
        return nullptr;
    }
};
