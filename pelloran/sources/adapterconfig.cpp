/*
 * Translates list selections into the values needed to open an adapter and set its bit rate. A
 * selection is a direct index into one of the two tables, so their row order must match the lists.
 * The two setters write different fields and may be called in either order.
 */
#include "pelloran/sources/adapterconfig.h"

// The last column must agree with UsesReference, which decides from the device type alone: 20 and
// 21 are the true rows here.
const AdapterModel AdapterConfig::AdapterModels[kAdapterTypes] = {
    {"USBCAN_II", 4, 2, false},   {"USBCAN_I", 3, 1, false},    {"CANalyst-II", 21, 2, true},
    {"USBCAN_2E_U", 21, 2, true}, {"USBCAN_E_U", 20, 1, true},
};

const BaudSetting AdapterConfig::BaudTable[kBaudRates] = {
    {"1000kbps", 0x00, 0x14, 0x00060003}, {"800kbps", 0x00, 0x16, 0x00060004}, {"500kbps", 0x00, 0x1C, 0x00060007},
    {"250kbps", 0x01, 0x1C, 0x001C0008},  {"125kbps", 0x03, 0x1C, 0x001C0011}, {"100kbps", 0x04, 0x1C, 0x00160023},
    {"50kbps", 0x09, 0x1C, 0x001C002C},   {"20kbps", 0x18, 0x1C, 0x001600B3},  {"10kbps", 0x31, 0x1C, 0x001C00E0},
    {"5kbps", 0xBF, 0xFF, 0x001C01C1},
};

void AdapterConfig::SetAdapterSelection(int selection)
{
    if (selection >= 0 && selection < kAdapterTypes) {
        DeviceType = AdapterModels[selection].deviceType;
        ChannelCount = AdapterModels[selection].channelCount;
    } else {
        // No selection, -1, becomes device type 0xFFFFFFFF with no channels.
        DeviceType = (uint32_t)selection;
        ChannelCount = 0;
    }
}

bool AdapterConfig::SetBaudSelection(int selection)
{
    if (selection < 0 || selection >= kBaudRates)
        return false;
    // Both forms of the bit rate are stored, whatever the adapter type. Selection 2, "500kbps",
    // gives timing 0x00/0x1C and reference 0x00060007.
    Timing0 = BaudTable[selection].timing0;
    Timing1 = BaudTable[selection].timing1;
    Reference = BaudTable[selection].reference;
    return true;
}
