#include "SarnTest/testitems.h"

#include "SarnTest/items/afecurrenttest.h"
#include "SarnTest/items/balancingtest.h"
#include "SarnTest/items/configparamtest.h"
#include "SarnTest/items/deviceinfotest.h"
#include "SarnTest/items/hviltest.h"
#include "SarnTest/items/iotest.h"
#include "SarnTest/items/powertest.h"
#include "SarnTest/testsequence.h"

// Evaluation order within one position. Runners join here as their items are built, e.g.
// {ITEM_WAKEUP, RunWakeupTest}.
const TestItemEntry kTestItemTable[] = {
    {ITEM_DEVICE_INFO, RunDeviceInfoTest},
    {ITEM_AFE_CURRENT, RunAfeCurrentTest},
    {ITEM_CONFIG_PARAM, RunConfigParamTest},
    {ITEM_WAKEUP, nullptr},               // RunWakeupTest
    {ITEM_EEPROM, nullptr},               // RunEepromTest
    {ITEM_RTC, nullptr},                  // RunRtcTest
    {ITEM_SPI, nullptr},                  // RunSpiTest
    {ITEM_HVIL, RunHvilTest},
    {ITEM_IO, RunIoTest},
    {ITEM_CAN, nullptr},                  // RunCanTest
    {ITEM_EXTERNAL_COMM, nullptr},        // RunExternalCommTest
    {ITEM_POWER, RunPowerConsumptionTest},
    {ITEM_INSULATION, nullptr},           // RunInsulationTest
    {ITEM_HIGH_VOLTAGE, nullptr},         // RunHighVoltageTest
    {ITEM_VOLTAGE_CALIBRATION, nullptr},  // RunVoltageCalibration
    {ITEM_BALANCING, RunBalancingTest},
    {ITEM_TEMPERATURE, nullptr},          // RunTemperatureTest
    {ITEM_SPI_CLEAR, nullptr},            // RunSpiClearTest
    {ITEM_SOC_SETTING, nullptr},          // RunSocSetting
    {ITEM_REPORT_UPLOAD, RunReportUploadItem},
};

const size_t kTestItemTableSize = sizeof kTestItemTable / sizeof kTestItemTable[0];

const CalibrationRunner kDynamicTemperatureCalibration = nullptr;  // RunDynamicTemperatureCalibration
