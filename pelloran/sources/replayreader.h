#pragma once
// Replay files: recorded traffic played back record by record. A file is a plain sequence of 16-byte
// records (u32 little-endian time stamp in ms, identifier big-endian, 8 data bytes), read in chunks of
// 390000 bytes; the files of ReplayFileList are played in list order. A file that cannot be opened or is
// empty is skipped; a file whose size is not a multiple of 16 ends at its last whole record.
//
// The GUI thread chooses the files (SetFiles, the browse) and starts a replay (Rewind); the dispatch thread
// then reads. A replay plays the list it was started with: files chosen while it runs are played by the
// next start, so a browse never pulls the open file or the list from under the dispatch thread.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "pelloran/engine/canframe.h"

class CReplayReader {
public:
    enum { kRecordBytes = 16, kChunkBytes = 390000, kMaxFiles = 127 };

    CReplayReader();
    ~CReplayReader();
    CReplayReader(const CReplayReader&) = delete;
    CReplayReader& operator=(const CReplayReader&) = delete;

    // ReplayFileList: the paths of the last browse (at most 127 are taken); an empty list after a cancel.
    // GUI thread; the next Rewind plays them.
    void SetFiles(const std::vector<std::string>& paths);
    int FileCount() const { return (int)m_chosen.size(); }
    const std::vector<std::string>& Files() const { return m_chosen; }
    // The replay's own list (taken by the last Rewind) and its current file.
    int CurrentFileIndex() const { return m_currentFile; }

    // The replay start (GUI thread, no replay running): closes a file still open, takes the chosen list,
    // starts again at its first file and checks that it opens (it is closed again). False when the list
    // is empty or the first file does not open.
    bool Rewind();
    // The next record of the chunk (16 bytes), reading the next chunk or file when needed; null when
    // nothing came this time (a file just ended) or when the list is used up.
    const uint8_t* NextReplayRecord();
    // The next record as a frame record (0x88 in front of its identifier) copied into `frame`; its time
    // stamp becomes the current time. Null when NextReplayRecord gives nothing or `frame` is null.
    CanFrame* PopFrame(CanFrame* frame);
    // True once the current file index has passed the last file.
    bool UsedUp() const { return m_currentFile >= m_fileCount; }
    uint32_t CurrentTime() const { return m_currentTime; }
    void Close();  // closes the open file, if any
    bool FileOpen() const { return m_file != nullptr; }

private:
    std::vector<std::string> m_chosen;  // the browse's list
    std::vector<std::string> m_files;   // the list being played
    int8_t m_fileCount;
    int8_t m_currentFile;
    FILE* m_file;
    std::unique_ptr<uint8_t[]> m_chunk;
    uint32_t m_position;
    uint32_t m_recordsLeft;
    uint32_t m_currentTime;
};
