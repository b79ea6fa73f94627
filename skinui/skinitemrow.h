#pragma once
// SkinItemRow: the row of items that CSkinTabCtrl and CSkinToolBar lay out alike. Items sit side by side on
// one top edge: item 0 at the origin (SetItemOrigin, default 0, 0), each next one `width + spacing` further
// right. The row finds items by index and by id, gives each one's rectangle in the control's client
// coordinates, and sets the fields every item has. The control makes the items (AddItem) and deletes them
// when its window goes; the row only holds them. Template over the item class; GUI thread, like the
// controls.
#include <vector>

#include "framework/framework.h"

template <class Item>
class SkinItemRow {
public:
    int GetItemCount() const { return (int)m_items.size(); }

    // Null for an index or id that is no item.
    Item* GetItemByIndex(int index) const
    {
        return index >= 0 && index < (int)m_items.size() ? m_items[index] : NULL;
    }
    Item* GetItemByID(int id) const
    {
        for (Item* item : m_items) {
            if (item->id == id)
                return item;
        }
        return NULL;
    }
    // FALSE for an index or id that is no item, or a null rectangle.
    BOOL GetItemRectByIndex(int index, LPRECT rect) const
    {
        if (!GetItemByIndex(index) || !rect)
            return FALSE;
        int x = m_originLeft;
        for (int i = 0; i < index; ++i)
            x += m_items[i]->width + m_items[i]->spacing;
        const Item* item = m_items[index];
        ::SetRect(rect, x, m_originTop, x + item->width, m_originTop + item->height);
        return TRUE;
    }
    BOOL GetItemRectByID(int id, LPRECT rect) const
    {
        for (int i = 0; i < (int)m_items.size(); ++i) {
            if (m_items[i]->id == id)
                return GetItemRectByIndex(i, rect);
        }
        return FALSE;
    }

    // Each does nothing for an index that is no item; a null text is empty.
    void SetItemSpacing(int index, int spacing)
    {
        if (Item* item = GetItemByIndex(index))
            item->spacing = spacing;
    }
    void SetItemStyle(int index, DWORD style)
    {
        if (Item* item = GetItemByIndex(index))
            item->style = style;
    }
    void SetItemID(int index, int id)
    {
        if (Item* item = GetItemByIndex(index))
            item->id = id;
    }
    void SetItemText(int index, LPCSTR text)
    {
        if (Item* item = GetItemByIndex(index))
            item->text = text ? text : "";
    }
    void SetItemToolTipText(int index, LPCSTR text)
    {
        if (Item* item = GetItemByIndex(index))
            item->toolTipText = text ? text : "";
    }
    void SetItemOrigin(int left, int top)
    {
        m_originLeft = left;
        m_originTop = top;
    }

protected:
    std::vector<Item*> m_items;
    int m_originLeft = 0;
    int m_originTop = 0;
};
