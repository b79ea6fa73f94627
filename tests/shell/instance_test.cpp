// The instance counter file and the rule that two running instances never share a number.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "instancecounter.h"
#include "instanceprobe.h"
#include "shelltest.h"

using namespace shelltest;

namespace {

// Running instances as the probe would see them: launcher titles and shared table names.
class FakeProbe : public InstanceProbe {
public:
    bool LauncherTitleExists(const char* title) override { return titles.count(title) > 0; }
    bool SharedTableExists(const char* name) override { return tables.count(name) > 0; }
    std::set<std::string> titles;
    std::set<std::string> tables;
};

class InstanceTest : public ::testing::Test {
protected:
    InstanceTest() : m_counter(m_dir.Paths().CounterFile) {}
    std::vector<uint8_t> File() const { return ReadBytes(m_dir.Paths().CounterFile); }
    // A launcher starts: takes its number and titles itself with it.
    uint8_t Start(bool english = false)
    {
        uint8_t n = m_counter.TakeInstanceNumber(m_probe);
        m_probe.titles.insert(InstanceCounter::LauncherTitle(n, english));
        return n;
    }
    TempFolder m_dir;
    InstanceCounter m_counter;
    FakeProbe m_probe;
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
    m_probe.titles.erase("Ondaro_0");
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
    m_probe.titles.insert("OndaroSystem_0");
    m_probe.tables.insert("1");
    EXPECT_EQ(2, Start());
    EXPECT_EQ(std::vector<uint8_t>({3}), File());
}

TEST_F(InstanceTest, CounterWrapsAt256)
{
    ASSERT_TRUE(m_counter.WriteInstanceNumber(255));
    EXPECT_EQ(255, Start());
    EXPECT_EQ(std::vector<uint8_t>({0}), File());
    m_probe.titles.insert("Ondaro_0");
    ASSERT_TRUE(m_counter.WriteInstanceNumber(255));
    EXPECT_EQ(1, Start()) << "255 is taken, then 0: the next free one is 1";
}

TEST_F(InstanceTest, StartUpResetsTheCounterOnlyWhenNoLauncherRuns)
{
    ASSERT_TRUE(m_counter.WriteInstanceNumber(200));
    EXPECT_TRUE(m_counter.ResetWhenAlone(m_probe, false));
    EXPECT_FALSE(Exists(m_dir.Paths().CounterFile));
    EXPECT_EQ(0, Start()) << "numbering starts again at 0";

    // A running English launcher is seen by an English start, not by a Chinese one.
    m_probe.titles.clear();
    m_probe.titles.insert("OndaroSystem_3");
    ASSERT_TRUE(m_counter.WriteInstanceNumber(4));
    EXPECT_FALSE(m_counter.ResetWhenAlone(m_probe, true));
    EXPECT_EQ(std::vector<uint8_t>({4}), File());
    EXPECT_TRUE(m_counter.ResetWhenAlone(m_probe, false));

    // Launchers numbered 30 or more are not probed.
    m_probe.titles.clear();
    m_probe.titles.insert("Ondaro_1E");
    ASSERT_TRUE(m_counter.WriteInstanceNumber(31));
    EXPECT_TRUE(m_counter.ResetWhenAlone(m_probe, false));
    // ... but the number itself is still never shared.
    m_probe.titles.insert("Ondaro_0");
    for (int i = 1; i < 30; ++i)
        m_probe.titles.insert(InstanceCounter::LauncherTitle(i, false));
    EXPECT_EQ(31, Start());
}

}  // namespace
