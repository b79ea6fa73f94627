// The device window's readers of the system's files on the same input: "ButtonConfig.txt", a control
// configuration and the link list ("connectChannl.txt"), the ";存储容量" and ";TN" lines, and the alarm
// viewer's line splitter.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unistd.h>

#include "os/messagesink.h"
#include "pelloran/devicewindow/alarmlines.h"
#include "pelloran/devicewindow/controlmanager.h"
#include "pelloran/devicewindow/parameterbuttons.h"
#include "pelloran/devicewindow/systemfiles.h"
#include "pelloran/engine/channelmanager.h"
#include "tests/fuzz/fuzztemp.h"

// Runs the readers one after another on one file holding the raw input, and traps when a result
// breaks the bounds its callers rely on. The channel table is built on the first input and kept
// for the process, while the readers' own objects are new for each input. The control
// configuration is parsed first, its counts are compared with the array limits, and then its text
// fields are walked. Input and table files carry the process id, so that parallel runs do not
// overwrite each other's files.
static void Quiet(const char*, const char*, void*) {}

namespace {

std::string Temp(const char* name)
{
    return "/tmp/devicewindow_fuzz_" + std::to_string(getpid()) + "_" + name;
}

// A small channel table the control configurations are checked against.
CChannelManager& Table()
{
    // Kept across inputs, so that the table's text is written and parsed just once per process.
    static std::unique_ptr<CChannelManager> table;
    if (!table) {
        const std::string path = Temp("main.txt");
        const char text[] = ";CH,Relay,00000100,1,00000000,SEND,100,N,L,0,0,2,DISABLE,\r\n"
                            "@R1,,     ,1,UINT8,1,0,0,FALSE,,\r\n@Arm,,     ,7,UINT8,1,0,0,FALSE,,\r\n@end\r\n";
        // The size leaves out the literal's closing zero byte, which would otherwise land in the
        // file.
        FuzzWriteFile(path, (const uint8_t*)text, sizeof text - 1);
        table.reset(new CChannelManager);
        table->Init(path.c_str(), "", 1);
        remove(path.c_str());
    }
    return *table;
}

// Looks for a zero byte within the field's own size and no further, so an unterminated field is
// found without reading past it.
bool Terminated(const char* field, size_t size)
{
    return memchr(field, 0, size) != nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    os::SetMessageSink(Quiet, nullptr);
    CChannelManager& table = Table();
    const std::string path = Temp("input.txt");
    FuzzWriteFile(path, data, size);

    CParameterButtons buttons;
    buttons.Load(path.c_str());

    // On the heap, so the manager with its arrays takes no stack space.
    std::unique_ptr<CControlManager> config(new CControlManager);
    config->Parse(path.c_str(), &table);
    config->LoadEnableList(path.c_str());
    // Must come before the loops below: they index the fixed arrays by these counts, and a count
    // above its limit would make the harness itself read out of bounds.
    if (config->groupCount > (uint32_t)CControlManager::kMaxGroups ||
        config->dataLineCount > (uint32_t)CControlManager::kMaxItems ||
        config->linkCount > (uint32_t)CControlManager::kMaxLinks)
        __builtin_trap();
    for (uint32_t g = 0; g < config->groupCount; ++g) {
        const CONTROLGROUPINFO& group = config->groups[g];
        if (!Terminated(group.name, sizeof group.name) || !Terminated(group.text, sizeof group.text))
            __builtin_trap();
    }
    for (uint32_t i = 0; i < config->dataLineCount; ++i) {
        const CONTROLITEMINFO& item = config->items[i];
        if (!Terminated(item.signal, sizeof item.signal) || !Terminated(item.text, sizeof item.text))
            __builtin_trap();
    }
    for (uint32_t l = 0; l < config->linkCount; ++l)
        if (!Terminated(config->links[l].channel, sizeof config->links[l].channel))
            __builtin_trap();

    uint64_t limit = 0;
    CSystemFiles::ReadStorageCapacity(path.c_str(), limit);
    std::string title;
    CSystemFiles::ReadMainPageTitle(path.c_str(), title);

    // A row must have at least one field and at most kFields; an empty row counts as a failure, so
    // lines without fields may not be returned.
    for (const auto& row : CAlarmLines::ReadFile(path.c_str()))
        if (row.empty() || row.size() > (size_t)CAlarmLines::kFields)
            __builtin_trap();
    // Cut at the first zero byte or at the input's end, because the fuzzer's bytes carry no
    // terminator; the string then supplies the one that Split's C string needs.
    const std::string line((const char*)data, strnlen((const char*)data, size));
    if (CAlarmLines::Split(line.c_str()).size() > (size_t)CAlarmLines::kFields)
        __builtin_trap();
    remove(path.c_str());
    return 0;
}
