// How long the password checks take: one salted hash (a login, a page unlock), a rewrite of a full user
// file (50 hashes), and reading a 50-page "password.bin". Targets: a check well under 100 ms on a slow PC,
// a full rewrite under 3 s.
#include <chrono>
#include <cstdio>
#include <string>

#include "pelloran/shell/pagepasswordtable.h"
#include "pelloran/shell/passwordhash.h"
#include "pelloran/shell/usertable.h"

namespace {

double Now()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main()
{
    const int rounds = 20;
    uint8_t field[20];
    double t0 = Now();
    for (int i = 0; i < rounds; ++i)
        PasswordHash::MakeRecordField("password", field);
    double hashMs = (Now() - t0) / rounds;
    printf("record hash (%d rounds of PBKDF2-HMAC-SHA256): %.2f ms\n", (int)PasswordHash::kIterations, hashMs);

    t0 = Now();
    for (int i = 0; i < rounds; ++i)
        PasswordHash::StoredTextMatches(PasswordHash::MakeText("pw"), "pw");
    printf("page password set and check: %.2f ms\n", (Now() - t0) / rounds);

    UserTable table;
    for (int i = 0; i < UserTable::kMaxUsers; ++i) {
        UserRecord r;
        r.SetName(("user" + std::to_string(i)).c_str());
        r.PasswordForm = UserRecord::PlainForm;
        snprintf((char*)r.Password, sizeof r.Password, "pw%d", i);
        table.Add(r);
    }
    t0 = Now();
    for (int i = 0; i < table.Count(); ++i)
        table.At(i).HashPlainPassword();
    printf("50 plain passwords hashed (a full user file's first rewrite): %.1f ms\n", Now() - t0);

    std::string text;
    for (int p = 0; p < PagePasswordTable::kPages; ++p)
        text += "@password" + std::to_string(p) + ":" + PasswordHash::MakeText("x") + "\n";
    t0 = Now();
    for (int i = 0; i < 1000; ++i) {
        PagePasswordTable t;
        t.Read(text.data(), text.size());
    }
    printf("password.bin of 50 hashed pages read: %.3f ms\n", (Now() - t0) / 1000);
    return 0;
}
