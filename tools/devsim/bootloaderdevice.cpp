/*
 * Plays a device that receives a firmware image over CAN in numbered packets, so that an upgrading
 * program can be tested against it and against injected failures. ParseLine and Finish set up the
 * parameters that give the identifiers and status bytes, and they must come before any frame.
 * OnFrame then routes each frame: a request opens the transfer in OnRequest, OnData takes packets
 * and asks for the next one, and OnEnd writes the image out and returns the units to idle. Tick
 * repeats the last question or result when the bus has been quiet. Command queues one-shot faults
 * per unit, which FireTrigger carries out when the chosen packet arrives. A separate request and
 * answer pair serves the SOC and Epara values from m_values.
 */
#include "tools/devsim/bootloaderdevice.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "tools/devsim/words.h"

namespace {

// The two bases have a zero low byte, so the SOC address (0 to 255) can simply be ORed in: address
// 0x10 gives request 0x18F2FA10 and answer 0x18F2FB10.
enum { kRequest = 0x5A, kEnd = 0x05, kSocRequestBase = 0x18F2FA00, kSocAnswerBase = 0x18F2FB00 };
// Seconds without an answer after which Tick repeats it. This is also what recovers a lost packet
// when the sender just waits.
const double kKeepAlive = 1.0;
const double kDefaultResetSilence = 3.0;
// The words Command accepts after the optional name. A new action has to be listed here as well:
// otherwise Command takes the word for the name of another bootloader and replies "ok" without
// doing anything.
const char* const kActions[] = {"lose", "bad-check", "error", "reset", "zero", "soc", "epara", "output"};

bool IsAction(const std::string& w)
{
    for (const char* a : kActions)
        if (w == a)
            return true;
    return false;
}

// The sum wraps at 256: seven bytes adding up to 0x1FE give 0xFE.
uint8_t Sum7(const uint8_t* d)
{
    unsigned sum = 0;
    for (int i = 0; i < 7; ++i)
        sum += d[i];
    return (uint8_t)sum;
}

std::string Hex32(uint32_t v)
{
    char b[16];
    snprintf(b, sizeof b, "0x%08X", v);
    return b;
}

// Reads either SOC and QMAX or the 13 Epara values starting at word `from`, and insists that
// nothing follows them. Values are stored as they are parsed, so an error can leave the outputs
// partly changed; Command therefore parses into a copy.
bool ParseValues(const std::vector<std::string>& w, size_t from, bool soc, uint16_t* socValue, uint32_t* qmax,
                 uint32_t* epara, std::string* error)
{
    unsigned long long u;
    if (soc) {
        if (w.size() != from + 2 || !words::Unsigned(w[from], &u) || u > 0xFFFF) {
            *error = "soc needs SOC (0 to 65535) and QMAX";
            return false;
        }
        *socValue = (uint16_t)u;
        if (!words::Unsigned(w[from + 1], &u) || u > 0xFFFFFFFFull) {
            *error = "soc needs SOC (0 to 65535) and QMAX";
            return false;
        }
        *qmax = (uint32_t)u;
        return true;
    }
    if (w.size() != from + 13) {
        *error = "epara needs 13 values";
        return false;
    }
    for (int i = 0; i < 13; ++i) {
        if (!words::Unsigned(w[from + i], &u) || u > 0xFFFFFFFFull) {
            *error = "epara needs 13 values up to 0xFFFFFFFF";
            return false;
        }
        epara[i] = (uint32_t)u;
    }
    return true;
}

}  // namespace

// One unit exists from the start, so a scenario without a count line still has a device that
// answers.
CBootloaderDevice::CBootloaderDevice(const std::string& name) : CDevice("bootloader", name)
{
    m_units.resize(1);
}

// The common reflected CRC-32, computed bit by bit: start with all ones, shift right, complement
// at the end. The text "123456789" gives 0xCBF43926, and empty data gives 0.
uint32_t CBootloaderDevice::Crc32(const uint8_t* data, size_t size)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int b = 0; b < 8; ++b)
            crc = crc & 1 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

bool CBootloaderDevice::ParseParameters(const std::string& line, std::string* error)
{
    // Fields closed by "," or the full-width comma (GBK A3 AC); text after the last separator is ignored.
    std::vector<std::string> fields;
    std::string field;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == ',') {
            fields.push_back(field);
            field.clear();
        } else if ((unsigned char)line[i] == 0xA3 && i + 1 < line.size() && (unsigned char)line[i + 1] == 0xAC) {
            // Both bytes are tested because 0xA3 also leads other full-width characters. The extra
            // step over the second byte keeps it out of the next field.
            fields.push_back(field);
            field.clear();
            ++i;
        } else {
            field += line[i];
        }
    }
    // A field counts only once its separator has been seen, so 16 values without a closing comma
    // are just 15 fields and are refused.
    if (fields.size() < 16 || fields.size() > 17) {
        *error = "parameters need 16 or 17 fields, each closed by a comma";
        return false;
    }
    // Takes field numbers from 1, as the parameter line is counted. atoi reads decimal only and
    // gives 0 for text that is not a number; the cast keeps the low 8 bits, so 257 becomes 1.
    auto byte = [&](int n) { return (uint8_t)atoi(fields[n - 1].c_str()); };
    m_p.devNo = byte(1);
    // Shorter text is padded with zero bytes and longer text is cut to four, because OnRequest
    // compares exactly four bytes: "AB" is stored as 41 42 00 00.
    memset(m_p.manuInfo, 0, 4);
    memcpy(m_p.manuInfo, fields[1].data(), fields[1].size() < 4 ? fields[1].size() : 4);
    m_p.hardVer = (uint16_t)atoi(fields[2].c_str());
    m_p.address = byte(4);
    m_p.commandPf = byte(7);
    m_p.commandPs = byte(8);
    m_p.dataPf = byte(9);
    m_p.dataPs = byte(10);
    m_p.ansPf = byte(11);
    m_p.ansPs = byte(12);
    m_p.accessVal = byte(13);
    m_p.endVal = byte(14);
    m_p.errVal = byte(15);
    m_p.checkErrVal = byte(16);
    m_haveParameters = true;
    return true;
}

bool CBootloaderDevice::ParseLine(const std::vector<std::string>& w, const std::string& folder, std::string* error)
{
    unsigned long long u;
    // Paths in a scenario are taken relative to its folder unless they start with a slash.
    auto relative = [&](const std::string& path) { return path[0] == '/' || folder.empty() ? path : folder + "/" + path; };
    if (w[0] == "parameters") {
        if (w.size() != 2) {
            *error = "parameters needs the line in double quotes";
            return false;
        }
        return ParseParameters(w[1], error);
    }
    if (w[0] == "updcfg") {
        if (w.size() != 2) {
            *error = "updcfg needs one path";
            return false;
        }
        std::ifstream in(relative(w[1]), std::ios::binary);
        std::string line;
        // The first line that is neither empty nor starts with '@' decides the result; later lines
        // are not tried if it fails. A carriage return after the last comma does no harm, since
        // text there is dropped. A file that cannot be opened ends in the same error as one
        // without a parameter line.
        while (std::getline(in, line))
            if (!line.empty() && line[0] != '@')
                return ParseParameters(line, error);
        *error = "no parameter line in " + w[1];
        return false;
    }
    if (w[0] == "count") {
        if (w.size() != 2 || !words::Unsigned(w[1], &u) || u < 1 || u > 16) {
            *error = "count needs 1 to 16";
            return false;
        }
        // Replaces the units by fresh ones. They share one set of identifiers and each of them
        // handles the same frames.
        m_units.assign((size_t)u, Unit());
        return true;
    }
    if (w[0] == "output") {
        if (w.size() != 2) {
            *error = "output needs one path";
            return false;
        }
        m_output = relative(w[1]);
        return true;
    }
    if (w[0] == "soc-address") {
        if (w.size() != 2 || !words::Unsigned(w[1], &u) || u > 255) {
            *error = "soc-address needs 0 to 255";
            return false;
        }
        m_socAddress = (int)u;
        return true;
    }
    if (w[0] == "soc" || w[0] == "epara")
        return ParseValues(w, 1, w[0] == "soc", &m_values.soc, &m_values.qmax, m_values.epara, error);
    if (w[0] == "after-upgrade") {
        if (w.size() < 2 || (w[1] != "soc" && w[1] != "epara")) {
            *error = "expected after-upgrade soc ... or after-upgrade epara ...";
            return false;
        }
        // The first after-upgrade line starts from the values known so far, so a line that gives
        // only SOC keeps the Epara values set above it. Plain soc or epara lines further down no
        // longer reach the after-upgrade set.
        if (!m_haveAfterValues)
            m_afterValues = m_values;
        m_haveAfterValues = true;
        return ParseValues(w, 2, w[1] == "soc", &m_afterValues.soc, &m_afterValues.qmax, m_afterValues.epara, error);
    }
    return CDevice::ParseLine(w, folder, error);
}

bool CBootloaderDevice::Finish(std::string* error)
{
    if (!m_haveParameters) {
        *error = "a bootloader needs its parameters (parameters \"LINE\" or updcfg PATH)";
        return false;
    }
    // A negative address means that no soc-address line was given. The fallback has to wait until
    // here because the parameters may come after other lines of the section.
    if (m_socAddress < 0)
        m_socAddress = m_p.address;
    return true;
}

// Builds a 29-bit identifier from the two configured bytes and the device address: pf 0x01, ps
// 0x02 and address 0x03 give 0x18010203.
uint32_t CBootloaderDevice::Id(uint8_t pf, uint8_t ps) const
{
    return 0x18000000u | (uint32_t)pf << 16 | (uint32_t)ps << 8 | m_p.address;
}

std::string CBootloaderDevice::Label(int k) const
{
    return "boot " + m_name + (m_units.size() > 1 ? "#" + std::to_string(k + 1) : std::string());
}

// Sends the status in byte 0 and the wanted packet number, high byte first, in bytes 3 and 4;
// final results use packet 0. Nothing in the frame tells which unit sent it. Setting lastAnswer
// restarts the keep-alive interval, so Tick speaks only after a full quiet interval.
void CBootloaderDevice::Answer(Unit& unit, int k, uint8_t status, uint16_t packet, double now, CDeviceBus& bus)
{
    (void)k;
    const uint8_t d[8] = {status, 0, 0, (uint8_t)(packet >> 8), (uint8_t)packet, 0, 0, 0};
    bus.Send(BusFrame::Extended(Id(m_p.ansPf, m_p.ansPs), (uint8_t)m_bus, d));
    unit.lastAnswer = now;
}

void CBootloaderDevice::OnFrame(const BusFrame& frame, double now, CDeviceBus& bus)
{
    // The handlers below read all eight data bytes without looking at the length again, so shorter
    // frames must stop here.
    if (!frame.extended || frame.remote || frame.length != 8)
        return;
    if (frame.id == ((uint32_t)kSocRequestBase | (uint32_t)m_socAddress)) {
        OnSocEpara(frame, now, bus);
        return;
    }
    if (frame.id == Id(m_p.commandPf, m_p.commandPs)) {
        if (frame.data[0] == kRequest)
            OnRequest(frame, now, bus);
        else if (frame.data[0] == kEnd)
            OnEnd(now, bus);
        return;
    }
    if (frame.id == Id(m_p.dataPf, m_p.dataPs)) {
        // Two bytes of packet number, high byte first, leave six bytes of content per frame.
        const uint16_t packet = (uint16_t)(frame.data[0] << 8 | frame.data[1]);
        for (size_t k = 0; k < m_units.size(); ++k)
            OnData(m_units[k], (int)k, packet, frame.data + 2, now, bus);
    }
}

void CBootloaderDevice::OnRequest(const BusFrame& frame, double now, CDeviceBus& bus)
{
    const uint8_t* d = frame.data;
    // Device number, four bytes of maker text and the hardware version (high byte first) must all
    // match before a unit reacts.
    if (d[1] != m_p.devNo || memcmp(d + 2, m_p.manuInfo, 4) != 0 || (uint16_t)(d[6] << 8 | d[7]) != m_p.hardVer) {
        bus.Event("boot " + m_name + " request for another device ignored");
        return;
    }
    for (size_t k = 0; k < m_units.size(); ++k) {
        Unit& unit = m_units[k];
        if (now < unit.silentUntil)
            continue;
        // A sender may repeat its request until it sees the answer; only the first one is logged
        // while the unit still waits for packet 1.
        if (unit.phase != TRANSFER || unit.next != 1)
            bus.Event(Label((int)k) + " request: access granted, asks for packet 1");
        // A request restarts the transfer from any phase, including a finished or hung one. Queued
        // triggers and a pending bad check are kept, so faults can be injected before the upgrade
        // begins.
        unit.phase = TRANSFER;
        unit.next = 1;
        unit.length = 0;
        unit.image.clear();
        unit.status = 0;
        Answer(unit, (int)k, m_p.accessVal, 1, now, bus);
    }
}

// Carries out the first queued fault for the packet the unit needs and returns true if the packet
// was used up by it. OnData must then stop, leaving unit.next unchanged. Each trigger works once,
// so the same packet gets through when it is sent again.
bool CBootloaderDevice::FireTrigger(Unit& unit, int k, double now, CDeviceBus& bus)
{
    for (size_t i = 0; i < unit.triggers.size(); ++i) {
        // A copy, because the erase below would invalidate a reference to the element.
        const Trigger t = unit.triggers[i];
        if (t.packet != unit.next)
            continue;
        unit.triggers.erase(unit.triggers.begin() + (long)i);
        const std::string at = " at packet " + std::to_string(t.packet);
        switch (t.action) {
        // No answer is sent and the phase stays TRANSFER, so Tick asks for the same packet again
        // once the keep-alive interval has passed.
        case LOSE:
            bus.Event(Label(k) + " packet " + std::to_string(t.packet) + " lost (injected)");
            break;
        case ERROR:
            bus.Event(Label(k) + " error answer" + at + " (injected)");
            unit.phase = DONE;
            unit.status = m_p.errVal;
            Answer(unit, k, unit.status, 0, now, bus);
            break;
        case RESET:
            bus.Event(Label(k) + " reset" + at + ": transfer forgotten, silent for " + std::to_string(t.duration) + " s");
            unit.phase = IDLE;
            unit.silentUntil = now + t.duration;
            break;
        case ZERO:
            bus.Event(Label(k) + " asks for packet 0" + at + " and answers nothing more (injected)");
            // The answer goes out before the phase changes; from then on OnData and Tick stay
            // silent for this unit until something such as a new request moves it out of HUNG.
            Answer(unit, k, m_p.accessVal, 0, now, bus);
            unit.phase = HUNG;
            break;
        }
        return true;
    }
    return false;
}

// Takes one packet for one unit. Packet 1 is the header with the image length, and packet n from 2
// on carries the six bytes from offset (n - 2) * 6. Every path that keeps the transfer going
// answers with the packet wanted next, except an injected loss.
void CBootloaderDevice::OnData(Unit& unit, int k, uint16_t packet, const uint8_t* data, double now, CDeviceBus& bus)
{
    if (now < unit.silentUntil || unit.phase == IDLE || unit.phase == HUNG)
        return;
    // The sender may have missed the result, so further data just gets it again.
    if (unit.phase == DONE) {
        Answer(unit, k, unit.status, 0, now, bus);
        return;
    }
    if (packet != (uint16_t)unit.next) {
        // Only the packet it needs is taken: anything else is answered by asking for that one again.
        unit.asksAgain++;
        Answer(unit, k, m_p.accessVal, (uint16_t)unit.next, now, bus);
        return;
    }
    // Checked only after the packet number matched, so a repeated or out-of-order packet cannot
    // use up a trigger.
    if (FireTrigger(unit, k, now, bus))
        return;
    unit.packets++;
    if (unit.next == 1) {
        unit.length = (uint32_t)data[0] << 24 | (uint32_t)data[1] << 16 | (uint32_t)data[2] << 8 | data[3];
        // The full size is reserved and zeroed here, so later packets can write straight to their
        // offset.
        unit.image.assign(unit.length, 0);
        bus.Event(Label(k) + " header: " + std::to_string(unit.length) + " bytes");
    } else {
        const uint64_t offset = (uint64_t)(unit.next - 2) * 6;
        // The second condition drops the padding of the last packet: with 10 bytes, packet 3
        // starts at offset 6 and only four of its bytes are stored.
        for (uint64_t i = 0; i < 6 && offset + i < unit.length; ++i)
            unit.image[(size_t)(offset + i)] = data[i];
    }
    unit.next++;
    // unit.next already names the following packet, so this asks whether that one would start
    // inside the image. For 10 bytes, after packet 2 it is 6 < 10 and packet 3 is requested; after
    // packet 3 it is 12 < 10 and the image is complete. A length of 0 is complete right after the
    // header.
    if ((uint64_t)(unit.next - 2) * 6 < unit.length) {
        Answer(unit, k, m_p.accessVal, (uint16_t)unit.next, now, bus);
        return;
    }
    // The image is complete: its last four bytes are the CRC-32 of the rest.
    bool good = unit.length >= 4 && !unit.badCheck;
    unit.badCheck = false;  // an injected bad check spoils one image
    if (good) {
        const uint8_t* tail = unit.image.data() + unit.length - 4;
        // The stored checksum has its low byte first, unlike the length in the header.
        const uint32_t stored = (uint32_t)tail[0] | (uint32_t)tail[1] << 8 | (uint32_t)tail[2] << 16 | (uint32_t)tail[3] << 24;
        good = stored == Crc32(unit.image.data(), unit.length - 4);
    }
    unit.phase = DONE;
    unit.status = good ? m_p.endVal : m_p.checkErrVal;
    bus.Event(Label(k) + " image complete (" + std::to_string(unit.length) + " bytes), check " +
              (good ? "good: end answer" : "failed: check-error answer"));
    Answer(unit, k, unit.status, 0, now, bus);
}

void CBootloaderDevice::OnEnd(double now, CDeviceBus& bus)
{
    bus.Event("boot " + m_name + " end command");
    for (size_t k = 0; k < m_units.size(); ++k) {
        Unit& unit = m_units[k];
        // Nothing was received since the last end command, so there is nothing to write or reset.
        if (unit.phase == IDLE && unit.image.empty())
            continue;
        // Runs whether or not the check passed, so a rejected image can be inspected too. With
        // several units the path gets the unit number, for example "out.bin.1" and "out.bin.2".
        if (!m_output.empty() && unit.length > 0) {
            const std::string path = m_units.size() > 1 ? m_output + "." + std::to_string(k + 1) : m_output;
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write((const char*)unit.image.data(), (std::streamsize)unit.image.size());
            bus.Event(Label((int)k) + " image written to " + path + " (" + std::to_string(unit.image.size()) +
                      " bytes" + (out ? ")" : ", write failed)"));
            unit.images++;
        }
        unit.phase = IDLE;
        unit.next = 1;
        unit.image.clear();
        unit.length = 0;
    }
    // The switch happens once, at the first end command, and replaces values set by command before
    // it. Later end commands leave m_values alone.
    if (m_haveAfterValues && !m_afterApplied) {
        m_values = m_afterValues;
        m_afterApplied = true;
        bus.Event("boot " + m_name + " reports its after-upgrade SOC and Epara values");
    }
    (void)now;
}

void CBootloaderDevice::OnSocEpara(const BusFrame& frame, double now, CDeviceBus& bus)
{
    const uint8_t* d = frame.data;
    const uint32_t answerId = (uint32_t)kSocAnswerBase | (uint32_t)m_socAddress;
    if (d[7] != Sum7(d)) {
        bus.Event("boot " + m_name + " soc frame with a bad checksum");
        return;
    }
    if (d[0] == 0xFE && (d[1] == 0x75 || d[1] == 0x29)) {
        bus.Event(std::string("boot ") + m_name + " soc request " + (d[1] == 0x75 ? "epara" : "soc"));
        if (d[1] == 0x75) {
            // One frame per value: its index in byte 2 and the value, high byte first, in bytes 3
            // to 6.
            for (int i = 0; i < 13; ++i) {
                const uint32_t v = m_values.epara[i];
                const uint8_t a[8] = {0x75, 0, (uint8_t)i, (uint8_t)(v >> 24), (uint8_t)(v >> 16), (uint8_t)(v >> 8), (uint8_t)v, 0};
                bus.Send(BusFrame::Extended(answerId, (uint8_t)m_bus, a));
            }
        } else {
            // QMAX does not fit beside SOC, so it is split over two frames. SOC 800 (0x0320) and
            // QMAX 0x00012345 give 03 20 00 01 in bytes 3 to 6 of the first, and 23 45 in bytes 3
            // and 4 of the second.
            const uint8_t a0[8] = {0x29, 0, 0, (uint8_t)(m_values.soc >> 8), (uint8_t)m_values.soc,
                                   (uint8_t)(m_values.qmax >> 24), (uint8_t)(m_values.qmax >> 16), 0};
            const uint8_t a1[8] = {0x29, 0, 1, (uint8_t)(m_values.qmax >> 8), (uint8_t)m_values.qmax, 0, 0, 0};
            bus.Send(BusFrame::Extended(answerId, (uint8_t)m_bus, a0));
            bus.Send(BusFrame::Extended(answerId, (uint8_t)m_bus, a1));
        }
        return;
    }
    // A write-back is only logged; m_values stays as it was, so a later request still reports the
    // configured values.
    if (d[0] == 0x29) {
        const int index = d[1] << 8 | d[2];
        char text[160];
        if (index == 0)
            snprintf(text, sizeof text, " soc write-back index 0: soc %u qmax-high %u", (unsigned)(d[3] << 8 | d[4]),
                     (unsigned)(d[5] << 8 | d[6]));
        else
            snprintf(text, sizeof text, " soc write-back index %d: qmax-low %u", index, (unsigned)(d[3] << 8 | d[4]));
        bus.Event("boot " + m_name + text);
    }
    (void)now;
}

// Repeats the open question or the final result for units that have been quiet for kKeepAlive
// seconds. Idle and hung units send nothing.
void CBootloaderDevice::Tick(double now, CDeviceBus& bus)
{
    for (size_t k = 0; k < m_units.size(); ++k) {
        Unit& unit = m_units[k];
        if (now < unit.silentUntil || now - unit.lastAnswer < kKeepAlive)
            continue;
        if (unit.phase == TRANSFER)
            Answer(unit, (int)k, m_p.accessVal, (uint16_t)unit.next, now, bus);
        else if (unit.phase == DONE)
            Answer(unit, (int)k, unit.status, 0, now, bus);
    }
}

// Handles `boot` commands and returns false for others, so the caller can tell them apart; a
// malformed boot command still returns true with an error reply. With `check` set, the words are
// validated but nothing is changed.
bool CBootloaderDevice::Command(const std::vector<std::string>& w, double now, bool check, std::string* reply)
{
    if (w[0] != "boot")
        return false;
    size_t i = 1;
    if (i < w.size() && !IsAction(w[i])) {
        // The name belongs to some other device, and replying "ok" keeps this one from reporting
        // an error for it.
        if (w[i] != m_name) {
            *reply = "ok";  // for another bootloader
            return true;
        }
        ++i;
    }
    if (i >= w.size()) {
        *reply = "error: expected boot [NAME] lose|bad-check|error|reset|zero|soc|epara|output ...";
        return true;
    }
    const std::string action = w[i++];
    if (action == "output") {
        if (w.size() != i + 1) {
            *reply = "error: boot output needs one path";
            return true;
        }
        if (!check)
            m_output = w[i];
        *reply = "ok";
        return true;
    }
    if (action == "soc" || action == "epara") {
        // Working on a copy keeps the values untouched on an error or a mere check, and lets `soc`
        // and `epara` change only their own part.
        Values v = m_values;
        std::string error;
        if (action == "soc") {
            if (!ParseValues(w, i, true, &v.soc, &v.qmax, v.epara, &error)) {
                *reply = "error: " + error;
                return true;
            }
        } else {
            unsigned long long index, value;
            if (w.size() != i + 2 || !words::Unsigned(w[i], &index) || index > 12 || !words::Unsigned(w[i + 1], &value) ||
                value > 0xFFFFFFFFull) {
                *reply = "error: boot epara needs an index (0 to 12) and a value";
                return true;
            }
            v.epara[index] = (uint32_t)value;
        }
        if (!check)
            m_values = v;
        *reply = "ok";
        return true;
    }
    // Options: N (lose), at-packet N, for T, unit K.
    long long packet = -1, unit = -1;
    double duration = kDefaultResetSilence;
    unsigned long long u;
    if (action == "lose") {
        if (i >= w.size() || !words::Unsigned(w[i], &u) || u < 1 || u > 0xFFFFFFFFull) {
            *reply = "error: boot lose needs a packet number";
            return true;
        }
        packet = (long long)u;
        ++i;
    }
    while (i < w.size()) {
        if (w[i] == "at-packet" && i + 1 < w.size() && words::Unsigned(w[i + 1], &u) && u >= 1 && u <= 0xFFFFFFFFull)
            packet = (long long)u;
        else if (w[i] == "unit" && i + 1 < w.size() && words::Unsigned(w[i + 1], &u) && u >= 1 && u <= m_units.size())
            unit = (long long)u - 1;
        else if (w[i] == "for" && i + 1 < w.size() && words::Duration(w[i + 1], &duration))
            ;
        else {
            *reply = "error: expected at-packet N, unit K or for T after boot " + action;
            return true;
        }
        // Each option is a pair of words, already checked by the conditions above.
        i += 2;
    }
    // Unlike error and reset, this action has no immediate form, so the packet is required.
    if (action == "zero" && packet < 0) {
        *reply = "error: boot zero needs at-packet N";
        return true;
    }
    if (action != "lose" && action != "bad-check" && action != "error" && action != "reset" && action != "zero") {
        *reply = "error: unknown boot action " + action;
        return true;
    }
    if (!check) {
        for (size_t k = 0; k < m_units.size(); ++k) {
            if (unit >= 0 && (size_t)unit != k)
                continue;
            Unit& target = m_units[k];
            // The flag waits for the next image to be completed, so a packet number plays no part
            // here.
            if (action == "bad-check") {
                target.badCheck = true;
                continue;
            }
            const Action a = action == "lose" ? LOSE : action == "error" ? ERROR : action == "reset" ? RESET : ZERO;
            if (packet >= 0) {
                target.triggers.push_back(Trigger{a, (uint32_t)packet, duration});
            } else if (a == ERROR) {
                target.phase = DONE;
                target.status = m_p.errVal;
                target.lastAnswer = now - kKeepAlive;  // answered at the next tick
            } else if (a == RESET) {
                target.phase = IDLE;
                target.silentUntil = now + duration;
            }
        }
    }
    *reply = "ok";
    return true;
}

std::string CBootloaderDevice::Stats() const
{
    std::string text = "bootloader " + m_name + " at " + std::to_string(m_p.address) + ":";
    for (size_t k = 0; k < m_units.size(); ++k) {
        const Unit& u = m_units[k];
        // Indexed by the phase, so the order must follow the values of the phase enumeration.
        static const char* const kPhases[] = {"idle", "transfer", "done", "hung"};
        text += " [" + std::to_string(k + 1) + "] " + kPhases[u.phase] + ", packets " + std::to_string(u.packets) +
                ", asked again " + std::to_string(u.asksAgain) + ", images " + std::to_string(u.images);
    }
    return text + ", answers to " + Hex32(Id(m_p.ansPf, m_p.ansPs));
}
