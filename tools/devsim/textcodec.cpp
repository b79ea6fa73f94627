/*
 * Converts text between GBK and UTF-8 through iconv and checks UTF-8 by its byte patterns. Both
 * directions share Convert, which either marks bad bytes and goes on or fails at the first one.
 */
#include "tools/devsim/textcodec.h"

#include <iconv.h>

#include <cerrno>
#include <vector>

namespace textcodec {

namespace {

bool Convert(const char* to, const char* from, const std::string& in, std::string* out, bool lenient)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == (iconv_t)-1)
        return false;
    // Four bytes per input byte exceed what either direction needs, as a two-byte GBK character
    // takes three in UTF-8.
    std::vector<char> buffer(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    char* dst = buffer.data();
    size_t dstLeft = buffer.size();
    bool ok = true;
    while (srcLeft > 0) {
        if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) != (size_t)-1)
            continue;
        // In strict mode the first bad or cut-off character ends the conversion, and *out keeps
        // its old content.
        if (!lenient || errno == E2BIG) {
            ok = false;
            break;
        }
        // Skip one byte that does not convert and mark the place.
        src++;
        srcLeft--;
        if (dstLeft > 0) {
            *dst++ = '?';
            dstLeft--;
        }
    }
    iconv_close(cd);
    if (ok)
        out->assign(buffer.data(), buffer.size() - dstLeft);
    return ok;
}

}  // namespace

std::string GbkToUtf8(const std::string& gbk)
{
    std::string out;
    if (!Convert("UTF-8", "GBK", gbk, &out, true))
        return gbk;
    return out;
}

bool Utf8ToGbk(const std::string& utf8, std::string* gbk)
{
    return Convert("GBK", "UTF-8", utf8, gbk, false);
}

bool IsValidUtf8(const std::string& text)
{
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = (unsigned char)text[i];
        int more = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // The added term lets a plain ASCII byte stand last, while a longer sequence must end
        // inside the text.
        if (more < 0 || i + more >= text.size() + (more == 0))
            return false;
        for (int k = 1; k <= more; k++)
            if (((unsigned char)text[i + k] >> 6) != 2)
                return false;
        i += more + 1;
    }
    return true;
}

}  // namespace textcodec
