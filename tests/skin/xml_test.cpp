// The window description reader: structure, attributes, entities, every error message, encodings, limits.
// Window-free: runs natively and under Wine.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "skinui/xmlmanager.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

// Only builds a name and creates nothing, so a test can also use it for a file that must not
// exist. The process id keeps parallel runs apart, and the counter keeps calls within one run
// apart even when the tag repeats.
std::string TempPath(const char* tag)
{
    static int counter = 0;
    char name[128];
#ifdef _WIN32
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    // GetTempPathA returns the directory with its trailing backslash, so the format puts no
    // separator between it and the file name.
    snprintf(name, sizeof name, "%sxmltest_%lu_%d_%s.xml", dir, GetCurrentProcessId(), ++counter, tag);
#else
    snprintf(name, sizeof name, "/tmp/xmltest_%d_%d_%s.xml", (int)getpid(), ++counter, tag);
#endif
    return name;
}

// A file that is removed again when the test ends.
struct TempFile {
    explicit TempFile(const std::string& content, const char* tag = "f") : path(TempPath(tag))
    {
        // Binary mode writes the bytes as given. Text mode on Windows would turn each \n into two
        // bytes and upset the tests that depend on exact sizes or encodings. A failed open goes
        // unreported here and shows up when the test loads the path.
        FILE* f = fopen(path.c_str(), "wb");
        if (f) {
            fwrite(content.data(), 1, content.size(), f);
            fclose(f);
        }
    }
    ~TempFile() { remove(path.c_str()); }
    std::string path;
};

// Returns a std::string so that EXPECT_EQ compares the characters and not two pointers. The reader
// cuts messages to the buffer, so one longer than 99 characters would arrive shortened.
std::string Error(const CXmlDocument& doc)
{
    char buffer[100];
    doc.GetLastErrorMessage(buffer, sizeof buffer);
    return buffer;
}

TEST(XmlTest, ElementsInDocumentOrderAndSelfClosingTags)
{
    CXmlDocument doc;
    ASSERT_TRUE(doc.LoadFromString("<?xml version=\"1.0\"?>\n<!-- skin -->\n"
                                   "<Window size=\"400,300\">\n"
                                   "  <Font name=\"a\" size=\"12\"/>\n"
                                   "  <!-- between -->\n"
                                   "  <String text=\"b\" />\n"
                                   "</Window>"));
    CXmlNode root = doc.GetRoot();
    ASSERT_TRUE(root.IsValid());
    EXPECT_STREQ(root.GetName(), "Window");
    EXPECT_FALSE(root.GetParent().IsValid());
    EXPECT_FALSE(root.HasSiblings());
    CXmlNode font = root.GetChild();
    ASSERT_TRUE(font.IsValid());
    EXPECT_STREQ(font.GetName(), "Font");
    // An element without text has an empty value, not a null one; null is what an invalid node
    // returns.
    EXPECT_STREQ(font.GetValue(), "");
    EXPECT_TRUE(font.HasSiblings());
    CXmlNode text = font.GetSibling();
    ASSERT_TRUE(text.IsValid());
    EXPECT_STREQ(text.GetName(), "String");
    EXPECT_STREQ(text.GetAttributeValue("text"), "b");
    EXPECT_FALSE(text.GetSibling().IsValid());
    EXPECT_STREQ(text.GetParent().GetName(), "Window");
    // The lookup by name passes over Font, the first child, to reach String. Index 0 then reads
    // the same attribute that was read by name above.
    EXPECT_STREQ(root.GetChild("String").GetAttributeValue(0), "b");
    EXPECT_FALSE(root.GetChild("Image").IsValid());
    EXPECT_STREQ(root.GetAttributeValue("size"), "400,300");
}

TEST(XmlTest, AttributesInOrderWithEntitiesDecoded)
{
    CXmlDocument doc;
    // Attributes five and six hold the edge cases: an unknown entity and an "&amp" without its
    // semicolon stay as written, while two adjacent entities are each decoded.
    ASSERT_TRUE(doc.LoadFromString("<a one=\"x &amp; y\" two=\"&lt;b&gt;\" three=\"q&quot;\" four=\"it&apos;s\" "
                                   "five=\"&copy; &amp\" six=\"&amp;&amp;\"/>"));
    CXmlNode a = doc.GetRoot();
    ASSERT_EQ(a.GetAttributeCount(), 6);
    const char* names[] = {"one", "two", "three", "four", "five", "six"};
    const char* values[] = {"x & y", "<b>", "q\"", "it's", "&copy; &amp", "&&"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_STREQ(a.GetAttributeName(i), names[i]) << i;
        EXPECT_STREQ(a.GetAttributeValue(i), values[i]) << i;
    }
    // Indexes past either end, like unknown names, give an empty string and not null.
    EXPECT_STREQ(a.GetAttributeName(6), "");
    EXPECT_STREQ(a.GetAttributeValue(-1), "");
    EXPECT_STREQ(a.GetAttributeValue("seven"), "");
    EXPECT_TRUE(a.HasAttribute("six"));
    EXPECT_FALSE(a.HasAttribute("Six"));  // names are case-sensitive

    // Four bytes hold three characters and the terminator, so "x & y" is cut to "x &". The call
    // still returns true: the result tells whether the attribute exists, not whether its value
    // fitted.
    char buffer[4];
    EXPECT_TRUE(a.GetAttributeValue("one", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "x &");
    EXPECT_FALSE(a.GetAttributeValue("none", buffer, sizeof buffer));
    EXPECT_TRUE(a.GetAttributeValue(1, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "<b>");
}

TEST(XmlTest, ElementDataIsDecodedAndEndsAtItsText)
{
    CXmlDocument doc;
    // Decoding shrinks the text of t from 21 characters to 10, so the value must end at the new
    // length. In u, text comes before a child element: the value stops at the child's tag and the
    // child is still read.
    ASSERT_TRUE(doc.LoadFromString("<r><t>a &lt; b &amp;&amp; c</t><u>x<v/></u></r>"));
    CXmlNode t = doc.GetRoot().GetChild("t");
    EXPECT_STREQ(t.GetValue(), "a < b && c");  // no blanks left where decoding shortened the text
    CXmlNode u = doc.GetRoot().GetChild("u");
    EXPECT_STREQ(u.GetValue(), "x");
    EXPECT_STREQ(u.GetChild().GetName(), "v");
}

struct ErrorCase {
    const char* text;
    const char* message;
    const char* location;  // start of the text where the reader stopped, or null to skip the check
};

TEST(XmlTest, EveryParseErrorHasItsMessageAndLeavesNoElements)
{
    // Text is accepted before the first child but not after one, hence the second case. For a
    // wrong closing tag the location is the first character that does not fit: "</bb>" against an
    // open b matches one b and stops at the second. The three cases without a location are those
    // where the input runs out.
    const ErrorCase cases[] = {
        {"hello", "Expected start tag", "hello"},
        {"<a><b/>text</a>", "Expected start tag", "text</a>"},
        {"<abc", "Error parsing element name", nullptr},
        {"<a/x>", "Expected start-tag closing", "/x>"},
        {"<r><a><b>text", "Expected end-tag start", nullptr},
        {"<a></b>", "Unmatched closing tag", "b>"},
        {"<a></a x>", "Unmatched closing tag", "x>"},
        {"<a><b></bb></a>", "Unmatched closing tag", "b></a>"},
        {"<a x>", "Error while parsing attributes", ">"},
        {"<a x='1'/>", "Expected attribute value", "'1'/>"},
        {"<a x=\"1", "Error while parsing attribute string", nullptr},
    };
    for (const ErrorCase& c : cases) {
        CXmlDocument doc;
        EXPECT_FALSE(doc.LoadFromString(c.text)) << c.text;
        EXPECT_EQ(Error(doc), c.message) << c.text;
        if (c.location) {
            // Larger than any location in the table, so these are compared whole; cutting has its
            // own test.
            char location[50];
            doc.GetLastErrorLocation(location, sizeof location);
            EXPECT_STREQ(location, c.location) << c.text;
        }
        EXPECT_FALSE(doc.IsValid()) << c.text;
        EXPECT_FALSE(doc.GetRoot().IsValid()) << c.text;
        // An invalid node has a null name but an attribute count of 0, so a loop over its
        // attributes simply does not run.
        EXPECT_EQ(doc.GetRoot().GetName(), nullptr);
        EXPECT_EQ(doc.GetRoot().GetAttributeCount(), 0);
    }
}

TEST(XmlTest, ErrorTextsAreCutToTheirBuffers)
{
    CXmlDocument doc;
    // The first z already fails as a start tag, so the location is all 200 characters, cut to 49
    // and a terminator. The 7-byte message buffer likewise keeps six characters of "Expected start
    // tag".
    const std::string tail(200, 'z');
    EXPECT_FALSE(doc.LoadFromString(tail.c_str()));
    char location[50];
    doc.GetLastErrorLocation(location, sizeof location);
    EXPECT_EQ(std::string(location), std::string(49, 'z'));
    char small[7];
    doc.GetLastErrorMessage(small, sizeof small);
    EXPECT_STREQ(small, "Expect");
}

TEST(XmlTest, CommentsInstructionsAndAMissingRootEndTag)
{
    // One document takes all the loads below, each replacing the one before. The leniency about a
    // missing end tag is for the root only: "<r><a><b>text" is an error in the table above.
    CXmlDocument doc;
    ASSERT_TRUE(doc.LoadFromString("<Window><Font/>"));  // the root's end tag may be missing
    EXPECT_STREQ(doc.GetRoot().GetName(), "Window");
    EXPECT_STREQ(doc.GetRoot().GetChild().GetName(), "Font");

    ASSERT_TRUE(doc.LoadFromString("<Window>text"));
    EXPECT_STREQ(doc.GetRoot().GetName(), "Window");
    EXPECT_STREQ(doc.GetRoot().GetValue(), "text");

    // A "!" construct with no "->" hides the rest: no elements, an invalid root.
    ASSERT_TRUE(doc.LoadFromString("<!DOCTYPE x><Window/>"));
    // A successful load does not promise an element, so the root has to be checked as well as the
    // document.
    EXPECT_TRUE(doc.IsValid());
    EXPECT_FALSE(doc.GetRoot().IsValid());

    // An empty string loads without error, whereas an empty file is refused with "File is empty".
    ASSERT_TRUE(doc.LoadFromString(""));
    EXPECT_FALSE(doc.GetRoot().IsValid());
}

TEST(XmlTest, OnlyTheFirst64AttributesAreSeen)
{
    std::string text = "<a";
    // Writes k0 to k69. The load succeeds, k0 to k63 are kept, and the last six are dropped
    // without an error.
    for (int i = 0; i < 70; ++i)
        text += " k" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    text += "/>";
    CXmlDocument doc;
    ASSERT_TRUE(doc.LoadFromString(text.c_str()));
    CXmlNode a = doc.GetRoot();
    EXPECT_EQ(a.GetAttributeCount(), 64);
    EXPECT_STREQ(a.GetAttributeValue("k63"), "63");
    EXPECT_FALSE(a.HasAttribute("k64"));
}

TEST(XmlTest, DeepNestingDoesNotExhaustTheStack)
{
    // A reader that called itself for each level would need 200000 nested calls here. The text is
    // 1,400,000 characters, well below the file size limit, so depth is the only thing under
    // strain.
    const int depth = 200000;
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<e>";
    for (int i = 0; i < depth; ++i)
        text += "</e>";
    CXmlDocument doc;
    ASSERT_TRUE(doc.LoadFromString(text.c_str()));
    int levels = 0;
    for (CXmlNode n = doc.GetRoot(); n.IsValid(); n = n.GetChild())
        ++levels;
    EXPECT_EQ(levels, depth);
}

TEST(XmlTest, FileSizeLimitsAndMissingFiles)
{
    CXmlDocument doc;
    const std::string head = "<a>", foot = "</a>";
    // The blanks fill what the tags leave: 3 + 4194297 + 4 = 4194304 bytes. That size must load
    // and one byte more must fail, so the limit itself is allowed.
    std::string exact = head + std::string(CXmlDocument::kMaxFileSize - head.size() - foot.size(), ' ') + foot;
    ASSERT_EQ(exact.size(), 4194304u);
    {
        // The inner blocks remove each file before the next is written.
        TempFile file(exact, "exact");
        EXPECT_TRUE(doc.LoadFromFile(file.path.c_str(), CXmlDocument::EncodingAnsi)) << Error(doc);
        EXPECT_STREQ(doc.GetRoot().GetName(), "a");
    }
    {
        TempFile file(exact + " ", "large");
        EXPECT_FALSE(doc.LoadFromFile(file.path.c_str(), CXmlDocument::EncodingAnsi));
        EXPECT_EQ(Error(doc), "File too large");
        // A failed load also drops the document from the successful load before it.
        EXPECT_FALSE(doc.GetRoot().IsValid());
    }
    {
        TempFile file("", "empty");
        EXPECT_FALSE(doc.LoadFromFile(file.path.c_str(), CXmlDocument::EncodingUtf8));
        EXPECT_EQ(Error(doc), "File is empty");
    }
    EXPECT_FALSE(doc.LoadFromFile(TempPath("missing").c_str(), CXmlDocument::EncodingUtf8));
    EXPECT_EQ(Error(doc), "打开文件失败");
    EXPECT_FALSE(doc.LoadFromFile(nullptr, CXmlDocument::EncodingUtf8));
    EXPECT_EQ(Error(doc), "打开文件失败");
    {
        TempFile file("<Window><Image/></Window>", "ok");
        ASSERT_TRUE(doc.LoadFromFile(file.path.c_str(), CXmlDocument::EncodingUtf8));
        EXPECT_STREQ(doc.GetRoot().GetChild().GetName(), "Image");
        // A successful load clears the message left by the failures above.
        EXPECT_EQ(Error(doc), "");
    }
}

TEST(XmlTest, Utf8IsConvertedToTheAnsiCodePage)
{
    // "中文" in UTF-8 becomes D6 D0 CE C4 in GBK; a byte-order mark in front is no obstacle.
    const std::string utf8 = "<String text=\"\xE4\xB8\xAD\xE6\x96\x87\">\xE7\x94\xB5</String>";
    // Both runs expect the same result, so the mark must neither stop the reader nor end up in the
    // text.
    for (const std::string& bytes : {utf8, "\xEF\xBB\xBF" + utf8}) {
        CXmlDocument doc;
        ASSERT_TRUE(doc.LoadFromMemory(bytes.data(), bytes.size(), CXmlDocument::EncodingUtf8)) << Error(doc);
        EXPECT_STREQ(doc.GetRoot().GetAttributeValue("text"), "\xD6\xD0\xCE\xC4");
        EXPECT_STREQ(doc.GetRoot().GetValue(), "\xB5\xE7");  // 电
    }
    // As ANSI text the bytes are taken as they are.
    CXmlDocument doc;
    const std::string gbk = "<String text=\"\xD6\xD0\xCE\xC4\"/>";
    ASSERT_TRUE(doc.LoadFromMemory(gbk.data(), gbk.size(), CXmlDocument::EncodingAnsi));
    EXPECT_STREQ(doc.GetRoot().GetAttributeValue("text"), "\xD6\xD0\xCE\xC4");
}

TEST(XmlTest, Utf16NeedsAByteOrderMark)
{
    const char16_t text[] = u"<a t=\"\u4E2D\"/>";
    std::vector<unsigned char> little = {0xFF, 0xFE}, big = {0xFE, 0xFF};
    // The loop stops at the literal's terminator, which is not added. U+4E2D becomes 2D 4E in the
    // little-endian bytes and 4E 2D in the big-endian ones, and both must read as D6 D0.
    for (size_t i = 0; text[i]; ++i) {
        little.push_back(text[i] & 0xFF);
        little.push_back(text[i] >> 8);
        big.push_back(text[i] >> 8);
        big.push_back(text[i] & 0xFF);
    }
    for (const auto& bytes : {little, big}) {
        CXmlDocument doc;
        ASSERT_TRUE(doc.LoadFromMemory(bytes.data(), bytes.size(), CXmlDocument::EncodingUtf16)) << Error(doc);
        EXPECT_STREQ(doc.GetRoot().GetAttributeValue("t"), "\xD6\xD0");
    }
    CXmlDocument doc;
    // Skipping two bytes removes just the mark; without it the byte order is not guessed and the
    // load fails. A single byte is too short to hold a mark and fails too.
    EXPECT_FALSE(doc.LoadFromMemory(little.data() + 2, little.size() - 2, CXmlDocument::EncodingUtf16));
    EXPECT_EQ(Error(doc), "Could not read file");
    EXPECT_FALSE(doc.LoadFromMemory(little.data(), 1, CXmlDocument::EncodingUtf16));
}

TEST(XmlTest, AReloadReplacesTheDocumentAndNodesStayValues)
{
    CXmlDocument doc("<a x=\"1\"><b/></a>");
    // Both nodes are read before the reload, and the root is fetched again after it. Nothing here
    // relies on a node taken from the earlier content.
    CXmlNode a = doc.GetRoot();
    CXmlNode copy = a;
    EXPECT_STREQ(copy.GetAttributeValue("x"), "1");
    EXPECT_TRUE(a.HasChildren());
    ASSERT_TRUE(doc.LoadFromString("<c/>"));
    EXPECT_STREQ(doc.GetRoot().GetName(), "c");
    EXPECT_FALSE(doc.GetRoot().HasChildren());
    doc.Release();
    EXPECT_FALSE(doc.IsValid());
    EXPECT_FALSE(doc.GetRoot().IsValid());
    // A default node behaves like a failed lookup: its value is null, its children are invalid and
    // its attributes are empty strings. Lookups can therefore be chained, but a value needs a null
    // check.
    CXmlNode invalid;
    EXPECT_EQ(invalid.GetValue(), nullptr);
    EXPECT_FALSE(invalid.GetChild("x").IsValid());
    EXPECT_STREQ(invalid.GetAttributeValue("x"), "");
}

}  // namespace
