// Parameter buttons (write, read back, success or failure) and parameter rules.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "os/messagesink.h"
#include "pelloran/engine/commonfunc.h"
#include "tests/engine/testutil.h"

using namespace enginetest;

namespace {

// Both SEND channels start as DISABLE, so a sendEnable of 1 seen in a test was set by Press, and a
// 0 after that by ApplyButtonConfig. Read only supplies rb_v, the signal compared with the
// requested value.
std::string ButtonConfig()
{
    return ChannelLine("Write", "00000100", 1, "00000000", "SEND", 100, "S", "L", "DISABLE") +
           SignalLine("set_v", "UINT16", "", 16) + "@end\r\n" +
           ChannelLine("Trig", "00000101", 1, "00000000", "SEND", 100, "S", "L", "DISABLE") +
           SignalLine("trig", "UINT8", "", 8) + "@end\r\n" +
           ChannelLine("Read", "00000102", 1, "00000000", "RECV", 100, "S") + SignalLine("rb_v", "UINT16", "", 16) +
           "@end\r\n";
}

// ButtonConfigList is global, so it is emptied before and after a test; a button left behind would
// be processed by the next test's ApplyButtonConfig too.
class Buttons : public ::testing::Test {
protected:
    Buttons() : e(ButtonConfig()) { ButtonConfigList.clear(); }
    ~Buttons() override { ButtonConfigList.clear(); }

    // What a page does when the button is pressed.
    BUTTONCONFIGINFO& Press(uint8_t retryLimit, const char* value)
    {
        BUTTONCONFIGINFO b;
        b.pageName = "Main";
        b.writeSignal = "set_v";
        b.readBackSignal = "rb_v";
        b.writeChannel = "Write";
        b.triggerChannel = "Trig";
        b.triggerSignal = "trig";
        b.retryLimit = retryLimit;
        ButtonConfigList.push_back(b);
        // Refers to the element in the list, not to the local b, so a test sees the counters that
        // ApplyButtonConfig changes and can still edit the button before the first pass.
        BUTTONCONFIGINFO& r = ButtonConfigList.back();
        theCommonFunc.SetSignalFromText(&e.m, "set_v", value);
        // The value must differ from 0, because ExpectFinished takes 0 as proof that the trigger
        // was cleared.
        theCommonFunc.SetRaw(&e.m, "trig", 0x5A);
        theCommonFunc.SetChannelSendEnable(&e.m, "Write", 1);
        theCommonFunc.SetChannelSendEnable(&e.m, "Trig", 1);
        r.pending = 1;
        r.retryCount = 0;
        return r;
    }
    // Success and failure must leave the same state, with the retry count back at 0 and both
    // channels no longer sending.
    void ExpectFinished(const BUTTONCONFIGINFO& b)
    {
        EXPECT_EQ(0, b.pending);
        EXPECT_EQ(0, b.retryCount);
        EXPECT_EQ(0u, e.Sig("trig").value);
        EXPECT_EQ(0, e.Ch("Write").sendEnable);
        EXPECT_EQ(0, e.Ch("Trig").sendEnable);
    }
    Engine e;
    os::RecordingSink sink;
};

TEST_F(Buttons, ConfirmedAtTheFirstPass)
{
    BUTTONCONFIGINFO& b = Press(10, "321");
    // Sets the read-back value in the signal record itself, so no frame has to be received.
    e.m.signals[e.m.FindSignal("rb_v")].value = 321;
    theCommonFunc.ApplyButtonConfig(&e.m);
    ASSERT_EQ(1u, sink.Messages().size());
    EXPECT_EQ("set_v Set Succeed", sink.Messages()[0].text);
    EXPECT_EQ(CCommonFunc::MessageCaption(), sink.Messages()[0].caption);
    ExpectFinished(b);
    theCommonFunc.ApplyButtonConfig(&e.m);
    EXPECT_EQ(1u, sink.Messages().size()) << "reported once";
}

// With limit 3 the passes leave retryCount at 1, 2 and 3 without a message; the fourth finds the
// limit used up and reports the failure.
TEST_F(Buttons, FailsOnThePassAfterItsRetryLimit)
{
    BUTTONCONFIGINFO& b = Press(3, "321");
    for (int pass = 1; pass <= 3; ++pass) {
        theCommonFunc.ApplyButtonConfig(&e.m);
        EXPECT_EQ(0u, sink.Messages().size());
        EXPECT_EQ(pass, b.retryCount);
        EXPECT_EQ(1, e.Ch("Write").sendEnable) << "still sending while waiting";
    }
    theCommonFunc.ApplyButtonConfig(&e.m);
    ASSERT_EQ(1u, sink.Messages().size());
    EXPECT_EQ("set_v Set Failed", sink.Messages()[0].text);
    ExpectFinished(b);
}

// The limit is checked before the values: count 0 has already reached limit 0, so the first pass
// fails. The requested value is 0, which a read-back signal starting at zero would match if the
// comparison came first.
TEST_F(Buttons, RetryLimitZeroFailsWithoutComparing)
{
    BUTTONCONFIGINFO& b = Press(0, "0");
    theCommonFunc.ApplyButtonConfig(&e.m);
    ASSERT_EQ(1u, sink.Messages().size());
    EXPECT_EQ("set_v Set Failed", sink.Messages()[0].text);
    ExpectFinished(b);
}

TEST_F(Buttons, UnknownReadBackSignalEndsInFailure)
{
    // Limit 1 gives one waiting pass and then the failure; a read-back name that is not found
    // counts as no match. ExpectFinished is not used because the button no longer names Trig, the
    // channel Press enabled.
    BUTTONCONFIGINFO& b = Press(1, "7");
    b.readBackSignal = "nowhere";
    b.triggerChannel = "no channel";
    theCommonFunc.ApplyButtonConfig(&e.m);
    theCommonFunc.ApplyButtonConfig(&e.m);
    ASSERT_EQ(1u, sink.Messages().size());
    EXPECT_EQ("set_v Set Failed", sink.Messages()[0].text);
}

TEST_F(Buttons, CountByPageName)
{
    Press(1, "1");
    Press(1, "2");
    // Page names are compared with case, so this edit leaves one button on each of two pages.
    ButtonConfigList[1].pageName = "main";
    EXPECT_EQ(1, theCommonFunc.CountButtonConfig("Main"));
    EXPECT_EQ(1, theCommonFunc.CountButtonConfig("main"));
    EXPECT_EQ(0, theCommonFunc.CountButtonConfig("Other"));
}

PARARULEINFO Rule(const char* name, int rule, int32_t s, uint32_t u, const char* text = "")
{
    PARARULEINFO r;
    // Zeroing first and copying one byte less than the field keeps a NUL at the end of both texts.
    memset(&r, 0, sizeof r);
    strncpy(r.dataName, name, sizeof r.dataName - 1);
    r.rule = rule;
    r.signedValue = s;
    r.unsignedValue = u;
    strncpy(r.stringValue, text, sizeof r.stringValue - 1);
    return r;
}

SignalRecord Signal(const char* name, uint32_t type)
{
    SignalRecord g;
    memset(&g, 0, sizeof g);
    strcpy(g.name, name);
    g.dataType = type;
    return g;
}

class Rules : public ::testing::Test {
protected:
    ~Rules() override { ParameterRuleList.clear(); }
};

TEST_F(Rules, EachOperator)
{
    struct Case {
        uint32_t type;
        int rule;
        int32_t s;
        uint32_t u;
        const char* limitText;
        const char* text;
        int broken;
    };
    // Rules 0 to 5 are >, <, ==, >=, <= and !=. Signed types compare with s, unsigned types with
    // u, and texts compare their length with u: "1234567" passes < 8, "12345678" does not. Rule 6
    // wants the limit inside the text, 7 the text inside the limit, 8 equal and 9 different texts.
    // Text rules on number types and the unknown rule 10 count as kept. UINT8 "-1" passes > 0
    // because it is taken as unsigned.
    const Case cases[] = {
        {DATATYPE_INT16, 0, 10, 0, "", "11", 0},       {DATATYPE_INT16, 0, 10, 0, "", "10", 1},
        {DATATYPE_INT16, 1, 10, 0, "", "9", 0},        {DATATYPE_INT16, 1, 10, 0, "", "10", 1},
        {DATATYPE_INT16, 2, -3, 0, "", "-3", 0},       {DATATYPE_INT16, 2, -3, 0, "", "3", 1},
        {DATATYPE_INT8, 3, -3, 0, "", "-3", 0},        {DATATYPE_INT8, 3, -3, 0, "", "-4", 1},
        {DATATYPE_INT16, 4, 100, 0, "", "100", 0},     {DATATYPE_INT16, 4, 100, 0, "", "101", 1},
        {DATATYPE_INT16, 4, 100, 0, "", "-5", 0},      {DATATYPE_INT32, 5, 7, 0, "", "8", 0},
        {DATATYPE_INT32, 5, 7, 0, "", "7", 1},         {DATATYPE_UINT8, 0, 0, 0, "", "-1", 0},
        {DATATYPE_UINT16, 1, 0, 50, "", "49", 0},      {DATATYPE_UINT16, 1, 0, 50, "", "50", 1},
        {DATATYPE_UINT32, 3, 0, 50, "", "x", 1},       {DATATYPE_UINT32, 4, 0, 10, "", "99999999999", 1},
        {DATATYPE_STR, 1, 0, 8, "", "1234567", 0},     {DATATYPE_STR, 1, 0, 8, "", "12345678", 1},
        {DATATYPE_PCHAR, 2, 0, 2, "", "ab", 0},        {DATATYPE_STR, 6, 0, 0, "cd", "abcdef", 0},
        {DATATYPE_STR, 6, 0, 0, "cd", "xyz", 1},       {DATATYPE_STR, 7, 0, 0, "abcdef", "cd", 0},
        {DATATYPE_STR, 7, 0, 0, "abcdef", "zz", 1},    {DATATYPE_STR, 8, 0, 0, "same", "same", 0},
        {DATATYPE_STR, 8, 0, 0, "same", "Same", 1},    {DATATYPE_STR, 9, 0, 0, "same", "other", 0},
        {DATATYPE_STR, 9, 0, 0, "same", "same", 1},    {DATATYPE_INT16, 8, 0, 0, "x", "y", 0},
        {DATATYPE_UINT8, 6, 0, 0, "x", "y", 0},        {DATATYPE_INT16, 10, 0, 0, "", "5", 0},
    };
    for (const Case& c : cases) {
        ParameterRuleList.clear();
        ParameterRuleList.push_back(Rule("sig", c.rule, c.s, c.u, c.limitText));
        SignalRecord g = Signal("sig", c.type);
        EXPECT_EQ(c.broken, theCommonFunc.EvaluateRules(&g, c.type, c.text))
            << "type " << c.type << " rule " << c.rule << " text " << c.text;
    }
}

TEST_F(Rules, RulesOfOtherSignalsAndTheOrderOfTwoRules)
{
    SignalRecord g = Signal("sig", DATATYPE_INT16);
    EXPECT_EQ(0, theCommonFunc.EvaluateRules(&g, DATATYPE_INT16, "5")) << "no rule";
    // The value 5 would break this rule if it applied to sig, so the 0 below shows that rules are
    // picked by signal name. The next two rules together allow 1 to 9.
    ParameterRuleList.push_back(Rule("other", RULE_LESS, 0, 0));
    ParameterRuleList.push_back(Rule("sig", RULE_GREATER, 0, 0));
    ParameterRuleList.push_back(Rule("sig", RULE_LESS, 10, 0));
    EXPECT_EQ(0, theCommonFunc.EvaluateRules(&g, DATATYPE_INT16, "5"));
    EXPECT_EQ(1, theCommonFunc.EvaluateRules(&g, DATATYPE_INT16, "-1")) << "first rule broken";
    EXPECT_EQ(1, theCommonFunc.EvaluateRules(&g, DATATYPE_INT16, "10")) << "second rule broken";
    EXPECT_EQ(&ParaRuleList, &ParameterRuleList) << "one list under both names";
}

TEST_F(Rules, LoadFromTheRuleFile)
{
    TempDir dir;
    // LoadRules looks for RecordPara under the current directory, so the test moves into a folder
    // of its own.
    CurrentDir cwd(dir.Path());
    ParameterRuleList.push_back(Rule("kept", RULE_LESS, 0, 0));
    theCommonFunc.LoadRules();
    ASSERT_EQ(1u, ParameterRuleList.size()) << "no file: the list stays";

    theCommonFunc.EnsureDirectory("RecordPara");
    PARARULEINFO r = Rule("volt", RULE_LESS_EQUAL, 100, 0);
    // The file is a plain run of PARARULEINFO records in their memory layout, so a change to that
    // struct changes the file format.
    std::string bytes((const char*)&r, sizeof r);
    bytes += std::string(12, 'x');  // a piece shorter than a record at the end is dropped
    WriteFile("RecordPara/pararuleinfo", bytes);
    std::filesystem::permissions("RecordPara/pararuleinfo", std::filesystem::perms::owner_read |
                                                                std::filesystem::perms::group_read |
                                                                std::filesystem::perms::others_read);
    // A successful load replaces the list: the rule "kept" is gone afterwards.
    theCommonFunc.LoadRules();
    ASSERT_EQ(1u, ParameterRuleList.size()) << "a read-only file still gives its rules";
    EXPECT_STREQ("volt", ParameterRuleList.front().dataName);
    EXPECT_EQ(100, ParameterRuleList.front().signedValue);
    // Gives write permission back before the folder goes, since some systems refuse to delete a
    // read-only file.
    std::filesystem::permissions("RecordPara/pararuleinfo", std::filesystem::perms::owner_all);
}

}  // namespace
