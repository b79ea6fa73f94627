/*
 * Works out positions, texts and pictures of the main page's controls as one State, without
 * touching a window. Init binds the view table and the engine and finds each alarm's signal,
 * Layout places the controls, and Refresh and RefreshAlarms then update values and lights in
 * place. Init, not Layout, resets the earlier readings that the refreshes compare with, so Layout
 * belongs right after Init. Layout and the refreshes must also agree on which control slot belongs
 * to which item or alarm.
 */
#include "pelloran/pages/mainpagemodel.h"

#include <cmath>
#include <cstdlib>

#include "pelloran/pages/signaltext.h"

namespace {

const char kTooNarrow[] = "屏幕不够宽了";

// The lit and the dimmed arrow of each step of the running light, with their pictures.
struct ArrowStep {
    int dim;
    int dimImage;
    int lit;
    int litImage;
};
// Each step dims the arrow that the step before it lit, and step 0 dims arrow 5, which closes the
// ring. The up and down arrows (1 and 4) dim with IMAGE_ARROW_CLS_2, the others with
// IMAGE_ARROW_CLS_1.
const ArrowStep kSteps[6] = {
    {5, CMainPageModel::IMAGE_ARROW_CLS_1, 0, CMainPageModel::IMAGE_ARROW_RIGHT},
    {0, CMainPageModel::IMAGE_ARROW_CLS_1, 1, CMainPageModel::IMAGE_ARROW_UP},
    {1, CMainPageModel::IMAGE_ARROW_CLS_2, 2, CMainPageModel::IMAGE_ARROW_LEFT},
    {2, CMainPageModel::IMAGE_ARROW_CLS_1, 3, CMainPageModel::IMAGE_ARROW_LEFT},
    {3, CMainPageModel::IMAGE_ARROW_CLS_1, 4, CMainPageModel::IMAGE_ARROW_DOWN},
    {4, CMainPageModel::IMAGE_ARROW_CLS_2, 5, CMainPageModel::IMAGE_ARROW_RIGHT},
};

// Start pictures and places of the six arrows (hidden until a current flows).
const int kArrowStartImage[6] = {CMainPageModel::IMAGE_ARROW_RIGHT, CMainPageModel::IMAGE_ARROW_UP,
                                 CMainPageModel::IMAGE_ARROW_LEFT,  CMainPageModel::IMAGE_ARROW_LEFT,
                                 CMainPageModel::IMAGE_ARROW_DOWN,  CMainPageModel::IMAGE_ARROW_RIGHT};
// The same places as kBelow in ArrowPlace; StepArrows moves the arrows when a current starts to
// flow.
const PageRect kArrowStart[6] = {PageRect(600, 562, 24, 23), PageRect(666, 479, 23, 23), PageRect(600, 359, 23, 23),
                                 PageRect(300, 359, 23, 23), PageRect(259, 479, 23, 23), PageRect(300, 562, 24, 23)};

// The image is left alone, so the indicators keep the green picture that Layout gave them before
// they were placed.
void Show(PageControl& c, const PageRect& r, const std::string& text)
{
    c.rect = r;
    c.text = text;
    c.shown = true;
}

}  // namespace

const char* CMainPageModel::ImagePath(int image)
{
    switch (image) {
    case IMAGE_GREEN: return "res\\Button\\green.png";
    case IMAGE_RED: return "res\\Button\\red.png";
    case IMAGE_ARROW_RIGHT: return "res\\Button\\arrow_right.png";
    case IMAGE_ARROW_UP: return "res\\Button\\arrow_up.png";
    case IMAGE_ARROW_LEFT: return "res\\Button\\arrow_left.png";
    case IMAGE_ARROW_DOWN: return "res\\Button\\arrow_down.png";
    case IMAGE_ARROW_CLS_1: return "res\\Button\\arrow_cls_1.png";
    case IMAGE_ARROW_CLS_2: return "res\\Button\\arrow_cls_2.png";
    default: return nullptr;
    }
}

void CMainPageModel::Init(CViewManager* view, CChannelManager* engine, int width, int height)
{
    m_view = view;
    m_engine = engine;
    m_width = width;
    m_height = height;
    m_items.Init(view, engine);
    m_state = State();
    // An unlikely reading, so that the first real one, even exactly 0, counts as a change and gets
    // drawn.
    m_lastSoc = 0.0001;
    // Zero lies in the idle band from -1 to 1, so the first flowing current counts as a new
    // direction.
    m_previousCurrent = 0;
    m_arrowStep = 0;
    m_previousActive.assign(kAlarmFrames, std::vector<bool>());
    m_previousCount.assign(kAlarmFrames, 0);
    // The names of the table never change: each alarm's signal is looked up once.
    m_alarmSignal.assign(CViewManager::kAlarms, -1);
    // The search runs from the last signal down, so of several signals with the same name the
    // highest index wins. An alarm whose source is not found keeps -1 and is evaluated with a raw
    // value of 0.
    if (view && engine)
        for (uint32_t a = 0; a < view->alarmsRead && a < (uint32_t)CViewManager::kAlarms; ++a)
            for (uint32_t k = engine->signalCount; k-- > 0;)
                if (NameFieldEquals(engine->signals[k].name, sizeof engine->signals[k].name, view->alarms[a].source)) {
                    m_alarmSignal[a] = (int)k;
                    break;
                }
}

// The sign matters on a wide page only. Arrow 1 stands at (666, 264) for a positive current and at
// (666, 479) for a negative one; on a narrow page it stands at (416, 264) for both.
PageRect CMainPageModel::ArrowPlace(int arrow, bool narrow, bool positive)
{
    static const PageRect kNarrow[6] = {PageRect(350, 359, 24, 23), PageRect(416, 264, 23, 23),
                                        PageRect(350, 154, 23, 23), PageRect(50, 154, 23, 23),
                                        PageRect(9, 264, 23, 23),   PageRect(50, 359, 24, 23)};
    static const PageRect kAbove[6] = {PageRect(600, 359, 24, 23), PageRect(666, 264, 23, 23),
                                       PageRect(600, 154, 23, 23), PageRect(300, 154, 23, 23),
                                       PageRect(259, 264, 23, 23), PageRect(300, 359, 24, 23)};
    static const PageRect kBelow[6] = {PageRect(600, 562, 24, 23), PageRect(666, 479, 23, 23),
                                       PageRect(600, 359, 23, 23), PageRect(300, 359, 23, 23),
                                       PageRect(259, 479, 23, 23), PageRect(300, 562, 24, 23)};
    if (arrow < 0 || arrow >= kArrows)
        return PageRect();
    return narrow ? kNarrow[arrow] : positive ? kAbove[arrow] : kBelow[arrow];
}

void CMainPageModel::Layout(std::vector<std::string>* messages)
{
    m_state = State();
    m_rowOfItem.assign(m_view ? m_view->ItemBound() : 0, -1);
    for (int i = 0; i < kAlarmRows; ++i)
        m_state.indicators[i].image = IMAGE_GREEN;
    for (int i = 0; i < kArrows; ++i) {
        m_state.arrows[i].rect = kArrowStart[i];
        m_state.arrows[i].image = kArrowStartImage[i];
    }
    // The no-alarm texts stand in the fixed columns of a wide page (from x = 720); a narrower page moves
    // its columns to the left and the texts with them, so each stays in its group's frame.
    static const int kNoAlarmX[kNoAlarm] = {750, 900, 1050, 1190};
    // With the alarm column at 434 the shift is 286, so the first text moves from 750 to 464,
    // inside the first frame, which spans 434 to 580.
    for (int i = 0; i < kNoAlarm; ++i)
        m_state.noAlarm[i].rect = PageRect(kNoAlarmX[i] - (720 - AlarmColumnX()), 33, 100, 45);
    if (!m_view)
        return;
    LayoutViewGroups(messages);
    LayoutAlarmGroups(messages);
    LayoutPicture();
}

void CMainPageModel::LayoutViewGroups(std::vector<std::string>* messages)
{
    // The lower start keeps the groups clear of the RTC row, which LayoutPicture puts at y = 10 to
    // 43 on a narrow page without the picture.
    const int top = Narrow() && m_view->rtcShown == 1 ? 55 : 5;
    int x = Narrow() ? 8 : 20;
    int y = top;
    int remaining = m_height;
    int row = 0;
    const uint32_t groups = m_view->GroupBound() < kGroupFrames ? m_view->GroupBound() : (uint32_t)kGroupFrames;
    for (uint32_t g = 0; g < groups; ++g) {
        const ViewGroup& group = m_view->groups[g];
        uint32_t begin, end;
        CViewManager::GroupItems(group, &begin, &end);
        const int n = (int)(end - begin);
        // 29 pixels a row plus 28 for the frame: 3 items give 115.
        const int h = 29 * n + 28;
        // A column is 216 wide, the frame's 211 and a gap of 5. A group taller than the page is
        // still placed at the top of a fresh column, and remaining then goes negative, which sends
        // the next group to another column.
        if (h > remaining) {
            x += 216;
            remaining = m_height;
            y = top;
            if (x + 216 > m_width) {
                messages->push_back(kTooNarrow);
                continue;
            }
        }
        remaining -= h;
        Show(m_state.groupFrames[g], PageRect(x, y, 211, h), group.name);
        for (int k = 0; k < n; ++k, ++row) {
            // Items past the last row keep -1 in m_rowOfItem, so Refresh leaves them out, though
            // their frame has its full height.
            if (row >= kRows || begin + k >= m_rowOfItem.size())
                continue;
            Show(m_state.labels[row], PageRect(x + 10, y + 22 + 29 * k, 120, 24), m_view->items[begin + k].label);
            Show(m_state.values[row], PageRect(x + 131, y + 19 + 29 * k, 65, 24), "---");
            m_rowOfItem[begin + k] = row;
        }
        y += h;
    }
}

// The left edge of the alarm area. Layout, LayoutAlarmGroups and RefreshAlarms all take it from
// here, so frames, rows and no-alarm texts stay aligned.
int CMainPageModel::AlarmColumnX() const
{
    return Narrow() ? 434 : m_width <= 1280 ? 690 : 720;
}

// The two arrangements number the control slots differently: the automatic one uses the alarm's
// index in the table, the fixed one a block of kFixedRows slots for each group. RefreshAlarms
// relies on the same numbering, so change both together.
void CMainPageModel::LayoutAlarmGroups(std::vector<std::string>* messages)
{
    int x = AlarmColumnX();
    const uint32_t groups = m_view->AlarmGroupBound();
    if (m_view->autoArrange == 1) {
        int y = 5;
        int remaining = m_height;
        for (uint32_t a = 0; a < groups; ++a) {
            const AlarmGroup& group = m_view->alarmGroups[a];
            uint32_t begin, end;
            CViewManager::GroupAlarms(group, &begin, &end);
            // The frame grows with its alarms up to 18 rows: 20 alarms still give a height of 568.
            const int n = (int)(end - begin) < 18 ? (int)(end - begin) : 18;
            const int h = 30 * n + 28;
            if (h > remaining) {
                x += 147;
                remaining = m_height;
                y = 5;
                if (x > m_width) {
                    messages->push_back(kTooNarrow);
                    continue;
                }
            }
            remaining -= h;
            Show(m_state.alarmFrames[a], PageRect(x, y, 146, h), group.name);
            // Every alarm gets its row, also beyond the frame's 18.
            for (uint32_t i = begin; i < end && i < kAlarmRows; ++i) {
                const int r = (int)(i - begin);
                Show(m_state.indicators[i], PageRect(x + 10, y + 22 + 30 * r, 15, 15), "");
                Show(m_state.alarmNames[i], PageRect(x + 26, y + 22 + 30 * r, 110, 25), m_view->alarms[i].name);
            }
            y += h;
        }
        return;
    }
    for (uint32_t g = 0; g < groups && g < kFixedGroups; ++g) {
        const AlarmGroup& group = m_view->alarmGroups[g];
        const int column = x + 147 * (int)g;
        // Such a group lists its active alarms only, so just the frame is placed here;
        // RefreshAlarms positions and shows the rows.
        if (group.mode == ALARM_MODE_PART) {
            Show(m_state.alarmFrames[g], PageRect(column, 5, 146, 53), group.name);
            continue;
        }
        uint32_t begin, end;
        CViewManager::GroupAlarms(group, &begin, &end);
        const int n = (int)(end - begin) < kFixedRows ? (int)(end - begin) : (int)kFixedRows;
        Show(m_state.alarmFrames[g], PageRect(column, 5, 146, 30 * n + 23), group.name);
        for (int r = 0; r < n; ++r) {
            // Row r of group g, in the block that RefreshAlarms addresses as base + r.
            const int slot = kFixedRows * (int)g + r;
            Show(m_state.indicators[slot], PageRect(column + 10, 5 + 22 + 30 * r, 15, 15), "");
            Show(m_state.alarmNames[slot], PageRect(column + 26, 5 + 22 + 30 * r, 110, 25), m_view->alarms[begin + r].name);
        }
    }
}

void CMainPageModel::LayoutPicture()
{
    const bool picture = m_view->pictureShown == 1;
    const bool rtc = m_view->rtcShown == 1;
    State& s = m_state;
    // A wide page without the picture ends in PICTURE_NONE even when the RTC is to be shown; only
    // narrow pages have a layout for the RTC alone.
    if (picture && !Narrow())
        s.pictureCase = PICTURE_WIDE;
    else if (Narrow() && rtc && !picture)
        s.pictureCase = PICTURE_NARROW_RTC_ONLY;
    else if (Narrow() && rtc && picture)
        s.pictureCase = PICTURE_NARROW_RTC;
    else if (Narrow() && !rtc && picture)
        s.pictureCase = PICTURE_NARROW_NO_RTC;
    else
        s.pictureCase = PICTURE_NONE;

    switch (s.pictureCase) {
    case PICTURE_WIDE:
        Show(s.rtcLabel, PageRect(260, 60, 120, 28), "");
        Show(s.rtcTime, PageRect(340, 56, 200, 25), "");
        Show(s.setRtc, PageRect(550, 55, 130, 30), "");
        Show(s.mainPicture, PageRect(263, 125, 422, 491), "");
        Show(s.battery, PageRect(435, 348, 120, 50), "");
        // Voltage, current and soc get no rectangle in this case, only the flag.
        s.valuesAtTemplate = true;
        s.voltage.shown = s.current.shown = true;
        break;
    case PICTURE_NARROW_RTC_ONLY:
        Show(s.rtcLabel, PageRect(10, 15, 120, 28), "");
        Show(s.rtcTime, PageRect(90, 11, 200, 25), "");
        Show(s.setRtc, PageRect(300, 10, 130, 30), "");
        break;
    case PICTURE_NARROW_RTC:
        Show(s.rtcLabel, PageRect(10, 60, 120, 28), "");
        Show(s.rtcTime, PageRect(90, 56, 200, 25), "");
        Show(s.setRtc, PageRect(300, 55, 130, 30), "");
        [[fallthrough]];  // the picture as without the RTC row
    case PICTURE_NARROW_NO_RTC:
        Show(s.mainPicture, PageRect(13, 125, 422, 491), "");
        Show(s.battery, PageRect(185, 348, 120, 50), "");
        Show(s.voltage, PageRect(200, 268, 100, 28), "");
        // Only the place is set; Refresh shows the percentage once it has its first reading.
        s.soc.rect = PageRect(190, 355, 100, 28);
        Show(s.current, PageRect(200, 444, 100, 28), "");
        break;
    default: break;
    }
}

// The raw number of the signal named by one arrow line, times the line's factor: raw 500 with
// factor 0.1 gives 50. A missing line, channel or signal, a type that is not numeric and the wrong
// signedness all give 0, so a caller cannot tell them from a true zero.
double CMainPageModel::PictureValue(int line, bool wantSigned) const
{
    if (!m_view || !m_engine || line < 0 || line >= CViewManager::kArrows)
        return 0.0;
    const ArrowLine& a = m_view->arrows[line];
    CChannelManager& m = *m_engine;
    const int k = signaltext::SignalInChannel(m, m.FindChannel(a.channel), a.signal);
    if (k < 0)
        return 0.0;
    const SignalRecord& s = m.signals[k];
    // Type and value are read under one hold of the lock, so they belong together.
    os::LockHolder hold(m.lock);
    if (!signaltext::IsNumeric(s.dataType) || signaltext::IsSigned(s.dataType) != wantSigned)
        return 0.0;
    return (double)signaltext::RawNumber(s) * a.factor;
}

// Moves the running light on by one arrow per call, so six calls with a steady direction make a
// full round. A current from -1 to 1 hides all the arrows.
void CMainPageModel::StepArrows(double current)
{
    State& s = m_state;
    const bool above = current > 1.0;
    const bool below = current < -1.0;
    if (!above && !below) {
        for (PageControl& a : s.arrows)
            a.shown = false;
        m_previousCurrent = current;
        return;
    }
    // m_previousCurrent keeps the value at which the direction began, since only its side of the
    // band matters: after 2.5, a current of 3.0 carries on, while -4.0 starts again at step 0.
    const bool wasSame = above ? m_previousCurrent > 1.0 : m_previousCurrent < -1.0;
    if (!wasSame || m_arrowStep >= 6)
        m_arrowStep = 0;
    if (!wasSame) {
        m_previousCurrent = current;
        // Places depend on the direction only, so they are set when it changes and not at every
        // step.
        for (int i = 0; i < kArrows; ++i) {
            s.arrows[i].rect = ArrowPlace(i, Narrow(), above);
            s.arrows[i].shown = true;
        }
    }
    const ArrowStep& step = kSteps[m_arrowStep];
    s.arrows[step.dim].image = step.dimImage;
    s.arrows[step.lit].image = step.litImage;
    ++m_arrowStep;
}

void CMainPageModel::Refresh()
{
    if (!m_view || !m_engine)
        return;
    State& s = m_state;
    const double soc = PictureValue(0, false);
    const double current = PictureValue(1, true);
    const double voltage = PictureValue(2, false);
    // The RTC line counts seconds in a UINT32 signal.
    double rtcSeconds = PictureValue(3, false);
    // The range is tested first because converting a double outside it to uint32_t is undefined; a
    // NaN fails the test too and gives 0.
    const uint32_t rtc = rtcSeconds > 0 && rtcSeconds < 4294967296.0 ? (uint32_t)rtcSeconds : 0;
    if (m_view->pictureShown == 1) {
        StepArrows(current);
        s.voltage.text = signaltext::Format("%.3fV", voltage);
        s.current.text = signaltext::Format("%.3fA", current);
        // The text, the battery width and the version change only with the reading, so an
        // unchanged socVersion means that nothing new has to be drawn.
        if (soc != m_lastSoc) {
            s.soc.text = signaltext::Format("%.1f%%", soc);
            s.soc.shown = true;
            // A state of charge far outside 0..100 % (a bad signal) must not overflow the width.
            const double width = std::fabs(soc * 1.1);
            // The bar is 1.1 pixels per percent, so 50 % gives 55. A NaN fails both comparisons
            // and gives 0.
            s.batteryWidth = width < 1e6 ? (int)width : (width >= 1e6 ? 1000000 : 0);
            ++s.socVersion;
            m_lastSoc = soc;
        }
        s.rtcTime.text = signaltext::TimeText(rtc);
    } else if (Narrow() && m_view->rtcShown == 1) {
        s.rtcTime.text = signaltext::TimeText(rtc);
    }
    // Items without a row are skipped, and a row whose text cannot be had keeps its last one.
    for (uint32_t k = 0; k < m_rowOfItem.size(); ++k) {
        const int row = m_rowOfItem[k];
        std::string text;
        if (row >= 0 && m_items.Text(k, &text))
            s.values[row].text = text;
    }
}

// Gives one flag per alarm of the group, in table order. An alarm is active when all the bits of
// its mask are set: mask 6 is met by raw 14 but not by raw 4. A mask of 0 is always met, even
// without a signal.
std::vector<bool> CMainPageModel::EvaluateAlarmGroup(int group) const
{
    std::vector<bool> active;
    if (!m_view || !m_engine || group < 0 || group >= CViewManager::kAlarmGroups)
        return active;
    uint32_t begin, end;
    CViewManager::GroupAlarms(m_view->alarmGroups[group], &begin, &end);
    CChannelManager& m = *m_engine;
    // One hold for the whole group, so its flags describe the same moment.
    os::LockHolder hold(m.lock);
    for (uint32_t i = begin; i < end; ++i) {
        const AlarmItem& alarm = m_view->alarms[i];
        const int signal = i < m_alarmSignal.size() ? m_alarmSignal[i] : -1;
        const uint32_t raw = signal >= 0 ? signaltext::RawBits(m.signals[signal]) : 0;
        active.push_back((raw & alarm.mask) == alarm.mask);
    }
    return active;
}

void CMainPageModel::RefreshAlarms()
{
    if (!m_view || !m_engine)
        return;
    State& s = m_state;
    const uint32_t groups = m_view->AlarmGroupBound();
    if (m_view->autoArrange == 1) {
        for (uint32_t a = 0; a < groups; ++a) {
            uint32_t begin, end;
            CViewManager::GroupAlarms(m_view->alarmGroups[a], &begin, &end);
            std::vector<bool> active = EvaluateAlarmGroup((int)a);
            // Slots follow the alarm's index in the table, while active counts from the group's
            // first alarm.
            for (uint32_t i = begin; i < end && i < kAlarmRows; ++i)
                s.indicators[i].image = active[i - begin] ? IMAGE_RED : IMAGE_GREEN;
            m_previousActive[a] = active;
        }
        return;
    }
    const int x = AlarmColumnX();
    for (uint32_t g = 0; g < groups && g < kFixedGroups; ++g) {
        const AlarmGroup& group = m_view->alarmGroups[g];
        uint32_t begin, end;
        CViewManager::GroupAlarms(group, &begin, &end);
        std::vector<bool> active = EvaluateAlarmGroup((int)g);
        const int column = x + 147 * (int)g;
        const int base = kFixedRows * (int)g;
        // Every row has a fixed alarm here, so only the light's picture changes.
        if (group.mode != ALARM_MODE_PART) {
            for (uint32_t r = 0; r < active.size() && r < kFixedRows; ++r)
                s.indicators[base + r].image = active[r] ? IMAGE_RED : IMAGE_GREEN;
            m_previousActive[g] = active;
            continue;
        }
        // From here on the active alarms are packed into the top rows of the group: if only its
        // alarms 2 and 5 are active, they take rows 0 and 1.
        int count = 0;
        for (bool on : active)
            count += on;
        // Without the cap, base + i would run into the slots of the next group.
        if (count > kFixedRows)
            count = kFixedRows;
        const int previous = m_previousCount[g];
        s.noAlarm[g].shown = count == 0;
        // The frame follows the number of rows: 2 alarms give a height of 88, and none gives 58,
        // which leaves space for the no-alarm text.
        if (count != previous) {
            s.alarmFrames[g].rect = PageRect(column, 5, 146, count == 0 ? 58 : count * 30 + 28);
            // At most one of the two loops runs: going from 1 to 3 shows rows 1 and 2, going back
            // hides them.
            for (int i = previous; i < count; ++i)
                s.indicators[base + i].shown = s.alarmNames[base + i].shown = true;
            for (int i = count; i < previous; ++i)
                s.indicators[base + i].shown = s.alarmNames[base + i].shown = false;
        }
        for (int i = 0; i < count; ++i) {
            PageControl& light = s.indicators[base + i];
            light.rect = PageRect(column + 10, 5 + 22 + 30 * i, 15, 15);
            light.text.clear();
            light.image = IMAGE_RED;
        }
        // The flags are compared, not the count, because one alarm may clear just as another
        // comes; the count then stays the same but the names must change.
        if (active != m_previousActive[g]) {
            int k = 0;
            for (uint32_t i = 0; i < active.size() && k < kFixedRows; ++i) {
                if (!active[i])
                    continue;
                PageControl& name = s.alarmNames[base + k];
                name.text = m_view->alarms[begin + i].name;
                name.rect = PageRect(column + 26, 5 + 22 + 30 * k, 110, 25);
                ++k;
            }
        }
        // Both are stored last, since the steps above compare with the values of the previous
        // call.
        m_previousActive[g] = active;
        m_previousCount[g] = count;
    }
}
