#pragma once
// CRecordState: where a device window's text record writer stands: the file it writes, the file it has
// finished (closed by the window's next one-second tick, so the writer never waits on a close), the rows
// of the current file (the header counted as row 0), the number of files begun and the value part of the
// last row built from fresh data. Its users hold the window's record lock. Window-free.
#include <cstdint>
#include <cstdio>
#include <string>

struct CRecordState {
    std::string name;          // the file last opened (or about to be)
    FILE* file = nullptr;
    FILE* previous = nullptr;
    std::string previousName;
    uint8_t closePending = 0;
    uint32_t rowCounter = 0;
    uint32_t fileIndex = 0;
    std::string lastValues;    // repeated while the device is silent

    CRecordState() = default;
    CRecordState(const CRecordState&) = delete;
    CRecordState& operator=(const CRecordState&) = delete;
    ~CRecordState() { CloseAll(); }

    // The current file becomes the previous one, to be closed by DeferredClose.
    void HandOver();
    // Timer 3: closes the previous file when one waits.
    void DeferredClose();
    // Closes the current file (the window's close).
    void CloseCurrent();
    void CloseAll();
    // True when `path` names a file this state holds open.
    bool Holds(const std::string& path) const;
};
