#pragma once
// CAlarmLines: the alarm viewer's reading of "AlarmRecord-backup.txt": lines of up to 199 bytes cut at their
// commas (ASCII or full-width) into at most six fields (time, source, source word, bit, alarm name,
// occurred or ended); a line without a comma gives no row. Window-free.
#include <string>
#include <vector>

class CAlarmLines {
public:
    enum { kLineBytes = 200, kFields = 6 };

    // The fields of one line (the text before the first separator, then between separators; text after
    // the sixth separator is dropped); empty when the line has no separator.
    static std::vector<std::string> Split(const char* line);
    // Every row of the file, in file order; empty when it cannot be opened.
    static std::vector<std::vector<std::string>> ReadFile(const char* path);
};
