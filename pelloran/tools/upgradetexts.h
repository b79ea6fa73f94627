#pragma once
// The texts the upgrade window shows for its state: the current-state word (box 3374, and 3379 for an
// outcome state), the outcome text written into the last-state box 3379 when an outcome is handled, and
// the Start button's caption. Chinese or English by the caller's language flag.
#include "pelloran/tools/upgradesession.h"

// The word for the device's state; `alsoLast` tells whether it also goes into the last-state box.
const char* UpgradeStateWord(const CUpgradeSession::Snapshot& status, bool english, bool* alsoLast);
const char* UpgradeOutcomeText(CUpgradeMachine::Outcome outcome, bool english);
// "开始升级" / "StartUp", or during an upgrade "升级中..." / "Updating...".
const char* UpgradeStartCaption(bool updating, bool english);
