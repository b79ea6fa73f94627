#pragma once
// CMainPageModel: what the main page (CServerViewTab2) shows, without its window. It lays out the view
// groups (8 frames, 40 label and value rows), the alarm groups (20 frames, 80 indicator and name rows, 4
// no-alarm texts), the picture area and the RTC row from the page's CViewManager, and keeps them up to
// date: Refresh on the page's timer 5 (item values, picture values, flow arrows, RTC time), RefreshAlarms on
// timer 6. The result is the wanted State of every control; the window applies what changed. Nothing is
// placed beyond the pools: groups beyond 8 or items beyond 40, alarm positions beyond 80 and fixed alarm
// groups beyond 4 are not shown. GUI thread; the table is read under the engine's lock per value.
#include <cstdint>
#include <string>
#include <vector>

#include "pelloran/engine/channelmanager.h"
#include "pelloran/pages/pagerect.h"
#include "pelloran/pages/viewitemreader.h"
#include "pelloran/pages/viewmanager.h"

// One control's wanted look.
struct PageControl {
    PageRect rect;
    bool shown = false;
    std::string text;
    int image = 0;  // pictures of indicators and arrows (CMainPageModel::Image)
};

class CMainPageModel {
public:
    enum { kGroupFrames = 8, kRows = 40, kAlarmFrames = 20, kAlarmRows = 80, kNoAlarm = 4, kArrows = 6,
           kFixedGroups = 4, kFixedRows = 20 };
    enum Image { IMAGE_NONE, IMAGE_GREEN, IMAGE_RED, IMAGE_ARROW_RIGHT, IMAGE_ARROW_UP, IMAGE_ARROW_LEFT,
                 IMAGE_ARROW_DOWN, IMAGE_ARROW_CLS_1, IMAGE_ARROW_CLS_2 };
    // Picture area and RTC row cases, tested in this order.
    enum PictureCase { PICTURE_WIDE, PICTURE_NARROW_RTC_ONLY, PICTURE_NARROW_RTC, PICTURE_NARROW_NO_RTC, PICTURE_NONE };

    struct State {
        PageControl groupFrames[kGroupFrames];
        PageControl labels[kRows];
        PageControl values[kRows];
        PageControl alarmFrames[kAlarmFrames];
        PageControl alarmNames[kAlarmRows];
        PageControl indicators[kAlarmRows];
        PageControl noAlarm[kNoAlarm];
        PageControl arrows[kArrows];
        PictureCase pictureCase = PICTURE_NONE;
        PageControl rtcLabel, rtcTime, setRtc;
        PageControl mainPicture, battery;
        // Voltage, state of charge and current; `atTemplate` keeps the template's places (wide page).
        PageControl voltage, soc, current;
        bool valuesAtTemplate = false;
        int batteryWidth = 0;
        uint32_t socVersion = 0;  // counts the state-of-charge changes (each redraws the battery)
    };

    static const char* ImagePath(int image);

    void Init(CViewManager* view, CChannelManager* engine, int width, int height);
    bool Narrow() const { return m_width <= 1024; }

    // Lays everything out; each group that does not fit adds "屏幕不够宽了" to `messages`.
    void Layout(std::vector<std::string>* messages);
    // Timer 5 pass.
    void Refresh();
    // Timer 6 pass.
    void RefreshAlarms();

    const State& GetState() const { return m_state; }
    // The value row of an item, -1 when the item has none.
    int RowOfItem(uint32_t item) const { return item < m_rowOfItem.size() ? m_rowOfItem[item] : -1; }

    // Arrow places for a current above 1.0 (positive) or below -1.0.
    static PageRect ArrowPlace(int arrow, bool narrow, bool positive);
    // The raw value of an arrow line's signal x the line's factor; 0 when missing or of the other kind.
    double PictureValue(int line, bool wantSigned) const;
    // Alarm evaluation: active flags of a group's alarms (by the last signal of each source's name).
    std::vector<bool> EvaluateAlarmGroup(int group) const;

private:
    void LayoutViewGroups(std::vector<std::string>* messages);
    void LayoutAlarmGroups(std::vector<std::string>* messages);
    void LayoutPicture();
    void StepArrows(double current);
    int AlarmColumnX() const;

    CViewManager* m_view = nullptr;
    CChannelManager* m_engine = nullptr;
    CViewItemReader m_items;
    int m_width = 0;
    int m_height = 0;
    State m_state;
    std::vector<int> m_rowOfItem;
    double m_lastSoc = 0.0001;
    double m_previousCurrent = 0;
    uint8_t m_arrowStep = 0;
    std::vector<int> m_alarmSignal;  // per alarm: the last signal of its source's name, -1 for none
    std::vector<std::vector<bool>> m_previousActive;
    std::vector<int> m_previousCount;
};
