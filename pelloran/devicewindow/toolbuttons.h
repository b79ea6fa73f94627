#pragma once
// CToolButtons: which of the device window's thirteen tool-bar buttons a tool-bar mask shows, in which
// positions, with which command, icon and text. Bit n of the mask (0 to 12) names button n; a mask with
// fewer than two of those bits set shows all thirteen. Texts are the bar's own, leading blanks included.
// Window-free.
#include <cstdint>
#include <vector>

struct ToolButton {
    uint8_t Bit;         // 0 to 12
    uint8_t Position;    // place on the bar from 0; also the index of its image
    uint16_t CommandId;
    uint16_t IconId;
    const char* Text;    // in the language asked for
};

class CToolButtons {
public:
    enum { kButtons = 13, kObtainStateBit = 0, kStartEditingBit = 1, kSimulateMasterBit = 8, kSaveCellInfoBit = 11 };

    // The buttons of the mask in bit order.
    static std::vector<ToolButton> Layout(uint16_t mask, bool english);
    // Number of set bits 0 to 12.
    static int CountBits(uint16_t mask);
    // The position of a bit's button, or -1 when the mask does not show it.
    static int PositionOf(uint16_t mask, int bit);
    static uint16_t CommandOf(int bit);
    static uint16_t IconOf(int bit);
};
