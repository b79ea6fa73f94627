// The dynamic temperature store: round trip with its time stamp, missing points, wrapping values.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "tests/sarntest/plantestutil.h"
#include "SarnTest/temperaturestore.h"

namespace {

// Saves short arrays of signed 8-bit temperatures to an ini file and loads them back, checking
// both the arrays and the file's text. The fixture removes the old file before each test, so a
// test has to write what it wants to load. Output variables often start at markers such as 9 or
// -1, so a check can tell whether a call wrote them.
class TemperatureStore : public testing::Test {
protected:
    void SetUp() override
    {
        // A save into a missing folder fails, as the last test shows, so the folder has to come
        // first.
        MakeFolder("SarntestIni");
        RemovePlanFile("SarntestIni/RunningDat.ini");
    }
};

TEST_F(TemperatureStore, RoundTripWithTimeStamp)
{
    const int8_t saved[] = {-5, 0, 37};
    int64_t savedTime = 0;
    // The clock is read on both sides of the save because a second may pass in between; one
    // reading could differ from the stamp.
    int64_t before = (int64_t)time(nullptr);
    ASSERT_TRUE(SaveDynamicTemperatures(saved, 3, &savedTime));
    int64_t after = (int64_t)time(nullptr);
    EXPECT_GE(savedTime, before);
    EXPECT_LE(savedTime, after);

    std::string file = ReadPlanFile("SarntestIni/RunningDat.ini");
    EXPECT_NE(file.find("[动态温度值]"), std::string::npos);
    for (const std::string& line : {std::string("RefTemp001=-5"), std::string("RefTemp002=0"),
                                    std::string("RefTemp003=37"), std::string("[时间戳]"),
                                    "time_t=" + std::to_string(savedTime)})
        EXPECT_NE(file.find(line), std::string::npos) << line;

    int8_t loaded[3] = {9, 9, 9};
    int64_t loadedTime = -1;
    ASSERT_TRUE(LoadDynamicTemperatures(loaded, 3, &loadedTime));
    EXPECT_EQ(loaded[0], -5);
    EXPECT_EQ(loaded[1], 0);
    EXPECT_EQ(loaded[2], 37);
    EXPECT_EQ(loadedTime, savedTime);
}

TEST_F(TemperatureStore, MissingPointStopsTheLoad)
{
    const int8_t saved[] = {1, 2, 3};
    ASSERT_TRUE(SaveDynamicTemperatures(saved, 3, nullptr));
    int8_t loaded[4] = {9, 9, 9, 9};
    int64_t loadedTime = -1;
    // The load gives up at the missing RefTemp004: the three values before it are already in the
    // array, the fourth element keeps its 9 and the time is not written.
    EXPECT_FALSE(LoadDynamicTemperatures(loaded, 4, &loadedTime));
    EXPECT_EQ(loaded[0], 1);
    EXPECT_EQ(loaded[2], 3);
    EXPECT_EQ(loaded[3], 9);
    EXPECT_EQ(loadedTime, -1);

    RemovePlanFile("SarntestIni/RunningDat.ini");
    EXPECT_FALSE(LoadDynamicTemperatures(loaded, 1, &loadedTime));
}

TEST_F(TemperatureStore, ValuesWrapToTheirLowByteAndAMissingStampIsZero)
{
    // 200 - 256 = -56 and -129 + 256 = 127; text without a number gives 0 but counts as present.
    WritePlanFile("SarntestIni/RunningDat.ini",
                  "[动态温度值]\r\nRefTemp001=200\r\nRefTemp002=-129\r\nRefTemp003=abc\r\nRefTemp004=\r\n");
    int8_t loaded[3] = {};
    int64_t loadedTime = -1;
    ASSERT_TRUE(LoadDynamicTemperatures(loaded, 3, &loadedTime));
    EXPECT_EQ(loaded[0], -56);
    EXPECT_EQ(loaded[1], 127);
    EXPECT_EQ(loaded[2], 0);
    EXPECT_EQ(loadedTime, 0);
    int8_t four[4] = {};
    EXPECT_FALSE(LoadDynamicTemperatures(four, 4, &loadedTime));  // an empty point counts as missing

    WritePlanFile("SarntestIni/RunningDat.ini", "[动态温度值]\r\nRefTemp001=1\r\n[时间戳]\r\ntime_t=-2\r\n");
    ASSERT_TRUE(LoadDynamicTemperatures(loaded, 1, &loadedTime));
    EXPECT_EQ(loadedTime, -2);
}

TEST_F(TemperatureStore, ASmallerSaveKeepsTheOtherKeys)
{
    WritePlanFile("SarntestIni/RunningDat.ini", "[其他]\r\nk=v\r\n");
    const int8_t first[] = {10, 20, 30};
    const int8_t second[] = {-1};
    ASSERT_TRUE(SaveDynamicTemperatures(first, 3, nullptr));
    // Rewrites RefTemp001 alone: a shorter save does not shorten the stored list.
    ASSERT_TRUE(SaveDynamicTemperatures(second, 1, nullptr));
    int8_t loaded[3] = {};
    int64_t loadedTime = 0;
    ASSERT_TRUE(LoadDynamicTemperatures(loaded, 3, &loadedTime));
    EXPECT_EQ(loaded[0], -1);
    EXPECT_EQ(loaded[1], 20);
    EXPECT_EQ(loaded[2], 30);
    EXPECT_NE(ReadPlanFile("SarntestIni/RunningDat.ini").find("k=v"), std::string::npos);
}

TEST_F(TemperatureStore, SaveIntoAMissingFolderFails)
{
    const int8_t saved[] = {1};
    int64_t savedTime = -1;
    EXPECT_FALSE(SaveDynamicTemperaturesTo(".\\NoSuchFolder\\RunningDat.ini", saved, 1, &savedTime));
    EXPECT_EQ(savedTime, -1);
}

}  // namespace
