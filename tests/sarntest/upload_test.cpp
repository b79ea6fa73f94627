// The report upload's portable parts: the splitter, the remote tree with its name checks, and the
// decisions of the duplicate search; natively also the upload's refusals before any connection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "os/ansitext.h"
#include "SarnTest/reportupload.h"
#include "SarnTest/splitstring.h"
#include "SarnTest/uploadtree.h"

namespace {

using Pieces = std::vector<std::string>;

// Texts of the tests are UTF-8 (u8 literals); the system's texts are GBK.
std::string Gbk(const char* utf8)
{
    // The length is counted up to the terminating zero, which is not part of the converted text.
    return os::Utf8ToAnsi(utf8, std::char_traits<char>::length(utf8));
}

// A GBK character whose second byte is a backslash, and one whose second byte is 'c'.
const std::string kBackslashTrail = "\x81\x5C";
// A search by single bytes would find the letter c in this character, which the duplicate search
// must not do.
const std::string kLetterCTrail = "\xB0\x63";

// Empty pieces are kept, so the result has one piece more than there are delimiters in the text.
// Callers rely on this when they pick path parts by index.
TEST(SplitString, PiecesBetweenDelimiters)
{
    // -A--B has three dashes and gives four pieces, two of them empty. An empty text gives one
    // empty piece, and an empty delimiter leaves the text whole. A delimiter of two characters is
    // matched as a unit.
    const struct {
        const char* text;
        const char* delimiter;
        Pieces pieces;
    } cases[] = {
        {"ABC-123", "-", {"ABC", "123"}},
        {"-A--B", "-", {"", "A", "", "B"}},
        {"A-", "-", {"A", ""}},
        {"", "-", {""}},
        {"ABC", "-", {"ABC"}},
        {"x::y::", "::", {"x", "y", ""}},
        {"a:b", "", {"a:b"}},
        {".\\\\root\\day\\file.txt", "\\", {".", "", "root", "day", "file.txt"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitString(c.text, c.delimiter), c.pieces) << c.text << " at " << c.delimiter;
}

TEST(SplitString, BackslashInsideGbkCharacterDoesNotSplit)
{
    // Four real separators give five pieces. Splitting at the second byte of the character as well
    // would give six and cut the model name in two.
    const std::string model = "A" + kBackslashTrail + "B";
    EXPECT_EQ(SplitString(".\\\\r\\" + model + "\\f", "\\"), (Pieces{".", "", "r", model, "f"}));
}

TEST(SplitString, ProductionReportPathHasFivePieces)
{
    const std::string root = Gbk(u8"生产检测报告");
    // The name holds dashes and spaces but no backslash, so it stays one piece.
    const std::string file = Gbk(u8"ABC-123-20220121-12c- 7- 3-01-合格.txt");
    // The doubled backslash after the dot gives the empty second piece. That puts the root at
    // index 2, the day at 3 and the file at 4, the layout that Build is given below.
    EXPECT_EQ(SplitString(".\\\\" + root + "\\2022-01-21\\" + file, "\\"),
              (Pieces{".", "", root, "2022-01-21", file}));
}

TEST(UploadTree, ProductionReportOfModelAbc123)
{
    const std::string root = Gbk(u8"生产检测报告");
    CUploadTree tree;
    // The first two dash fields of the model become nested folders, with piece 2 of the path below
    // them. The error text is printed if the build fails.
    ASSERT_TRUE(tree.Build("ABC-123", {".", "", root, "2022-01-21", "r.txt"}, "r.txt")) << tree.Error();
    // The day folder is not counted here; DayPath adds it below the third folder.
    ASSERT_EQ(tree.FolderCount(), 3u);
    EXPECT_EQ(tree.FolderPath("/", 0), "/ABC");
    EXPECT_EQ(tree.FolderPath("/", 1), "/ABC/123");
    EXPECT_EQ(tree.FolderPath("/", 2), "/ABC/123/" + root);
    EXPECT_EQ(tree.RunModePath("/"), "/ABC/123/" + root);
    EXPECT_EQ(tree.DayPath("/"), "/ABC/123/" + root + "/2022-01-21");
    EXPECT_EQ(tree.DayName(), "2022-01-21");
    EXPECT_EQ(tree.RemoteFile(), "r.txt");
}

TEST(UploadTree, ExtraModelFieldsAreNotFolders)
{
    CUploadTree tree;
    // The third field X2 is dropped, so models that differ only there share the same folders.
    ASSERT_TRUE(tree.Build("ABC-123-X2", {".", "", "R", "D", "f"}, "f"));
    EXPECT_EQ(tree.DayPath("/"), "/ABC/123/R/D");
}

// The tree stays below the login folder whatever that folder is.
TEST(UploadTree, FirstFolderJoinsLoginFolder)
{
    // Exactly one slash is put between the two parts, whether or not the login folder ends in one.
    // An empty login folder is treated as the root.
    EXPECT_EQ(CUploadTree::JoinLogin("/", "ABC"), "/ABC");
    EXPECT_EQ(CUploadTree::JoinLogin("/home/station", "ABC"), "/home/station/ABC");
    EXPECT_EQ(CUploadTree::JoinLogin("/home/station/", "ABC"), "/home/station/ABC");
    EXPECT_EQ(CUploadTree::JoinLogin("", "ABC"), "/ABC");
}

TEST(UploadTree, NamesThatLeaveTheTreeAreRefused)
{
    // Well-formed pieces, so a row that uses them is refused because of its model or its file
    // name.
    const Pieces good{".", "", "R", "2022-01-21", "f.txt"};
    // Each name has to be a single path part. Dots are refused even with spaces around them, and
    // so are slashes, colons, wildcards and empty names. A model without a second field has no
    // second folder. CR LF ends a command in FTP, so a name holding it would be cut into two
    // commands. The byte FF can't start a GBK character.
    const struct {
        std::string model;
        Pieces pieces;
        std::string file;
    } cases[] = {
        {"..-123", good, "f.txt"},
        {"ABC-..", good, "f.txt"},
        {"ABC-.", good, "f.txt"},
        {"ABC- . ", good, "f.txt"},
        {"A/B-123", good, "f.txt"},
        {"ABC-1/../../etc", good, "f.txt"},
        {"ABC-1:x", good, "f.txt"},
        {"ABC-12\r\nDELE x", good, "f.txt"},
        {"ABC-1*", good, "f.txt"},
        {"-123", good, "f.txt"},
        {"ABC", good, "f.txt"},
        {"ABC-123", {".", "", "..", "2022-01-21", "f.txt"}, "f.txt"},
        {"ABC-123", {".", "", "R", "..", "f.txt"}, "f.txt"},
        {"ABC-123", {".", "", "R", "a/b", "f.txt"}, "f.txt"},
        {"ABC-123", {".", "", "R", "", "f.txt"}, "f.txt"},
        {"ABC-123", good, ".."},
        {"ABC-123", good, "../f.txt"},
        {"ABC-123", good, "..\\f.txt"},
        {"ABC-123", good, "f\n.txt"},
        {"ABC-123", good, ""},
        {"ABC-123", {"f.txt"}, "f.txt"},
        {"ABC-123", good, "f\xFF.txt"},
    };
    for (const auto& c : cases) {
        CUploadTree tree;
        EXPECT_FALSE(tree.Build(c.model, c.pieces, c.file)) << c.model << " / " << c.file;
        // Every refusal must leave a reason behind for the caller to show.
        EXPECT_FALSE(tree.Error().empty());
    }
}

TEST(UploadTree, GbkNamesAreSafe)
{
    // The name ending in byte 5C is accepted, because that byte belongs to a GBK character; a
    // backslash of its own is refused above. Spaces and dashes are allowed too.
    for (const std::string& name : {Gbk(u8"生产检测报告"), Gbk(u8"出厂检测报告"), "A" + kBackslashTrail,
                                    Gbk(u8"ABC-123-20220121-12c- 7- 3-01-合格.txt")})
        EXPECT_TRUE(CUploadTree::IsSafeName(name)) << name;
}

TEST(DeviceIdText, ByRadix)
{
    // 300 is 1*256 + 2*16 + 12, so 12c: small letters, no prefix and no padding.
    EXPECT_EQ(DeviceIdText(300, "HEX"), "12c");
    EXPECT_EQ(DeviceIdText(300, "DEC"), "300");
    EXPECT_EQ(DeviceIdText(300, ""), "300");
    // Only the exact text HEX selects hexadecimal; anything else tried here gives decimal.
    EXPECT_EQ(DeviceIdText(300, "hex"), "300");
    // The ID is larger than a signed 32-bit number can hold, so it must be printed as unsigned; a
    // signed print would give a negative decimal.
    EXPECT_EQ(DeviceIdText(0xEFFFFFFFu, "HEX"), "efffffff");
    EXPECT_EQ(DeviceIdText(0xEFFFFFFFu, "DEC"), "4026531839");
}

TEST(DuplicateSearch, DayFoldersAreSafeFoldersOnly)
{
    // Each entry is a name and whether it is a folder.
    const std::vector<FtpEntry> entries{{"2022-01-20", true}, {"2022-01-21", true}, {"note.txt", false},
                                        {"..", true},         {".", true},          {"a:b", true}};
    // The file is dropped for its kind, the other three for their names. The remaining folders
    // keep their order.
    EXPECT_EQ(DayFolderNames(entries), (Pieces{"2022-01-20", "2022-01-21"}));
}

TEST(DuplicateSearch, AReportNameHoldingTheIdFieldExactly)
{
    // The ID stands between two dashes, and that is how the search recognises it.
    const std::string pass = Gbk(u8"ABC-123-20220121-12c- 7- 3-01-合格.txt");
    // Passed and failed reports both count, so the result at the end of the name makes no
    // difference.
    const std::string fail = Gbk(u8"ABC-123-20220121-12c- 7- 3-02-异常.txt");
    // A match needs a dash on both sides of the ID. That is why 300 is not found in 3001, 2c is
    // not found in 12c, and b-12c.txt does not match while b-12c-x.txt does. Which field it is
    // doesn't matter, so the date matches when it is given as the ID.
    const struct {
        std::vector<FtpEntry> entries;
        const char* id;
        bool duplicate;
    } cases[] = {
        {{{pass, false}}, "12c", true},
        {{{fail, false}}, "12c", true},
        {{{pass, false}}, "12d", false},
        {{{pass, false}}, "2c", false},                                       // the end of a longer ID
        {{{"ABC-123-20220121-3001- 7- 3-01.txt", false}}, "300", false},    // part of a longer number
        {{{"ABC-123-20220121-3001- 7- 3-01.txt", false}}, "3001", true},
        {{{pass, false}}, "2022", false},                                     // the date part of the name
        {{{pass, false}}, "20220121", true},                                  // a field all the same
        {{{"12c", true}}, "12c", false},                                      // folders do not count
        {{}, "12c", false},
        {{{"a.txt", false}, {"b-12c.txt", false}}, "12c", false},
        {{{"a.txt", false}, {"b-12c-x.txt", false}}, "12c", true},
        {{{"a-" + kLetterCTrail + "-x.txt", false}}, "c", false},  // "c" as the second byte of a GBK character
        {{{"a-" + kLetterCTrail + "-c-.txt", false}}, "c", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasDeviceIdFile(c.entries, c.id), c.duplicate) << c.id;
}

// Everything the upload said, in order.
struct Transcript {
    // Console text, report text and error text are kept apart, so a test can tell where a message
    // went.
    std::string console, report, shown;
    int delays = 0;
    // The callbacks hold a pointer to this object, so it must outlive the upload and must not be
    // moved meanwhile.
    UploadOutput Output()
    {
        UploadOutput out;
        out.print = [this](const char* t) { console += t; };
        // Colour changes are written into the console text as <4>, which keeps their place among
        // the messages.
        out.setColor = [this](int code) { console += "<" + std::to_string(code) + ">"; };
        out.report = [this](const char* t) { report += t; };
        out.showError = [this](const char* t) { shown += t; };
        // Counts the call without waiting, so the tests don't sleep.
        out.delayMs = [this](uint32_t) { ++delays; };
        return out;
    }
};

TEST(UploadReports, UnsafeNamesAreRefusedBeforeConnecting)
{
    UploadSettings settings;
    settings.server = "127.0.0.1";
    settings.port = 1;
    settings.userName = "u";
    settings.password = "secret-word";
    // The first dash field is ../x, which has a slash and so can't be a folder name.
    settings.model = "../x-1";
    Transcript t;
    EXPECT_FALSE(UploadReports(".\\\\R\\D\\f.txt", "f.txt", {".", "", "R", "D", "f.txt"}, 1, settings, t.Output()));
    EXPECT_TRUE(t.shown.empty());  // no connection was tried
    EXPECT_NE(t.console.find("<4>"), std::string::npos);
    // The failure is told twice, on the console and, with an indent, in the report.
    EXPECT_NE(t.console.find("\n测试报告上传失败\n"), std::string::npos);
    EXPECT_NE(t.report.find("         测试报告上传失败\n"), std::string::npos);
    // A word that appears nowhere else, so finding it would mean the password had been printed.
    EXPECT_EQ(t.console.find("secret-word"), std::string::npos);
}

TEST(UploadReports, ControlCharactersInTheSettingsAreNotSent)
{
    UploadSettings settings;
    settings.server = "127.0.0.1";
    settings.port = 1;
    // CR LF would end the FTP command that carries the user name and start another one.
    settings.userName = "u\r\nDELE x";
    settings.password = "p";
    // A model with two plain fields, so the name checks pass and the settings are what stops the
    // upload.
    settings.model = "A-1";
    Transcript t;
    EXPECT_FALSE(UploadReports(".\\\\R\\D\\f.txt", "f.txt", {".", "", "R", "D", "f.txt"}, 1, settings, t.Output()));
    // Here the reason goes to showError, unlike in the refusal of a name, which leaves it empty.
    EXPECT_EQ(t.shown, "FTP settings contain control characters");
    EXPECT_NE(t.console.find("\n连接服务器失败\n"), std::string::npos);
    // The report is compared whole: it gets this one line and not the general upload failure of
    // the test above.
    EXPECT_EQ(t.report, "         连接服务器失败\n");
}

}  // namespace
