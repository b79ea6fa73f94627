#pragma once
// CCellVoltageLimits: the cell over- and under-voltage limits of the layout-2 page, from
// "para_cmd_2_1.txt" in the working folder (line 1 the over-voltage limit, line 2 the under-voltage
// limit, each a whole number 0 to 65535). A missing file or line means no limit: that flag stays off. A
// line that is not such a number counts as missing and gives one message naming the file and the line.
// Read once when the page is built; the program never writes the file. Window-free.
#include <cstdint>
#include <string>
#include <vector>

class CCellVoltageLimits {
public:
    static const char* FileName() { return "para_cmd_2_1.txt"; }

    // Reads the file at `path`; the messages for bad lines go to `errors` (caption "错误提示").
    bool Read(const char* path, std::vector<std::string>* errors);
    // The same from the file's text.
    void Parse(const std::string& text, std::vector<std::string>* errors);

    // The flags of a cell voltage.
    bool Over(uint16_t cell) const { return hasOver && cell > over; }
    bool Under(uint16_t cell) const { return hasUnder && cell < under; }

    bool hasOver = false, hasUnder = false;
    uint16_t over = 0, under = 0;
};
