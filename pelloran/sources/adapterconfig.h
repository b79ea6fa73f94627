#pragma once
// AdapterConfig: which CAN adapter the CAN source opens, from the launcher's lists: the adapter type
// (device type and channel count), the device index, the channel and the bit rate (the Timing0/Timing1
// pair for the SJA1000-style adapters, the reference value for device types 20 and 21).
#include <cstdint>

struct BaudSetting {
    const char* text;  // list text, "1000kbps" ... "5kbps"
    uint8_t timing0;
    uint8_t timing1;
    uint32_t reference;
};

struct AdapterModel {
    const char* text;  // list text
    uint32_t deviceType;
    uint8_t channelCount;
    bool usesReference;  // the bit rate is set with VCI_SetReference
};

struct AdapterConfig {
    enum { kAdapterTypes = 5, kBaudRates = 10, kDeviceIndexes = 8 };

    uint8_t Channel = 0;        // 0 CAN1, 1 CAN2
    uint32_t DeviceType = 0;    // VCI device type
    uint8_t DeviceIndex = 0;    // 0 to 7
    uint8_t ChannelCount = 0;   // 1 or 2; 0 when no adapter type is selected
    uint8_t Timing0 = 0;
    uint8_t Timing1 = 0;
    uint32_t Reference = 0;

    // The standby channel, used only with two channels.
    uint8_t StandbyChannel() const { return (uint8_t)((Channel + 1) % 2); }
    bool UsesReference() const { return DeviceType == 20 || DeviceType == 21; }

    // The adapter list's selection: types of the table; no selection (-1 or beyond) keeps the selection
    // value as device type with no channel.
    void SetAdapterSelection(int selection);
    // The bit-rate list's selection; false (nothing changed) when it is not in the table.
    bool SetBaudSelection(int selection);

    static const AdapterModel AdapterModels[kAdapterTypes];  // "USBCAN_II", "USBCAN_I", "CANalyst-II", ...
    static const BaudSetting BaudTable[kBaudRates];
};
