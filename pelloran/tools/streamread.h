#pragma once
// The stream read of the flash-history reader: the device sends every valid item of one app, window
// after window; the read collects them in an 8 MiB buffer, appends them raw to "RTDS.bin" (each item
// padded with zeros to a multiple of 16 bytes) and at the end converts that file into a workbook.
//
// Everything runs on the GUI thread: the window's button handlers call ChooseConfig and Start, its timer
// 0 calls Tick every 100 ms while Running(), and its frame handler hands over the frames of the stream
// family (OnStatusFrame for STREAM_ID_STATUS, OnDataFrame for STREAM_ID_DATA). Requests go out through
// the window's CRtdsRequests; log lines, message boxes and the byte-order choice go through the host.
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>

#include "pelloran/engine/canframe.h"
#include "pelloran/tools/rtdsrequests.h"

class IStreamReadHost {
public:
    virtual ~IStreamReadHost() {}
    virtual void AppendLog(const char* text) = 0;
    virtual size_t LogLength() = 0;
    virtual void ClearLog() = 0;
    virtual void ShowMessage(const char* text) = 0;
    // The "Endian:" list: true while "Big" is chosen (asked once, when the conversion starts).
    virtual bool BigEndianChosen() = 0;
};

class CStreamRead {
public:
    enum {
        kItemBufferSize = 0x800000,
        kConfigPathMax = 98,     // characters a path field holds
        kArgumentMax = 99,
        kSilenceTicks = 20,      // 2 s of 100 ms ticks without a data frame
        kWriteBatch = 21,        // items gathered before they are appended to RTDS.bin
        kFlushFromTick = 50,
        kLogLimit = 10000,
        kMaxDataLen = 65520      // longer items would not fit a 16-bit record length
    };
    enum State : uint8_t {
        STATE_INFO = 0, STATE_START = 1, STATE_RECEIVE = 2, STATE_STOP = 3, STATE_SAVE = 4,
        STATE_FINISH = 10, STATE_TIMEOUT = 11, STATE_OVER = 255
    };
    enum WindowStatus : uint32_t { STATUS_NONE = 0, STATUS_COMPLETE = 1, STATUS_INCOMPLETE = 2, STATUS_LAST = 3 };
    enum StartResult { STARTED, ALREADY_RUNNING, NO_CONFIG, PATH_TOO_LONG, BIN_NOT_CREATED };

    CStreamRead(CRtdsRequests& requests, IStreamReadHost& host);
    ~CStreamRead();
    CStreamRead(const CStreamRead&) = delete;
    CStreamRead& operator=(const CStreamRead&) = delete;

    // The stream state back to nothing (the chosen configuration included); closes an open RTDS.bin.
    void Clear();

    // The record parse configuration for the next read. False (nothing kept) for a path too long.
    bool ChooseConfig(const char* path);
    bool ConfigChosen() const { return m_configChosen; }

    // Creates (empties) RTDS.bin at `binPath`, deletes an existing workbook at `workbookPath` and arms the
    // read; the window then starts timer 0. `ackFram` and `appId` are the lists' values.
    StartResult Start(const char* workbookPath, const char* binPath, uint8_t ackFram, uint8_t appId);
    bool Running() const { return m_running; }

    // Timer 0. True while the read goes on (start the timer again); false once it is over.
    bool Tick();

    void OnStatusFrame(const CanFrame& frame);
    void OnDataFrame(const CanFrame& frame);

    // Answers a window status: command 3 with d4 0 (window taken) or 1 (send it again); true for 0.
    bool AckStreamStatus();

    // Seconds since 1970 (tests give their own clock).
    void SetClock(int64_t (*now)()) { m_now = now; }

    State CurrentState() const { return m_state; }
    uint32_t ReceivedItems() const { return m_received; }
    uint32_t ValidNum() const { return m_validNum; }
    uint16_t DataLen() const { return m_dataLen; }
    const uint8_t* ItemBuffer() const { return m_items; }

private:
    void Log(const char* format, ...)
#ifdef __GNUC__
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    void EnterState(State state);
    void ShowProgress();
    void WriteItems();
    void CloseBin();
    void Finish();
    void LogElapsed(const char* format);

    CRtdsRequests& m_requests;
    IStreamReadHost& m_host;
    int64_t (*m_now)();

    // The stream state (cleared together).
    bool m_infoConfirmed = false;
    uint8_t m_appId = 0;
    uint8_t m_ackFram = 0;
    uint32_t m_validNum = 0;
    uint16_t m_dataLen = 0;
    std::string m_binPath;
    FILE* m_bin = nullptr;
    std::string m_configPath;
    bool m_configChosen = false;
    std::string m_workbookPath;
    uint8_t m_expectedFrame = 0;
    uint8_t m_expectedItem = 0;
    uint32_t m_windowStatus = STATUS_NONE;
    bool m_transferStarted = false;
    uint32_t m_received = 0;
    bool m_statusWaiting = false;
    uint16_t m_silence = 0;
    bool m_statusSeen = false;
    bool m_indexErrorLogged = false;

    // One read.
    bool m_running = false;
    bool m_firstTick = true;
    State m_state = STATE_INFO;
    uint16_t m_ticks = 0;
    uint32_t m_written = 0;
    uint32_t m_shown = 0;
    uint16_t m_recordLength = 0;
    bool m_stepLogged = false;
    int64_t m_startTime = 0;
    uint8_t* m_items;  // kItemBufferSize bytes, item after item
};
