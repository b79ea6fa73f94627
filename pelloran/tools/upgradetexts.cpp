/*
 * Maps the upgrade session's state, its outcome and the running flag to fixed texts for the
 * window. Every result is a string literal, so callers neither free it nor need to copy it.
 */
#include "pelloran/tools/upgradetexts.h"

// Writes `alsoLast` on both ways out, so it must point to a bool. The rows are built on each call
// because four of the values compared come from the snapshot. If EndVal and ErrVal are equal, a
// state of that value reads as complete.
const char* UpgradeStateWord(const CUpgradeSession::Snapshot& s, bool english, bool* alsoLast)
{
    struct Row {
        bool match;
        const char* english;
        const char* chinese;
        bool last;
    };
    // Tested in this order: configured values that coincide take the first row.
    const Row rows[] = {
        {s.State == CUpgradeMachine::kRequesting, "Request to upgrade", "请求升级", false},
        {s.State == s.AccessVal, "Send upgrade data", "发送升级数据", false},
        {s.State == s.EndVal, "Upgrade  complete", "升级完成", true},
        {s.State == s.ErrVal, "Upgrade error", "升级错误", true},
        {s.State == s.CheckErrVal, "Check error", "校验错误", true},
        {s.State == CUpgradeMachine::kTimedOut, "Timeout", "升级超时", true},
    };
    for (const Row& row : rows) {
        if (row.match) {
            *alsoLast = row.last;
            return english ? row.english : row.chinese;
        }
    }
    *alsoLast = false;
    return english ? "Free" : "空闲中";
}

const char* UpgradeOutcomeText(CUpgradeMachine::Outcome outcome, bool english)
{
    switch (outcome) {
    case CUpgradeMachine::OUTCOME_COMPLETE:
        return english ? "Upgrade complete" : "升级完成";
    case CUpgradeMachine::OUTCOME_ERROR:
        return english ? "Upgrade error" : "升级错误";
    case CUpgradeMachine::OUTCOME_CHECK_ERROR:
        return english ? "Upgrade check error" : "升级校验错误";
    case CUpgradeMachine::OUTCOME_TIMEOUT:
        return english ? "Update Timeout" : "升级超时";
    default:
        // An outcome without a text gives an empty string, not a null pointer.
        return "";
    }
}

const char* UpgradeStartCaption(bool updating, bool english)
{
    if (updating)
        return english ? "Updating..." : "升级中...";
    return english ? "StartUp" : "开始升级";
}
