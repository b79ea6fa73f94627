/*
 * Reads a set of device values before and after an upgrade, compares the two and, on a difference,
 * sends the earlier SOC values back for a limited time. Pass sends the requests, OnAnswer collects
 * the answers in a staging area and copies complete sets to the before or after side, and
 * CompareStep evaluates them. The two counts decide whether a write-back runs, and they outlive
 * Reset for that reason. Timing and the request alternation live in the UpgradeProcessState that
 * the caller hands in.
 */
#include "pelloran/tools/socepararestore.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The masks hold one bit per expected answer: 13 Epara indices give 0x1FFF, the two SOC halves
// give 3.
enum { kRequestMs = 500, kWriteMs = 20, kReadWaitMs = 5000, kWriteBackMs = 5000, kEparaAll = 0x1FFF, kSocAll = 3 };

// Indexed by the Epara answer index, as are the value arrays and the dump below; a change of order
// has to be made in all of them.
const char* const kDifferenceLines[SOCEPARA_EPARA_COUNT] = {
    "CurQLastUpdate:%d---%d",    "CurQLastUpdateTotalIn:%d---%d", "CurQLastUpdateTotalOut:%d---%d",
    "E_Qmax:%d---%d",            "LastNZeroCurt:%d---%d",         "LastNZeroCurt_Sub:%d---%d",
    "TotalQ_In:%d---%d",         "TotalQ_Out:%d---%d",            "TotalEnergy_In:%d---%d",
    "TotalEnergy_Out:%d---%d",   "RstTimes:%d---%d",              "FullCharge_DisChargeTimes:%d---%d",
    "SoxInfo:%d---%d"};

const char kEparaDump[] =
    "---\nCurQLastUpdate = %d\nCurQLastUpdateTotalIn = %d\nCurQLastUpdateTotalOut = %d\nQmax = %d\n"
    "LastNZeroCurt = %d\nLastNZeroCurt_Sub = %d\nTotalQ_In = %d\nTotalQ_Out = %d\nTotalEnergy_In = %d\n"
    "TotalEnergy_Out = %d\nRstTimes = %d\nFullCharge_DisChargeTimes = %d\nSoxInfo = %d\n";

// Later than T + n: the plain unsigned comparison.
bool Later(uint32_t now, uint32_t start, uint32_t period)
{
    // Strict: with start 1000 and period 500 it is false at 1500 and true at 1501.
    return now > start + period;
}

// A value differs when old × 0.01 < |old − new|, the difference taken as a signed 32-bit number.
bool Differs(uint32_t oldValue, uint32_t newValue)
{
    // With old 1000, a new value of 995 is within the tolerance of 10 and 980 is not. An old value
    // of 0 has no tolerance, so a new value of 1 already differs.
    const int32_t difference = (int32_t)(oldValue - newValue);
    volatile double tolerance = (double)oldValue * 0.01;  // rounded to double in the 32-bit build too
    return tolerance < (double)llabs((long long)difference);
}

std::string Formatted(const char* format, uint32_t a, uint32_t b)
{
    char text[96];
    snprintf(text, sizeof text, format, (int)a, (int)b);
    return text;
}

std::string EparaDump(const char* which, const uint32_t* v)
{
    char text[600];
    snprintf(text, sizeof text, (std::string(which) + kEparaDump).c_str(), (int)v[0], (int)v[1], (int)v[2],
             (int)v[3], (int)v[4], (int)v[5], (int)v[6], (int)v[7], (int)v[8], (int)v[9], (int)v[10], (int)v[11],
             (int)v[12]);
    return text;
}

std::string SocDump(const char* which, const SocInfo& soc)
{
    char text[120];
    snprintf(text, sizeof text, "%s---\nSoc = %d\nQmax = %d\n", which, (int)soc.Soc, (int)soc.Qmax);
    return text;
}

}  // namespace

CSocEparaRestore::CSocEparaRestore(UpgradeProcessState& process) : m_process(process) {}

bool CSocEparaRestore::PreStart(bool flag, uint32_t now)
{
    // A start made by the timer finds PreReadState still at 1 and gets false here, so the upgrade
    // goes ahead instead of beginning another read.
    if (!flag || RequestsActive != 0 || PreReadState != 0)
        return false;
    RequestsActive = 1;
    PreReadState = 1;
    PreReadStartTick = now;
    return true;
}

void CSocEparaRestore::Pass(bool flag, uint32_t now, UpgradeStepOutput& out)
{
    // Done before the flag is looked at, so the first period counts from the first pass and not
    // from tick 0.
    if (!m_process.SocEparaTickSet) {
        m_process.SocEparaTickSet = true;
        m_process.SocEparaTick = now;
    }
    if (!flag)
        return;
    CanFrame frame;
    // The code toggles on each request, so Epara and SOC take turns and each kind is asked for
    // about once a second.
    if (RequestsActive == 1 && Later(now, m_process.SocEparaTick, kRequestMs)) {
        m_process.SocEparaTick = now;
        if (m_process.StatusRequestCode == SOCEPARA_SOC) {
            m_process.StatusRequestCode = SOCEPARA_EPARA;
            out.Log("请求Epara状态");
        } else {
            m_process.StatusRequestCode = SOCEPARA_SOC;
            out.Log("请求Soc状态");
        }
        // A later write-back thus begins with index 0.
        m_process.SocWriteIndex = 0;
        BuildStatusRequest(SocEparaAddress, m_process.StatusRequestCode, frame);
        out.Push(frame);
    }
    // The tick is shared with the requests above: a pass that has just sent one does not add a
    // write-back frame.
    if (WritingBack() && Later(now, m_process.SocEparaTick, kWriteMs)) {
        m_process.SocEparaTick = now;
        if (SocRestoreCount > 0) {
            // The index runs 0, 1, 0, 1, so both halves of the SOC information are repeated until
            // the write-back ends.
            if (m_process.SocWriteIndex >= 2)
                m_process.SocWriteIndex = 0;
            BuildSocWriteFrame(SocEparaAddress, m_process.SocWriteIndex, SocBefore, frame);
            out.Push(frame);
            char text[40];
            snprintf(text, sizeof text, "Send_SOC_DATA:%d", m_process.SocWriteIndex);
            out.Log(text);
            m_process.SocWriteIndex++;
        }
    }
}

void CSocEparaRestore::OnAnswer(const CanFrame& frame, UpgradeStepOutput& out)
{
    uint8_t code;
    uint16_t index;
    uint32_t value;
    // Once a read has ended, late answers stop here and cannot refill the cleared staging area.
    if (RequestsActive != 1 || !ParseSocEparaAnswer(SocEparaAddress, frame, code, index, value))
        return;
    if (code == SOCEPARA_EPARA) {
        if (index >= SOCEPARA_EPARA_COUNT)
            return;
        EparaStaging[index] = value;
        EparaMask |= (uint16_t)(1u << index);
        // The mask makes repeats harmless to the count: a second answer for an index replaces the
        // value. While the SOC part is still missing, each further Epara answer copies the set
        // again, so the newest values are kept.
        if (EparaMask == kEparaAll)
            memcpy(AfterUpgrade ? EparaAfter : EparaBefore, EparaStaging, sizeof EparaStaging);
    } else if (code == SOCEPARA_SOC) {
        if (index == 0) {
            // A value of 0x03210001 gives Soc 0x0321 and 0x00010000 as the upper half of Qmax.
            SocStaging.Soc = (uint16_t)(value >> 16);
            SocStaging.Qmax = (value & 0xFFFF) << 16;
            SocMask |= 1;
        } else if (index == 1) {
            SocStaging.Qmax += value >> 16;
            SocMask |= 2;
        } else {
            return;
        }
        if (SocMask == kSocAll)
            (AfterUpgrade ? SocAfter : SocBefore) = SocStaging;
    } else {
        return;
    }
    // Both sets have to be full before the requests stop; AfterUpgrade tells which side was being
    // read.
    if (SocMask == kSocAll && EparaMask == kEparaAll) {
        RequestsActive = 0;
        if (AfterUpgrade == 0) {
            PreDataComplete = 1;
            out.Log("收全升级前数据");
        } else {
            PostDataComplete = 1;
            out.Log("收全升级后数据");
        }
        // The masks must return to 0, or the read after the upgrade would count as complete on its
        // first answer.
        ClearStaging();
    }
}

bool CSocEparaRestore::TimeToStart(uint32_t now) const
{
    // A device that never answers delays the upgrade by 5 seconds but does not block it.
    // PreReadState 2 keeps this from becoming true again for the same read.
    return PreReadState == 1 && (PreDataComplete == 1 || Later(now, PreReadStartTick, kReadWaitMs));
}

bool CSocEparaRestore::CompareStep(uint32_t now, UpgradeStepOutput& out)
{
    // Both sets are required, so a before set that was never completed also ends in the waiting
    // branch below, without a comparison.
    if (PreDataComplete == 1 && PostDataComplete == 1 && PostReadWaiting == 1) {
        Compare(out);
        if (SocRestoreCount > 0)
            RestoreStartTick = now;
        // Reset keeps the counts and SocBefore, which Pass goes on sending from; RestoreStartTick
        // is taken first, so the 5 seconds run from the comparison.
        Reset(out);
    } else if (PostReadWaiting == 1 && Later(now, PostReadStartTick, kReadWaitMs)) {
        out.Log("升级结束等待5s,未收全数据不比较数据");
        Reset(out);
    }
    if (WritingBack() && Later(now, RestoreStartTick, kWriteBackMs)) {
        // With both counts at 0, WritingBack turns false and Pass sends no more frames; the sets
        // are cleared only now because SocBefore was their source.
        EparaMismatchCount = 0;
        SocRestoreCount = 0;
        SocAfter = SocBefore = SocInfo();
        memset(EparaAfter, 0, sizeof EparaAfter);
        memset(EparaBefore, 0, sizeof EparaBefore);
        out.Log("--------------------下发参数5s，截止下发-----------------------");
        return true;
    }
    return false;
}

void CSocEparaRestore::Compare(UpgradeStepOutput& out)
{
    EparaMismatchCount = 0;
    SocRestoreCount = 0;
    for (int i = 0; i < SOCEPARA_EPARA_COUNT; ++i) {
        if (Differs(EparaBefore[i], EparaAfter[i])) {
            EparaMismatchCount++;
            out.Log(Formatted(kDifferenceLines[i], EparaBefore[i], EparaAfter[i]));
        }
    }
    if (Differs(SocBefore.Soc, SocAfter.Soc)) {
        SocRestoreCount++;
        out.Log(Formatted("Soc:%d---%d", SocBefore.Soc, SocAfter.Soc));
    }
    if (Differs(SocBefore.Qmax, SocAfter.Qmax)) {
        SocRestoreCount++;
        out.Log(Formatted("Qmax:%d---%d", SocBefore.Qmax, SocAfter.Qmax));
    }
    // An Epara difference is answered with a SOC write-back: three Epara differences and equal SOC
    // values leave SocRestoreCount at 1. The Epara count is then cleared, so SocRestoreCount alone
    // drives the sending.
    if (EparaMismatchCount > 0) {
        SocRestoreCount = 1;
        EparaMismatchCount = 0;
    }
    if (SocRestoreCount > 0) {
        out.Log(EparaDump("old", EparaBefore));
        out.Log(EparaDump("new", EparaAfter));
        out.Log(SocDump("old", SocBefore));
        out.Log(SocDump("new", SocAfter));
        out.Log("下发Soc信息参数");
    } else {
        out.Log("Epara参数升级前后数据一致");
    }
}

// Sends nothing itself: the next passes see RequestsActive and ask, and AfterUpgrade steers the
// answers to the after side.
void CSocEparaRestore::OnUpgradeCompleted(uint32_t now)
{
    RequestsActive = 1;
    AfterUpgrade = 1;
    PostReadWaiting = 1;
    PostReadStartTick = now;
}

void CSocEparaRestore::Abandon(UpgradeStepOutput& out)
{
    Reset(out);
    // Reset leaves the counts alone, so they are cleared here to stop a write-back that is still
    // running.
    EparaMismatchCount = 0;
    SocRestoreCount = 0;
}

void CSocEparaRestore::ClearStaging()
{
    EparaMask = 0;
    SocMask = 0;
    memset(EparaStaging, 0, sizeof EparaStaging);
    SocStaging = SocInfo();
}

void CSocEparaRestore::Reset(UpgradeStepOutput& out)
{
    RequestsActive = 0;
    PreDataComplete = 0;
    PostDataComplete = 0;
    AfterUpgrade = 0;
    ClearStaging();
    PreReadState = 0;
    PreReadStartTick = 0;
    PostReadWaiting = 0;
    PostReadStartTick = 0;
    out.Log("---------------置位--------------");
}
