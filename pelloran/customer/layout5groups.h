#pragma once
// The values of customer layout 5: 8 groups of 7 BMUs (BMU 1 with 24 cells and 12 temperature points, BMUs
// 2 to 7 with 32 and 16), and 24 statistics per group, each read by its signal name. CCustomizeDlg_5_1 reads
// all groups once a second (timer 0) and shows the chosen one once a second (timer 1) from the texts given
// here. Window-free; GUI thread.
#include <cstdint>
#include <string>

class CChannelManager;

enum {
    kLayout5Groups = 8,
    kLayout5Bmus = 7,
    kLayout5Slots = 32,          // cells and points per BMU row (BMU 1 uses 24 and 12)
    kLayout5GroupValues = 24,
    kLayout5GridColumns = 24,    // value columns of each grid
    kLayout5NameSize = 32
};

enum Layout5ValueKind { kLayout5U8, kLayout5U16, kLayout5U32, kLayout5I8, kLayout5Double };

struct Layout5GroupField {
    const char* pattern;  // formatted with the group number g
    Layout5ValueKind kind;
};
extern const Layout5GroupField kLayout5GroupFields[kLayout5GroupValues];

struct Layout5GroupRecord {
    char cellNames[kLayout5Bmus][kLayout5Slots][kLayout5NameSize];   // "G%d-%d单体电压%d"
    uint16_t cells[kLayout5Bmus][kLayout5Slots];
    char pointNames[kLayout5Bmus][kLayout5Slots][kLayout5NameSize];  // "G%d-%d温度点%d"
    int8_t points[kLayout5Bmus][kLayout5Slots];
    char groupNames[kLayout5GroupValues][kLayout5NameSize];
    // Integer kinds hold the value cut to their width (exact in a double); doubles the physical value.
    double values[kLayout5GroupValues];
};

class CLayout5Groups {
public:
    CLayout5Groups();

    // Cells used per BMU (24 or 32) and points used per BMU (12 or 16).
    static int CellCount(int bmu) { return bmu == 0 ? 24 : 32; }
    static int PointCount(int bmu) { return bmu == 0 ? 12 : 16; }

    // Every cell, point and group value of all 8 groups through the engine's getters.
    void ReadAll(CChannelManager* engine);

    // Value field k of group g (0 to 7): "%d" for integers (unsigned ones unsigned), "%.1f" for doubles.
    std::string ValueText(int group, int k) const;
    // Grid 0 ("V": cells 1 to 24) or 1 ("V/T": cells 25 to 32, then points 1 to 16), row = BMU 0 to 6,
    // column 1 to 24; empty where BMU 1 has no cell or point.
    std::string GridText(int group, int grid, int row, int column) const;

    Layout5GroupRecord Groups[kLayout5Groups];
};
