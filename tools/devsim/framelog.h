#pragma once
// devsim's log of every frame in and out, one line each, for people and tests:
//   TIME DIR CANn ID KIND LEN BYTES...
//   TIME EV  TEXT
// TIME is seconds since devsim started (6 decimals). DIR: IN (from the adapter), OUT (onto the bus),
// DROP (dropped by a drop command). ID is 8 hex digits; KIND is X (29-bit) or S (11-bit), with R added
// for a remote frame. EV lines tell what devsim made of the frames (acknowledges, writes, bad frames,
// adapters coming and going, marks). Lines starting with '#' are comments.
#include <cstdio>
#include <string>

#include "tools/devsim/busframe.h"

class CFrameLog {
public:
    CFrameLog() = default;
    ~CFrameLog();
    CFrameLog(const CFrameLog&) = delete;
    CFrameLog& operator=(const CFrameLog&) = delete;

    // An empty path logs nothing.
    bool Open(const std::string& path, std::string* error);
    void Frame(double now, const char* direction, const BusFrame& frame);
    void Event(double now, const std::string& text);
    // Writes out what the pass logged, so that a reader sees it at once.
    void Flush();
    void Close();

private:
    FILE* m_file = nullptr;
    bool m_dirty = false;
};
