#pragma once
// CControlManager: one control configuration of a device window ("ControlConfig_%d.txt" of a control page,
// or the relay panel's "RelayControlConfig.txt"): a title, groups of items and, per item, the channel and
// signal that carry its command and the signal that reports its state; plus the system's channel link list
// ("connectChannl.txt"), rows naming for a channel a second channel whose values stand for its state.
//
// Filled once on the GUI thread right after construction (Parse, LoadEnableList), then read by its owner
// (the device window and its control and TAB pages, or the relay panel); only the obtain-state commands
// change the link rows' enabled flags later. Every name is checked against the channel table when read.
// A faulty line gets one message naming the file and the line (caption "错误提示") and ends the reading;
// what was read before stays. Window-free.
#include <cstdint>
#include <string>

class CChannelManager;

struct CONTROLGROUPINFO {
    char name[50];
    char sourceChannel[50];    // the channel that carries the group's commands
    uint8_t itemCount;         // as declared on the line
    uint32_t firstItem;        // index of the first item after the ";GP" line
    uint32_t lastItem;         // index of the last item before the group's "@end"
    char enableChannel[50];    // channel of the command enable switch
    char enableSignal[50];     // the switch's signal in that channel
    uint32_t enableValue;      // written into the switch when a command goes out
    uint16_t columnWidth;      // width of the group's value column on a control page
    char text[500];            // confirmation text of the group's set command
};

struct CONTROLITEMINFO {
    char name[50];             // caption
    char channel[50];          // channel of the item's signal
    char signal[50];           // signal that carries the item's command or value
    char label[50];            // second caption, beside the value on a control page
    char stateSignal[50];      // signal that reports the item's state back
    char text[500];            // confirmation text before the item's command goes out
};

struct CHANNELLINKINFO {
    char linkedChannel[50];    // channel whose values stand for the channel's state (row field 1)
    char channel[50];          // the channel (row field 0)
    uint32_t enabled;          // 1 "ENABLE", 0 "DISABLE"
};

class CControlManager {
public:
    enum { kMaxGroups = 20, kMaxItems = 500, kMaxLinks = 20, kNameBytes = 50, kTextBytes = 500 };

    CControlManager();

    // Reads a control configuration, checking its names against `table`; 1 when the whole file was read,
    // 0 when it could not be opened or a line was refused.
    int Parse(const char* path, const CChannelManager* table);
    // Reads the link list into the link rows; 1 when the whole file was read. Only a whole read sets the
    // link count, so the rows of a refused file are never in effect.
    int LoadEnableList(const char* path);

    static uint32_t CountGroups(const char* path);     // lines beginning ";GP"
    static uint32_t CountDataLines(const char* path);  // lines beginning "@" but not "@end"

    static int HasChannel(const char* name, const CChannelManager* table);
    static int HasSignalInChannel(const char* channel, const char* signal, const CChannelManager* table);
    static int HasSignal(const char* name, const CChannelManager* table);

    // Sets the enabled flag of every link row in effect (the obtain-state commands).
    void SetAllLinksEnabled(uint32_t enabled);

    // The counts are the file's (users walk the items by the data line count and the groups by the group
    // count), never more than the tables hold once a file has been read.
    uint32_t groupCount;
    uint32_t dataLineCount;
    uint32_t linkCount;
    CONTROLGROUPINFO groups[kMaxGroups];
    CONTROLITEMINFO items[kMaxItems];
    CHANNELLINKINFO links[kMaxLinks];
    std::string title;
};
