// The customer-layout samples (samples/layout1, 3, 5, 6): each main channel configuration loads into the
// engine and holds every name its pages read, within the engine's channel limit; the tool settings choose
// the layout and enter the system at start; no page asks for a password (and the file is there, so the
// device window does not warn).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "pelloran/customer/layout1modules.h"
#include "pelloran/customer/layout3names.h"
#include "pelloran/customer/layout5groups.h"
#include "pelloran/customer/layout6tabvalues.h"
#include "pelloran/engine/channelmanager.h"
#include "pelloran/shell/lastsetrecord.h"
#include "pelloran/shell/pagepasswordtable.h"
#include "pelloran/shell/toolbarpararecord.h"

namespace {

#ifdef CUSTOMER_SAMPLES
// Loads each sample's main configuration into an engine of its own, gathers the signal names into
// a set, and looks up there the names that the page's own tables produce. Names not found collect
// in one string, so a single failing comparison prints them together. The exact signal counts then
// catch a configuration that gained or lost signals while keeping the needed names. Settings
// finally reads the three binary files in the same layout folder. All paths start from the folder
// compiled in as CUSTOMER_SAMPLES; a build without that macro skips the tests.
const std::string kSamples = CUSTOMER_SAMPLES;
#else
const std::string kSamples;
#endif

// The constructor asserts nothing itself: a configuration that loads short shows up later as
// missing names or as a wrong signalCount.
struct Sample {
    CChannelManager engine;
    std::set<std::string> names;
    std::string missing;
    explicit Sample(const std::string& layout)
    {
        const std::string folder = kSamples + "/" + layout;
        // The system folder is the layout name with its first letter in upper case, so "layout3"
        // is read from layout3/Systems/Layout3/MainConfig.txt.
        engine.Init((folder + "/Systems/" + std::string(1, (char)toupper(layout[0])) + layout.substr(1) +
                     "/MainConfig.txt").c_str(), "", 1);
        for (uint32_t i = 0; i < engine.signalCount; ++i)
            names.insert(engine.signals[i].name);
    }
    void Need(const std::string& name)
    {
        // The 200-character limit keeps the message readable when a whole configuration is absent.
        // It is tested before appending, so the last name may run past it.
        if (!names.count(name) && missing.size() < 200)
            missing += name + " ";
    }
};

class CustomerSamples : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp keeps the test body from running, so no Sample is built from a path
        // without a folder.
        if (kSamples.empty())
            GTEST_SKIP() << "the samples are checked by the native build";
    }
    // The ASSERT lines return from this function, not from the test that called it. The tests call
    // it last, so nothing there runs on after a file that failed to load.
    static void Settings(const std::string& layout, int customerLayout, int pages)
    {
        ToolbarParaRecord tools;
        ASSERT_TRUE(tools.Load(kSamples + "/" + layout + "/toolbarpara.bin"));
        EXPECT_EQ(customerLayout, tools.CustomerLayout);
        EXPECT_EQ(pages, tools.CustomPageCount);
        EXPECT_EQ(0, tools.PageOrder[0]);
        LastSetRecord last;
        ASSERT_TRUE(last.Load(kSamples + "/" + layout + "/lastset.bin"));
        EXPECT_EQ(1, last.AutoEnter);
        EXPECT_EQ(1, last.DeviceAddress);
        PagePasswordTable passwords;
        ASSERT_TRUE(passwords.Load(kSamples + "/" + layout + "/password.bin"));
        for (int page = 0; page < PagePasswordTable::kPages; ++page)
            EXPECT_FALSE(passwords.HasPassword(page)) << page;
    }
};

TEST_F(CustomerSamples, LayoutThreeHoldsEveryBoxName)
{
    Sample s("layout3");
    CLayout3Names names;
    for (int b = 0; b < kLayout3Boxes; ++b) {
        for (int m = 0; m < kLayout3Cmus; ++m) {
            for (int c = 0; c < kLayout3Cells; ++c)
                s.Need(names.CellName(b, m, c));
            for (int t = 0; t < kLayout3Points; ++t)
                s.Need(names.PointName(b, m, t));
        }
        for (int k = 0; k < kLayout3GroupValues; ++k)
            s.Need(names.GroupName(b, k));
    }
    EXPECT_EQ("", s.missing);
    EXPECT_EQ(10541u, s.engine.signalCount);
    // The set drops duplicates, so two signals sharing one name would make it smaller than
    // signalCount.
    EXPECT_EQ(s.names.size(), s.engine.signalCount);  // no name twice
    EXPECT_LE(s.engine.channelCount, 500u);
    Settings("layout3", 3, 2);
}

TEST_F(CustomerSamples, LayoutFiveHoldsEveryGroupName)
{
    Sample s("layout5");
    CLayout5Groups groups;
    for (const Layout5GroupRecord& g : groups.Groups) {
        for (int b = 0; b < kLayout5Bmus; ++b) {
            // The number of cells and points depends on the BMU, so the bounds are asked for each
            // b instead of being one constant.
            for (int c = 0; c < CLayout5Groups::CellCount(b); ++c)
                s.Need(g.cellNames[b][c]);
            for (int t = 0; t < CLayout5Groups::PointCount(b); ++t)
                s.Need(g.pointNames[b][t]);
        }
        for (int k = 0; k < kLayout5GroupValues; ++k)
            s.Need(g.groupNames[k]);
    }
    EXPECT_EQ("", s.missing);
    EXPECT_EQ(2784u, s.engine.signalCount);
    Settings("layout5", 5, 1);
}

TEST_F(CustomerSamples, LayoutOneHoldsEveryModuleNameWithAThirtyTwoBitCell)
{
    Sample s("layout1");
    CLayout1Modules modules;
    for (const Layout1ModuleNames& n : modules.Names) {
        for (const auto& cell : n.cells)
            s.Need(cell);
        for (const char* name : {n.moduleVoltage, n.temperature, n.balance[0], n.balance[1], n.balance[2], n.average})
            s.Need(name);
    }
    EXPECT_EQ("", s.missing);
    EXPECT_EQ(364u, s.engine.signalCount);
    const int i = s.engine.FindSignal("电池1 3#");
    // This must be an ASSERT: the index is used on the next line, and a negative one would read
    // outside the signals array.
    ASSERT_GE(i, 0);
    EXPECT_EQ((uint32_t)DATATYPE_UINT32, s.engine.signals[i].dataType);
    Settings("layout1", 1, 2);
}

TEST_F(CustomerSamples, LayoutSixHoldsTheDashboardAndTabPageNames)
{
    Sample s("layout6");
    // These names come from no shared table, unlike the cell and point names below, so a name
    // changed on the page has to be changed here by hand.
    for (const char* name : {"总压", "电流值", "电池组SOX", "AbsoluteTime", "电池报警1", "电池报警2", "电池报警3",
                             "最高电压单体", "最高单体值", "最低电压单体", "最低单体值", "最高温度点", "最高温度",
                             "最低温度点", "最低温度", "S_继电器1", "S_继电器2"})
        s.Need(name);
    for (int k = 0; k < kLayout6Cells; ++k)
        s.Need(Layout6TabValues::CellName(k));
    for (int k = 0; k < kLayout6Points; ++k)
        s.Need(Layout6TabValues::PointName(k));
    EXPECT_EQ("", s.missing);
    EXPECT_EQ(89u, s.engine.signalCount);
    Settings("layout6", 6, 1);
}

}  // namespace
