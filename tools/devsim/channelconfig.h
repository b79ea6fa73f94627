#pragma once
// devsim's own reader of a system's main channel configuration (";CH" channel lines, "@" signal lines,
// "@end", type definitions, "#if 0"/"#if 1"/"#endif" blocks; fields cut at "," and the full-width
// comma). It keeps what the device side needs. Names stay GBK, as in the file.
#include <cstdint>
#include <string>
#include <vector>

enum ConfigDirection { DIR_RECV = 0, DIR_SEND = 1 };  // as the program sees it: RECV comes from the device
enum ConfigFrameType { FRAME_G = 0, FRAME_S = 1, FRAME_N = 2, FRAME_M = 3, FRAME_E = 4 };
enum ConfigDataType {
    TYPE_STR = 0, TYPE_UINT8, TYPE_INT8, TYPE_UINT16, TYPE_INT16, TYPE_UINT32, TYPE_INT32, TYPE_PCHAR
};

struct ConfigSignal {
    std::string name;
    std::string displayFormat;
    uint32_t firstBit = 0;
    uint32_t lastBit = 0;
    int dataType = TYPE_UINT8;
    double factor = 1.0;
    double offset = 0.0;
    uint32_t initialValue = 0;           // numeric types, already cut to the type's width
    std::vector<uint8_t> initialBytes;   // STR and PCHAR: the bytes the file gives
    bool save = false;
    std::string typeName;
    int line = 0;

    uint32_t Length() const { return lastBit - firstBit + 1; }
    bool IsBytes() const { return dataType == TYPE_STR || dataType == TYPE_PCHAR; }
    bool IsSigned() const { return dataType == TYPE_INT8 || dataType == TYPE_INT16 || dataType == TYPE_INT32; }
};

struct ConfigChannel {
    std::string name;
    uint32_t frameId = 0;
    uint32_t frameIdMask = 0xFFFFFFFF;
    bool nodeAddressed = false;   // the identifier ends in X: the device address goes into its low byte
    uint8_t command = 0;
    uint32_t requestId = 0;
    int direction = DIR_RECV;
    uint32_t periodMs = 0;
    int frameType = FRAME_G;
    bool littleOrder = false;
    bool sendEnable = false;
    int firstSignal = 0;          // index into the signal list
    int signalCount = 0;
    uint32_t bufferSize = 8;      // payload bytes, from the sum of the signal lengths
    int line = 0;
};

class CChannelConfig {
public:
    // Reads the file; on the first fault returns false with "FILE:LINE: what" in `error`.
    bool Load(const std::string& path, std::string* error);
    // The same for the file's bytes; `path` names it in messages.
    bool Parse(const std::string& text, const std::string& path, std::string* error);

    const std::vector<ConfigChannel>& Channels() const { return m_channels; }
    const std::vector<ConfigSignal>& Signals() const { return m_signals; }
    const std::string& Path() const { return m_path; }

    // Payload size of a channel of this type whose signals hold `bits` bits.
    static uint32_t BufferSizeFor(int frameType, uint32_t bits);

private:
    bool ParseChannelLine(const std::string& line, int number, std::string* error);
    bool ParseSignalLine(const std::string& line, int number, std::string* error);
    bool CloseChannel(int number, std::string* error);
    std::string Where(int number) const;

    std::string m_path;
    std::vector<ConfigChannel> m_channels;
    std::vector<ConfigSignal> m_signals;
    std::vector<std::string> m_typeNames;
    bool m_channelOpen = false;
};
