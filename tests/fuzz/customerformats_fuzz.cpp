// The device window's panels and customer save formats on the same input: "CustomStoreConfig.txt" with
// its expressions evaluated on a small channel table, the bar-code parsers (the input's first 30 and 24
// bytes as scanned codes), the rule editor's reader of the main channel configuration with a rule made of
// the input, and the records "LastBarcodeInfo.bin", "vehiclepara" (then one speed step) and
// "RecordFileInfo.bin".
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "os/messagesink.h"
#include "pelloran/devicewindow/barcodestate.h"
#include "pelloran/devicewindow/customstore.h"
#include "pelloran/devicewindow/lastbarcodeinfo.h"
#include "pelloran/devicewindow/pararules.h"
#include "pelloran/devicewindow/recordfileinfo.h"
#include "pelloran/devicewindow/vehiclespeed.h"
#include "pelloran/engine/channelmanager.h"
#include "tests/fuzz/fuzztemp.h"

static void Quiet(const char*, const char*, void*) {}

namespace {

std::string Temp(const char* name)
{
    return "/tmp/customerformats_fuzz_" + std::to_string(getpid()) + "_" + name;
}

// Signals the expressions name and the bar-code control channel the parsers fill (GBK names).
CChannelManager& Table()
{
    static std::unique_ptr<CChannelManager> table;
    if (!table) {
        const std::string path = Temp("main.txt");
        const char text[] =
            ";CH,Data,00000100,1,00000000,RECV,100,G,L,0,0,2,ENABLE,\r\n"
            "@A,,     ,16,UINT16,0.25,0,0,TRUE,,\r\n@B,HEX,     ,16,INT16,1,0,0,TRUE,,\r\n"
            "@T,H:M:S-Y/M/D,     ,32,UINT32,1,0,0,TRUE,,\r\n@S,,     ,32,STR,1,0,0,TRUE,,\r\n@end\r\n"
            ";CH,\xCC\xF5\xD0\xCE\xC2\xEB\xD0\xC5\xCF\xA2\xBF\xD8\xD6\xC6,00000200,2,00000000,SEND,100,G,L,0,0,2,DISABLE,\r\n"
            "@C_\xC9\xFA\xB2\xFA\xC8\xD5\xC6\xDA-\xC4\xEA,,     ,16,UINT16,1,0,0,FALSE,,\r\n"
            "@C_\xC1\xF7\xCB\xAE\xBA\xC5,,     ,16,UINT16,1,0,0,FALSE,,\r\n"
            "@C_\xB5\xE7\xB3\xD8\xB1\xE0\xBA\xC5,,     ,128,STR,1,0,0,FALSE,,\r\n"
            "@C_\xB9\xA9\xD3\xA6\xC9\xCC\xB4\xFA\xC2\xEB,,     ,56,STR,1,0,0,FALSE,,\r\n@end\r\n";
        FuzzWriteFile(path, (const uint8_t*)text, sizeof text - 1);
        table.reset(new CChannelManager);
        table->Init(path.c_str(), "", 1);
        remove(path.c_str());
    }
    return *table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    os::SetMessageSink(Quiet, nullptr);
    CChannelManager& table = Table();
    const std::string path = Temp("input.txt");
    FuzzWriteFile(path, data, size);

    // The custom store: every column's cell, every expression checked and evaluated.
    CCustomStore store;
    store.Load(path.c_str(), false);
    for (size_t i = 0; i < store.Count(); ++i) {
        const CustomStoreItem& item = store.Items()[i];
        if (!memchr(item.expression, 0, sizeof item.expression) || !memchr(item.title, 0, sizeof item.title))
            __builtin_trap();
        if (item.expression[0] && !CCustomStore::WellFormed(item.expression))
            __builtin_trap();  // a loaded expression has the form the evaluation takes
        store.Cell(table, i);
    }
    const std::string expression((const char*)data, strnlen((const char*)data, size < 199 ? size : 199));
    if (CCustomStore::WellFormed(expression.c_str()))
        CCustomStore::Evaluate(table, expression.c_str());

    // The bar-code parsers: any 30 or 24 bytes.
    CBarCodeState barCode;
    if (size >= 30)
        barCode.SendMaterialCode(table, std::string((const char*)data, 30));
    if (size >= 24)
        barCode.SendBatteryCode(table, std::string((const char*)data, 24));
    if (barCode.Month > 16 || barCode.Day > 31)  // "1" to "@" give 1 to 16, the day at most "Y" (31)
        __builtin_trap();

    // The rule editor's reader of the main configuration, and a rule from the input's first line.
    std::vector<ParaDataName> names;
    CParaRules::ReadDataNames(path.c_str(), false, names);
    PARARULEINFO rule;
    std::string message;
    const std::string line((const char*)data, strnlen((const char*)data, size < 80 ? size : 80));
    const std::string name = names.empty() ? line : names[0].name;
    if (CParaRules::MakeRule(names, name, size ? data[0] % 11 - 1 : 0, line, false, rule, message)) {
        if (CParaRules::NameOf(rule).size() > (size_t)CParaRules::kMaxName ||
            !memchr(rule.stringValue, 0, sizeof rule.stringValue))
            __builtin_trap();
        CParaRules::RowTexts(rule, 0, true);
    }

    // The records: parsed, written again and parsed back the same.
    LastBarcodeInfo last;
    last.Parse(data, size);
    uint8_t lastBytes[LastBarcodeInfo::kSize];
    last.Serialize(lastBytes);
    LastBarcodeInfo again;
    again.Parse(lastBytes, sizeof lastBytes);
    if (again.Code != last.Code || again.Device.Battery != last.Device.Battery)
        __builtin_trap();

    VehicleParaRecord vehicle;
    if (vehicle.Parse(data, size)) {
        CVehicleSpeed::Start(vehicle);
        if (CVehicleSpeed::Step(vehicle, 5.0, 100.0) && !std::isfinite(vehicle.Speed))
            __builtin_trap();
        uint8_t out[VehicleParaRecord::kSize];
        vehicle.Serialize(out);
    }

    RecordFileInfoRecord place;
    place.Parse(data, size);

    remove(path.c_str());
    return 0;
}
