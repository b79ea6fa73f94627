// The window description builder: window settings, fonts, texts and images, the control factory, and
// drawing at anchored positions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skinui/builddialog.h"
#include "skinui/rendermanager.h"
#include "skinui/multiskinedit.h"
#include "skinui/skinbutton.h"
#include "skinui/skincombobox.h"
#include "skinui/skinedit.h"
#include "skinui/xmlmanager.h"
#include "tests/skin/skintest.h"

using namespace skintest;

namespace {

// Writes small XML descriptions to files, loads them into a builder and checks the fields, tables,
// child windows and pixels that come out. Load comes first and reads settings, texts, images and
// fonts; then CreateControls makes the child windows, or SetOwnerWindow supplies the client area
// for DrawImages and DrawStrings. A builder subclass counts unknown elements and adds two element
// names whose controls write to this shared log, which shows the order of creation and deletion.
// The fixture empties the log and opens a new owner window before each test. Fonts and pictures
// live in the shared render manager, so tests compare with earlier counts or restore what they
// changed.
std::vector<std::string> g_log;

// A control that records what the builder gives it.
class CRecorder : public CWnd, public ISkinControl {
public:
    // Logs before the window is made, so the log shows the attempt even if it fails. The builder
    // sees FALSE only in that case.
    BOOL Create(CWnd* parent) override
    {
        g_log.push_back("create");
        if (!CWnd::Create("STATIC", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), parent, 0))
            return FALSE;
        // Hands the window half of this object to the control interface half, once the window
        // exists.
        m_ownerWindow = this;
        return TRUE;
    }
    // Logs the raw pair, then passes it to the base class so that common attributes still take
    // effect; the transparency check further down depends on this.
    void SetAttribute(LPCSTR name, LPCSTR value) override
    {
        g_log.push_back(std::string(name) + "=" + value);
        ISkinControl::SetAttribute(name, value);
    }
    // Only the element name is logged, so the log cannot tell two Item elements apart.
    void OnChildElement(CXmlNode* node) override { g_log.push_back(std::string("child ") + node->GetName()); }
    // The entry shows when the builder deletes a control it owns.
    ~CRecorder() override { g_log.push_back("deleted"); }
};

class CFailing : public ISkinControl {
public:
    // Refuses creation without logging, so the destructor's entry is the only trace and shows that
    // the builder deletes a control it could not create.
    BOOL Create(CWnd*) override { return FALSE; }
    ~CFailing() override { g_log.push_back("failed deleted"); }
};

class CTestBuilder : public CBuildDialog {
public:
    int m_unknown = 0;
    // Counts the call and returns the base class's answer, so counting does not change how the
    // builder goes on.
    bool OnUnknownElement() override
    {
        ++m_unknown;
        return CBuildDialog::OnUnknownElement();
    }
    // The two test names are answered here and all others go to the real factory. The caller takes
    // over the new object, as the deletion entries in the log show.
    ISkinControl* CreateControlFor(LPCSTR element) override
    {
        if (strcmp(element, "Recorder") == 0)
            return new CRecorder;
        if (strcmp(element, "Failing") == 0)
            return new CFailing;
        return CBuildDialog::CreateControlFor(element);
    }
};

// A description file, UTF-8 as descriptions are.
struct Description : TempFile {
    explicit Description(const std::string& xml) : TempFile("description", ".xml", xml) {}
};

class BuildDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_log.clear();
        // A popup without border or caption has a client area as large as the window, so anchors
        // are worked out against 200 x 100. A fatal failure here keeps the test body from running.
        ASSERT_TRUE(m_owner.CreateEx(WS_EX_TOPMOST, NULL, "owner", WS_POPUP | WS_VISIBLE, kLeft, kTop, 200, 100, NULL,
                                     NULL));
    }
    // Builders are locals of the test bodies, so they and their controls are gone before the
    // parent window is destroyed.
    void TearDown() override { m_owner.DestroyWindow(); }
    CWnd m_owner;
};

TEST_F(BuildDialogTest, WindowSettingsFromTheRoot)
{
    // Resizing and default each appear twice. The test relies on the parser passing on both
    // occurrences in order, since the second default must still take effect.
    Description file(
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<Window size=\"640,480\" roundcorner=\"4,4\" mininfo=\"320,200\" maxinfo=\"800,0\" Resizing=\"true\" "
        "clip=\"true\" bkcolor=\"#F9F1EA\" default=\"true\" Resizing=\"false\" default=\"false\"/>");
    CTestBuilder builder;
    ASSERT_TRUE(builder.Load(file.path.c_str()));
    EXPECT_EQ(builder.m_size, CSize(640, 480));
    EXPECT_EQ(builder.m_roundCorner, CSize(4, 4));
    EXPECT_EQ(builder.m_minInfo, CSize(320, 200));
    EXPECT_EQ(builder.m_maxInfo, CSize(800, 0));
    EXPECT_TRUE(builder.m_resizing);  // "false" after "true" leaves it on
    EXPECT_TRUE(builder.m_clip);
    // The hex digits are the COLORREF number itself, whose low byte is red: F9 is blue, F1 green
    // and EA red.
    EXPECT_EQ(builder.m_backgroundColor, (COLORREF)0xF9F1EA);
    EXPECT_FALSE(builder.m_defaultFrame);  // "false" after "true" turns it off
}

TEST_F(BuildDialogTest, OtherRootsKeepTheirAttributesButGiveTheirChildren)
{
    // With a root other than Window the size and Resizing attributes are ignored, but the text and
    // the control below it are still read.
    Description file("<Panel size=\"640,480\" Resizing=\"true\"><String text=\"a\"/><Recorder/></Panel>");
    CTestBuilder builder;
    ASSERT_TRUE(builder.Load(file.path.c_str()));
    EXPECT_EQ(builder.m_size, CSize(0, 0));
    EXPECT_FALSE(builder.m_resizing);
    EXPECT_EQ(builder.GetStrings().size(), 1u);
    EXPECT_TRUE(builder.CreateControls(&m_owner));
    EXPECT_EQ(builder.GetControls().size(), 1u);
}

TEST_F(BuildDialogTest, MissingAndBrokenDescriptionsKeepTheDefaults)
{
    CTestBuilder builder;
    EXPECT_FALSE(builder.Load("no such description.xml"));
    EXPECT_FALSE(builder.Load(NULL));
    // The String element is never closed. The size stands before the error, yet none of it may
    // reach the builder.
    Description broken("<Window size=\"640,480\"><String></Window>");
    EXPECT_FALSE(builder.Load(broken.path.c_str()));
    EXPECT_EQ(builder.m_size, CSize(0, 0));
    // After a failed load there is nothing to build from, so this reports failure and makes no
    // control.
    EXPECT_FALSE(builder.CreateControls(&m_owner));
    EXPECT_TRUE(builder.GetControls().empty());
}

TEST_F(BuildDialogTest, ADescriptionBesideTheProgramIsFound)
{
    char name[64];
    // The process id keeps test programs running at the same time from sharing one file.
    snprintf(name, sizeof name, "skintest_%lu.xml", ::GetCurrentProcessId());
    const std::string path = ProgramDir() + "\\" + name;
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("<Window size=\"10,20\"/>", f);
    fclose(f);
    char previous[MAX_PATH], temp[MAX_PATH];
    ::GetCurrentDirectoryA(MAX_PATH, previous);
    ::GetTempPathA(MAX_PATH, temp);
    ::SetCurrentDirectoryA(temp);
    CTestBuilder builder;
    // The current directory is now the temp folder, so the bare name can only be found through the
    // program's folder. EXPECT is used so that a failure still reaches the lines that restore the
    // directory and delete the file.
    EXPECT_TRUE(builder.Load(name));
    EXPECT_EQ(builder.m_size, CSize(10, 20));
    ::SetCurrentDirectoryA(previous);
    ::DeleteFileA(path.c_str());
}

TEST_F(BuildDialogTest, TextsWithTheSameIdKeepTheFirst)
{
    // The first two texts have no id and both count as id 0, so the second is dropped and four of
    // the five remain.
    Description file(
        u8"<Window>"
        "<String text=\"一\" pos=\"0,0,1,2,3,4\"/>"
        "<String text=\"二\"/>"
        "<String id=\"5\" text=\"五\" font=\"2\" format=\"37\" color=\"#0000FF\" visible=\"false\"/>"
        "<String id=\"6\" visible=\"true\"/>"
        "<String id=\"7\" visible=\"0\"/>"
        "</Window>");
    CTestBuilder builder;
    ASSERT_TRUE(builder.Load(file.path.c_str()));
    ASSERT_EQ(builder.GetStrings().size(), 4u);
    const tagString* first = builder.FindString(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text, "一");
    EXPECT_EQ(first->format, (UINT)DT_SINGLELINE);
    // A position is two anchors followed by two points: 0 and 0, then (1, 2), then (3, 4).
    EXPECT_EQ(first->pos->point2, CPoint(3, 4));
    const tagString* five = builder.FindString(5);
    ASSERT_NE(five, nullptr);
    EXPECT_FALSE(five->visible);
    EXPECT_EQ(five->font, 2);
    EXPECT_EQ(five->format, 37u);
    EXPECT_EQ(five->color, RGB(255, 0, 0));
    EXPECT_TRUE(builder.FindString(6)->visible);
    EXPECT_TRUE(builder.FindString(7)->visible);  // only "false" hides
    // The lookup returns the record's own position pointer, not a copy.
    EXPECT_EQ(builder.GetStringPos(5), five->pos);
    // An unknown id gives a zeroed record instead of null, so the result can be read without a
    // check.
    EXPECT_EQ(builder.GetStringPos(99)->anchor1, 0);  // the shared empty record

    tagAnchorPos mine;
    // An id already in use is refused with -1. A new id returns its index, here 4 after the four
    // loaded texts.
    EXPECT_EQ(builder.AddString("x", 0, 0, 0, true, &mine, 5), -1);
    EXPECT_EQ(builder.AddString("x", 0, 0, 0, true, &mine, 8), 4);
}

TEST_F(BuildDialogTest, ImagesAreSharedPicturesWithTheirSettings)
{
    CRenderManager* render = CRenderManager::GetInstance();
    // The test takes its own reference first. The picture then outlives the builder, and the count
    // can be followed from 2 back to 1.
    CImageEx* held = render->GetImage("res\\Demo\\arrow.png");
    ASSERT_NE(held, nullptr);
    {
        // The second image with id 1 is dropped like a repeated text, and the path of image 2
        // names no picture, which leaves two records.
        Description file(
            "<Window>"
            "<Image id=\"1\" path=\"res\\Demo\\arrow.png\" alpha=\"300\" rotation=\"90\" mask=\"#00FF00\" type=\"2\"/>"
            "<Image id=\"1\" path=\"res\\Demo\\glow.png\"/>"
            "<Image id=\"2\" path=\"res\\none.png\" visible=\"false\"/>"
            "</Window>");
        CTestBuilder builder;
        ASSERT_TRUE(builder.Load(file.path.c_str()));
        ASSERT_EQ(builder.GetImages().size(), 2u);
        const tagImage* arrow = builder.FindImage(1);
        EXPECT_EQ(arrow->image, held);  // the same path shares the cached picture
        EXPECT_EQ(arrow->alpha, 44);  // the low 8 bits of 300
        // The alpha is written into the shared picture as well as the record, so other holders of
        // the picture see it too.
        EXPECT_EQ(held->GetAlpha(), 44);
        // The old height of 24 becomes the width, and the processed copy comes out one pixel
        // wider.
        EXPECT_EQ(held->GetProcessedCopy().GetWidth(), 25);  // 48 x 24 turned by 90 degrees
        EXPECT_EQ(arrow->mask, RGB(0, 255, 0));
        EXPECT_EQ(arrow->type, 2);
        EXPECT_EQ(render->GetRefCount(held), 2);
        const tagImage* missing = builder.FindImage(2);
        ASSERT_NE(missing, nullptr);  // kept, draws nothing
        EXPECT_EQ(missing->image, nullptr);
        EXPECT_FALSE(missing->visible);
    }
    EXPECT_EQ(render->GetRefCount(held), 1);  // the builder gave its reference back
    // Resets the 44 that loading left on the shared picture, while the test's reference still
    // keeps it alive.
    held->SetAlpha(255);
    render->ReleaseImage(held);
}

TEST_F(BuildDialogTest, FontsJoinTheSharedTable)
{
    CRenderManager* render = CRenderManager::GetInstance();
    // The font table is shared and may already hold fonts, so new entries are found relative to
    // this count.
    const int count = render->GetFontCount();
    HFONT before = render->GetDefaultFont();
    Description file(
        u8"<Window><Font name=\"宋体\" size=\"15\" bold=\"true\"/><Font/>"
        "<Font name=\"黑体\" size=\"13\" default=\"true\"/></Window>");
    CTestBuilder builder;
    ASSERT_TRUE(builder.Load(file.path.c_str()));
    // Three Font elements add only two entries: the one marked default replaces the default font
    // and does not join the table.
    ASSERT_EQ(render->GetFontCount(), count + 2);
    LOGFONTA font;
    ::GetObjectA(render->GetFont(count), sizeof font, &font);
    // A negative lfHeight asks for a character height rather than a cell height, so size 15 is
    // stored as -15.
    EXPECT_EQ(font.lfHeight, -15);
    ::GetObjectA(render->GetFont(count + 1), sizeof font, &font);
    EXPECT_EQ(font.lfHeight, -12);  // size 12 by default
    EXPECT_NE(render->GetDefaultFont(), before);
    ::GetObjectA(render->GetDefaultFont(), sizeof font, &font);
    EXPECT_EQ(font.lfHeight, -13);
    // The description changed the default font for the whole process; this sets a plain size 12
    // default again for later tests.
    render->CreateDefaultFont("宋体", 12, FALSE, FALSE, FALSE);
}

TEST_F(BuildDialogTest, ControlsAreMadeConfiguredAndOwned)
{
    Description file(
        u8"<Window>"
        "<Recorder pos=\"0,0,5,6,50,40\" text=\"甲\" trans=\"true\"><Item/><Item name=\"a\"/><Column w=\"1\"/></Recorder>"
        "<ComboBox/><MultiEdit/><Button/><Failing/><Font/>"
        "<Button pos=\"3,3,60,30,10,10\" type=\"check\" text=\"选项\"/>"
        "</Window>");
    {
        CTestBuilder builder;
        ASSERT_TRUE(builder.Load(file.path.c_str()));
        ASSERT_TRUE(builder.CreateControls(&m_owner));
        // The window is created before its attributes arrive, in document order, and children
        // follow. The two Item elements give a single entry. The failing control is deleted during
        // CreateControls, before any attribute reaches it.
        const std::vector<std::string> expected = {"create", "pos=0,0,5,6,50,40", "text=甲", "trans=true",
                                                   "child Item", "child Column", "failed deleted"};
        EXPECT_EQ(g_log, expected);
        // ComboBox and MultiEdit are no factory names ("ComBox", "MulitiEdit"); Font is none either.
        EXPECT_EQ(builder.m_unknown, 3);
        // The recorder and the two buttons remain, in document order; the failed control takes no
        // place in the list.
        ASSERT_EQ(builder.GetControls().size(), 3u);
        EXPECT_TRUE(builder.GetControls()[0]->IsTransparent());
        CSkinButton* check = dynamic_cast<CSkinButton*>(builder.GetControls()[2]);
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(check->GetParent(), &m_owner);
        EXPECT_EQ(check->GetButtonType(), CSkinButton::TypeCheck);
        // Anchor 3 measures from the right and bottom edges of 200 x 100: 200 - 60 = 140, 100 - 30
        // = 70, 200 - 10 = 190 and 100 - 10 = 90.
        EXPECT_EQ(check->GetAnchoredRect(200, 100), CRect(140, 70, 190, 90));
        // Clears the creation entries so that only what the builder's destructor causes is left to
        // compare.
        g_log.clear();
    }
    EXPECT_EQ(g_log, std::vector<std::string>{"deleted"});
}

TEST_F(BuildDialogTest, EditsAndComboBoxesAreMadeWithTheirAttributes)
{
    Description file(
        u8"<Window>"
        "<Edit id=\"11\" pos=\"0,0,5,5,120,30\" defaulttext=\"请输入\" passwordchar=\"*\" fontdefaultcolor=\"#0000FF\">"
        "<bknormalimg value=\"res\\Edit\\frameBorderEffect_normalDraw.png\" ninepart=\"3,3,3,3\"/></Edit>"
        "<MulitiEdit id=\"12\" text=\"第一行\"/>"
        "<ComBox id=\"13\" droplist=\"true\" defaulttext=\"选择\" arrowwidth=\"23\" pos=\"0,0,5,40,120,64\">"
        "<item text=\"乙\"/><item text=\"丙\"/><ListBox/></ComBox>"
        "</Window>");
    CTestBuilder builder;
    ASSERT_TRUE(builder.Load(file.path.c_str()));
    ASSERT_TRUE(builder.CreateControls(&m_owner));
    // Nested elements such as bknormalimg, item and ListBox belong to their control and are not
    // counted as unknown controls.
    EXPECT_EQ(builder.m_unknown, 0);
    ASSERT_EQ(builder.GetControls().size(), 3u);

    CSkinEdit* edit = dynamic_cast<CSkinEdit*>(builder.GetControls()[0]);
    ASSERT_NE(edit, nullptr);
    // Rules out the multi-line class, so Edit and MulitiEdit are shown to make different types.
    EXPECT_EQ(dynamic_cast<CMultiSkinEdit*>(edit), nullptr);
    EXPECT_EQ(edit->GetDlgCtrlID(), 11);
    EXPECT_EQ(edit->GetParent(), &m_owner);
    EXPECT_TRUE(edit->IsDefaultTextShown());  // at once
    CString text;
    edit->GetWindowText(text);
    // While the default text is shown it is the real window text, so reading the edit returns it.
    EXPECT_STREQ(text, "请输入");
    EXPECT_EQ(edit->SendMessage(EM_GETPASSWORDCHAR), 0);  // the default text is in clear
    EXPECT_EQ(edit->GetAnchoredRect(200, 100), CRect(5, 5, 120, 30));

    CMultiSkinEdit* multi = dynamic_cast<CMultiSkinEdit*>(builder.GetControls()[1]);
    ASSERT_NE(multi, nullptr);
    EXPECT_TRUE(multi->GetStyle() & ES_MULTILINE);
    multi->GetWindowText(text);
    EXPECT_STREQ(text, "第一行");

    CSkinComboBox* box = dynamic_cast<CSkinComboBox*>(builder.GetControls()[2]);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetDlgCtrlID(), 13);
    EXPECT_TRUE(box->GetEditWnd()->IsReadOnly());
    EXPECT_EQ(box->GetArrowWidth(), 23);
    // Only the two item children add entries; ListBox adds none.
    ASSERT_EQ(box->GetCount(), 2);
    box->GetLBText(0, text);
    // 丙 comes first although the description lists 乙 before it.
    EXPECT_STREQ(text, "丙");  // sorted
    box->GetWindowText(text);
    EXPECT_STREQ(text, "选择");
    EXPECT_EQ(box->GetAnchoredRect(200, 100).TopLeft(), CPoint(5, 40));
}

TEST_F(BuildDialogTest, TextsAndImagesAreDrawnAtTheirAnchors)
{
    Description file(
        u8"<Window>"
        "<Image id=\"1\" path=\"res\\Button\\button_blue_01.png\" pos=\"1,1,60,10,10,40\"/>"
        "<Image id=\"2\" path=\"res\\Button\\button_orange.png\" pos=\"0,0,0,0,20,20\" visible=\"false\"/>"
        "<String text=\"电池管理\" color=\"#0000FF\" pos=\"0,2,10,40,100,10\"/>"
        "<String id=\"2\" text=\"隐藏\" color=\"#00FF00\" pos=\"0,0,0,0,200,100\" visible=\"false\"/>"
        "</Window>");
    CTestBuilder builder;
    ASSERT_TRUE(builder.Load(file.path.c_str()));
    // Anchors are resolved against this window's client area, while the drawing itself goes to the
    // bitmap below.
    builder.SetOwnerWindow(m_owner.m_hWnd);  // client area 200 x 100
    Dib dib(200, 100, RGB(255, 255, 255));
    CDC* dc = CDC::FromHandle(dib.dc());
    builder.DrawImages(dc);
    builder.DrawStrings(dc);
    // The button face fills (140, 10) - (190, 40), stretched.
    EXPECT_EQ(Hex(dib.Pixel(139, 25)), Hex(RGB(255, 255, 255)));
    EXPECT_TRUE(Near(dib.Pixel(165, 25), RGB(67, 135, 210), 40)) << Hex(dib.Pixel(165, 25));
    // One row below the face, which ends at y = 40, the background must be untouched.
    EXPECT_EQ(Hex(dib.Pixel(165, 41)), Hex(RGB(255, 255, 255)));
    EXPECT_FALSE(dib.Contains(RGB(238, 123, 34), 30));  // the hidden orange image
    // Red text ink only inside (10, 40) - (100, 90); no green text.
    int inside = 0, outside = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            const COLORREF c = dib.Pixel(x, y);
            // The text colour #0000FF is red because the low byte is red. Pale edge pixels of
            // smoothed text pass neither limit and are not counted.
            if (Red(c) > 150 && Green(c) < 100 && Blue(c) < 100)
                (x >= 10 && x < 100 && y >= 40 && y < 90 ? inside : outside)++;
        }
    // Without a minimum of ink, a text that was never drawn would also pass the check for none
    // outside.
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
    EXPECT_FALSE(dib.Contains(RGB(0, 255, 0), 60));
}

TEST_F(BuildDialogTest, SharedPicturesDrawWithEachRecordsAlphaAndStayGrayWhenRotated)
{
    Description file(
        "<Window>"
        "<Image id=\"1\" path=\"res\\Button\\button_blue_01.png\" pos=\"0,0,0,0,80,30\"/>"
        "<Image id=\"2\" path=\"res\\Button\\button_blue_01.png\" alpha=\"64\" pos=\"0,0,100,0,180,30\"/>"
        "<Image id=\"3\" path=\"res\\Demo\\arrow.png\" rotation=\"90\" gray=\"true\" pos=\"0,0,0,40,48,88\"/>"
        "</Window>");
    CTestBuilder builder;
    ASSERT_TRUE(builder.Load(file.path.c_str()));
    builder.SetOwnerWindow(m_owner.m_hWnd);
    Dib dib(200, 100, RGB(255, 255, 255));
    CDC* dc = CDC::FromHandle(dib.dc());
    // A second paint also shows whether the alpha of image 2 stays behind on the picture it shares
    // with image 1.
    for (int paint = 0; paint < 2; ++paint) {  // every paint rebuilds the rotated copy
        // Without a fresh background the faded image would blend over its first drawing and come
        // out darker.
        dib.Fill(RGB(255, 255, 255));
        builder.DrawImages(dc);
    }
    const COLORREF opaque = dib.Pixel(40, 15), faded = dib.Pixel(140, 15);
    EXPECT_LT(Red(opaque), 120) << Hex(opaque);
    // Alpha 64 of 255 is about a quarter: a red of 67 over white becomes 255 - 188 * 64 / 255,
    // about 208.
    EXPECT_GT(Red(faded), 190) << Hex(faded) << " opaque " << Hex(opaque);  // a quarter over white

    int colored = 0, gray = 0;
    for (int y = 40; y < 88; ++y)
        for (int x = 0; x < 48; ++x) {
            const COLORREF c = dib.Pixel(x, y);
            // Pure white is taken as background, so only pixels the arrow touched are sorted into
            // gray or coloured.
            if (c == RGB(255, 255, 255))
                continue;
            (abs(Red(c) - Blue(c)) > 8 ? colored : gray)++;
        }
    // Shows that the arrow was drawn at all; otherwise zero coloured pixels would prove nothing.
    EXPECT_GT(gray, 50);
    EXPECT_EQ(colored, 0);
}

}  // namespace
