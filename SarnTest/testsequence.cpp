/*
 * Runs a test session: it sets up the channel table, the plan and the mode once, then either
 * calibrates or tests board after board until the operator input ends. For each board m_pass
 * carries the verdict from the ID reading through the ordered items to the pass or fail path,
 * which gives the report its final name. ReportFile and ReportPath lie outside the class and are
 * shared by these steps. The report-upload item is called as a plain function and finds the object
 * again through g_running; m_uploadRan then tells the closing path that the report was already
 * finished.
 */
#include "SarnTest/testsequence.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "SarnTest/backgroundthreads.h"
#include "SarnTest/console.h"
#include "SarnTest/fixturecontrol.h"
#include "SarnTest/operatorinput.h"
#include "SarnTest/pathtext.h"
#include "SarnTest/signalaccess.h"
#include "SarnTest/splitstring.h"
#include "SarnTest/testplan.h"
#include "SarnTest/tickclock.h"
#include "SarnTest/waitlog.h"

uint32_t CurrentDeviceId = 0;

namespace {

const char kProgramVersion[] = "V1-000-01";
const int kAnswerSize = 56;  // station data and scanned lines: 55 characters and a zero
const int kPositions = 21;   // positions of [测试顺序]
// Highest ID that may upload a report: 0xEFFFFFFF passes and 0xF0000000 is refused.
const uint32_t kHighestDeviceId = 0xEFFFFFFFu;

// Compares with fixed characters, so the locale has no influence. A negative char from non-ASCII
// text simply does not match, whereas isspace must not be given such a value.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Looks at the first character only. A line of spaces is not empty here; FirstWord reduces it to
// an empty word later.
bool IsLineEmpty(const char* line)
{
    return line[0] == 0 || line[0] == '\r' || line[0] == '\n';
}

// Returns -1 for anything that is not a digit of the chosen base. Letters count only in hex, so
// 'C' gives 2 + 10 = 12 there and -1 in decimal.
int DigitValue(char c, bool hex)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (hex && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads digits up to the first other character: "12G4" in hex gives 0x12, which is 18, and text
// without a leading digit gives 0. A number too large for 32 bits gives 0xFFFFFFFF and does not
// wrap round.
uint32_t ConvertId(const char* text, bool hex)
{
    uint64_t value = 0;
    for (const char* p = text; *p; ++p) {
        int digit = DigitValue(*p, hex);
        if (digit < 0)
            break;
        value = value * (hex ? 16 : 10) + (uint64_t)digit;
        // Checked after each digit, so value never exceeds 32 bits when it is multiplied and the
        // 64-bit product cannot overflow.
        if (value > 0xFFFFFFFFu)
            return 0xFFFFFFFFu;
    }
    return (uint32_t)value;
}

// Whole seconds since `start` on the 64-bit tick count.
int SecondsSince(uint64_t start)
{
    return (int)((TickCount64() - start) / 1000);
}

// The uploader used when the setup brings none. It links UploadReports to the console, the report
// file and the delay through callbacks.
bool DefaultUpload(const std::string& localPath, const std::string& remoteFile,
                   const std::vector<std::string>& pieces, uint32_t deviceId, const UploadSettings& settings)
{
    UploadOutput output;
    // The text goes through "%s" so that a percent sign in it is printed and not taken as a
    // format.
    output.print = [](const char* text) { ConsolePrint("%s", text); };
    output.setColor = [](int code) { SetConsoleColor(code); };
    output.report = [](const char* text) { WriteReport(ReportFile, text); };
    output.delayMs = [](uint32_t ms) { DelayMs(ms); };
    return UploadReports(localPath, remoteFile, pieces, deviceId, settings, output);
}

// Tells RunBoard how to go on: start the test, show the start prompt again, or end the session.
enum IdOutcome { ID_ACCEPTED, ID_MISMATCH, INPUT_ENDED };

// One object serves a whole session. Station data, mode and totals last for all boards, while the
// fields of the board under test are set anew by RunBoard before the items run.
class CTestSequence {
public:
    // Null members of the setup select the built-in parts. The item count is taken together with
    // its table, so itemCount has no effect when items is null. The operator input is held by
    // reference and must outlive this object. The calibration runner may stay empty, which
    // RunCalibration checks.
    CTestSequence(const SarnTestSetup& setup)
        : m_input(setup.input ? *setup.input : ConsoleInput()),
          m_items(setup.items ? setup.items : kTestItemTable),
          m_itemCount(setup.items ? setup.itemCount : kTestItemTableSize),
          m_calibration(setup.calibration),
          m_upload(setup.upload ? setup.upload : DefaultUpload),
          m_startThreads(setup.startThreads)
    {
    }

    int Run(int argc, char** argv, const CIniFile& plan);
    bool ReportUploadItem();
    const SequenceTotals& Totals() const { return m_totals; }

private:
    bool SelectMode(const char* argument);
    int RunCalibration();
    bool AskStationText(const char* prompt, const char* emptyError, const char* unsafeError, char* out);
    bool RunBoard();
    IdOutcome IdDialogue();
    bool IdDialogueActive() const;
    // Only the exact text "HEX" selects hexadecimal; any other value, "hex" included, means
    // decimal.
    bool IsHex() const { return g_DeviceInfo.idRadix.value == "HEX"; }
    // The pointer leads into the plan's own string and holds only as long as that string is not
    // changed.
    const char* ProductIdSignal() const { return g_DeviceInfo.deviceIdControlItem.value.c_str(); }
    void RunItems();
    void DeviceInfoBlock();
    void Both(const char* line);
    bool FinishReportAsPassed(char* passName);
    void RenameFailed(const char* from, const char* to);
    void PassPath();
    void FailPath();

    IOperatorInput& m_input;
    const TestItemEntry* m_items;
    size_t m_itemCount;
    CalibrationRunner m_calibration;
    ReportUploader m_upload;
    bool m_startThreads;

    int m_runMode = 0;
    const char* m_rootFolder = "";
    char m_machineNumber[kAnswerSize] = {};
    char m_jobNumber[kAnswerSize] = {};
    SequenceTotals m_totals;

    // The board under test.
    uint8_t m_pass = 0;
    uint64_t m_boardStart = 0;
    // Moved forward after each step, so each printed time covers one step, while m_boardStart
    // stays put for the total.
    uint64_t m_itemStart = 0;
    char m_baseName[REPORT_TEXT_SIZE] = {};
    // Filled by ReadDeviceId at the start of the board and used later by the report-upload item.
    uint32_t m_deviceId = 0;
    char m_passName[REPORT_TEXT_SIZE] = {};   // the final pass or fail name
    char m_passName1[REPORT_TEXT_SIZE] = {};  // the pass name given by the report-upload item
    bool m_uploadRan = false;                 // the report-upload item finished this board's report
};

// The item table holds plain functions without an object, so RunReportUploadItem goes through this
// pointer. It is null outside Run. The guard below resets it to null and not to an earlier value,
// so runs must not be nested.
CTestSequence* g_running = nullptr;

// Marks the sequence that the report-upload item works on while it runs.
class CRunningSequence {
public:
    explicit CRunningSequence(CTestSequence* sequence) { g_running = sequence; }
    ~CRunningSequence() { g_running = nullptr; }
};

// Maps the start argument to a run mode that is one higher: "0" gives 1, "1" gives 2 and "2" gives
// 3. Only the first character counts, so "10" also selects mode 2. A null or empty argument ends
// in the default case. Mode 3 sets no root folder, as it returns from Run before a report is
// opened.
bool CTestSequence::SelectMode(const char* argument)
{
    switch (argument ? argument[0] : 0) {
    case '0':
        m_runMode = 1;
        m_rootFolder = REPORT_ROOT_PRODUCTION;
        ConsolePrint("\n*********************** 生产模式 ***********************\n");
        return true;
    case '1':
        m_runMode = 2;
        m_rootFolder = REPORT_ROOT_FACTORY;
        ConsolePrint("\n********************* 出厂模式 *******************\n");
        return true;
    case '2':
        m_runMode = 3;
        ConsolePrint("\n********************* 动态标定 *******************\n");
        return true;
    default:
        ConsolePrint("\nBat文件模式设置不合法,请重新配置\n");
        return false;
    }
}

// Each setup step depends on the one before and stops the program when it fails, so the code below
// each HaltProgram call counts on that call not returning.
int CTestSequence::Run(int argc, char** argv, const CIniFile& plan)
{
    // Lives until Run returns, by whichever return, so g_running is set during all items and
    // cleared afterwards.
    CRunningSequence running(this);
    if (m_startThreads)
        StartBackgroundThreads();
    if (!OpenChannelTable(argc, argv)) {
        SetConsoleColor(CONSOLE_RED);
        ConsolePrint("共享通道表“%s”不存在或小于通道配置所需：Pelloran必须运行并打开其设备窗口\n",
                     argc > 2 && argv && argv[2] ? argv[2] : "");
        SetConsoleColor(CONSOLE_NORMAL);
        HaltProgram();
    }
    if (!LoadConfig(plan))
        HaltProgram();  // the plan error is on the screen
    // The mode is the third argument after the program name; with fewer arguments a null is passed
    // and refused like a bad mode.
    if (!SelectMode(argc > 3 && argv ? argv[3] : nullptr))
        HaltProgram();
    ResetFixtureOutputs();
    // Calibration leaves before the station prompts, since it needs neither machine nor job
    // number.
    if (m_runMode == 3)
        return RunCalibration();

    // The job number is asked for only once the machine number is in. End of input at either
    // prompt skips the board loop and still reaches FreeConfig.
    if (AskStationText("请输入机号:", "输入机号不能为空\n", "输入机号含有文件名不允许的字符（%s）或“..”\n",
                       m_machineNumber) &&
        AskStationText("请输入工号:", "输入工号不能为空\n", "输入工号含有文件名不允许的字符（%s）或“..”\n",
                       m_jobNumber)) {
        while (RunBoard()) {
        }
    }
    // Only the end of the operator input ends a production run.
    FreeConfig();
    return 0;
}

// Needs the temperature item switched on in the plan. The result is 0 only when the runner reports
// success; a setup without a runner prints a note and gives 1.
int CTestSequence::RunCalibration()
{
    if (!g_TestSwitches.IsOn(ITEM_TEMPERATURE)) {
        ConsolePrint("未使能温度检测，无动态校准内容\n");
        HaltProgram();
    }
    bool saved = false;
    if (m_calibration)
        saved = m_calibration();
    else
        ConsolePrint("本程序未包含动态标定\n");
    m_input.Pause();
    FreeConfig();
    return saved ? 0 : 1;  // a station script can tell that the references were not stored
}

// Asks until out holds a usable word, and returns false only at the end of input. out must have
// kAnswerSize bytes and be empty on entry, otherwise nothing is asked. The line " 12 7" is stored
// as "12", because only its first word is taken.
bool CTestSequence::AskStationText(const char* prompt, const char* emptyError, const char* unsafeError, char* out)
{
    while (out[0] == 0) {
        ConsolePrint("%s", prompt);
        char line[kAnswerSize];
        if (!m_input.ReadLine(line, sizeof line))
            return false;
        if (IsLineEmpty(line)) {
            SetConsoleColor(CONSOLE_RED);
            ConsolePrint("%s", emptyError);
            SetConsoleColor(CONSOLE_NORMAL);
            continue;
        }
        FirstWord(line, out, kAnswerSize);  // a line of blanks leaves it empty: asked again
        if (!IsPathSafeText(out)) {
            // The station data name the report file and its folders on the server.
            SetConsoleColor(CONSOLE_RED);
            // The text itself is the format here, so unsafeError must contain exactly one %s,
            // unlike emptyError, which is printed as it stands.
            ConsolePrint(unsafeError, PATH_UNSAFE_CHARACTERS);
            SetConsoleColor(CONSOLE_NORMAL);
            // Emptying the answer keeps the loop going, so a refused word is never left behind for
            // the report name.
            out[0] = 0;
        }
    }
    return true;
}

// The plan's download mode uses the same numbers as m_runMode, so 1 asks for an ID in production
// mode and 2 in factory mode. In the other mode the board starts with the Enter key.
bool CTestSequence::IdDialogueActive() const
{
    return IsEnabled(g_DeviceInfo.idAutoIncrement) && g_DeviceInfo.idDownloadMode.value == m_runMode;
}

// Takes a scanned ID, writes it to the product ID signal and reads it back. Bad scans are asked
// for again inside, while a failed comparison goes back to RunBoard, which starts over with the
// whole prompt.
IdOutcome CTestSequence::IdDialogue()
{
    const uint8_t start = g_DeviceInfo.idStartPosition;
    const uint8_t length = g_DeviceInfo.idLength;
    // start counts from 1, so start + length - 1 is the last position and may be at most 55. Start
    // 10 with length 46 just fits, and length 47 stops the program. The sum is made in int, so two
    // large bytes cannot wrap round.
    if (start < 1 || length < 1 || start + length - 1 > kAnswerSize - 1) {
        // The ID field must lie inside a scanned line.
        ConsolePrint("设备ID起始位或设备ID长度设置不合法,请检查配置文件\n");
        HaltProgram();
    }
    uint32_t scanned = 0;
    // Zero stands for no ID yet, so a line that yields the ID 0 leads to another prompt.
    while (scanned == 0) {
        ConsolePrint(IsHex() ? "请扫码输入ID号(十六进制):" : "请扫码输入ID号(十进制):");
        char line[kAnswerSize];
        if (!m_input.ReadLine(line, sizeof line))
            return INPUT_ENDED;
        if (!ParseScannedId(line, start, length, IsHex(), &scanned)) {
            ConsolePrint("输入的设备ID格式错误\n");
            continue;
        }
        // A failure here lies in the signal name from the plan, which another scan cannot change,
        // so the program stops.
        if (!SetSignalValue(ProductIdSignal(), scanned)) {
            ConsolePrint("“产品ID”数据查找失败,请检查配置文件\n");
            HaltProgram();
        }
    }
    // Starts at 0, which cannot equal scanned after the loop. A read that stores nothing therefore
    // counts as a mismatch.
    uint32_t readBack = 0;
    GetSignalValue(ProductIdSignal(), &readBack);
    if (readBack != scanned) {
        SetConsoleColor(CONSOLE_RED);
        ConsolePrint("---------------------------------------\n");
        ConsolePrint("设备ID设置错误！！！\n");
        ConsolePrint("---------------------------------------\n");
        SetConsoleColor(CONSOLE_NORMAL);
        return ID_MISMATCH;
    }
    SetConsoleColor(CONSOLE_BRIGHT_GREEN);
    ConsolePrint("--------------------设备ID设置正确----------------------\n");
    SetConsoleColor(CONSOLE_NORMAL);
    return ID_ACCEPTED;
}

// Takes one board from prompt to verdict. The result says only whether the session goes on: false
// means the input ended, and a failed board still returns true.
bool CTestSequence::RunBoard()
{
    char timeText[REPORT_TEXT_SIZE];
    // Repeated only after an ID mismatch, so the time shown, which also goes into the report,
    // belongs to the last prompt.
    for (;;) {
        time_t now = time(nullptr);
        struct tm local = {};
#ifdef _WIN32
        // localtime may return null; the zeroed structure then stays in use, so strftime still
        // gets defined fields.
        if (const struct tm* p = localtime(&now))
            local = *p;
#else
        localtime_r(&now, &local);
#endif
        // strftime returns 0 when the text does not fit and leaves the buffer contents undefined,
        // so the text is emptied.
        if (strftime(timeText, sizeof timeText, "系统时间是%Y年%m月%d日 %X\n", &local) == 0)
            timeText[0] = 0;
        ConsolePrint("%s\n", timeText);
        // Drops keys pressed during the previous board, so that an early Enter does not start this
        // one.
        m_input.DiscardPendingKeys();
        ConsolePrint("\n检测程序版本：%s %s %s\n", kProgramVersion, __DATE__, __TIME__);
        if (!IdDialogueActive()) {
            ConsolePrint("请按Enter键开始测试:\n\n");
            if (!m_input.WaitForEnter())
                return false;
            break;
        }
        IdOutcome outcome = IdDialogue();
        if (outcome == INPUT_ENDED)
            return false;
        if (outcome == ID_ACCEPTED)
            break;
    }

    // Ends the blinking that FailPath started for the previous board.
    StopFailBlink();
    m_boardStart = m_itemStart = TickCount64();
    WaitLogMark("board-start");
    ResetFixtureOutputs();
    PrepareFixture();
    SwitchOnPowerRelay();
    SetDefaultWakeSource(1);

    // Also supplies the base name and the ID. On failure m_pass is 0, so RunItems runs nothing,
    // yet the report is still opened and the board is counted and named as failed.
    m_pass = ReadDeviceId(m_baseName, m_runMode, m_machineNumber, m_jobNumber, &m_deviceId,
                          DeviceIdSettingsFromPlan())
                 ? 1
                 : 0;
    // An empty name means that there is no such file. Names or the flag left from the previous
    // board would make the closing path rename the wrong report, so they are cleared before the
    // new one is opened.
    ReportPath[0] = 0;
    m_passName[0] = 0;
    m_passName1[0] = 0;
    m_uploadRan = false;
    OpenReportFile(&ReportFile, m_baseName, m_rootFolder, ReportPath);
    char line[REPORT_TEXT_SIZE];
    FormatLine(line, "%s\n", timeText);
    WriteReport(ReportFile, line);
    ConsolePrint("本项测试耗时为%d秒\n\n\n", SecondsSince(m_itemStart));
    // Restarted after the preparation time was printed, so the first item is not charged with it.
    m_itemStart = TickCount64();

    RunItems();

    // PassPath and FailPath count the verdict, and exactly one of them runs, so tested stays the
    // sum of passed and failed.
    m_totals.tested += 1;
    PrepareFixture();
    if (m_pass == 1)
        PassPath();
    else
        FailPath();
    ConsolePrint("\n本次测试耗时为%d秒\n", SecondsSince(m_boardStart));
    ConsolePrint("\n本次已测试数量:%d，其中合格品数量:%d，不合格品数量%d\n", m_totals.tested, m_totals.passed,
                 m_totals.failed);
    WaitLogMark("board-end");
    return true;
}

// Goes through the positions in order and searches the whole table at each one. Items that share a
// position therefore run in table order, and one item may run at several positions if the plan
// says so.
void CTestSequence::RunItems()
{
    char line[REPORT_TEXT_SIZE];
    for (int position = 1; position <= kPositions; ++position) {
        for (size_t i = 0; i < m_itemCount; ++i) {
            const TestItemEntry& entry = m_items[i];
            // Once an item has failed, m_pass stops all later ones, including the report upload.
            // The loops then finish without doing anything.
            if (m_pass != 1 || !g_TestSwitches.IsOn(entry.item) || !g_TestOrder.RunsAt(entry.item, position))
                continue;
            // Such an item is reported but does not change m_pass, so the board can still pass.
            if (!entry.run) {
                // Enabled in the plan but not part of this program: visible on the screen and in the report.
                FormatLine(line, "         本程序未包含测试项目: %s\n", TestItemKey(entry.item));
                SetConsoleColor(CONSOLE_RED);
                ConsolePrint("%s", line);
                SetConsoleColor(CONSOLE_NORMAL);
                WriteReport(ReportFile, line);
                continue;
            }
            // The result is combined with the old one, so m_pass can fall from 1 to 0 but never
            // rise again.
            m_pass &= entry.run(m_runMode) ? 1 : 0;
            FormatLine(line, "本项测试耗时为%d秒\n\n\n", SecondsSince(m_itemStart));
            ConsolePrint("%s", line);
            WriteReport(ReportFile, line);
            m_itemStart = TickCount64();
        }
    }
}

void CTestSequence::Both(const char* line)
{
    ConsolePrint("%s", line);
    WriteReport(ReportFile, line);
}

// Writes product ID, vendor number and versions to the screen and the report. It must run while
// the report is still open, so both callers place it before FinishReportAsPassed.
void CTestSequence::DeviceInfoBlock()
{
    char line[REPORT_TEXT_SIZE];
    const bool idDialogue = IdDialogueActive();
    uint32_t productId = 0;
    // The ID is read before the other signals and written back unchanged at the end. Without the
    // scan dialogue the signal is left alone.
    if (idDialogue) {
        SetSignalValid(ProductIdSignal(), 1);
        GetSignalValue(ProductIdSignal(), &productId);
        // Both formats take the same unsigned 32-bit value, so one call serves hexadecimal and
        // decimal.
        FormatLine(line, IsHex() ? "\n已刷入设备ID为:%X" : "\n已刷入设备ID为:%u", productId);
        Both(line);
    }

    const char* vendor = g_DeviceInfo.vendorNumber.value.c_str();
    SetSignalValid(vendor, 1);
    uint8_t kind = GetSignalKind(vendor);
    // Kind 2 is read as bytes and kind 1 as a number. For any other kind the report gets no vendor
    // line.
    if (kind == 2) {
        // Shown as text of at most 7 characters.
        char text[8] = "0";
        uint8_t bytes[1024];
        uint32_t length = 0;
        if (GetSignalBytes(vendor, bytes, sizeof bytes, &length)) {
            // Leaves room for the closing zero in the 8-byte buffer: ten bytes "ABCDEFGHIJ" are
            // shown as "ABCDEFG". If the read fails, the preset "0" is shown.
            if (length > sizeof text - 1)
                length = sizeof text - 1;
            memcpy(text, bytes, length);
            text[length] = 0;
        }
        FormatLine(line, "\n测试设备厂商号为:%s", text);
        Both(line);
    } else if (kind == 1) {
        uint32_t value = 0;
        GetSignalValue(vendor, &value);
        FormatLine(line, "\n测试设备厂商号为:%d", (int)value);
        Both(line);
    }

    uint32_t version = 0;
    SetSignalValid(g_DeviceInfo.hardwareVersionItem.value.c_str(), 1);
    GetSignalValue(g_DeviceInfo.hardwareVersionItem.value.c_str(), &version);
    FormatLine(line, "\n测试设备硬件版本：0x%04X", version);
    Both(line);
    // Cleared so that a read which stores nothing shows 0x0000 and not the hardware version again.
    version = 0;
    SetSignalValid(g_DeviceInfo.softwareVersionItem.value.c_str(), 1);
    GetSignalValue(g_DeviceInfo.softwareVersionItem.value.c_str(), &version);
    FormatLine(line, "\n测试设备软件版本：0x%04X", version);
    Both(line);

    if (idDialogue)
        SetSignalValue(ProductIdSignal(), productId);
}

// Closes the report and gives it its pass name. An empty passName afterwards means that no renamed
// report exists; the callers ignore the return value, and the later steps look at that text.
// passName needs REPORT_TEXT_SIZE bytes.
bool CTestSequence::FinishReportAsPassed(char* passName)
{
    MakeResultName(passName, ReportPath, REPORT_PASS_SUFFIX);
    // The file is closed before the rename because Windows normally refuses to rename an open
    // file. It is also closed when no name could be made, so no report stays open.
    CloseReportFile(&ReportFile);
    if (!passName[0])
        return false;
    if (RenameReport(ReportPath, passName))
        return true;
    RenameFailed(ReportPath, passName);
    passName[0] = 0;  // the report keeps its provisional name
    return false;
}

void CTestSequence::RenameFailed(const char* from, const char* to)
{
    SetConsoleColor(CONSOLE_RED);
    ConsolePrint("\n测试报告无法改名为%s，保留原名%s\n", to, from);
    SetConsoleColor(CONSOLE_NORMAL);
}

// Finishes the report early so that a closed file with its final name can be sent. A false result
// fails the board like any other item, and FailPath then changes the pass name to the fail name.
bool CTestSequence::ReportUploadItem()
{
    ConsolePrint(">>>测试报告上传...\n");
    DeviceInfoBlock();
    FinishReportAsPassed(m_passName1);
    // Set before the early returns below, so that the closing path knows the report is finished
    // even when the upload is refused.
    m_uploadRan = true;
    CurrentDeviceId = m_deviceId;
    if (CurrentDeviceId > kHighestDeviceId) {
        ConsolePrint("         设备ID无\n效");
        return false;
    }
    if (!m_passName1[0]) {
        // No report to upload (it could not be created).
        SetConsoleColor(CONSOLE_RED);
        ConsolePrint("\n测试报告上传失败\n");
        SetConsoleColor(CONSOLE_NORMAL);
        return false;
    }
    // Splits the path at its backslashes; the last piece is the file name and is passed on as the
    // remote one. The name is not empty at this point, so there is a last piece to take.
    std::vector<std::string> pieces = SplitString(m_passName1, "\\");
    return m_upload(m_passName1, pieces.back(), pieces, CurrentDeviceId, UploadSettingsFromPlan());
}

void CTestSequence::PassPath()
{
    // Unless the report-upload item finished the report on this board (also when the plan enables that
    // item at no valid position), the report is finished here, so no report stays open.
    if (!m_uploadRan) {
        DeviceInfoBlock();
        FinishReportAsPassed(m_passName);
    }
    m_totals.passed += 1;
    ConsolePrint("\n");
    SetConsoleColor(CONSOLE_GREEN);
    ConsolePrint("-------------------------------------------------------\n");
    ConsolePrint("-                                                     -\n");
    ConsolePrint("----------------- 测    试    通    过 ----------------\n");
    ConsolePrint("-                                                     -\n");
    ConsolePrint("-------------------------------------------------------\n");
    SetConsoleColor(CONSOLE_NORMAL);
    SetSignalValue("SarnC_LEDO", 1);
}

// Closes a board that failed in the ID reading or in an item. No device information is added here;
// it is in the report only if the upload item had already written it.
void CTestSequence::FailPath()
{
    m_totals.failed += 1;
    ConsolePrint("\n");
    SetConsoleColor(CONSOLE_RED);
    ConsolePrint("-------------------------------------------------------\n");
    ConsolePrint("-                                                     -\n");
    ConsolePrint("----------------- 测    试    错    误 ----------------\n");
    ConsolePrint("-                                                     -\n");
    ConsolePrint("-------------------------------------------------------\n");
    SetConsoleColor(CONSOLE_NORMAL);
    SetSignalValue("SarnC_LEDG", 1);
    // The blinking goes on while the operator changes the board and ends when the next one starts.
    StartFailBlink();
    // Built from the provisional path even when the file already has its pass name, so the final
    // name carries only the fail suffix.
    MakeResultName(m_passName, ReportPath, REPORT_FAIL_SUFFIX);
    CloseReportFile(&ReportFile);
    // From the pass name when the report-upload item gave it one, else from the provisional name.
    const char* current = m_uploadRan && m_passName1[0] ? m_passName1 : ReportPath;
    if (m_passName[0] && !RenameReport(current, m_passName))
        RenameFailed(current, m_passName);
}

}  // namespace

// Totals are copied out on a normal end only, as a halted program does not come back here. totals
// may be null when the caller has no use for them.
int RunSarnTest(int argc, char** argv, const CIniFile& plan, const SarnTestSetup& setup, SequenceTotals* totals)
{
    CTestSequence sequence(setup);
    int result = sequence.Run(argc, argv, plan);
    if (totals)
        *totals = sequence.Totals();
    return result;
}

// The item table's entry to the running sequence. The mode is not needed because the object knows
// its own. Called outside a run, it returns false.
bool RunReportUploadItem(int /*runMode*/)
{
    return g_running ? g_running->ReportUploadItem() : false;
}

// The product ID signal is the same plan item that IdDialogue writes, so ReadDeviceId is pointed
// at the signal that received the scanned ID.
DeviceIdSettings DeviceIdSettingsFromPlan()
{
    DeviceIdSettings s;
    s.model = g_DeviceInfo.model.value.c_str();
    s.idRadix = g_DeviceInfo.idRadix.value.c_str();
    s.idIssueMode = g_DeviceInfo.idDownloadMode.value;
    s.infoStatusChannel = g_ChannelRoles.Channel(ROLE_DEVICE_INFO_STATUS).c_str();
    s.idStatusSignal = g_DeviceInfo.deviceIdStatusItem.value.c_str();
    s.productIdSignal = g_DeviceInfo.deviceIdControlItem.value.c_str();
    return s;
}

// Copies the upload values from the plan and splits a port off the server text where there is one.
// "station:2121" gives server station and port 2121; a plain name leaves the port at the default
// of UploadSettings.
UploadSettings UploadSettingsFromPlan()
{
    UploadSettings s;
    s.server = g_DeviceInfo.ftpServer.value;
    // "host:port" names a server on another port than FTP's (a station's own server, a test's).
    const size_t colon = s.server.find(':');
    // Needs a name before the colon, only digits after it and no second colon. "station:", ":21"
    // and "station:21x" therefore stay whole as the server text, and so does an IPv6 address with
    // its many colons.
    if (colon != std::string::npos && colon > 0 && colon + 1 < s.server.size() &&
        s.server.find(':', colon + 1) == std::string::npos &&
        s.server.find_first_not_of("0123456789", colon + 1) == std::string::npos) {
        // strtoul returns its largest value for a number too long to hold, so an endless row of
        // digits also fails the range check below. "station:70000" fails it too and stays whole.
        const unsigned long port = std::strtoul(s.server.c_str() + colon + 1, nullptr, 10);
        if (port > 0 && port <= 65535) {
            s.port = (uint16_t)port;
            // Cut only after the number was read, because the digits stand in the part that is
            // removed here.
            s.server.resize(colon);
        }
    }
    s.userName = g_DeviceInfo.ftpUser.value;
    s.password = g_DeviceInfo.ftpPassword.value;
    s.model = g_DeviceInfo.model.value;
    s.idRadix = g_DeviceInfo.idRadix.value;
    return s;
}

// Cuts the ID field out of a scanned line and converts it. start counts from 1. On failure the
// result is false and *id is 0, but a valid field of zeros also gives 0, this time with true.
bool ParseScannedId(const char* line, uint8_t start, uint8_t length, bool hex, uint32_t* id)
{
    *id = 0;
    if (!line || IsLineEmpty(line) || start < 1 || length < 1)
        return false;
    // The field may reach past the line's end; it must not reach past its own buffer.
    size_t size = strlen(line);
    // Index of the field's last character, counted from 0. For "AB001234" with start 3 and length
    // 6 it is 7, the '4' of an 8-character line, so the field is "001234" and the decimal ID is
    // 1234.
    size_t last = (size_t)start + length - 2;
    // Refuses a line that ends before the field does, which also keeps the copy below inside the
    // line. The last character must be 0 to 9, in hex mode too.
    if (last >= size || line[last] < '0' || line[last] > '9')
        return false;
    char text[kAnswerSize] = {};
    // Limits the copy to 55 characters. The buffer starts out zeroed, so the text always ends with
    // a zero for ConvertId.
    size_t n = length < kAnswerSize - 1 ? length : kAnswerSize - 1;
    memcpy(text, line + start - 1, n);
    *id = ConvertId(text, hex);
    return true;
}

// Copies the first run of non-blank characters, so "  M07 x" gives "M07". A null or blank line
// gives an empty word, and a longer word is cut to size - 1 characters. With a null word or a size
// below 1 nothing is written.
void FirstWord(const char* line, char* word, int size)
{
    if (!word || size <= 0)
        return;
    int n = 0;
    const char* p = line ? line : "";
    while (*p && IsBlank(*p))
        ++p;
    // Stopping at size - 1 keeps the last byte for the zero; with size 1 nothing is copied and the
    // word is empty.
    while (*p && !IsBlank(*p) && n < size - 1)
        word[n++] = *p++;
    word[n] = 0;
}
