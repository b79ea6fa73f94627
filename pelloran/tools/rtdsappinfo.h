#pragma once
// One app of the flash-history parse configuration: a storage region of the device whose entries
// (items) share one layout. Name, id and ticks per item come from the ";RTDS_APP" line; the storage
// fields are filled by the device's storage-information answers; the field range points into the
// table of RTDSDATAINFO records loaded with it. Read by the reader window, its decoder and the
// history chart; plain data, zero after loading.
#include <cstdint>

struct RTDSAPPINFO {
    char name[50];              // NUL-terminated, at most 49 characters
    uint8_t appId;
    uint16_t ticksPerItem;      // sample slots in one item, 0 to 255
    uint32_t storageCapacity;   // entries the app can hold
    uint32_t readableCapacity;  // entries that can be read now
    uint8_t eraseState;         // 0 not erased, 1 erase requested, 2 erasing, 3 erase complete
    uint8_t itemLength;         // bytes of one item; 0 until the storage information has arrived
    uint8_t currentApp;
    uint8_t lockState;          // 0 unlocked, 1 locked
    uint8_t transferState;      // 0 idle, 1 transferring
    uint32_t firstField;        // index of the app's first field in the field table
    uint32_t lastField;         // index of its last field; firstField - 1 when it has none

    // Number of fields of the app; 0 for an empty range (last = first - 1, also with first 0)
    // and for a range that runs backwards.
    uint32_t FieldCount() const
    {
        uint64_t end = uint64_t(lastField) + 1;
        if (lastField == UINT32_MAX) end = 0;  // first app without fields: last = 0 - 1
        return end > firstField ? uint32_t(end - firstField) : 0;
    }
};
