/*
 * Runs the simulated devices behind a UDP bus that adapters connect to. Start loads the scenario,
 * opens the bus and the log and sets time zero; it must succeed before Run, which loops until a
 * quit command, a stop request or a failing poll. Each pass takes in datagrams and typed commands,
 * runs the scenario commands that are due, ticks the devices and flushes queued frames. Frames
 * from the devices come back through Send and meet the link faults in Emit, while commands from
 * the scenario, UDP and standard input all go through Execute to Dispatch.
 */
#include "tools/devsim/simulator.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/devsim/counterdevice.h"
#include "tools/devsim/textcodec.h"
#include "tools/devsim/words.h"

using namespace vbus;

namespace {

// RequestStop writes a byte to the second end and Run polls the first. The pipe is shared by all
// simulators of the process. The byte is not read back, so a stop requested before Run starts
// still ends it in its first pass.
int g_stopPipe[2] = {-1, -1};

const double kPeerTimeout = 5.0;     // an adapter sends a hello every second while open
// Longest wait, in seconds, for the adapters to confirm a fault before the command is answered
// anyway.
const double kAckTimeout = 1.0;
const double kDatagramSpacing = 0.002;  // see udpbus.h

std::string Help()
{
    return "commands: silent [for T] | talk | normal | drop|duplicate|reorder|corrupt P%|every N|off [for T] |\n"
           "  fault CALL [CAN1|CAN2] [times N|always] [code C] [passive B B B] [arlost B] | fault clear |\n"
           "  send CAN1|CAN2 ID [std] [remote] [BYTES...] | burst CAN1|CAN2 COUNT [id ID] | mark TEXT |\n"
           "  set SIGNAL = SOURCE | flood [CAN1|CAN2] RATE [for T] | counter reset | stats | quit";
}

}  // namespace

CSimulator::CSimulator() : m_linkFaults(m_random)
{
    // Only the first simulator creates the pipe. Both ends are non-blocking, so RequestStop cannot
    // hang on a full pipe.
    if (g_stopPipe[0] < 0 && pipe(g_stopPipe) == 0) {
        fcntl(g_stopPipe[0], F_SETFL, O_NONBLOCK);
        fcntl(g_stopPipe[1], F_SETFL, O_NONBLOCK);
    }
}

CSimulator::~CSimulator() {}

// Uses nothing but write, which POSIX allows inside a signal handler. The result can be ignored:
// if the pipe is full, it already holds a byte that wakes Run.
void CSimulator::RequestStop()
{
    if (g_stopPipe[1] >= 0) {
        char c = 1;
        ssize_t n = write(g_stopPipe[1], &c, 1);
        (void)n;
    }
}

// Seconds since Start set m_start. The monotonic clock keeps scenario times and timeouts steady
// when the system's date is changed.
double CSimulator::Now() const
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9 - m_start;
}

bool CSimulator::Start(const SimulatorOptions& options, std::string* error)
{
    m_options = options;
    m_random.Seed(options.seed);
    // Load calls this after m_scenario has its devices, so that Dispatch can ask them about their
    // own commands.
    CScenario::CommandCheck check = [this](const std::vector<std::string>& w, std::string* e) {
        return CheckCommand(w, e);
    };
    if (!m_scenario.Load(options.scenarioPath, options.devices, check, error))
        return false;
    m_commands = m_scenario.Commands();
    // Run walks this list by index and needs it ordered by time. The stable sort keeps commands
    // with equal times in file order.
    std::stable_sort(m_commands.begin(), m_commands.end(),
                     [](const TimedCommand& a, const TimedCommand& b) { return a.at < b.at; });
    if (!m_bus.Open(options.port, error))
        return false;
    if (!m_log.Open(options.logPath, error))
        return false;
    // Comes after the bus is open, so whoever waits for this file finds the port already in use by
    // the simulator.
    if (!options.portFile.empty()) {
        // Written whole under another name first, so that a reader never sees half of it.
        std::string temp = options.portFile + ".tmp";
        FILE* f = fopen(temp.c_str(), "w");
        if (!f || fprintf(f, "%u\n", m_bus.Port()) < 0 || fclose(f) != 0 || rename(temp.c_str(), options.portFile.c_str()) != 0) {
            *error = options.portFile + ": cannot write the port file";
            return false;
        }
    }
    m_stdinOpen = options.readStdin;
    // With m_start at 0, Now gives the raw clock value, which then becomes time zero.
    m_start = 0;
    m_start = Now();
    if (!options.quiet) {
        printf("devsim: listening on 127.0.0.1:%u with %zu device(s)\n", m_bus.Port(), m_scenario.Devices().size());
        fflush(stdout);
    }
    return true;
}

int CSimulator::Run()
{
    std::vector<char> datagram;
    while (!m_quit) {
        pollfd fds[3];
        int n = 0;
        fds[n++] = {m_bus.Fd(), POLLIN, 0};
        fds[n++] = {g_stopPipe[0], POLLIN, 0};
        // The third entry exists only while standard input is open, so fds[2] may be read only
        // under the same condition.
        if (m_stdinOpen)
            fds[n++] = {0, POLLIN, 0};
        // The timeout of 1 ms keeps device ticks, due commands and spaced sending going when
        // nothing arrives. An interrupted poll is no error and the pass goes on.
        int ready = poll(fds, n, 1);
        if (ready < 0 && errno != EINTR)
            break;
        // One time serves the whole pass. Send and Event, which devices call without a time, use
        // it too.
        m_now = Now();
        if (fds[1].revents & POLLIN)
            break;
        sockaddr_in from;
        // The limit lets the rest of the pass run even when datagrams arrive faster than they are
        // handled.
        for (int k = 0; k < 4096 && m_bus.Receive(&datagram, &from); k++)
            OnDatagram(datagram, from, m_now);
        if (m_stdinOpen && (fds[2].revents & (POLLIN | POLLHUP)))
            ReadStdin(m_now);
        // Commands run at the first pass that reaches their time, before the devices tick. The
        // index moves on first, so a command is executed once.
        while (m_nextCommand < m_commands.size() && m_commands[m_nextCommand].at <= m_now) {
            const TimedCommand& c = m_commands[m_nextCommand++];
            m_log.Event(m_now, "command " + textcodec::GbkToUtf8(words::Join(c.words)));
            Execute(c.words, m_now, FROM_SCENARIO, nullptr);
        }
        for (auto& d : m_scenario.Devices())
            d->Tick(m_now, *this);
        // A frame the link faults still hold after the ticks goes straight to the peers. Through
        // Emit it would meet the faults a second time.
        BusFrame held;
        if (m_linkFaults.TakeHeld(&held))
            QueueToPeers(held, nullptr, m_now);
        CheckPeers(m_now);
        CheckPendingReplies(m_now);
        // Up to here frames were only queued in each peer's outgoing list; this sends them with
        // the spacing between datagrams.
        m_bus.FlushFrames(m_now, kDatagramSpacing);
        m_log.Flush();
    }
    m_log.Event(Now(), "stop");
    m_log.Flush();
    m_log.Close();
    if (!m_options.quiet) {
        printf("devsim: stopped. %s\n", StatsText().c_str());
        fflush(stdout);
    }
    return 0;
}

// Ignores datagrams that are too short or carry another magic or version, without an answer.
// Header and bodies are copied out with memcpy because the byte buffer promises no alignment. The
// peer stays null for a sender that has not said hello; its frames and commands are handled all
// the same.
void CSimulator::OnDatagram(const std::vector<char>& data, const sockaddr_in& from, double now)
{
    VbusHeader header;
    if (data.size() < sizeof header)
        return;
    memcpy(&header, data.data(), sizeof header);
    if (header.magic != kMagic || header.version != kVersion)
        return;
    const char* body = data.data() + sizeof header;
    size_t bodyLength = data.size() - sizeof header;
    CUdpBus::Peer* peer = m_bus.FindPeer(from);
    // Any datagram with a valid header counts as a sign of life, not only a hello.
    if (peer)
        peer->lastSeen = now;
    switch (header.kind) {
    case KIND_HELLO: {
        VbusHello hello = {0, 0, 0};
        if (bodyLength >= sizeof hello)
            memcpy(&hello, body, sizeof hello);
        // Hellos repeat, so only an unknown address is added and logged. An adapter dropped for
        // silence comes back the same way with its next hello.
        if (!peer) {
            peer = m_bus.AddPeer(from);
            peer->lastSeen = now;
            m_log.Event(now, "adapter " + CUdpBus::Describe(from) + " connected, pid " + std::to_string(hello.pid));
        }
        peer->pid = hello.pid;
        if (hello.deviceIndex != 0xFFFFFFFFu)
            m_log.Event(now, "adapter " + CUdpBus::Describe(from) + " opens device type " +
                                 std::to_string(hello.deviceType) + " index " + std::to_string(hello.deviceIndex));
        std::vector<VbusFault> faults = m_faultPlan.ForNewcomer();
        m_bus.Send(from, KIND_WELCOME, (uint16_t)faults.size(), 0, faults.data(), faults.size() * sizeof(VbusFault));
        break;
    }
    case KIND_BYE:
        if (peer) {
            m_log.Event(now, "adapter " + CUdpBus::Describe(from) + " closed");
            m_bus.RemovePeer(from);
        }
        break;
    case KIND_CHANNEL: {
        VbusChannelState state;
        if (bodyLength < sizeof state)
            return;
        memcpy(&state, body, sizeof state);
        static const char* const kRates[] = {"1000", "800", "500", "250", "125", "100", "50", "20", "10", "5"};
        // The index comes from the datagram and is checked before the table is read: 3 gives "250
        // kbit/s", 10 or more "unknown bit rate".
        std::string rate = state.bitRateIndex < 10 ? std::string(kRates[state.bitRateIndex]) + " kbit/s" : "unknown bit rate";
        m_log.Event(now, "adapter " + CUdpBus::Describe(from) + " " + BusChannelName(state.channel) +
                             (state.started ? " started at " + rate : " stopped"));
        break;
    }
    case KIND_FRAMES:
        // The count must fit both the limit and the bytes that really arrived, or the whole
        // datagram is dropped.
        if (header.count <= kMaxFramesPerDatagram && bodyLength >= header.count * sizeof(VbusFrame)) {
            std::vector<VbusFrame> frames(header.count);
            memcpy(frames.data(), body, header.count * sizeof(VbusFrame));
            OnFrames(frames.data(), header.count, from, now);
        }
        break;
    case KIND_FAULT_ACK:
        // A confirmation is matched by sequence number and sender address. The check after the
        // loop answers the waiting command at once when this was the last one missing.
        for (PendingReply& p : m_pending)
            if (p.faultSeq == header.seq)
                for (size_t i = 0; i < p.waiting.size(); i++)
                    if (CUdpBus::Same(p.waiting[i], from)) {
                        p.waiting.erase(p.waiting.begin() + i);
                        break;
                    }
        CheckPendingReplies(now);
        break;
    case KIND_COMMAND: {
        // For a command the header's count is the text length, cut here to the bytes received.
        std::string text(body, bodyLength < header.count ? bodyLength : header.count);
        std::string gbk = text;
        if (textcodec::IsValidUtf8(text))
            textcodec::Utf8ToGbk(text, &gbk);
        std::vector<std::string> w;
        std::string error;
        if (!words::Split(gbk, &w, &error))
            Reply(FROM_UDP, &from, "error: " + error);
        else if (w.empty())
            Reply(FROM_UDP, &from, "error: empty command");
        else
            Execute(w, now, FROM_UDP, &from);
        break;
    }
    default:
        break;
    }
}

// Gives each frame from an adapter to the log, to the devices on its channel and to the other
// adapters. This path does not pass the link faults; only what the simulator itself emits does.
void CSimulator::OnFrames(const VbusFrame* frames, int count, const sockaddr_in& from, double now)
{
    for (int i = 0; i < count; i++) {
        const VbusFrame& v = frames[i];
        BusFrame f;
        f.id = v.id;
        // The channel indexes the two-element counters and the length covers 8 data bytes, so both
        // are limited: channel 7 becomes 1, length 12 becomes 8.
        f.channel = v.channel > 1 ? 1 : v.channel;
        f.extended = (v.flags & FRAME_EXTENDED) != 0;
        f.remote = (v.flags & FRAME_REMOTE) != 0;
        f.length = v.length > 8 ? 8 : v.length;
        memcpy(f.data, v.data, 8);
        m_framesIn[f.channel]++;
        m_log.Frame(now, "IN ", f);
        for (auto& d : m_scenario.Devices())
            if (d->Bus() == f.channel)
                d->OnFrame(f, now, *this);
        // The other adapters on the bus see it too.
        if (m_bus.Peers().size() > 1)
            QueueToPeers(f, &from, now);
    }
}

void CSimulator::Send(const BusFrame& frame)
{
    Emit(frame, m_now);
}

void CSimulator::Event(const std::string& text)
{
    m_log.Event(m_now, text);
}

// Sends a frame of a device or of a send or burst command through the link faults. The outcome may
// hold no frame, one or several, and only those in its list are queued, counted and logged as OUT.
void CSimulator::Emit(const BusFrame& frame, double now)
{
    CLinkFaults::Outcome out = m_linkFaults.Apply(frame, now);
    if (out.dropped)
        m_log.Frame(now, "DROP", frame);
    if (out.corrupted)
        m_log.Event(now, "corrupt next frame");
    for (const BusFrame& f : out.frames)
        QueueToPeers(f, nullptr, now);
}

// A null `except` marks a frame of the simulator's own, which is counted and logged as OUT even
// with no adapter connected. A relayed frame names its sender here, is not sent back to it, and
// was already logged as IN.
void CSimulator::QueueToPeers(const BusFrame& f, const sockaddr_in* except, double now)
{
    if (!except) {
        m_framesOut[f.channel]++;
        m_log.Frame(now, "OUT", f);
    }
    VbusFrame v;
    v.id = f.id;
    // Microseconds in 32 bits wrap after about 71.6 minutes: 5000 s gives 705032704. The step
    // through 64 bits is needed because converting a double that is too large for uint32_t is
    // undefined.
    v.timeUs = (uint32_t)(uint64_t)(now * 1e6);
    v.channel = f.channel;
    v.flags = (uint8_t)((f.extended ? FRAME_EXTENDED : 0) | (f.remote ? FRAME_REMOTE : 0));
    v.length = f.length;
    v.adapter = 0;
    memcpy(v.data, f.data, 8);
    for (CUdpBus::Peer& p : m_bus.Peers())
        if (!except || !CUdpBus::Same(p.address, *except))
            p.outgoing.push_back(v);
}

// Runs Dispatch in check mode and judges by the reply text alone, so its return value and the
// pending record are not used.
bool CSimulator::CheckCommand(const std::vector<std::string>& w, std::string* error)
{
    std::string reply;
    PendingReply pending;
    Dispatch(w, m_now, true, &reply, &pending);
    // Cuts the 7 characters of "error: ", since the scenario puts file and line in front instead.
    if (reply.compare(0, 6, "error:") == 0) {
        *error = reply.substr(7);
        return false;
    }
    return true;
}

// Dispatch returns false when the answer has to wait for adapters. The command then moves to
// m_pending with a copy of the client's address, because the pointer refers to a variable of Run's
// loop.
void CSimulator::Execute(const std::vector<std::string>& w, double now, Origin origin, const sockaddr_in* client)
{
    std::string reply;
    PendingReply pending;
    if (Dispatch(w, now, false, &reply, &pending)) {
        Reply(origin, client, reply);
        return;
    }
    pending.origin = origin;
    if (client)
        pending.client = *client;
    m_pending.push_back(pending);
}

// Offers the command to the link faults first, then to the simulator's own words, then to the
// devices. The word list must not be empty. With `check` set, the simulator's own commands only
// validate and fill the reply. True means the reply is complete; false comes only from a fault
// that was sent to adapters.
bool CSimulator::Dispatch(const std::vector<std::string>& w, double now, bool check, std::string* reply,
                          PendingReply* pending)
{
    const std::string& word = w[0];
    if (m_linkFaults.Command(w, now, check, reply))
        return true;
    // Only raises the flag, so the reply still goes out and Run completes its pass.
    if (word == "quit" || word == "stop") {
        if (!check)
            m_quit = true;
        *reply = "ok";
        return true;
    }
    if (word == "help") {
        *reply = Help();
        return true;
    }
    if (word == "stats") {
        *reply = StatsText();
        return true;
    }
    if (word == "mark") {
        if (!check)
            m_log.Event(now, "mark " + textcodec::GbkToUtf8(words::Join(w, 1)));
        *reply = "ok";
        return true;
    }
    if (word == "fault") {
        VbusFault fault;
        bool clear = false;
        std::string error;
        if (!CFaultPlan::Parse(w, &fault, &clear, &error)) {
            *reply = "error: " + error;
            return true;
        }
        if (check) {
            *reply = "ok";
            return true;
        }
        // A fault with a limited count is kept only while no adapter is connected; otherwise
        // sending it is enough. One that applies always is kept in both cases, for adapters that
        // connect later.
        if (clear)
            m_faultPlan.Clear();
        else if (fault.times == kFaultAlways || m_bus.Peers().empty())
            m_faultPlan.Keep(fault, !m_bus.Peers().empty());
        if (m_bus.Peers().empty()) {
            *reply = clear ? "ok" : "ok (waits for an adapter to connect)";
            return true;
        }
        // The reply waits until every adapter has the change, so that a test's next call sees it.
        pending->fault = fault;
        pending->clear = clear;
        // Kept beside the shrinking waiting list, so that CheckPendingReplies can tell "nobody
        // confirmed" from "some confirmed".
        pending->asked = m_bus.Peers().size();
        // A number for each command keeps the confirmations apart when several fault commands are
        // waiting.
        pending->faultSeq = ++m_faultSeq;
        pending->deadline = now + kAckTimeout;
        pending->waiting.clear();
        for (CUdpBus::Peer& p : m_bus.Peers()) {
            m_bus.Send(p.address, KIND_FAULT, clear ? 0 : 1, m_faultSeq, &fault, clear ? 0 : sizeof fault);
            pending->waiting.push_back(p.address);
        }
        m_log.Event(now, "fault " + words::Join(w, 1));
        return false;
    }
    if (word == "send" || word == "burst") {
        // Fewer than three words also give -1, so w[2] is sure to exist after the channel check.
        int channel = w.size() >= 3 ? ParseBusChannel(w[1]) : -1;
        unsigned long long u;
        if (channel < 0) {
            *reply = "error: " + word + " needs CAN1 or CAN2 first";
            return true;
        }
        if (word == "send") {
            BusFrame f;
            f.channel = (uint8_t)channel;
            f.length = 0;
            if (!words::Unsigned(w[2], &u) || u > 0x1FFFFFFF) {
                *reply = "error: send needs an identifier up to 0x1FFFFFFF";
                return true;
            }
            f.id = (uint32_t)u;
            size_t i = 3;
            for (; i < w.size() && (w[i] == "std" || w[i] == "remote"); i++) {
                if (w[i] == "std")
                    f.extended = false;
                else
                    f.remote = true;
            }
            // Checked after the options, because std follows the identifier; a standard identifier
            // has 11 bits, an extended one 29.
            if (!f.extended && f.id > 0x7FF) {
                *reply = "error: a standard identifier is at most 0x7FF";
                return true;
            }
            for (; i < w.size(); i++) {
                // Bytes are hexadecimal with or without the prefix: "10" and "0x10" both mean 16.
                std::string hex = w[i].compare(0, 2, "0x") == 0 ? w[i] : "0x" + w[i];
                if (f.length == 8 || !words::Unsigned(hex, &u) || u > 255) {
                    *reply = "error: at most 8 data bytes, each hexadecimal 00 to FF";
                    return true;
                }
                f.data[f.length++] = (uint8_t)u;
            }
            if (!check)
                Emit(f, now);
        } else {
            uint32_t id = 0x1F000000u + (uint32_t)channel;
            if (!words::Unsigned(w[2], &u) || u > 1000000) {
                *reply = "error: burst needs a count up to 1000000";
                return true;
            }
            // Saved before `u` is used again for the identifier.
            uint32_t count = (uint32_t)u;
            if (w.size() == 5 && w[3] == "id" && words::Unsigned(w[4], &u) && u <= 0x1FFFFFFF) {
                id = (uint32_t)u;
            } else if (w.size() != 3) {
                *reply = "error: expected burst CAN1|CAN2 COUNT [id ID]";
                return true;
            }
            // Each frame carries its index, counted from 0, in the counter device's format. The
            // whole burst is emitted at one time, and the spacing comes later from FlushFrames.
            if (!check)
                for (uint32_t n = 0; n < count; n++) {
                    uint8_t d[8];
                    CCounterDevice::Number(n, d);
                    Emit(BusFrame::Extended(id, (uint8_t)channel, d), now);
                }
        }
        *reply = "ok";
        return true;
    }
    // Commands of the device models. "set" goes to the first device that knows the signal; "flood" and
    // "counter" go to every device that takes them.
    bool taken = false;
    std::string ok, firstError;
    for (auto& d : m_scenario.Devices()) {
        std::string r;
        if (!d->Command(w, now, check, &r))
            continue;
        taken = true;
        bool failed = r.compare(0, 6, "error:") == 0;
        if (failed && firstError.empty())
            firstError = r;
        // A success outweighs errors: if one device fails and another accepts, the reply is the
        // latter's. After a failed "set" the next device is still tried.
        if (!failed) {
            ok = r;
            if (word == "set")
                break;
        }
    }
    if (!taken)
        *reply = "error: unknown command \"" + textcodec::GbkToUtf8(word) + "\" (try help)";
    else
        *reply = ok.empty() ? firstError : ok;
    return true;
}

// Sends the answer to where the command came from. UDP text is cut to kMaxTextBytes. A quiet run
// prints no scenario replies, but their errors still reach the log.
void CSimulator::Reply(Origin origin, const sockaddr_in* client, const std::string& text)
{
    if (origin == FROM_UDP && client) {
        std::string t = text.size() > (size_t)kMaxTextBytes ? text.substr(0, kMaxTextBytes) : text;
        m_bus.Send(*client, KIND_REPLY, (uint16_t)t.size(), 0, t.data(), t.size());
    } else if (origin == FROM_STDIN || (origin == FROM_SCENARIO && !m_options.quiet)) {
        printf("%s\n", text.c_str());
        fflush(stdout);
    }
    if (origin == FROM_SCENARIO && text.compare(0, 6, "error:") == 0)
        m_log.Event(m_now, text);
}

// Answers the fault commands that all adapters have confirmed or whose deadline has passed. An
// adapter that leaves meanwhile stays in the waiting list, so the reply then comes at the
// deadline.
void CSimulator::CheckPendingReplies(double now)
{
    for (size_t i = 0; i < m_pending.size();) {
        PendingReply& p = m_pending[i];
        if (!p.waiting.empty() && now < p.deadline) {
            i++;
            continue;
        }
        // With three adapters asked and one silent, the text is "ok (1 adapter(s) did not
        // confirm)".
        std::string text = p.waiting.empty() ? "ok" : "ok (" + std::to_string(p.waiting.size()) + " adapter(s) did not confirm)";
        // A one-time failure that no adapter confirmed waits for the next one to connect.
        if (!p.clear && p.fault.times != kFaultAlways && p.waiting.size() == p.asked)
            m_faultPlan.Keep(p.fault, false);
        Reply(p.origin, p.origin == FROM_UDP ? &p.client : nullptr, text);
        m_pending.erase(m_pending.begin() + i);
    }
}

// Removes adapters not heard from for more than kPeerTimeout, together with their queued frames.
// The index stays put after an erase, because the next peer has moved into that place.
void CSimulator::CheckPeers(double now)
{
    std::vector<CUdpBus::Peer>& peers = m_bus.Peers();
    for (size_t i = 0; i < peers.size();) {
        if (now - peers[i].lastSeen <= kPeerTimeout) {
            i++;
            continue;
        }
        m_log.Event(now, "adapter " + CUdpBus::Describe(peers[i].address) + " gone silent");
        peers.erase(peers.begin() + i);
    }
}

// Reads once per pass, and only after poll reported input, so it does not hold up the loop. An
// incomplete line waits in m_stdinBuffer for its newline, and one read may bring several commands.
// Blank lines are skipped without a reply.
void CSimulator::ReadStdin(double now)
{
    char buffer[4096];
    ssize_t n = read(0, buffer, sizeof buffer);
    if (n <= 0) {
        m_stdinOpen = false;  // end of input: carry on without it
        return;
    }
    m_stdinBuffer.append(buffer, (size_t)n);
    size_t end;
    while ((end = m_stdinBuffer.find('\n')) != std::string::npos) {
        std::string line = m_stdinBuffer.substr(0, end);
        m_stdinBuffer.erase(0, end + 1);
        std::string gbk = line;
        if (textcodec::IsValidUtf8(line))
            textcodec::Utf8ToGbk(line, &gbk);
        std::vector<std::string> w;
        std::string error;
        if (!words::Split(gbk, &w, &error))
            Reply(FROM_STDIN, nullptr, "error: " + error);
        else if (!w.empty())
            Execute(w, now, FROM_STDIN, nullptr);
    }
}

// Serves both the stats command and the closing message of Run. Devices with nothing to report add
// no line.
std::string CSimulator::StatsText() const
{
    const CLinkFaults::Counters& c = m_linkFaults.GetCounters();
    char b[512];
    snprintf(b, sizeof b,
             "in CAN1 %llu CAN2 %llu; out CAN1 %llu CAN2 %llu; silenced %llu dropped %llu duplicated %llu "
             "reordered %llu corrupted %llu; send failures %llu; adapters %zu",
             (unsigned long long)m_framesIn[0], (unsigned long long)m_framesIn[1], (unsigned long long)m_framesOut[0],
             (unsigned long long)m_framesOut[1], (unsigned long long)c.silenced, (unsigned long long)c.dropped,
             (unsigned long long)c.duplicated, (unsigned long long)c.reordered, (unsigned long long)c.corrupted,
             (unsigned long long)m_bus.SendFailures(), m_bus.PeerCount());
    std::string text = b;
    for (const auto& d : m_scenario.Devices()) {
        std::string s = d->Stats();
        if (!s.empty())
            text += "\n" + s;
    }
    return text;
}
