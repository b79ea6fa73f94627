/*
 * Runs the dialogue with the device's storage: information, a preview of item times, and the
 * reading of whole items into one buffer. A read needs a loaded configuration and the item length
 * from an earlier information answer; a read by time also needs a preview, from which it works out
 * an entry range. Incoming frames name a position within a block only, so block counters kept here
 * turn it into a position in the range. Frames reset a retry counter that the timers raise, and
 * the timers ask again or give up after silence. Methods that start something return a refusal for
 * the caller to show.
 */
#include "pelloran/tools/storageaccess.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>

#include "pelloran/common/debugtrace.h"

namespace {

// What a and b mean depends on the text: two lengths for the layout refusal, an entry count for
// the memory refusal, unused for texts without conversions.
RtdsRefusal Refuse(RtdsTextId text, long long a = 0, long long b = 0)
{
    RtdsRefusal r;
    r.text = text;
    r.a = a;
    r.b = b;
    return r;
}

uint32_t Be24(const uint8_t* p)
{
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

uint32_t Be32(const uint8_t* p)
{
    // The cast comes before the shift, since a byte of 0x80 or more shifted by 24 as a signed int
    // would not fit.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

std::string Decimal(unsigned long long v)
{
    return std::to_string(v);
}

}  // namespace

std::string RtdsRefusal::Text(bool english) const
{
    if (!Refused())
        return std::string();
    char text[400];
    snprintf(text, sizeof text, RtdsText(this->text, english), (int)a, (int)b);
    // This text takes %u, so it is formatted again with an unsigned argument; the surplus
    // arguments of the call above are ignored for texts that do not use them.
    if (this->text == RTDS_TEXT_NO_MEMORY)
        snprintf(text, sizeof text, RtdsText(this->text, english), (unsigned)a);
    return text;
}

// The flags are allocated once for a full block at the largest frame count and reused for every
// block of every read.
CStorageAccess::CStorageAccess(CRtdsRequests& requests, CRtdsParseConfig& config, IStorageAccessHost& host)
    : m_requests(requests), m_config(config), m_host(host), m_frameSeen(size_t(kBlock) * kMaxFrames, 0)
{
}

const RTDSAPPINFO* CStorageAccess::App() const
{
    const std::vector<RTDSAPPINFO>& apps = m_config.Apps();
    // Null when the chosen app is not in the configuration; callers test for it or have had
    // CheckReadable do so.
    return m_selectedApp < apps.size() ? &apps[m_selectedApp] : nullptr;
}

RtdsRefusal CStorageAccess::RequestStorageInfo(uint8_t app)
{
    if (!m_config.Loaded())
        return Refuse(RTDS_TEXT_SELECT_CONFIG);
    m_selectedApp = app;
    // Set before the first request leaves, so an answer that comes during the pauses is already
    // expected.
    m_pending[0] = m_pending[1] = m_pending[2] = 1;
    m_requests.SendRtdsRequest(RTDS_INFO_1, app, 0, 0);
    m_host.Pause(kRequestGap);
    m_requests.SendRtdsRequest(RTDS_INFO_2, app, 0, 0);
    m_host.Pause(kRequestGap);
    m_requests.SendRtdsRequest(RTDS_INFO_3, 0, 0, 0);
    return RtdsRefusal();
}

void CStorageAccess::OnInfoFrame(const CanFrame& frame)
{
    // Answers are dropped until RequestStorageInfo has asked for them.
    if (!m_config.Loaded() || !(m_pending[0] || m_pending[1] || m_pending[2]))
        return;
    RTDSAPPINFO* app = m_selectedApp < m_config.Apps().size() ? &m_config.Apps()[m_selectedApp] : nullptr;
    const uint8_t* d = frame.data;
    switch (d[0]) {
    case 1:
        if (app) {
            app->currentApp = d[1];
            app->readableCapacity = Be24(d + 2);
            // The length comes from one byte, so it is at most 255 here, which makes 43 item
            // frames of 6 bytes.
            app->itemLength = d[6];
        }
        // Cleared even when the app is not configured: the answer has come, there is just no entry
        // to keep it in.
        m_pending[0] = 0;
        break;
    case 2:
        if (app) {
            app->currentApp = d[1];
            app->storageCapacity = Be24(d + 2);
        }
        m_pending[1] = 0;
        break;
    case 3:
        // Its flag stays set: answers of this kind keep being taken while the window lives.
        m_deviceApps = d[1];
        if (app) {
            app->currentApp = d[2];
            app->lockState = d[3];
            app->transferState = d[4];
            app->eraseState = d[5];
        }
        break;
    default:
        return;
    }
    m_host.ShowStorageStatus();
}

RtdsRefusal CStorageAccess::StartPreview(uint8_t app, uint32_t first, uint32_t last)
{
    if (!m_config.Loaded())
        return Refuse(RTDS_TEXT_SELECT_CONFIG);
    m_selectedApp = app;
    const RTDSAPPINFO* a = App();
    // Without an app entry the capacity counts as 0, which refuses any range reaching past
    // position 0.
    const uint32_t readable = a ? a->readableCapacity : 0;
    if (first > readable || last > readable)
        return Refuse(RTDS_TEXT_BEYOND_CAPACITY);
    if (first > last)
        return Refuse(RTDS_TEXT_INVERTED_RANGE);
    const size_t count = size_t(last - first) + 1;
    try {
        // Building a new vector and swapping it in means that a failed allocation leaves the
        // earlier preview times in place.
        std::vector<uint32_t>(count, 0).swap(m_previewTimes);
    } catch (const std::bad_alloc&) {
        return Refuse(RTDS_TEXT_NO_MEMORY, (long long)count);
    }
    m_hasPreview = true;
    m_previewFirst = first;
    m_previewLast = last;
    m_previewBlocks = 0;
    m_previewPosition = 0;
    m_previewRetry = 0;
    m_host.FillPreviewList(first, last);
    m_requests.SendRtdsRequest(RTDS_SELECT_APP, app, 0, 0);
    m_host.Pause(kRequestGap);
    m_requests.SendRtdsRequest(RTDS_READ_INDEX, app, first, last);
    m_previewActive = true;
    return RtdsRefusal();
}

void CStorageAccess::OnIndexFrame(const CanFrame& frame)
{
    if (!m_config.Loaded() || !m_previewActive)
        return;
    const uint8_t* d = frame.data;
    m_previewPosition = d[0];
    m_previewRetry = 0;
    if (m_previewTimes.empty())
        return;
    // With 256 entries to a block, as in the trace text, position 4 of block 1 is index 260.
    const uint32_t index = m_previewBlocks * kBlock + m_previewPosition;
    DebugTrace("recvNum = %d, index = %d, recvNum * 256 + index = %d\n", (int)m_previewBlocks,
               (int)m_previewPosition, (int)index);
    const uint32_t span = m_previewLast - m_previewFirst;
    // 0 stands for an entry without a time, and the time search skips it. Entries beyond the
    // requested range are not stored.
    if (index <= span)
        m_previewTimes[index] = d[2] == 0xFC ? Be32(d + 3) : 0;
    // The last entry of the range ends the preview; an entry that never arrived keeps the 0 it was
    // created with.
    if (index == span) {
        m_host.FillPreviewList(m_previewFirst, m_previewLast);
        m_requests.SendRtdsRequest(RTDS_STOP, 0, 0, 0);
        m_previewActive = false;
    }
    if (m_previewPosition == kBlock - 1) {
        ++m_previewBlocks;
        m_previewPosition = 0;  // a resend before the next frame asks from the new block's first entry
    }
}

// After success App() is non-null and its item length is not 0, which StartItemRead relies on
// without testing again.
RtdsRefusal CStorageAccess::CheckReadable(uint8_t app)
{
    m_selectedApp = app;
    const RTDSAPPINFO* a = App();
    if (!a || a->itemLength == 0)
        return Refuse(RTDS_TEXT_GET_INFO_FIRST);
    const uint32_t layout = m_config.LayoutLength(app);
    // The layout must fit into the item: a layout of 39 bytes is refused for items of 32, since
    // decoding would run past the item's end.
    if (layout > a->itemLength)
        return Refuse(RTDS_TEXT_LAYOUT_TOO_LONG, layout, a->itemLength);
    return RtdsRefusal();
}

RtdsRefusal CStorageAccess::ReadByEntry(uint8_t app, uint32_t first, uint32_t last)
{
    if (!m_config.Loaded())
        return Refuse(RTDS_TEXT_SELECT_CONFIG);
    RtdsRefusal refusal = CheckReadable(app);
    if (refusal.Refused())
        return refusal;
    if (last < first)
        return Refuse(RTDS_TEXT_INVERTED_RANGE);
    const uint32_t readable = App()->readableCapacity;
    if (first > readable || last > readable)
        return Refuse(RTDS_TEXT_BEYOND_CAPACITY);
    return StartItemRead(first, last);
}

bool CStorageAccess::AfterEarliestPick(const PickedTime& t)
{
    // 1 January 1970 at 06:59 is refused, 07:00 is accepted.
    return !(t.year < 1970 || (t.year == 1970 && t.month == 1 && t.day == 1 && t.hour < 7));
}

bool CStorageAccess::LocalSeconds(const PickedTime& t, uint32_t& seconds)
{
    struct tm when = {};
    // struct tm counts years from 1900 and months from 0, so March 2024 becomes 124 and 2. The -1
    // below lets mktime decide whether daylight saving applies.
    when.tm_year = t.year - 1900;
    when.tm_mon = t.month - 1;
    when.tm_mday = t.day;
    when.tm_hour = t.hour;
    when.tm_min = t.minute;
    when.tm_sec = t.second;
    when.tm_isdst = -1;
    const long long s = (long long)mktime(&when);
    // mktime reports failure as -1, which the first test catches together with times before 1970.
    if (s < 0 || s > (long long)UINT32_MAX)
        return false;
    seconds = uint32_t(s);
    return true;
}

bool CStorageAccess::SpanOfTimes(const std::vector<uint32_t>& times, uint32_t previewFirst, uint32_t start,
                                 uint32_t end, uint32_t& first, uint32_t& last)
{
    // Finds the first entry at or after start and the last at or before end. Times 100, 0, 200,
    // 300 with start 150, end 250 and previewFirst 10 give index 2 for both, so the range is 12 to
    // 12. With start 210 and end 290 they cross (3 and 2), and the result is false because no
    // entry lies between.
    long long from = -1, to = -1;
    for (size_t i = 0; i < times.size(); ++i) {
        if (times[i] == 0)
            continue;
        if (from < 0 && times[i] >= start)
            from = (long long)i;
        if (times[i] <= end)
            to = (long long)i;
    }
    if (from < 0 || to < 0 || from > to)
        return false;
    first = previewFirst + uint32_t(from);
    last = previewFirst + uint32_t(to);
    return true;
}

RtdsRefusal CStorageAccess::ReadByTime(uint8_t app, const PickedTime& start, const PickedTime& end)
{
    if (!m_config.Loaded())
        return Refuse(RTDS_TEXT_OPEN_CONFIG_FAILED);
    RtdsRefusal refusal = CheckReadable(app);
    if (refusal.Refused())
        return refusal;
    if (!m_hasPreview)
        return Refuse(RTDS_TEXT_PREVIEW_FIRST);
    uint32_t from, to;
    if (!AfterEarliestPick(start) || !AfterEarliestPick(end) || !LocalSeconds(start, from) || !LocalSeconds(end, to))
        return Refuse(RTDS_TEXT_TIME_ERROR);
    // Picks given in reverse order are accepted and swapped.
    if (from > to)
        std::swap(from, to);
    // The preview's span: its first and last entries that carry a time.
    uint32_t earliest = 0, latest = 0;
    for (uint32_t t : m_previewTimes)
        if (t) {
            if (!earliest)
                earliest = t;
            latest = t;
        }
    if (!earliest)
        return Refuse(RTDS_TEXT_TIME_ERROR);
    // Both ends have to lie within the previewed times, because entries outside them have no known
    // position.
    if (to > latest || from < earliest)
        return Refuse(RTDS_TEXT_TIME_OUTSIDE_PREVIEW);
    uint32_t first, last;
    if (!SpanOfTimes(m_previewTimes, m_previewFirst, from, to, first, last))
        return Refuse(RTDS_TEXT_TIME_ERROR);
    return StartItemRead(first, last);
}

// The common end of both read methods. The caller must have passed CheckReadable and made sure
// that first is not above last.
RtdsRefusal CStorageAccess::StartItemRead(uint32_t first, uint32_t last)
{
    // Stops index frames and preview retries from mixing with the item read.
    m_previewActive = false;
    const uint32_t length = App()->itemLength;
    // Counted in 64 bits, so neither the + 1 nor the product with the length can wrap.
    const unsigned long long count = (unsigned long long)(last - first) + 1;
    // The old buffer is freed first, so the two need not fit into memory together. If the new one
    // fails, the null pointer makes OnItemFrame ignore frames.
    m_items.reset();
    const unsigned long long bytes = count * length;
    if (bytes > SIZE_MAX / 2)
        return Refuse(RTDS_TEXT_NO_MEMORY, (long long)count);
    m_items.reset(new (std::nothrow) uint8_t[size_t(bytes)]);
    if (!m_items)
        return Refuse(RTDS_TEXT_NO_MEMORY, (long long)count);
    // Zeroed so that bytes not yet received have a defined value.
    memset(m_items.get(), 0, size_t(bytes));
    m_itemFirst = first;
    m_itemLast = last;
    m_itemLength = length;
    // Rounds up: 32 bytes need (32 + 5) / 6 = 6 frames, the last carrying 2 bytes.
    m_framesPerItem = uint16_t((length + 5) / 6);
    m_requests.SendRtdsRequest(RTDS_SELECT_APP, m_selectedApp, 0, 0);
    m_host.Pause(kReadGap);
    m_requests.SendRtdsRequest(RTDS_READ_ITEMS, m_selectedApp, first, last);
    m_itemRetry = 0;
    m_FFNum = 0;
    // -1 means that no requested resend is outstanding.
    m_resendFrom = -1;
    m_dataItemNo = 0;
    m_frameNo = 0;
    m_itemActive = true;
    ClearItemBlock();
    return RtdsRefusal();
}

// The flags and lengths are indexed by position within a block, so they must be cleared on each
// block change, or the next block's frames would pass for duplicates.
void CStorageAccess::ClearItemBlock()
{
    std::fill(m_frameSeen.begin(), m_frameSeen.end(), 0);
    memset(m_recvDataLen, 0, sizeof m_recvDataLen);
}

int CStorageAccess::FirstIncomplete(uint32_t upTo) const
{
    // The last block is often partial, so upTo limits the search to its own items: a span of 299
    // checks positions 0 to 43 of block 1.
    for (uint32_t p = 0; p <= upTo && p < kBlock; ++p)
        if (m_recvDataLen[p] < m_itemLength)
            return int(p);
    return -1;
}

void CStorageAccess::Resend(uint32_t inBlock)
{
    m_resendFrom = int(inBlock);
    // The position counts from the start of the range, not from entry 0 of the storage: item 5 of
    // block 2 is 2 * 256 + 5 = 517.
    m_requests.SendRtdsRequest(RTDS_RESUME, 0, 1, m_FFNum * kBlock + inBlock);
}

void CStorageAccess::OnItemFrame(const CanFrame& frame)
{
    if (!m_config.Loaded() || !m_itemActive || !m_items)
        return;
    const uint8_t* d = frame.data;
    m_dataItemNo = d[0];
    m_frameNo = d[1];
    // Any item frame proves that the device is alive, even one that is discarded below.
    m_itemRetry = 0;
    DebugTrace("m_FFNum = %d, dataItemNo = %d, frameNo = %d\n", (int)m_FFNum, (int)m_dataItemNo, (int)m_frameNo);
    if (m_resendFrom >= 0 && m_dataItemNo == uint32_t(m_resendFrom) && m_frameNo == 0)
        m_resendFrom = -1;  // the device has begun the run that was asked for
    const uint32_t span = m_itemLast - m_itemFirst;
    const uint64_t position = uint64_t(m_FFNum) * kBlock + m_dataItemNo;
    // Keeps the copy below inside the buffer: positions beyond the range and frame numbers an item
    // does not have are ignored.
    if (position > span || m_frameNo >= m_framesPerItem)
        return;
    uint8_t& seen = m_frameSeen[size_t(m_dataItemNo) * kMaxFrames + m_frameNo];
    const bool lastFrame = m_frameNo == uint32_t(m_framesPerItem - 1);
    // A repeated frame must not be counted twice, or its bytes could make up for a missing frame
    // and the item would look whole.
    if (!seen) {
        // The last frame holds the remainder: 2 bytes for a length of 32, but a full 6 for 36,
        // where the remainder is 0.
        uint32_t bytes = lastFrame && m_itemLength % 6 ? m_itemLength % 6 : 6;
        // With length 32, frame 2 of item 3 is written at 3 * 32 + 2 * 6 = 108.
        memcpy(m_items.get() + size_t(position) * m_itemLength + m_frameNo * 6, d + 2, bytes);
        m_recvDataLen[m_dataItemNo] += bytes;
        seen = 1;
    }
    if (!lastFrame) {
        // A single-item read has span 0 and would divide by it; its progress goes straight to 100
        // at the end.
        if (span != 0)
            m_host.SetProgress(int(position * 100 / span));
        return;
    }
    // While the device runs a resend that was asked for, no second one goes out: the device restarts on
    // every request, and a run still going when the window moves to the next block would write the old
    // block's items into the new one (the frames name only the position within the block).
    if (m_recvDataLen[m_dataItemNo] < m_itemLength) {
        DebugTrace("数据包未收全：m_recvDataLen:%d，m_dataItemNo = %d\n", (int)m_recvDataLen[m_dataItemNo],
                   (int)m_dataItemNo);
        if (m_resendFrom < 0)
            Resend(m_dataItemNo);
        return;
    }
    // The range can end in the middle of a block, so either the last position of the block or the
    // last of the range triggers the check for gaps.
    const bool rangeDone = position == span;
    if (m_dataItemNo != kBlock - 1 && !rangeDone)
        return;  // the device goes on with the next item
    if (m_resendFrom >= 0)
        return;  // the run asked for has not begun yet; its own end comes here again
    // Before the block is left every item of it must be whole: an item whose last frame was lost would
    // otherwise go unnoticed. The device sends again from the first incomplete one.
    const int missing = FirstIncomplete(uint32_t(span - uint64_t(m_FFNum) * kBlock));
    if (missing >= 0) {
        Resend(uint32_t(missing));
        return;
    }
    if (rangeDone) {
        // Cleared before decoding, so later frames and timer ticks no longer touch the finished
        // buffer.
        m_itemActive = false;
        m_host.DecodeItems();
        m_host.SetProgress(100);
        m_requests.SendRtdsRequest(RTDS_STOP, 0, 0, 0);
        return;
    }
    ++m_FFNum;
    m_dataItemNo = 0;  // a resend before the next frame asks from the new block's first entry
    m_resendFrom = -1;
    // Asks the device to go on with the first item of the next block; the flags of the finished
    // block are dropped right after.
    m_requests.SendRtdsRequest(RTDS_RESUME, 0, 1, m_FFNum * kBlock);
    ClearItemBlock();
}

void CStorageAccess::ItemTimerTick()
{
    if (!m_itemActive)
        return;
    // A first tick without a frame sends a plain resume; further ones name the position to send
    // from. As frames reset the counter, giving up takes kRetries + 1 silent ticks in a row.
    if (m_itemRetry == 0) {
        m_requests.SendRtdsRequest(RTDS_RESUME, 0, 0, 0);
        m_itemRetry = 1;
    } else if (m_itemRetry < kRetries) {
        // A resend still outstanding is repeated from its own start; otherwise the item seen last
        // is asked for again, and its frames already stored are skipped as duplicates.
        Resend(m_resendFrom >= 0 ? uint32_t(m_resendFrom) : m_dataItemNo);
        ++m_itemRetry;
    } else {
        m_itemActive = false;
        m_itemRetry = 0;
        m_requests.SendRtdsRequest(RTDS_STOP, 0, 0, 0);
        m_host.ShowMessage(RtdsText(RTDS_TEXT_WAIT_TIMEOUT, false));
    }
}

// Follows the same steps as ItemTimerTick, resuming at the index entry received last or at the
// start of a block just entered.
void CStorageAccess::PreviewTimerTick()
{
    if (!m_previewActive)
        return;
    if (m_previewRetry == 0) {
        m_requests.SendRtdsRequest(RTDS_RESUME, 0, 0, 0);
        m_previewRetry = 1;
    } else if (m_previewRetry < kRetries) {
        m_requests.SendRtdsRequest(RTDS_RESUME, 0, 1, m_previewBlocks * kBlock + m_previewPosition);
        ++m_previewRetry;
    } else {
        m_previewActive = false;
        m_previewRetry = 0;
        m_requests.SendRtdsRequest(RTDS_STOP, 0, 0, 0);
        m_host.ShowMessage(RtdsText(RTDS_TEXT_WAIT_TIMEOUT, false));
    }
}

void CStorageAccess::ClearStorage(uint8_t app)
{
    m_selectedApp = app;
    m_requests.SendRtdsRequest(RTDS_CLEAR, 0, 0, 0);
}

std::vector<std::string> CStorageAccess::StorageStatusTexts(bool english) const
{
    static const char* const kLockZh[] = {"未锁定", "锁定"}, *const kLockEn[] = {"unlocked", "locked"};
    static const char* const kTransZh[] = {"未传输", "传输"}, *const kTransEn[] = {"Not transfer", "transfer"};
    static const char* const kEraseZh[] = {"未进行擦除", "擦除请求", "擦除中", "擦除完成"};
    static const char* const kEraseEn[] = {"unerasure", "Erase request", "Erasing", "Erase complete"};
    // Stands in for an app that is not configured, so its fields read as 0 and the state texts
    // show their first entry.
    RTDSAPPINFO none = {};
    const RTDSAPPINFO& a = App() ? *App() : none;
    // A state the table does not know shows its number.
    auto state = [](uint8_t v, const char* const* zh, const char* const* en, unsigned n, bool english) {
        // An erase state of 2 reads "Erasing" in English, while 7 lies outside the four entries
        // and shows as "7".
        return v < n ? std::string(english ? en[v] : zh[v]) : Decimal(v);
    };
    return {Decimal(a.currentApp),
            Decimal(a.readableCapacity),
            Decimal(m_deviceApps),
            state(a.lockState, kLockZh, kLockEn, 2, english),
            state(a.transferState, kTransZh, kTransEn, 2, english),
            Decimal(a.storageCapacity),
            state(a.eraseState, kEraseZh, kEraseEn, 4, english)};
}
