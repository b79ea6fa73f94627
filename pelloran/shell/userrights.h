#pragma once
// The rights of a user, as the user record stores them and the application object keeps them for the
// logged-in user.
#include <cstdint>

struct UserRights {
    uint8_t DisplayPageRights = 0;   // bit i: display page i
    uint8_t ControlPageRights = 0;   // bit i: control page i
    uint32_t TabRightsLow = 0;       // bit t: TAB page t (0 to 31)
    uint32_t TabRightsHigh = 0;      // bit t: TAB page 32 + t
    uint8_t OtherPageRights = 0;     // bit 0 relay panel, bit 1 page-password setting, bit 2 chart
    uint8_t HideConfiguration = 0;   // exactly 1: the launcher disables its configuration controls

    // Only the value 1 locks the launcher's controls (2 leaves them enabled).
    bool HidesConfiguration() const { return HideConfiguration == 1; }

    // Every right, HideConfiguration 0: the administrator and a skipped login.
    static UserRights All();

    // A rights edit's text: optional "0x"/"0X", hexadecimal digits up to the first other character,
    // empty (or no digits) 0, beyond 32 bits 0xFFFFFFFF. Byte fields keep the low byte.
    static uint32_t ParseHex(const char* text);
    // The five rights edits and the check box, as the user-management windows read them.
    static UserRights FromEdits(const char* display, const char* control, const char* tabLow, const char* tabHigh,
                                const char* other, bool hideChecked);
};
