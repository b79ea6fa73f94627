/*
 * Turns what the user typed into fixed-size PARARULEINFO records and turns records back into
 * display texts. ReadDataNames collects the allowed names with a type code each; MakeRule looks a
 * name up there and packs name, type, rule code and value. RemoveFirst and RowTexts read the type
 * back from the record to know which value field counts. Save writes the records as raw memory, so
 * the layout of the struct is also the layout of the file.
 */
#include "pelloran/devicewindow/pararules.h"

#include <cstdio>
#include <cstring>

#include "os/messagesink.h"
#include "os/system.h"
#include "pelloran/common/textnumber.h"
#include "pelloran/devicewindow/recordfolder.h"
#include "pelloran/engine/linefields.h"

const char* const CParaRules::kRuleFile = "./RecordPara/pararuleinfo";

namespace {

struct RuleNames {
    const char* chinese;
    const char* choice;
    const char* list;
};

// The index is the rule code stored in the records, so reordering would change the meaning of
// saved rules. The choice and list texts differ only at code 8, "String =" against "String ==".
const RuleNames kNames[CParaRules::kCodes] = {
    {"大于", ">", ">"},
    {"小于", "<", "<"},
    {"等于", "==", "=="},
    {"大于等于", ">=", ">="},
    {"小于等于", "<=", "<="},
    {"不等于", "!=", "!="},
    {"字符串包含", "String Include", "String Include"},
    {"字符串包含于", "String Be Included", "String Be Included"},
    {"字符串等于", "String =", "String =="},
    {"字符串不等于", "String !=", "String !="},
};

bool StartsWith(const char* line, const char* key)
{
    return strncmp(line, key, strlen(key)) == 0;
}

// Type codes come from the table in ReadDataNames: even ones from 2 are signed, odd ones unsigned,
// and 0 is text.
bool IsSigned(uint32_t type)
{
    return type == 2 || type == 4 || type == 6;
}

bool IsUnsigned(uint32_t type)
{
    return type == 1 || type == 3 || type == 5;
}

}  // namespace

uint32_t CParaRules::TypeOf(const PARARULEINFO& rule)
{
    // The type sits inside the dataName array right behind the name bytes, where MakeRule puts it.
    // It is copied out because that place need not be aligned for a uint32_t.
    uint32_t type;
    memcpy(&type, rule.dataName + kNameBytes, sizeof type);
    return type;
}

std::string CParaRules::NameOf(const PARARULEINFO& rule)
{
    // The length is bounded, so a name that fills its bytes without a terminator is not read past
    // them.
    return std::string(rule.dataName, strnlen(rule.dataName, kNameBytes));
}

const char* CParaRules::RuleName(int code, bool english, bool inList)
{
    if (code < 0 || code >= kCodes)
        return "";
    return english ? (inList ? kNames[code].list : kNames[code].choice) : kNames[code].chinese;
}

bool CParaRules::ReadDataNames(const char* configPath, bool english, std::vector<ParaDataName>& names)
{
    // Cleared before the file is opened, so a failure leaves no names of an earlier configuration.
    names.clear();
    FILE* f = fopen(configPath, "rb");  // read only: the configuration is the system's, not the editor's
    if (!f) {
        os::ShowMessage(english ? "Failed to open master configuration file！" : "主配置文件打开失败！",
                        english ? "tips" : "错误提示");
        return false;
    }
    char line[1000];
    // Lines count only while skip is 0. For "#if 0", "#if 1", "#endif", "#endif" skip becomes 1,
    // the first "#endif" only closes the "#if 1", and the second brings skip back to 0.
    int skip = 0;
    bool ifOneOpen = false;
    static const char* const kTypes[] = {"STR", "PCHAR", "UINT8", "INT8", "UINT16", "INT16", "UINT32", "INT32"};
    // Pairs with kTypes by index, so "INT16" gives 4. Within this function the name hides the
    // class's kCodes, the number of rules.
    static const uint32_t kCodes[] = {0, 0, 1, 2, 3, 4, 5, 6};
    while (fgets(line, sizeof line, f)) {
        if (StartsWith(line, "#if 0")) {
            ++skip;
        } else if (StartsWith(line, "#if 1")) {
            ifOneOpen = true;
        } else if (StartsWith(line, "#endif")) {
            if (!ifOneOpen && skip > 0)
                --skip;
            ifOneOpen = false;
        } else if (line[0] == '@' && !StartsWith(line, "@end") && skip == 0) {
            CLineFields fields;
            fields.Split(line, 1, 255);
            // Such a line ends the reading; the names found so far stay and the result is still
            // true.
            if (fields.Count() == 0)
                break;
            ParaDataName entry;
            entry.name = fields.Text(0);
            entry.type = 0;
            const std::string type = fields.Text(4);
            bool known = false;
            for (size_t k = 0; k < sizeof kTypes / sizeof kTypes[0]; ++k)
                if (type == kTypes[k]) {
                    entry.type = kCodes[k];
                    known = true;
                }
            // An unknown type is reported, yet the name is kept with type 0 and so handled as
            // text.
            if (!known) {
                char text[400];
                snprintf(text, sizeof text, "无法识别的类型，请检查配置文件:%s", type.c_str());
                os::ShowMessage(text, english ? "tips" : "错误提示");
            }
            names.push_back(entry);
        }
    }
    fclose(f);
    return true;
}

bool CParaRules::MakeRule(const std::vector<ParaDataName>& names, const std::string& name, int code,
                          const std::string& value, bool english, PARARULEINFO& rule, std::string& message)
{
    const ParaDataName* found = nullptr;
    for (const ParaDataName& entry : names)
        if (entry.name == name) {
            found = &entry;
            break;
        }
    if (!found || name.size() > (size_t)kMaxName) {
        // A name of more than 19 bytes has no room in the record: refused like an unknown one.
        message = english ? "Error entered.\n The data name is not in the master profile.\nPlease check it carefully."
                          : "输入错误，该数据名称不在主配置文件中，请仔细核对。";
        if (found)
            message = english ? "The data name is longer than 19 bytes." : "数据名称超过19个字节。";
        return false;
    }
    if (code < 0 || code >= kCodes) {
        message = english ? "Please select rule." : "请选择规则。";
        return false;
    }
    // Save writes every byte of the record, so those no field sets must be zero. The zeros also
    // end the name and the text.
    memset(&rule, 0, sizeof rule);
    memcpy(rule.dataName, name.data(), name.size());
    memcpy(rule.dataName + kNameBytes, &found->type, sizeof found->type);
    rule.rule = code;
    // The type picks the value field. "12" goes to signedValue for an INT16 name and to
    // unsignedValue for a UINT16 one; for a STR name it goes to stringValue and, with rule codes 0
    // to 5, to unsignedValue as well.
    if (IsSigned(found->type)) {
        rule.signedValue = Strtol32(value.c_str());
    } else if (IsUnsigned(found->type)) {
        rule.unsignedValue = Strtoul32(value.c_str());
    } else {
        if (value.size() > (size_t)kMaxText) {
            message = english ? "The value text is longer than 51 bytes." : "数值/字符串超过51个字节。";
            return false;
        }
        memcpy(rule.stringValue, value.data(), value.size());
        if (code <= 5)
            rule.unsignedValue = Strtoul32(value.c_str());  // the check compares it with the text's length
    }
    return true;
}

bool CParaRules::RemoveFirst(std::list<PARARULEINFO>& rules, const PARARULEINFO& wanted)
{
    // The wanted rule's type decides which value is compared. A stored rule's own type is not
    // checked, only its name, code and that value.
    const uint32_t type = TypeOf(wanted);
    for (auto it = rules.begin(); it != rules.end(); ++it) {
        if (NameOf(*it) != NameOf(wanted) || it->rule != wanted.rule)
            continue;
        bool same;
        if (IsSigned(type))
            same = it->signedValue == wanted.signedValue;
        else if (IsUnsigned(type))
            same = it->unsignedValue == wanted.unsignedValue;
        else
            same = strncmp(it->stringValue, wanted.stringValue, sizeof it->stringValue) == 0;
        if (same) {
            rules.erase(it);
            return true;
        }
    }
    return false;
}

std::vector<std::string> CParaRules::RowTexts(const PARARULEINFO& rule, int index, bool english)
{
    const uint32_t type = TypeOf(rule);
    // Room for any 32-bit number and for the longest text MakeRule accepts. The precision keeps a
    // text without terminator from being read past its field.
    char value[64];
    if (IsSigned(type))
        snprintf(value, sizeof value, "%d", (int)rule.signedValue);
    else if (IsUnsigned(type))
        snprintf(value, sizeof value, "%u", (unsigned)rule.unsignedValue);
    else
        snprintf(value, sizeof value, "%.*s", (int)strnlen(rule.stringValue, sizeof rule.stringValue),
                 rule.stringValue);
    return {std::to_string(index + 1), NameOf(rule), RuleName(rule.rule, english, true), value};
}

bool CParaRules::Save(const std::list<PARARULEINFO>& rules, const char* path)
{
    // Opening a file for writing does not create its folder, so the folder must exist first.
    if (!os::PathExists("RecordPara"))
        os::CreateFolder("RecordPara");
    // List nodes are scattered in memory; the vector puts the records side by side for one write.
    // An empty list gives a length of 0.
    const std::vector<PARARULEINFO> records(rules.begin(), rules.end());
    return CRecordFolder::WriteWhole(path, records.data(), records.size() * sizeof(PARARULEINFO));
}
