/*
 * Plays a battery device's history store on the simulated bus, fed from files read at parse time.
 * OnFrame splits incoming requests between the storage road and the stream road; short answers go
 * out at once, while reads only set up a cursor that Tick later walks, frame by frame, as far as
 * the frame rate allows. The stream information request has to come before start, because it picks
 * the source and the window size. The injected faults sit mainly in Answer and SendData, on the
 * way to the bus.
 */
#include "tools/devsim/historydevice.h"

#include <cstdio>
#include <cstring>

#include "tools/devsim/words.h"

namespace {

// The low byte of every base is zero, so OR-ing in the device address gives the full identifier:
// address 5 listens for storage requests on 18FB1005.
enum : uint32_t {
    kRequestBase = 0x18FB1000, kInfoBase = 0x18FB1100, kItemBase = 0x18FB1200, kIndexBase = 0x18FB1300,
    kStreamCommandBase = 0x00FB1200, kStreamStatusBase = 0x00FB1100, kStreamDataBase = 0x00FB1000
};
const uint32_t kBlock = 256;

// Most significant byte first: 00 01 2C reads as 300.
uint32_t Be24(const uint8_t* p)
{
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

void Put24(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v >> 16);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v);
}

void Put32(uint8_t* p, uint32_t v)
{
    p[0] = uint8_t(v >> 24);
    Put24(p + 1, v);
}

bool Byte(const std::string& word, uint8_t* out)
{
    unsigned long long u;
    if (!words::Unsigned(word, &u) || u > 255)
        return false;
    *out = uint8_t(u);
    return true;
}

std::string Num(unsigned long long v)
{
    return std::to_string(v);
}

}  // namespace

CHistoryDevice::CHistoryDevice(const std::string& name) : CDevice("history", name) {}

bool CHistoryDevice::LoadFile(const std::string& path, std::vector<uint8_t>& bytes, std::string* error)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) {
        *error = "cannot open " + path;
        return false;
    }
    bytes.clear();
    uint8_t buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + n);
    fclose(f);
    return true;
}

bool CHistoryDevice::ParseLine(const std::vector<std::string>& w, const std::string& folder, std::string* error)
{
    auto full = [&](const std::string& p) { return p[0] == '/' || folder.empty() ? p : folder + "/" + p; };
    unsigned long long u;
    if (w[0] == "address") {
        if (w.size() != 2 || !Byte(w[1], &m_address)) {
            *error = "address needs a number from 0 to 255";
            return false;
        }
        return true;
    }
    if (w[0] == "rate") {
        if (w.size() != 2 || !words::Number(w[1], &m_rate) || m_rate < 1 || m_rate > 1000000) {
            *error = "rate needs frames per second (1 to 1000000)";
            return false;
        }
        return true;
    }
    if (w[0] == "apps") {
        if (w.size() != 2 || !words::Unsigned(w[1], &u) || u > 255) {
            *error = "apps needs a number from 0 to 255";
            return false;
        }
        m_reportedApps = int(u);
        return true;
    }
    if (w[0] == "app") {
        uint8_t index;
        if (w.size() < 2 || !Byte(w[1], &index)) {
            *error = "app needs its index (0 to 255)";
            return false;
        }
        App app;
        std::string itemsPath, indexPath;
        bool capacitySet = false;
        for (size_t i = 2; i < w.size(); i += 2) {
            if (i + 1 >= w.size()) {
                *error = "app: \"" + w[i] + "\" needs a value";
                return false;
            }
            const std::string& key = w[i];
            const std::string& value = w[i + 1];
            bool ok = true;
            // The assignments run inside the conditions, so only a value in range is stored. Item
            // length can be the last operand itself because it is at least 1; capacity may be 0,
            // so its comma expression ends in capacitySet, which is true.
            if (key == "items")
                itemsPath = full(value);
            else if (key == "index")
                indexPath = full(value);
            else if (key == "item-length")
                ok = words::Unsigned(value, &u) && u >= 1 && u <= 255 && (app.itemLength = uint32_t(u));
            else if (key == "capacity")
                ok = words::Unsigned(value, &u) && u <= 0xFFFFFF && ((app.capacity = uint32_t(u)), capacitySet = true);
            else if (key == "lock")
                ok = Byte(value, &app.lock);
            else if (key == "transfer")
                ok = Byte(value, &app.transfer);
            else
                ok = false;
            if (!ok) {
                *error = "app: bad \"" + key + " " + value + "\" (items, index, item-length 1-255, capacity, lock, transfer)";
                return false;
            }
        }
        if (itemsPath.empty() || app.itemLength == 0) {
            *error = "app needs items FILE and item-length L";
            return false;
        }
        if (!LoadFile(itemsPath, app.items, error))
            return false;
        // Only whole items count: 1000 bytes at length 30 make 33 items, and the last 10 bytes are
        // cut off. This makes items exactly readable * itemLength bytes long, which NextItemFrame
        // relies on when it indexes.
        app.readable = uint32_t(app.items.size() / app.itemLength);
        app.items.resize(size_t(app.readable) * app.itemLength);
        app.times.assign(app.readable, 0);
        if (!indexPath.empty()) {
            std::vector<uint8_t> index;
            if (!LoadFile(indexPath, index, error))
                return false;
            for (uint32_t e = 0; e < app.readable && size_t(e) * 4 + 4 <= index.size(); ++e)
                app.times[e] = uint32_t(index[e * 4]) << 24 | uint32_t(index[e * 4 + 1]) << 16 |
                               uint32_t(index[e * 4 + 2]) << 8 | index[e * 4 + 3];
        }
        if (!capacitySet)
            app.capacity = app.readable;
        m_apps[index] = app;
        return true;
    }
    if (w[0] == "stream") {
        uint8_t appId;
        Stream stream;
        // The upper limit keeps the frame number within one byte: 1535 / 6 is 255, the last frame
        // number of such a record, while 1536 would need frame 256.
        if (w.size() != 5 || !Byte(w[1], &appId) || w[3] != "datalen" || !words::Unsigned(w[4], &u) || u < 1 ||
            u > 1535) {
            *error = "stream needs APPID FILE datalen N (N from 1 to 1535)";
            return false;
        }
        stream.dataLen = uint16_t(u);
        if (!LoadFile(full(w[2]), stream.records, error))
            return false;
        m_streams[appId] = stream;
        return true;
    }
    // Runs the live command at load time, so both share one syntax. The 7 strips the leading
    // "error: " from the reply.
    if (w[0] == "history") {
        std::string reply;
        if (!Command(w, 0, false, &reply) || reply.compare(0, 6, "error:") == 0) {
            *error = reply.empty() ? "unknown history command" : reply.substr(7);
            return false;
        }
        return true;
    }
    return CDevice::ParseLine(w, folder, error);
}

bool CHistoryDevice::Finish(std::string* error)
{
    if (m_apps.empty() && m_streams.empty()) {
        *error = "a history device needs an app or a stream line";
        return false;
    }
    return true;
}

CHistoryDevice::App* CHistoryDevice::AppAt(uint8_t index)
{
    auto it = m_apps.find(index);
    return it == m_apps.end() ? nullptr : &it->second;
}

// Each frame the device sends goes through here. The countdown runs after the send, so with
// silent-after 1 the next frame still goes out and the one behind it does not.
void CHistoryDevice::Answer(uint32_t base, const uint8_t d[8], CDeviceBus& bus)
{
    if (m_silent)
        return;
    bus.Send(BusFrame::Extended(base | m_address, uint8_t(m_bus), d));
    ++m_framesSent;
    if (m_silentIn > 0 && --m_silentIn == 0) {
        m_silent = true;
        bus.Event("history silent");
    }
}

// A lost frame returns true like a sent one, so Tick charges it to the budget and goes on, leaving
// a gap in the sequence. With lose-frame 3, two data frames pass and the third is dropped.
bool CHistoryDevice::SendData(uint32_t base, const uint8_t d[8], CDeviceBus& bus)
{
    if (m_silent)
        return false;
    if (m_loseIn > 0 && --m_loseIn == 0) {
        ++m_framesLost;
        char text[80];
        snprintf(text, sizeof text, "history lost-frame %08X %02X %02X", unsigned(base | m_address), d[0], d[1]);
        bus.Event(text);
        return true;
    }
    Answer(base, d, bus);
    return true;
}

void CHistoryDevice::OnFrame(const BusFrame& frame, double now, CDeviceBus& bus)
{
    if (!frame.extended || frame.remote)
        return;
    if (frame.id == (kRequestBase | m_address))
        OnRequest(frame.data, now, bus);
    else if (frame.id == (kStreamCommandBase | m_address))
        OnStreamCommand(frame.data, bus);
}

// Byte 0 is the command, byte 1 the app or a flag, bytes 2 to 4 the first position and bytes 5 to
// 7 the last. The event is logged before the silence check, so the log still shows what a silent
// device was asked.
void CHistoryDevice::OnRequest(const uint8_t* d, double now, CDeviceBus& bus)
{
    ++m_requests;
    const uint32_t first = Be24(d + 2), last = Be24(d + 5);
    std::string ev = "history ";
    switch (d[0]) {
    case 1: ev += "select app " + Num(d[1]); break;
    case 2: ev += "read-items app " + Num(d[1]) + " first " + Num(first) + " last " + Num(last); break;
    case 3: ev += "read-index app " + Num(d[1]) + " first " + Num(first) + " last " + Num(last); break;
    case 4: ev += d[1] ? "resend position " + Num(first) : std::string("poll"); break;
    case 5: ev += "stop"; break;
    case 6: ev += "erase app " + Num(m_currentApp); break;
    case 7: case 8: ev += "info" + Num(d[0] - 6) + " app " + Num(d[1]); break;
    case 9: ev += "info3"; break;
    default: ev += "unknown command " + Num(d[0]); break;
    }
    if (m_silent)
        ev += " (silent)";
    bus.Event(ev);
    if (m_silent)
        return;
    uint8_t a[8] = {};
    switch (d[0]) {
    case 1:
        m_currentApp = d[1];
        break;
    case 2:
    case 3: {
        App* app = AppAt(d[1]);
        // A refusal sends nothing on the bus and leaves a running read alone. Requiring first <=
        // last also keeps the unsigned last - first in the cursor checks from wrapping. A range
        // past the readable entries is accepted, and those entries go out as zeros.
        if (!app || first > last) {
            bus.Event("history refused: no such app or range");
            break;
        }
        if (d[0] == 2) {
            m_itemRead = ItemRead();
            m_itemRead.active = true;
            m_itemRead.app = d[1];
            m_itemRead.first = first;
            m_itemRead.last = last;
        } else {
            m_indexRead = IndexRead();
            m_indexRead.active = true;
            m_indexRead.app = d[1];
            m_indexRead.first = first;
            m_indexRead.last = last;
        }
        break;
    }
    case 4:
        if (!d[1])
            break;  // a keep-alive poll
        // The position is relative to the first entry of the read. It may also point back to an
        // earlier place for a resend; one past the end is ignored. An index read is repositioned
        // only when no item read is active.
        if (m_itemRead.active) {
            // Only a resume at a block end uses up the fault count; a resend in mid-block still
            // gets through.
            if (m_itemRead.waiting && m_ignoreResumes > 0) {
                --m_ignoreResumes;
                bus.Event("history resume ignored");
                break;
            }
            if (first <= m_itemRead.last - m_itemRead.first) {
                m_itemRead.cursor = first;
                m_itemRead.frame = 0;
                m_itemRead.waiting = false;
            }
        } else if (m_indexRead.active && first <= m_indexRead.last - m_indexRead.first) {
            m_indexRead.cursor = first;
        }
        break;
    case 5:
        m_itemRead.active = false;
        m_indexRead.active = false;
        break;
    case 6:
        if (App* app = AppAt(m_currentApp)) {
            app->erase = 1;
            // Tick runs the erase from here. The app is remembered apart from m_currentApp, which
            // another request can change in the meantime.
            m_eraseStarted = now;
            m_eraseApp = m_currentApp;
        }
        break;
    case 7:
    case 8:
        if (App* app = AppAt(d[1])) {
            m_currentApp = d[1];
            a[0] = d[0] - 6;
            a[1] = m_currentApp;
            Put24(a + 2, d[0] == 7 ? app->readable : app->capacity);
            if (d[0] == 7)
                a[6] = uint8_t(app->itemLength);
            Answer(kInfoBase, a, bus);
        }
        break;
    case 9: {
        App* app = AppAt(m_currentApp);
        a[0] = 3;
        a[1] = uint8_t(m_reportedApps >= 0 ? m_reportedApps : int(m_apps.size()));
        a[2] = m_currentApp;
        if (app) {
            a[3] = app->lock;
            a[4] = app->transfer;
            a[5] = app->erase;
        }
        Answer(kInfoBase, a, bus);
        break;
    }
    default:
        break;
    }
}

uint32_t CHistoryDevice::StreamCount() const
{
    // Zero as long as no information request has chosen a source; otherwise whole records only, so
    // 1000 bytes at 300 make 3.
    if (!m_streamSource || !m_streamSource->dataLen)
        return 0;
    return uint32_t(m_streamSource->records.size() / m_streamSource->dataLen);
}

// A command is obeyed only with 1 in byte 0 and the sum of bytes 0 to 6, cut to eight bits, in
// byte 7: 01 02 05 0A 00 00 00 needs 12 (hex). A bad one is logged and gets no reply.
void CHistoryDevice::OnStreamCommand(const uint8_t* d, CDeviceBus& bus)
{
    ++m_requests;
    uint32_t sum = 0;
    for (int i = 0; i < 7; ++i)
        sum += d[i];
    static const char* const kNames[] = {"?", "info", "start", "ack", "stop"};
    std::string ev = std::string("history stream ") + (d[1] <= 4 ? kNames[d[1]] : "?") + " " + Num(d[2]) + " " +
                     Num(d[3]) + " " + Num(d[4]);
    if (d[0] != 1 || uint8_t(sum) != d[7])
        ev += " (bad checksum)";
    if (m_silent)
        ev += " (silent)";
    bus.Event(ev);
    if (d[0] != 1 || uint8_t(sum) != d[7] || m_silent)
        return;
    switch (d[1]) {
    case 1: {
        auto it = m_streams.find(d[2]);
        if (it == m_streams.end())
            break;
        m_streamSource = &it->second;
        m_stream.appId = d[2];
        // A window of 0 is taken as 1, since with 0 no acknowledgement would move windowStart on.
        // The answer still echoes the byte as asked, or one more under wrong-ackfram.
        m_stream.ackFram = d[3] ? d[3] : 1;
        uint8_t a[8] = {};
        a[0] = uint8_t(0x80 | d[2]);
        Put32(a + 1, StreamCount());
        a[5] = uint8_t(m_streamSource->dataLen >> 8);
        a[6] = uint8_t(m_streamSource->dataLen);
        a[7] = uint8_t(d[3] + (m_wrongAckFram ? 1 : 0));
        Answer(kStreamStatusBase, a, bus);
        break;
    }
    case 2:
        if (!m_streamSource || m_stream.active)
            break;
        m_stream.active = true;
        m_stream.waitingAck = false;
        m_stream.windowStart = 0;
        m_stream.item = m_stream.frame = 0;
        break;
    case 3:
        if (!m_stream.active || !m_stream.waitingAck)
            break;
        // Either way the window is walked from its start; a zero in byte 4 moves on to the next
        // window, anything else sends the same one again. With 100 records in windows of 40,
        // windowStart goes 40, 80, 120, and 120 ends the stream.
        m_stream.waitingAck = false;
        m_stream.item = m_stream.frame = 0;
        if (d[4] == 0) {
            m_stream.windowStart += m_stream.ackFram;
            if (m_stream.windowStart >= StreamCount()) {
                m_stream.active = false;
                bus.Event("history stream done");
            }
        }
        break;
    case 4:
        m_stream.active = false;
        break;
    default:
        break;
    }
}

bool CHistoryDevice::NextIndexFrame(CDeviceBus& bus)
{
    if (!m_indexRead.active || m_indexRead.cursor > m_indexRead.last - m_indexRead.first)
        return false;
    App* app = AppAt(m_indexRead.app);
    const uint32_t entry = m_indexRead.first + m_indexRead.cursor;
    // An entry beyond the loaded times still gets its frame, with time 0 like one without a time.
    const uint32_t time = app && entry < app->times.size() ? app->times[entry] : 0;
    uint8_t d[8] = {};
    d[0] = uint8_t(m_indexRead.cursor % kBlock);
    d[2] = time ? 0xFC : 0xF8;
    Put32(d + 3, time);
    ++m_indexRead.cursor;
    return SendData(kIndexBase, d, bus);
}

bool CHistoryDevice::NextItemFrame(CDeviceBus& bus)
{
    ItemRead& r = m_itemRead;
    if (!r.active || r.waiting || r.cursor > r.last - r.first)
        return false;
    App* app = AppAt(r.app);
    if (!app)
        return false;
    const uint32_t length = app->itemLength;
    // Rounded up: 20 bytes take 4 frames, the last with 2 bytes of data and 4 zeros.
    const uint32_t framesPerItem = (length + 5) / 6;
    const uint32_t entry = r.first + r.cursor;
    uint8_t d[8] = {};
    d[0] = uint8_t(r.cursor % kBlock);
    d[1] = uint8_t(r.frame);
    for (uint32_t i = 0; i < 6; ++i) {
        const uint32_t b = r.frame * 6 + i;
        if (b < length && entry < app->readable)
            d[2 + i] = app->items[size_t(entry) * length + b];
    }
    // After the last frame of entry 255 the cursor becomes 256 and the read waits for a resume, if
    // more is left. Positions 0 to 299 pause once, 0 to 255 not at all.
    if (++r.frame == framesPerItem) {
        r.frame = 0;
        ++r.cursor;
        if (r.cursor % kBlock == 0 && r.cursor <= r.last - r.first)
            r.waiting = true;
    }
    return SendData(kItemBase, d, bus);
}

bool CHistoryDevice::NextStreamFrame(CDeviceBus& bus)
{
    StreamRead& s = m_stream;
    if (!s.active || s.waitingAck || !m_streamSource)
        return false;
    const uint32_t total = StreamCount();
    // The last window may be short, and an empty stream has a count of 0, so its first frame is
    // already the closing status.
    const uint32_t count = total > s.windowStart ? std::min<uint32_t>(s.ackFram, total - s.windowStart) : 0;
    if (s.item >= count) {
        // Status goes through Answer, not SendData, so lose-frame never takes it. Byte 5 holds the
        // number of records in the window, and byte 6 is 1 on the last one.
        uint8_t d[8] = {};
        d[5] = uint8_t(count);
        d[6] = s.windowStart + count >= total ? 1 : 0;
        s.waitingAck = true;
        Answer(kStreamStatusBase, d, bus);
        return !m_silent;
    }
    const uint16_t dataLen = m_streamSource->dataLen;
    const size_t record = size_t(s.windowStart + s.item) * dataLen;
    uint8_t d[8] = {};
    d[0] = uint8_t(s.item);
    d[1] = uint8_t(s.frame);
    for (uint32_t i = 0; i < 6; ++i) {
        const uint32_t b = s.frame * 6 + i;
        if (b < dataLen)
            d[2 + i] = m_streamSource->records[record + b];
    }
    // A record takes dataLen / 6 + 1 frames: 20 bytes go out as frames 0 to 3.
    if (++s.frame > uint32_t(dataLen / 6)) {
        s.frame = 0;
        ++s.item;
    }
    return SendData(kStreamDataBase, d, bus);
}

void CHistoryDevice::Tick(double now, CDeviceBus& bus)
{
    // One state per pass: after a long stall the first pass moves 1 to 2 and the next one 2 to 3.
    // Entries stay readable until state 3, when clearing them makes a running read send zeros.
    if (m_eraseStarted >= 0) {
        App* app = AppAt(m_eraseApp);
        if (app && app->erase == 1 && now - m_eraseStarted >= 0.3) {
            app->erase = 2;
            bus.Event("history erasing");
        } else if (app && app->erase == 2 && now - m_eraseStarted >= 1.0) {
            app->erase = 3;
            app->readable = 0;
            app->items.clear();
            app->times.clear();
            m_eraseStarted = -1;
            bus.Event("history erased");
        }
    }
    if (m_lastTick < 0)
        m_lastTick = now;
    // At 5000 frames a second, a pass after 2 ms earns 10 frames; fractions carry over to the next
    // pass.
    m_budget += (now - m_lastTick) * m_rate;
    m_lastTick = now;
    // At most a tenth of a second's worth per pass, so that a stall does not become one huge burst.
    if (m_budget > m_rate / 10 + 1)
        m_budget = m_rate / 10 + 1;
    // One frame goes out per turn, index entries before items and items before the stream, so a
    // later kind waits until the earlier ones have nothing to send. Lost frames cost budget as
    // well.
    while (m_budget >= 1 && !m_silent) {
        if (!NextIndexFrame(bus) && !NextItemFrame(bus) && !NextStreamFrame(bus)) {
            if (m_budget > 1)
                m_budget = 1;  // idle: no credit piles up for a burst later
            break;
        }
        m_budget -= 1;
    }
}

bool CHistoryDevice::Command(const std::vector<std::string>& w, double, bool check, std::string* reply)
{
    if (w[0] != "history")
        return false;
    unsigned long long n = 1;
    const std::string what = w.size() > 1 ? w[1] : "";
    const bool hasNumber = w.size() > 2 && words::Unsigned(w[2], &n);
    if ((what == "lose-frame" || what == "silent-after") && w.size() == 3 && hasNumber && n > 0) {
        if (!check)
            (what == "lose-frame" ? m_loseIn : m_silentIn) = long(n);
    } else if (what == "ignore-resume" && (w.size() == 2 || (w.size() == 3 && hasNumber))) {
        if (!check)
            m_ignoreResumes = int(n);
    } else if (what == "talk" && w.size() == 2) {
        if (!check) {
            // Also cancels a pending silent-after; the other faults keep their settings.
            m_silent = false;
            m_silentIn = 0;
        }
    } else if (what == "wrong-ackfram" && (w.size() == 2 || (w.size() == 3 && (w[2] == "on" || w[2] == "off")))) {
        if (!check)
            m_wrongAckFram = w.size() == 2 || w[2] == "on";
    } else {
        *reply = "error: history lose-frame N | ignore-resume [N] | silent-after N | talk | wrong-ackfram [on|off]";
        return true;
    }
    *reply = "ok";
    return true;
}

std::string CHistoryDevice::Stats() const
{
    char b[200];
    snprintf(b, sizeof b, "history %s address %u: requests %llu, frames sent %llu, lost %llu%s", m_name.c_str(),
             unsigned(m_address), (unsigned long long)m_requests, (unsigned long long)m_framesSent,
             (unsigned long long)m_framesLost, m_silent ? ", silent" : "");
    return b;
}
