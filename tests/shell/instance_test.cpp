// The instance counter file and the rule that two running instances never share a number.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "pelloran/shell/instancecounter.h"
#include "pelloran/shell/instanceprobe.h"
#include "tests/shell/shelltest.h"

using namespace shelltest;

namespace {

// The running instances as every probe sees them: launcher titles, shared table names, held claims.
struct World {
    std::set<std::string> titles;
    std::set<std::string> tables;
    std::set<std::string> claims;
};

// One launcher's probe: it holds at most one claim, given up when it goes.
class FakeProbe : public InstanceProbe {
public:
    explicit FakeProbe(World& world) : m_world(world) {}
    ~FakeProbe() override { m_world.claims.erase(m_held); }
    bool LauncherTitleExists(const char* title) override { return m_world.titles.count(title) > 0; }
    bool SharedTableExists(const char* name) override { return m_world.tables.count(name) > 0; }
    bool Claim(const char* name) override
    {
        if (m_world.claims.count(name))
            return false;
        m_world.claims.erase(m_held);
        m_world.claims.insert(name);
        m_held = name;
        return true;
    }

private:
    World& m_world;
    std::string m_held;
};

class InstanceTest : public ::testing::Test {
protected:
    InstanceTest() : m_counter(m_dir.Paths().CounterFile) {}
    std::vector<uint8_t> File() const { return ReadBytes(m_dir.Paths().CounterFile); }
    // A launcher starts: takes its number with a probe of its own and titles itself with it.
    uint8_t Start(bool english = false)
    {
        m_launchers.emplace_back(new FakeProbe(m_world));
        uint8_t n = m_counter.TakeInstanceNumber(*m_launchers.back());
        m_world.titles.insert(InstanceCounter::LauncherTitle(n, english));
        return n;
    }
    bool ResetWhenAlone(bool english)
    {
        FakeProbe probe(m_world);
        return m_counter.ResetWhenAlone(probe, english);
    }
    TempFolder m_dir;
    InstanceCounter m_counter;
    World m_world;
    std::vector<std::unique_ptr<FakeProbe>> m_launchers;
};

TEST_F(InstanceTest, TitlesAndTableNames)
{
    EXPECT_EQ("Ondaro_0", InstanceCounter::LauncherTitle(0, false));
    EXPECT_EQ("Ondaro_1D", InstanceCounter::LauncherTitle(29, false));
    EXPECT_EQ("OndaroSystem_FF", InstanceCounter::LauncherTitle(255, true));
    EXPECT_EQ("29", InstanceCounter::SharedTableName(29));
}

TEST_F(InstanceTest, ReadAndWriteTheOneByte)
{
    EXPECT_FALSE(Exists(m_dir.Paths().CounterFile));
    EXPECT_EQ(0, m_counter.ReadInstanceNumber());
    EXPECT_TRUE(Exists(m_dir.Paths().CounterFile)) << "a missing file is created empty";
    EXPECT_TRUE(File().empty());
    ASSERT_TRUE(m_counter.WriteInstanceNumber(7));
    EXPECT_EQ(std::vector<uint8_t>({7}), File());
    WriteBytes(m_dir.Paths().CounterFile, {9, 1, 2});
    EXPECT_EQ(9, m_counter.ReadInstanceNumber());
    InstanceCounter nowhere(m_dir.File("missing/idnum.txt"));
    EXPECT_EQ(0, nowhere.ReadInstanceNumber()) << "a file that cannot be created gives 0";
    EXPECT_FALSE(nowhere.WriteInstanceNumber(1));
}

TEST_F(InstanceTest, TwoInstancesGetTwoNumbersAndCloseInAnyOrder)
{
    EXPECT_EQ(0, Start());
    EXPECT_EQ(std::vector<uint8_t>({1}), File());
    EXPECT_EQ(1, Start());
    EXPECT_EQ(std::vector<uint8_t>({2}), File());
    m_counter.ReleaseInstanceNumber();  // the first closes
    m_world.titles.erase("Ondaro_0");
    m_launchers.erase(m_launchers.begin());
    EXPECT_EQ(std::vector<uint8_t>({1}), File());
    // The counter now names the second's number: a third start passes it by.
    EXPECT_EQ(2, Start());
    EXPECT_EQ(std::vector<uint8_t>({3}), File());
    m_counter.ReleaseInstanceNumber();
    m_counter.ReleaseInstanceNumber();
    m_counter.ReleaseInstanceNumber();
    m_counter.ReleaseInstanceNumber();
    EXPECT_EQ(std::vector<uint8_t>({0}), File()) << "never below 0";
}

TEST_F(InstanceTest, ANumberInUseIsNeverHandedOutTwice)
{
    // The counter was deleted while instance 0 ran in the other language and table 1 was still open.
    m_world.titles.insert("OndaroSystem_0");
    m_world.tables.insert("1");
    EXPECT_EQ(2, Start());
    EXPECT_EQ(std::vector<uint8_t>({3}), File());
}

TEST_F(InstanceTest, TwoStartsAtTheSameMomentTakeTwoNumbers)
{
    // Both read 0 before either has a title: the first's claim keeps the second off 0.
    FakeProbe first(m_world), second(m_world);
    EXPECT_EQ(0, m_counter.TakeInstanceNumber(first));
    ASSERT_TRUE(m_counter.WriteInstanceNumber(0));
    EXPECT_EQ(1, m_counter.TakeInstanceNumber(second));
    EXPECT_EQ(std::vector<uint8_t>({2}), File());
}

TEST_F(InstanceTest, CounterWrapsAt256)
{
    ASSERT_TRUE(m_counter.WriteInstanceNumber(255));
    EXPECT_EQ(255, Start());
    EXPECT_EQ(std::vector<uint8_t>({0}), File());
    m_world.titles.insert("Ondaro_0");
    ASSERT_TRUE(m_counter.WriteInstanceNumber(255));
    EXPECT_EQ(1, Start()) << "255 is taken, then 0: the next free one is 1";
}

TEST_F(InstanceTest, StartUpResetsTheCounterOnlyWhenNoLauncherRuns)
{
    ASSERT_TRUE(m_counter.WriteInstanceNumber(200));
    EXPECT_TRUE(ResetWhenAlone(false));
    EXPECT_FALSE(Exists(m_dir.Paths().CounterFile));
    EXPECT_EQ(0, Start()) << "numbering starts again at 0";

    // A running English launcher is seen by an English start, not by a Chinese one.
    m_world.titles.clear();
    m_world.titles.insert("OndaroSystem_3");
    ASSERT_TRUE(m_counter.WriteInstanceNumber(4));
    EXPECT_FALSE(ResetWhenAlone(true));
    EXPECT_EQ(std::vector<uint8_t>({4}), File());
    EXPECT_TRUE(ResetWhenAlone(false));

    // Launchers numbered 30 or more are not probed.
    m_world.titles.clear();
    m_world.titles.insert("Ondaro_1E");
    ASSERT_TRUE(m_counter.WriteInstanceNumber(31));
    EXPECT_TRUE(ResetWhenAlone(false));
    // ... but the number itself is still never shared.
    m_world.titles.insert("Ondaro_0");
    for (int i = 1; i < 30; ++i)
        m_world.titles.insert(InstanceCounter::LauncherTitle(i, false));
    EXPECT_EQ(31, Start());
}

}  // namespace
