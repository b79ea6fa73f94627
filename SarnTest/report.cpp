/*
 * Obtains the device ID of the board under test and manages the text report named after it.
 * ReadDeviceId forms the base name, OpenReportFile joins it to a dated folder and a free number,
 * and WriteReport appends through the resulting handle. CloseReportFile has to come before
 * RenameReport, since Windows does not rename a file still held open by fopen. Both dates come
 * from one replaceable clock, but the base name uses local time and the folder UTC, so they can
 * differ around midnight.
 */
#include "SarnTest/report.h"

#include <atomic>
#include <cstdarg>
#include <cstring>
#include <string>

#include "SarnTest/console.h"
#include "os/system.h"
#include "SarnTest/signalaccess.h"

const char REPORT_ROOT_PRODUCTION[] = ".\\\\生产检测报告";
const char REPORT_ROOT_FACTORY[] = ".\\\\出厂检测报告";
// Each suffix brings its own ".txt", because MakeResultName cuts the old one off first.
const char REPORT_PASS_SUFFIX[] = "-合格.txt";
const char REPORT_FAIL_SUFFIX[] = "-异常.txt";

// The functions below work on the handle and path passed to them and do not touch these two
// globals themselves.
FILE* ReportFile = nullptr;
char ReportPath[REPORT_TEXT_SIZE] = {};

namespace {

const char MSG_NO_INFO_CHANNEL[] = "“设备信息状态”通道查找失败,请检查配置文件\n";
const char MSG_NO_PRODUCT_ID[] = "“产品ID”数据查找失败,请检查配置文件\n";
const char MSG_ID_READ_FAILED[] = ">>ID值读取失败!";
const int ID_WAITS = 21;               // waits of 500 ms for the board's answer
const int MAX_REPORT_NUMBER = 100000;  // far beyond any day's reports; ends the search on a broken folder

std::atomic<time_t (*)()> g_clock{nullptr};

time_t Now()
{
    // The pointer is loaded once, so the test and the call use the same clock even if
    // SetReportClock runs in between.
    time_t (*clock)() = g_clock.load();
    return clock ? clock() : time(nullptr);
}

struct tm LocalDate(time_t t)
{
    struct tm out = {};
#ifdef _WIN32
    // localtime returns null for a time it cannot convert; the zeroed structure then stands for
    // year 1900, month 1, day 0.
    if (const struct tm* p = localtime(&t))
        out = *p;
#else
    localtime_r(&t, &out);
#endif
    return out;
}

struct tm UtcDate(time_t t)
{
    struct tm out = {};
#ifdef _WIN32
    if (const struct tm* p = gmtime(&t))
        out = *p;
#else
    gmtime_r(&t, &out);
#endif
    return out;
}

// Keeps null away from "%s", strlen and std::string, none of which accept it.
const char* Text(const char* s)
{
    return s ? s : "";
}

bool IsHex(const char* radix)
{
    // The comparison is exact: with "HEX" the ID 255 appears as ff, with "hex" as 255.
    return radix && strcmp(radix, "HEX") == 0;
}

// Report paths are Windows paths; the native build stores them with its own separator.
std::string SystemPath(const char* path)
{
    std::string p(path);
#ifndef _WIN32
    for (char& c : p)
        if (c == '\\')
            c = '/';
#endif
    return p;
}

bool FileExists(const char* path)
{
    FILE* f = fopen(SystemPath(path).c_str(), "rb");
    if (!f)
        return false;
    fclose(f);
    return true;
}

bool FolderExists(const char* path)
{
    return os::PathExists(SystemPath(path).c_str());
}

bool MakeFolder(const char* path)
{
    return os::CreateFolder(SystemPath(path).c_str());
}

// snprintf into a 256-byte buffer; false when the text did not fit.
bool Compose(char* out, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int n = vsnprintf(out, REPORT_TEXT_SIZE, format, args);
    va_end(args);
    // vsnprintf returns the length the full text would have, so 255 still fits with its zero and
    // 256 means it was cut.
    return n >= 0 && n < REPORT_TEXT_SIZE;
}

void PrintIdLine(uint32_t id, const char* radix)
{
    ConsolePrint(IsHex(radix) ? ">>待测设备的ID是：%x\n\n\n" : ">>待测设备的ID是：%u\n\n\n", id);
}

}  // namespace

void SetReportClock(time_t (*clock)())
{
    g_clock.store(clock);
}

void FormatDeviceId(char* text, uint32_t textSize, uint32_t id, const char* idRadix)
{
    if (text && textSize)
        snprintf(text, textSize, IsHex(idRadix) ? "%x" : "%u", id);
}

bool ReadDeviceId(char* baseName, int runMode, const char* machineNumber, const char* workerNumber,
                  uint32_t* deviceId, const DeviceIdSettings& settings)
{
    // This text stays in the report name when no ID could be read, while the caller gets
    // DEVICE_ID_NONE.
    char idText[20] = "xxxxxxxx";
    bool result = true;
    uint32_t id = DEVICE_ID_NONE;
    struct tm date = LocalDate(Now());

    if (runMode == 2 && settings.idIssueMode != 2) {
        // The board carries its ID: ask for the device-information channel and wait for a fresh answer.
        if (!ClearChannel(settings.infoStatusChannel)) {
            ConsolePrint("%s", MSG_NO_INFO_CHANNEL);
            HaltProgram();
        }
        SetChannelSendEnable(settings.infoStatusChannel, 1);
        // The channel is checked before the limit, so an answer that arrives during the last wait
        // still counts. The waits add up to 21 * 500 ms = 10.5 s.
        for (int i = 0;; ++i) {
            if (IsChannelValid(settings.infoStatusChannel)) {
                uint32_t value = 0;
                if (GetSignalValue(settings.idStatusSignal, &value)) {
                    PrintIdLine(value, settings.idRadix);
                    FormatDeviceId(idText, sizeof idText, value, settings.idRadix);
                    id = value;
                } else {
                    ConsolePrint("%s\n", MSG_ID_READ_FAILED);
                    result = false;
                }
                // A board without a readable ID gets nothing written as its product ID.
                uint32_t productId;
                // The product-ID signal is looked up even after a failed read, so a wrong
                // configuration halts in either case.
                if (!FindSignal(settings.productIdSignal, &productId)) {
                    ConsolePrint("%s", MSG_NO_PRODUCT_ID);
                    HaltProgram();
                }
                if (result)
                    SetSignalValueAt(productId, id);
                break;
            }
            if (i >= ID_WAITS) {
                ConsolePrint("%s\n", MSG_ID_READ_FAILED);
                result = false;
                break;
            }
            DelayMs(500);
        }
    } else {
        // The sequence wrote the scanned ID (or a previous board's stays): take what the table holds.
        if (!SetSignalValid(settings.productIdSignal, 1)) {
            ConsolePrint("%s", MSG_NO_PRODUCT_ID);
            HaltProgram();
        }
        uint32_t value = 0;
        if (GetSignalValue(settings.productIdSignal, &value)) {
            PrintIdLine(value, settings.idRadix);
            FormatDeviceId(idText, sizeof idText, value, settings.idRadix);
            id = value;
        } else {
            // `result` stays true here; a caller recognises this case by DEVICE_ID_NONE in
            // `deviceId`.
            ConsolePrint("%s", MSG_ID_READ_FAILED);
        }
    }

    if (deviceId)
        *deviceId = id;
    // Model "M1", ID ff, machine "1" and worker "12" give "\M1-YYYYMMDD-ff- 1-12", as %2s pads
    // short numbers with a space. The leading backslash lets OpenReportFile append the name
    // directly to the folder.
    if (baseName)
        snprintf(baseName, REPORT_TEXT_SIZE, "\\%s-%u%02u%02u-%s-%2s-%2s", Text(settings.model),
                 (unsigned)(date.tm_year + 1900), (unsigned)(date.tm_mon + 1), (unsigned)date.tm_mday, idText,
                 Text(machineNumber), Text(workerNumber));
    // Runs for both ways of getting the ID, so the device-information channel is no longer enabled
    // for sending when the test goes on.
    SetChannelSendEnable(settings.infoStatusChannel, 0);
    ClearChannel(settings.infoStatusChannel);
    return result;
}

FILE* OpenReportFile(FILE** handle, const char* baseName, const char* rootFolder, char* path)
{
    FILE* file = nullptr;
    if (handle)
        *handle = nullptr;
    if (!path)
        return nullptr;
    struct tm date = UtcDate(Now());
    char dateFolder[REPORT_TEXT_SIZE];
    snprintf(dateFolder, sizeof dateFolder, "\\%u-%02u-%02u", (unsigned)(date.tm_year + 1900),
             (unsigned)(date.tm_mon + 1), (unsigned)date.tm_mday);

    // A folder that cannot be made only prints a message; the fopen further down then decides
    // whether there is a report.
    if (!FolderExists(Text(rootFolder)) && !MakeFolder(Text(rootFolder)))
        ConsolePrint("make file error\n");
    if (!Compose(path, "%s%s", Text(rootFolder), dateFolder)) {
        path[0] = 0;
        ConsolePutLine("file open error\n");
        return nullptr;
    }
    if (!FolderExists(path) && !MakeFolder(path))
        ConsolePrint("make file error\n");

    // The first number whose report has no result name yet; from 99 on only a pass name takes a number.
    char folder[REPORT_TEXT_SIZE];
    memcpy(folder, path, REPORT_TEXT_SIZE);
    char provisional[REPORT_TEXT_SIZE], passName[REPORT_TEXT_SIZE], failName[REPORT_TEXT_SIZE];
    int n = 1;
    for (;; ++n) {
        if (n > MAX_REPORT_NUMBER || !Compose(provisional, "%s%s-%02d.txt", folder, Text(baseName), n) ||
            !MakeResultName(passName, provisional, REPORT_PASS_SUFFIX) ||
            !MakeResultName(failName, provisional, REPORT_FAIL_SUFFIX)) {
            path[0] = 0;  // the name would be cut short: no report rather than a wrong one
            ConsolePutLine("file open error\n");
            return nullptr;
        }
        // With 01 passed and 02 failed, 03 is chosen. A leftover provisional file does not take
        // its number, so it is reused and emptied below.
        bool taken = FileExists(passName) || (n <= 98 && FileExists(failName));
        if (!taken)
            break;
    }
    memcpy(path, provisional, REPORT_TEXT_SIZE);

    std::string systemPath = SystemPath(path);
    // "wb" empties a leftover file, which "ab+" alone would keep. Reopening with "ab+" then puts
    // every write at the end of the file.
    file = fopen(systemPath.c_str(), "wb");
    if (!file) {
        ConsolePutLine("file open error\n");
        return nullptr;
    }
    if (fclose(file) != 0)
        ConsolePutLine("file close error!\n");
    file = fopen(systemPath.c_str(), "ab+");
    if (!file)
        ConsolePutLine("file open error\n");
    if (handle)
        *handle = file;
    return file;
}

FILE* CloseReportFile(FILE** handle)
{
    if (!handle || !*handle)
        return nullptr;
    // The handle is cleared even if fclose fails, because a stream must not be used again after
    // that call.
    if (fclose(*handle) != 0)
        ConsolePutLine("file close error!\n");
    *handle = nullptr;
    return nullptr;
}

int WriteReport(FILE* handle, const char* text)
{
    if (!handle || !text)
        return 0;
    // Text-mode line ends on every platform: each "\n" reaches the disk as CR LF.
    const char* p = text;
    bool ok = true;
    while (*p && ok) {
        const char* end = strchr(p, '\n');
        size_t n = end ? (size_t)(end - p) : strlen(p);
        // The handle must be in binary mode, or Windows would add a second CR. "a\nb" puts 4 bytes
        // on disk but returns 3, the length of the text passed in.
        ok = fwrite(p, 1, n, handle) == n;
        if (end && ok)
            ok = fwrite("\r\n", 1, 2, handle) == 2;
        p += n + (end ? 1 : 0);
    }
    // Flushing comes first in the test so that it also runs after a failed write. Each successful
    // call thus hands its text to the system before returning.
    ok = fflush(handle) == 0 && ok;
    return ok ? (int)strlen(text) : -1;
}

int FormatLine(char* buffer, const char* format, ...)
{
    if (!buffer)
        return 0;
    va_list args;
    va_start(args, format);
    int n = vsnprintf(buffer, REPORT_TEXT_SIZE, format ? format : "", args);
    va_end(args);
    if (n < 0) {
        buffer[0] = 0;
        return 0;
    }
    // A text of 300 characters is stored as its first 255, and 255 is returned.
    return n < REPORT_TEXT_SIZE ? n : REPORT_TEXT_SIZE - 1;
}

bool MakeResultName(char* out, const char* reportPath, const char* suffix)
{
    if (!out)
        return false;
    // `out` must not be the buffer of `reportPath`, as it is emptied before the path is read.
    out[0] = 0;
    size_t length = reportPath ? strlen(reportPath) : 0;
    if (length <= 4 || strcmp(reportPath + length - 4, ".txt") != 0)
        return false;
    size_t extra = strlen(Text(suffix));
    // One byte is left for the zero: with a 10-byte suffix a path of 249 gives 245 + 10 = 255 and
    // fits, one of 250 is refused.
    if (length - 4 + extra >= REPORT_TEXT_SIZE)
        return false;
    memcpy(out, reportPath, length - 4);
    memcpy(out + length - 4, Text(suffix), extra + 1);
    return true;
}

bool RenameReport(const char* from, const char* to)
{
    // The target is checked first because rename on POSIX systems silently replaces an existing
    // file.
    if (!from || !to || !from[0] || !to[0] || FileExists(to))
        return false;
    return rename(SystemPath(from).c_str(), SystemPath(to).c_str()) == 0;
}
