// Parameter buttons of one device window: the "@按钮" lines, this window's ids, a press and the
// one-second checks that end it.
#include <gtest/gtest.h>

#include <cstdint>

#include "os/messagesink.h"
#include "pelloran/devicewindow/parameterbuttons.h"
#include "pelloran/engine/commonfunc.h"
#include "tests/engine/testutil.h"

using namespace enginetest;

namespace {

// Write and Read share one layout, an 8-bit signal followed by a 16-bit one with factor 0.1, so a
// typed 2 stands for raw 20 in set_v and is compared with raw 20 in rb_v.
std::string Table()
{
    return ChannelLine("Write", "00000100", 1, "00000000", "SEND", 100, "S", "L", "DISABLE") +
           SignalLine("other", "UINT8", "", 8) + SignalLine("set_v", "UINT16", "", 16, "0", "0.1") + "@end\r\n" +
           ChannelLine("Trig", "00000101", 1, "00000000", "SEND", 100, "S", "L", "DISABLE") +
           SignalLine("trig", "UINT8", "", 8) + "@end\r\n" +
           ChannelLine("Read", "00000102", 1, "00000000", "RECV", 100, "S") + SignalLine("other_rb", "UINT8", "", 8) +
           SignalLine("rb_v", "UINT16", "", 16, "0", "0.1") + "@end\r\n";
}

class Buttons : public ::testing::Test {
protected:
    Buttons() : e(Table()) { path = e.dir.File("ButtonConfig.txt"); }
    // Goes through a real file because the parser takes a path; its messages end up in sink, where
    // a test can count them.
    void Load(const std::string& text)
    {
        WriteFile(path, text);
        buttons.Load(path.c_str());
    }
    Engine e;
    std::string path;
    CParameterButtons buttons;
    os::RecordingSink sink;
};

TEST_F(Buttons, ALineFillsEveryField)
{
    // The second line separates its tag from the page name with the two bytes \xA3\xAC instead of
    // a comma. It has exactly ten separators, the fewest a line may have.
    Load("// buttons\r\n@按钮,主界面,10-20-100-30,120-20-80,设定,set_v,Write,rb_v,Read,3,Trig,trig,300,extra,\r\n"
         "@按钮\xA3\xAC显示1,1-2-3-4,5-6-7-8,b,set_v,Write,rb_v,Read,,\r\n");
    ASSERT_EQ(2u, buttons.Records.size());
    const BUTTONCONFIGINFO& a = buttons.Records[0];
    EXPECT_EQ("主界面", a.pageName);
    // The file gives left-top-width-height while the record keeps the corners: 10 + 100 = 110 and
    // 20 + 30 = 50. The edit rectangle below has only three numbers, so its height counts as 0 and
    // its bottom equals its top, 20.
    EXPECT_EQ((std::vector<int>{10, 20, 110, 50}), std::vector<int>(a.buttonRect, a.buttonRect + 4));
    EXPECT_EQ((std::vector<int>{120, 20, 200, 20}), std::vector<int>(a.editRect, a.editRect + 4));
    EXPECT_EQ("设定", a.caption);
    EXPECT_EQ("set_v", a.writeSignal);
    EXPECT_EQ("Write", a.writeChannel);
    EXPECT_EQ("rb_v", a.readBackSignal);
    EXPECT_EQ("Read", a.readChannel);
    EXPECT_EQ(3, a.retryLimit);
    EXPECT_EQ("Trig", a.triggerChannel);
    EXPECT_EQ("trig", a.triggerSignal);
    // The trigger value is kept as one byte: 300 becomes 44.
    EXPECT_EQ(300u & 0xFF, a.triggerValue);
    const BUTTONCONFIGINFO& b = buttons.Records[1];
    EXPECT_EQ("显示1", b.pageName);
    EXPECT_EQ(0, b.retryLimit);
    EXPECT_EQ("", b.triggerChannel);
    EXPECT_EQ(2, buttons.Count("主界面") + buttons.Count("显示1"));
    EXPECT_TRUE(sink.Messages().empty());
}

TEST_F(Buttons, ARectangleWhoseCornerDoesNotFitAnIntStopsAtTheLimit)
{
    Load("@按钮,p,2000000000-2000000000-2000000000-5,1-1-1-1,a,set_v,Write,rb_v,Read,1,\r\n");
    ASSERT_EQ(1u, buttons.Records.size());
    // The right edge would be 4000000000 and is held at INT32_MAX, 2147483647, rather than
    // wrapping to a negative number; the bottom, 2000000000 + 5, still fits.
    EXPECT_EQ((std::vector<int>{2000000000, 2000000000, INT32_MAX, 2000000005}),
              std::vector<int>(buttons.Records[0].buttonRect, buttons.Records[0].buttonRect + 4));
}

TEST_F(Buttons, ALineWithFewerThanTenSeparatorsEndsTheReadingWithAMessage)
{
    Load("@按钮,p,1-1-1-1,1-1-1-1,a,set_v,Write,rb_v,Read,1,\r\n"
         "x\r\n"
         "@按钮,p,1-1-1-1,1-1-1-1,b,set_v,Write,rb_v,Read,\r\n"
         "@按钮,p,1-1-1-1,1-1-1-1,c,set_v,Write,rb_v,Read,1,\r\n");
    ASSERT_EQ(1u, buttons.Records.size());
    ASSERT_EQ(1u, sink.Messages().size());
    EXPECT_EQ("文件：" + path + "，第3行缺少一个逗号！", sink.Messages()[0].text);
}

TEST_F(Buttons, EachWindowCountsItsOwnIds)
{
    CParameterButtons other;
    uint32_t id, edit;
    // Buttons count up from 50000 and edit fields from 50500. The counters belong to the object,
    // so a second window starts at the same numbers.
    buttons.TakeIds(id, edit);
    EXPECT_EQ(50000u, id);
    EXPECT_EQ(50500u, edit);
    buttons.TakeIds(id, edit);
    EXPECT_EQ(50001u, id);
    other.TakeIds(id, edit);
    EXPECT_EQ(50000u, id);
    EXPECT_EQ(50500u, edit);
}

TEST_F(Buttons, APressWritesAndTheCheckEndsWithSuccessOrFailure)
{
    Load("@按钮,p,1-1-1-1,1-1-1-1,a,set_v,Write,rb_v,Read,2,Trig,trig,9,\r\n");
    BUTTONCONFIGINFO& b = buttons.Records[0];
    // Start finds the record by its button id, which a test without a real window has to set
    // itself; the unknown id 50001 is refused.
    b.buttonId = 50000;
    theCommonFunc.SetRaw(&e.m, "other_rb", 0x42);
    EXPECT_FALSE(buttons.Start(&e.m, 50001, "2"));
    ASSERT_TRUE(buttons.Start(&e.m, 50000, "2"));
    EXPECT_EQ(1, e.Ch("Read").sendEnable);
    EXPECT_EQ(1, e.Ch("Write").sendEnable);
    EXPECT_EQ(1, e.Ch("Trig").sendEnable);
    EXPECT_EQ(0x42u, e.Sig("other").value & 0xFF);  // the device's current values travel along
    // The typed "2" divided by the factor 0.1 gives raw 20.
    EXPECT_EQ(20u, e.Sig("set_v").value);
    EXPECT_EQ(9u, e.Sig("trig").value);
    EXPECT_EQ(1, b.pending);

    // With a retry limit of 2, two checks pass in silence while rb_v still differs from 20, and
    // the third reports the failure.
    std::vector<std::string> results;
    buttons.Check(&e.m, results);
    buttons.Check(&e.m, results);
    EXPECT_TRUE(results.empty());
    buttons.Check(&e.m, results);  // the retry limit reached: failed
    EXPECT_EQ((std::vector<std::string>{"set_v Set Failed"}), results);
    EXPECT_EQ(0, b.pending);
    // The end of a press stops the write and trigger channels and sets the trigger signal back to
    // 0, but the read channel stays enabled.
    EXPECT_EQ(0, e.Ch("Write").sendEnable);
    EXPECT_EQ(0, e.Ch("Trig").sendEnable);
    EXPECT_EQ(1, e.Ch("Read").sendEnable);
    EXPECT_EQ(0u, e.Sig("trig").value);

    results.clear();
    buttons.Start(&e.m, 50000, "2");
    // SetRaw bypasses the factor, so the read-back must be given as 20, not 2. The first check
    // then already ends the press.
    theCommonFunc.SetRaw(&e.m, "rb_v", 20);
    buttons.Check(&e.m, results);
    EXPECT_EQ((std::vector<std::string>{"set_v Set Succeed"}), results);
}

}  // namespace
