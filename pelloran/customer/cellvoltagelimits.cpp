/*
 * Turns the first two lines of a small text file into two optional 16-bit limits. Read loads the
 * file and passes its text to Parse, which cuts out the lines and has WholeNumber check them. Both
 * clear the old limits first, so a failed load leaves none behind.
 */
#include "pelloran/customer/cellvoltagelimits.h"

#include <cctype>
#include <cstdio>

namespace {

bool WholeNumber(const std::string& line, uint16_t* out)
{
    size_t i = 0, end = line.size();
    while (i < end && isspace((unsigned char)line[i]))
        ++i;
    // Also drops the \r of a CRLF line, since the file is read in binary mode.
    while (end > i && isspace((unsigned char)line[end - 1]))
        --end;
    if (i < end && line[i] == '+')
        ++i;
    if (i == end)
        return false;
    uint32_t v = 0;
    for (; i < end; ++i) {
        if (!isdigit((unsigned char)line[i]))
            return false;
        v = v * 10 + (uint32_t)(line[i] - '0');
        // Tested after each digit, so the largest step is 65535 * 10 + 9 = 655359, which cannot
        // overflow 32 bits.
        if (v > 65535)
            return false;
    }
    *out = (uint16_t)v;
    return true;
}

}  // namespace

bool CCellVoltageLimits::Read(const char* path, std::vector<std::string>* errors)
{
    hasOver = hasUnder = false;
    over = under = 0;
    FILE* f = fopen(path, "rb");
    if (!f)
        return false;
    std::string text;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0 && text.size() < (1u << 20))
        text.append(buffer, n);
    fclose(f);
    Parse(text, errors);
    return true;
}

void CCellVoltageLimits::Parse(const std::string& text, std::vector<std::string>* errors)
{
    hasOver = hasUnder = false;
    over = under = 0;
    size_t start = 0;
    for (int line = 1; line <= 2 && start < text.size(); ++line) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        uint16_t value = 0;
        if (WholeNumber(text.substr(start, end - start), &value)) {
            (line == 1 ? hasOver : hasUnder) = true;
            (line == 1 ? over : under) = value;
        } else if (errors) {
            char message[128];
            snprintf(message, sizeof message, "文件：%s，第%d行不是0到65535的整数！", FileName(), line);
            errors->push_back(message);
        }
        // Without a final newline this is size + 1; the loop test then stops before substr would
        // throw.
        start = end + 1;
    }
}
