// The decoding of item reads: values cut from the items as the parse configuration lays them out (kept in
// reverse slot order within an item), and the text export with its number formats.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "pelloran/tools/rtdsdecoder.h"
#include "tests/flashhistory/fixedtimezone.h"
#include "tests/shell/shelltest.h"

namespace {

// A field as it stands after decoding, with the raw bytes of its values in `slot`. A value of
// three bytes still gets a slot of four, as the UINT32 cases with size 3 show.
RTDSDATAINFO Field(uint32_t type, uint16_t size, double factor, double offset, std::vector<uint8_t> slot)
{
    RTDSDATAINFO f{};
    f.type = type;
    f.size = size;
    f.factor = factor;
    f.offset = offset;
    f.step = 1;
    f.values = std::move(slot);
    return f;
}

TEST(RtdsDecoderFormat, ValuesAreWrittenByTypeAndFactor)
{
    // The result is taken in the field's own type: 0 with offset -1 wraps to 255 in a UINT8. With
    // factor 1.5 the value 3 becomes 4.5 and is written as 4, while the factors below 1 keep their
    // decimals: 0x0CE4 is 3300, and times 0.001 gives 3.3. Byte order decides between 0x010203 =
    // 66051 and 0x030201 = 197121.
    struct Case { RTDSDATAINFO field; bool little; const char* text; } cases[] = {
        {Field(RTDS_TYPE_UINT8, 1, 1, -1, {0}), false, "255\t"},
        {Field(RTDS_TYPE_UINT8, 1, 1.5, 0, {3}), false, "4\t"},
        {Field(RTDS_TYPE_INT8, 1, 1, -40, {10}), false, "-30\t"},
        {Field(RTDS_TYPE_INT8, 1, 0.5, 0, {0xFF}), false, "-0.5\t"},
        {Field(RTDS_TYPE_INT16, 2, 0.1, 0, {0xFF, 0xFF}), false, "-0.1\t"},
        {Field(RTDS_TYPE_INT16, 2, 1, 0, {0xFF, 0xFF}), false, "-1\t"},
        {Field(RTDS_TYPE_UINT16, 2, 0.001, 0, {0x0C, 0xE4}), false, "3.3\t"},
        {Field(RTDS_TYPE_UINT16, 2, 0.001, 0, {0xE4, 0x0C}), true, "3.3\t"},
        {Field(RTDS_TYPE_UINT16, 2, 1, 0, {0x12, 0x34}), true, "13330\t"},
        {Field(RTDS_TYPE_UINT32, 3, 1, 0, {0x01, 0x02, 0x03, 0}), false, "66051\t"},
        {Field(RTDS_TYPE_UINT32, 3, 1, 0, {0x01, 0x02, 0x03, 0}), true, "197121\t"},
        {Field(RTDS_TYPE_UINT32, 4, 1, 0, {0xFF, 0xFF, 0xFF, 0xFF}), false, "4294967295\t"},
        {Field(RTDS_TYPE_INT32, 4, 1, 0, {0xFF, 0xFF, 0xFF, 0xFE}), false, "-2\t"},
        {Field(RTDS_TYPE_INT32, 4, 0.01, 0, {0, 0, 0x30, 0x39}), false, "123.45\t"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CRtdsDecoder::FormatValue(c.field, 0, c.little), c.text) << c.text;
    // TYPE_CHAR: its bytes as they are, zeros included, whatever the factor.
    RTDSDATAINFO chars = Field(RTDS_TYPE_CHAR, 4, 0.1, 5, {'A', 0, 'b', '\n'});
    // The length is given because the text contains a zero byte, at which a plain literal would
    // end.
    EXPECT_EQ(CRtdsDecoder::FormatValue(chars, 0, false), std::string("A\0b\n\t", 5));
}

// Loads a configuration, decodes items with it and returns the exported text. The decoded values
// stay in m_config and the times in m_times, where a test can inspect them afterwards.
class RtdsDecoderTest : public ::testing::Test {
protected:
    void Load(const std::string& text)
    {
        shelltest::WriteText(m_folder.File("cfg.txt"), text);
        ASSERT_TRUE(m_config.Load(m_folder.File("cfg.txt").c_str()));
    }
    // Decode has to run first, as WriteText prints the values it left in the configuration. The
    // file is opened in binary so that the line ends reach the comparison unchanged, and closed
    // before it is read back.
    std::string Text(const std::vector<uint8_t>& items, uint32_t itemLength)
    {
        const uint32_t count = uint32_t(items.size() / itemLength);
        EXPECT_TRUE(CRtdsDecoder::Decode(m_config, 0, items.data(), count, itemLength, m_times));
        FILE* out = fopen(m_folder.File("out.txt").c_str(), "wb");
        CRtdsDecoder::WriteText(out, m_config, 0, items.data(), count, itemLength, m_times);
        fclose(out);
        std::vector<uint8_t> bytes = shelltest::ReadBytes(m_folder.File("out.txt"));
        return std::string(bytes.begin(), bytes.end());
    }
    historytest::FixedTimeZone m_zone;
    shelltest::TempFolder m_folder;
    CRtdsParseConfig m_config;
    std::vector<uint32_t> m_times;
};

TEST_F(RtdsDecoderTest, AStepOfTwoFillsTicksZeroAndTwoWithTheLastValueOfTheItemOnTickZero)
{
    Load(";RTDS_APP:A,1,4,\n@a,TYPE_UINT8,1,1,0,1,\n@b,TYPE_UINT8,1,1,0,2,\n@end\n");
    // Tick 0: a=10 b=20; tick 1: a=11; tick 2: a=12 b=22; tick 3: a=13.
    std::vector<uint8_t> item = {0xFC, 0, 0, 0x65, 0x53, 0xF1, 0x00, 10, 20, 11, 12, 22, 13};
    // Line n prints slot n of a; b, with step 2, prints slot n / 2 on even lines and an empty
    // column on odd ones. As the slots run backwards, the first line pairs 13 with 22, the last
    // value of each. All four lines carry the item's single time.
    std::string text = Text(item, 13);
    EXPECT_EQ(text,
              "时间\ta\tb\t\r\n"
              "2023/11/15-06:13:20\t13\t22\t\r\n"
              "2023/11/15-06:13:20\t12\t\t\r\n"
              "2023/11/15-06:13:20\t11\t20\t\r\n"
              "2023/11/15-06:13:20\t10\t\t\r\n");
    // The slots hold the values in reverse order within the item.
    EXPECT_EQ(m_config.Fields()[0].values, (std::vector<uint8_t>{13, 12, 11, 10}));
    EXPECT_EQ(m_config.Fields()[1].values, (std::vector<uint8_t>{22, 20}));
    EXPECT_EQ(m_times, std::vector<uint32_t>{0x6553F100});
}

TEST_F(RtdsDecoderTest, InvalidItemsGiveNoLinesAndLeaveTheLastSlotsZero)
{
    Load(";RTDS_APP:A,1,1,\n@a,TYPE_UINT16,2,1,0,1,\n@end\n");
    // The first byte tells the items apart: 0xFC is valid, 0x00 is not. The valid item's value,
    // 0x0102 = 258, moves up into the first slot, and the slot left over stays zero. Time 0 is
    // accepted and shows as 08:00 at UTC+8.
    std::vector<uint8_t> items = {
        0x00, 0, 0, 0, 0, 0, 1, 0x00, 0x05,  // invalid
        0xFC, 0, 0, 0, 0, 0, 0, 0x01, 0x02,  // time 0
    };
    std::string text = Text(items, 9);
    EXPECT_EQ(text, "时间\ta\t\r\n1970/01/01-08:00:00\t258\t\r\n");
    EXPECT_EQ(m_config.Fields()[0].values, (std::vector<uint8_t>{0x01, 0x02, 0, 0}));
    EXPECT_EQ(m_times, (std::vector<uint32_t>{0, 0}));
}

TEST_F(RtdsDecoderTest, ARangeWithoutAValidItemWritesTheHeaderOnly)
{
    Load(";RTDS_APP:A,1,2,\n@x,TYPE_INT8,1,1,0,1,\n@y,TYPE_CHAR,3,1,0,2,\n@end\n");
    // Seven bytes of head, x and y on tick 0 and x alone on tick 1 make 12 bytes. Filled with
    // 0x11, no item starts with 0xFC.
    EXPECT_EQ(Text(std::vector<uint8_t>(3 * 12, 0x11), 12), "时间\tx\ty\t\r\n");
}

TEST_F(RtdsDecoderTest, LittleEndianTimesAndValues)
{
    Load("#define LITTLE_ENDIAN\n;RTDS_APP:A,1,1,\n@v,TYPE_UINT32,3,1,0,1,\n@end\n");
    // The define applies to the item's time as well as to its values.
    std::vector<uint8_t> item = {0xFC, 0, 0, 0x00, 0xF1, 0x53, 0x65, 0x01, 0x02, 0x03};
    EXPECT_EQ(Text(item, 10), "时间\tv\t\r\n2023/11/15-06:13:20\t197121\t\r\n");
}

TEST_F(RtdsDecoderTest, ALayoutLongerThanTheItemLeavesZerosAndReadsNothingOutside)
{
    Load(";RTDS_APP:A,1,2,\n@v,TYPE_UINT32,4,1,0,1,\n@end\n");  // needs 15 bytes
    std::vector<uint8_t> items = {0xFC, 0, 0, 0, 0, 0, 1, 0, 0, 0, 7};  // 11 bytes: the first value only
    Text(items, 11);
    // Two ticks of four bytes after the seven of the head need 15. The second value would lie at
    // bytes 11 to 14, past the item, so its slot stays zero. It is the first slot because of the
    // reversed order, and the 7 that was read stands in the second.
    EXPECT_EQ(m_config.Fields()[0].values, (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0, 7}));
}

TEST_F(RtdsDecoderTest, TheTextFileIsNamedAfterTheLocalTime)
{
    struct tm now = {};
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 1 mean February 2024.
    now.tm_year = 124;
    now.tm_mon = 1;
    now.tm_mday = 3;
    now.tm_hour = 4;
    now.tm_min = 5;
    now.tm_sec = 6;
    EXPECT_EQ(CRtdsDecoder::TextFileName(now), "RTDS-20240203-040506.txt");
}

}  // namespace
