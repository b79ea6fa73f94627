#pragma once
// One data field of an app of the flash-history parse configuration (an "@" line), with the values
// that the decoding of a read collected for it. The reader window's decoder fills `values` slot by slot
// (each slot holds the field's size bytes as they stood in the item); the text export and the history
// chart turn a slot into a number with RawValue, so both show the same value.
#include <cstdint>
#include <vector>

enum : uint32_t {
    RTDS_TYPE_UINT8 = 0,
    RTDS_TYPE_INT8 = 1,
    RTDS_TYPE_UINT16 = 2,
    RTDS_TYPE_INT16 = 3,
    RTDS_TYPE_UINT32 = 4,
    RTDS_TYPE_INT32 = 5,
    RTDS_TYPE_CHAR = 6
};

struct RTDSDATAINFO {
    char name[52];                // NUL-terminated column title, at most 51 characters
    uint32_t type;                // RTDS_TYPE_*
    double offset;
    double factor;
    uint8_t step;                 // a value at every step-th tick of an item, from tick 0
    uint16_t size;                // bytes of one value in an item
    std::vector<uint8_t> values;  // slots of SlotWidth() bytes; empty until a decoding fills it
    uint32_t valueIndex;          // cursor into values, counted in slots
    uint8_t countdown;            // values of the current item still to place (decoding)

    // Bytes of one slot: the type's width, the size for TYPE_CHAR, 0 for an unknown type.
    uint32_t SlotWidth() const;

    // Values the field has in one item of an app with `ticksPerItem` ticks; 0 for a step of 0.
    uint32_t ValuesPerItem(uint32_t ticksPerItem) const { return step ? ticksPerItem / step : 0; }

    // Number of whole slots in `values`.
    uint32_t SlotCount() const;

    // The number that slot `slot` holds: its first size bytes (at most the slot's width) composed in
    // the configured byte order, then taken at the type's width and sign. False, `raw` untouched, for
    // TYPE_CHAR, an unknown type and a slot outside `values`.
    bool RawValue(uint32_t slot, bool littleEndian, int64_t& raw) const;

    // raw × factor + offset.
    double Scaled(int64_t raw) const { return double(raw) * factor + offset; }
};
