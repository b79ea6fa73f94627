/*
 * Checks a text byte by byte, stepping over two-byte characters whole.
 */
#include "SarnTest/pathtext.h"

#include <cstring>

const char PATH_UNSAFE_CHARACTERS[] = "\\ / : * ? \" < > |";

bool IsPathSafeText(const std::string& text)
{
    if (text.find("..") != std::string::npos)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = (unsigned char)text[i];
        // The pair 0x81 0x5C passes although 0x5C alone is a backslash. A lead byte without a
        // valid second byte is checked as a single character.
        if (c >= 0x81 && c <= 0xFE && i + 1 < text.size()) {
            const unsigned char trail = (unsigned char)text[i + 1];
            if (trail >= 0x40 && trail <= 0xFE && trail != 0x7F) {
                ++i;
                continue;
            }
        }
        if (c < 0x20 || c == 0x7F || std::strchr("\\/:*?\"<>|", c))
            return false;
    }
    return true;
}
