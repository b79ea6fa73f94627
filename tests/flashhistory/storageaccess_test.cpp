// The storage-access road against devsim's history store: storage information, the index preview in
// blocks of 256, item reads with lost frames, ignored resumes and silence, the reads by entry and by time
// with their refusals, and clearing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "tests/flashhistory/historyrig.h"
#include "tests/flashhistory/fixedtimezone.h"
#include "tests/shell/shelltest.h"

namespace historytest {
namespace {

// Builds a store of 700 items with a matching time index, gives both to the simulated device, and
// drives CStorageAccess through the rig until it is idle. The order of calls is fixed: a
// configuration is loaded, then the storage information is fetched, and then entries can be read;
// a read by time also needs a preview, whose times turn the picked span into entry numbers.
// Results are checked from both ends: the items received against the stored bytes, and the
// device's event log against the expected commands.
const uint32_t kBaseTime = 1700000000u;  // 2023-11-14 22:13:20 UTC
// Must not be shorter than the layout of Pack in kConfig, 7 + 4 * 2 + 2 * 1 + 1 * 4 + 4 * 3 = 33
// bytes, or reads of app 0 would be refused.
const uint32_t kItemLength = 40;

// Wide needs 7 + 1 = 8 bytes, exactly the item length that SetUp gives the device's app 1.
const char* kConfig =
    ";RTDS_APP:Pack,3,4,\n"
    "@Volt,TYPE_UINT16,2,0.001,0,1,\n"
    "@Temp,TYPE_INT8,1,1,-40,2,\n"
    "@Code,TYPE_CHAR,4,1,0,4,\n"
    "@Soc,TYPE_UINT32,3,0.1,0,1,\n"
    "@end\n"
    ";RTDS_APP:Wide,4,1,\n"
    "@Big,TYPE_UINT8,1,1,0,1,\n"
    "@end\n";

// Entry e of the store: invalid every 7th, time 0 every 11th, a minute apart otherwise.
uint32_t TimeOf(uint32_t e)
{
    return e % 11 == 5 ? 0 : kBaseTime + e * 60;
}
bool ValidEntry(uint32_t e)
{
    // Entries 3, 10, 17 and so on are invalid. The rule is independent of TimeOf, so an entry can
    // be both invalid and without a time, as 115 is.
    return e % 7 != 3;
}

class StorageAccessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        shelltest::WriteText(m_folder.File("cfg.txt"), kConfig);
        std::vector<uint8_t> items, index;
        // The pattern e * 31 + b * 7, kept to 8 bits, differs between neighbouring entries, so a
        // shifted item shows up in the comparison. Byte 0 and bytes 3 to 6 are then overwritten
        // with the validity mark and the time, highest byte first, so the pattern loop has to run
        // before them.
        for (uint32_t e = 0; e < kEntries; ++e) {
            std::vector<uint8_t> item(kItemLength);
            for (uint32_t b = 0; b < kItemLength; ++b)
                item[b] = uint8_t(e * 31 + b * 7);
            item[0] = ValidEntry(e) ? 0xFC : 0x00;
            const uint32_t t = TimeOf(e);
            for (int k = 0; k < 4; ++k)
                item[3 + k] = uint8_t(t >> (24 - 8 * k));
            items.insert(items.end(), item.begin(), item.end());
            // An invalid item keeps its time in the item itself, but its index entry is 0, so the
            // preview shows it like an entry without a time.
            const uint32_t indexTime = ValidEntry(e) ? t : 0;
            for (int k = 0; k < 4; ++k)
                index.push_back(uint8_t(indexTime >> (24 - 8 * k)));
        }
        m_items = items;
        shelltest::WriteBytes(m_folder.File("items.bin"), items);
        shelltest::WriteBytes(m_folder.File("index.bin"), index);
        Rig().DeviceLine("app 0 items " + m_folder.File("items.bin") + " item-length 40 index " +
                         m_folder.File("index.bin") + " capacity 4000 lock 1");
        // App 1 cuts the same file into 8-byte items, for the test that compares a layout with the
        // device's item length.
        Rig().DeviceLine("app 1 items " + m_folder.File("items.bin") + " item-length 8");
        Rig().DeviceLine("apps 2");
    }
    // Brings the fixture into the state that the read commands require; Run(50) lets the answers
    // arrive. Each call loads cfg.txt again in place of whatever configuration was there. A failed
    // ASSERT returns from this helper only, and the calling test goes on.
    void LoadAndGetInfo(uint8_t app = 0)
    {
        ASSERT_TRUE(Rig().Config.Load(m_folder.File("cfg.txt").c_str()));
        ASSERT_FALSE(Rig().Storage.RequestStorageInfo(app).Refused());
        Rig().Run(50);
    }
    // Both ends are included, as in the read commands: entries 50 to 649 are the bytes from 2000
    // up to, but not including, 26000.
    std::vector<uint8_t> StoredItems(uint32_t first, uint32_t last) const
    {
        return std::vector<uint8_t>(m_items.begin() + first * kItemLength, m_items.begin() + (last + 1) * kItemLength);
    }
    // Item(0) is the first item of the range read, whatever its entry number. The items are copied
    // as one run of 40-byte pieces, so this suits app 0 only and needs a read to have been made.
    std::vector<uint8_t> ReadItems() 
    {
        const uint32_t count = Rig().Storage.ItemLast() - Rig().Storage.ItemFirst() + 1;
        return std::vector<uint8_t>(Rig().Storage.Item(0), Rig().Storage.Item(0) + count * kItemLength);
    }
    HistoryRig& Rig() { return m_rig; }

    static constexpr uint32_t kEntries = 700;
    // Members are built in this order and destroyed in reverse, so the time zone is fixed before
    // the rig exists, and the folder outlasts the rig.
    historytest::FixedTimeZone m_zone;
    shelltest::TempFolder m_folder;
    HistoryRig m_rig;
    std::vector<uint8_t> m_items;
};

TEST_F(StorageAccessTest, StorageInformationFillsTheSelectedAppAndTheStatusTexts)
{
    LoadAndGetInfo();
    const RTDSAPPINFO& app = Rig().Config.Apps()[0];
    EXPECT_EQ(app.readableCapacity, kEntries);
    EXPECT_EQ(app.storageCapacity, 4000u);
    EXPECT_EQ(app.itemLength, kItemLength);
    EXPECT_EQ(app.lockState, 1);
    EXPECT_EQ(Rig().Storage.DeviceAppCount(), 2);
    // One status update for each of the three information answers.
    EXPECT_EQ(Rig().StatusShown, 3);
    // The last text, at position 6, is the erase state that the clearing test follows.
    EXPECT_EQ(Rig().Storage.StorageStatusTexts(false),
              (std::vector<std::string>{"0", "700", "2", "锁定", "未传输", "4000", "未进行擦除"}));
    EXPECT_EQ(Rig().Storage.StorageStatusTexts(true),
              (std::vector<std::string>{"0", "700", "2", "locked", "Not transfer", "4000", "unerasure"}));
    // The three requests went out in order.
    EXPECT_EQ(Rig().EventsWith("history info"),
              (std::vector<std::string>{"history info1 app 0", "history info2 app 0", "history info3"}));
}

TEST_F(StorageAccessTest, InformationFramesAreTakenByTheirSubCodeWhileAnyAnswerIsPending)
{
    CanFrame f = {};
    f.data[0] = 1;
    f.data[6] = 77;
    Rig().Storage.OnInfoFrame(f);  // no configuration: ignored
    ASSERT_TRUE(Rig().Config.Load(m_folder.File("cfg.txt").c_str()));
    Rig().Storage.OnInfoFrame(f);  // nothing pending: ignored
    // Still 0, so neither of the two calls above has taken the 77.
    EXPECT_EQ(Rig().Config.Apps()[0].itemLength, 0);
    LoadAndGetInfo();
    const int shown = Rig().StatusShown;
    f.data[0] = 4;
    Rig().Storage.OnInfoFrame(f);  // an unknown sub-code changes nothing
    EXPECT_EQ(Rig().StatusShown, shown);
    f.data[0] = 1;  // only part 3 is still pending, part 1 is taken all the same
    Rig().Storage.OnInfoFrame(f);
    EXPECT_EQ(Rig().Config.Apps()[0].itemLength, 77);
    EXPECT_EQ(Rig().StatusShown, shown + 1);
}

// 300 entries make one block of 256 and one of 44, whose positions run from 0 to 43.
TEST_F(StorageAccessTest, APreviewOf300EntriesFillsTwoBlocksAndEndsOnPosition43)
{
    LoadAndGetInfo();
    ASSERT_FALSE(Rig().Storage.StartPreview(0, 100, 399).Refused());
    ASSERT_TRUE(Rig().RunUntilIdle());
    const std::vector<uint32_t>& times = Rig().Storage.PreviewTimes();
    ASSERT_EQ(times.size(), 300u);
    for (uint32_t i = 0; i < 300; ++i)
        EXPECT_EQ(times[i], ValidEntry(100 + i) ? TimeOf(100 + i) : 0u) << i;
    ASSERT_EQ(Rig().PreviewFills.size(), 2u);
    // The second fill names the whole range asked for, not just the 44 entries of its own block.
    EXPECT_EQ(Rig().PreviewFills[1], std::make_pair(100u, 399u));
    EXPECT_EQ(Rig().EventsWith("history stop").size(), 1u);
    // A single read-index carries the full range; the second block does not need another one.
    EXPECT_EQ(Rig().EventsWith("history read-index"),
              (std::vector<std::string>{"history read-index app 0 first 100 last 399"}));
}

TEST_F(StorageAccessTest, AReadOf600EntriesWithALostFrameAndAnIgnoredResumeGetsEveryItem)
{
    LoadAndGetInfo();
    // An item takes 7 frames, so 142 * 7 = 994 frames come before item 142, and frame 1000 is its
    // sixth. Positions count from the start of the read, so position 142 is entry 192.
    Rig().DeviceCommand("history lose-frame 1000");  // item 142, frame 6 of 7
    Rig().DeviceCommand("history ignore-resume");    // the first block's end
    ASSERT_FALSE(Rig().Storage.ReadByEntry(0, 50, 649).Refused());
    ASSERT_TRUE(Rig().RunUntilIdle());
    EXPECT_EQ(Rig().Decoded, 1);
    EXPECT_EQ(ReadItems(), StoredItems(50, 649));
    EXPECT_EQ(Rig().EventsWith("history lost-frame").size(), 1u);
    EXPECT_EQ(Rig().EventsWith("history resume ignored").size(), 1u);
    // The ignored resume is asked again from the new block's first entry after the poll.
    std::vector<std::string> resends = Rig().EventsWith("history resend");
    EXPECT_NE(std::find(resends.begin(), resends.end(), "history resend position 142"), resends.end());
    EXPECT_GE(std::count(resends.begin(), resends.end(), "history resend position 256"), 2);
    // 511 is the last position of the second block; asking for it would mean stepping back into a
    // block already received.
    EXPECT_EQ(std::count(resends.begin(), resends.end(), "history resend position 511"), 0);
    EXPECT_EQ(Rig().Progress.back(), 100);
    EXPECT_TRUE(Rig().Messages.empty());
}

TEST_F(StorageAccessTest, AnItemWhoseLastFrameWasLostIsAskedForBeforeTheBlockIsLeft)
{
    LoadAndGetInfo();
    // 2 * 7 = 14, so the next frame already belongs to item 2. Item 1 must be noticed as
    // incomplete even though the items after it arrive.
    Rig().DeviceCommand("history lose-frame 14");  // the last frame of item 1
    ASSERT_FALSE(Rig().Storage.ReadByEntry(0, 0, 299).Refused());
    ASSERT_TRUE(Rig().RunUntilIdle());
    EXPECT_EQ(ReadItems(), StoredItems(0, 299));
    EXPECT_EQ(Rig().EventsWith("history resend position 1").size(), 1u);
}

// Giving up takes one poll and four resends without an answer, then a stop to the device. The time
// is measured on the rig's own clock, and the part that did arrive is not decoded.
TEST_F(StorageAccessTest, SilenceEndsTheReadAfterAPollAndFourResends)
{
    LoadAndGetInfo();
    Rig().DeviceCommand("history silent-after 100");
    ASSERT_FALSE(Rig().Storage.ReadByEntry(0, 0, 99).Refused());
    const double started = Rig().Now;
    ASSERT_TRUE(Rig().RunUntilIdle());
    EXPECT_EQ(Rig().Messages, std::vector<std::string>{"Wait for a timeout."});
    EXPECT_GE(Rig().Now - started, 10.0);
    EXPECT_LE(Rig().Now - started, 12.5);
    EXPECT_EQ(Rig().Decoded, 0);
    EXPECT_EQ(Rig().EventsWith("history poll").size(), 1u);
    EXPECT_EQ(Rig().EventsWith("history resend").size(), 4u);
    EXPECT_EQ(Rig().EventsWith("history stop").size(), 1u);
}

// The range spans blocks of 256, 256 and 88 entries. At the block changes the position goes on
// from 256 and 512 out of 600, roughly 43 and 85 percent, where a count within the block would
// fall back to 0.
TEST_F(StorageAccessTest, ProgressIsThePositionOverTheRange)
{
    LoadAndGetInfo();
    ASSERT_FALSE(Rig().Storage.ReadByEntry(0, 0, 599).Refused());
    ASSERT_TRUE(Rig().RunUntilIdle());
    // Rises through the second and third block, not back to 0 at each block.
    int highest = 0;
    for (int p : Rig().Progress) {
        EXPECT_GE(p, highest);
        highest = p;
    }
    EXPECT_EQ(highest, 100);
}

// With a single entry there is no partial progress to report, so the closing 100 is the one value
// shown.
TEST_F(StorageAccessTest, AReadOfOneEntryShowsNoProgressUntilItIsComplete)
{
    LoadAndGetInfo();
    ASSERT_FALSE(Rig().Storage.ReadByEntry(0, 7, 7).Refused());
    ASSERT_TRUE(Rig().RunUntilIdle());
    EXPECT_EQ(Rig().Progress, std::vector<int>{100});
    EXPECT_EQ(ReadItems(), StoredItems(7, 7));
}

TEST_F(StorageAccessTest, ReadCommandsRefuseWithTheirTextsAndKeepTheBuffers)
{
    // The refusals follow the order of the preparation steps: no configuration, no storage
    // information, a wrong range, and for a read by time no preview. ReadByTime has a text of its
    // own for the missing configuration.
    EXPECT_EQ(Rig().Storage.ReadByEntry(0, 0, 1).Text(false), "请先选择配置文件.");
    EXPECT_EQ(Rig().Storage.ReadByTime(0, {}, {}).Text(false), "打开配置文件失败.");
    EXPECT_EQ(Rig().Storage.StartPreview(0, 0, 1).Text(true), "Select the configuration file first.");
    EXPECT_EQ(Rig().Storage.RequestStorageInfo(0).Text(false), "请先选择配置文件.");
    ASSERT_TRUE(Rig().Config.Load(m_folder.File("cfg.txt").c_str()));
    EXPECT_EQ(Rig().Storage.ReadByEntry(0, 0, 1).Text(false), "请先获取存储信息.");
    EXPECT_EQ(Rig().Storage.ReadByTime(0, {}, {}).Text(true), "Get the storage information first.");
    LoadAndGetInfo();
    // A finished read of three items gives the buffers contents that the refused commands below
    // must not touch.
    ASSERT_FALSE(Rig().Storage.ReadByEntry(0, 3, 5).Refused());
    ASSERT_TRUE(Rig().RunUntilIdle());
    const std::vector<uint8_t> before = ReadItems();
    const size_t sent = Rig().Events.size();
    // The store has 700 readable entries, so 701 is refused as the last entry and as the first.
    struct Case { uint32_t first, last; const char* text; } cases[] = {
        {9, 8, "条目区间输入错误!"},
        {0, 701, "输入条目数大于可读存储条目总数!"},
        {701, 702, "输入条目数大于可读存储条目总数!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rig().Storage.ReadByEntry(0, c.first, c.last).Text(false), c.text);
    EXPECT_EQ(Rig().Storage.ReadByTime(0, {2023, 11, 15, 0, 0, 0}, {2023, 11, 15, 1, 0, 0}).Text(false),
              "按时间读取需要先预览得到时间节点.");
    EXPECT_EQ(Rig().Storage.StartPreview(0, 9, 8).Text(false), "条目区间输入错误!");
    EXPECT_EQ(Rig().Storage.StartPreview(0, 0, 701).Text(false), "输入条目数大于可读存储条目总数!");
    // Gives a wrongly sent frame time to reach the device; without this the unchanged event count
    // would prove nothing.
    Rig().Run(20);
    EXPECT_EQ(Rig().Events.size(), sent);  // nothing was sent
    EXPECT_EQ(Rig().Storage.ItemFirst(), 3u);
    EXPECT_EQ(ReadItems(), before);
}

TEST_F(StorageAccessTest, ALayoutLongerThanTheDevicesItemIsRefused)
{
    ASSERT_TRUE(Rig().Config.Load(m_folder.File("cfg.txt").c_str()));
    // App 1 ("Wide") has items of 8 bytes on the device; its layout needs 7 + 1.
    LoadAndGetInfo(1);
    // 7 + 1 = 8 bytes fill the device's item exactly, so equal lengths are accepted.
    EXPECT_FALSE(Rig().Storage.ReadByEntry(1, 0, 0).Refused());
    // Two ticks at step 1 hold Big twice: 7 + 2 * 1 = 9 bytes, one more than the device's item.
    shelltest::WriteText(m_folder.File("wide.txt"), ";RTDS_APP:Pack,3,4,\n@end\n;RTDS_APP:Wide,4,2,\n"
                                                    "@Big,TYPE_UINT8,1,1,0,1,\n@end\n");
    ASSERT_TRUE(Rig().Config.Load(m_folder.File("wide.txt").c_str()));
    LoadAndGetInfo(1);
    // LoadAndGetInfo has just loaded cfg.txt over wide.txt, so wide.txt is loaded once more and
    // the information requested directly. It has to be requested after the Load, because a new
    // configuration starts without the device's item length.
    ASSERT_TRUE(Rig().Config.Load(m_folder.File("wide.txt").c_str()));
    Rig().Storage.RequestStorageInfo(1);
    Rig().Run(50);
    EXPECT_EQ(Rig().Storage.ReadByEntry(1, 0, 0).Text(false), "解析配置的条目长度(9)大于设备条目长度(8).");
}

// One preview serves all the reads by time that follow; the item reads in between do not use it
// up.
TEST_F(StorageAccessTest, AReadByTimeReadsExactlyTheEntriesOfItsSpan)
{
    LoadAndGetInfo();
    ASSERT_FALSE(Rig().Storage.StartPreview(0, 100, 399).Refused());
    ASSERT_TRUE(Rig().RunUntilIdle());
    // Entry e has the time kBaseTime + 60 e; at UTC+8 kBaseTime is 2023-11-15 06:13:20.
    auto at = [](uint32_t e, int extraSeconds) {
        // Takes the regular time of entry e even where the store holds none, so a span can begin
        // on an entry that has to be skipped. In struct tm the years count from 1900 and the
        // months from 0, hence the additions below.
        time_t t = time_t(kBaseTime + e * 60 + extraSeconds);
        struct tm* l = localtime(&t);
        return PickedTime{l->tm_year + 1900, l->tm_mon + 1, l->tm_mday, l->tm_hour, l->tm_min, l->tm_sec};
    };
    // Both ends move inwards to the nearest entry with a time: 30 seconds after entry 199 the
    // first one is 200, and 30 seconds after entry 260 the last one is still 260. Entry 101 is
    // invalid because 101 % 7 = 3, so that span starts at 102.
    struct Case { PickedTime start, end; uint32_t first, last; } cases[] = {
        {at(200, 0), at(260, 0), 200, 260},
        {at(260, 0), at(200, 0), 200, 260},      // start after end: exchanged
        {at(199, 30), at(260, 30), 200, 260},    // between entries
        {at(101, 0), at(398, 0), 102, 398},      // 101 is invalid: no time
        {at(115, 0), at(117, 0), 116, 117},      // 115 has no time, 115 invalid skipped
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(Rig().Storage.ReadByTime(0, c.start, c.end).Refused());
        // The range is set as soon as the call returns, before any item has arrived.
        EXPECT_EQ(Rig().Storage.ItemFirst(), c.first);
        EXPECT_EQ(Rig().Storage.ItemLast(), c.last);
        ASSERT_TRUE(Rig().RunUntilIdle());
        EXPECT_EQ(ReadItems(), StoredItems(c.first, c.last));
    }
    EXPECT_EQ(Rig().EventsWith("history read-items").back(), "history read-items app 0 first 116 last 117");
}

TEST_F(StorageAccessTest, AReadByTimeRefusesTimesOutsideThePreviewOrBefore1970Seven)
{
    LoadAndGetInfo();
    ASSERT_FALSE(Rig().Storage.StartPreview(0, 100, 399).Refused());
    ASSERT_TRUE(Rig().RunUntilIdle());
    // The preview runs from 07:53:20 (entry 100) to 12:52:20 (entry 399) local time, so 2020 and
    // 2030 lie outside it. Entries stand at second 20 of a minute, so 08:00:21 to 08:00:30 holds
    // none.
    struct Case { PickedTime start, end; const char* text; } cases[] = {
        {{1969, 12, 31, 23, 0, 0}, {2023, 11, 15, 8, 0, 0}, "时间输入错误，请重新输入."},
        {{1970, 1, 1, 6, 59, 0}, {2023, 11, 15, 8, 0, 0}, "时间输入错误，请重新输入."},
        {{2023, 11, 15, 8, 0, 0}, {2030, 1, 1, 0, 0, 0}, "时间输入错误，请重新输入(通过预览时间定位条目节点)."},
        {{2020, 1, 1, 0, 0, 0}, {2023, 11, 15, 8, 0, 0}, "时间输入错误，请重新输入(通过预览时间定位条目节点)."},
        // Within the preview but between two entries: no entry inside.
        {{2023, 11, 15, 8, 0, 21}, {2023, 11, 15, 8, 0, 30}, "时间输入错误，请重新输入."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rig().Storage.ReadByTime(0, c.start, c.end).Text(false), c.text);
    // The bound is inclusive: 7:00:00 passes, one second earlier does not.
    EXPECT_TRUE(CStorageAccess::AfterEarliestPick({1970, 1, 1, 7, 0, 0}));
    EXPECT_FALSE(CStorageAccess::AfterEarliestPick({1970, 1, 1, 6, 59, 59}));
    EXPECT_FALSE(CStorageAccess::AfterEarliestPick({1969, 12, 31, 23, 0, 0}));
    uint32_t seconds = 0;
    // In the fixed zone 08:00:00 on this day is second 0. 07:00:00 would be -3600, which the
    // unsigned result cannot hold, so LocalSeconds fails there although AfterEarliestPick accepts
    // that time.
    EXPECT_TRUE(CStorageAccess::LocalSeconds({1970, 1, 1, 8, 0, 1}, seconds));
    EXPECT_EQ(seconds, 1u);
    EXPECT_FALSE(CStorageAccess::LocalSeconds({1970, 1, 1, 7, 0, 0}, seconds));  // before 1970 in UTC
}

TEST_F(StorageAccessTest, ClearingRequestsTheEraseAndTheStatusFollowsItsStates)
{
    LoadAndGetInfo();
    Rig().Storage.ClearStorage(0);
    Rig().Run(100);
    EXPECT_EQ(Rig().EventsWith("history erase").size(), 1u);
    std::vector<std::string> seen;
    // The erase state changes while the device works, so each round asks for the information again
    // and notes text 6. The first round must still show the request, a round in between the
    // running erase, and the last its completion.
    for (int i = 0; i < 8; ++i) {
        Rig().Storage.RequestStorageInfo(0);
        Rig().Run(100);
        seen.push_back(Rig().Storage.StorageStatusTexts(false)[6]);
    }
    EXPECT_EQ(seen.front(), "擦除请求");
    EXPECT_NE(std::find(seen.begin(), seen.end(), "擦除中"), seen.end());
    EXPECT_EQ(seen.back(), "擦除完成");
    // The same information also updates the capacity: an erased store has no readable entries
    // left.
    EXPECT_EQ(Rig().Config.Apps()[0].readableCapacity, 0u);
}

}  // namespace
}  // namespace historytest
