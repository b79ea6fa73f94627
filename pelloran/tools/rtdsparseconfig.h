#pragma once
// The flash-history parse configuration (";RTDS_APP" files): which apps the device keeps and how the items
// of each are laid out. The reader window loads one with Load on its browse button and reads the tables
// on the GUI thread; the decoder and the history chart read the same tables.
//
// A load counts the apps and fields, parses the file into new tables and takes them only when the whole
// file is sound: a file that breaks the structure leaves the configuration loaded before it untouched, so
// no list position of the window ever points outside the tables.
#include <cstdint>
#include <string>
#include <vector>

#include "pelloran/tools/rtdsappinfo.h"
#include "pelloran/tools/rtdsdatainfo.h"

class CRtdsParseConfig {
public:
    enum Problem {
        PROBLEM_NONE,
        PROBLEM_CANNOT_OPEN,       // the file does not open
        PROBLEM_EMPTY,             // no app and no field outside skipped blocks
        PROBLEM_APP_SEPARATORS,    // an app line without exactly three separators
        PROBLEM_FIELD_SEPARATORS,  // a field line without exactly six
        PROBLEM_SHORT_APP_LINE,    // the app name would begin behind the first separator
        PROBLEM_LONG_NAME,         // an app name over 49 or a field name over 51 characters
        PROBLEM_STEP_ZERO,
        PROBLEM_STEP_TICKS,        // ticks per item not a multiple of the step
        PROBLEM_FIELD_OUTSIDE_APP, // a field line before the first app line or after its "@end"
        PROBLEM_END_OUTSIDE_APP    // an "@end" with no app open (more "@end" than apps)
    };

    // Counting passes over a file (skipped blocks left out); 0 when it does not open.
    static uint8_t CountConfigApps(const char* path);
    static uint32_t CountConfigData(const char* path);

    // Loads `path`. True: the tables, the byte order and Loaded() describe the new file. False: nothing
    // changed; LastProblem() and LastLine() (from 1; 0 for the whole file) say why.
    bool Load(const char* path);

    bool Loaded() const { return m_loaded; }
    bool LittleEndian() const { return m_littleEndian; }
    const std::vector<RTDSAPPINFO>& Apps() const { return m_apps; }
    std::vector<RTDSAPPINFO>& Apps() { return m_apps; }
    const std::vector<RTDSDATAINFO>& Fields() const { return m_fields; }
    std::vector<RTDSDATAINFO>& Fields() { return m_fields; }
    Problem LastProblem() const { return m_problem; }
    int LastLine() const { return m_problemLine; }

    // Bytes an item of app `app` needs: 7 header bytes, then every value of every tick.
    uint32_t LayoutLength(uint32_t app) const;

    // The message a failed load shows: the configuration error text, then what was wrong where.
    static std::string ProblemText(Problem problem, const char* path, int line, bool english);

private:
    bool Parse(const char* path, uint8_t appCount, uint32_t fieldCount, std::vector<RTDSAPPINFO>& apps,
               std::vector<RTDSDATAINFO>& fields, bool& littleEndian);
    bool Fail(Problem problem, int line);

    std::vector<RTDSAPPINFO> m_apps;
    std::vector<RTDSDATAINFO> m_fields;
    bool m_loaded = false;
    bool m_littleEndian = false;
    Problem m_problem = PROBLEM_NONE;
    int m_problemLine = 0;
};
