/*
 * Handles the scenario lines that a device kind passes on: a bus line sets the channel, and
 * anything else is refused with a message.
 */
#include "tools/devsim/device.h"

#include "tools/devsim/textcodec.h"

bool CDevice::ParseLine(const std::vector<std::string>& w, const std::string&, std::string* error)
{
    if (w[0] == "bus") {
        // A missing or extra word gives -1, the same as an unknown channel.
        int channel = w.size() == 2 ? ParseBusChannel(w[1]) : -1;
        if (channel < 0) {
            *error = "bus needs CAN1 or CAN2";
            return false;
        }
        m_bus = channel;
        return true;
    }
    *error = "\"" + textcodec::GbkToUtf8(w[0]) + "\" is not a line a " + m_kind + " device understands";
    return false;
}
