#pragma once
// CTabPageModel: what a TAB page (CServerViewTab1) shows, without its window. One page shows the channels
// of one tab of the channel configuration, one list per channel (name, value, unit) under a check box for
// the channel's send-enable byte.
//
// Layout picks the channels once, in table order: tab byte equal to the page's tab, list number below 40,
// the list marked shown in the TabDisplayTable (tabs below 64), the first channel of each list number.
// Refresh and editing act on exactly those lists, whatever the table says later. The window calls
// Refresh from the device window's ProcessFrames (2), BeginEdit and Apply from its edit command; all on
// the GUI thread. The channel table is read and written under the engine's lock, one channel at a time,
// because a replay thread may write it meanwhile.
#include <cstdint>
#include <string>
#include <vector>

#include "pelloran/engine/channelmanager.h"
#include "pelloran/pages/channellink.h"
#include "pelloran/pages/pagerect.h"

struct TabDisplayTable;

class CTabPageModel {
public:
    enum { kLists = 40 };

    // One placed channel: its list's pair of controls and its rows (signal first + r on row r).
    struct Place {
        uint32_t channel = 0;
        int list = 0;
        PageRect check;            // the check box with the channel's name
        PageRect listRect;
        uint32_t firstSignal = 0;
        uint32_t rows = 0;
        std::string name;
        bool send = false;         // a SEND channel: its values are edited
        std::vector<std::string> signalNames;
        std::vector<std::string> units;  // display formats
    };

    // What one refresh found for a place.
    struct ListState {
        bool checked = false;      // send-enable byte 1
        std::vector<std::string> texts;
        uint32_t linkedRows = 0;   // rows 0 .. linkedRows - 1 show a linked channel's values
    };

    // What the operator left in a list when the edit ends.
    struct EditedList {
        bool checked = false;
        std::vector<std::string> texts;
    };

    CTabPageModel() = default;
    void Init(uint8_t tab, CChannelManager* engine) { m_tab = tab; m_engine = engine; }
    uint8_t Tab() const { return m_tab; }

    // Places the lists on a page of width x height. Messages (one per fault, in order) are added to
    // `messages`; false when a list too high even at the top of a column ended the layout.
    bool Layout(const TabDisplayTable* table, int width, int height, std::vector<std::string>* messages);
    const std::vector<Place>& Places() const { return m_places; }
    // Column widths of the name, value and unit columns.
    static void ColumnWidths(int listWidth, int* name, int* value, int* unit);

    // The current texts and check states, the link rows applied (the first enabled row whose target is
    // a placed SEND channel: its source's texts by position).
    void Refresh(const std::vector<ChannelLink>& links, std::vector<ListState>* out);

    // Remembers the texts shown when an edit starts (from the last Refresh): cells left as they were are
    // not written back, except those shown through a link row.
    void BeginEdit(const std::vector<ListState>& shown);

    // Checks every changed cell of the placed SEND channels (a valid text of the signal's form, then the
    // parameter rules) and only then writes: every placed channel's send-enable byte from its check box
    // and the changed values. On a refusal nothing is written and `message` is set ("数据：%s设置值无效."
    // or "数据：%s设置值不符合规则.", English with `english`); false then.
    bool Apply(const std::vector<EditedList>& edited, bool english, std::string* message);

private:
    uint8_t m_tab = 0;
    CChannelManager* m_engine = nullptr;
    std::vector<Place> m_places;
    std::vector<ListState> m_editStart;
};
