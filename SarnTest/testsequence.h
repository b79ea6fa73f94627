#pragma once
// SarnTest's program: command line and run modes, the operator dialogue on the console, the board cycle
// with its ordered item loop, the report-upload item, the pass and fail handling with the fixture lamps,
// and the running totals.
//
// Command line: <channel configuration file> <shared table name> <mode>; only the mode's first character
// counts: '0' production (1), '1' factory (2), '2' dynamic temperature calibration (3). Any other mode
// halts with its message. Configuration errors halt (HaltProgram: the message stays, the process stays).
// SarnTest works only through a running Pelloran's table: without the named table (or with one smaller
// than the configuration's layout) it prints one red line naming the table and halts.
#include <cstdint>
#include <string>
#include <vector>

#include "SarnTest/report.h"
#include "SarnTest/reportupload.h"
#include "SarnTest/testitems.h"

class CIniFile;
class IOperatorInput;

// The board's device ID as the report-upload item hands it to the upload's duplicate search.
extern uint32_t CurrentDeviceId;

// The upload of a finished report (UploadReports with the sequence's console and report output).
typedef bool (*ReportUploader)(const std::string& localPath, const std::string& remoteFile,
                               const std::vector<std::string>& pieces, uint32_t deviceId,
                               const UploadSettings& settings);

// What the program runs with. The defaults are the real program's; tests put their own in place.
struct SarnTestSetup {
    IOperatorInput* input = nullptr;          // null: the console
    const TestItemEntry* items = nullptr;     // null: kTestItemTable
    size_t itemCount = 0;
    CalibrationRunner calibration = kDynamicTemperatureCalibration;
    ReportUploader upload = nullptr;          // null: UploadReports over FTP
    bool startThreads = true;                 // the relay monitor and the fail-lamp blinker
};

// Totals of the running program: boards tested = passed + failed.
struct SequenceTotals {
    int tested = 0;
    int passed = 0;
    int failed = 0;
};

// The whole program with `plan` as its test plan. Mode 3 runs the calibration once, waits for a key and
// returns 0 (1 when the calibration could not store its references). Modes 1 and 2 test board after board; they return 0 only when the operator input ends
// (`totals`, when given, then holds the run's totals).
int RunSarnTest(int argc, char** argv, const CIniFile& plan, const SarnTestSetup& setup = SarnTestSetup(),
                SequenceTotals* totals = nullptr);

// The report-upload item (测试报告上传测试) of the running sequence: shows the device information,
// finishes the report under its pass name and uploads it. False outside a running sequence.
bool RunReportUploadItem(int runMode);

// The plan's settings for the device ID and the upload (sections 设备信息 and 通道信息). The texts point
// into the plan's records, which do not change after LoadConfig. An FTP server address "host:port" gives
// the port (FTP's 21 otherwise).
DeviceIdSettings DeviceIdSettingsFromPlan();
UploadSettings UploadSettingsFromPlan();

// The ID scanned by the bar-code reader: the `length` characters from 1-based `start` of `line`, read
// in base 16 (`hex`) or 10 up to the first character that is not a digit of the base (values beyond 32
// bits are held at 0xFFFFFFFF). False, with `id` 0, when the line is empty or its last ID character is not
// a decimal digit.
bool ParseScannedId(const char* line, uint8_t start, uint8_t length, bool hex, uint32_t* id);

// The first white-space-delimited word of `line` into `word` (at most size - 1 characters; empty when
// the line holds none).
void FirstWord(const char* line, char* word, int size);
