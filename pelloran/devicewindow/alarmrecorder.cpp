/*
 * Compares the alarm source words with those of the previous tick and writes the differences to
 * two text histories. Both tick methods start from SourceList, and a source's position in that
 * list is its slot in the word arrays and its bit in the warning mask, so the stored state stays
 * meaningful only while the alarm list is the same from tick to tick. Engine data is gathered
 * under the engine lock, and the files are written after it is released. Each history keeps its
 * own previous words, so neither method depends on the other having run.
 */
#include "pelloran/devicewindow/alarmrecorder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "pelloran/common/debugtrace.h"
#include "pelloran/devicewindow/recordcells.h"
#include "pelloran/devicewindow/recordclock.h"
#include "pelloran/devicewindow/recordfailures.h"
#include "pelloran/devicewindow/recordfolder.h"
#include "pelloran/engine/channelmanager.h"

const char* const CAlarmRecorder::kRecordFile = "../RecordWarnInfoFile/AlarmRecord.txt";
const char* const CAlarmRecorder::kBackupFile = "../RecordWarnInfoFile/AlarmRecord-backup.txt";

namespace {

bool Write(FILE* f, const std::string& text)
{
    return fwrite(text.data(), 1, text.size(), f) == text.size();
}

}  // namespace

// Only neighbouring repeats are dropped, across group borders too: signals A, A, B, A give A, B,
// A. The cap of five keeps every position inside the word arrays.
std::vector<std::string> CAlarmRecorder::SourceList(const DeviceAlarmList& alarms)
{
    std::vector<std::string> sources;
    std::string last;
    for (const DeviceAlarmGroup& g : alarms.Groups) {
        // The 32-bit counter lets a group whose last index is 255 end; an 8-bit one would wrap to
        // 0 and never pass it.
        for (uint32_t i = g.First; i <= g.Last && i <= (uint32_t)kMaxAlarmIndex; ++i) {
            const DeviceAlarmItem* item = alarms.At(i);
            if (!item)
                break;
            if (item->Signal == last)
                continue;
            last = item->Signal;
            sources.push_back(last);
            if (sources.size() == (size_t)kMaxSources)
                return sources;
        }
    }
    return sources;
}

// The mask must equal the item's whole value, so an alarm configured with several bits is never
// found by the single-bit masks that WriteAlarmRecords passes.
void CAlarmRecorder::FindAlarmName(const DeviceAlarmList& alarms, std::string& name, const std::string& source,
                                   uint32_t mask)
{
    for (const DeviceAlarmGroup& g : alarms.Groups)
        for (uint32_t i = g.First; i <= g.Last && i <= (uint32_t)kMaxAlarmIndex; ++i) {
            const DeviceAlarmItem* item = alarms.At(i);
            if (!item)
                break;
            if (item->Signal == source && item->Value == mask) {
                name = item->Name.substr(0, kNameChars);
                return;
            }
        }
}

// Writes one line per changed bit. The previous words start at zero, so alarms already present on
// the first tick are logged as occurring.
void CAlarmRecorder::WriteAlarmRecords(const DeviceAlarmList* alarms, CChannelManager* engine, bool english,
                                       CRecordClock& clock, CRecordFailures& failures)
{
    if (!alarms || !engine)
        return;
    const std::vector<std::string> sources = SourceList(*alarms);
    {
        // The lock covers only the copying of the words, so slow file access doesn't hold up other
        // users of the engine.
        os::LockHolder hold(engine->lock);
        for (size_t i = 0; i < sources.size(); ++i)
            CRecordCells::SourceWord(*engine, sources[i], m_alarmWords[i]);
    }
    bool written = false;
    for (size_t i = 0; i < sources.size(); ++i) {
        // XOR leaves the bits that differ: previous 0x5 and current 0x6 give 0x3, so bit 0 is
        // logged as ended and bit 1 as occurred.
        const uint32_t changed = m_alarmWords[i] ^ m_previousAlarmWords[i];
        for (int b = 0; b < 32; ++b) {
            const uint32_t mask = 1u << b;
            if (!(changed & mask))
                continue;
            const struct tm t = clock.LocalNow();
            // Stays empty when no alarm matches; the line is still written, with an empty name
            // field.
            std::string name;
            FindAlarmName(*alarms, name, sources[i], mask);
            const bool now = (m_alarmWords[i] & mask) != 0;
            char head[96];
            snprintf(head, sizeof head, "%04d/%02d/%02d-%02d:%02d:%02d,", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                     t.tm_hour, t.tm_min, t.tm_sec);
            char words[40];
            snprintf(words, sizeof words, "0x%08X,0x%08X,", (unsigned)m_alarmWords[i], (unsigned)mask);
            const char* state = now ? (english ? "occur" : "产生") : (english ? "end" : "结束");
            // The comma after the state closes the sixth field, which keeps the line break out of
            // it when CAlarmLines splits the line.
            const std::string line = std::string(head) + sources[i].substr(0, kSourceChars) + "," + words + name + "," +
                                     state + ",\r\n";
            int error = 0;
            CRecordFolder::Ensure(CRecordFolder::kWarn, &error);
            // Cleared so that a non-zero value after fopen belongs to fopen; otherwise the folder
            // error is reported.
            errno = 0;
            FILE* f = fopen(kRecordFile, "ab");
            if (!f) {
                failures.Fail("alarmrecord", "file open failed", kRecordFile, errno ? errno : error);
                continue;
            }
            errno = 0;
            const bool ok = Write(f, line) && fflush(f) == 0;
            // Saved before fclose, which may change errno. The flush before it brings out errors
            // that buffering would hide.
            const int writeError = errno;
            fclose(f);
            if (!ok) {
                failures.Fail("alarmrecord", "file write failed", kRecordFile, writeError ? writeError : EIO);
                continue;
            }
            failures.Succeed("alarmrecord");
            written = true;
        }
        // Taken over after a failed write too, so each change gets one attempt and isn't logged
        // again on the next tick.
        m_previousAlarmWords[i] = m_alarmWords[i];
    }
    // One copy per tick is enough, however many lines were added.
    if (written) {
        int error = 0;
        if (!CRecordFolder::Copy(kRecordFile, kBackupFile, &error))
            failures.Fail("alarmbackup", "file copy failed", kBackupFile, error);
        else
            failures.Succeed("alarmbackup");
        CRecordFolder::SetHidden(kBackupFile, false);
    }
}

// Updates the warning mask from the source words, then appends a snapshot row if the mask is
// non-empty and differs from the one last written. A failure on the way returns before
// m_snapshotMask is updated, so the next tick tries again.
void CAlarmRecorder::WriteWarnInfoFile(const DeviceAlarmList* alarms, CChannelManager* engine, CRecordClock& clock,
                                       CRecordFailures& failures)
{
    if (!alarms || !engine)
        return;
    const std::vector<std::string> sources = SourceList(*alarms);
    std::string header, row;
    {
        os::LockHolder hold(engine->lock);
        for (size_t i = 0; i < sources.size(); ++i) {
            for (uint32_t s = 0; engine->signals && s < engine->signalCount; ++s) {
                const SignalRecord& sig = engine->signals[s];
                if (!NameFieldEquals(sig.name, sizeof sig.name, sources[i].c_str()))
                    continue;
                uint32_t word = m_previousWarnWords[i];
                // A source that can't be read keeps its mask bit and its previous word.
                if (!CRecordCells::SourceWord(*engine, sources[i], word))
                    continue;
                // A change from one non-zero word to another leaves the bit set, so it causes no
                // new row by itself.
                if (word != m_previousWarnWords[i] && word != 0)
                    m_warnMask |= 1u << i;
                if (word == 0)
                    m_warnMask &= ~(1u << i);
                m_previousWarnWords[i] = word;
            }
        }
        // An empty set doesn't touch m_snapshotMask: after a row for mask 1, going to 0 and back
        // to 1 writes no second row, while going from 1 to 3 does.
        if (m_warnMask == m_snapshotMask || m_warnMask == 0)
            return;
        const struct tm t = clock.LocalNow();
        char time[16];
        snprintf(time, sizeof time, "%02d:%02d:%02d\t", t.tm_hour, t.tm_min, t.tm_sec);
        header = "时间\t";
        row = time;
        // Header and row are built in the same pass, so their columns line up. strnlen bounds the
        // read of name fields that may fill their array without a terminating zero.
        for (uint32_t s = 0; engine->signals && s < engine->signalCount; ++s) {
            const SignalRecord& sig = engine->signals[s];
            header += std::string(sig.name, strnlen(sig.name, sizeof sig.name));
            const std::string format(sig.displayFormat, strnlen(sig.displayFormat, sizeof sig.displayFormat));
            // A signal "Temp" with format "C" is headed "Temp/C"; the binary formats add nothing.
            if (!format.empty() && format != "BIN" && format != "bin")
                header += "/" + format;
            header += "\t";
            row += CRecordCells::SignalCell(*engine, sig, false) + "\t";
        }
        header += "\r\n";
        row += "\r\n";
    }

    int error = 0;
    if (!CRecordFolder::Ensure(CRecordFolder::kWarn, &error)) {
        DebugTrace("Create Directory failed.");
        failures.Fail("warnfolder", "1、Create Directory failed.", CRecordFolder::kWarn, error);
        return;
    }
    failures.Succeed("warnfolder");
    const struct tm t = clock.LocalNow();
    char day[40];
    snprintf(day, sizeof day, "warninfo-%04d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    const std::string folder = std::string(CRecordFolder::kWarn) + "/" + day;
    if (!CRecordFolder::Ensure(folder, &error)) {
        DebugTrace("Create return fail");
        failures.Fail("warndayfolder", "2、Create Directory failed.", folder, error);
        return;
    }
    failures.Succeed("warndayfolder");
    const std::string warnFile = folder + "/" + day + ".txt";
    const std::string queryFile = folder + "/" + day + "-查询.txt";
    // Asked before fopen, which creates the file; the answer decides whether the header is
    // written.
    const bool exists = CRecordFolder::Exists(warnFile);
    errno = 0;
    FILE* f;
    if (!exists) {
        f = fopen(warnFile.c_str(), "wb");
    } else {
        // Brings the readable copy up to date with earlier rows before the append; the copy at the
        // end adds the new one.
        CRecordFolder::Copy(warnFile, queryFile);
        CRecordFolder::SetHidden(queryFile, false);
        f = fopen(warnFile.c_str(), "ab");
    }
    if (!f) {
        DebugTrace("Can not open file: %s\n", warnFile.c_str());
        failures.Fail("warnfile", "open file failed", warnFile, errno ? errno : EACCES);
        return;
    }
    CRecordFolder::SetHidden(warnFile, true);
    errno = 0;
    // The order matters: the header goes first and only into a new file, then the row, then the
    // flush that shows whether the data went out.
    bool ok = (exists || Write(f, header)) && Write(f, row) && fflush(f) == 0;
    const int writeError = errno;
    fclose(f);
    if (!ok) {
        failures.Fail("warnfile", "file write failed", warnFile, writeError ? writeError : EIO);
        return;
    }
    failures.Succeed("warnfile");
    // Recorded only after the row is written, which is what makes a failed snapshot repeat.
    m_snapshotMask = m_warnMask;
    CRecordFolder::Copy(warnFile, queryFile);
    CRecordFolder::SetHidden(queryFile, false);
}
