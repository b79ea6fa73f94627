// The data sources' readers of outside input on the same bytes: the serial frame scan (fed in pieces of
// varying size, with and without CRC), a replay file (its records in chunks, then played by the dispatch
// round into a device row), and the tab display loaders (main configuration and "TabPageControl.txt").
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "pelloran/sources/frameroad.h"
#include "pelloran/sources/serialframescanner.h"
#include "pelloran/sources/sourcemessage.h"
#include "pelloran/sources/tabdisplaytable.h"
#include "tests/fuzz/fuzztemp.h"

namespace {

void Quiet(const char*, const char*, int, void*) {}

std::string g_path;

struct Quit {
    ~Quit()
    {
        if (!g_path.empty())
            remove(g_path.c_str());
    }
} g_quit;

class Row : public CVSystem {
public:
    uint8_t GetAddress() override { return 1; }
    void ProcessFrames(uint32_t mode) override
    {
        CanFrame f;
        if (mode == 1)
            while (PopFrame(&f))
                count++;
    }
    unsigned long count = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SourceMessage::SetSink(Quiet, nullptr);
    if (g_path.empty())
        g_path = FuzzTempFolder() + "/pelloran-sourcestream-fuzz-" + std::to_string(getpid());

    // Serial: pieces whose sizes come from the data itself.
    for (bool crc : {false, true}) {
        CFrameRing ring;
        CSerialFrameScanner scanner;
        size_t at = 0;
        while (at < size) {
            size_t piece = 1 + data[at] % 64;
            if (piece > size - at)
                piece = size - at;
            scanner.Append(data + at, piece);
            scanner.Scan(crc, ring);
            if (scanner.Count() >= (crc ? 17 : 13))
                __builtin_trap();  // at most L - 1 bytes stay after a scan
            at += piece;
        }
    }

    FILE* f = fopen(g_path.c_str(), "wb");
    if (!f)
        return 0;
    fwrite(data, 1, size, f);
    fclose(f);

    // Replay: every whole record, in order, into the row (by its address byte).
    CFrameRoad road;
    Row* row = new Row;
    road.AttachWindow(0, row);
    road.Replay.SetFiles({g_path, g_path});
    if (road.Replay.Rewind()) {
        std::atomic<uint8_t> stop(0);
        while (road.DispatchRound(stop) == CFrameRoad::DISPATCH_MORE) {
        }
        if (road.Replay.FileOpen())
            __builtin_trap();
    }
    road.CloseAllRows();

    TabDisplayTable table;
    table.tabCount = size ? data[0] : 0;
    table.LoadTabConfig(g_path.c_str());
    table.LoadDisplayBitConfig(g_path.c_str());
    for (int t = 0; t < TabDisplayTable::kTabs; t++)
        if (table.tabs[t].listCount > TabDisplayTable::kLists || table.tabs[t].name[TabDisplayTable::kNameChars] != 0)
            __builtin_trap();
    return 0;
}
