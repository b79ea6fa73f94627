// The balancing samples (samples/layout2, samples/layout4): each main channel configuration loads into the
// engine and holds every name its pages read and write, within the engine's channel limit, and the EPARA
// send of a module finds its three frames; the tool settings choose the layout (and PACK2) and enter the
// system at start; layout 2's limits file reads 4200 and 2800.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "pelloran/customer/cellvoltagelimits.h"
#include "pelloran/customer/layout2modules.h"
#include "pelloran/customer/layout4modules.h"
#include "pelloran/customer/layout4state.h"
#include "pelloran/engine/channelmanager.h"
#include "pelloran/shell/lastsetrecord.h"
#include "pelloran/shell/toolbarpararecord.h"

namespace {

#ifdef BALANCE_SAMPLES
const std::string kSamples = BALANCE_SAMPLES;
#else
// With no folder configured the name stays default-constructed, so the file still compiles and
// SetUp can detect the case.
const std::string kSamples;
#endif

// Holds one loaded configuration with its names copied into sets. Lookups that fail are gathered
// in missing instead of failing at once, so a single run reports many absent names; a test passes
// this part when missing is still empty at the end.
struct Sample {
    CChannelManager engine;
    std::set<std::string> signals, channels;
    std::string missing;
    explicit Sample(const std::string& layout, const std::string& system)
    {
        engine.Init((kSamples + "/" + layout + "/Systems/" + system + "/MainConfig.txt").c_str(), "", 1);
        // A set keeps a repeated name once, so two signals of the same name leave the set smaller
        // than signalCount. The tests compare the two sizes to find duplicates.
        for (uint32_t i = 0; i < engine.signalCount; ++i)
            signals.insert(engine.signals[i].name);
        for (uint32_t c = 0; c < engine.channelCount; ++c)
            channels.insert(engine.channels[c].name);
    }
    // Matches the exact name, among channels or signals as the flag says. The length is tested
    // before appending, so the list stops growing once it reaches 300 bytes but may end past that
    // by one name.
    void Need(const std::string& name, bool channel = false)
    {
        if (!(channel ? channels : signals).count(name) && missing.size() < 300)
            missing += name + " ";
    }
    // The address is written as upper-case hex without padding: 0x8A looks up the channel
    // "均衡控制_8A" and the signal "Pack_Bal_Ctrl_8A". The prefix serves only the signals in between.
    void NeedModuleFrames(const std::string& prefix, unsigned address)
    {
        char text[64];
        for (const char* stem : {"EPARA参数控制", "EPARA参数状态", "下发控制使能开关", "均衡控制"}) {
            snprintf(text, sizeof text, "%s_%X", stem, address);
            Need(text, true);
        }
        Need(prefix + "_C_EPARA参数");
        Need(prefix + "_C_强制IO&Boot");
        for (int k = 1; k <= 8; ++k)
            Need(prefix + "_C_Balance" + std::to_string(k));
        snprintf(text, sizeof text, "Pack_Bal_Ctrl_%X", address);
        Need(text);
    }
};

class BalanceSamples : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping in SetUp keeps the test body from running, so no Sample is built on a path
        // without its root.
        if (kSamples.empty())
            GTEST_SKIP() << "the samples are checked by the native build";
    }
    // A failed ASSERT leaves only this function; the calling test carries on with its next
    // statement.
    static void Settings(const std::string& layout, int customerLayout, int pages, int pack)
    {
        ToolbarParaRecord tools;
        ASSERT_TRUE(tools.Load(kSamples + "/" + layout + "/toolbarpara.bin"));
        EXPECT_EQ(customerLayout, tools.CustomerLayout);
        EXPECT_EQ(pages, tools.CustomPageCount);
        EXPECT_EQ(pack, tools.PackSelection);
        EXPECT_EQ(0, tools.PageOrder[0]);
        LastSetRecord last;
        ASSERT_TRUE(last.Load(kSamples + "/" + layout + "/lastset.bin"));
        EXPECT_EQ(1, last.AutoEnter);
    }
};

TEST_F(BalanceSamples, LayoutTwoHoldsEveryNameOfItsSeventyTwoModules)
{
    Sample s("layout2", "Layout2");
    // A module list covers one pack selection, so all three are walked, although the stored tool
    // settings select just one.
    for (int pack = 0; pack < 3; ++pack) {
        CLayout2Modules modules(pack);
        for (int j = 0; j < modules.Count(); ++j) {
            for (const std::string& name : modules.names[j].read)
                s.Need(name);
            for (const std::string& name : modules.names[j].control)
                s.Need(name);
            s.NeedModuleFrames(modules.Prefix(j), modules.Address(j));
        }
    }
    for (int t = 1; t <= 6; ++t)
        s.Need("TESTSEND" + std::to_string(t), true);
    EXPECT_EQ("", s.missing);
    EXPECT_EQ(s.signals.size(), s.engine.signalCount);  // no name twice
    EXPECT_LE(s.engine.channelCount, 500u);
    Settings("layout2", 2, 2, 1);
    CCellVoltageLimits limits;
    std::vector<std::string> errors;
    ASSERT_TRUE(limits.Read((kSamples + "/layout2/para_cmd_2_1.txt").c_str(), &errors));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(4200, limits.over);
    EXPECT_EQ(2800, limits.under);
}

TEST_F(BalanceSamples, LayoutFourHoldsNineThousandSignalsInAtMostFiveHundredChannels)
{
    Sample s("layout4", "Layout4");
    CLayout4Modules modules;
    char prefix[8];
    for (int i = 0; i < kLayout4Modules; ++i) {
        for (int k = 0; k < kLayout4NamesPerModule; ++k)
            s.Need(modules.Name(i, k));
        // Module i has address 0x80 + i: i = 10 gives "M8A", and its parameters are then sought as
        // "M8A_C_" plus the suffix.
        snprintf(prefix, sizeof prefix, "M%X", 0x80 + i);
        for (int p = 0; p < kEparaParameters; ++p)
            s.Need(std::string(prefix) + "_C_" + CEparaSend::Suffix(p));
        s.NeedModuleFrames(prefix, 0x80 + i);
    }
    for (int k = 0; k < 6; ++k)
        s.Need(CLayout4State::RequestChannel(k), true);
    for (int g = 1; g <= 3; ++g)
        s.Need("M2S_Sys_PackCtrl" + std::to_string(g), true);
    EXPECT_EQ("", s.missing);
    // A range leaves room for small changes to the sample, while a configuration that loads only
    // in part falls below it.
    EXPECT_GE(s.engine.signalCount, 8500u);
    EXPECT_LE(s.engine.signalCount, 10500u);
    EXPECT_LE(s.engine.channelCount, 500u);
    EXPECT_EQ(s.signals.size(), s.engine.signalCount);
    Settings("layout4", 4, 3, 0);
}

}  // namespace
