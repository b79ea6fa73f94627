#pragma once
// CDisplayPageModel: what a display page (ServerViewTab2_1) shows, without its window: the view groups of
// one "DisplayConfig_%d.txt" as framed name/value rows (10 frames, 90 rows), laid out once and refreshed
// by the device window's timer 4 every second. The result is the wanted State of every control; the
// window applies what changed. GUI thread; the table is read under the engine's lock per value.
#include <cstdint>
#include <string>
#include <vector>

#include "pelloran/pages/mainpagemodel.h"
#include "pelloran/pages/viewitemreader.h"
#include "pelloran/pages/viewmanager.h"

class CDisplayPageModel {
public:
    enum { kFrames = 10, kRows = 90 };

    struct State {
        PageControl frames[kFrames];
        PageControl labels[kRows];
        PageControl values[kRows];
    };

    void Init(const CViewManager* view, CChannelManager* engine, int width, int height);
    // Each group that does not fit adds "屏幕不够宽了" to `messages`.
    void Layout(std::vector<std::string>* messages);
    void Refresh();

    const State& GetState() const { return m_state; }
    int RowOfItem(uint32_t item) const { return item < m_rowOfItem.size() ? m_rowOfItem[item] : -1; }
    // The width of a group's value fields: its ";GP" value width, at least 65.
    static int ValueWidth(const ViewGroup& g) { return g.valueWidth >= 65 ? (int)g.valueWidth : 65; }

private:
    const CViewManager* m_view = nullptr;
    CViewItemReader m_items;
    int m_width = 0;
    int m_height = 0;
    State m_state;
    std::vector<int> m_rowOfItem;
};
