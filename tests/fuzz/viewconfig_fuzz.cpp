// Fuzzes the view manager's two readers (display and alarm configurations) against a fixed channel
// table, then lays out and refreshes a main page and a display page over whatever they read. The input is
// the display configuration, then a NUL byte, then the alarm configuration.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "os/messagesink.h"
#include "pelloran/engine/channelmanager.h"
#include "pelloran/pages/displaypagemodel.h"
#include "pelloran/pages/mainpagemodel.h"
#include "pelloran/pages/viewmanager.h"
#include "tests/fuzz/fuzztemp.h"

namespace {

std::string g_display;
std::string g_alarm;
// Built once at start and shared by all inputs, while the view manager and the pages are made
// afresh for each one.
CChannelManager* g_engine = nullptr;

void Quiet(const char*, const char*, void*) {}

// The signals differ in type on purpose: 16-bit with and without sign, 32-bit times and a string,
// so configurations naming them reach different value texts.
const char kTable[] =
    ";CH,Pack,1810F4XX,1,1800F4XX,RECV,1000,G,B,0,0,10,ENABLE,\n"
    "@Voltage,V,,16,UINT16,0.1,0,0,TRUE,,\n"
    "@Current,A,,16,INT16,0.1,0,0,TRUE,,\n"
    "@Soc,%,,16,UINT16,0.1,0,0,TRUE,,\n"
    "@Alarm,HEX,,16,UINT16,1,0,0,TRUE,,\n"
    "@Rtc,H:M:S-Y/M/D,,32,UINT32,1,0,0,TRUE,,\n"
    "@Name,DEC,,32,STR,1,0,\"ab\",FALSE,,\n"
    "@end\n"
    ";CH,RtcSet,1822F4XX,135,1800F4XX,SEND,200,S,B,2,2,2,DISABLE,\n"
    "@RtcSetTime,H:M:S-Y/M/D,,32,UINT32,1,0,0,FALSE,,\n"
    "@end\n";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    os::SetMessageSink(Quiet, nullptr);
    std::string base = "/tmp/pelloran_viewconfig_fuzz_" + std::to_string((long)getpid());
    g_display = base + "_display.txt";
    g_alarm = base + "_alarm.txt";
    std::string table = base + "_table.txt";
    // The subtraction leaves the literal's closing NUL out of the file.
    FuzzWriteFile(table, (const uint8_t*)kTable, sizeof kTable - 1);
    g_engine = new CChannelManager(8);
    g_engine->Init(table.c_str(), "", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const uint8_t* split = (const uint8_t*)memchr(data, 0, size);
    // Ten bytes with the NUL at index 4 give 4 display bytes and 10 - 4 - 1 = 5 alarm bytes.
    // Without a NUL the display file takes everything and the alarm file is empty.
    size_t displaySize = split ? (size_t)(split - data) : size;
    FuzzWriteFile(g_display, data, displaySize);
    FuzzWriteFile(g_alarm, split ? split + 1 : data, split ? size - displaySize - 1 : 0);

    CViewManager view;
    view.LoadDisplayConfig(g_display.c_str(), g_engine);
    view.LoadAlarmConfig(g_alarm.c_str(), g_engine);

    // The engine outlives the input, so each signal is set again. A byte 0x7F becomes 0x7F7F7F7F,
    // the index wraps when signals outnumber bytes, and the size test keeps the remainder from
    // dividing by zero.
    for (uint32_t i = 0; i < g_engine->signalCount; ++i)
        g_engine->signals[i].value = size ? data[i % size] * 0x01010101u : 0;
    std::vector<std::string> messages;
    for (int width : {1024, 1366}) {
        CMainPageModel main;
        main.Init(&view, g_engine, width, 600);
        main.Layout(&messages);
        main.Refresh();
        main.RefreshAlarms();
        // The second call meets the state the first one left.
        main.RefreshAlarms();
        CDisplayPageModel page;
        page.Init(&view, g_engine, width, 600);
        page.Layout(&messages);
        page.Refresh();
    }
    return 0;
}
