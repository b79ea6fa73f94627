#include "tests/sarntest/items/boardhook.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#endif

#include "SarnTest/report.h"
#include "SarnTest/tickclock.h"

using enginetest::ChannelLine;
using enginetest::SignalLine;

namespace sarntest {

std::string It2Config()
{
    std::string c = FixtureConfig();
    c += ChannelLine("PWM状态", "18FF0501", 0x41, "18FE0501", "RECV", 1000, "S") +
         SignalLine("S_HVIL_IN周期时间", "UINT16", "", 16) + SignalLine("S_HVIL_IN高电平时间", "UINT16", "", 16) +
         "@end\r\n";
    c += ChannelLine("SarnC_HVIL", "18FF0109", 0x09, "00000000", "SEND", 100, "S", "L", "DISABLE") +
         SignalLine("SarnC_HRLY2", "UINT8", "", 8) + "@end\r\n";
    c += ChannelLine("IO数量", "18FF0502", 0x42, "18FE0502", "RECV", 1000, "S") +
         SignalLine("io_count", "UINT8", "", 8) + "@end\r\n";
    c += ChannelLine("UCS采集电流表信息", "18FF0503", 0x43, "18FE0503", "RECV", 1000, "S") +
         SignalLine("UCSS_CA_CUR1", "UINT16", "", 16) + "@end\r\n";
    c += ChannelLine("休眠控制", "18FF0504", 0x44, "00000000", "SEND", 100, "S", "L", "DISABLE") +
         SignalLine("C_浅休眠_CtrlStatus", "UINT8", "", 8) + SignalLine("C_深度休眠_CtrlStatus", "UINT8", "", 8) +
         "@end\r\n";
    return c;
}

BoardHook* BoardHook::s_current = nullptr;

BoardHook::BoardHook(std::function<void(uint64_t)> board) : m_board(std::move(board))
{
    s_current = this;
    SetTickSources(&BoardHook::Tick32, &BoardHook::Tick64);
}

BoardHook::~BoardHook()
{
    SetTickSources(&FakeFixture::Tick32, &FakeFixture::Tick64);
    s_current = nullptr;
}

uint32_t BoardHook::Tick32()
{
    return (uint32_t)Tick64();
}

uint64_t BoardHook::Tick64()
{
    uint64_t now = FakeFixture::Tick64();
    if (s_current)
        s_current->m_board(now);
    return now;
}

ReportCapture::ReportCapture()
{
#ifdef _WIN32
    // Not tmpfile(): Wine's takes a free name, deletes that file and creates it again without asking for a
    // new one, so two test programs running at once now and then fail to open it or share one file (a
    // probe of eight programs calling it in a loop: 2.5 % of the calls failed, 0.4 % wrote into another
    // program's file). A name of this process's own, created only when it is new.
    ReportFile = nullptr;
    char folder[MAX_PATH];
    const DWORD length = ::GetTempPathA(sizeof folder, folder);
    if (length == 0 || length >= sizeof folder)
        strcpy(folder, ".\\");
    static int s_count = 0;
    for (int attempt = 0; attempt < 100 && !ReportFile; ++attempt) {
        char name[MAX_PATH + 64];
        snprintf(name, sizeof name, "%ssarn-report-%lu-%d.tmp", folder, (unsigned long)::GetCurrentProcessId(),
                 ++s_count);
        const int fd = _open(name, _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY, _S_IREAD | _S_IWRITE);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;  // left by an earlier program of the same id
            break;
        }
        ReportFile = _fdopen(fd, "w+b");
        if (ReportFile)
            m_name = name;
        else
            _close(fd);
    }
#else
    ReportFile = tmpfile();
#endif
    if (!ReportFile)
        fprintf(stderr, "report capture: no temporary file could be made\n");
}

ReportCapture::~ReportCapture()
{
    if (ReportFile)
        fclose(ReportFile);
    ReportFile = nullptr;
    if (!m_name.empty())
        remove(m_name.c_str());
}

std::string ReportCapture::Text()
{
    std::string text;
    if (!ReportFile)
        return text;
    fflush(ReportFile);
    long end = ftell(ReportFile);
    rewind(ReportFile);
    for (int c; (c = fgetc(ReportFile)) != EOF;)
        if (c != '\r')
            text += (char)c;
    fseek(ReportFile, end, SEEK_SET);
    return text;
}

}  // namespace sarntest
