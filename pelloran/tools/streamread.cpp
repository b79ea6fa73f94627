/*
 * Turns the device's stream into padded records on disk with a state machine that moves only in
 * Tick. The frame handlers send no requests: they store bytes, count items and set flags, which
 * the next Tick turns into requests, log lines and file writes. m_received is the shared count:
 * OnDataFrame raises it, a short window lowers it, and m_shown and m_written follow it.
 * ChooseConfig must precede each Start, because the end of a read clears the chosen configuration
 * along with the rest.
 */
#include "pelloran/tools/streamread.h"

#include <cstdarg>
#include <cstring>

#include "pelloran/tools/recordfileconverter.h"

namespace {

int64_t SystemNow()
{
    return int64_t(time(nullptr));
}

}  // namespace

CStreamRead::CStreamRead(CRtdsRequests& requests, IStreamReadHost& host)
    : m_requests(requests), m_host(host), m_now(SystemNow), m_items(new uint8_t[kItemBufferSize]())
{
}

CStreamRead::~CStreamRead()
{
    CloseBin();
    delete[] m_items;
}

void CStreamRead::CloseBin()
{
    if (m_bin) {
        fclose(m_bin);
        m_bin = nullptr;
    }
}

// Ends a read in progress too, as m_running drops and the next Tick returns false. The item buffer
// is kept and zeroed, not freed.
void CStreamRead::Clear()
{
    CloseBin();
    m_infoConfirmed = false;
    m_appId = m_ackFram = 0;
    m_validNum = 0;
    m_dataLen = 0;
    m_binPath.clear();
    m_configPath.clear();
    m_configChosen = false;
    m_workbookPath.clear();
    m_expectedFrame = m_expectedItem = 0;
    m_windowStatus = STATUS_NONE;
    m_transferStarted = false;
    m_received = 0;
    m_statusWaiting = false;
    m_silence = 0;
    m_statusSeen = false;
    m_indexErrorLogged = false;
    m_running = false;
    memset(m_items, 0, kItemBufferSize);
}

// Clears first, so even a refused path forgets the former choice and abandons a running read.
bool CStreamRead::ChooseConfig(const char* path)
{
    Clear();
    if (!path || strlen(path) > kConfigPathMax)
        return false;
    m_configPath = path;
    m_configChosen = true;
    return true;
}

// Refusals come before any member changes, so a failed Start leaves the configuration chosen and
// can be repeated with other paths. The remaining per-read counters are reset by the first Tick.
CStreamRead::StartResult CStreamRead::Start(const char* workbookPath, const char* binPath, uint8_t ackFram,
                                            uint8_t appId)
{
    if (m_running)
        return ALREADY_RUNNING;
    if (!m_configChosen)
        return NO_CONFIG;
    // Both paths become converter arguments at the end: a path that does not fit is refused now, not cut.
    if (strlen(workbookPath) > kArgumentMax || strlen(binPath) > kArgumentMax)
        return PATH_TOO_LONG;
    FILE* bin = fopen(binPath, "wb");
    if (!bin)
        return BIN_NOT_CREATED;
    CloseBin();
    m_bin = bin;
    m_binPath = binPath;
    m_workbookPath = workbookPath;
    remove(workbookPath);
    m_ackFram = ackFram;
    m_appId = appId;
    m_running = true;
    m_firstTick = true;
    return STARTED;
}

void CStreamRead::Log(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    m_host.AppendLog(text);
}

// Re-arms m_stepLogged, so a state that repeats its request on each tick logs its "S:" line only
// once.
void CStreamRead::EnterState(State state)
{
    m_state = state;
    m_stepLogged = false;
}

bool CStreamRead::Tick()
{
    if (!m_running)
        return false;
    if (m_firstTick) {
        m_firstTick = false;
        m_startTime = m_now();
        m_written = m_shown = 0;
        m_ticks = 0;
        m_recordLength = 0;
        EnterState(STATE_INFO);
        m_host.ClearLog();
        Log("M: Starting RTDS Reading...\r\n");
    }
    ++m_ticks;
    // Only data frames reset m_silence, so the information and start exchanges count against the
    // same limit: with no data frame at all, the 20th tick times out, about 2 s in. After the last
    // window silence is expected and no longer counted. The switch below handles the timeout in
    // this same tick.
    if (m_windowStatus != STATUS_LAST && m_state != STATE_OVER) {
        if (++m_silence >= kSilenceTicks) {
            m_silence = 65535;
            EnterState(STATE_TIMEOUT);
        }
    }
    switch (m_state) {
    case STATE_INFO:
        if (!m_stepLogged) {
            Log("S: AppID = %d; AckFram = %d\r\n", m_appId, m_ackFram);
            m_stepLogged = true;
        }
        // Repeated each tick until OnStatusFrame confirms, so a lost request or answer costs one
        // tick rather than the read.
        m_requests.SendStreamCommand(STREAM_INFO, m_appId, m_ackFram, 0);
        if (m_infoConfirmed) {
            // Rounds up to a multiple of 16: 20 bytes give (20 + 15) / 16 * 16 = 32, while 32
            // stays 32.
            m_recordLength = uint16_t((m_dataLen + 15) / 16 * 16);
            Log("R: ValidNum = %d; DataLen = %d; Info Confirmed!\r\n", (int)m_validNum, (int)m_dataLen);
            EnterState(STATE_START);
        }
        break;
    case STATE_START:
        if (!m_stepLogged) {
            Log("S: Starting Trans...\t\n");
            m_stepLogged = true;
        }
        m_requests.SendStreamCommand(STREAM_START, 0, 0, 0);
        // An empty history answers the start with its last window and no data frame at all.
        if (m_transferStarted || m_windowStatus == STATUS_LAST)
            EnterState(STATE_RECEIVE);
        break;
    case STATE_RECEIVE:
        if (m_statusWaiting) {
            // Lowered before answering, so each status noted by OnStatusFrame is acknowledged once
            // and not again on every tick.
            m_statusWaiting = false;
            if (!AckStreamStatus())
                Log("S: Resent Fram = %d...\r\n", (int)m_received);
        }
        ShowProgress();
        // Still runs in the tick in which ShowProgress has chosen STATE_STOP, so the last items
        // reach the file before STATE_SAVE closes it. Before that, items wait until 21 are
        // unwritten.
        if (m_windowStatus == STATUS_LAST || m_received >= m_written + kWriteBatch)
            WriteItems();
        if (m_ticks >= kFlushFromTick && m_bin)
            fflush(m_bin);
        break;
    case STATE_STOP:
        Log("S: Stoping Trans...\r\n");
        m_requests.SendStreamCommand(STREAM_STOP, 0, 0, 0);
        EnterState(STATE_SAVE);
        break;
    case STATE_SAVE:
        Log("M: Saving Data...\r\n");
        CloseBin();
        EnterState(STATE_FINISH);
        break;
    case STATE_FINISH:
        Finish();
        EnterState(STATE_OVER);
        break;
    case STATE_TIMEOUT:
        // Items already appended stay in the file, but no conversion is started.
        LogElapsed("M: RTDS Read TimeOut Error! TimeSpan = %02d:%02d:%02d\r\n");
        CloseBin();
        EnterState(STATE_OVER);
        break;
    case STATE_OVER:
        break;
    default: {
        char text[80];
        snprintf(text, sizeof text, "实时数据读取状态机异常,State = %d", (int)m_state);
        m_host.ShowMessage(text);
        EnterState(STATE_OVER);
        break;
    }
    }
    if (m_state != STATE_OVER)
        return true;
    // Must follow Finish, which still needs the paths and counts wiped here.
    Clear();
    return false;
}

void CStreamRead::ShowProgress()
{
    // A short window takes its items back out of m_received, so the shown count has to step back
    // with it.
    if (m_received < m_shown)
        m_shown = m_received;
    // A last window with nothing left to show ends the read, also when no item came at all.
    if (m_windowStatus == STATUS_LAST && m_shown == m_received) {
        if (m_host.LogLength() > kLogLimit)
            m_host.ClearLog();
        Log("R: CurRecvd = %d, Per = %1.2f%%\r\n", (int)m_shown, 100.0);
        EnterState(STATE_STOP);
        return;
    }
    while (m_shown < m_received) {
        ++m_shown;
        double percent;
        if (m_shown == m_received && m_windowStatus != STATUS_LAST) {
            --m_shown;  // the count shown trails by one until the last window is complete
            break;
        }
        if (m_shown == m_received) {
            percent = 100.0;
            EnterState(STATE_STOP);
        } else {
            // The device may report 0 valid items; the test avoids dividing by it. Otherwise 30 of
            // 120 shows 25.00 %.
            percent = m_validNum ? m_shown * 100.0 / m_validNum : 0.0;
        }
        if (m_host.LogLength() > kLogLimit)
            m_host.ClearLog();
        Log("R: CurRecvd = %d, Per = %1.2f%%\r\n", (int)m_shown, percent);
    }
}

// Appends items m_written up to m_received, each as its data followed by zeros up to
// m_recordLength: a 20-byte item gets 12 zeros to fill 32.
void CStreamRead::WriteItems()
{
    static const uint8_t kZeros[16] = {};
    if (m_bin) {
        for (uint32_t item = m_written; item < m_received; ++item) {
            size_t offset = size_t(item) * m_dataLen;
            size_t length = m_dataLen;
            // Items past the buffer were never stored: their record is padding only.
            if (offset >= kItemBufferSize)
                length = 0;
            else if (offset + length > kItemBufferSize)
                length = kItemBufferSize - offset;
            fwrite(m_items + offset, 1, length, m_bin);
            for (size_t pad = m_recordLength - length; pad > 0;) {
                size_t n = pad < sizeof kZeros ? pad : sizeof kZeros;
                fwrite(kZeros, 1, n, m_bin);
                pad -= n;
            }
        }
    }
    m_written = m_received;
}

// Splits the seconds since the first tick for a format taking three ints: 3725 s becomes 1, 2 and
// 5. A clock set back during the read counts as 0.
void CStreamRead::LogElapsed(const char* format)
{
    int64_t elapsed = m_now() - m_startTime;
    if (elapsed < 0)
        elapsed = 0;
    Log(format, int(elapsed / 3600), int(elapsed / 60 % 60), int(elapsed % 60));
}

// Relies on STATE_SAVE having closed the file, so that the size measured and the data converted
// include everything written.
void CStreamRead::Finish()
{
    LogElapsed("M: RTDS Read Finish! TimeSpan = %02d:%02d:%02d\r\n");
    long fileSize = 0;
    if (FILE* bin = fopen(m_binPath.c_str(), "rb")) {
        fseek(bin, 0, SEEK_END);
        fileSize = ftell(bin);
        fclose(bin);
    }
    Log("M: SaveLength: %d Byte, FileSize: %d Byte\r\nM: Path: ", (int)m_recordLength, (int)fileSize);
    m_host.AppendLog(m_binPath.c_str());
    Log("\r\nM: Total Read Data: %d", (int)m_received);

    // Each slot holds 99 characters and the terminator, which the limits in Start and ChooseConfig
    // guarantee for the three paths.
    char arguments[5][100] = {};
    snprintf(arguments[0], sizeof arguments[0], "%s", m_workbookPath.c_str());
    snprintf(arguments[1], sizeof arguments[1], "%s", m_binPath.c_str());
    snprintf(arguments[2], sizeof arguments[2], "%s", m_configPath.c_str());
    snprintf(arguments[3], sizeof arguments[3], "T");
    snprintf(arguments[4], sizeof arguments[4], "%s", m_host.BigEndianChosen() ? "B" : "L");
    Log("\r\nM: CfgFile Path: %s", arguments[2]);
    Log("\r\nM: XlsFile Path: %s", arguments[0]);
    Log("\r\nM: 正在解析文件...");
    if (ConvertRecordFileToXls(5, arguments) == 0)
        Log("\r\nM: 读取完成！");
    else
        Log("\r\nM: 解析失败！");
}

// The last window counts as taken, just like a complete one; only STATUS_INCOMPLETE asks for a
// repeat.
bool CStreamRead::AckStreamStatus()
{
    const bool resend = m_windowStatus == STATUS_INCOMPLETE;
    m_requests.SendStreamCommand(STREAM_ACK, 0, 0, resend ? 1 : 0);
    return !resend;
}

void CStreamRead::OnStatusFrame(const CanFrame& frame)
{
    if (!m_running)
        return;
    const uint8_t* d = frame.data;
    // The top bit marks an information answer, with the app in the low seven bits; answers for
    // another app or ackFram value are ignored. Without that bit the frame reports the end of a
    // window.
    if (d[0] >= 0x80) {
        if ((d[0] & 0x7F) != m_appId || d[7] != m_ackFram)
            return;
        uint32_t validNum = uint32_t(d[1]) << 24 | uint32_t(d[2]) << 16 | uint32_t(d[3]) << 8 | d[4];
        uint16_t dataLen = uint16_t(d[5] << 8 | d[6]);
        // An item length of 0 or one whose padded record would not fit 16 bits cannot be read.
        if (dataLen == 0 || dataLen > kMaxDataLen)
            return;
        m_validNum = validNum;
        m_dataLen = dataLen;
        m_infoConfirmed = true;
        return;
    }
    // d[5] is compared with the items this side completed in the window; a nonzero d[6] marks the
    // last one.
    if (d[5] == m_expectedItem) {
        m_windowStatus = d[6] ? STATUS_LAST : STATUS_COMPLETE;
    } else {
        m_windowStatus = STATUS_INCOMPLETE;
        // Drops the window's items so the repeat overwrites the same slots: 40 received with 5
        // from this window goes back to 35. m_statusSeen keeps a repeated status from subtracting
        // them twice.
        if (!m_statusSeen)
            m_received = m_received >= m_expectedItem ? m_received - m_expectedItem : 0;
    }
    m_statusSeen = true;
    m_statusWaiting = true;
}

void CStreamRead::OnDataFrame(const CanFrame& frame)
{
    if (!m_running)
        return;
    const uint8_t* d = frame.data;
    m_transferStarted = true;
    // The first data frame after a status opens a new window, where item numbers restart at 0.
    // Resetting here and not in OnStatusFrame leaves the count intact for comparing a repeated
    // status.
    if (m_statusSeen) {
        m_expectedItem = 0;
        m_statusSeen = false;
    }
    // Comes before the order check, so even a frame that is then dropped proves the device is
    // still sending.
    m_silence = 0;
    // Only the exact next frame is accepted. After a lost frame the later ones do not match, the
    // item count falls short and the window status leads to a resend.
    if (d[0] != m_expectedItem || d[1] != m_expectedFrame)
        return;
    for (int i = 0; i < 6; ++i) {
        // Six payload bytes per frame: for a 20-byte item, frame 3 covers bytes 18 to 23, and the
        // last four are skipped as beyond the item.
        uint32_t byteIndex = uint32_t(d[1]) * 6 + i;
        if (byteIndex >= m_dataLen)
            continue;
        // Widened to 64 bits because item length times item count can exceed 32 bits before the
        // buffer check.
        uint64_t offset = uint64_t(m_dataLen) * m_received + byteIndex;
        if (offset >= kItemBufferSize) {
            // Reported once per read; the read goes on and those bytes are lost.
            if (!m_indexErrorLogged) {
                m_indexErrorLogged = true;
                m_host.AppendLog("RTDS index error\r\n");
            }
            break;
        }
        m_items[offset] = d[2 + i];
    }
    if (m_expectedFrame == m_dataLen / 6) {
        m_expectedFrame = 0;
        ++m_received;
        ++m_expectedItem;
    } else {
        ++m_expectedFrame;
    }
}
