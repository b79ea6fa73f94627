#pragma once
// One parameter rule, an 88-byte record stored back to back in "./RecordPara/pararuleinfo".
#include <cstddef>
#include <cstdint>

enum ParaRuleOperator {
    RULE_GREATER = 0,         // 大于 / ">"
    RULE_LESS = 1,            // 小于 / "<"
    RULE_EQUAL = 2,           // 等于 / "=="
    RULE_GREATER_EQUAL = 3,   // 大于等于 / ">="
    RULE_LESS_EQUAL = 4,      // 小于等于 / "<="
    RULE_NOT_EQUAL = 5,       // 不等于 / "!="
    RULE_INCLUDES = 6,        // 字符串包含 / "String Include": the text contains stringValue
    RULE_INCLUDED_IN = 7,     // 字符串包含于 / "String Be Included": stringValue contains the text
    RULE_STRING_EQUAL = 8,    // 字符串等于 / "String =="
    RULE_STRING_NOT_EQUAL = 9 // 字符串不等于 / "String !="
};

struct PARARULEINFO {
    char dataName[24];        // the signal that the rule guards, NUL-terminated
    int32_t rule;             // ParaRuleOperator
    int32_t signedValue;      // limit for signed signals
    uint32_t unsignedValue;   // limit for unsigned signals and text lengths
    char stringValue[52];     // text for the string rules
};
static_assert(sizeof(PARARULEINFO) == 88, "PARARULEINFO is an 88-byte record");
static_assert(offsetof(PARARULEINFO, rule) == 24 && offsetof(PARARULEINFO, signedValue) == 28 &&
                  offsetof(PARARULEINFO, unsignedValue) == 32 && offsetof(PARARULEINFO, stringValue) == 36,
              "PARARULEINFO field offsets");
