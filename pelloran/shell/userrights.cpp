/*
 * Builds the set of rights in one of two ways: everything granted, or values parsed from the text
 * of the edit fields. FromEdits passes each text through ParseHex and narrows the result to the
 * width of its field.
 */
#include "pelloran/shell/userrights.h"

UserRights UserRights::All()
{
    UserRights r;
    r.DisplayPageRights = 0xFF;
    r.ControlPageRights = 0xFF;
    r.TabRightsLow = 0xFFFFFFFF;
    r.TabRightsHigh = 0xFFFFFFFF;
    r.OtherPageRights = 0xFF;
    // This field restricts instead of granting, so full rights need 0 here, not 0xFF.
    r.HideConfiguration = 0;
    return r;
}

uint32_t UserRights::ParseHex(const char* text)
{
    if (!text)
        return 0;
    const char* p = text;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        p += 2;
    uint64_t value = 0;
    for (;; ++p) {
        int digit;
        if (*p >= '0' && *p <= '9')
            digit = *p - '0';
        else if (*p >= 'a' && *p <= 'f')
            digit = *p - 'a' + 10;
        else if (*p >= 'A' && *p <= 'F')
            digit = *p - 'A' + 10;
        else
            break;
        value = value * 16 + (uint64_t)digit;
        // Checking after each digit keeps the 64-bit value from overflowing: "100000000" reaches
        // 0x100000000 at its ninth digit and returns 0xFFFFFFFF.
        if (value > 0xFFFFFFFFull)
            return 0xFFFFFFFF;
    }
    return (uint32_t)value;
}

UserRights UserRights::FromEdits(const char* display, const char* control, const char* tabLow, const char* tabHigh,
                                 const char* other, bool hideChecked)
{
    UserRights r;
    // The cast drops the higher bits: "1FF" is stored as 0xFF, but "100" as 0.
    r.DisplayPageRights = (uint8_t)ParseHex(display);
    r.ControlPageRights = (uint8_t)ParseHex(control);
    r.TabRightsLow = ParseHex(tabLow);
    r.TabRightsHigh = ParseHex(tabHigh);
    r.OtherPageRights = (uint8_t)ParseHex(other);
    r.HideConfiguration = hideChecked ? 1 : 0;
    return r;
}
