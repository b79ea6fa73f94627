#pragma once
// One CAN frame as devsim handles it, and the channel numbering of the bus.
#include <cstdint>
#include <cstring>
#include <string>

struct BusFrame {
    uint32_t id = 0;
    uint8_t channel = 0;     // 0 CAN1, 1 CAN2
    bool extended = true;
    bool remote = false;
    uint8_t length = 8;
    uint8_t data[8] = {0, 0, 0, 0, 0, 0, 0, 0};

    static BusFrame Extended(uint32_t id, uint8_t channel, const uint8_t bytes[8])
    {
        BusFrame f;
        f.id = id;
        f.channel = channel;
        memcpy(f.data, bytes, 8);
        return f;
    }
};

// "CAN1" -> 0, "CAN2" -> 1 (also "1" and "2"); -1 for anything else.
int ParseBusChannel(const std::string& text);
// 0 -> "CAN1".
std::string BusChannelName(int channel);
