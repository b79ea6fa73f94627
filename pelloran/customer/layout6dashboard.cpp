/*
 * Reads the dashboard's signals into a record and turns the raw integers into pointer angles, a
 * bar width and captions. Only the two Read functions use the engine; the others depend on their
 * arguments alone, so a page reads first and converts afterwards. The three scale functions set
 * their output only when they return true, and a caller must test the result before using it.
 */
#include "pelloran/customer/layout6dashboard.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "pelloran/common/localtime.h"
#include "pelloran/engine/commonfunc.h"

void Layout6Dashboard::ReadPower(CChannelManager* engine, Layout6Readings& r)
{
    // The record's own fields go to the getters, so one that a getter leaves alone keeps its
    // previous reading.
    theCommonFunc.GetUnsigned(engine, "总压", r.voltage);
    theCommonFunc.GetSigned(engine, "电流值", r.current);
}

void Layout6Dashboard::ReadStatus(CChannelManager* engine, Layout6Readings& r)
{
    theCommonFunc.GetUnsigned(engine, "电池组SOX", r.soc);
    theCommonFunc.GetUnsigned(engine, "AbsoluteTime", r.clock);
    theCommonFunc.GetUnsigned(engine, "电池报警1", r.alarms[0]);
    theCommonFunc.GetUnsigned(engine, "电池报警2", r.alarms[1]);
    theCommonFunc.GetUnsigned(engine, "电池报警3", r.alarms[2]);
}

// The angles and the width are the exact quotients of the scales, truncated: in floating point a value on
// a step (450000 mV) could land a hair below it and lose a degree.
bool Layout6Dashboard::VoltageAngle(uint32_t voltage, int& angle)
{
    if (voltage >= 900000)
        return false;
    // One degree is 5000 mV: 450000 gives exactly 90, and the largest accepted value, 899999,
    // gives 179.
    angle = (int)(voltage / 5000);
    return true;
}

bool Layout6Dashboard::CurrentAngle(int32_t current, int& angle)
{
    if (current < -300000 || current > 300000)
        return false;
    // Adding 300000 first makes the dividend non-negative, so truncation rounds the same way on
    // both sides of zero. -150000 gives 150000 * 3 / 10000 = 45.
    angle = (int)(((int64_t)current + 300000) * 3 / 10000);
    return true;
}

bool Layout6Dashboard::BarWidth(uint32_t soc, int& width)
{
    if (soc > 1000)
        return false;
    // Multiplied before dividing to keep the precision: 455 gives 95550 / 1000 = 95 pixels. The
    // limit of 1000 keeps the product far from overflow.
    width = (int)(soc * kBarWidth / 1000);
    return true;
}

std::string Layout6Dashboard::VoltageText(uint32_t voltage, bool english)
{
    char text[64];
    snprintf(text, sizeof text, english ? "Voltage：%.3fV" : "总电压：%.3fV", voltage * 0.001);
    return text;
}

std::string Layout6Dashboard::CurrentText(int32_t current, bool english)
{
    char text[64];
    snprintf(text, sizeof text, english ? "Current：%.3fA" : "总电流：%.3fA", current * 0.001);
    return text;
}

std::string Layout6Dashboard::SocText(uint32_t soc)
{
    char text[64];
    snprintf(text, sizeof text, "SOC：%.1f%%", soc * 0.1);
    return text;
}

std::string Layout6Dashboard::ClockText(uint32_t clock)
{
    struct tm local;
#ifdef _WIN32
    // The C runtime's plain localtime stops at 2038; the clock runs to 2106.
    const __time64_t moment = clock;
    // A null result means the moment could not be converted. The structure is copied because the
    // runtime reuses its buffer on the next call.
    if (const struct tm* converted = _localtime64(&moment))
        local = *converted;
    else {
        memset(&local, 0, sizeof local);  // the date of zeros
        // The year and month offsets cancel the 1900 and the 1 added below, so the text reads
        // 0000/00/00 00:00:00.
        local.tm_year = -1900;
        local.tm_mon = -1;
    }
#else
    LocalTimeOf((time_t)clock, &local);
#endif
    char text[64];
    snprintf(text, sizeof text, "RTC：%04d/%02d/%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
             local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

bool Layout6Dashboard::Alarmed(const Layout6Readings& r)
{
    return r.alarms[0] != 0 || r.alarms[1] != 0 || r.alarms[2] != 0;
}
