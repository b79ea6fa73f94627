/*
 * Maps bus names to channel numbers and back; BusChannelName gives "CAN1" for every number but 1.
 */
#include "tools/devsim/busframe.h"

int ParseBusChannel(const std::string& text)
{
    if (text == "CAN1" || text == "can1" || text == "1")
        return 0;
    if (text == "CAN2" || text == "can2" || text == "2")
        return 1;
    return -1;
}

std::string BusChannelName(int channel)
{
    return channel == 1 ? "CAN2" : "CAN1";
}
