// The firmware upgrade end to end under Wine: the real launcher with the program's own windows, its tool
// button opening the upgrade window, the CAN source through our ControlCAN.dll to devsim's bootloaders
// (tests/upgrade/upgrade.scn). Each image stored by devsim is compared with its file, the window's boxes and
// "UpdateLog.txt" (times masked) with what the upgrade must show, devsim's log with the end command.
// The time-outs of the failures and tasks run on a clock four times as fast as the system's (the window's
// clock seam); the rest on the system's.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pelloran/pelloranapp.h"
#include "pelloran/programwindows.h"
#include "pelloran/resource.h"
#include "pelloran/shell/globalpararecord.h"
#include "pelloran/shell/pellorandlg.h"
#include "pelloran/sources/sourcemessage.h"
#include "pelloran/tools/updatedlg.h"
#include "tests/shelldialogs/dialogdriver.h"
#include "tests/upgrade/windowtest.h"
#include "tests/vbus/vbusclient.h"

using dialogtest::DialogDriver;
using windowtest::Click;
using windowtest::ReadFileText;
using windowtest::Text;

namespace {

// Paths exist in two forms: devsim gets the native one, this process the "Z:" one from Wine().
// Handing either side the other's form makes it miss the file.
const std::string kNative = UPGRADE_E2E_DIR;             // the build folder, natively
const std::string kImages = std::string(UPGRADE_IMAGES_DIR);  // made by make_images.py
// Wine maps drive Z: to the root of the native file system, so "/work/a.bin" becomes
// "Z:/work/a.bin".
std::string Wine(const std::string& native) { return "Z:" + native; }

// A failed ASSERT leaves only this helper, which must therefore return void; the test itself goes
// on with the failure recorded.
void WriteFileText(const std::string& path, const std::string& text)
{
    ASSERT_TRUE(windowtest::WriteFileText(path, text)) << path;
}

// The log's lines with their time stamps masked ("T "): the lines of the dumps carry none.
std::vector<std::string> MaskedLog(const std::string& path)
{
    std::vector<std::string> lines;
    const std::string text = ReadFileText(path);
    size_t at = 0;
    // Splits at CR LF. A blank line inside the log stays as "", a final CR LF adds no empty entry,
    // and a last line without one is still taken.
    while (at < text.size()) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        // A stamp is recognised by its separators alone: 19 characters of date and time, then a
        // space at index 19. The text from index 20 on is kept, so a stamped "升级完成" becomes "T
        // 升级完成".
        if (line.size() >= 20 && line[4] == '-' && line[7] == '-' && line[10] == ' ' && line[13] == ':' && line[16] == ':' &&
            line[19] == ' ')
            line = "T " + line.substr(20);
        lines.push_back(line);
        at = end + 2;
    }
    return lines;
}

// A clock four times as fast as the system's, for the time-outs (20 s, 10 s, 8 s and 5 s waits).
uint32_t FastTick()
{
    LARGE_INTEGER now, frequency;
    ::QueryPerformanceCounter(&now);
    ::QueryPerformanceFrequency(&frequency);
    // 4000 units pass per real second, so a 20 s time-out is over after 5 s. The step through 64
    // bits makes the value wrap like a tick count; converting a double too large for 32 bits
    // directly would be undefined.
    return (uint32_t)(uint64_t)((double)now.QuadPart * 4000.0 / (double)frequency.QuadPart);
}
// The same fast clock in seconds: 4000 ticks read as 4.0, so both clock functions stay in step.
double FastSeconds()
{
    return FastTick() * 0.001;
}

void Screenshot(HWND window, const char* name)
{
    windowtest::Screenshot(window, UPGRADE_SCREENSHOTS_DIR, name);
}

// Each test works in its own folder, builds a list of steps and hands it to RunLauncher, which
// runs them inside the launcher's modal loop. Nothing in a step happens while the list is being
// built; what steps capture by reference must live until RunLauncher returns.
class UpgradeEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name and the process id make up the folder name, in native form, because
        // devsim is given paths below it.
        m_work = kNative + "/e2e-" + std::to_string(::GetCurrentProcessId()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // A fresh folder: Wine reuses process ids, so a folder of an earlier run may be there.
        std::error_code ignored;
        std::filesystem::remove_all(Wine(m_work), ignored);
        ::CreateDirectoryA(Wine(m_work).c_str(), NULL);
        dialogtest::ResetApp(Wine(m_work));
        CPelloranApp& app = PelloranApp();
        app.UserName = "Admin";
        // The state words live in the application object and outlast a test, so they are put back
        // before each one.
        for (uint32_t& state : app.ToolWindowState)
            state = CPelloranApp::kToolNeverOpened;
        ::GetCurrentDirectoryA(sizeof m_oldFolder, m_oldFolder);
        ::SetCurrentDirectoryA(Wine(m_work).c_str());
        // The name is relative, so this must come after the change of the current directory.
        WriteFileText("ServerConfig.txt", "Systems\\A\\Main.txt:Pack A\n");
        // The launcher class keeps this pointer statically. TearDown takes it back before m_maker
        // is destroyed with the fixture.
        CPelloranDlg::SetWindowMaker(&m_maker);
        // A default UpgradeClock is the system's clock. Tests that want the fast one set it in
        // their body, before RunLauncher opens the window.
        CUpdateDlg::SetClockForTests(UpgradeClock());
    }
    void TearDown() override
    {
        CPelloranDlg::SetWindowMaker(nullptr);
        CUpdateDlg::SetClockForTests(UpgradeClock());
        GlobalPara() = GlobalParaRecord();
        ::SetCurrentDirectoryA(m_oldFolder);
        // The folder of a failed test stays, with its log and stored images. The removal comes
        // after leaving the folder, since Windows does not remove a current directory.
        if (!HasFailure()) {
            std::error_code ignored;
            std::filesystem::remove_all(Wine(m_work), ignored);
        }
    }
    // "updcfg.txt" for the device at `address` with the firmware `file` (beside it), and the flag.
    void Config(int address, const std::string& file, int flag = 0)
    {
        // Config(33, "fw.bin") gives the line "1,ABCD,258,33,33,fw.bin,239,1,239,2,239,3,1,2,3,4,"
        // with 16 separators. Start and end address are equal, so one device is upgraded.
        std::string line = "@设备编号,厂商信息,硬件版本,起始地址,结束地址,文件名\n1,ABCD,258," + std::to_string(address) + "," +
                           std::to_string(address) + "," + file + ",239,1,239,2,239,3,1,2,3,4,";
        // A flag adds a 17th separator. Both 16 and 17 are accepted; the test of configuration
        // faults covers 15 and 18.
        if (flag)
            line += std::to_string(flag) + ",";
        WriteFileText("updcfg.txt", line + "\n");
    }
    // A test image copied beside the configuration under `name`.
    std::string Image(int size, const std::string& name = "fw.bin")
    {
        // The image must exist as "fw<size>.bin" in the images folder. The bytes are returned so
        // that a test can compare them with what devsim stored.
        const std::string bytes = ReadFileText(Wine(kImages + "/fw" + std::to_string(size) + ".bin"));
        EXPECT_EQ((size_t)size, bytes.size()) << "the images are made by make_images.py";
        WriteFileText(name, bytes);
        return bytes;
    }
    std::string Devsim(const std::string& command)
    {
        // Any reply but "ok" fails the test, though the steps after it still run.
        const std::string reply = m_devsim.Command(command);
        EXPECT_EQ("ok", reply) << command;
        return reply;
    }
    std::string DevsimLog() const
    {
        // The log covers more than the current test, so tests that need only their own part note
        // its size first and search from there. Without VBUS_LOG the result is empty.
        const char* path = getenv("VBUS_LOG");
        return path ? ReadFileText(Wine(path)) : std::string();
    }
    // Where devsim writes the image of device NAME (a native path), and the same file from here.
    std::string Stored(const std::string& device) { return m_work + "/stored-" + device + ".bin"; }

    // Runs the launcher: `open` with the upgrade tool opened for device address `address` through the tool
    // button; then the steps; then the tool and the launcher are closed.
    void RunLauncher(int address, const std::vector<DialogDriver::Step>& steps)
    {
        // DoModal blocks until the last step closes the launcher. The driver calls a step again
        // while it returns false and goes to the next one when it returns true.
        CPelloranDlg launcher;
        DialogDriver driver;
        m_launcher = &launcher;
        driver.Add([&, address] {
            // The first step may be called before the launcher's window is up, so it asks to be
            // called again until it is visible.
            if (!launcher.m_hWnd || !::IsWindowVisible(launcher.m_hWnd))
                return false;
            HWND dlg = launcher.m_hWnd;
            ::SendDlgItemMessageA(dlg, IDC_ADAPTER, CB_SETCURSEL, 0, 0);
            ::SendDlgItemMessageA(dlg, IDC_BIT_RATE, CB_SETCURSEL, 2, 0);
            ::SendDlgItemMessageA(dlg, IDC_CAN_CHANNEL, CB_SETCURSEL, 0, 0);
            // The combo boxes are set first, and CB_SETCURSEL sends no selection notice, so this
            // click is what makes the launcher act on them. The CAN source starts before the tool
            // is opened.
            Click(dlg, IDC_SRC_CAN);
            ::SetDlgItemTextA(dlg, IDC_ROW_ADDRESS0, std::to_string(address).c_str());
            ::SendDlgItemMessageA(dlg, IDC_TOOL, CB_SETCURSEL, 0, 0);
            Click(dlg, IDC_START_TOOL);
            // The window is looked up right after the click, so the button must have opened it by
            // the time its handler returns.
            CWnd* window = launcher.ToolWindowOf(0);
            m_window = window ? window->m_hWnd : NULL;
            m_dialog = static_cast<CUpdateDlg*>(window);
            EXPECT_TRUE(m_window) << "the tool button opens the upgrade window";
            return true;
        });
        for (const DialogDriver::Step& step : steps)
            driver.Add(step);
        driver.Add([&] {
            // The button that opened the tool also closes it. A tool that is already gone is
            // skipped, as the click would open it anew.
            if (m_dialog && launcher.ToolWindowOf(0))
                Click(launcher.m_hWnd, IDC_START_TOOL);
            // Posted, so that this step returns to the driver before the launcher's modal loop
            // ends.
            launcher.PostMessage(WM_CLOSE);
            return true;
        });
        EXPECT_EQ(IDCANCEL, launcher.DoModal());
        // Catches a launcher that closed before all steps had run.
        EXPECT_TRUE(driver.Done());
        // The launcher is a local object, so these pointers are valid only while its modal loop
        // runs.
        m_launcher = nullptr;
        m_dialog = nullptr;
    }

    // A step that waits for `done` (true) or `seconds` (a failure), checked every driver tick.
    DialogDriver::Step Until(std::function<bool()> done, double seconds, const char* what)
    {
        // The start time is shared because copies of the step must see the same value. It is taken
        // at the first call: all steps are built before the launcher opens, and a time from then
        // would count the earlier steps too.
        auto start = std::make_shared<DWORD>(0);
        return [=] {
            if (!*start)
                *start = ::GetTickCount();
            // Tested before the time limit, so a condition that comes true just at the limit still
            // passes.
            if (done())
                return true;
            // Counts real time, also in tests that give the window the fast clock.
            if (::GetTickCount() - *start > seconds * 1000) {
                ADD_FAILURE() << "timed out waiting for " << what;
                // A timed-out wait also reports true, so the later steps and the closing still
                // run; otherwise DoModal would not return.
                return true;
            }
            return false;
        };
    }
    DialogDriver::Step Do(std::function<void()> action)
    {
        return [=] {
            action();
            return true;
        };
    }
    // The upgrade has ended: its outcome handled and the window's texts updated.
    bool Finished()
    {
        // The machine is finished before the posted texts have reached the window, so the button's
        // caption and the last-state box are checked as well.
        return m_dialog && m_dialog->Session().Status().State == CUpgradeMachine::kFinished &&
               Text(m_window, IDC_UPD_START) == std::string(GlobalPara().English() ? "StartUp" : "开始升级") &&
               !Text(m_window, IDC_UPD_LAST_STATE).empty();
    }
    DialogDriver::Step Start()
    {
        // The last-state box is emptied before the click. Otherwise the outcome of an earlier run
        // would satisfy Finished() too soon.
        return Do([this] {
            ::SetDlgItemTextA(m_window, IDC_UPD_LAST_STATE, "");
            Click(m_window, IDC_UPD_START);
        });
    }
    DialogDriver::Step UntilFinished(double seconds)
    {
        return Until([this] { return Finished(); }, seconds, "the upgrade's outcome");
    }
    // Waits for devsim to have written the image (after the end command).
    DialogDriver::Step UntilStored(const std::string& device, size_t size) { return UntilStoredAt(Stored(device), size); }
    DialogDriver::Step UntilStoredAt(const std::string& native, size_t size)
    {
        const std::string path = Wine(native);
        // Only the size is checked, so an old image of the same size would end the wait at once.
        // Tests that store repeatedly under one name delete the file first.
        return Until([path, size] { return ReadFileText(path).size() == size; }, 5, "the stored image");
    }

    std::string m_work;
    char m_oldFolder[MAX_PATH] = {};
    CProgramWindows m_maker;
    DevsimLine m_devsim;
    SourceMessage::Recorder m_messages;
    CPelloranDlg* m_launcher = nullptr;
    HWND m_window = NULL;
    CUpdateDlg* m_dialog = nullptr;
};

}  // namespace

TEST_F(UpgradeEndToEnd, SingleDeviceImagesOf8And1000And393216BytesAreStoredIdentically)
{
    Config(33, "fw.bin");
    Devsim("boot B21 output " + Stored("B21"));
    // The steps fill and read this array by reference, while the loop's index and size are copied
    // into them, since those are gone when the steps run.
    std::string images[3];
    const int sizes[3] = {8, 1000, 393216};
    std::vector<DialogDriver::Step> steps;
    for (int i = 0; i < 3; ++i) {
        const int size = sizes[i];
        steps.push_back(Do([this, i, size, &images] {
            ::DeleteFileA(Wine(Stored("B21")).c_str());
            ::DeleteFileA("UpdateLog.txt");
            images[i] = Image(size);
        }));
        steps.push_back(Start());
        if (size == 393216) {
            // Only the large image lasts long enough to be looked at during its transfer.
            steps.push_back(Until([this] { return m_dialog->Session().Status().Progress >= 40; }, 60, "progress"));
            steps.push_back(Do([this] {
                m_dialog->RefreshUpgradeStatus();
                // atoi stops at the blank, so "41 %" reads as 41. The bounds are wide because the
                // transfer goes on while the boxes are read.
                const int progress = atoi(Text(m_window, IDC_UPD_PROGRESS_TEXT).c_str());
                EXPECT_GT(progress, 30);
                EXPECT_LT(progress, 100);
                EXPECT_EQ("发送升级数据", Text(m_window, IDC_UPD_STATE));
                EXPECT_EQ("33", Text(m_window, IDC_UPD_ADDRESS));
                Screenshot(m_window, "upgrade-zh-during.png");
            }));
        }
        steps.push_back(UntilFinished(size == 393216 ? 120 : 20));
        steps.push_back(UntilStored("B21", (size_t)size));
        steps.push_back(Do([this, i, size, &images] {
            // Compared inside EXPECT_TRUE so that a difference does not print the whole image into
            // the test output.
            EXPECT_TRUE(ReadFileText(Wine(Stored("B21"))) == images[i]) << size << " bytes stored identically";
            EXPECT_EQ("升级完成", Text(m_window, IDC_UPD_LAST_STATE));
            m_dialog->RefreshUpgradeStatus();
            EXPECT_EQ("空闲中", Text(m_window, IDC_UPD_STATE));
            // The last refresh may show 99 as well as 100.
            EXPECT_GE(atoi(Text(m_window, IDC_UPD_PROGRESS_TEXT).c_str()), 99);
            // The log was deleted before this run, so it must hold exactly these two lines,
            // without any resend.
            EXPECT_EQ((std::vector<std::string>{"T 开始升级", "T 升级完成"}), MaskedLog("UpdateLog.txt")) << size;
            if (size == 393216) {
                Screenshot(m_window, "upgrade-zh-after.png");
            }
        }));
    }
    RunLauncher(33, steps);
    const std::string log = DevsimLog();
    EXPECT_NE(std::string::npos, log.find("EV boot B21 header: 393216 bytes"));
    EXPECT_NE(std::string::npos, log.find("EV boot B21 end command"));
    EXPECT_TRUE(m_messages.Entries.empty());
}

TEST_F(UpgradeEndToEnd, MultipleDevicesOneLosingAPacketBothStoreTheImage)
{
    // The system's clock: the end is taken by timer 2 (every second) 8 s after the first end answer, and
    // the 10 s answer time-out must not come first, which holds only at the clock the window's timers run on.
    GlobalPara().EnglishDisplay = 1;
    Config(34, "fw.bin");
    const std::string image = Image(1000);
    Devsim("boot B22 output " + Stored("B22"));
    // B22 holds two units, which store their images as ".1" and ".2". Only the second loses a
    // packet, so both files are needed to show that the resend repaired one and left the other
    // intact.
    Devsim("boot B22 lose 40 unit 2");
    // The box has to be ticked before Start, because a click during an upgrade is undone.
    RunLauncher(34, {Do([this] { ::SendDlgItemMessageA(m_window, IDC_UPD_MULTI_DEVICE, BM_CLICK, 0, 0); }),
                     Do([this] { EXPECT_TRUE(m_dialog->MultiDevice()); }), Start(),
                     Until([this] { return m_dialog->Session().Status().Progress >= 50; }, 30, "progress"),
                     Do([this] {
                         m_dialog->RefreshUpgradeStatus();
                         EXPECT_EQ("Send upgrade data", Text(m_window, IDC_UPD_STATE));
                         EXPECT_EQ("Updating...", Text(m_window, IDC_UPD_START));
                         Screenshot(m_window, "upgrade-en-during.png");
                     }),
                     UntilFinished(30), UntilStoredAt(Stored("B22") + ".1", 1000), UntilStoredAt(Stored("B22") + ".2", 1000), Do([this, image] {
                         EXPECT_TRUE(ReadFileText(Wine(Stored("B22") + ".1")) == image);
                         EXPECT_TRUE(ReadFileText(Wine(Stored("B22") + ".2")) == image) << "the device that lost a packet";
                         EXPECT_EQ("Upgrade complete", Text(m_window, IDC_UPD_LAST_STATE));
                         m_dialog->RefreshUpgradeStatus();
                         EXPECT_EQ("Free", Text(m_window, IDC_UPD_STATE));
                         Screenshot(m_window, "upgrade-en-after.png");
                     })});
    EXPECT_NE(std::string::npos, DevsimLog().find("EV boot B22#2 packet 40 lost (injected)"));
    const std::vector<std::string> log = MaskedLog("UpdateLog.txt");
    // An ASSERT, because front() and back() need at least one line and the loop below expects a
    // start and an end.
    ASSERT_GE(log.size(), 2u);
    // The log stays Chinese although the window shows English.
    EXPECT_EQ("T 开始升级", log.front());
    EXPECT_EQ("T 升级完成", log.back());
    // The number of resends depends on timing, so any number passes, even none: with two lines the
    // loop does not run.
    for (size_t i = 1; i + 1 < log.size(); ++i)
        EXPECT_EQ("T 200ms未收到请求再次发送一次当前数据", log[i]) << "between start and end only resends";
}

namespace {

// One failure: what devsim is told first, the last-state text and the log lines (times masked).
struct Failure {
    const char* name;
    int address;
    std::vector<std::string> devsim;
    // The firmware file is deleted after the configuration naming it was written.
    bool removeFirmware;
    // Presses the stop button in the step right after the start.
    bool stop;
    const char* lastState;
    // An empty string stands for a blank line, which the time-out entries leave in the log.
    std::vector<std::string> log;
    // Null means that no message may appear.
    const char* message;
};

}  // namespace

TEST_F(UpgradeEndToEnd, EachFailureEndsWithItsTextItsLogLinesAndTheEndCommand)
{
    // The time-outs run out in a quarter of their time. The 30 s allowed for each outcome are real
    // seconds and so cover 120 s on the window's clock.
    CUpdateDlg::SetClockForTests(UpgradeClock{&FastTick, &FastSeconds});
    const Failure failures[] = {
        {"no device", 47, {}, false, false, "升级超时", {"T 开始升级", "T 请求12超时.", "", "T 升级超时"}, nullptr},
        {"error answer", 33, {"boot B21 error at-packet 30"}, false, false, "升级错误", {"T 开始升级", "T 升级错误"}, nullptr},
        {"bad check", 33, {"boot B21 bad-check"}, false, false, "升级校验错误", {"T 开始升级", "T 升级校验错误"}, nullptr},
        {"firmware file missing", 33, {}, true, false, "升级错误", {"T 开始升级", "T 升级错误"}, "升级文件打开失败，升级失败"},
        {"stop", 33, {}, false, true, "升级错误", {"T 开始升级", "T 升级错误"}, nullptr},
        {"reset mid-transfer", 33, {"boot B21 reset for 5s at-packet 60"}, false, false, "升级超时",
         {"T 开始升级", "T 10s没有应答超时.", "", "T 升级超时"}, nullptr},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.name);
        Config(f.address, "fw.bin");
        Image(1000);
        if (f.removeFirmware)
            ::DeleteFileA("fw.bin");
        ::DeleteFileA("UpdateLog.txt");
        for (const std::string& command : f.devsim)
            Devsim(command);
        Devsim("mark " + std::string(f.address == 47 ? "absent" : "B21"));
        const size_t messages = m_messages.Entries.size();
        std::vector<DialogDriver::Step> steps = {Start()};
        if (f.stop)
            steps.push_back(Do([this] { Click(m_window, IDC_UPD_STOP); }));
        steps.push_back(UntilFinished(30));
        steps.push_back(Do([this, &f] {
            EXPECT_EQ(f.lastState, Text(m_window, IDC_UPD_LAST_STATE));
            EXPECT_EQ(f.log, MaskedLog("UpdateLog.txt"));
        }));
        // Taken after devsim's commands and before the launch, so an end command of an earlier row
        // cannot satisfy the searches below.
        const size_t logBefore = DevsimLog().size();
        RunLauncher(f.address, steps);
        // The end command (0x05) on the bus, also where no device answers; the device took it as one.
        char end[48];
        // The address is put in as two hex digits: 33 gives 18EF0121, 47 gives 18EF012F. The bytes
        // after 05 equal what Config wrote: device 1, "ABCD" and 258, which is 0x0102. The text
        // has 45 characters and fits the buffer.
        snprintf(end, sizeof end, "IN  CAN1 18EF01%02X X 8 05 01 41 42 43 44 01 02", f.address);
        EXPECT_NE(std::string::npos, DevsimLog().find(end, logBefore)) << "devsim saw the end command";
        // Address 47 has no device, so there only the frame on the bus can be checked.
        if (f.address == 33) {
            EXPECT_NE(std::string::npos, DevsimLog().find("EV boot B21 end command", logBefore)) << "devsim saw the end";
        }
        if (f.message) {
            ASSERT_EQ(messages + 1, m_messages.Entries.size());
            EXPECT_EQ(f.message, m_messages.Entries.back().text);
        } else {
            EXPECT_EQ(messages, m_messages.Entries.size());
        }
    }
}

TEST_F(UpgradeEndToEnd, LostAnswersAreRecoveredAndTheImageIsIdentical)
{
    Config(33, "fw.bin");
    const std::string image = Image(1000);
    Devsim("boot B21 output " + Stored("B21"));
    ::DeleteFileA(Wine(Stored("B21")).c_str());
    Devsim("drop 30% for 3s");
    RunLauncher(33, {Start(), UntilFinished(30), UntilStored("B21", 1000), Do([this, image] {
                         EXPECT_TRUE(ReadFileText(Wine(Stored("B21"))) == image);
                         EXPECT_EQ("升级完成", Text(m_window, IDC_UPD_LAST_STATE));
                         // Unlike the run with several devices, the lost answers must leave no
                         // resend lines here.
                         EXPECT_EQ((std::vector<std::string>{"T 开始升级", "T 升级完成"}), MaskedLog("UpdateLog.txt"));
                     })});
    // Shows that devsim did drop frames; without it the test could pass with nothing lost.
    EXPECT_NE(std::string::npos, DevsimLog().find("DROP"));
}

TEST_F(UpgradeEndToEnd, ConfigurationFaultsAtOpeningNameTheFileAndTheLineCountingTheTitleLines)
{
    struct Case {
        const char* name;
        const char* text;  // null: no "updcfg.txt"
        const char* message;
    } cases[] = {
        {"missing", nullptr, "升级配置文件 updcfg.txt 打开失败\n请仔细核对文件是否存在及其正确性！"},
        {"15 separators", "@a\n@b\n1,ABCD,258,33,33,fw.bin,239,1,239,2,239,3,1,2,3,\n", "文件：./updcfg.txt，第3行缺少一个逗号！"},
        {"18 separators", "@a\n1,ABCD,258,33,33,fw.bin,239,1,239,2,239,3,1,2,3,4,1,2,\n", "文件：./updcfg.txt，第2行多了一个逗号！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ::DeleteFileA("updcfg.txt");
        if (c.text)
            WriteFileText("updcfg.txt", c.text);
        const size_t before = m_messages.Entries.size();
        // No upgrade is started: opening the window alone must raise the one message and leave the
        // values at 0.
        RunLauncher(33, {Do([this] { EXPECT_EQ("0", Text(m_window, IDC_UPD_START_ADDR)) << "the parameters stay cleared"; })});
        ASSERT_EQ(before + 1, m_messages.Entries.size());
        EXPECT_EQ(c.message, m_messages.Entries.back().text);
        EXPECT_EQ("错误提示", m_messages.Entries.back().caption);
    }
}

namespace {

// Carries the owner into the enumeration and the match back out.
struct DialogSearch {
    HWND owner;
    HWND found;
};

BOOL CALLBACK FindOwnedDialog(HWND hwnd, LPARAM p)
{
    DialogSearch* s = (DialogSearch*)p;
    char cls[16] = {};
    ::GetClassNameA(hwnd, cls, sizeof cls);
    // "#32770" is the window class of system dialogs. A dialog that is not visible yet does not
    // count, so callers keep waiting until it is shown.
    if (::IsWindowVisible(hwnd) && ::GetWindow(hwnd, GW_OWNER) == s->owner && strcmp(cls, "#32770") == 0) {
        s->found = hwnd;
        // FALSE ends the enumeration at the first match.
        return FALSE;
    }
    return TRUE;
}

// The open-file dialog that `owner` opened (a top-level dialog of this thread owned by it), or null.
HWND OpenDialogOf(HWND owner)
{
    // With no match the second member stays null, which callers take as "not open".
    DialogSearch search = {owner, NULL};
    ::EnumThreadWindows(::GetCurrentThreadId(), &FindOwnedDialog, (LPARAM)&search);
    return search.found;
}

// "Z:\work\...": a native path as the file dialog gives it back.
std::string DosPath(const std::string& native)
{
    std::string path = "Z:" + native;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

}  // namespace

TEST_F(UpgradeEndToEnd, ThreeTasksRunInTurnAndTheTaskFileHoldsThemLineByLine)
{
    CUpdateDlg::SetClockForTests(UpgradeClock{&FastTick, &FastSeconds});
    // Two tasks with devices and one without, so the runner must also get past a task that times
    // out.
    struct Task {
        int address;
        const char* device;
        int size;
    } tasks[] = {{35, "B23", 8}, {36, "B24", 1000}, {47, "absent", 8}};
    std::string images[3], configs[3], firmware[3];
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(tasks[i].address);
        configs[i] = DosPath(m_work + "/cfg" + n + ".txt");
        firmware[i] = DosPath(m_work + "/fw" + n + ".bin");
        // The configuration names the firmware without a folder. The task file must nevertheless
        // list it with the full path, beside its configuration.
        WriteFileText(configs[i], "@任务\n1,ABCD,258," + n + "," + n + ",fw" + n + ".bin,239,1,239,2,239,3,1,2,3,4,\n");
        images[i] = Image(tasks[i].size, "fw" + n + ".bin");
        if (i < 2)
            Devsim(std::string("boot ") + tasks[i].device + " output " + Stored(tasks[i].device));
    }
    // The window still opens with its own "updcfg.txt", which must be there or a message would be
    // counted at the end.
    Config(33, "fw.bin");
    Image(8);
    // Add through the real file dialog: the click opens it (posted: the dialog runs its own loop).
    auto add = [this](const std::string& path) {
        // Three steps for each file: open the dialog, fill it in once it is visible, and wait
        // until it has closed. Without the last one, the next add could find the old dialog.
        return std::vector<DialogDriver::Step>{
            Do([this] { ::PostMessageA(m_window, WM_COMMAND, MAKEWPARAM(IDC_UPD_ADD_TASK, BN_CLICKED), 0); }),
            [this, path] {
                HWND dialog = OpenDialogOf(m_window);
                if (!dialog)
                    return false;
                HWND name = ::GetDlgItem(dialog, 0x47C);  // the name box (cmb13), or the older edt1
                if (!name)
                    name = ::GetDlgItem(dialog, 0x480);
                ::SetWindowTextA(name, path.c_str());
                ::PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                return true;
            },
            Until([this] { return !OpenDialogOf(m_window); }, 5, "the file dialog to close")};
    };
    std::vector<DialogDriver::Step> steps;
    for (int i = 0; i < 3; ++i) {
        std::vector<DialogDriver::Step> a = add(configs[i]);
        steps.insert(steps.end(), a.begin(), a.end());
    }
    std::string expected;
    for (int i = 0; i < 3; ++i)
        expected += "@升级任务" + std::to_string(i + 1) + "," + configs[i] + "," + firmware[i] + ",\r\n";
    std::vector<std::string> captions;
    // Captures by reference are fine here, because RunLauncher runs all steps before the test
    // function returns.
    steps.push_back(Do([&] {
        EXPECT_EQ(expected, ReadFileText("OrderUpdateCfg.txt")) << "byte for byte, CR LF";
        const std::string list = Text(m_window, IDC_UPD_TASK_LIST);
        // Position 0 means that the list begins with the first task, its fields split by tabs,
        // followed by the start of the second.
        EXPECT_EQ(0u, list.find("任务 1\t" + configs[0] + "\t" + firmware[0] + "\r\n任务 2\t"));
        Click(m_window, IDC_UPD_EXECUTE_TASKS);
        // Recorded at once, so the wait below begins with a running caption and cannot take the
        // idle one from before the click as the end.
        captions.push_back(Text(m_window, IDC_UPD_EXECUTE_TASKS));
    }));
    steps.push_back(Until(
        [&] {
            const std::string caption = Text(m_window, IDC_UPD_EXECUTE_TASKS);
            // Only changes are recorded, so each caption appears once however often the step is
            // called.
            if (caption != captions.back())
                captions.push_back(caption);
            return caption == "执行升级任务";
        },
        60, "the task runner's end"));
    steps.push_back(UntilStored("B24", 1000));
    steps.push_back(Do([&] {
        EXPECT_TRUE(ReadFileText(Wine(Stored("B23"))) == images[0]);
        EXPECT_TRUE(ReadFileText(Wine(Stored("B24"))) == images[1]);
        EXPECT_EQ("升级超时", Text(m_window, IDC_UPD_LAST_STATE)) << "the absent device's task came last";
        Click(m_window, IDC_UPD_CLEAR_TASKS);
        EXPECT_EQ("", Text(m_window, IDC_UPD_TASK_LIST));
        // Clearing the list must delete the task file too, not just empty it.
        EXPECT_EQ(INVALID_FILE_ATTRIBUTES, ::GetFileAttributesA("OrderUpdateCfg.txt"));
    }));
    for (int i = 0; i < 5; ++i) {
        // Five adds from three files give 35, 36, 47, 35, 36: the same configuration may be listed
        // twice.
        std::vector<DialogDriver::Step> a = add(configs[i % 3]);
        steps.insert(steps.end(), a.begin(), a.end());
    }
    // Read while the steps are being built, before the launcher runs. The check for one more
    // message therefore covers the whole run, and the refused sixth task must be its only one.
    const size_t before = m_messages.Entries.size();
    std::vector<DialogDriver::Step> sixth = add(configs[0]);
    steps.insert(steps.end(), sixth.begin(), sixth.end());
    steps.push_back(Do([&] {
        ASSERT_EQ(before + 1, m_messages.Entries.size());
        EXPECT_EQ("最大支持任务数为5个.", m_messages.Entries.back().text);
        EXPECT_EQ(5, m_dialog->Session().Tasks().Count());
    }));
    RunLauncher(33, steps);
    EXPECT_EQ((std::vector<std::string>{"任务1执行中...", "任务2执行中...", "任务3执行中...", "执行升级任务"}), captions);
}

TEST_F(UpgradeEndToEnd, EqualSocAndEparaValuesAreLoggedAsConsistentAndNothingIsWrittenBack)
{
    Config(33, "fw.bin", 1);
    Image(8);
    // Waits for the last line of the comparison and not for Finished(), since the comparison goes
    // on after the upgrade's outcome.
    RunLauncher(33, {Start(), Until([] {
                         const std::vector<std::string> log = MaskedLog("UpdateLog.txt");
                         return std::find(log.begin(), log.end(), "T ---------------置位--------------") != log.end();
                     },
                                    30, "the compare")});
    std::vector<std::string> log = MaskedLog("UpdateLog.txt");
    std::vector<std::string> steps;
    // The two request lines repeat as often as timing has it, so they are left out before the
    // order of the others is compared.
    for (const std::string& line : log)
        if (line != "T 请求Epara状态" && line != "T 请求Soc状态")
            steps.push_back(line);
    EXPECT_EQ((std::vector<std::string>{"T 收全升级前数据", "T 开始升级", "T 升级完成", "T 升级完成", "T 收全升级后数据",
                                        "T Epara参数升级前后数据一致", "T ---------------置位--------------"}),
              steps);
    // Searches the whole log, so this test has to stay ahead of the next one, which causes
    // write-backs.
    EXPECT_EQ(std::string::npos, DevsimLog().find("soc write-back"));
}

TEST_F(UpgradeEndToEnd, AnEparaDifferenceWritesTheSocFromBeforeBackForFiveSeconds)
{
    Config(37, "fw.bin", 1);
    Image(8);
    const size_t logBefore = DevsimLog().size();
    // The clock is the system's here, so the five seconds of write-back are real ones and can be
    // measured in devsim's log.
    RunLauncher(37, {Start(), Until([] {
                         const std::string text = ReadFileText("UpdateLog.txt");
                         return text.find("截止下发") != std::string::npos;
                     },
                                    40, "the end of the write-back")});
    const std::string text = ReadFileText("UpdateLog.txt");
    // In the difference lines the value from before stands left of "---" and the one from after
    // stands right: Soc was 61 and became 40, so 61 is what must be written back.
    for (const char* line : {" CurQLastUpdateTotalIn:2000---2021\r\n", " Soc:61---40\r\n", " old---\r\nCurQLastUpdate = 1000\r\n",
                             " new---\r\nCurQLastUpdate = 1000\r\nCurQLastUpdateTotalIn = 2021\r\n",
                             " old---\r\nSoc = 61\r\nQmax = 70000\r\n", " new---\r\nSoc = 40\r\nQmax = 70000\r\n",
                             " 下发Soc信息参数\r\n", " Send_SOC_DATA:0\r\n", " Send_SOC_DATA:1\r\n"})
        EXPECT_NE(std::string::npos, text.find(line)) << line;
    // The dumps come before the line that starts the write-back (whose frames the send thread may log first).
    EXPECT_LT(text.find(" new---\r\nSoc = 40"), text.find("下发Soc信息参数"));
    EXPECT_NE(std::string::npos, text.find("--------------------下发参数5s，截止下发-----------------------"));
    // devsim saw the write-backs of both indexes with the values from before, for about five seconds.
    const std::string log = DevsimLog().substr(logBefore);
    // -1 marks that no write-back has been seen yet.
    double first = -1, last = -1;
    int index0 = 0, index1 = 0;
    size_t at = 0;
    while ((at = log.find("soc write-back index", at)) != std::string::npos) {
        // On the log's first line rfind finds nothing, and npos + 1 wraps to 0, the right start.
        const size_t lineStart = log.rfind('\n', at) + 1;
        // Each line begins with its time in seconds; atof stops at the first character that is not
        // part of the number.
        const double t = atof(log.c_str() + lineStart);
        if (first < 0)
            first = t;
        last = t;
        // The length must equal that of the literal, here 42. Qmax is split over two frames: 70000
        // = 1 * 65536 + 4464, so index 0 carries the 1 and index 1 the 4464.
        if (log.compare(at, 42, "soc write-back index 0: soc 61 qmax-high 1") == 0)
            ++index0;
        if (log.compare(at, 37, "soc write-back index 1: qmax-low 4464") == 0)
            ++index1;
        // Steps past this match, or find would return it again without end.
        ++at;
    }
    // More than 50 frames of each index in about five seconds means more than ten a second.
    EXPECT_GT(index0, 50);
    EXPECT_GT(index1, 50);
    // The span from the first to the last frame may miss the five seconds by a little, from 4.5 to
    // 6.0.
    EXPECT_GT(last - first, 4.5);
    EXPECT_LT(last - first, 6.0);
}
