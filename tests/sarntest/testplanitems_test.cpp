// Parameter, wake-up, EEPROM, RTC, SPI, SPI-erase, external-communication and power sections.
#include <gtest/gtest.h>

#include <string>

#include "tests/sarntest/plantestutil.h"
#include "SarnTest/testplan.h"

namespace {

// Runs the loaders of eight plan sections or groups of sections on one INI file and checks the
// values they store, both for a full plan and for missing or malformed input. ItemRecords keeps
// one record for each loader, two for wake-up, so that a test can load everything with a single
// call. Only the EEPROM loader's result is kept, because its ranges must come in pairs. Numbers
// that can't be read become 0 instead of stopping the load, and missing keys get defaults.
// ExpectFields compares the text entries with a table of keys and values.
struct ItemRecords {
    ConfigParamTestConfig param;
    WakeupTestConfig wakeup;
    CanWakeupSwitchConfig canWakeup;
    EepromTestConfig eeprom;
    RtcTestConfig rtc;
    SpiTestConfig spi;
    SpiClearConfig spiClear;
    ExternalCommTestConfig external;
    PowerTestConfig power;
    // Starts as false, so a test that forgets to call Load fails its check.
    bool eepromOk = false;

    // The wake-up loader fills two records, its own and the CAN switches. The results of the other
    // loaders are not looked at.
    void Load(const CIniFile& ini)
    {
        LoadConfigParamItems(ini, param);
        LoadWakeupItems(ini, wakeup, canWakeup);
        eepromOk = LoadEepromItems(ini, eeprom);
        LoadRtcItems(ini, rtc);
        LoadSpiItems(ini, spi);
        LoadSpiClearItems(ini, spiClear);
        LoadExternalCommItems(ini, external);
        LoadPowerItems(ini, power);
    }
};

// Holds the entry by reference, so the record it belongs to must live as long as the list of
// fields.
struct Field {
    const ConfigEntry& entry;
    const char* key;
    const char* value;
};

void ExpectFields(std::initializer_list<Field> fields)
{
    for (const Field& f : fields) {
        // The key is added to the message because a failure in this loop would otherwise not show
        // which row was wrong.
        EXPECT_EQ(f.entry.value, f.value) << f.key;
        // The key is compared only where a value is expected.
        if (*f.value) {
            EXPECT_EQ(f.entry.key, f.key);
        }
    }
}

TEST(TestPlanItems, DefaultsWithoutTheSections)
{
    WritePlanFile("items_none.ini", "[其他]\nx=1\n");
    CIniFile ini("items_none.ini");
    ItemRecords r;
    r.Load(ini);
    // A plan without EEPROM sections is accepted; zero range values count as paired.
    EXPECT_TRUE(r.eepromOk);
    // A selection of switches from four records, held as pointers so that the loop needs no
    // copies.
    const ConfigEntry* switches[] = {&r.param.fparaTest, &r.wakeup.pwmWake, &r.wakeup.mcuHoldTest,
                                     &r.wakeup.powerDownTest, &r.canWakeup.can[0], &r.eeprom.powerLossTest,
                                     &r.eeprom.pbcuFlag, &r.eeprom.paramCompare};
    for (const ConfigEntry* s : switches)
        EXPECT_FALSE(IsEnabled(*s));
    // This flag gets the text DISABLE when it is missing, while the wake source below stays empty.
    // Both defaults matter to code that compares the text itself.
    EXPECT_EQ(r.eeprom.pbcuFlag.value, "DISABLE");
    EXPECT_EQ(r.param.itemCount.value, 0);
    EXPECT_EQ(r.wakeup.defaultWakeSource.value, "");
    EXPECT_EQ(r.wakeup.powerOnSelfWakeMs, 0);
    EXPECT_TRUE(r.wakeup.ioInputItems.empty());
    EXPECT_TRUE(r.wakeup.pwmItems.empty());
    EXPECT_TRUE(r.wakeup.canMessages[2].empty());
    EXPECT_TRUE(r.eeprom.compareRanges.empty());
    EXPECT_EQ(r.rtc.selfTestSignal.value, "");
    EXPECT_EQ(r.spiClear.flashModuleVersion.value, "");
    EXPECT_TRUE(r.external.items.empty());
    EXPECT_EQ(r.power.workMax, 0);
    EXPECT_EQ(r.power.workTestOn, 0);
    EXPECT_EQ(r.power.powerDownPrepareMs, 0);
    // The one power value checked here whose default is not 0.
    EXPECT_EQ(r.power.wakeSourceRemoveDelayMs, 1000);
}

TEST(TestPlanItems, FullPlan)
{
    CIniFile ini("full.ini");
    ItemRecords r;
    r.Load(ini);
    ASSERT_TRUE(r.eepromOk);
    // Each row gives the entry, the key as it stands in the plan and the value. Keys are compared
    // as exact text, so renaming one in the plan breaks its row.
    ExpectFields({
        {r.param.fparaTest, "FPARA参数测试", "ENABLE"},
        {r.param.calibTest, "校准参数测试", "ENABLE"},
        {r.param.factoryInfoTest, "出厂信息参数测试", "DISABLE"},
        {r.param.vehicleInfoTest, "车辆信息参数测试", "ENABLE"},
        {r.param.customerInfoTest, "客户信息参数测试", "ENABLE"},
        {r.param.fparaDownload, "FPARA参数下发", "ENABLE"},
        {r.wakeup.pwmWake, "PWM波唤醒", "ENABLE"},
        {r.wakeup.ioInputWake, "IO输入唤醒", "ENABLE"},
        {r.wakeup.rtcWake, "RTC唤醒", "ENABLE"},
        {r.wakeup.canWake, "CAN通讯唤醒", "ENABLE"},
        {r.wakeup.ioWakeDisabled, "禁止IO唤醒", "ENABLE"},
        {r.wakeup.pwmWakeDisabled, "禁止PWM唤醒", "DISABLE"},
        {r.wakeup.mcuHoldTest, "MCUHOLD测试", "ENABLE"},
        {r.wakeup.mcuHoldSignal, "MCUHOUD信号", "MCU保持"},
        {r.wakeup.defaultWakeSource, "默认唤醒源", "SarnC_WAKE"},
        {r.wakeup.singlePwmWake, "单次PWM唤醒", "ENABLE"},
        {r.wakeup.singleIoInputWake, "单次IO输入唤醒", "ENABLE"},
        {r.wakeup.powerDownTest, "POWERDOWN测试", "ENABLE"},
        {r.wakeup.powerDownSignal, "POWERDOWN信号", "掉电信号"},
        {r.wakeup.clearPowerOnSelfWake, "清除上电自唤醒", "ENABLE"},
        {r.canWakeup.can[0], "CAN0", "ENABLE"},
        {r.canWakeup.can[1], "CAN1", "DISABLE"},
        {r.canWakeup.can[2], "CAN2", "ENABLE"},
        {r.eeprom.powerLossTest, "掉电测试", "ENABLE"},
        {r.eeprom.pbcuFlag, "PBCU标志", "ENABLE"},
        {r.eeprom.paramCompare, "参数比对", "ENABLE"},
        {r.eeprom.resetCountSignal, "复位次数信号", "复位次数"},
        {r.rtc.selfTestSignal, "RTC自检结果信号", "RTC结果"},
        {r.spi.selfTestSignal, "SPI自检结果信号", "SPI结果"},
        {r.spiClear.resultSignal, "清除SPI数据结果信号", "清除结果"},
        {r.spiClear.flashModuleVersion, "SPI_FLASH模块版本", "2"},
    });
    // This value is a number, so it can't go into the table of texts above.
    EXPECT_EQ(r.param.itemCount.key, "配置参数测试项目数");
    EXPECT_EQ(r.param.itemCount.value, 4);
    EXPECT_EQ(r.wakeup.powerOnSelfWakeMs, 3000);

    ASSERT_EQ(r.wakeup.ioInputItems.size(), 2u);
    EXPECT_EQ(r.wakeup.ioInputItems[1].label, "唤醒2");
    EXPECT_EQ(r.wakeup.ioInputItems[1].control, "SarnC_IN2");
    EXPECT_EQ(r.wakeup.ioInputItems[1].status, "SarnS_IN2");
    ASSERT_EQ(r.wakeup.ioDisabledItems.size(), 1u);
    EXPECT_EQ(r.wakeup.ioDisabledItems[0].status, "SarnS_IN3");
    ASSERT_EQ(r.wakeup.pwmItems.size(), 2u);
    EXPECT_EQ(r.wakeup.pwmItems[1].key, "PWM2");
    EXPECT_EQ(r.wakeup.pwmItems[1].value, 200);
    ASSERT_EQ(r.wakeup.pwmDisabledItems.size(), 1u);
    EXPECT_EQ(r.wakeup.pwmDisabledItems[0].value, 300);
    ASSERT_EQ(r.wakeup.canMessages[0].size(), 1u);
    // The index is the CAN channel: channel 0 has one message and channel 2 has two.
    ASSERT_EQ(r.wakeup.canMessages[2].size(), 2u);
    EXPECT_EQ(r.wakeup.canMessages[2][1].key, "报文2");
    // The message ID stays text with its 0x prefix; it is not turned into a number.
    EXPECT_EQ(r.wakeup.canMessages[2][1].value, "0x18FF0004");

    ASSERT_EQ(r.eeprom.compareRanges.size(), 4u);
    // Start and length take turns: 8 from 0, then 4 from 20. Four entries therefore mean two
    // ranges.
    const int32_t ranges[] = {0, 8, 20, 4};
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(r.eeprom.compareRanges[i].value, ranges[i]);

    ASSERT_EQ(r.external.items.size(), 2u);
    EXPECT_EQ(r.external.items[0].key, "外部信号1");
    // Reading stops at the comma, so only the first number counts.
    EXPECT_EQ(r.external.items[0].value, 12);  // "12,34"
    EXPECT_EQ(r.external.items[1].value, -7);

    // In a range the maximum comes first and the minimum second; swapping them in a plan would
    // swap the limits.
    EXPECT_EQ(r.power.workMax, 50);
    EXPECT_EQ(r.power.workMin, 10);
    EXPECT_EQ(r.power.sleepMax, 5);
    EXPECT_EQ(r.power.sleepMin, 1);
    EXPECT_EQ(r.power.powerDownMax, 3);
    EXPECT_EQ(r.power.powerDownMin, 0);
    EXPECT_EQ(r.power.workTestOn, 1);
    EXPECT_EQ(r.power.sleepTestOn, 0);  // 256: low byte 0
    // The number is kept as it is and not reduced to 1, so code that tests for 1 would miss it.
    EXPECT_EQ(r.power.powerDownTestOn, 2);
    EXPECT_EQ(r.power.powerDownPrepareMs, 1500);
    EXPECT_EQ(r.power.wakeSourceRemoveDelayMs, 2500);
}

TEST(TestPlanItems, EepromRangesComeInPairs)
{
    // Three values leave the start 20 without a length: 0 and 8 are a pair, c=20 stands alone.
    WritePlanFile("eeprom_odd.ini", "[EEPROM测试开关]\n掉电测试=ENABLE\n[EEPROM参数比对区间]\na=0\nb=8\nc=20\n");
    CIniFile ini("eeprom_odd.ini");
    EepromTestConfig eeprom;
    bool ok = true;
    EXPECT_EQ(Printed([&] { ok = LoadEepromItems(ini, eeprom); }),
              "INI_ERROR:区间比较起始号和比对长度必须成对出现，请检查SECTION[EEPROM参数比对区间]\n");
    EXPECT_FALSE(ok);
    // The switches are filled in even though the load fails, with the usual default for the
    // missing flag.
    EXPECT_EQ(eeprom.pbcuFlag.value, "DISABLE");
}

TEST(TestPlanItems, ValuesThatAreNotNumbers)
{
    // Each section here has a value that is empty, not a number, or a number with something after
    // it.
    WritePlanFile("items_bad.ini",
                  "[功耗测试项目]\n工作功耗范围=abc\n休眠功耗范围=7\n掉电延时准备=x\n"
                  "[外部通讯测试项目]\n空=\n文字=abc,5\n"
                  "[唤醒测试项目开关]\n上电自唤醒时间=12x\n"
                  "[PWM波唤醒测试项目]\nPWM1=high\n");
    CIniFile ini("items_bad.ini");
    ItemRecords r;
    r.Load(ini);
    EXPECT_EQ(r.power.workMax, 0);
    EXPECT_EQ(r.power.workMin, 0);
    // A single number fills the maximum only.
    EXPECT_EQ(r.power.sleepMax, 7);
    EXPECT_EQ(r.power.sleepMin, 0);  // missing second item
    // A key that is present but unreadable gives 0, while the missing key on the next line gives
    // its default of 1000.
    EXPECT_EQ(r.power.powerDownPrepareMs, 0);
    EXPECT_EQ(r.power.wakeSourceRemoveDelayMs, 1000);
    // An item with an empty value still counts as an item and reads as 0.
    ASSERT_EQ(r.external.items.size(), 2u);
    EXPECT_EQ(r.external.items[0].value, 0);
    EXPECT_EQ(r.external.items[1].value, 0);
    // The leading digits of 12x are used and the rest is ignored.
    EXPECT_EQ(r.wakeup.powerOnSelfWakeMs, 12);
    ASSERT_EQ(r.wakeup.pwmItems.size(), 1u);
    // The line is kept with the value 0, so a bad number does not shorten the list.
    EXPECT_EQ(r.wakeup.pwmItems[0].value, 0);
}

}  // namespace
