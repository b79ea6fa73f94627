/*
 * Supplies labels and value texts for the tab pages, reading each signal by name at the moment its
 * text is asked for. Nothing is stored between calls, so each refresh shows current values and a
 * language change takes effect on the next call. Labels and texts of the statistics page are
 * matched by index only, while cells and points derive both signal name and label from k.
 */
#include "pelloran/customer/layout6tabvalues.h"

#include <cstdio>

#include "pelloran/engine/commonfunc.h"

namespace {

// The row order must match the indices that StatisticsTexts fills; a row moved here alone would
// put a label beside another field's value.
const char* const kStatisticsLabels[kLayout6StatFields][2] = {
    {"最高压单体编号：", "MaxCellVolNo:"}, {"最高压单体(mv)：", "MaxCellVol:"}, {"最低压单体编号：", "MinCellVolNo:"},
    {"最低压单体(mv)：", "MinCellVol:"},   {"压差(mv)：", "DiffCellVol:"},      {"最高温点编号：", "MaxTempNo:"},
    {"最高温度(℃)：", "MaxTemp:"},        {"最低温点编号：", "MinTempNo:"},     {"最低温度(℃)：", "MinTemp:"},
    {"温差(℃)：", "DiffTemp:"},           {"总负继电器：", "NegativeRelay:"},   {"加热继电器：", "HeatRelay:"},
    {"维护报警：", "SafedAlarm:"},         {"一级报警：", "FirstlyAlarm:"},      {"二级报警：", "SecondaryAlarm:"},
};

std::string Decimal(long long v)
{
    char text[24];
    snprintf(text, sizeof text, "%lld", v);
    return text;
}

std::string Hex8(uint32_t v)
{
    char text[16];
    // Padded to eight digits so that each bit keeps its place in the text: 0x1F shows as 0000001F.
    snprintf(text, sizeof text, "%08X", (unsigned)v);
    return text;
}

uint32_t Unsigned(CChannelManager* engine, const char* name)
{
    // Starts at 0, so a signal the getter leaves alone is shown as 0.
    uint32_t v = 0;
    theCommonFunc.GetUnsigned(engine, name, v);
    return v;
}

int32_t Signed(CChannelManager* engine, const char* name)
{
    int32_t v = 0;
    theCommonFunc.GetSigned(engine, name, v);
    return v;
}

}  // namespace

const char* Layout6TabValues::StatisticsLabel(int i, bool english)
{
    return i >= 0 && i < kLayout6StatFields ? kStatisticsLabels[i][english ? 1 : 0] : "";
}

// The array parameter is only a pointer: the caller must provide room for all kLayout6StatFields
// strings.
void Layout6TabValues::StatisticsTexts(CChannelManager* engine, bool english, std::string texts[kLayout6StatFields])
{
    // These four are read once and reused, so the differences below agree with the highest and
    // lowest values shown beside them.
    const uint32_t hv = Unsigned(engine, "最高单体值");
    const uint32_t lv = Unsigned(engine, "最低单体值");
    const int32_t ht = Signed(engine, "最高温度");
    const int32_t lt = Signed(engine, "最低温度");
    const char* open = english ? "Break" : "断开";
    const char* closed = english ? "Close" : "闭合";
    texts[0] = Decimal(Unsigned(engine, "最高电压单体"));
    texts[1] = Decimal(hv);
    texts[2] = Decimal(Unsigned(engine, "最低电压单体"));
    texts[3] = Decimal(lv);
    // With 3300 and 3310 the unsigned difference wraps to 4294967286, which the cast turns into
    // -10.
    texts[4] = Decimal((int32_t)(hv - lv));  // a lowest value above the highest shows negative
    texts[5] = Decimal(Unsigned(engine, "最高温度点"));
    texts[6] = Decimal(ht);
    texts[7] = Decimal(Unsigned(engine, "最低温度点"));
    texts[8] = Decimal(lt);
    // Subtracted as unsigned because signed overflow is undefined for extreme inputs; ordinary
    // values come out right, as -5 and -12 give 7.
    texts[9] = Decimal((int32_t)((uint32_t)ht - (uint32_t)lt));
    // Any nonzero relay value counts as closed.
    texts[10] = Unsigned(engine, "S_继电器1") ? closed : open;
    texts[11] = Unsigned(engine, "S_继电器2") ? closed : open;
    // Field 12 is labelled 维护报警 and takes the third alarm word; the first and second words follow
    // in fields 13 and 14.
    texts[12] = Hex8(Unsigned(engine, "电池报警3"));
    texts[13] = Hex8(Unsigned(engine, "电池报警1"));
    texts[14] = Hex8(Unsigned(engine, "电池报警2"));
}

std::string Layout6TabValues::CellName(int k)
{
    char name[32];
    snprintf(name, sizeof name, "上报电压%d", k);
    return name;
}

std::string Layout6TabValues::CellLabel(int k, bool english)
{
    char text[32];
    // The k + 1 belongs to the label alone; the same shift in CellName would put each value beside
    // its neighbour's label.
    snprintf(text, sizeof text, english ? "CellVoltage%d:" : "单体电压%d：", k + 1);
    return text;
}

std::string Layout6TabValues::CellText(CChannelManager* engine, int k)
{
    char text[16];
    // The temporary name lives until the end of the full expression, so the pointer stays valid
    // during the read.
    snprintf(text, sizeof text, "%u", (unsigned)Unsigned(engine, CellName(k).c_str()));
    return text;
}

std::string Layout6TabValues::PointName(int k)
{
    char name[32];
    snprintf(name, sizeof name, "上报温度%d", k);
    return name;
}

std::string Layout6TabValues::PointLabel(int k, bool english)
{
    char text[32];
    snprintf(text, sizeof text, english ? "Temp%d:" : "温度点%d：", k + 1);
    return text;
}

std::string Layout6TabValues::PointText(CChannelManager* engine, int k)
{
    char text[16];
    // Read as signed, since a temperature below zero would otherwise print as a huge positive
    // number.
    snprintf(text, sizeof text, "%d", (int)Signed(engine, PointName(k).c_str()));
    return text;
}
