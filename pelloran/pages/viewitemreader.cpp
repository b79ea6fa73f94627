/*
 * Turns page items into text in two steps. Init looks the names up once and keeps an entry per
 * item with signal indexes; Text then reads the current records through those indexes and leaves
 * the formatting to the two helper classes. The view and engine are not owned, and the engine must
 * outlive the calls to Text.
 */
#include "pelloran/pages/viewitemreader.h"

#include "pelloran/pages/signaltext.h"
#include "pelloran/pages/viewexpression.h"
#include "pelloran/pages/viewvaluetext.h"

namespace {

// The first signal of `name` between the channel's first and last signal.
int SignalOfChannel(const CChannelManager& m, int channel, const char* name)
{
    uint32_t first, count;
    if (channel < 0 || !m.GetSignalRange((uint32_t)channel, &first, &count))
        return -1;
    for (uint32_t k = 0; k < count; ++k)
        if (NameFieldEquals(m.signals[first + k].name, sizeof m.signals[0].name, name))
            return (int)(first + k);
    return -1;
}

}  // namespace

void CViewItemReader::Init(const CViewManager* view, CChannelManager* engine)
{
    m_view = view;
    m_engine = engine;
    m_items.clear();
    if (!view || !engine)
        return;
    m_items.resize(view->ItemBound());
    for (uint32_t k = 0; k < m_items.size(); ++k) {
        const ViewItem& item = view->items[k];
        Resolved& r = m_items[k];
        // The channel name decides: an item with both a channel and an expression is treated as a
        // signal item.
        if (item.channel[0]) {
            r.kind = SIGNAL;
            r.signal = SignalOfChannel(*engine, engine->FindChannel(item.channel), item.signal);
            r.factor = item.factor;
        } else if (item.expression[0]) {
            r.kind = EXPRESSION;
            std::vector<std::string> names;
            CViewExpression::Split(item.expression, &names, &r.operators);
            // A name not found stays in the list as -1, so operand k + 1 still belongs to operator
            // k; Text counts it as 0.
            for (const std::string& name : names)
                r.operands.push_back(engine->FindSignal(name.c_str()));
        }
    }
}

double CViewItemReader::PhysicalValue(const SignalRecord& s)
{
    if (!signaltext::IsNumeric(s.dataType))
        return 0.0;
    return (double)signaltext::RawNumber(s) * s.factor + s.offset;
}

bool CViewItemReader::Text(uint32_t item, std::string* out) const
{
    if (item >= m_items.size())
        return false;
    const Resolved& r = m_items[item];
    CChannelManager& m = *m_engine;
    if (r.kind == SIGNAL) {
        if (r.signal < 0)
            return false;
        os::LockHolder hold(m.lock);
        return CViewValueText::Text(m, m.signals[r.signal], r.factor, out);
    }
    if (r.kind == EXPRESSION) {
        std::vector<double> values;
        {
            // The lock covers only the reading, so the operands are taken together; the arithmetic
            // and formatting run after it is released.
            os::LockHolder hold(m.lock);
            for (int s : r.operands)
                values.push_back(s < 0 ? 0.0 : PhysicalValue(m.signals[s]));
        }
        *out = CViewExpression::Format(CViewExpression::Evaluate(values, r.operators));
        return true;
    }
    return false;
}
