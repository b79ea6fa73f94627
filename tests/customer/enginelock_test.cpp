// Every customer page reads the channel table under the engine's lock, as the standard pages do: a replay
// writes the table on its dispatch thread while the pages read it on the GUI thread. Each reader runs on a
// thread of its own while the test holds the lock and changes the value; it must wait and see the new one.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "pelloran/customer/layout1modules.h"
#include "pelloran/customer/layout3names.h"
#include "pelloran/customer/layout3statistics.h"
#include "pelloran/customer/layout5groups.h"
#include "pelloran/customer/layout6dashboard.h"
#include "pelloran/customer/layout6tabvalues.h"
#include "os/lock.h"
#include "tests/customer/customertestutil.h"

namespace {

using customertest::SignalSpec;

struct Reader {
    const char* what;
    SignalSpec signal;
    // Reads the signal through the page's window-free part and gives what the page would show of it.
    std::function<std::string(CChannelManager*)> read;
};

TEST(CustomerEngineLock, EveryLayoutReadsTheTableOnlyWhileNoOtherThreadHoldsTheLock)
{
    const Reader readers[] = {
        {"layout 1 scan", {"电池1 1#", "UINT16", 16},
         [](CChannelManager* m) {
             CLayout1Modules modules;
             modules.Scan(m);
             return modules.TableText(0, 0);
         }},
        {"layout 3 box", {"G1-M1单体电压1", "UINT16", 16},
         [](CChannelManager* m) {
             static CLayout3Names names;
             CLayout3Statistics statistics;
             statistics.Read(m, names, 0);
             return std::to_string(names.Boxes[0].cmus[0].cells[0]);
         }},
        {"layout 5 groups", {"组1三级报警", "UINT32", 32},
         [](CChannelManager* m) {
             static CLayout5Groups groups;
             groups.ReadAll(m);
             return groups.ValueText(0, 23);
         }},
        {"layout 6 dials", {"总压", "UINT32", 32},
         [](CChannelManager* m) {
             Layout6Readings r;
             Layout6Dashboard::ReadPower(m, r);
             return std::to_string(r.voltage);
         }},
        {"layout 6 alarms", {"电池报警2", "UINT32", 32},
         [](CChannelManager* m) {
             Layout6Readings r;
             Layout6Dashboard::ReadStatus(m, r);
             return std::to_string(r.alarms[1]);
         }},
        {"layout 6 cells", {"上报电压7", "UINT16", 16},
         [](CChannelManager* m) { return Layout6TabValues::CellText(m, 7); }},
    };
    for (const Reader& reader : readers) {
        SCOPED_TRACE(reader.what);
        enginetest::Engine e(customertest::ConfigOf({reader.signal}));
        customertest::SetRaw(e.m, reader.signal.name, 1111);
        std::string seen;
        std::atomic<bool> done{false};
        std::thread thread;
        {
            os::LockHolder hold(e.m.lock);
            thread = std::thread([&]() {
                seen = reader.read(&e.m);
                done = true;
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            EXPECT_FALSE(done) << "read while another thread held the lock";
            customertest::SetRaw(e.m, reader.signal.name, 2222);
        }
        thread.join();
        EXPECT_EQ("2222", seen);
    }
}

}  // namespace
