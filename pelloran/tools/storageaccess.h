#pragma once
// The storage-access road of the flash-history reader: storage information, the index preview, and item
// reads by entry range or by time, block by block (256 entries) with keep-alive polls, resend requests
// and a give-up after silence. A completed item read is handed to the host's decoder.
//
// Everything runs on the GUI thread: the window's buttons (RequestStorageInfo, StartPreview, ReadByEntry,
// ReadByTime, ClearStorage), its timers 1 and 2 every 2 s (ItemTimerTick, PreviewTimerTick) and its frame
// handler (OnInfoFrame, OnIndexFrame, OnItemFrame). The parse configuration's app table receives the
// storage information; the requests go out through the window's CRtdsRequests.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pelloran/engine/canframe.h"
#include "pelloran/tools/rtdsparseconfig.h"
#include "pelloran/tools/rtdsrequests.h"
#include "pelloran/tools/rtdstexts.h"

class IStorageAccessHost {
public:
    virtual ~IStorageAccessHost() {}
    virtual void ShowStorageStatus() = 0;                         // after every storage-information answer
    virtual void FillPreviewList(uint32_t first, uint32_t last) = 0;
    virtual void SetProgress(int percent) = 0;
    virtual void DecodeItems() = 0;                               // the item read is complete
    virtual void ShowMessage(const char* text) = 0;
    virtual void Pause(unsigned milliseconds) = 0;                // the spacing between two requests
};

// A date and a time from the window's pickers, local time.
struct PickedTime {
    int year, month, day, hour, minute, second;
};

// Why a command did not start: a text id with its numbers (none: RTDS_TEXT_COUNT).
struct RtdsRefusal {
    RtdsTextId text = RTDS_TEXT_COUNT;
    long long a = 0, b = 0;
    bool Refused() const { return text != RTDS_TEXT_COUNT; }
    std::string Text(bool english) const;
};

class CStorageAccess {
public:
    enum { kBlock = 256, kMaxFrames = 1024, kRetries = 5, kRequestGap = 100, kReadGap = 10 };

    CStorageAccess(CRtdsRequests& requests, CRtdsParseConfig& config, IStorageAccessHost& host);

    // Storage information of `app` (the app list's selection): requests 7, 8 and 9, 100 ms apart.
    RtdsRefusal RequestStorageInfo(uint8_t app);
    // Index preview of entries first..last of `app`.
    RtdsRefusal StartPreview(uint8_t app, uint32_t first, uint32_t last);
    // Item read of entries first..last of `app`.
    RtdsRefusal ReadByEntry(uint8_t app, uint32_t first, uint32_t last);
    // Item read of the previewed entries whose times lie in start..end (either order).
    RtdsRefusal ReadByTime(uint8_t app, const PickedTime& start, const PickedTime& end);
    // Command 6 for `app`; no question asked.
    void ClearStorage(uint8_t app);

    void OnInfoFrame(const CanFrame& frame);
    void OnIndexFrame(const CanFrame& frame);
    void OnItemFrame(const CanFrame& frame);
    void ItemTimerTick();     // timer 1
    void PreviewTimerTick();  // timer 2

    // The entry range of preview times that lie in start..end (seconds, start <= end): the first entry whose
    // time is at or after start, the last whose time is at or before end; times 0 are skipped.
    static bool SpanOfTimes(const std::vector<uint32_t>& times, uint32_t previewFirst, uint32_t start,
                            uint32_t end, uint32_t& first, uint32_t& last);
    // The pickers' lower bound: not before 1970, and on 1970-01-01 not before 07:00.
    static bool AfterEarliestPick(const PickedTime& t);
    // Seconds since 1970 of a local date and time; false when it is not one (before 1970 in UTC, or beyond
    // 32 bits).
    static bool LocalSeconds(const PickedTime& t, uint32_t& seconds);

    // The seven status texts of the selected app: current app, readable capacity, app total, lock,
    // transfer, storage capacity, erase state.
    std::vector<std::string> StorageStatusTexts(bool english) const;

    uint8_t SelectedApp() const { return m_selectedApp; }
    uint8_t DeviceAppCount() const { return m_deviceApps; }
    bool PreviewActive() const { return m_previewActive; }
    bool ItemReadActive() const { return m_itemActive; }
    uint32_t PreviewFirst() const { return m_previewFirst; }
    uint32_t PreviewLast() const { return m_previewLast; }
    const std::vector<uint32_t>& PreviewTimes() const { return m_previewTimes; }
    bool HasPreview() const { return m_hasPreview; }
    uint32_t ItemFirst() const { return m_itemFirst; }
    uint32_t ItemLast() const { return m_itemLast; }
    bool HasItems() const { return m_items != nullptr; }
    uint32_t ItemLength() const { return m_itemLength; }
    const uint8_t* Item(uint32_t i) const { return m_items.get() + size_t(i) * m_itemLength; }

private:
    RtdsRefusal CheckReadable(uint8_t app);
    RtdsRefusal StartItemRead(uint32_t first, uint32_t last);
    const RTDSAPPINFO* App() const;
    void ClearItemBlock();
    // Command 4 with the resend flag from position `inBlock` of the current block.
    void Resend(uint32_t inBlock);
    // The first incomplete entry of the current block up to `upTo` (its position in the block), or -1.
    int FirstIncomplete(uint32_t upTo) const;

    CRtdsRequests& m_requests;
    CRtdsParseConfig& m_config;
    IStorageAccessHost& m_host;

    uint8_t m_pending[3] = {};
    uint8_t m_deviceApps = 0;
    uint32_t m_previewFirst = 0, m_previewLast = 0;
    std::vector<uint32_t> m_previewTimes;
    bool m_hasPreview = false;
    uint32_t m_previewBlocks = 0;
    uint8_t m_previewPosition = 0;
    uint32_t m_previewRetry = 0;
    bool m_previewActive = false;
    uint32_t m_itemFirst = 0, m_itemLast = 0;
    std::unique_ptr<uint8_t[]> m_items;  // (last - first + 1) items of m_itemLength bytes
    uint32_t m_itemLength = 0;
    uint16_t m_framesPerItem = 0;
    uint32_t m_FFNum = 0;
    uint8_t m_selectedApp = 0;
    int32_t m_itemRetry = 0;
    int m_resendFrom = -1;  // position in the block of a resend asked for whose run has not begun
    uint32_t m_dataItemNo = 0;
    uint32_t m_frameNo = 0;
    std::vector<uint8_t> m_frameSeen;  // kBlock x kMaxFrames flags of the current block
    uint32_t m_recvDataLen[kBlock] = {};
    bool m_itemActive = false;
};
