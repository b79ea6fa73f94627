/*
 * Turns a tool-bar mask into a list of buttons by walking the bits upwards over a constant table
 * whose row number is the bit number. Layout decides which buttons show, and the position query
 * searches its result, so the two agree. The command and icon lookups go straight to the table and
 * give 0 for a bit outside it. Nothing is kept between calls.
 */
#include "pelloran/devicewindow/toolbuttons.h"

#include "pelloran/devicewindow/devicewindowres.h"

namespace {

struct ButtonRow {
    uint16_t command;
    uint16_t icon;
    const char* chinese;
    const char* english;
};

// Moving a row changes what existing masks show and must go with the bit constants of the header.
const ButtonRow kButtonRows[CToolButtons::kButtons] = {
    {ID_TOOL_OBTAIN_STATE, IDI_TOOL_OBTAIN_STATE, "获取状态", "     ObtainState"},
    {ID_TOOL_START_EDITING, IDI_TOOL_START_EDITING, "启动编辑", "    StartEditing"},
    {ID_TOOL_QUERY_ALARM, IDI_TOOL_QUERY_ALARM, "报警查询", "    QueryAlarm"},
    {ID_TOOL_RELAY_CONTROL, IDI_TOOL_RELAY_CONTROL, "    继电器控制", "      RelayControl"},
    {ID_TOOL_PAGE_PASSWORD, IDI_TOOL_PAGE_PASSWORD, "     页面密码设置", "     SetPagePassd"},
    {ID_TOOL_CHART, IDI_TOOL_CHART, "图表", "Chart"},
    {ID_TOOL_DCS, IDI_TOOL_DCS, "DCS工装", "DCSTool"},
    {ID_TOOL_BARCODE, IDI_TOOL_BARCODE, "      条码信息设置", "      BarCodeSet"},
    {ID_TOOL_SIMULATE_MASTER, IDI_TOOL_SIMULATE_MASTER, "      停止模拟主控", "      StopSimu"},
    {ID_TOOL_TRIGGER_SAVE, IDI_TOOL_SAVE, "    保存数据", "    SaveData"},
    {ID_TOOL_DTU_RESET, IDI_TOOL_DTU_RESET, "复位", "Reset"},
    {ID_TOOL_SAVE_CELL_INFO, IDI_TOOL_SAVE, "      保存单体信息", "      SaveCellInfo"},
    {ID_TOOL_VIEW_SPEED, IDI_TOOL_VIEW_SPEED, "      查看实时车速", "      ViewSpeed"},
};

// With all thirteen buttons shown the alarm query's English text has one leading blank less.
const char kQueryAlarmAllButtons[] = "   QueryAlarm";

}  // namespace

int CToolButtons::CountBits(uint16_t mask)
{
    int n = 0;
    // Bits 13 to 15 are ignored: 0xE001 counts as 1.
    for (int bit = 0; bit < kButtons; ++bit)
        if (mask & (1u << bit))
            ++n;
    return n;
}

std::vector<ToolButton> CToolButtons::Layout(uint16_t mask, bool english)
{
    // Mask 0x0001 therefore shows all thirteen buttons, while 0x0003 shows two.
    const bool all = CountBits(mask) < 2;
    std::vector<ToolButton> buttons;
    for (int bit = 0; bit < kButtons; ++bit) {
        if (!all && !(mask & (1u << bit)))
            continue;
        const ButtonRow& row = kButtonRows[bit];
        ToolButton b;
        b.Bit = (uint8_t)bit;
        // The number of buttons already placed: mask 0x0105 puts bits 0, 2 and 8 at positions 0, 1
        // and 2.
        b.Position = (uint8_t)buttons.size();
        b.CommandId = row.command;
        b.IconId = row.icon;
        b.Text = english ? (all && bit == 2 ? kQueryAlarmAllButtons : row.english) : row.chinese;
        buttons.push_back(b);
    }
    return buttons;
}

int CToolButtons::PositionOf(uint16_t mask, int bit)
{
    // The language affects only the texts, so either value would give the same positions.
    for (const ToolButton& b : Layout(mask, false))
        if (b.Bit == bit)
            return b.Position;
    return -1;
}

uint16_t CToolButtons::CommandOf(int bit)
{
    return bit >= 0 && bit < kButtons ? kButtonRows[bit].command : 0;
}

uint16_t CToolButtons::IconOf(int bit)
{
    return bit >= 0 && bit < kButtons ? kButtonRows[bit].icon : 0;
}
