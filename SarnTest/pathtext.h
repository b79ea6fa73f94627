#pragma once
// Texts that become part of a report's file name and its folders on the FTP server: the machine and
// worker numbers typed at the station and the model text of the plan. They are refused where they enter
// (the prompt asks again, the plan does not load) when they could leave the report's folder or are not a
// file name: characters \ / : * ? " < > |, control characters, or "..". GBK-aware: the second byte of a
// two-byte character may be '\\' or '|' and is part of that character.
#include <string>

bool IsPathSafeText(const std::string& text);

// The characters refused, as the messages show them.
extern const char PATH_UNSAFE_CHARACTERS[];
