// CString: formatting, GBK bytes, searching and editing that respect double-byte characters.
#include <gtest/gtest.h>

#include <string>

#include "framework/framework.h"
#include "tests/framework/testresource.h"

namespace {

// Writes each byte as two upper-case digits with spaces between, so a failed comparison shows the
// bytes themselves and not text in some code page.
std::string Hex(const CString& s)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (int i = 0; i < s.GetLength(); ++i) {
        // Without the cast a signed char such as 0xD6 would be negative and index before the
        // digits. As unsigned it gives 13 and 6, so "D6".
        const unsigned char c = (unsigned char)s[i];
        if (!out.empty())
            out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

TEST(CStringTest, LiteralsAreGbkAndRoundTripThroughUnicode)
{
    const CString text("中文");
    EXPECT_EQ(Hex(text), "D6 D0 CE C4");

    wchar_t wide[8] = {};
    // Code page 936 is GBK. With the flag, malformed bytes make the call fail instead of being
    // replaced. The length is passed explicitly, so the terminator is not counted: 4 bytes give 2
    // wide characters.
    ASSERT_EQ(::MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, text, text.GetLength(), wide, 8), 2);
    EXPECT_EQ(wide[0], 0x4E2D);
    EXPECT_EQ(wide[1], 0x6587);

    char back[8] = {};
    // No terminator is written for an explicit length; the zeroed array supplies the one that
    // CString(back) needs.
    ASSERT_EQ(::WideCharToMultiByte(936, 0, wide, 2, back, sizeof back, NULL, NULL), 4);
    EXPECT_EQ(CString(back), text);
    // The process runs in the Chinese locale, so the ANSI window functions speak GBK too.
    EXPECT_EQ(::GetACP(), 936u);
}

TEST(CStringTest, WindowTextKeepsGbkBytes)
{
    HWND edit = ::CreateWindowExA(0, "EDIT", "", WS_POPUP, 0, 0, 100, 20, NULL, NULL, NULL, NULL);
    ASSERT_TRUE(edit);
    CWnd* wnd = CWnd::FromHandle(edit);
    wnd->SetWindowText("電池 運行 中文");
    CString read;
    wnd->GetWindowText(read);
    EXPECT_EQ(read, "電池 運行 中文");
    ::DestroyWindow(edit);
}

TEST(CStringTest, FormatTakesStringsAndNumbers)
{
    const CString name("电池");
    CString s;
    // %05.1f rounds 3.14159 to 3.1 and pads it with zeros to five characters, "003.1".
    s.Format("%s:%d:%05.1f:%X", name, 42, 3.14159, 0xBEEFu);  // a CString argument passes its text
    EXPECT_EQ(s, "电池:42:003.1:BEEF");
    s.AppendFormat(" %s", (LPCSTR)name);
    EXPECT_EQ(s, "电池:42:003.1:BEEF 电池");

    CString longText(CString('x', 1000));
    s.Format("[%s]", longText);
    EXPECT_EQ(s.GetLength(), 1002);
    EXPECT_EQ(s.Right(2), "x]");

    s.Format(IDS_TEST_FORMAT, 3, "缺少逗号");  // the format from a string resource
    EXPECT_EQ(s, "第3行：缺少逗号");
}

TEST(CStringTest, LoadStringReadsResourcesAsGbk)
{
    CString s;
    ASSERT_TRUE(s.LoadString(IDS_TEST_CHINESE));
    EXPECT_EQ(s, "中文字符串");
    EXPECT_EQ(CString(MAKEINTRESOURCEA(IDS_TEST_CHINESE)), "中文字符串");
    // A failed load must also clear the string, which still holds the text of the successful load
    // above.
    EXPECT_FALSE(s.LoadString(9999));
    EXPECT_TRUE(s.IsEmpty());
}

// "運" is DF 5C, "東" 96 7C, "說" D5 66, "碼" B4 61, "關" EA 50: their trail bytes are '\\', '|', 'f', 'a', 'P'.
TEST(CStringTest, SearchingSkipsTrailBytes)
{
    const CString path("D:\\數據\\運行.txt");
    EXPECT_EQ(path.Find('\\'), 2);
    // Positions count bytes: "D:\" fills 0 to 2, the two characters after it 3 to 6, the second
    // backslash is at 7 and 運 takes 8 and 9.
    EXPECT_EQ(path.ReverseFind('\\'), 7);  // not the trail byte of 運 at 9
    EXPECT_EQ(CString("運").Find('\\'), -1);
    // The bytes are 96 7C 7C. The 7C at 1 belongs to the character, so the real bar is at 2.
    EXPECT_EQ(CString("東|").Find('|'), 2);
    EXPECT_EQ(CString("說f").Find('f'), 2);
    EXPECT_EQ(CString("說f").Find("f"), 2);
    EXPECT_EQ(CString("a說f").Find("f", 1), 3);
    EXPECT_EQ(CString("運\\").FindOneOf("\\/"), 2);
    // Starting at 1 lands inside the first character, so the next whole match begins at byte 4.
    EXPECT_EQ(CString("中文中文").Find("中文", 1), 4);
    EXPECT_EQ(CString("abc").Find("", 1), 1);
    EXPECT_EQ(CString("abc").Find('z'), -1);
}

// One input with its three expected results. Trail bytes that look like letters must stay:
// upper-casing 碼 (B4 61) byte by byte would give B4 41, a different character.
struct EditCase {
    const char* input;
    const char* upper;
    const char* lower;
    const char* reversed;
};

TEST(CStringTest, CaseAndReverseKeepDoubleByteCharacters)
{
    const EditCase cases[] = {
        {"碼a說B", "碼A說B", "碼a說b", "B說a碼"},
        {"關P", "關P", "關p", "P關"},
        {"abc", "ABC", "abc", "cba"},
        {"", "", "", ""},
    };
    for (const EditCase& c : cases) {
        CString s(c.input);
        // Each call works on its own copy, because these methods edit the string in place.
        EXPECT_EQ(CString(s).MakeUpper(), c.upper) << c.input;
        EXPECT_EQ(CString(s).MakeLower(), c.lower) << c.input;
        EXPECT_EQ(CString(s).MakeReverse(), c.reversed) << c.input;
    }
    EXPECT_EQ(CString("碼").CompareNoCase("碼"), 0);
    EXPECT_EQ(CString("ABC").CompareNoCase("abc"), 0);
    EXPECT_EQ(CString("說f").CompareNoCase("說F"), 0);
}

TEST(CStringTest, ReplaceRemoveAndTrimWorkOnWholeCharacters)
{
    CString s("運\\行\\");
    EXPECT_EQ(s.Replace('\\', '/'), 2);
    EXPECT_EQ(s, "運/行/");

    s = "東||東";
    // The text holds four 7C bytes, but two of them are trail bytes of 東, so only two are
    // replaced. The replacement is two bytes long, so the string also has to grow.
    EXPECT_EQ(s.Replace("|", "，"), 2);
    EXPECT_EQ(s, "東，，東");
    EXPECT_EQ(s.Replace("，", ""), 2);
    EXPECT_EQ(s, "東東");

    s = "運a\\b";
    EXPECT_EQ(s.Remove('\\'), 1);
    EXPECT_EQ(s, "運ab");

    s = "  運\\  ";
    EXPECT_EQ(s.Trim(), "運\\");
    s = "\\\\運";
    EXPECT_EQ(s.TrimLeft('\\'), "運");
    s = "運";
    EXPECT_EQ(s.TrimRight('\\'), "運");  // the trail byte is not a backslash to trim
    s = "，，数据，";
    // The full-width comma is one trim character of two bytes; matching its bytes singly could cut
    // into a neighbouring character.
    EXPECT_EQ(s.Trim("，"), "数据");
}

TEST(CStringTest, SubstringsClampToTheText)
{
    const CString s("abcdef");
    EXPECT_EQ(s.Mid(2), "cdef");
    EXPECT_EQ(s.Mid(2, 3), "cde");
    EXPECT_EQ(s.Mid(4, 100), "ef");
    EXPECT_EQ(s.Mid(10), "");
    // A negative start counts as 0 and the count stays 2, so the result is "ab".
    EXPECT_EQ(s.Mid(-3, 2), "ab");
    EXPECT_EQ(s.Left(0), "");
    EXPECT_EQ(s.Left(100), "abcdef");
    EXPECT_EQ(s.Right(2), "ef");
    EXPECT_EQ(s.Right(-1), "");
    EXPECT_EQ(s.SpanIncluding("abc"), "abc");
    EXPECT_EQ(s.SpanExcluding("d"), "abc");
    EXPECT_EQ(CString("中文").Left(2), "中");
}

TEST(CStringTest, TokenizeSplitsAtAnyDelimiter)
{
    const CString line("@ID, 0x18FF，運行,,end");
    int pos = 0;
    std::string parts;
    // Tokenize moves pos on and makes it negative once no token is left, so pos is tested and not
    // the token. The empty field between the two commas is skipped, while the space before 0x18FF
    // is kept.
    for (CString token = line.Tokenize(",，", pos); pos >= 0; token = line.Tokenize(",，", pos))
        parts += std::string("[") + (LPCSTR)token + "]";
    EXPECT_EQ(parts, "[@ID][ 0x18FF][運行][end]");
}

TEST(CStringTest, InsertDeleteAndComparisons)
{
    CString s("ac");
    EXPECT_EQ(s.Insert(1, 'b'), 3);
    // An index past the end appends. The result is the new length in bytes: 3 plus 2 for the
    // double-byte character.
    EXPECT_EQ(s.Insert(100, "文"), 5);
    EXPECT_EQ(s, "abc文");
    EXPECT_EQ(s.Delete(0, 2), 3);
    EXPECT_EQ(s, "c文");
    EXPECT_EQ(s.Delete(10), 3);

    EXPECT_TRUE(CString("a") < CString("b"));
    EXPECT_TRUE("abc" == CString("abc"));
    EXPECT_TRUE(CString("abc") != "abd");
    EXPECT_GT(CString("中").Compare("a"), 0);  // bytes compare unsigned, as strcmp does
    EXPECT_EQ(CString("x") + "y" + 'z', "xyz");
    EXPECT_EQ(CString(static_cast<LPCSTR>(nullptr)), "");
}

TEST(CStringTest, BufferAccessSetsTheLength)
{
    CString s("abc");
    char* buffer = s.GetBuffer(10);
    // Eight bytes and the terminator fit into the 10 requested. ReleaseBuffer without an argument
    // then takes the length up to that terminator.
    strcpy(buffer, "电池数据");
    s.ReleaseBuffer();
    EXPECT_EQ(s, "电池数据");
    EXPECT_EQ(s.GetLength(), 8);

    buffer = s.GetBuffer(0);
    EXPECT_EQ(buffer[0], s[0]);  // keeps the text
    s.ReleaseBuffer(2);
    EXPECT_EQ(s, "电");

    // Grows the string from 2 to 3 bytes and keeps the first two; the new third byte is filled by
    // hand.
    buffer = s.GetBufferSetLength(3);
    buffer[2] = 'x';
    s.ReleaseBuffer(3);
    EXPECT_EQ(s, "电x");
}

}  // namespace
