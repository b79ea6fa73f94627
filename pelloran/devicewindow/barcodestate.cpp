/*
 * Turns a scanned code into production data, writes it into the control channel's signals, and
 * then judges whether the device reports the same data back. Both parsers fill the shared fields
 * and end in Send, which starts a wait by setting Waiting and clearing Checks. CheckBarCodeEcho is
 * then called repeatedly and compares the status channel with the control channel by signal
 * position, not by name. A full match or the sixth failure ends the wait and switches the control
 * channel off. Send and the check hold the engine's lock while they touch the table.
 */
#include "pelloran/devicewindow/barcodestate.h"

#include <cstring>

#include "pelloran/engine/channelmanager.h"

namespace {

const char kControl[] = "\xCC\xF5\xD0\xCE\xC2\xEB\xD0\xC5\xCF\xA2\xBF\xD8\xD6\xC6";  // 条形码信息控制
const char kStatus[] = "\xCC\xF5\xD0\xCE\xC2\xEB\xD0\xC5\xCF\xA2\xD7\xB4\xCC\xAC";   // 条形码信息状态
const char kSystemTime[] = "\xCF\xB5\xCD\xB3\xCA\xB1\xBC\xE4\xBF\xD8\xD6\xC6";     // 系统时间控制
const char kClock[] = "RTC\xCA\xB1\xBC\xE4";                                        // RTC时间
const char kYear[] = "C_\xC9\xFA\xB2\xFA\xC8\xD5\xC6\xDA-\xC4\xEA";                  // C_生产日期-年
const char kMonth[] = "C_\xC9\xFA\xB2\xFA\xC8\xD5\xC6\xDA-\xD4\xC2";                 // C_生产日期-月
const char kDay[] = "C_\xC9\xFA\xB2\xFA\xC8\xD5\xC6\xDA-\xC8\xD5";                   // C_生产日期-日
const char kSerial[] = "C_\xC1\xF7\xCB\xAE\xBA\xC5";                                // C_流水号
const char kBattery[] = "C_\xB5\xE7\xB3\xD8\xB1\xE0\xBA\xC5";                        // C_电池编号
const char kSupplier[] = "C_\xB9\xA9\xD3\xA6\xC9\xCC\xB4\xFA\xC2\xEB";              // C_供应商代码

bool Named(const char* field, size_t size, const char* name)
{
    return NameFieldEquals(field, size, name);
}

int MonthOf(char c)
{
    if (c >= '1' && c <= '@')
        return c - '0';
    if (c >= 'A' && c <= 'C')
        return c - 'A' + 10;
    return 0;
}

// Writes at most the n bytes the signal's bit range covers. Longer text is cut and then has no
// terminator in the field.
void StoreText(CChannelManager& engine, SignalRecord& s, const std::string& text)
{
    if (s.lastBit < s.firstBit)
        return;
    const uint32_t n = (s.lastBit - s.firstBit + 1) / 8;
    uint8_t* bytes = engine.SignalData(s, n);
    if (!bytes)
        return;
    // Clearing first removes the tail of an earlier, longer text, which would otherwise be sent
    // and compared along with the new one.
    memset(bytes, 0, n);
    memcpy(bytes, text.data(), text.size() < n ? text.size() : n);
}

}  // namespace

int CBarCodeState::CharValue(char c)
{
    if (c >= '1' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'H')
        return c - 'A' + 10;
    if (c == 'I')
        return 17;
    if (c >= 'J' && c <= 'N')
        return c - 'J' + 18;
    if (c == 'O')
        return 22;
    if (c == 'P' || c == 'Q')
        return 23;
    if (c >= 'R' && c <= 'Y')
        return c - 'R' + 24;
    return -1;
}

// Positions count from 0: 1 to 16 battery number, 17 to 23 supplier, 24 year, 25 month, 26 day, 27
// to 29 serial. The exact length test comes first because the fixed indexes below rely on it.
bool CBarCodeState::SendMaterialCode(CChannelManager& engine, const std::string& code)
{
    if (code.size() != kMaterialCodeLength)
        return false;
    // A date character without a value then leaves 0 here, not the date of the previous scan.
    Year = Month = Day = 0;
    const char h = code[27];
    if (code[28] >= '0' && code[28] <= '9' && code[29] >= '0' && code[29] <= '9') {
        int hundreds = -1;
        if (h < 'A')
            hundreds = h - '0';
        else if (h <= 'Y')
            hundreds = CharValue(h);
        // The first serial character may be a letter, which carries the hundreds past 9: "A05"
        // gives 10 * 100 + 0 + 5 = 1005, while "205" gives 205.
        if (hundreds >= 0 || h < 'A')
            Serial = (uint32_t)(hundreds * 100 + (code[28] - '0') * 10 + (code[29] - '0'));
    }
    if (CharValue(code[26]) >= 0)
        Day = (uint16_t)CharValue(code[26]);
    Month = (uint16_t)MonthOf(code[25]);
    // The year character counts from 2000 in this code: "P" is 23 and gives 2023.
    if (CharValue(code[24]) >= 0)
        Year = (uint16_t)(2000 + CharValue(code[24]));
    SupplierCode = code.substr(17, 7);
    BatteryNumber = code.substr(1, 16);
    return Send(engine);
}

// Positions count from 0: 0 to 2 supplier, 3 to 13 battery number, 14 year, 15 month, 16 day, 17
// to 23 serial.
bool CBarCodeState::SendBatteryCode(CChannelManager& engine, const std::string& code)
{
    if (code.size() != kBatteryCodeLength)
        return false;
    // Seven decimal places starting at the millions: "0001234" adds 1000, 200, 30 and 4.
    // Characters other than "1" to "9" add nothing, but their place still counts.
    uint32_t serial = 0, place = 1000000;
    for (int i = 17; i <= 23; ++i, place /= 10)
        if (code[i] >= '1' && code[i] <= '9')
            serial += (uint32_t)(code[i] - '0') * place;
    Serial = serial;
    Year = Month = Day = 0;
    if (CharValue(code[16]) >= 0)
        Day = (uint16_t)CharValue(code[16]);
    Month = (uint16_t)MonthOf(code[15]);
    // Here the year counts from 2010, unlike the 30-character code: "D" is 13 and gives 2023.
    if (CharValue(code[14]) >= 0)
        Year = (uint16_t)(2010 + CharValue(code[14]));
    SupplierCode = code.substr(0, 3);
    BatteryNumber = code.substr(3, 11);
    return Send(engine);
}

// One walk over the table fills the control channel and switches on the three others, in whatever
// order they stand. The lock is held throughout, so another holder never finds the data half
// written.
bool CBarCodeState::Send(CChannelManager& engine)
{
    os::LockHolder hold(engine.lock);
    bool filled = false;
    for (uint32_t i = 0; engine.channels && i < engine.channelCount; ++i) {
        ChannelRecord& c = engine.channels[i];
        if (Named(c.name, sizeof c.name, kControl)) {
            c.sendEnable = 1;
            // The wait begins with a fresh count, so failures from an earlier code do not shorten
            // this one.
            Waiting = 1;
            Checks = 0;
            filled = true;
            uint32_t first, count;
            if (!engine.GetSignalRange(i, &first, &count))
                continue;
            for (uint32_t k = first; k < first + count; ++k) {
                SignalRecord& s = engine.signals[k];
                if (Named(s.name, sizeof s.name, kYear))
                    s.value = Year & 0xFFFF;
                else if (Named(s.name, sizeof s.name, kMonth))
                    s.value = Month & 0xFF;
                else if (Named(s.name, sizeof s.name, kDay))
                    s.value = Day & 0xFF;
                else if (Named(s.name, sizeof s.name, kSerial))
                    s.value = Serial & 0xFFFF;
                else if (Named(s.name, sizeof s.name, kBattery))
                    StoreText(engine, s, BatteryNumber);
                else if (Named(s.name, sizeof s.name, kSupplier))
                    StoreText(engine, s, SupplierCode);
            }
        } else if (Named(c.name, sizeof c.name, kStatus) || Named(c.name, sizeof c.name, kSystemTime) ||
                   Named(c.name, sizeof c.name, kClock)) {
            c.sendEnable = 1;
        }
    }
    return filled;
}

// Call it only while Waiting is 1: it does not test the flag itself, and each call counts as a
// comparison.
void CBarCodeState::CheckBarCodeEcho(CChannelManager& engine)
{
    os::LockHolder hold(engine.lock);
    const int status = engine.FindChannel(kStatus);
    const int control = engine.FindChannel(kControl);
    uint32_t sFirst = 0, sCount = 0, cFirst = 0, cCount = 0;
    bool equal = false;
    if (status >= 0 && control >= 0 && engine.GetSignalRange((uint32_t)status, &sFirst, &sCount) &&
        engine.GetSignalRange((uint32_t)control, &cFirst, &cCount)) {
        uint32_t same = 0;
        for (uint32_t k = 0; k < sCount; ++k) {
            // Status signals without a partner keep `same` below sCount, so the whole comparison
            // fails. Surplus control signals are not looked at.
            if (k >= cCount)
                break;  // no partner: unequal
            const SignalRecord& s = engine.signals[sFirst + k];
            const SignalRecord& c = engine.signals[cFirst + k];
            bool eq = false;
            switch (s.dataType) {
            case DATATYPE_STR:
            case DATATYPE_PCHAR: {
                // The length comes from the status signal and is used for both sides. PCHAR fields
                // must agree in all n bytes, whereas STR fields need to agree only up to the
                // terminator.
                const uint32_t n = s.lastBit >= s.firstBit ? (s.lastBit - s.firstBit + 1) / 8 : 0;
                const uint8_t* a = engine.SignalData(s, n);
                const uint8_t* b = engine.SignalData(c, n);
                if (a && b)
                    eq = s.dataType == DATATYPE_PCHAR
                             ? memcmp(a, b, n) == 0
                             : strncmp((const char*)a, (const char*)b, n) == 0;
                break;
            }
            // Narrow types are compared at their own width, so differing upper bits of the 32-bit
            // value do not matter.
            case DATATYPE_UINT8:
            case DATATYPE_INT8: eq = (uint8_t)s.value == (uint8_t)c.value; break;
            case DATATYPE_UINT16:
            case DATATYPE_INT16: eq = (uint16_t)s.value == (uint16_t)c.value; break;
            case DATATYPE_UINT32:
            case DATATYPE_INT32: eq = s.value == c.value; break;
            default: break;
            }
            same += eq ? 1 : 0;
        }
        // An empty status channel is no match, although 0 of 0 signals would agree.
        equal = sCount > 0 && same == sCount;
    }
    ++Checks;
    // Switches off each channel of the control name, as Send may have switched on more than one.
    // The status and clock requests stay on.
    auto stopControl = [&] {
        for (uint32_t i = 0; i < engine.channelCount; ++i)
            if (Named(engine.channels[i].name, sizeof engine.channels[i].name, kControl))
                engine.channels[i].sendEnable = 0;
    };
    if (equal) {
        Checks = 0;
        stopControl();
        Waiting = 0;
        // Checks was raised before this test, so the failures number 1 to 6 and the sixth, 6 > 5,
        // gives up.
        Confirmed = 1;
    } else if (Checks > (uint32_t)kMaxChecks) {
        Checks = 0;
        Waiting = 0;
        Confirmed = 0;
        stopControl();
    }
}
