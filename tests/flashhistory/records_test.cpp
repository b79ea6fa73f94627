// The parse records' own logic: field ranges of an app, slot widths and the number a slot holds.
#include <gtest/gtest.h>

#include <cstring>

#include "pelloran/tools/rtdsappinfo.h"
#include "pelloran/tools/rtdsdatainfo.h"

namespace {

// Checks the arithmetic of the parse records on values built by hand, without any file or device.
// SlotWidth gives the bytes one value takes in the value array, RawValue composes the bytes of one
// slot into a signed 64-bit number, and Scaled turns such a number into the final value. This
// helper sets only what the slot methods need; the other numbers start at zero, so tests of step
// or offset fill in a record themselves.
RTDSDATAINFO Field(uint32_t type, uint16_t size, std::vector<uint8_t> values)
{
    RTDSDATAINFO f{};
    f.type = type;
    f.size = size;
    f.factor = 1.0;
    f.values = std::move(values);
    return f;
}

TEST(RtdsAppInfo, FieldRangeCountsBothEndsAndAnEmptyRangeIsZero)
{
    // Both ends belong to the range, so 7..9 gives 9 - 7 + 1 = 3. Unsigned wrapping alone would
    // turn 0..UINT32_MAX and 5..4 into 0, but 5..0 would become 4294967292, so a backwards range
    // has to be recognised as such.
    struct Case { uint32_t first, last, count; } cases[] = {
        {0, 0, 1}, {0, 4, 5}, {3, 3, 1}, {7, 9, 3},
        {0, UINT32_MAX, 0},   // first app without fields: last = 0 - 1
        {5, 4, 0},            // later app without fields
        {5, 0, 0},            // a range that runs backwards
    };
    for (const Case& c : cases) {
        RTDSAPPINFO a{};
        a.firstField = c.first;
        a.lastField = c.last;
        EXPECT_EQ(a.FieldCount(), c.count) << c.first << ".." << c.last;
    }
}

// For number types the declared size has no say: UINT16 of size 1 still takes 2 bytes, and UINT32
// of size 3 takes 4. An unknown type such as 9 gives 0, so a caller must not divide by the width
// unchecked.
TEST(RtdsDataInfo, SlotWidthFollowsTheTypeAndCharTakesItsSize)
{
    struct Case { uint32_t type; uint16_t size; uint32_t width; } cases[] = {
        {RTDS_TYPE_UINT8, 1, 1}, {RTDS_TYPE_INT8, 1, 1}, {RTDS_TYPE_UINT16, 1, 2}, {RTDS_TYPE_INT16, 2, 2},
        {RTDS_TYPE_UINT32, 3, 4}, {RTDS_TYPE_INT32, 4, 4}, {RTDS_TYPE_CHAR, 7, 7}, {9, 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Field(c.type, c.size, {}).SlotWidth(), c.width) << c.type;
}

// Whole-number division: 5 ticks at step 2 give 2, and a step above the ticks gives 0. Step 0 has
// to be answered before dividing.
TEST(RtdsDataInfo, ValuesPerItemIsTicksOverStepAndZeroForStepZero)
{
    RTDSDATAINFO f{};
    f.step = 2;
    EXPECT_EQ(f.ValuesPerItem(4), 2u);
    EXPECT_EQ(f.ValuesPerItem(5), 2u);
    f.step = 5;
    EXPECT_EQ(f.ValuesPerItem(4), 0u);
    f.step = 0;
    EXPECT_EQ(f.ValuesPerItem(4), 0u);
}

// Only the first size bytes enter the number, so in the 3-byte cases the fourth byte is padding:
// 01 02 03 gives 0x010203 or, little-endian, 0x030201. The sign depends on the type alone: FF FE
// would be 65534 as UINT16 and is -2 as INT16.
TEST(RtdsDataInfo, RawValueComposesSizeBytesInTheByteOrderThenTakesTheTypesSign)
{
    struct Case {
        uint32_t type; uint16_t size; std::vector<uint8_t> slot; bool little; int64_t raw;
    } cases[] = {
        {RTDS_TYPE_UINT8, 1, {0xFF}, false, 255},
        {RTDS_TYPE_INT8, 1, {0xFF}, false, -1},
        {RTDS_TYPE_INT8, 1, {0x80}, true, -128},
        {RTDS_TYPE_UINT16, 2, {0x12, 0x34}, false, 0x1234},
        {RTDS_TYPE_UINT16, 2, {0x12, 0x34}, true, 0x3412},
        {RTDS_TYPE_INT16, 2, {0xFF, 0xFE}, false, -2},       // not 65534
        {RTDS_TYPE_INT16, 2, {0xFF, 0xFF}, true, -1},
        {RTDS_TYPE_UINT16, 1, {0x7A, 0x00}, false, 0x7A},    // a size below the width
        {RTDS_TYPE_UINT32, 3, {0x01, 0x02, 0x03, 0x00}, false, 0x010203},
        {RTDS_TYPE_UINT32, 3, {0x01, 0x02, 0x03, 0x00}, true, 0x030201},
        {RTDS_TYPE_UINT32, 4, {0xFF, 0xFF, 0xFF, 0xFE}, false, 0xFFFFFFFE},
        {RTDS_TYPE_INT32, 4, {0xFF, 0xFF, 0xFF, 0xFE}, false, -2},
        {RTDS_TYPE_INT32, 4, {0xFE, 0xFF, 0xFF, 0xFF}, true, -2},
        {RTDS_TYPE_UINT8, 3, {0x05}, false, 5},               // a size above the width reads the width only
    };
    for (const Case& c : cases) {
        RTDSDATAINFO f = Field(c.type, c.size, c.slot);
        // No case expects this start value, so a call that returned true without writing would be
        // caught.
        int64_t raw = 12345;
        ASSERT_TRUE(f.RawValue(0, c.little, raw)) << c.type << "/" << c.size;
        EXPECT_EQ(raw, c.raw) << c.type << "/" << c.size << (c.little ? " little" : " big");
    }
}

// Slot i starts at byte i times the width: the values 1, 2 and 3 begin at bytes 0, 2 and 4.
TEST(RtdsDataInfo, RawValueWalksSlotsByTheTypesWidth)
{
    RTDSDATAINFO f = Field(RTDS_TYPE_UINT16, 2, {0x00, 0x01, 0x00, 0x02, 0x00, 0x03});
    ASSERT_EQ(f.SlotCount(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        int64_t raw = 0;
        ASSERT_TRUE(f.RawValue(i, false, raw));
        EXPECT_EQ(raw, int64_t(i + 1));
    }
}

TEST(RtdsDataInfo, NoRawValueForCharUnknownTypeMissingArrayOrSlotOutside)
{
    // Passed to each call below and checked at the end: a false return must leave the output
    // untouched.
    int64_t raw = 77;
    EXPECT_FALSE(Field(RTDS_TYPE_CHAR, 2, {'a', 'b'}).RawValue(0, false, raw));
    EXPECT_FALSE(Field(8, 1, {1}).RawValue(0, false, raw));
    EXPECT_FALSE(Field(RTDS_TYPE_UINT8, 1, {}).RawValue(0, false, raw));
    // Slot 1 would need bytes 2 and 3, but the array ends at byte 2.
    EXPECT_FALSE(Field(RTDS_TYPE_UINT16, 2, {1, 2, 3}).RawValue(1, false, raw));  // half a slot
    EXPECT_EQ(raw, 77);
}

// 41000 * 0.001 - 40 = 1. Adding the offset before multiplying would give 40.96 instead.
TEST(RtdsDataInfo, ScaledIsRawTimesFactorPlusOffset)
{
    RTDSDATAINFO f{};
    f.factor = 0.001;
    f.offset = -40;
    EXPECT_DOUBLE_EQ(f.Scaled(41000), 1.0);
    f.factor = 2;
    f.offset = 0.5;
    EXPECT_DOUBLE_EQ(f.Scaled(-3), -5.5);
}

}  // namespace
