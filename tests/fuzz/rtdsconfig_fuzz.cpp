// Fuzzes both configuration readers of the flash-history reader: the input is the file, read as a
// flash-history parse configuration (";RTDS_APP" apps and fields) and as a record parse configuration
// ("@start" .. "@end"). Whatever loads is then walked: every app's layout and field range.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "pelloran/tools/recordfileconverter.h"
#include "pelloran/tools/rtdsparseconfig.h"

namespace {
std::string g_path;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    g_path = "/tmp/pelloran_rtdsconfig_fuzz_" + std::to_string((long)getpid()) + ".txt";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* f = fopen(g_path.c_str(), "wb");
    if (!f)
        return 0;
    fwrite(data, 1, size, f);
    fclose(f);

    CRtdsParseConfig config;
    if (config.Load(g_path.c_str())) {
        uint64_t sum = 0;
        for (uint32_t a = 0; a < config.Apps().size(); ++a) {
            sum += config.LayoutLength(a);
            const RTDSAPPINFO& app = config.Apps()[a];
            for (uint32_t i = 0; i < app.FieldCount(); ++i)
                sum += config.Fields().at(app.firstField + i).countdown;
        }
        (void)sum;
    }
    CRecordFileConverter converter;
    if (converter.LoadRecordParseConfig(g_path.c_str()))
        converter.FreeRecordFieldList();
    remove(g_path.c_str());
    return 0;
}
