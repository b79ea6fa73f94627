/*
 * Writes bus frames and events as text lines to an optional log file. While no file is open, Frame
 * and Event do nothing, so callers need not check.
 */
#include "tools/devsim/framelog.h"

CFrameLog::~CFrameLog()
{
    Close();
}

bool CFrameLog::Open(const std::string& path, std::string* error)
{
    // Opening again ends the previous log; an empty path then leaves logging off and still
    // succeeds.
    Close();
    if (path.empty())
        return true;
    m_file = fopen(path.c_str(), "w");
    if (!m_file) {
        *error = path + ": cannot write the frame log";
        return false;
    }
    // With a 1 MiB buffer, lines reach the file when it fills, on Flush or on Close.
    setvbuf(m_file, nullptr, _IOFBF, 1 << 20);
    fputs("# devsim frame log: TIME DIR CANn ID KIND LEN BYTES, or TIME EV TEXT\n", m_file);
    m_dirty = true;
    return true;
}

void CFrameLog::Frame(double now, const char* direction, const BusFrame& f)
{
    if (!m_file)
        return;
    char line[96];
    int n = snprintf(line, sizeof line, "%.6f %s CAN%d %08X %s%s %u", now, direction, f.channel + 1, f.id,
                     f.extended ? "X" : "S", f.remote ? "R" : "", f.length);
    // The limit leaves room for one more byte's three characters and the newline.
    for (int i = 0; i < f.length && i < 8 && n < (int)sizeof line - 4; i++)
        n += snprintf(line + n, sizeof line - n, " %02X", f.data[i]);
    line[n++] = '\n';
    fwrite(line, 1, n, m_file);
    m_dirty = true;
}

void CFrameLog::Event(double now, const std::string& text)
{
    if (!m_file)
        return;
    fprintf(m_file, "%.6f EV %s\n", now, text.c_str());
    m_dirty = true;
}

void CFrameLog::Flush()
{
    // The flag spares the flush when nothing was written since the last one.
    if (m_file && m_dirty) {
        fflush(m_file);
        m_dirty = false;
    }
}

void CFrameLog::Close()
{
    if (m_file) {
        fclose(m_file);
        m_file = nullptr;
    }
}
