// Every reader of the shell's settings and user files on the same input: "password.bin", "ServerConfig.txt",
// "TitleName.txt", "Pelloran.ini", "userrecord.bin", "lastloginuser.bin"'s text, and the fixed records.
#include <cstddef>
#include <cstdint>
#include <string>

#include "pelloran/shell/globalpararecord.h"
#include "pelloran/shell/installsettings.h"
#include "pelloran/shell/lastsetrecord.h"
#include "os/messagesink.h"
#include "pelloran/shell/pagepasswordtable.h"
#include "pelloran/shell/passwordhash.h"
#include "pelloran/shell/serverconfiglist.h"
#include "pelloran/shell/titlenamefile.h"
#include "pelloran/shell/toolbarpararecord.h"
#include "pelloran/shell/userrights.h"
#include "pelloran/shell/usertable.h"

// Swallows whatever the readers report, so that input they reject produces no output.
static void Quiet(const char*, const char*, void*) {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    os::SetMessageSink(Quiet, nullptr);
    const char* text = (const char*)data;
    // The length-taking Parse calls get the bytes as they are; the calls that take a C string need
    // the terminator that the input lacks. They stop at an embedded NUL, so for them "1A", NUL,
    // "FF" is just "1A".
    std::string asText(text, size);

    PagePasswordTable pages;
    pages.Read(text, size);
    for (int p = 0; p < PagePasswordTable::kPages; ++p)
        if (!PasswordHash::IsHashText(pages.StoredForm(p)))
            pages.Matches(p, "x");  // plain entries only: a hash check costs thousands of rounds
    ServerConfigList systems;
    systems.Parse(text, size);
    // Path and name must stay below 100 characters however long the input line is: 99 passes, 100
    // traps.
    for (int i = 0; i < systems.Count(); ++i)
        if (systems.At(i).Path.size() >= 100 || systems.At(i).Name.size() >= 100)
            __builtin_trap();
    TitleNameFile titles;
    titles.Parse(text, size);
    InstallSettings settings;
    settings.Parse(text, size);
    PasswordHash::IsHashText(settings.AdminPasswordHash());

    UserTable users;
    users.Parse(data, size);
    if (users.Count() > UserTable::kMaxUsers)
        __builtin_trap();
    for (int i = 0; i < users.Count(); ++i) {
        const UserRecord& r = users.At(i);
        users.Find(r.NameText().c_str());
        if (r.PasswordForm == UserRecord::PlainForm)
            r.PasswordMatches("x");
    }
    // Each kept user must be written back as exactly one record of kSize bytes, so three users
    // give 3 * kSize.
    if (users.Serialize().size() != (size_t)users.Count() * UserRecord::kSize)
        __builtin_trap();

    GlobalParaRecord flags;
    flags.Parse(data, size);
    ToolbarParaRecord toolbar;
    // Titles and page order are looked at only when Parse accepted the record; otherwise the
    // toolbar is left alone.
    if (toolbar.Parse(data, size)) {
        uint8_t order[5];
        toolbar.EffectivePageOrder(order);
        for (int k = 0; k < ToolbarParaRecord::kTitleCount; ++k)
            if (toolbar.Title(k).size() > ToolbarParaRecord::kTitleBytes)
                __builtin_trap();
    }
    LastSetRecord last;
    last.Parse(data, size);
    last.SetAddressFromText(asText.c_str());
    last.AddressText(29);
    UserRights::ParseHex(asText.c_str());
    return 0;
}
