/*
 * Turns the alarm history text into rows of fields. ReadFile takes the file one buffer at a time
 * and hands each piece to Split, so a line longer than 199 bytes arrives as several pieces that
 * are split separately.
 */
#include "pelloran/devicewindow/alarmlines.h"

#include <cstdio>

#include "pelloran/engine/linefields.h"

std::vector<std::string> CAlarmLines::Split(const char* line)
{
    std::vector<std::string> fields;
    CLineFields cut;
    cut.Split(line, 0, 255);
    const int n = cut.Count() < kFields ? cut.Count() : kFields;
    for (int k = 0; k < n; ++k) {
        size_t length = 0;
        // This call only fetches the length; the next copies the text with its terminating zero,
        // which resize drops.
        cut.Get(k, nullptr, 0, &length);
        std::string text(length + 1, '\0');
        cut.Get(k, &text[0], text.size());
        text.resize(length);
        fields.push_back(text);
    }
    return fields;
}

std::vector<std::vector<std::string>> CAlarmLines::ReadFile(const char* path)
{
    std::vector<std::vector<std::string>> rows;
    FILE* f = fopen(path, "rb");
    if (!f)
        return rows;
    char line[kLineBytes];
    while (fgets(line, sizeof line, f)) {
        std::vector<std::string> fields = Split(line);
        if (!fields.empty())
            rows.push_back(fields);
    }
    fclose(f);
    return rows;
}
