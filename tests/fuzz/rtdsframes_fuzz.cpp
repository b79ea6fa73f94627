// Fuzzes the reader's frame handlers on random frames: with a parse configuration loaded, the storage
// information asked for, a preview and an item read running and a stream read started, every 9 input
// bytes are one frame (a kind byte picking the handler, then d0..d7), with the timers ticking between them.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "pelloran/tools/rtdsdecoder.h"
#include "pelloran/tools/storageaccess.h"
#include "pelloran/tools/streamread.h"

namespace {

// Puts the storage access and the stream read into a running state with fixed requests, then lets
// the input deliver frames and timer ticks in any order. Both objects share one request sender and
// one host, and the host only records what the loop needs: a log length and a wish to decode. The
// parse configurations are written once at start-up and loaded again for each input. A decode is
// carried out by the loop between two frames.
std::string g_folder;

// Stands in for the window. Log text is reduced to its length, and DecodeItems merely sets a flag,
// so decoding starts after the handler that asked for it has returned.
struct Host : IStreamReadHost, IStorageAccessHost {
    void AppendLog(const char* text) override { length += strlen(text); }
    size_t LogLength() override { return length; }
    void ClearLog() override { length = 0; }
    void ShowMessage(const char*) override {}
    bool BigEndianChosen() override { return true; }
    void ShowStorageStatus() override {}
    void FillPreviewList(uint32_t, uint32_t) override {}
    void SetProgress(int) override {}
    void DecodeItems() override { decode = true; }
    void Pause(unsigned) override {}
    size_t length = 0;
    bool decode = false;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_folder = "/tmp/pelloran_rtdsframes_fuzz_" + std::to_string((long)getpid());
    FILE* f = fopen((g_folder + ".cfg").c_str(), "wb");
    const char* config = ";RTDS_APP:A,1,4,\n@v,TYPE_UINT16,2,0.1,0,1,\n@c,TYPE_CHAR,3,1,0,2,\n@end\n"
                         ";RTDS_APP:B,2,2,\n@w,TYPE_INT32,4,1,0,2,\n@end\n";
    fwrite(config, 1, strlen(config), f);
    fclose(f);
    f = fopen((g_folder + ".rec").c_str(), "wb");
    fputs("@start\n~16,\n@4,0,3,1,v,\n@end\n", f);
    fclose(f);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Declared before the objects that are given references to it, and so destroyed after them.
    Host host;
    CRtdsRequests requests;
    CRtdsParseConfig config;
    if (!config.Load((g_folder + ".cfg").c_str()))
        return 0;
    CStorageAccess storage(requests, config, host);
    CStreamRead stream(requests, host);
    // Gives 0 or 1, one of the two configured apps; an empty input takes app 0 without reading
    // data.
    const uint8_t app = size && data[0] & 1;
    storage.RequestStorageInfo(app);
    CanFrame info = {};
    info.data[0] = 1;
    info.data[4] = 200;       // 200 readable
    // Varies with the input's length, from 30 to 69.
    info.data[6] = 30 + (size % 40);
    // Comes before the preview and the item read, whose numbers (0 and 199, 3 and 180) lie within
    // the 200 entries this frame reports.
    storage.OnInfoFrame(info);
    storage.StartPreview(app, 0, 199);
    storage.ReadByEntry(app, 3, 180);
    stream.ChooseConfig((g_folder + ".rec").c_str());
    stream.Start((g_folder + ".xls").c_str(), (g_folder + ".bin").c_str(), 4, 1);
    // Starts at 1 because byte 0 chose the app. A rest shorter than 9 bytes is ignored: a size of
    // 19 gives frames at 1 and 10.
    for (size_t at = 1; at + 9 <= size; at += 9) {
        CanFrame f = {};
        memcpy(f.data, data + at + 1, 8);
        // Kind 7 calls no handler.
        switch (data[at] % 8) {
        case 0: storage.OnInfoFrame(f); break;
        case 1: storage.OnIndexFrame(f); break;
        case 2: storage.OnItemFrame(f); break;
        case 3: stream.OnStatusFrame(f); break;
        case 4: stream.OnDataFrame(f); break;
        case 5: stream.Tick(); break;
        case 6: storage.ItemTimerTick(); storage.PreviewTimerTick(); break;
        default: break;
        }
        if (host.decode) {
            // Cleared first, so each request is decoded once and a later one is noticed again.
            host.decode = false;
            std::vector<uint32_t> times;
            // Both ends are included: items 3 to 10 make 8.
            const uint32_t count = storage.ItemLast() - storage.ItemFirst() + 1;
            // Has to run before WriteText, which is given the times collected here.
            CRtdsDecoder::Decode(config, storage.SelectedApp(), storage.Item(0), count, storage.ItemLength(), times);
            FILE* out = fopen((g_folder + ".txt").c_str(), "wb");
            CRtdsDecoder::WriteText(out, config, storage.SelectedApp(), storage.Item(0), count, storage.ItemLength(),
                                    times);
            if (out)
                fclose(out);
        }
    }
    // The stream is cleared before the files named in Start are deleted. The .cfg and .rec files
    // stay, as the next input uses them again.
    stream.Clear();
    remove((g_folder + ".bin").c_str());
    remove((g_folder + ".xls").c_str());
    return 0;
}
