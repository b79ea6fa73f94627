/*
 * Ties item codes to the functions that run them, so that a test can be chosen by its code. Row
 * order carries meaning, so a new row belongs at the place where its test should be evaluated; the
 * report upload stands last, behind the rows that test or set up the board.
 */
#include "SarnTest/testitems.h"

#include "SarnTest/items/afecurrenttest.h"
#include "SarnTest/items/balancingtest.h"
#include "SarnTest/items/cantest.h"
#include "SarnTest/items/configparamtest.h"
#include "SarnTest/items/deviceinfotest.h"
#include "SarnTest/items/eepromtest.h"
#include "SarnTest/items/externalcommtest.h"
#include "SarnTest/items/highvoltagetest.h"
#include "SarnTest/items/hviltest.h"
#include "SarnTest/items/insulationtest.h"
#include "SarnTest/items/iotest.h"
#include "SarnTest/items/powertest.h"
#include "SarnTest/items/rtcspitest.h"
#include "SarnTest/items/socsetting.h"
#include "SarnTest/items/spicleartest.h"
#include "SarnTest/items/temperaturetest.h"
#include "SarnTest/items/voltagecalibration.h"
#include "SarnTest/items/wakeuptest.h"
#include "SarnTest/testsequence.h"

// Evaluation order within one position.
const TestItemEntry kTestItemTable[] = {
    {ITEM_DEVICE_INFO, RunDeviceInfoTest},
    {ITEM_AFE_CURRENT, RunAfeCurrentTest},
    {ITEM_CONFIG_PARAM, RunConfigParamTest},
    {ITEM_WAKEUP, RunWakeupTest},
    {ITEM_EEPROM, RunEepromTest},
    {ITEM_RTC, RunRtcTest},
    {ITEM_SPI, RunSpiTest},
    {ITEM_HVIL, RunHvilTest},
    {ITEM_IO, RunIoTest},
    {ITEM_CAN, RunCanTest},
    {ITEM_EXTERNAL_COMM, RunExternalCommTest},
    {ITEM_POWER, RunPowerConsumptionTest},
    {ITEM_INSULATION, RunInsulationTest},
    {ITEM_HIGH_VOLTAGE, RunHighVoltageTest},
    {ITEM_VOLTAGE_CALIBRATION, RunVoltageCalibration},
    {ITEM_BALANCING, RunBalancingTest},
    {ITEM_TEMPERATURE, RunTemperatureTest},
    {ITEM_SPI_CLEAR, RunSpiClearTest},
    {ITEM_SOC_SETTING, RunSocSetting},
    {ITEM_REPORT_UPLOAD, RunReportUploadItem},
};

// Computed from the array, so it follows when rows are added or removed; the table has no end
// marker to stop at.
const size_t kTestItemTableSize = sizeof kTestItemTable / sizeof kTestItemTable[0];

// Held apart from the table and without an item code, so a search of the rows does not find it.
const CalibrationRunner kDynamicTemperatureCalibration = RunDynamicTemperatureCalibration;
