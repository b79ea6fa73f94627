/*
 * Walks the bytes one character at a time: ASCII is copied directly, and anything else goes
 * through iconv. If no converter can be opened the text still comes out, with U+FFFD for each byte
 * from 0x80 up.
 */
#include "os/widetext.h"

#include <iconv.h>

namespace os {

std::wstring AnsiToWide(const char* text, size_t size)
{
    std::wstring wide;
    if (!text || size == 0)
        return wide;
    iconv_t cd = iconv_open("WCHAR_T", "GBK");
    size_t i = 0;
    while (i < size) {
        const unsigned char b = (unsigned char)text[i];
        if (b < 0x80 || cd == (iconv_t)-1) {
            wide.push_back(b < 0x80 ? (wchar_t)b : (wchar_t)0xFFFD);
            ++i;
            continue;
        }
        // One double-byte character at a time, so a bad pair costs only itself.
        char in[2] = {text[i], i + 1 < size ? text[i + 1] : '\0'};
        wchar_t out[2];
        char* inPtr = in;
        char* outPtr = reinterpret_cast<char*>(out);
        // A lead byte at the very end is offered alone; iconv reports it as incomplete and it
        // becomes U+FFFD.
        size_t inLeft = i + 1 < size ? 2 : 1, outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != (size_t)-1 && inLeft == 0 &&
            outPtr == reinterpret_cast<char*>(out) + sizeof(wchar_t)) {
            wide.push_back(out[0]);
            i += 2;
        } else {
            wide.push_back((wchar_t)0xFFFD);
            // Only the first byte is skipped, so the second is looked at again: 0x81 0x20 gives
            // U+FFFD and then a blank.
            ++i;
        }
    }
    if (cd != (iconv_t)-1)
        iconv_close(cd);
    return wide;
}

}  // namespace os
