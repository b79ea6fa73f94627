/*
 * Stacks the view groups as frames from top to bottom, column by column, and then keeps their
 * value texts current. Layout rebuilds the whole state and notes in m_rowOfItem which row each
 * item got; Refresh writes through that map, so the order is Init, Layout, Refresh.
 */
#include "pelloran/pages/displaypagemodel.h"

void CDisplayPageModel::Init(const CViewManager* view, CChannelManager* engine, int width, int height)
{
    m_view = view;
    m_width = width;
    m_height = height;
    m_items.Init(view, engine);
    m_state = State();
}

void CDisplayPageModel::Layout(std::vector<std::string>* messages)
{
    m_state = State();
    // -1 marks an item without a row; Refresh passes over it.
    m_rowOfItem.assign(m_view ? m_view->ItemBound() : 0, -1);
    if (!m_view)
        return;
    int x = 20, y = 20, free = m_height;
    int column = 0;
    bool columnSet = false;
    int row = 0;
    const uint32_t groups = m_view->GroupBound();
    for (uint32_t g = 0; g < groups && g < kFrames; ++g) {
        const ViewGroup& group = m_view->groups[g];
        const int v = ValueWidth(group);
        const int w = v + 121;
        uint32_t begin, end;
        CViewManager::GroupItems(group, &begin, &end);
        const int h = 29 * (int)(end - begin) + 28;
        if (!columnSet) {
            column = w;
            columnSet = true;
        }
        // The step to the next column uses the widest frame of the column being left: a value
        // width of 65 gives w = 186, so x goes from 20 to 236. A frame taller than the page is
        // still placed, at the top of its own column.
        if (free < h) {
            x += 30 + column;
            free = m_height;
            y = 20;
            column = w;
            if (x > m_width) {
                messages->push_back("屏幕不够宽了");
                continue;
            }
        }
        if (w > column)
            column = w;
        free -= h;
        PageControl& frame = m_state.frames[g];
        frame.rect = PageRect(x, y, v + 146, h);
        frame.text = group.name;
        frame.shown = true;
        // r restarts in each group and sets the position, while row runs on across groups and
        // picks the controls.
        for (uint32_t k = begin, r = 0; k < end; ++k, ++r, ++row) {
            if (row >= kRows || k >= m_rowOfItem.size())
                continue;
            PageControl& label = m_state.labels[row];
            label.rect = PageRect(x + 10, y + 22 + 29 * (int)r, 120, 24);
            label.text = m_view->items[k].label;
            label.shown = true;
            PageControl& value = m_state.values[row];
            value.rect = PageRect(x + 131, y + 19 + 29 * (int)r, v, 24);
            value.text = "---";
            value.shown = true;
            m_rowOfItem[k] = row;
        }
        y += h;
    }
}

void CDisplayPageModel::Refresh()
{
    for (uint32_t k = 0; k < m_rowOfItem.size(); ++k) {
        std::string text;
        // When no text can be had, the row keeps the one it shows.
        if (m_rowOfItem[k] >= 0 && m_items.Text(k, &text))
            m_state.values[m_rowOfItem[k]].text = text;
    }
}
