#pragma once
// The one global helper object: owner of the GlobalSendRing (every frame the program transmits passes
// through it), signal access by name for the pages, parameter-button confirmation, parameter rules, the
// alarm and message logs and a few system helpers. Its signal operations take the channel engine they work
// on and hold that engine's lock; names are compared exactly and the first record in table order wins.
// A name that is not in the table is not reported: getters give 0, setters change nothing.
#include <cstdint>
#include <ctime>
#include <list>
#include <string>
#include <vector>

#include "pelloran/engine/buttonconfiginfo.h"
#include "pelloran/engine/canbuffer.h"
#include "pelloran/engine/channelmanager.h"
#include "pelloran/engine/pararuleinfo.h"

class CCommonFunc {
public:
    CCommonFunc();
    ~CCommonFunc();
    CCommonFunc(const CCommonFunc&) = delete;
    CCommonFunc& operator=(const CCommonFunc&) = delete;

    CCanBuffer* GlobalSendRing;  // 5000 records; filled by the engines and tools, emptied by the send thread

    // Signal access. Physical value = raw x factor + offset, the raw value read by the signal's type.
    void GetUnsigned(CChannelManager* manager, const char* name, uint32_t& out);  // UINT8/16/32, truncated
    void GetSigned(CChannelManager* manager, const char* name, int32_t& out);     // INT8/16/32, truncated
    void GetDouble(CChannelManager* manager, const char* name, double& out);      // every numeric type
    void SetRaw(CChannelManager* manager, const char* name, uint32_t raw);        // UINT8/16/32 only
    // Parses a text by the type and display format of every signal of that name into its raw value.
    // A decimal text for a signal with factor 0 is refused and the old value kept; with a factor other
    // than 1 it keeps its fraction and (text - offset) / factor is rounded.
    void SetSignalFromText(CChannelManager* manager, const char* name, const char* text);
    void SetChannelSendEnable(CChannelManager* manager, const char* channel, uint8_t flag);
    uint32_t GetSignalType(CChannelManager* manager, const char* channel, const char* signal);  // 8: not found
    // Copies the source channel's signal values into the target's, position by position.
    void CopyChannelSignals(CChannelManager* manager, const char* target, const char* source);
    bool CompareSignals(CChannelManager* manager, const char* nameA, const char* nameB);

    // Parameter buttons and rules.
    uint8_t CountButtonConfig(std::string pageName);
    void ApplyButtonConfig(CChannelManager* manager);  // one checking pass, once a second
    void LoadRules();                                  // "./RecordPara/pararuleinfo"
    // 1 when the text, as a value for the signal, breaks one of its rules.
    int EvaluateRules(const SignalRecord* signal, uint32_t dataType, const char* text);

    // Logs in the current folder, one time-stamped line per call.
    void AppendAlarmLog(const char* text);  // "AlarmInfoLog.txt"
    void AppendMsgLog(const char* text);    // "MsgLog.csv", one quoted CSV field per line
    static std::string FormatAlarmLogLine(const struct tm& when, const char* text);
    static std::string FormatMsgLogLine(const struct tm& when, const char* text);

    // System helpers.
    int IsWow64();
    // Registers a control library that lies in the program's own folder (nothing is copied anywhere);
    // 1 on success, 0 when the file is elsewhere, does not load, lacks "DllRegisterServer" or fails it.
    int RegisterOcx(const char* path);
    void EnsureDirectory(const char* path);  // creates the last folder of the path when missing
    int FileExists(const char* path);        // 1 when the file opens for reading

    // Caption of the application's message boxes (the button results, the incomplete-reception warning).
    static const char* MessageCaption();
    static void SetMessageCaption(const char* caption);
};

extern CCommonFunc theCommonFunc;
extern std::list<PARARULEINFO> ParameterRuleList;   // rules in file order, filled by LoadRules
extern std::list<PARARULEINFO>& ParaRuleList;       // the same list under the rule editor's name
extern std::vector<BUTTONCONFIGINFO> ButtonConfigList;
