// pwhash admin|skip [TEXT]
// Prints the line to put into "Pelloran.ini" beside the program: "AdminPasswordHash=..." for the built-in
// administrator's password, "LoginSkipHash=..." for the text of "Login.bin" that skips the login. Without
// TEXT the text is read from the first line of the standard input (so it stays out of the shell history).
#include <cstdio>
#include <cstring>
#include <string>

#include "pelloran/shell/installsettings.h"
#include "pelloran/shell/passwordhash.h"
#include "pelloran/shell/userrecord.h"

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3 || (strcmp(argv[1], "admin") != 0 && strcmp(argv[1], "skip") != 0)) {
        fprintf(stderr, "usage: pwhash admin|skip [TEXT]\n");
        return 2;
    }
    bool admin = strcmp(argv[1], "admin") == 0;
    std::string text;
    if (argc == 3) {
        text = argv[2];
    } else {
        char line[256];
        if (!fgets(line, sizeof line, stdin))
            return 2;
        text = line;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
    }
    // The login compares the whole typed text, and "Login.bin" gives at most 9 bytes.
    size_t max = admin ? (size_t)UserRecord::kMaxPassword : 9;
    if (text.empty() || text.size() > max) {
        fprintf(stderr, "pwhash: the text must have 1 to %u bytes\n", (unsigned)max);
        return 2;
    }
    printf("%s=%s\n", admin ? InstallSettings::kAdminPasswordKey : InstallSettings::kLoginSkipKey,
           PasswordHash::MakeText(text.c_str()).c_str());
    return 0;
}
