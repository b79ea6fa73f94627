/*
 * Plays a list of recorded files as one stream of fixed-size records that the caller pulls one at
 * a time. SetFiles only stores a choice; Rewind copies it into the list being played and resets
 * the position, so it has to run before the first PopFrame. PopFrame takes a raw record from
 * NextReplayRecord, which serves it out of a chunk buffer and refills that from the current file.
 */
#include "pelloran/sources/replayreader.h"

#include <cstring>

CReplayReader::CReplayReader()
    : m_fileCount(0),
      m_currentFile(0),
      m_file(nullptr),
      m_chunk(new uint8_t[kChunkBytes]),
      m_position(0),
      m_recordsLeft(0),
      m_currentTime(0)
{
}

CReplayReader::~CReplayReader()
{
    Close();
}

void CReplayReader::SetFiles(const std::vector<std::string>& paths)
{
    m_chosen.assign(paths.begin(), paths.size() > kMaxFiles ? paths.begin() + kMaxFiles : paths.end());
}

bool CReplayReader::Rewind()
{
    Close();
    m_files = m_chosen;
    m_fileCount = (int8_t)m_files.size();
    m_currentFile = 0;
    // With zero here the next read refills the chunk; otherwise records left from an earlier
    // replay would come out first.
    m_recordsLeft = 0;
    m_position = 0;
    if (m_fileCount <= 0)
        return false;
    FILE* f = fopen(m_files[0].c_str(), "rb");
    if (!f)
        return false;
    fclose(f);
    return true;
}

void CReplayReader::Close()
{
    if (m_file) {
        fclose(m_file);
        m_file = nullptr;
    }
}

const uint8_t* CReplayReader::NextReplayRecord()
{
    if (m_recordsLeft == 0) {
        while (true) {
            if (m_currentFile >= m_fileCount)
                return nullptr;
            if (!m_file) {
                m_file = fopen(m_files[(size_t)m_currentFile].c_str(), "rb");
                if (!m_file) {
                    m_currentFile++;
                    continue;
                }
            }
            size_t got = fread(m_chunk.get(), 1, kChunkBytes, m_file);
            // Whole records only: a chunk is a multiple of 16 bytes, so a partial record can only be a
            // file's tail, which is dropped; a read of nothing but such a tail counts as the file's end.
            uint32_t records = (uint32_t)(got / kRecordBytes);
            if (records == 0) {
                // The end of a file gives one null even when more files follow, and the next call
                // opens the following file. UsedUp tells that pause from the real end.
                Close();
                m_currentFile++;
                return nullptr;
            }
            m_recordsLeft = records;
            m_position = 0;
            break;
        }
    }
    // Points into the chunk buffer, so the record is valid only until a later call refills it.
    const uint8_t* record = m_chunk.get() + m_position;
    m_position += kRecordBytes;
    m_recordsLeft--;
    return record;
}

CanFrame* CReplayReader::PopFrame(CanFrame* frame)
{
    if (!frame)
        return nullptr;
    const uint8_t* record = NextReplayRecord();
    if (!record)
        return nullptr;
    // Lowest byte first: 10 27 00 00 gives 0x2710, that is 10000 ms.
    m_currentTime = (uint32_t)record[0] | (uint32_t)record[1] << 8 | (uint32_t)record[2] << 16 |
                    (uint32_t)record[3] << 24;
    frame->info = CANFRAME_INFO_RECV;
    memcpy(frame->id, record + 4, 4);
    memcpy(frame->data, record + 8, 8);
    return frame;
}
