/*
 * Turns a fault command into a fault record and holds records for adapters that connect later.
 * Parse only fills the caller's record; Keep then decides from the delivery result whether the
 * plan stores it. ForNewcomer hands the stored records to a connecting adapter, using up the
 * one-time ones.
 */
#include "tools/devsim/faultplan.h"

#include <cstring>

#include "tools/devsim/busframe.h"
#include "tools/devsim/words.h"

using namespace vbus;

bool CFaultPlan::Parse(const std::vector<std::string>& w, VbusFault* fault, bool* clear, std::string* error)
{
    // The position of a name here becomes the call's number, so the order must match the CALL_
    // constants and the list must have CALL_COUNT entries.
    static const char* const kCalls[] = {"open", "reference", "init", "clearbuffer",
                                         "start", "transmit", "receive", "close", "receivenum", "overcount"};
    memset(fault, 0, sizeof *fault);
    *clear = false;
    if (w.size() == 2 && w[1] == "clear") {
        *clear = true;
        return true;
    }
    if (w.size() < 2) {
        *error = "expected fault CALL ... or fault clear";
        return false;
    }
    int call = -1;
    for (int i = 0; i < CALL_COUNT; i++)
        if (w[1] == kCalls[i])
            call = i;
    if (call < 0) {
        *error = "unknown call \"" + w[1] + "\" (open, reference, init, clearbuffer, start, transmit, receive, close, receivenum, overcount)";
        return false;
    }
    // These are the values for options the command leaves out; the passive and arbitration-lost
    // bytes stay 0 from the memset.
    fault->call = (uint8_t)call;
    fault->channel = kAnyChannel;
    fault->times = 1;
    fault->errorCode = ERR_BUS;
    size_t i = 2;
    unsigned long long u;
    // The channel is recognised only directly after the call name. Further on it would be refused
    // as an unexpected word.
    if (i < w.size() && ParseBusChannel(w[i]) >= 0) {
        if (call == CALL_OPEN || call == CALL_CLOSE) {
            *error = "open and close belong to the adapter, not to a channel";
            return false;
        }
        fault->channel = (uint8_t)ParseBusChannel(w[i]);
        i++;
    }
    // The options may come in any order, and a repeated one overwrites the earlier value. A key
    // whose number is missing or unreadable falls through to the last branch and is reported as
    // unexpected.
    while (i < w.size()) {
        const std::string& key = w[i];
        if (key == "always") {
            fault->times = kFaultAlways;
            i++;
        } else if ((key == "times" || key == "code" || key == "arlost") && i + 1 < w.size() &&
                   words::Unsigned(w[i + 1], &u)) {
            if (key == "times") {
                // kFaultAlways is reserved as the mark for "always", so a plain count must stay
                // below it.
                if (u == 0 || u >= kFaultAlways) {
                    *error = "times needs a count from 1 up";
                    return false;
                }
                fault->times = (uint32_t)u;
            } else if (key == "code") {
                if (u == 0 || u > 0xFFFFFFFFull) {
                    *error = "code needs a value from 1 to 0xFFFFFFFF";
                    return false;
                }
                fault->errorCode = (uint32_t)u;
            } else {
                if (u > 255) {
                    *error = "arlost is one byte";
                    return false;
                }
                fault->arLost = (uint8_t)u;
            }
            i += 2;
        } else if (key == "passive" && i + 3 < w.size()) {
            for (int k = 0; k < 3; k++) {
                if (!words::Unsigned(w[i + 1 + k], &u) || u > 255) {
                    *error = "passive needs three byte values";
                    return false;
                }
                fault->passive[k] = (uint8_t)u;
            }
            i += 4;
        } else {
            *error = "unexpected \"" + key + "\" (expected times N, always, code C, passive B B B, arlost B)";
            return false;
        }
    }
    return true;
}

void CFaultPlan::Keep(const VbusFault& fault, bool delivered)
{
    // An "always" failure is stored even when it was delivered, because later adapters need it
    // too. A counted one is stored only if nobody received it.
    if (fault.times == kFaultAlways)
        m_always.push_back(fault);
    else if (!delivered)
        m_waiting.push_back(fault);
}

void CFaultPlan::Clear()
{
    // This empties the plan's own lists only; it sends nothing to adapters that already have a
    // failure.
    m_always.clear();
    m_waiting.clear();
}

std::vector<VbusFault> CFaultPlan::ForNewcomer()
{
    // Waiting failures come before the "always" ones. Only the waiting list is emptied, so the
    // next newcomer gets the "always" ones again.
    std::vector<VbusFault> all = m_waiting;
    all.insert(all.end(), m_always.begin(), m_always.end());
    m_waiting.clear();
    return all;
}
