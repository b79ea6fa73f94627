#pragma once
// CControlPageModel: a control page (CServerViewTab3) without its window. One control configuration
// ("ControlConfig_%d.txt", CControlManager) in up to 10 groups of name/value rows (108 boxes in all), each
// with an update and a set button. While a group follows the device its boxes show, once a second, the
// device's values from the group's status channel (the source of a link row whose target is the group's
// data channel). The update button freezes the group once a fresh, complete report came (the detection,
// at most 10 s); the set button checks every box, asks the group's confirmation (recorded in "Info.log"),
// switches the enable channel on with the enable value, writes the boxes into the data channel and sends
// it; the result check then compares each written item with the device's report until all match ("设置
// 成功") or the sixteenth second ("设置不成功").
//
// The window hands the boxes' texts in before a set and shows BoxText after a refresh; the captions are
// the group's state. Messages go through PageMessage with the page as owner. GUI thread, from the page's
// button commands and timers 0 (every second: Refresh, then CheckSetResult) and 1 (the detection, while
// it runs); the table is read and written under the engine's lock.
#include <cstdint>
#include <string>
#include <vector>

#include "pelloran/engine/channelmanager.h"
#include "pelloran/pages/pagerect.h"

class CControlManager;

class CControlPageModel {
public:
    enum { kGroups = 10, kBoxes = 108, kDetectionTicks = 10, kSetTicks = 15 };
    enum UpdateState { FOLLOWING, DETECTING, FROZEN };

    struct Group {
        bool placed = false;
        PageRect frame;
        PageRect update;
        PageRect set;
        uint32_t updateFlag = 1;  // non-zero: the boxes follow the device
        UpdateState update_ = FOLLOWING;
        bool setting = false;     // a set waits for its read-back (the set-pending marker)
        uint32_t setTicks = 0;
    };
    struct Box {
        bool placed = false;
        PageRect label;
        PageRect value;
        std::string name;
    };

    void Init(CControlManager* config, CChannelManager* engine, void* owner, bool english);
    // Each group that does not fit adds "控制页面宽度不够，放不下了" to `messages`.
    void Layout(int width, int height, std::vector<std::string>* messages);

    const Group& GroupAt(int g) const { return m_groups[g]; }
    const Box& BoxAt(int k) const { return m_boxes[k]; }
    int GroupCount() const;
    // The group's two captions in the page's language.
    std::string UpdateCaption(int g) const;
    std::string SetCaption(int g) const;

    // The boxes' texts: the window puts what the operator typed, the refresh what the device reports.
    std::string& BoxText(int k) { return m_texts[k]; }
    const std::string& BoxText(int k) const { return m_texts[k]; }

    // Timer 0.
    void Refresh();
    void CheckSetResult();
    // The update button; true when the detection timer (1, every 1000 ms) is to start.
    bool OnGroupRead(int g);
    // Timer 1; true when the detection ended (the timer stops).
    bool OnDetectionTick();
    bool Detecting() const { return m_detecting; }
    // The set button.
    void SetParameters(int g);

    int LastAnswer() const { return m_lastAnswer; }
    // The status channel of a group: the source of the first link row whose target is its data channel.
    bool FindStatusChannel(int g, std::string* name) const;
    // The confirmation question of a group's text: "\r\n" (four characters) a line break, "-" a ",".
    static std::string Question(const char* text);

private:
    void Message(const std::string& chinese, const std::string& english);
    std::string Pick(const char* chinese, const char* english) const { return m_english ? english : chinese; }
    void SwitchOff(int g);
    void CopyStatusToDataChannel(int g, int data);
    void WriteGroupValues(int g, int data);
    bool CheckBoxes(int g, int data);
    int Matches(int g) const;
    int ItemEnd(int g) const;  // one past the group's last item, bounded by the boxes

    CControlManager* m_config = nullptr;
    CChannelManager* m_engine = nullptr;
    void* m_owner = nullptr;
    bool m_english = false;
    Group m_groups[kGroups];
    Box m_boxes[kBoxes];
    std::string m_texts[kBoxes];
    bool m_detecting = false;
    int m_detectingGroup = 0;
    std::string m_watched;
    uint32_t m_detectionTicks = 0;
    int m_lastAnswer = 0;
};
