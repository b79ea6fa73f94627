// The device window's panels and customer save formats against devsim (e2e.scn): the panels' system
// (fixtures/Systems/Panels) on address 3, whose relays, bar-code status and DCS fixture answer, and on
// address 4, which answers none of them. What the window sends is read in devsim's frame log ("EV write"
// lines, names in UTF-8).
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "pelloran/devicewindow/barcodedlg.h"
#include "pelloran/devicewindow/dcsdlg.h"
#include "pelloran/devicewindow/relaycontrol.h"
#include "tests/devicewindow/e2efixture.h"
#include "tests/shelldialogs/dialogdriver.h"

using namespace dwtest;
namespace fs = std::filesystem;

namespace {

// devsim's log names signals in UTF-8; the sources' texts are GBK.
std::string Utf8(const std::string& gbk)
{
    // 936 is the GBK code page. GBK bytes never give more wide characters than there are bytes, so
    // the buffer is large enough, and it is cut to the length the call returns.
    std::wstring wide(gbk.size() + 1, L'\0');
    wide.resize((size_t)::MultiByteToWideChar(936, 0, gbk.c_str(), (int)gbk.size(), &wide[0], (int)wide.size()));
    // One UTF-16 unit takes at most three bytes in UTF-8.
    std::string out(wide.size() * 3 + 1, '\0');
    out.resize((size_t)::WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), (int)wide.size(), &out[0], (int)out.size(),
                                            NULL, NULL));
    return out;
}

// Writes a text as devsim logs a fixed field: two hex digits for each byte, with 00 after the end
// of the text. JCF in 7 bytes gives 4A 43 46 00 00 00 00.
std::string HexBytes(const std::string& text, size_t size)
{
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        char b[4];
        // The cast keeps bytes from 0x80 up at two digits. As a signed char they would be extended
        // and overflow the four-byte buffer's room.
        snprintf(b, sizeof b, "%s%02X", i ? " " : "", i < text.size() ? (unsigned char)text[i] : 0);
        out += b;
    }
    return out;
}

// The tests share one pattern: note LogSize, act on a panel, wait with Run until the panel shows
// the answer, then look with Logged at what was sent since the mark. The mark keeps frames of
// earlier commands out of the search.
class PanelsEndToEnd : public EndToEnd {
protected:
    // devsim's frame log from `from` on.
    std::string Log(size_t from = 0)
    {
        const std::string log = FileText(getenv("VBUS_LOG") ? getenv("VBUS_LOG") : "");
        // substr throws for a start beyond the end, so a mark past the end of the log gives an
        // empty text instead.
        return from < log.size() ? log.substr(from) : std::string();
    }
    size_t LogSize() { return FileText(getenv("VBUS_LOG") ? getenv("VBUS_LOG") : "").size(); }
    // Searches for a part of the log, so the start of a line is enough. That is how the tests
    // check that a channel was not written at all, whatever its values.
    bool Logged(size_t from, const std::string& gbkLine) { return Log(from).find(Utf8(gbkLine)) != std::string::npos; }
    void Answer(dialogtest::DialogDriver& driver, int button)
    {
        // The step returns false until the box with this title is there, so the driver tries it
        // again. It then presses the button and is done.
        driver.Add([=] {
            HWND box = dialogtest::FindTitle("提示");
            if (!box)
                return false;
            dialogtest::Click(box, button);
            return true;
        });
    }
    uint32_t Raw(CServerDlg* w, const char* name)
    {
        // Starts at 0, so a signal that GetUnsigned does not fill in reads as 0.
        uint32_t v = 0;
        theCommonFunc.GetUnsigned(w->Engine(), name, v);
        return v;
    }
    std::string Text(CWnd* w, int id)
    {
        char text[256] = {};
        ::GetDlgItemTextA(w->m_hWnd, id, text, sizeof text);
        return text;
    }
    CRelayControl* OpenRelay(CServerDlg* w)
    {
        // The command opens the panel before SendMessage returns, so the window can be asked for
        // it right away. The callers check for null, as no panel may have opened.
        w->SendMessage(WM_COMMAND, ID_TOOL_RELAY_CONTROL);
        return static_cast<CRelayControl*>(w->OpenPanel(CServerDlg::kPanelRelay));
    }
    void Click(CRelayControl* relay, int i, int answer)
    {
        dialogtest::DialogDriver driver;
        // The answer has to be queued before OnSwitch, because the confirmation box opens inside
        // that call.
        Answer(driver, answer);
        relay->OnSwitch(i);
    }
};

TEST_F(PanelsEndToEnd, RelayYesSendsTheArmedSwitchTheCopiedStatesAndTheNewBit)
{
    CServerDlg* w = Open(3, 0, 0, kPanelSystem);
    ASSERT_TRUE(w);
    CRelayControl* relay = OpenRelay(w);
    ASSERT_TRUE(relay);
    // The relay may be on or off when the test starts, so the expected bits are worked out from
    // the state shown now.
    const uint8_t main = relay->ShownState(0);
    size_t mark = LogSize();
    Click(relay, 0, IDYES);
    ASSERT_TRUE(Run([&] { return relay->ShownState(0) != main; }, 4000));
    // 165 is 0xA5, the low byte of the configured 421, which arms the switch.
    EXPECT_TRUE(Logged(mark, "write 继电器使能 使能开关=165"));
    EXPECT_TRUE(Logged(mark, "write 继电器控制 主正控制=" + std::to_string(main ? 0 : 1)));
    // Answered: the command is withdrawn, the status channel stays asked for.
    EXPECT_FALSE(relay->Command().Pending());
    EXPECT_EQ(0, w->Engine()->channels[w->Engine()->FindChannel("继电器控制")].sendEnable);
    EXPECT_EQ(0u, Raw(w, "使能开关"));

    // A second relay: the first one's reported state is copied into the command, with the new bit. (The
    // echoes of the first command's last writes come first.)
    Run([] { return false; }, 700);
    // Gives the third relay a state of its own, so that 预充控制=1 in the next command can only come
    // from the copy.
    EXPECT_EQ("ok", devsim.Command("set 预充状态 = 1").substr(0, 2));
    ASSERT_TRUE(Run([&] { return Raw(w, "预充状态") == 1 && relay->ShownState(2) == 1; }, 4000));
    const uint8_t minus = relay->ShownState(1);
    mark = LogSize();
    Click(relay, 1, IDYES);
    ASSERT_TRUE(Run([&] { return relay->ShownState(1) != minus; }, 4000));
    // One frame has to hold the four control signals in table order: the first relay's state as
    // reported, the new bit for the second, the 1 set above, and 0 for the heater.
    const std::string want = "write 继电器控制 主正控制=" + std::to_string(main ? 0 : 1) + " 主负控制=" +
                             std::to_string(minus ? 0 : 1) + " 预充控制=1 加热控制=0";
    EXPECT_TRUE(Logged(mark, want)) << Log(mark);
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(PanelsEndToEnd, RelayNoSendsNothingAndNoAnswerFailsOnceAfterAboutFiveSeconds)
{
    CServerDlg* w = Open(4, 0, 0, kPanelSystem);
    ASSERT_TRUE(w);
    CRelayControl* relay = OpenRelay(w);
    ASSERT_TRUE(relay);
    size_t mark = LogSize();
    // After No the test waits 800 ms and then looks for the bare channel names, so a write with
    // any value would be found.
    Click(relay, 1, IDNO);
    Run([] { return false; }, 800);
    EXPECT_FALSE(Logged(mark, "write 继电器控制"));
    EXPECT_FALSE(Logged(mark, "write 继电器使能"));

    mark = LogSize();
    const DWORD start = ::GetTickCount();
    Click(relay, 0, IDYES);
    ASSERT_TRUE(Run([&] { return HasMessage("设置失败"); }, 8000));
    const DWORD failed = ::GetTickCount() - start;
    // The timeout is about fifty ticks of a tenth of a second. The range leaves room for the timer
    // and for the time it takes to answer the box.
    EXPECT_GE(failed, 4500u);
    EXPECT_LE(failed, 7000u);
    EXPECT_TRUE(Logged(mark, "write 继电器控制 主正控制=1"));
    // Withdrawn: no more command frames, no second message.
    Run([] { return false; }, 500);
    // The mark is set after half a second, so that frames still under way when the command was
    // withdrawn are not counted.
    mark = LogSize();
    Run([] { return false; }, 1200);
    EXPECT_FALSE(Logged(mark, "write 继电器控制"));
    EXPECT_EQ(1u, messages.Messages().size());
}

TEST_F(PanelsEndToEnd, BarCodeSettingsReachTheDeviceAndAreConfirmedByItsEchoOrFail)
{
    // Two layouts. In the first, X is followed by 16 characters of battery number, 7 of supplier,
    // then A35 for the date and 007 for the serial. The second begins with the supplier JCF and
    // ends in a serial of seven digits. The letter A is 2010 in the first and 2020 in the second.
    const struct {
        const char* code;
        bool english;
        unsigned year, month, day, serial;
        const char* battery;
        const char* supplier;
    } codes[] = {
        {"XBATTERYNUMBER001SUPPLYJA35007", false, 2010, 3, 5, 7, "BATTERYNUMBER001", "SUPPLYJ"},
        {"JCFBATTERY0001A350000123", true, 2020, 3, 5, 123, "BATTERY0001", "JCF"},
    };
    for (const auto& c : codes) {
        // Set before the window opens; the status text expected further down follows this
        // language.
        GlobalPara().EnglishDisplay = c.english ? 1 : 0;
        CServerDlg* w = Open(3, 0, 0, kPanelSystem);
        ASSERT_TRUE(w);
        w->SendMessage(WM_COMMAND, ID_TOOL_BARCODE);
        CBarCodeDlg* panel = static_cast<CBarCodeDlg*>(w->OpenPanel(CServerDlg::kPanelBarCode));
        ASSERT_TRUE(panel);
        // The link comes from the device's clock. It has to stand before the code is entered,
        // because the panel empties the scan box when it loses the link.
        ASSERT_TRUE(Run([&] { return panel->Linked() == 1; }, 4000));
        const size_t mark = LogSize();
        panel->SetDlgItemText(IDC_BARCODE_SCAN, c.code);
        panel->OnSet();
        const char* success = c.english ? "Set Succeed." : "设置成功";
        // The success text appears only when the device has reported the same data back, so the
        // record read next holds both halves.
        ASSERT_TRUE(Run([&] { return Text(panel, IDC_BARCODE_STATUS) == success; }, 6000)) << c.code;
        char fields[160];
        snprintf(fields, sizeof fields, "write 条形码信息控制 C_生产日期-年=%u C_生产日期-月=%u C_生产日期-日=%u C_流水号=%u ",
                 c.year, c.month, c.day, c.serial);
        const std::string want = fields + std::string("C_电池编号=[") + HexBytes(c.battery, 16) + "] C_供应商代码=[" +
                                 HexBytes(c.supplier, 7) + "]";
        EXPECT_TRUE(Logged(mark, want)) << want;
        // The record: the code, the parsed half and the device half as the device reported it.
        const std::vector<uint8_t> record = shelltest::ReadBytes(work.File("run/LastBarcodeInfo.bin"));
        ASSERT_EQ(180u, record.size());
        char date[16];
        snprintf(date, sizeof date, "%04u-%02u-%02u", c.year, c.month, c.day);
        EXPECT_EQ(c.code, std::string((const char*)record.data()));
        // The parsed half and the device half have the same layout 64 bytes apart, so each field
        // is checked at two places.
        for (size_t at : {50u, 114u})
            EXPECT_EQ(date, std::string((const char*)record.data() + at)) << at;
        // The serial is stored low byte first. Two of its four bytes are enough for the numbers
        // used here.
        for (size_t at : {80u, 144u})
            EXPECT_EQ(c.serial, (unsigned)(record[at] | record[at + 1] << 8)) << at;
        for (size_t at : {84u, 148u})
            EXPECT_EQ(c.battery, std::string((const char*)record.data() + at)) << at;
        for (size_t at : {104u, 168u})
            EXPECT_EQ(c.supplier, std::string((const char*)record.data() + at)) << at;
        // Closes the window, so that the next round opens address 3 afresh in the other language.
        harness.Road.CloseRow(0);
    }
    GlobalPara().EnglishDisplay = 0;

    // No echo: failed at the sixth comparison, with its message.
    CServerDlg* silent = Open(4, 0, 0, kPanelSystem);
    ASSERT_TRUE(silent);
    silent->SendMessage(WM_COMMAND, ID_TOOL_BARCODE);
    CBarCodeDlg* panel = static_cast<CBarCodeDlg*>(silent->OpenPanel(CServerDlg::kPanelBarCode));
    ASSERT_TRUE(panel);
    ASSERT_TRUE(Run([&] { return panel->Linked() == 1; }, 4000));
    // Taken before the failing attempt, to compare the device half afterwards.
    const std::vector<uint8_t> before = shelltest::ReadBytes(work.File("run/LastBarcodeInfo.bin"));
    const DWORD start = ::GetTickCount();
    panel->SetDlgItemText(IDC_BARCODE_SCAN, "XBATTERYNUMBER002SUPPLYKA35008");
    panel->OnSet();
    ASSERT_TRUE(Run([&] { return HasMessage("Bar Code Set Failed，please reset！"); }, 10000));
    // Six comparisons, about one second apart, have to fail first, so the message cannot come
    // before five seconds.
    EXPECT_GE(::GetTickCount() - start, 5000u);
    EXPECT_EQ("设置失败", Text(panel, IDC_BARCODE_STATUS));
    // The device half keeps the last confirmed data.
    const std::vector<uint8_t> after = shelltest::ReadBytes(work.File("run/LastBarcodeInfo.bin"));
    ASSERT_EQ(180u, after.size());
    // The code is stored at once, even though the device never confirmed it. Only the device half,
    // from byte 114 on, waits for the echo.
    EXPECT_EQ("XBATTERYNUMBER002SUPPLYKA35008", std::string((const char*)after.data()));
    EXPECT_TRUE(std::equal(before.begin() + 114, before.end(), after.begin() + 114));
}

TEST_F(PanelsEndToEnd, TheClockStoppingUnlinksTheBarCodeCheck)
{
    CServerDlg* w = Open(3, 0, 0, kPanelSystem);
    ASSERT_TRUE(w);
    w->SendMessage(WM_COMMAND, ID_TOOL_BARCODE);
    CBarCodeDlg* panel = static_cast<CBarCodeDlg*>(w->OpenPanel(CServerDlg::kPanelBarCode));
    ASSERT_TRUE(panel);
    ASSERT_TRUE(Run([&] { return panel->Linked() == 1; }, 4000));
    panel->SetDlgItemText(IDC_BARCODE_SCAN, "typed");
    // Both clock signals have to be 0. With the milliseconds still running the link would stay as
    // it was.
    EXPECT_EQ("ok", devsim.Command("set AbsoluteTime = 0").substr(0, 2));
    EXPECT_EQ("ok", devsim.Command("set SystemMs = 0").substr(0, 2));
    EXPECT_TRUE(Run([&] { return panel->Linked() == 0; }, 4000));
    EXPECT_EQ(0, w->BarCode().Linked);
    EXPECT_EQ("", Text(panel, IDC_BARCODE_SCAN));
    // Starts the clock again, which shows that the panel links by itself and leaves devsim as the
    // other tests expect it.
    devsim.Command("set AbsoluteTime = clock");
    devsim.Command("set SystemMs = ramp 0 999 1s");
    EXPECT_TRUE(Run([&] { return panel->Linked() == 1; }, 4000));
}

TEST_F(PanelsEndToEnd, TheDcsFixtureFollowsEachCommand)
{
    CServerDlg* w = Open(3, 0, 0, kPanelSystem);
    ASSERT_TRUE(w);
    size_t mark = LogSize();
    w->SendMessage(WM_COMMAND, ID_TOOL_DCS);
    CDcsDlg* panel = static_cast<CDcsDlg*>(w->OpenPanel(CServerDlg::kPanelDcs));
    ASSERT_TRUE(panel);
    CDcsControl* dcs = panel->Control();
    ASSERT_TRUE(dcs);
    // Opened in normal mode: the switch to forced control, shown once the fixture takes it.
    ASSERT_TRUE(Run([&] { return Text(panel, CDcsControl::kModeButton) == "强控模式" && !dcs->Busy; }, 5000));
    EXPECT_TRUE(Logged(mark, "write 模式切换 C_Mode=240"));
    EXPECT_TRUE(Logged(mark, "write 下发控制使能开关 C_强制IO&Boot=170"));

    // The order matters, because motor, valve and compensation send the opposite of what they
    // show: the first three steps switch on, the last three find them on and switch off. Between
    // them the lockers go from unlocking to locking to stopped.
    const struct {
        int button;
        unsigned code;
        int shownId;
        const char* shown;
    } steps[] = {
        {CDcsControl::kMotorButton, 1, CDcsControl::kMotorButton, "电机开"},
        {CDcsControl::kValveButton, 3, CDcsControl::kValveButton, "电磁阀开"},
        {CDcsControl::kCompensationButton, 8, CDcsControl::kCompensationButton, "补偿阀开"},
        {CDcsControl::kUnlockButton, 6, CDcsControl::kUnlockButton, "解锁中..."},
        {CDcsControl::kLockButton, 5, CDcsControl::kLockButton, "上锁中..."},
        {CDcsControl::kStopButton, 4, CDcsControl::kStopButton, "停止中..."},
        {CDcsControl::kMotorButton, 0, CDcsControl::kMotorButton, "电机关"},
        {CDcsControl::kValveButton, 2, CDcsControl::kValveButton, "电磁阀关"},
        {CDcsControl::kCompensationButton, 7, CDcsControl::kCompensationButton, "补偿阀关"},
    };
    for (const auto& s : steps) {
        mark = LogSize();
        panel->OnButton(s.button);
        // Waits for the text and for the end of the command. Pressed earlier, the next button
        // would be refused as busy.
        ASSERT_TRUE(Run([&] { return Text(panel, s.shownId) == s.shown && !dcs->Busy; }, 5000)) << s.shown;
        EXPECT_TRUE(Logged(mark, "write 控制命令 C_ModeCmd=" + std::to_string(s.code))) << s.code;
    }
    EXPECT_TRUE(messages.Messages().empty());
    // One command at a time.
    panel->OnButton(CDcsControl::kMotorButton);
    panel->OnButton(CDcsControl::kValveButton);
    EXPECT_TRUE(HasMessage("存在一项命令处于设置中，请稍后再试..."));
    // Lets the motor command finish, so that the test does not end in the middle of it.
    ASSERT_TRUE(Run([&] { return !dcs->Busy; }, 5000));
}

TEST_F(PanelsEndToEnd, AnUnansweredDcsCommandEndsAfterFiveChecks)
{
    CServerDlg* w = Open(4, 0, 0, kPanelSystem);  // reports forced control, answers nothing
    ASSERT_TRUE(w);
    w->SendMessage(WM_COMMAND, ID_TOOL_DCS);
    CDcsDlg* panel = static_cast<CDcsDlg*>(w->OpenPanel(CServerDlg::kPanelDcs));
    ASSERT_TRUE(panel);
    // The panel asked for forced control before it had read the mode; that ends first.
    ASSERT_TRUE(Run([&] { return panel->Control()->Forced == 1 && !panel->Control()->Busy; }, 4000));
    const size_t mark = LogSize();
    const DWORD start = ::GetTickCount();
    panel->OnButton(CDcsControl::kMotorButton);
    ASSERT_TRUE(panel->Control()->Busy);
    ASSERT_TRUE(Run([&] { return !panel->Control()->Busy; }, 6000));
    const DWORD ended = ::GetTickCount() - start;
    // Five checks about half a second apart, with room for the timer on both sides.
    EXPECT_GE(ended, 2000u);
    EXPECT_LE(ended, 4000u);
    EXPECT_TRUE(Logged(mark, "write 控制命令 C_ModeCmd=1"));
    // The text follows the reported output and not the command, so it still says off.
    EXPECT_EQ("电机关", Text(panel, CDcsControl::kMotorButton));
    EXPECT_EQ(0, w->Engine()->channels[w->Engine()->FindChannel("控制命令")].sendEnable);
}

}  // namespace

namespace {

// Uses local time, as the saved rows do, so the expected text holds in any time zone.
std::string LocalTimeText(time_t when)
{
    const struct tm* t = localtime(&when);
    char text[32];
    snprintf(text, sizeof text, "%04d/%02d/%02d-%02d:%02d:%02d", t->tm_year + 1900, t->tm_mon + 1, t->tm_mday,
             t->tm_hour, t->tm_min, t->tm_sec);
    return text;
}

// True when nobody holds the file open (the window closed it).
bool Closed(const std::string& path)
{
    // Sharing mode 0 makes the call fail while another handle to the file is open. A file that
    // does not exist counts as not closed, too.
    HANDLE f = ::CreateFileA(path.c_str(), GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    if (f == INVALID_HANDLE_VALUE)
        return false;
    ::CloseHandle(f);
    return true;
}

// The clock signals play a battery pack that is connected and taken away, while three fixed values
// make the saved rows predictable.
class SaveFormats : public PanelsEndToEnd {
protected:
    CBarCodeDlg* OpenBarCode(CServerDlg* w)
    {
        w->SendMessage(WM_COMMAND, ID_TOOL_BARCODE);
        return static_cast<CBarCodeDlg*>(w->OpenPanel(CServerDlg::kPanelBarCode));
    }
    void SetClock(bool running)
    {
        // The two signals are switched together, since the link ends only when both are 0.
        devsim.Command(running ? "set AbsoluteTime = clock" : "set AbsoluteTime = 0");
        devsim.Command(running ? "set SystemMs = ramp 0 999 1s" : "set SystemMs = 0");
    }
    bool Values(CServerDlg* w)
    {
        // Waits until the device's fixed values have arrived. Rows saved before that would not
        // match the expected text.
        return Run([&] { return Raw(w, "记录时间") == 1715912430u && Raw(w, "标志") == 5 && Raw(w, "状态字") == 0xA8; },
                   5000);
    }
};

TEST_F(SaveFormats, Fn2WritesAPacksFileFromLinkToUnlinkAndNeverEmptiesOne)
{
    CServerDlg* w = Open(3, 0, 1, kPanelSystem);
    ASSERT_TRUE(w);
    // Eight columns, as many as the header line below has.
    ASSERT_EQ(8, w->CustomStore().Count());
    CBarCodeDlg* panel = OpenBarCode(w);
    ASSERT_TRUE(panel);
    ASSERT_TRUE(Values(w));
    ASSERT_TRUE(Run([&] { return panel->Linked() == 1; }, 4000));
    const std::string code = "XBATTERYNUMBER003SUPPLYJA35009";
    panel->SetDlgItemText(IDC_BARCODE_SCAN, code.c_str());
    panel->OnSet();
    // Three save ticks leave the header and two rows. Further down, two ticks leave the header and
    // one row.
    for (int i = 0; i < 3; ++i)
        harness.Road.RecordTick();
    const std::string first = work.File(("RecordDataFile/" + code + ".csv").c_str());
    // The same values in the custom format: the state 168 is written as 00A8 in hexadecimal and
    // the flags 5 as 101 in binary, while the time becomes a local date.
    const std::string row = "600.500000,1,60050,00A8,101," + LocalTimeText(1715912430) + ",无,\r\n";
    const std::string golden = "序号,电压,位3,功率,状态,标志位,时间,备注,\r\n1," + row + "2," + row;
    EXPECT_EQ(golden, FileText(first));

    // The pack goes (the clock stops): its file is closed within a second of the next save tick.
    SetClock(false);
    ASSERT_TRUE(Run([&] { return w->BarCode().Linked == 0; }, 4000));
    // The file is closed only after a save tick has seen that the link is gone, so the time is
    // measured from this tick.
    harness.Road.RecordTick();
    const DWORD unlinked = ::GetTickCount();
    ASSERT_TRUE(Run([&] { return Closed(first); }, 3000));
    EXPECT_LE(::GetTickCount() - unlinked, 1200u);

    // The same code again: "<code>_2.csv", the first file untouched.
    SetClock(true);
    ASSERT_TRUE(Run([&] { return w->BarCode().Linked == 1; }, 4000));
    panel->SetDlgItemText(IDC_BARCODE_SCAN, code.c_str());
    panel->OnSet();
    harness.Road.RecordTick();
    harness.Road.RecordTick();
    EXPECT_EQ("序号,电压,位3,功率,状态,标志位,时间,备注,\r\n1," + row,
              FileText(work.File(("RecordDataFile/" + code + "_2.csv").c_str())));
    EXPECT_EQ(golden, FileText(first));

    // A code with a path character writes nothing and says so once.
    SetClock(false);
    ASSERT_TRUE(Run([&] { return w->BarCode().Linked == 0; }, 4000));
    harness.Road.RecordTick();
    SetClock(true);
    ASSERT_TRUE(Run([&] { return w->BarCode().Linked == 1; }, 4000));
    // Still 30 characters long, so it is taken apart like the other codes, but the backslash in it
    // would make part of the name a folder.
    const std::string bad = "X..\\ATTERYNUMBER4SUPPLYJA35009";
    panel->SetDlgItemText(IDC_BARCODE_SCAN, bad.c_str());
    panel->OnSet();
    const size_t files = (size_t)std::distance(fs::directory_iterator(work.File("RecordDataFile")), fs::directory_iterator());
    // Clears what came before, so that three save ticks with the bad name have to give exactly one
    // message.
    messages.Clear();
    for (int i = 0; i < 3; ++i)
        harness.Road.RecordTick();
    EXPECT_EQ(files, (size_t)std::distance(fs::directory_iterator(work.File("RecordDataFile")), fs::directory_iterator()));
    EXPECT_FALSE(fs::exists(work.File("ATTERYNUMBER4SUPPLYJA35009.csv")));
    ASSERT_EQ(1u, messages.Messages().size());
    EXPECT_NE(std::string::npos, messages.Messages()[0].text.find(bad));
}

TEST_F(SaveFormats, HnContinuesTheDaysFileAfterARestartAndAnotherAddressBeginsItsOwn)
{
    CServerDlg* w = Open(3, 0, 2, kPanelSystem);
    ASSERT_TRUE(w);
    ASSERT_TRUE(Values(w));
    for (int i = 0; i < 3; ++i)
        harness.Road.RecordTick();
    const time_t now = time(nullptr);
    const struct tm* t = localtime(&now);
    char day[16];
    // The file name is made of the day, the address and a running number, so address 3 begins with
    // 3-1.
    snprintf(day, sizeof day, "%04d%02d%02d", t->tm_year + 1900, t->tm_mon + 1, t->tm_mday);
    const std::string file = work.File((std::string("RecordDataFile/") + day + "-3-1.txt").c_str());
    harness.Road.CloseRow(0);  // the window keeps its place in RecordFileInfo.bin
    EXPECT_EQ(12u, fs::file_size(work.File("run/RecordFileInfo.bin")));
    w = Open(3, 0, 2, kPanelSystem);
    ASSERT_TRUE(w);
    ASSERT_TRUE(Values(w));
    // The reopened window finds its place in the kept file, so this tick goes on in the same text
    // file without a second header.
    harness.Road.RecordTick();
    harness.Road.CloseRow(0);
    // Times masked: the header once, the rows numbered on across the restart.
    std::string masked;
    const std::string text = FileText(file);
    // Takes the text apart at the line ends. In every line but the first, the part between the
    // first and the second tab, the time of saving, is replaced by TIME, as it differs with each
    // run.
    for (size_t p = 0, end; (end = text.find("\r\n", p)) != std::string::npos; p = end + 2) {
        std::string line = text.substr(p, end - p);
        const size_t tab = line.find('\t');
        if (p != 0 && tab != std::string::npos)
            line = line.substr(0, tab + 1) + "TIME" + line.substr(line.find('\t', tab + 1));
        masked += line + "\n";
    }
    // This format writes the plain numbers whatever unit the header names: 168 under HEX, 5 under
    // BIN and the seconds under the time.
    const std::string values = "\t100.000000\t600.500000\t168\t5\t1715912430\t\n";
    EXPECT_EQ("序号\t时间\t电机转矩\t总电压/V\t状态字/HEX\t标志/BIN\t记录时间/H:M:S-Y/M/D\t\n"
              "1\tTIME" + values + "2\tTIME" + values + "3\tTIME" + values,
              masked);

    // Another address begins its own file 1 (the kept place is address 3's).
    w = Open(4, 0, 2, kPanelSystem);
    ASSERT_TRUE(w);
    harness.Road.RecordTick();
    harness.Road.RecordTick();
    harness.Road.CloseRow(0);
    const std::string other = FileText(work.File((std::string("RecordDataFile/") + day + "-4-1.txt").c_str()));
    // The header has to stand at the very start and the rows have to begin at 1. With address 3's
    // place taken over, the numbers would go on from there.
    EXPECT_EQ(0u, other.find("序号\t时间\t"));
    EXPECT_NE(std::string::npos, other.find("\r\n1\t"));
}

}  // namespace
