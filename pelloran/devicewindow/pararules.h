#pragma once
// CParaRules: the parameter rule editor's window-free part: the data names (signal lines) of the main
// channel configuration with their types, rules made from what the operator typed, found and removed, the
// texts of the rule list, and the rule file "./RecordPara/pararuleinfo" (the 88-byte records of
// ParaRuleList one after another), written whole through a temporary file.
// Record layout: data name (20 bytes, at most 19), data type u32 at 20, rule code, signed value, unsigned
// value, value text (52 bytes, at most 51). GUI thread (ParaRuleList is the program's list).
#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "pelloran/engine/pararuleinfo.h"

struct ParaDataName {
    std::string name;
    uint32_t type;  // 0 text (STR, PCHAR), 1 UINT8, 2 INT8, 3 UINT16, 4 INT16, 5 UINT32, 6 INT32
};

class CParaRules {
public:
    enum { kNameBytes = 20, kMaxName = 19, kMaxText = 51, kCodes = 10 };

    static const char* const kRuleFile;  // "./RecordPara/pararuleinfo"

    // The signal lines outside "#if 0" blocks, in file order; false (and the message) when the file does
    // not open. An unknown type text gets its message (reading goes on) and the entry type 0.
    static bool ReadDataNames(const char* configPath, bool english, std::vector<ParaDataName>& names);
    // A rule from the edits: false with the message to show when the name is unknown, longer than 19 bytes,
    // no rule is chosen (code -1) or the value text is longer than 51 bytes. Codes 0 to 5 on a text signal
    // keep the number in the unsigned value too (the check compares it with the text's length).
    static bool MakeRule(const std::vector<ParaDataName>& names, const std::string& name, int code,
                         const std::string& value, bool english, PARARULEINFO& rule, std::string& message);
    // Removes the first rule equal to `rule` in name, code and the value its type uses; true when one was.
    static bool RemoveFirst(std::list<PARARULEINFO>& rules, const PARARULEINFO& rule);
    // The list's texts of a rule: number, data name, rule name, value.
    static std::vector<std::string> RowTexts(const PARARULEINFO& rule, int index, bool english);
    static const char* RuleName(int code, bool english, bool inList);
    // Writes every rule (a missing "RecordPara" is made first); false when the file cannot be written.
    static bool Save(const std::list<PARARULEINFO>& rules, const char* path = kRuleFile);

    static uint32_t TypeOf(const PARARULEINFO& rule);
    static std::string NameOf(const PARARULEINFO& rule);
};
