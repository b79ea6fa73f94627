#pragma once
// The adapter-library failures devsim injects. Command:
//   fault CALL [CAN1|CAN2] [times N | always] [code C] [passive B1 B2 B3] [arlost B]
//   fault clear
// CALL: open, reference, init, clearbuffer, start, transmit, receive, close. Without a channel the
// failure hits the call on any channel; without "times" it hits once. The error-info call then reports
// code C (default 2) with the passive and arbitration-lost bytes.
// Failures go to every connected adapter at once; with none connected they wait for the next one.
// "always" failures also go to adapters that connect later, until "fault clear".
#include <string>
#include <vector>

#include "tools/vbus/vbuswire.h"

class CFaultPlan {
public:
    // Parses the words (w[0] == "fault"). False with a message. `clear` tells a "fault clear".
    static bool Parse(const std::vector<std::string>& w, vbus::VbusFault* fault, bool* clear, std::string* error);

    // Remembers a failure that could not be delivered now (no adapter), or an "always" one.
    void Keep(const vbus::VbusFault& fault, bool delivered);
    void Clear();
    // What an adapter that says hello gets; one-time failures are handed out once.
    std::vector<vbus::VbusFault> ForNewcomer();

private:
    std::vector<vbus::VbusFault> m_always;
    std::vector<vbus::VbusFault> m_waiting;
};
