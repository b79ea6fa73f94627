/*
 * Runs a page of control groups: it places their boxes, keeps the box texts and takes each group
 * through following, detecting and frozen states. Init must come first. Refresh copies device
 * values into m_texts while a group follows; OnGroupRead and OnDetectionTick freeze it once its
 * status channel is complete. SetParameters then parses the same texts into the data channel and
 * switches sending on, and CheckSetResult compares the device's report until it matches or time
 * runs out. Channel and signal records are shared with the engine under its lock, and message
 * boxes are shown outside that lock.
 */
#include "pelloran/pages/controlpagemodel.h"

#include <cstring>
#include <ctime>

#include "pelloran/devicewindow/controlmanager.h"
#include "pelloran/engine/commonfunc.h"
#include "pelloran/pages/controlvaluetext.h"
#include "pelloran/pages/infolog.h"
#include "pelloran/pages/pagemessage.h"
#include "pelloran/pages/signaltext.h"

namespace {

// Indexed by a group's update_ and then by language, 0 Chinese and 1 English, so the rows must
// keep the order of the update_ values.
const char kUpdateCaptions[3][2][32] = {
    {"停止更新", "StopUpdate"}, {"数据检测中...", "DataDetecting..."}, {"开始更新", "StartUpdate"}};

uint32_t ByteCount(const SignalRecord& s)
{
    // Widened to 64 bits so that the + 1 cannot wrap. Bits 16 to 79 give 64 / 8 = 8 bytes; a
    // reversed range gives 0, and leftover bits short of a byte are dropped.
    return s.lastBit >= s.firstBit ? (uint32_t)(((uint64_t)s.lastBit - s.firstBit + 1) / 8) : 0;
}

// Whether a written data signal equals the device's report, by the report signal's type.
bool SameValue(const CChannelManager& m, const SignalRecord& data, const SignalRecord& report)
{
    switch (report.dataType) {
    case DATATYPE_UINT8:
    case DATATYPE_INT8: return (data.value & 0xFF) == (report.value & 0xFF);
    case DATATYPE_UINT16:
    case DATATYPE_INT16: return (data.value & 0xFFFF) == (report.value & 0xFFFF);
    case DATATYPE_INT32: return data.value == report.value;
    case DATATYPE_UINT32:
        // The differences are unsigned, so the wrong direction wraps to a huge number: 100 against
        // 105 fails the first test, but 105 - 100 = 5 passes the second. A difference of exactly
        // 10 is no longer the same.
        if (signaltext::IsTime(report))  // times in seconds: within 10 s they are the same setting
            return data.value - report.value < 10 || report.value - data.value < 10;
        return data.value == report.value;
    case DATATYPE_STR:
    case DATATYPE_PCHAR: {
        // The data signal's length serves for both sides, and the whole field is compared, bytes
        // after a NUL included.
        const uint32_t n = ByteCount(data);
        const uint8_t* a = m.SignalData(data, n);
        const uint8_t* b = m.SignalData(report, n);
        return a && b && memcmp(a, b, n) == 0;
    }
    default: return false;
    }
}

}  // namespace

void CControlPageModel::Init(CControlManager* config, CChannelManager* engine, void* owner, bool english)
{
    m_config = config;
    m_engine = engine;
    m_owner = owner;
    m_english = english;
    for (Group& g : m_groups)
        g = Group();
    for (Box& b : m_boxes)
        b = Box();
    for (std::string& t : m_texts)
        t.clear();
    m_detecting = false;
}

int CControlPageModel::GroupCount() const
{
    if (!m_config)
        return 0;
    // Bounded by the configuration's array and by the model's own, since callers index both with
    // the result.
    uint32_t n = m_config->groupCount < (uint32_t)CControlManager::kMaxGroups ? m_config->groupCount
                                                                            : (uint32_t)CControlManager::kMaxGroups;
    return n < (uint32_t)kGroups ? (int)n : (int)kGroups;
}

int CControlPageModel::ItemEnd(int g) const
{
    const CONTROLGROUPINFO& group = m_config->groups[g];
    // The result is one past the last item: first 4 and last 6 give 7. A reversed or out-of-range
    // span returns firstItem, so the callers' loops do not run at all.
    if (group.lastItem < group.firstItem || group.lastItem >= (uint32_t)CControlManager::kMaxItems)
        return (int)group.firstItem;
    return (int)group.lastItem + 1;
}

std::string CControlPageModel::UpdateCaption(int g) const
{
    return kUpdateCaptions[m_groups[g].update_][m_english ? 1 : 0];
}

std::string CControlPageModel::SetCaption(int g) const
{
    return m_groups[g].setting ? Pick("设置中...", "Setting") : Pick("设置参数", "SetPara");
}

void CControlPageModel::Message(const std::string& chinese, const std::string& english)
{
    PageMessage::Show(m_owner, (m_english ? english : chinese).c_str(), CCommonFunc::MessageCaption());
}

void CControlPageModel::Layout(int width, int height, std::vector<std::string>* messages)
{
    if (!m_config)
        return;
    int x = 20, y = 40;
    int widest = 0, narrowest = 0;
    bool columnStarted = false;
    for (int g = 0; g < GroupCount(); ++g) {
        const CONTROLGROUPINFO& group = m_config->groups[g];
        const int w = group.columnWidth < 60 ? 60 : group.columnWidth;
        // Width of one cell: the label with its gap takes 131, the value box w. With w = 60, G is
        // 191 and the right-hand cell starts at x + 201.
        const int G = w + 131;
        if (!columnStarted) {
            widest = narrowest = G;
            columnStarted = true;
        }
        const int rows = (group.itemCount + 1) / 2;
        // Two items share a row of 29, so 5 items take 3 rows, 87 high; the 40 leaves room for the
        // buttons. A group that does not fit opens a new column beside the widest cell pair so
        // far: with G = 191 and x = 20, the next x is 442.
        if (y + rows * 29 + 40 > height) {
            x += 2 * widest + 40;
            if (x + 2 * narrowest + 40 > width) {
                messages->push_back("控制页面宽度不够，放不下了");
                continue;
            }
            y = 40;
            widest = narrowest = G;
        }
        if (G > widest)
            widest = G;
        if (G < narrowest)
            narrowest = G;
        const int begin = (int)group.firstItem;
        const int end = ItemEnd(g);
        for (int k = begin; k < end; ++k) {
            const int j = k - begin;
            const int top = y + (j / 2) * 29;
            if (k >= kBoxes)
                continue;
            Box& box = m_boxes[k];
            box.placed = true;
            if (j % 2 == 0) {
                box.label = PageRect(x, top, 130, 24);
                box.value = PageRect(x + 131, top - 3, w, 24);
            } else {
                box.label = PageRect(x + G + 10, top, 130, 24);
                box.value = PageRect(x + G + 141, top - 3, w, 24);
            }
            box.name = m_config->items[k].name;
            // The configured label is shown until Refresh finds a signal for the item.
            m_texts[k] = m_config->items[k].label;
        }
        Group& state = m_groups[g];
        state.placed = true;
        // A single item leaves the right half empty, so a wide box gets a frame for one cell: w =
        // 80 gives G = 211, raised to 220, and a frame of 250 instead of 462.
        const int frameWidth = group.itemCount == 1 && w > 60 ? (G > 220 ? G : 220) + 30 : 2 * G + 40;
        state.frame = PageRect(x - 15, y - 30, frameWidth, rows * 29 + 75);
        y += rows * 29;
        state.update = PageRect(x, y, 100, 30);
        state.set = PageRect(x + 120, y, 100, 30);
        y += 70;
    }
}

bool CControlPageModel::FindStatusChannel(int g, std::string* name) const
{
    if (!m_config || g < 0 || g >= GroupCount())
        return false;
    const char* data = m_config->groups[g].sourceChannel;
    const uint32_t links = m_config->linkCount < (uint32_t)CControlManager::kMaxLinks ? m_config->linkCount
                                                                                     : (uint32_t)CControlManager::kMaxLinks;
    // The first link row of the group's source channel decides; without one, *name keeps its old
    // content.
    for (uint32_t r = 0; r < links; ++r)
        if (strcmp(m_config->links[r].channel, data) == 0) {
            *name = m_config->links[r].linkedChannel;
            return true;
        }
    return false;
}

std::string CControlPageModel::Question(const char* text)
{
    std::string out;
    for (const char* p = text ? text : ""; *p; ++p) {
        // Looks for the four characters backslash, r, backslash, n, not for a real line break.
        // Adding 3 is enough because the loop steps over the fourth.
        if (strncmp(p, "\\r\\n", 4) == 0) {
            out += "\r\n";
            p += 3;
        } else {
            out += *p == '-' ? ',' : *p;
        }
    }
    return out;
}

void CControlPageModel::Refresh()
{
    if (!m_config || !m_engine)
        return;
    CChannelManager& m = *m_engine;
    const uint32_t links = m_config->linkCount < (uint32_t)CControlManager::kMaxLinks ? m_config->linkCount
                                                                                     : (uint32_t)CControlManager::kMaxLinks;
    for (int g = 0; g < GroupCount(); ++g) {
        // A frozen group is passed over, so device values do not overwrite the texts that
        // SetParameters will parse.
        if (!m_groups[g].updateFlag)
            continue;
        const CONTROLGROUPINFO& group = m_config->groups[g];
        // Goes through all matching links, where FindStatusChannel stops at the first: if two
        // linked channels carry the signal, the later row's text stays.
        for (uint32_t r = 0; r < links; ++r) {
            if (strcmp(m_config->links[r].channel, group.sourceChannel) != 0)
                continue;
            const int source = m.FindChannel(m_config->links[r].linkedChannel);
            if (source < 0)
                continue;
            for (int k = (int)group.firstItem; k < ItemEnd(g) && k < kBoxes; ++k) {
                const int s = signaltext::SignalInChannel(m, source, m_config->items[k].stateSignal);
                if (s < 0)
                    continue;
                os::LockHolder hold(m.lock);
                m_texts[k] = CControlValueText::Text(m, m.signals[s]);
            }
        }
    }
}

// Acts on the group's state: following starts a detection, frozen goes back to following. True is
// returned only when a detection has begun; OnDetectionTick must then be called until it returns
// true. One detection runs at a time for the whole page, because m_watched and the tick count are
// shared by the groups.
bool CControlPageModel::OnGroupRead(int g)
{
    if (g < 0 || g >= GroupCount() || !m_engine)
        return false;
    if (m_detecting) {
        Message("数据检测中，请稍候.", "DataDetecting.");
        return false;
    }
    Group& group = m_groups[g];
    if (group.update_ == FOLLOWING) {
        std::string status;
        if (!FindStatusChannel(g, &status)) {
            Message("获取状态通道名失败，请检查绑定通道配置文件！",
                    "Failed to get the status channel name, check the binding channel profile！");
            return false;
        }
        const int c = m_engine->FindChannel(status.c_str());
        if (c < 0) {
            Message("通道接收标志置0失败！", "Channel receiving flag set 0 failed！");
            return false;
        }
        {
            os::LockHolder hold(m_engine->lock);
            // Cleared so that a 1 left from earlier reception cannot end the detection on its
            // first tick.
            m_engine->channels[c].valid = 0;
        }
        m_detecting = true;
        m_watched = status;
        m_detectingGroup = g;
        m_detectionTicks = 0;
        group.update_ = DETECTING;
        return true;
    }
    if (group.update_ == FROZEN) {
        group.update_ = FOLLOWING;
        group.updateFlag = 1;
    }
    return false;
}

// True tells the caller that there is nothing left to wait for: complete, timed out or not
// detecting. A watched channel that cannot be found counts as incomplete and runs into the
// time-out.
bool CControlPageModel::OnDetectionTick()
{
    if (!m_detecting || !m_engine)
        return true;
    Group& group = m_groups[m_detectingGroup];
    const int c = m_engine->FindChannel(m_watched.c_str());
    bool complete = false;
    if (c >= 0) {
        os::LockHolder hold(m_engine->lock);
        complete = m_engine->channels[c].valid == 1;
    }
    if (complete) {
        group.update_ = FROZEN;
        // OnGroupRead left this flag alone, so Refresh could go on during the detection; clearing
        // it here holds the texts still for editing.
        group.updateFlag = 0;
        m_detectionTicks = 0;
        m_detecting = false;
        return true;
    }
    // Gives up on tick kDetectionTicks + 1. The state is reset before the message, so a tick that
    // comes while the box is open returns at the top.
    if (++m_detectionTicks > kDetectionTicks) {
        group.update_ = FOLLOWING;
        group.updateFlag = 1;
        m_detectionTicks = 0;
        m_detecting = false;
        Message("10s未收全通道数据.", "10s No full-channel data received.");
        return true;
    }
    return false;
}

bool CControlPageModel::CheckBoxes(int g, int data)
{
    CChannelManager& m = *m_engine;
    const CONTROLGROUPINFO& group = m_config->groups[g];
    for (int k = (int)group.firstItem; k < ItemEnd(g) && k < kBoxes; ++k) {
        const int s = signaltext::SignalInChannel(m, data, m_config->items[k].signal);
        if (s < 0)
            continue;
        SignalRecord record;
        {
            // Only the copy is made under the lock. Parsing, the rules and the message boxes work
            // on that copy, so a box waiting for the user does not hold up the engine.
            os::LockHolder hold(m.lock);
            record = m.signals[s];
        }
        const std::string name(record.name, strnlen(record.name, sizeof record.name));
        signaltext::RawWrite parsed;
        if (!CControlValueText::Parse(record, m_texts[k].c_str(), (uint32_t)time(nullptr), &parsed)) {
            Message(signaltext::Format("数据：%s设置值无效.", name.c_str()),
                    signaltext::Format("DATA：%s Invalid setting value.", name.c_str()));
            return false;
        }
        // A nonzero result rejects the value. The first bad box ends the check, before
        // SetParameters has changed any signal.
        if (theCommonFunc.EvaluateRules(&record, record.dataType, m_texts[k].c_str())) {
            Message("数据：" + name + "设置值不符合规则.", "DATA：" + name + "Setting values does not meet the rules.");
            return false;
        }
    }
    return true;
}

void CControlPageModel::SwitchOff(int g)
{
    CChannelManager& m = *m_engine;
    const CONTROLGROUPINFO& group = m_config->groups[g];
    os::LockHolder hold(m.lock);
    // The loop does not stop at the first hit: each channel with the enable channel's name is
    // switched off.
    for (uint32_t c = 0; c < m.channelCount; ++c) {
        if (!NameFieldEquals(m.channels[c].name, sizeof m.channels[c].name, group.enableChannel))
            continue;
        m.channels[c].sendEnable = 0;
        const int s = signaltext::SignalInChannel(m, (int)c, group.enableSignal);
        // Only the low byte is the switch and the upper bits stay: 0x1201 becomes 0x1200.
        if (s >= 0 && signaltext::IsNumeric(m.signals[s].dataType))
            m.signals[s].value &= ~0xFFu;
    }
    const int data = m.FindChannel(group.sourceChannel);
    if (data >= 0)
        m.channels[data].sendEnable = 0;
}

void CControlPageModel::CopyStatusToDataChannel(int g, int)
{
    std::string status;
    if (!FindStatusChannel(g, &status))
        return;
    theCommonFunc.CopyChannelSignals(m_engine, m_config->groups[g].sourceChannel, status.c_str());
}

void CControlPageModel::WriteGroupValues(int g, int data)
{
    CChannelManager& m = *m_engine;
    std::string status;
    if (!FindStatusChannel(g, &status))
        return;
    const int statusChannel = m.FindChannel(status.c_str());
    const CONTROLGROUPINFO& group = m_config->groups[g];
    // Taken once, so that all items are parsed against the same time.
    const uint32_t now = (uint32_t)time(nullptr);
    // Held over the values and both send flags, so a thread that takes this lock cannot see a
    // half-written group.
    os::LockHolder hold(m.lock);
    if (statusChannel >= 0)
        m.channels[statusChannel].sendEnable = 1;
    for (int k = (int)group.firstItem; k < ItemEnd(g) && k < kBoxes; ++k) {
        const int s = signaltext::SignalInChannel(m, data, m_config->items[k].signal);
        signaltext::RawWrite parsed;
        // The texts are parsed again here, against the live record; one that does not parse leaves
        // its signal as it is.
        if (s >= 0 && CControlValueText::Parse(m.signals[s], m_texts[k].c_str(), now, &parsed))
            signaltext::Store(m, m.signals[s], parsed);
    }
    m.channels[data].sendEnable = 1;
}

// No signal is written until the state tests, the question and CheckBoxes have passed. Then come
// the enable channel, the status copy and the box values, and state.setting hands the group over
// to CheckSetResult.
void CControlPageModel::SetParameters(int g)
{
    if (g < 0 || g >= GroupCount() || !m_engine)
        return;
    Group& state = m_groups[g];
    if (state.setting)
        return;
    // Only a frozen group goes on; in the other states Refresh could replace the texts while they
    // are being set.
    if (state.update_ == FOLLOWING || state.update_ == DETECTING) {
        Message("请先停止更新数据显示，在修改参数进行设置！",
                "Please stop updating the data display first and change the parameters to set!");
        return;
    }
    std::string status;
    if (!FindStatusChannel(g, &status)) {
        Message("获取状态通道名失败，请检查绑定通道配置文件！",
                "Failed to get the status channel name, check the binding channel profile！");
        return;
    }
    CChannelManager& m = *m_engine;
    const int statusChannel = m.FindChannel(status.c_str());
    bool complete = false;
    if (statusChannel >= 0) {
        os::LockHolder hold(m.lock);
        complete = m.channels[statusChannel].valid == 1;
    }
    if (!complete) {
        Message("通道数据未收全", "Channel data is incomplete");
        return;
    }
    const CONTROLGROUPINFO& group = m_config->groups[g];
    if (group.text[0]) {
        const std::string question = Question(group.text);
        m_lastAnswer = PageMessage::Show(m_owner, question.c_str(), m_english ? "tips" : "提示", PageMessage::YES_NO);
        const bool yes = m_lastAnswer == PageMessage::ANSWER_YES;
        CInfoLog::Append(yes, question, m_english);
        if (!yes) {
            // The group is frozen here, so this returns it to following, unless another group's
            // detection is running and OnGroupRead refuses.
            OnGroupRead(g);
            return;
        }
    }
    const int data = m.FindChannel(group.sourceChannel);
    if (data >= 0 && !CheckBoxes(g, data))
        return;
    // One set is watched at a time: a set still waiting ends the time-out way before this one starts.
    for (int h = 0; h < GroupCount(); ++h) {
        if (h == g || !m_groups[h].setting)
            continue;
        m_groups[h].setting = false;
        m_groups[h].setTicks = 0;
        SwitchOff(h);
        Message("设置不成功", "set failed.");
    }
    state.setting = true;
    {
        os::LockHolder hold(m.lock);
        for (uint32_t c = 0; c < m.channelCount; ++c) {
            if (!NameFieldEquals(m.channels[c].name, sizeof m.channels[c].name, group.enableChannel))
                continue;
            m.channels[c].sendEnable = 1;
            uint32_t first, count;
            if (!m.GetSignalRange(c, &first, &count))
                continue;
            for (uint32_t k = 0; k < count; ++k) {
                SignalRecord& s = m.signals[first + k];
                if (!signaltext::IsNumeric(s.dataType))
                    continue;  // the low byte of a text signal is its place in the data area
                const bool isSwitch = NameFieldEquals(s.name, sizeof s.name, group.enableSignal);
                // With enableValue 1, a value of 0x1205 becomes 0x1201 in the enable signal and
                // 0x1200 in the channel's other numeric signals, so just this group's switch is
                // on.
                s.value = (s.value & ~0xFFu) | (isSwitch ? (group.enableValue & 0xFF) : 0);
            }
        }
    }
    if (data >= 0) {
        // The copy must run before the box values are written, so that the user's values are the
        // last to be stored.
        CopyStatusToDataChannel(g, data);
        WriteGroupValues(g, data);
    }
    for (int h = 0; h < GroupCount(); ++h)
        m_groups[h].setTicks = 0;
}

// The caller holds the engine's lock, as signal values are read here without taking it. An item
// whose signal is absent on either side does not count, which keeps the set from succeeding.
int CControlPageModel::Matches(int g) const
{
    const CChannelManager& m = *m_engine;
    const CONTROLGROUPINFO& group = m_config->groups[g];
    std::string status;
    if (!FindStatusChannel(g, &status))
        return 0;
    const int data = m.FindChannel(group.sourceChannel);
    const int report = m.FindChannel(status.c_str());
    int matches = 0;
    for (int k = (int)group.firstItem; k < ItemEnd(g) && k < kBoxes; ++k) {
        const int a = signaltext::SignalInChannel(m, data, m_config->items[k].signal);
        const int b = signaltext::SignalInChannel(m, report, m_config->items[k].stateSignal);
        if (a >= 0 && b >= 0 && SameValue(m, m.signals[a], m.signals[b]))
            ++matches;
    }
    return matches;
}

void CControlPageModel::CheckSetResult()
{
    if (!m_config || !m_engine)
        return;
    for (int g = 0; g < GroupCount(); ++g) {
        Group& state = m_groups[g];
        if (!state.setting) {
            state.setTicks = 0;
            continue;
        }
        const CONTROLGROUPINFO& group = m_config->groups[g];
        int written = 0;
        // Uses the same bounds as Matches, so the two counts can meet: with 4 boxes, 3 matches
        // keep the group waiting.
        for (int k = (int)group.firstItem; k < ItemEnd(g) && k < kBoxes; ++k)
            ++written;
        int matches;
        {
            os::LockHolder hold(m_engine->lock);
            matches = Matches(g);
        }
        ++state.setTicks;
        if (matches == written) {
            state.setting = false;
            // Following starts again, so the boxes go back to showing what the device reports.
            state.update_ = FOLLOWING;
            state.updateFlag = 1;
            state.setTicks = 0;
            SwitchOff(g);
            Message("设置成功", "set succeed.");
        } else if (state.setTicks > kSetTicks) {
            // Reached on check kSetTicks + 1. Unlike after a success, update_ and updateFlag are
            // not touched, so the group stays frozen with the user's texts and can be set again.
            state.setting = false;
            state.setTicks = 0;
            SwitchOff(g);
            Message("设置不成功", "set failed.");
        }
    }
}
