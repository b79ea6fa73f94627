// Unicode to ANSI (GBK) text: the same results natively and under Wine.
#include <gtest/gtest.h>

#include <string>

#include "os/ansitext.h"

namespace {

TEST(AnsiTextTest, Utf8BecomesGbk)
{
    struct Case {
        std::string utf8;
        std::string ansi;
    } const cases[] = {
        {"plain ascii", "plain ascii"},
        {"\xE4\xB8\xAD\xE6\x96\x87", "\xD6\xD0\xCE\xC4"},                    // 中文
        {"a\xEF\xBC\x8C" "b", "a\xA3\xAC" "b"},                              // full-width comma
        {std::string("x\0y", 3), std::string("x\0y", 3)},                    // NULs are characters too
        {"\xFF" "a", "?a"},                                                  // not UTF-8
        {"\xE4\xB8" "a", "?a"},                                              // cut short
        {"\xC0\x80", "??"},                                                  // overlong
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(os::Utf8ToAnsi(c.utf8.data(), c.utf8.size()), c.ansi) << c.utf8;
    EXPECT_EQ(os::Utf8ToAnsi(nullptr, 4), "");
}

TEST(AnsiTextTest, CharactersGbkLacksBecomeQuestionMarks)
{
    const std::string text = os::Utf8ToAnsi("\xE0\xB8\x81|\xD7\x90", 6);  // Thai ko kai, Hebrew alef
    ASSERT_NE(text.find('|'), std::string::npos);
    EXPECT_EQ(text.find_first_not_of("?|"), std::string::npos) << text;
    EXPECT_EQ(text.back(), '?');
}

TEST(AnsiTextTest, Utf16BecomesGbk)
{
    const uint16_t chinese[] = {0x4E2D, 0x6587, 'A'};
    EXPECT_EQ(os::Utf16ToAnsi(chinese, 3), "\xD6\xD0\xCE\xC4" "A");
    const uint16_t lone[] = {0xD800, 'B'};  // a lone surrogate
    const std::string text = os::Utf16ToAnsi(lone, 2);
    EXPECT_EQ(text.back(), 'B');
    EXPECT_EQ(text.find_first_not_of("?B"), std::string::npos);
    EXPECT_EQ(os::Utf16ToAnsi(nullptr, 0), "");
}

}  // namespace
