#pragma once
// CVSystem: a device window as the launcher sees it. The launcher keeps each device window only as this
// interface in its device rows: it pushes received frames into the window's own ring (SetCanDta), hands it
// the replay time (SetTime), makes it drain, refresh and record (ProcessFrames 1, 2, 3), asks its address
// for the routing and closes and deletes it through the interface. The device window derives from this.
//
// The ring has one producer and one consumer on the same thread (the GUI thread, or the replay dispatch
// thread during a replay), so it has no lock.
#include <cstdint>

#include "pelloran/engine/canframe.h"

// The 14-byte result of NextSendFrame: a tag byte 3, then a frame record (info 0x88, identifier big-endian).
#pragma pack(push, 1)
struct TaggedCanFrame {
    enum { kTag = 3 };
    uint8_t tag;
    CanFrame frame;
};
#pragma pack(pop)
static_assert(sizeof(TaggedCanFrame) == 14, "TaggedCanFrame is a 14-byte record");

class CVSystem {
public:
    enum { kRingSize = 400 };  // holds at most 399 records

    CVSystem();
    virtual ~CVSystem();  // deleting through this pointer destroys the whole window object

    // Virtual operations in slot order. CVSystem itself does nothing (GetAddress gives 0, NextSendFrame null).
    virtual void CloseSystem();  // called by the launcher just before it deletes the window
    virtual void Reserved2();
    virtual void Reserved3();
    virtual void Reserved4();
    virtual void Reserved5();
    virtual void Reserved6();
    virtual void Reserved7();
    virtual void WriteRecordTxt();                 // one row of the text record file (replay pump)
    virtual void WriteRecordXls(uint32_t flush);   // one row of the Excel record file
    virtual void WriteRecordCsv();                 // one row of the CSV record file
    virtual void ProcessFrames(uint32_t mode);     // 1 drain the ring, 2 refresh the lists, 3 one record row
    virtual TaggedCanFrame* NextSendFrame(TaggedCanFrame* buffer);  // not used by the launcher
    virtual void SetAddress(uint8_t address);
    virtual uint8_t GetAddress();
    virtual void Reserved15(uint32_t value);

    // Copies the record in at the write index; a null record does nothing, a full ring drops it silently.
    void SetCanDta(const CanFrame* frame);
    // The oldest record copied into `frame`, or null when `frame` is null or the ring is empty.
    CanFrame* PopFrame(CanFrame* frame);
    // The replay record time during a replay, 0 otherwise; record rows use it when it is not 0.
    void SetTime(uint32_t time) { m_time = time; }
    uint32_t GetTime() const { return m_time; }

protected:
    CanFrame m_frameRing[kRingSize];
    uint16_t m_readIndex;
    uint16_t m_writeIndex;
    uint32_t m_time;
};
