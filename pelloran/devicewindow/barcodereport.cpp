/*
 * Reads two channels of the engine's table, found by their GBK names: one tells whether the
 * device's clock runs, the other carries the production data. Both methods hold the engine's lock
 * for their whole walk, pick signals by comparing name fields, and set the channel's sendEnable as
 * they go. Nothing is kept between calls, so each result reflects the values the table holds at
 * that moment.
 */
#include "pelloran/devicewindow/barcodereport.h"

#include <cstdio>

#include "pelloran/engine/channelmanager.h"

namespace {

const char kStatus[] = "\xCC\xF5\xD0\xCE\xC2\xEB\xD0\xC5\xCF\xA2\xD7\xB4\xCC\xAC";  // 条形码信息状态
const char kClock[] = "RTC\xCA\xB1\xBC\xE4";                                       // RTC时间
const char kYear[] = "S_\xC9\xFA\xB2\xFA\xC8\xD5\xC6\xDA-\xC4\xEA";                 // S_生产日期-年
const char kMonth[] = "S_\xC9\xFA\xB2\xFA\xC8\xD5\xC6\xDA-\xD4\xC2";                // S_生产日期-月
const char kDay[] = "S_\xC9\xFA\xB2\xFA\xC8\xD5\xC6\xDA-\xC8\xD5";                  // S_生产日期-日
const char kSerial[] = "S_\xC1\xF7\xCB\xAE\xBA\xC5";                               // S_流水号
const char kBattery[] = "S_\xB5\xE7\xB3\xD8\xB1\xE0\xBA\xC5";                       // S_电池编号
const char kSupplier[] = "S_\xB9\xA9\xD3\xA6\xC9\xCC\xB4\xFA\xC2\xEB";             // S_供应商代码

bool Named(const SignalRecord& s, const char* name)
{
    return NameFieldEquals(s.name, sizeof s.name, name);
}

// Both bit bounds belong to the field: bits 0 to 87 give (87 - 0 + 1) / 8 = 11 bytes. The text
// ends at the first NUL or after n bytes, so a completely filled field needs no terminator.
std::string Bytes(CChannelManager& engine, const SignalRecord& s)
{
    // The bounds are subtracted as unsigned numbers, so an inverted range could wrap to a huge
    // length.
    if (s.lastBit < s.firstBit)
        return std::string();
    const uint32_t n = (s.lastBit - s.firstBit + 1) / 8;
    const uint8_t* bytes = engine.SignalData(s, n);
    std::string text;
    for (uint32_t i = 0; bytes && i < n && bytes[i]; ++i)
        text += (char)bytes[i];
    return text;
}

}  // namespace

CBarCodeReport::Link CBarCodeReport::ReadLink(CChannelManager& engine)
{
    os::LockHolder hold(engine.lock);
    uint32_t absolute = 0, ms = 0;
    for (uint32_t i = 0; engine.channels && i < engine.channelCount; ++i) {
        ChannelRecord& c = engine.channels[i];
        if (!NameFieldEquals(c.name, sizeof c.name, kClock))
            continue;
        // Set before the signal range is looked up, so the request is on even when the range
        // cannot be had.
        c.sendEnable = 1;
        uint32_t first, count;
        if (!engine.GetSignalRange(i, &first, &count))
            continue;
        for (uint32_t k = first; k < first + count; ++k) {
            if (Named(engine.signals[k], "AbsoluteTime"))
                absolute = engine.signals[k].value;
            else if (Named(engine.signals[k], "SystemMs"))
                ms = engine.signals[k].value;
        }
    }
    if (absolute != 0)
        return kLinked;
    return ms == 0 ? kUnlinked : kUnchanged;
}

BarCodeReport CBarCodeReport::Read(CChannelManager& engine)
{
    BarCodeReport report;
    os::LockHolder hold(engine.lock);
    const int channel = engine.FindChannel(kStatus);
    uint32_t first, count;
    if (channel < 0 || !engine.GetSignalRange((uint32_t)channel, &first, &count))
        return report;
    report.Found = true;
    engine.channels[channel].sendEnable = 1;
    unsigned year = 0, month = 0;
    for (uint32_t k = first; k < first + count; ++k) {
        const SignalRecord& s = engine.signals[k];
        if (Named(s, kYear)) {
            year = s.value & 0xFFFF;
        } else if (Named(s, kMonth)) {
            month = s.value & 0xFF;
        } else if (Named(s, kDay)) {
            char date[32];
            // The date is built from the year and month met so far, so their signals must stand
            // before the day in the channel. Values 2024, 3 and 7 give "2024-03-07".
            snprintf(date, sizeof date, "%04u-%02u-%02u", year, month, s.value & 0xFF);
            report.Date = date;
        } else if (Named(s, kSerial)) {
            report.HasSerial = true;
            report.Serial = (int32_t)(s.value & 0xFFFF);
        } else if (Named(s, kBattery)) {
            report.Battery = Bytes(engine, s);
        } else if (Named(s, kSupplier)) {
            report.Supplier = Bytes(engine, s);
        }
    }
    return report;
}
