/*
 * Lays out one tab's channels as lists in columns, fills them with current texts and writes edited
 * cells back to the engine. Layout builds m_places, and the vectors used by Refresh, BeginEdit and
 * Apply run parallel to it, so states taken before a new Layout no longer fit. The order is
 * Layout, then Refresh as often as needed, then BeginEdit with the last states and Apply with the
 * edited texts. Names, signal ranges and directions are copied at layout, while values and
 * send-enable bytes are read from the engine at each refresh.
 */
#include "pelloran/pages/tabpagemodel.h"

#include <cstring>

#include "pelloran/engine/commonfunc.h"
#include "pelloran/pages/signaltext.h"
#include "pelloran/pages/tabvaluetext.h"
#include "pelloran/sources/tabdisplaytable.h"

namespace {

// A field filled to its last byte has no terminating zero, so the field size bounds the search for
// one.
std::string FieldText(const char* field, size_t size)
{
    return std::string(field, strnlen(field, size));
}

}  // namespace

// The list width less 20 pixels is split into a half, a third and a sixth: a list 320 wide gives
// 150, 100 and 50.
void CTabPageModel::ColumnWidths(int listWidth, int* name, int* value, int* unit)
{
    *name = (listWidth - 20) / 2;
    *value = (listWidth - 20) / 3;
    *unit = (listWidth - 20) / 6;
}

bool CTabPageModel::Layout(const TabDisplayTable* table, int width, int height, std::vector<std::string>* messages)
{
    m_places.clear();
    if (!m_engine)
        return true;
    const CChannelManager& m = *m_engine;
    // Five columns and four gaps of 10 fill the page: a width of 1040 gives 200 per column.
    const int columnWidth = (width - 40) / 5;
    int x = 0, y = 0;
    bool taken[kLists] = {};
    for (uint32_t c = 0; c < m.channelCount; ++c) {
        const ChannelRecord& ch = m.channels[c];
        if (ch.tab != m_tab || ch.list >= kLists)
            continue;
        if (table && m_tab < TabDisplayTable::kTabs && !table->tabs[m_tab].lists[ch.list].shown)
            continue;
        if (taken[ch.list])
            continue;  // one list per number: a second channel naming it is not shown
        uint32_t first = 0, count = 0;
        if (!m.GetSignalRange(c, &first, &count))
            count = 0;
        // A negative row count is taken as none. Three rows give 96 pixels: 20 for the check box
        // and 76 for the list.
        int64_t rows = ch.rows < 0 ? 0 : ch.rows;
        int64_t listHeight = rows * 16 + 48;
        if (y + listHeight > height) {
            // At the top of a column no later position offers more room, so the layout ends; the
            // places already made stay in m_places.
            if (y == 0) {
                messages->push_back(signaltext::Format("Tab%d, List%d设置太高", m_tab, ch.list));
                return false;
            }
            y = 0;
            x += columnWidth + 10;
            // Running past the right edge is only reported; the list is still placed and the
            // layout goes on.
            if (x > width)
                messages->push_back(signaltext::Format("Tab%d list太多，画不下啦", m_tab));
        }
        taken[ch.list] = true;
        Place p;
        p.channel = c;
        p.list = ch.list;
        p.check = PageRect(x, y, columnWidth, 20);
        p.listRect = PageRect(x, y + 20, columnWidth, (int)listHeight - 20);
        p.firstSignal = first;
        p.rows = count;
        p.name = FieldText(ch.name, sizeof ch.name);
        p.send = ch.direction == CHANNEL_SEND;
        for (uint32_t r = 0; r < count; ++r) {
            const SignalRecord& s = m.signals[first + r];
            p.signalNames.push_back(FieldText(s.name, sizeof s.name));
            p.units.push_back(FieldText(s.displayFormat, sizeof s.displayFormat));
        }
        m_places.push_back(p);
        y += (int)listHeight;
    }
    return true;
}

void CTabPageModel::Refresh(const std::vector<ChannelLink>& links, std::vector<ListState>* out)
{
    // Sized before the engine is tested, so the result matches Places() even when there is nothing
    // to read.
    out->assign(m_places.size(), ListState());
    if (!m_engine)
        return;
    CChannelManager& m = *m_engine;
    for (size_t i = 0; i < m_places.size(); ++i) {
        const Place& p = m_places[i];
        ListState& st = (*out)[i];
        os::LockHolder hold(m.lock);
        st.checked = m.channels[p.channel].sendEnable == 1;
        st.texts.resize(p.rows);
        for (uint32_t r = 0; r < p.rows; ++r)
            st.texts[r] = CTabValueText::Text(m, m.signals[p.firstSignal + r]);
    }
    // This pass must come second, because it overwrites the channel's own texts with those of the
    // linked source.
    for (size_t i = 0; i < m_places.size(); ++i) {
        const Place& p = m_places[i];
        if (!p.send)
            continue;
        const ChannelLink* row = nullptr;
        for (const ChannelLink& l : links)
            if (l.enabled && l.target == p.name) {
                row = &l;
                break;
            }
        if (!row)
            continue;
        int source = m.FindChannel(row->source.c_str());
        uint32_t first = 0, count = 0;
        if (source < 0 || !m.GetSignalRange((uint32_t)source, &first, &count))
            continue;
        ListState& st = (*out)[i];
        os::LockHolder hold(m.lock);
        // Rows beyond the source's signals keep their own texts: a source of 3 signals over a list
        // of 5 rows replaces rows 0 to 2 and sets linkedRows to 3.
        for (uint32_t r = 0; r < count && r < p.rows; ++r)
            st.texts[r] = CTabValueText::ConnectedText(m, m.signals[first + r]);
        st.linkedRows = count < p.rows ? count : p.rows;
    }
}

void CTabPageModel::BeginEdit(const std::vector<ListState>& shown)
{
    m_editStart = shown;
    // Places without a given state get an empty one, and Apply then treats their cells as changed.
    m_editStart.resize(m_places.size());
}

bool CTabPageModel::Apply(const std::vector<EditedList>& edited, bool english, std::string* message)
{
    if (!m_engine)
        return true;
    CChannelManager& m = *m_engine;
    m_editStart.resize(m_places.size());
    struct Write {
        uint32_t signal;
        signaltext::RawWrite value;
    };
    // Accepted values wait here until every cell has passed, since an early store could not be
    // taken back on a later refusal.
    std::vector<Write> writes;
    for (size_t i = 0; i < m_places.size() && i < edited.size(); ++i) {
        const Place& p = m_places[i];
        if (!p.send)
            continue;
        const ListState& start = m_editStart[i];
        for (uint32_t r = 0; r < p.rows && r < edited[i].texts.size(); ++r) {
            const std::string& text = edited[i].texts[r];
            // A linked cell shows the source's value, so an unchanged text says nothing about this
            // signal's own raw value; writing it makes the shown value its own.
            bool linked = r < start.linkedRows;
            bool changed = r >= start.texts.size() || start.texts[r] != text;
            if (!linked && !changed)
                continue;
            const uint32_t index = p.firstSignal + r;
            SignalRecord record;
            {
                // The record is copied so that parsing and the rules run without holding the lock.
                os::LockHolder hold(m.lock);
                record = m.signals[index];
            }
            const char* name = p.signalNames[r].c_str();
            Write w;
            w.signal = index;
            if (!CTabValueText::Parse(record, text.c_str(), &w.value)) {
                *message = english ? signaltext::Format("DATA：%s Invalid setting value.", name)
                                   : signaltext::Format("数据：%s设置值无效.", name);
                return false;
            }
            if (theCommonFunc.EvaluateRules(&record, record.dataType, text.c_str())) {
                *message = english ? std::string("DATA：") + name + "Setting values does not meet the rules."
                                   : std::string("数据：") + name + "设置值不符合规则.";
                return false;
            }
            writes.push_back(w);
        }
    }
    for (size_t i = 0; i < m_places.size() && i < edited.size(); ++i) {
        os::LockHolder hold(m.lock);
        // RECV or SEND makes no difference here, unlike in the value loop above.
        m.channels[m_places[i].channel].sendEnable = edited[i].checked ? 1 : 0;
    }
    for (const Write& w : writes) {
        os::LockHolder hold(m.lock);
        signaltext::Store(m, m.signals[w.signal], w.value);
    }
    return true;
}
