#pragma once
// The report file of the board under test and the device ID that names it. Every board gets one text
// report (GBK, line ends CR LF on disk) under <root>\<UTC date>\<base name>-NN.txt while it runs; the
// sequence renames it at the end to the pass name (...-合格.txt) or the fail name (...-异常.txt).
// Every text here is bounded to the 256-byte buffers the sequence keeps (255 characters and a zero).
#include <cstdint>
#include <cstdio>
#include <ctime>

enum { REPORT_TEXT_SIZE = 256 };

// Report roots by run mode (relative to the working folder), and the result suffixes.
extern const char REPORT_ROOT_PRODUCTION[];  // ".\\生产检测报告"
extern const char REPORT_ROOT_FACTORY[];     // ".\\出厂检测报告"
extern const char REPORT_PASS_SUFFIX[];      // "-合格.txt"
extern const char REPORT_FAIL_SUFFIX[];      // "-异常.txt"

// The open report of the current board (null when none) and its provisional path.
extern FILE* ReportFile;
extern char ReportPath[REPORT_TEXT_SIZE];

// Device-ID value kept when no ID could be read: above 0xEFFFFFFF, so the upload refuses it.
const uint32_t DEVICE_ID_NONE = 0xFFFFFFFFu;

// What ReadDeviceId needs of the test plan (sections 设备信息 and 通道信息).
struct DeviceIdSettings {
    const char* model;               // 设备型号: first part of the report name
    const char* idRadix;             // 设备ID进制: "HEX" hexadecimal, anything else decimal
    int32_t idIssueMode;             // 设备ID下发模式选择
    const char* infoStatusChannel;   // 设备信息状态通道
    const char* idStatusSignal;      // 设备ID状态项: the ID the board reports
    const char* productIdSignal;     // 设备ID控制项: the ID written to the board
};

// Obtains the board's device ID, prints it and forms the report's base name into `baseName` (256 bytes).
// In factory mode (2) with an issue mode other than 2 the board reports its ID on the device-information
// channel (checked up to 22 times, 21 waits of 500 ms between); otherwise the product-ID signal holds it. False when the
// board's answer did not come or could not be read. A missing channel or product-ID signal halts.
bool ReadDeviceId(char* baseName, int runMode, const char* machineNumber, const char* workerNumber,
                  uint32_t* deviceId, const DeviceIdSettings& settings);

// The ID as report names show it: lower-case hexadecimal for "HEX", else decimal (20-byte buffer).
void FormatDeviceId(char* text, uint32_t textSize, uint32_t id, const char* idRadix);

// Creates root and date folders, picks the first free report number and creates the report empty,
// opened for appending. Fills `path` (256 bytes) with the provisional name; stores and returns the
// handle, null when the report could not be made (the board is tested all the same).
FILE* OpenReportFile(FILE** handle, const char* baseName, const char* rootFolder, char* path);

// Closes the report when one is open and clears the handle; returns the handle's value (null).
FILE* CloseReportFile(FILE** handle);

// Appends the text as it is (each "\n" stored as CR LF). 0 when no report is open, -1 when the write
// failed, else the number of characters of the text.
int WriteReport(FILE* handle, const char* text);

// printf into a 256-byte buffer, never more than 255 characters; the number of characters stored.
int FormatLine(char* buffer, const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    ;

// The provisional path without its ".txt", followed by the suffix; false (and `out` empty) when the
// path is not a report path or the result would not fit 255 characters.
bool MakeResultName(char* out, const char* reportPath, const char* suffix);

// Renames a report to its result name (Windows path texts); never replaces an existing file. True on
// success.
bool RenameReport(const char* from, const char* to);

// Replaces the clock of the report names and folders (tests); null restores time().
void SetReportClock(time_t (*clock)());
