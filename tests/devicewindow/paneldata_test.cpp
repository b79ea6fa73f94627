// The panels' window-free parts: the vehicle-speed step with its guards, and the parameter rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "os/messagesink.h"
#include "pelloran/devicewindow/pararules.h"
#include "pelloran/devicewindow/vehiclespeed.h"
#include "pelloran/engine/commonfunc.h"
#include "tests/engine/testutil.h"

using namespace enginetest;

namespace {

// With torque 100 after 5 seconds these values give a traction of 100 * 10 * 1 * 0.9 / 0.3 = 3000,
// where 0.3 is half the wheel diameter, a rolling resistance of 1000 * 9.8 * 0.015 = 147, and an
// inertia term of 1000 * 1.05 / 5 = 210.
VehicleParaRecord Example()
{
    VehicleParaRecord r;
    const double p[13] = {1000, 0, 2, 0.6, 10, 1, 0.9, 0, 0.015, 0.3, 1.2, 9.8, 1.05};
    memcpy(r.Parameters, p, sizeof p);
    return r;
}

TEST(VehicleSpeed, TheExampleGivesThirteenPointTwoEightMetresASecond)
{
    VehicleParaRecord r = Example();
    CVehicleSpeed::Start(r);
    ASSERT_TRUE(CVehicleSpeed::Step(r, 5.0, 100.0));
    // The speed solves 0.36 v² + 210 v - 2853 = 0, where 0.36 is 0.5 * 1.2 * 0.3 * 2 and 2853 is
    // 3000 - 147. The positive root is about 13.283.
    EXPECT_NEAR(13.28, r.Speed, 0.005);
    // A step moves the old speed into PreviousSpeed before it stores the new one, so after the
    // first step this is the 0 from Start.
    EXPECT_EQ(0.0, r.PreviousSpeed);
    EXPECT_EQ(5.0, r.Time);
    EXPECT_EQ(100.0, r.Torque);
}

TEST(VehicleSpeed, StepsWithoutAUsableResultLeaveTheVariables)
{
    VehicleParaRecord r = Example();
    CVehicleSpeed::Start(r);
    ASSERT_TRUE(CVehicleSpeed::Step(r, 5.0, 100.0));
    const VehicleParaRecord before = r;
    // The inertia term divides by the time since the last step, so a step of zero or negative
    // length is refused before anything is stored.
    EXPECT_FALSE(CVehicleSpeed::Step(r, 5.0, 100.0));   // no time has passed
    EXPECT_FALSE(CVehicleSpeed::Step(r, 4.0, 100.0));   // time went back
    VehicleParaRecord noDrag = Example();
    noDrag.Parameters[9] = 0;                             // Cd 0: a = 0, the linear root
    CVehicleSpeed::Start(noDrag);
    ASSERT_TRUE(CVehicleSpeed::Step(noDrag, 5.0, 100.0));
    // Without drag the square term is gone and the usual formula would divide by 0. The linear
    // root is 2853 / 210, about 13.586.
    EXPECT_NEAR((3000.0 - 147.0) / 210.0, noDrag.Speed, 1e-9);
    VehicleParaRecord braking = Example();
    braking.Speed = 10;  // a big negative c would need a root below zero... and a negative one none
    braking.Parameters[7] = 80;  // steep grade against a weak motor: no real root
    braking.Parameters[0] = 1e6;
    const VehicleParaRecord held = braking;
    CVehicleSpeed::Step(braking, 5.0, 0.0);
    // The result of the step is left open here. What counts is that no NaN or infinity gets into
    // the variables, since the next step starts from them.
    for (double v : {braking.Speed, braking.Time, braking.PreviousSpeed, braking.PreviousTime, braking.Torque})
        EXPECT_TRUE(std::isfinite(v));
    VehicleParaRecord flat = Example();
    // The torque is divided by the wheel radius, so a diameter of 0 gives no usable force and the
    // step is refused.
    flat.Parameters[3] = 0;  // wheel diameter 0: no finite traction
    CVehicleSpeed::Start(flat);
    EXPECT_FALSE(CVehicleSpeed::Step(flat, 5.0, 100.0));
    EXPECT_EQ(0.0, flat.Speed);
    // r still has the speed of its one accepted step, so the two refused steps left it alone.
    EXPECT_EQ(before.Speed, r.Speed);
    (void)held;
    // A start begins the variables at 0 again.
    CVehicleSpeed::Start(r);
    EXPECT_EQ(0.0, r.Time);
    EXPECT_EQ(0.0, r.Speed);
    EXPECT_EQ(0.0, r.PreviousTime);
    EXPECT_EQ(0.0, r.PreviousSpeed);
    // A torque name of more than 55 bytes is refused.
    EXPECT_FALSE(r.SetTorqueName(std::string(56, 'x')));
    EXPECT_TRUE(r.SetTorqueName(std::string(55, 'x')));
}

std::vector<ParaDataName> Names()
{
    // The numbers are type codes: 3 is UINT16, 2 is INT8 and 0 is text, as ReadDataNames returns
    // them below. The last name has twelve characters, 24 bytes in GBK, and is over the limit of
    // 19.
    return {{"过压", 3}, {"温度", 2}, {"版本", 0}, {"长名字长名字长名字长名字", 1}};
}

TEST(ParaRules, AddRefusesUnknownAndTooLongInput)
{
    PARARULEINFO rule;
    std::string message;
    // 过 is only the beginning of 过压. A name has to match in full.
    EXPECT_FALSE(CParaRules::MakeRule(Names(), "过", 0, "1", false, rule, message));
    EXPECT_EQ("输入错误，该数据名称不在主配置文件中，请仔细核对。", message);
    // This name is in the list and passes the first check, so the message is the one about its
    // length.
    EXPECT_FALSE(CParaRules::MakeRule(Names(), "长名字长名字长名字长名字", 0, "1", false, rule, message));
    EXPECT_EQ("数据名称超过19个字节。", message);
    // -1 stands for no rule chosen. The flag after the value selects the English message.
    EXPECT_FALSE(CParaRules::MakeRule(Names(), "过压", -1, "1", true, rule, message));
    EXPECT_EQ("Please select rule.", message);
    EXPECT_FALSE(CParaRules::MakeRule(Names(), "版本", 8, std::string(52, 'v'), false, rule, message));
    EXPECT_TRUE(CParaRules::MakeRule(Names(), "版本", 8, std::string(51, 'v'), false, rule, message));
}

TEST(ParaRules, AddAndDeleteChangeTheListTheEngineChecks)
{
    // This is the engine's own global list, taken by reference, so a rule added here takes effect
    // in EvaluateRules. It is cleared before and after, because it outlives the test.
    std::list<PARARULEINFO>& rules = ParaRuleList;
    rules.clear();
    PARARULEINFO rule;
    std::string message;
    ASSERT_TRUE(CParaRules::MakeRule(Names(), "过压", 4, "3650", false, rule, message));
    rules.push_back(rule);
    rules.push_back(rule);  // the same rule twice
    ASSERT_TRUE(CParaRules::MakeRule(Names(), "版本", 6, "AB", false, rule, message));
    rules.push_back(rule);
    // The row number counts from 1 while the index passed in counts from 0. Rule 4 is less than or
    // equal, and rule 6 asks for a text that contains the value.
    EXPECT_EQ((std::vector<std::string>{"1", "过压", "小于等于", "3650"}), CParaRules::RowTexts(rules.front(), 0, false));
    EXPECT_EQ((std::vector<std::string>{"3", "版本", "String Include", "AB"}), CParaRules::RowTexts(rules.back(), 2, true));
    // The engine applies them: a UINT16 signal named 过压 refuses 3651, takes 3650; a text must hold AB.
    SignalRecord s = {};
    strcpy(s.name, "过压");
    // EvaluateRules returns 1 when a rule refuses the value and 0 when it may be set. The limit
    // itself is still accepted.
    EXPECT_EQ(1, theCommonFunc.EvaluateRules(&s, DATATYPE_UINT16, "3651"));
    EXPECT_EQ(0, theCommonFunc.EvaluateRules(&s, DATATYPE_UINT16, "3650"));
    SignalRecord text = {};
    strcpy(text.name, "版本");
    EXPECT_EQ(0, theCommonFunc.EvaluateRules(&text, DATATYPE_STR, "xxABxx"));
    EXPECT_EQ(1, theCommonFunc.EvaluateRules(&text, DATATYPE_STR, "xyz"));
    // One delete removes the first of the two equal rules only.
    ASSERT_TRUE(CParaRules::MakeRule(Names(), "过压", 4, "3650", false, rule, message));
    EXPECT_TRUE(CParaRules::RemoveFirst(rules, rule));
    EXPECT_EQ(2u, rules.size());
    // Name and rule are equal but the value differs, so nothing matches and the list keeps its two
    // entries.
    ASSERT_TRUE(CParaRules::MakeRule(Names(), "过压", 4, "3651", false, rule, message));
    EXPECT_FALSE(CParaRules::RemoveFirst(rules, rule));
    rules.clear();
}

TEST(ParaRules, TheDataNamesAreTheActiveSignalLines)
{
    TempDir dir;
    const std::string path = dir.File("main.txt");
    // The lines inside #if 0 are left out and those inside #if 1 are read. FLOAT is not a known
    // type: its signal still counts as the fourth name, but it is reported once.
    WriteFile(path, ";CH,A,00000100,1,00000000,RECV,100,S,L,0,0,1,ENABLE,\r\n"
                    "@过压,V,     ,16,UINT16,1,0,0,TRUE,,\r\n"
                    "#if 0\r\n@隐藏,,     ,8,UINT8,1,0,0,TRUE,,\r\n#endif\r\n"
                    "#if 1\r\n@温度,,     ,8,INT8,1,0,0,TRUE,,\r\n#endif\r\n"
                    "@版本,,     ,32,PCHAR,1,0,0,TRUE,,\r\n@怪,,     ,8,FLOAT,1,0,0,TRUE,,\r\n@end\r\n");
    // The sink has to exist before the file is read in order to receive the message about the
    // type.
    os::RecordingSink sink;
    std::vector<ParaDataName> names;
    ASSERT_TRUE(CParaRules::ReadDataNames(path.c_str(), false, names));
    ASSERT_EQ(4u, names.size());
    EXPECT_EQ("过压", names[0].name);
    EXPECT_EQ(3u, names[0].type);
    EXPECT_EQ("温度", names[1].name);
    EXPECT_EQ(2u, names[1].type);
    EXPECT_EQ(0u, names[2].type);
    ASSERT_EQ(1u, sink.Messages().size());
    EXPECT_EQ("无法识别的类型，请检查配置文件:FLOAT", sink.Messages()[0].text);
    EXPECT_FALSE(CParaRules::ReadDataNames(dir.File("none").c_str(), true, names));
}

}  // namespace
