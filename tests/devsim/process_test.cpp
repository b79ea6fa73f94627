// The devsim program itself, driven over UDP the way our adapter library drives it.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "tools/devsim/counterdevice.h"
#include "tools/devsim/framecodec.h"
#include "tests/devsim/testfiles.h"
#include "tools/vbus/vbuswire.h"

using namespace vbus;

namespace {

// The monotonic clock does not jump when the system time is set, so deadlines built on it hold.
// Its zero point is arbitrary, so only the difference between two calls means anything.
double Seconds()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec * 1e-9;
}

// devsim started on a free port with a log in a scratch folder; killed if a test leaves it running.
class Devsim {
public:
    // Returns once the child has written its port or 10 s have passed. If the program did not come
    // up, the port stays 0, which several tests assert on before they go further.
    explicit Devsim(const std::string& scenario) : m_log(m_dir.Path() + "/frames.log")
    {
        std::string portFile = m_dir.Path() + "/port";
        m_pid = fork();
        if (m_pid == 0) {
            // Port 0 leaves the choice to the system, so two runs do not fight over one number,
            // and the port file brings the number back. The argument list is variadic and must end
            // with a null char pointer, hence the cast.
            execl(DEVSIM_PATH, DEVSIM_PATH, "--port", "0", "--port-file", portFile.c_str(), "--log", m_log.c_str(),
                  "--no-stdin", "--quiet", scenario.c_str(), (char*)nullptr);
            // Reached when execl fails. Unlike exit, _exit does not run the exit handlers or flush
            // the stdio buffers that fork copied from the test program.
            _exit(127);
        }
        // atoi gives 0 for text without a number, so the loop goes on every 10 ms until a port is
        // there.
        for (double end = Seconds() + 10; Seconds() < end && m_port == 0; usleep(10000))
            m_port = (uint16_t)atoi(ReadWholeFile(portFile).c_str());
    }
    ~Devsim()
    {
        // Wait sets the pid to -1 once the child is reaped. Without this check kill would get -1,
        // which means every process we may signal. The body runs before the members are destroyed,
        // so the child has ended before the scratch folder object goes.
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    uint16_t Port() const { return m_port; }
    std::string Log() const { return ReadWholeFile(m_log); }
    bool WaitForLog(const std::string& text, double seconds = 5) const
    {
        // The log is written by another process, so it is read again from the start every 10 ms
        // until the text shows up.
        for (double end = Seconds() + seconds; Seconds() < end; usleep(10000))
            if (Log().find(text) != std::string::npos)
                return true;
        return false;
    }
    // Sends the signal and returns the exit status (-1 when it did not end within 10 s).
    int Stop(int signal)
    {
        // Signal 0 sends nothing and just waits, for a program that was told to end in another
        // way, such as the quit command.
        if (signal)
            kill(m_pid, signal);
        return Wait();
    }
    int Wait()
    {
        int status = 0;
        for (double end = Seconds() + 10; Seconds() < end; usleep(10000)) {
            // With WNOHANG waitpid returns 0 while the child still runs, so a program that hangs
            // costs 10 s here and does not block the test run.
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                // The pid is reaped and may be reused by the system, so the destructor must not
                // signal it any more.
                m_pid = -1;
                // A death by signal becomes 128 plus its number: an unhandled SIGTERM (15) gives
                // 143 and cannot be taken for the clean exit status 0.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
        }
        return -1;
    }
    TempFolder& Folder() { return m_dir; }

private:
    // Must stay declared before m_log: members are initialised in this order, and the log path is
    // built from the folder.
    TempFolder m_dir;
    std::string m_log;
    pid_t m_pid = -1;
    uint16_t m_port = 0;
};

// The adapter side: hello, frames both ways, and the acknowledge of every armed failure.
class Adapter {
public:
    // Two sockets keep the reply to a command apart from the bus traffic. Both bind to port 0 on
    // the loopback address, so the system gives each one its own port.
    explicit Adapter(uint16_t port)
    {
        m_fd = socket(AF_INET, SOCK_DGRAM, 0);
        m_commandFd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local = Address(0);
        bind(m_fd, (sockaddr*)&local, sizeof local);
        bind(m_commandFd, (sockaddr*)&local, sizeof local);
        m_devsim = Address(port);
    }
    ~Adapter()
    {
        close(m_fd);
        close(m_commandFd);
    }
    static sockaddr_in Address(uint16_t port)
    {
        sockaddr_in a;
        memset(&a, 0, sizeof a);
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return a;
    }
    // Header and body go out as one datagram. The count depends on the kind: the number of frames
    // for KIND_FRAMES, the length in bytes for KIND_COMMAND, 0 for a hello or an acknowledge.
    void SendRaw(int fd, uint8_t kind, uint16_t count, uint32_t seq, const void* body, size_t length)
    {
        std::vector<char> p(sizeof(VbusHeader) + length);
        VbusHeader h = {kMagic, kVersion, kind, count, seq};
        memcpy(p.data(), &h, sizeof h);
        if (length)
            memcpy(p.data() + sizeof h, body, length);
        sendto(fd, p.data(), p.size(), 0, (sockaddr*)&m_devsim, sizeof m_devsim);
    }
    // Hello, and the failures the welcome brings.
    bool Hello()
    {
        VbusHello hello = {(uint32_t)getpid(), 4, 0};
        // Cleared first, so that a repeated hello waits for a new welcome and does not pass on the
        // old one.
        m_welcomed = false;
        SendRaw(m_fd, KIND_HELLO, 0, 0, &hello, sizeof hello);
        for (double end = Seconds() + 3; Seconds() < end && !m_welcomed;)
            Pump(50);
        return m_welcomed;
    }
    // The vector must hold at least 8 bytes, since 8 are copied whatever its size. Channels count
    // from 0, so 0 is CAN1 and 1 is CAN2.
    void Send(uint8_t channel, uint32_t id, std::vector<uint8_t> d)
    {
        VbusFrame f = {id, 0, channel, FRAME_EXTENDED, 8, 0, {0}};
        memcpy(f.data, d.data(), 8);
        SendRaw(m_fd, KIND_FRAMES, 1, m_seq++, &f, sizeof f);
    }
    // All frames share one datagram and one sequence number, so together they have to fit into a
    // single UDP packet.
    void SendMany(const std::vector<VbusFrame>& frames)
    {
        SendRaw(m_fd, KIND_FRAMES, (uint16_t)frames.size(), m_seq++, frames.data(), frames.size() * sizeof(VbusFrame));
    }
    // Frames with this identifier, until `count` came or the time is up.
    std::vector<VbusFrame> Collect(uint32_t id, size_t count, double seconds = 3)
    {
        std::vector<VbusFrame> out;
        for (double end = Seconds() + seconds; Seconds() < end && out.size() < count;) {
            Pump(20);
            for (const VbusFrame& f : m_frames)
                if (f.id == id)
                    out.push_back(f);
            m_frames.clear();
        }
        return out;
    }
    // A command and its reply, serving the bus meanwhile (a failure waits for our acknowledge).
    std::string Command(const std::string& text)
    {
        SendRaw(m_commandFd, KIND_COMMAND, (uint16_t)text.size(), 0, text.data(), text.size());
        for (double end = Seconds() + 5; Seconds() < end;) {
            pollfd p = {m_commandFd, POLLIN, 0};
            // Waits at most 10 ms for the reply before the bus gets its turn, so an acknowledge is
            // not held up for long.
            if (poll(&p, 1, 10) > 0) {
                char buffer[65536];
                ssize_t n = recv(m_commandFd, buffer, sizeof buffer, 0);
                if (n >= (ssize_t)sizeof(VbusHeader))
                    return std::string(buffer + sizeof(VbusHeader), n - sizeof(VbusHeader));
            }
            // Without this a fault command would run into the 5 s limit: its reply comes after our
            // acknowledge, and Pump is what sends that.
            Pump(0);
        }
        return "no reply";
    }
    // Waits up to waitMs for the first datagram, then takes whatever else is already queued
    // without waiting. Frames go to m_frames, failures to faults.
    void Pump(int waitMs)
    {
        pollfd p = {m_fd, POLLIN, 0};
        while (poll(&p, 1, waitMs) > 0) {
            waitMs = 0;
            char buffer[65536];
            ssize_t n = recv(m_fd, buffer, sizeof buffer, 0);
            if (n < (ssize_t)sizeof(VbusHeader))
                continue;
            VbusHeader h;
            // Copied out, not cast in place, because the byte buffer gives no alignment for the
            // struct.
            memcpy(&h, buffer, sizeof h);
            const char* body = buffer + sizeof h;
            if (h.kind == KIND_FRAMES) {
                for (int i = 0; i < h.count; i++) {
                    VbusFrame f;
                    memcpy(&f, body + i * sizeof f, sizeof f);
                    m_frames.push_back(f);
                }
            } else if (h.kind == KIND_WELCOME || h.kind == KIND_FAULT) {
                // A fault message without entries is how "fault clear" arrives. One with entries
                // adds to the list and leaves the earlier failures in place.
                if (h.kind == KIND_FAULT && h.count == 0)
                    faults.clear();
                for (int i = 0; i < h.count; i++) {
                    VbusFault f;
                    memcpy(&f, body + i * sizeof f, sizeof f);
                    faults.push_back(f);
                }
                // A welcome ends the wait in Hello. A fault is answered with its own sequence
                // number, which ties the acknowledge to that message.
                if (h.kind == KIND_WELCOME)
                    m_welcomed = true;
                else
                    SendRaw(m_fd, KIND_FAULT_ACK, 0, h.seq, nullptr, 0);
            }
        }
    }

    // Failures in the order they arrived, so a test can address them by index.
    std::vector<VbusFault> faults;

private:
    int m_fd;
    int m_commandFd;
    sockaddr_in m_devsim;
    uint32_t m_seq = 0;
    bool m_welcomed = false;
    // Frames received but not yet looked at by Collect, which empties the list after each pass.
    std::vector<VbusFrame> m_frames;
};

// Needs 8 bytes and overwrites the last one. Example: FE 01 FF FF 02 00 00 adds up to 0x2FF, so
// byte 7 becomes FF.
std::vector<uint8_t> WithSum(std::vector<uint8_t> d)
{
    d[7] = framecodec::Sum(d.data());
    return d;
}

// The number is in the first four bytes, high byte first. The casts come before the shifts because
// a byte is promoted to a signed int, where a shift by 24 could reach the sign bit.
uint32_t NumberOf(const VbusFrame& f)
{
    return (uint32_t)f.data[0] << 24 | (uint32_t)f.data[1] << 16 | (uint32_t)f.data[2] << 8 | f.data[3];
}

// Keeps the order of arrival, so that swapped and doubled frames show up in a plain comparison.
std::vector<uint32_t> Numbers(const std::vector<VbusFrame>& frames)
{
    std::vector<uint32_t> n;
    for (const VbusFrame& f : frames)
        n.push_back(NumberOf(f));
    return n;
}

TEST(DevsimProgram, DemoAnswersARequestAndLogsTheAcknowledge)
{
    Devsim devsim(DEMO_SCENARIO);
    ASSERT_NE(0, devsim.Port());
    Adapter adapter(devsim.Port());
    ASSERT_TRUE(adapter.Hello());
    // A request: FE, then the channel's command number 1. Byte 7 is a placeholder that WithSum
    // fills.
    adapter.Send(0, 0x1800F401, WithSum({0xFE, 0x01, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00}));
    std::vector<VbusFrame> pack = adapter.Collect(0x1810F401, 5);
    ASSERT_EQ(5u, pack.size());
    for (uint8_t n = 0; n < 5; n++) {
        EXPECT_EQ(0x01, pack[n].data[0]);
        // Byte 2 is the position of the frame within the reply, so this also proves that the five
        // frames came in order.
        EXPECT_EQ(n, pack[n].data[2]);
        EXPECT_EQ(framecodec::Sum(pack[n].data), pack[n].data[7]);
        EXPECT_EQ(FRAME_EXTENDED, pack[n].flags);
    }
    // Pack voltage, big-endian in 0.1 V: the sine around 576 V.
    double volts = (pack[0].data[3] << 8 | pack[0].data[4]) * 0.1;
    EXPECT_NEAR(576.0, volts, 4.0);

    // The acknowledge names command 1 and the five frames received. Its sum is FF + 01 + 00 + 05 =
    // 0x105, so 05 goes into byte 7.
    adapter.Send(0, 0x1800F401, WithSum({0xFF, 0x01, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_TRUE(devsim.WaitForLog("EV ack 电池组信息"));
    EXPECT_TRUE(devsim.WaitForLog(" IN  CAN1 1800F401 X 8 FE 01 FF FF 02 00 00 FF"));
    EXPECT_EQ(0, devsim.Stop(SIGTERM));
}

TEST(DevsimProgram, DemoReadsBackWrittenParametersButNeverTheUnderVoltageLimit)
{
    Devsim devsim(DEMO_SCENARIO);
    Adapter adapter(devsim.Port());
    ASSERT_TRUE(adapter.Hello());
    // 参数设置 (S, command 134): 3.700 V, 2.900 V, 160.0 A
    adapter.Send(0, 0x1820F401, WithSum({134, 0x0E, 0x74, 0x0B, 0x54, 0x06, 0x40, 0x00}));
    // Waiting for the log first makes sure the write has been taken before the pause below starts
    // to count.
    ASSERT_TRUE(devsim.WaitForLog("EV write 参数设置 单体过压阈值设置=3700 单体欠压阈值设置=2900 充电过流阈值设置=1600"));
    usleep(400000);  // the demo reads back after 300 ms
    adapter.Send(0, 0x1800F401, WithSum({0xFE, 0x06, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00}));
    // The reply starts with its command 06, then three values of 16 bits: 0E74 is 3700, 0AF0 is
    // 2800 and 0640 is 1600. The 2900 that was written would read 0B54.
    std::vector<VbusFrame> back = adapter.Collect(0x1815F401, 1);
    ASSERT_EQ(1u, back.size());
    // The under-voltage limit is never taken: it keeps 2.800 V.
    EXPECT_EQ(WithSum({0x06, 0x0E, 0x74, 0x0A, 0xF0, 0x06, 0x40, 0x00}),
              std::vector<uint8_t>(back[0].data, back[0].data + 8));
    EXPECT_EQ(0, devsim.Stop(SIGINT));
}

TEST(DevsimProgram, LinkFaultsShapeTheFramesThatGoOut)
{
    TempFolder dir;
    Devsim devsim(dir.Write("bus.scn", "device counter\nbus CAN2\n"));
    Adapter adapter(devsim.Port());
    ASSERT_TRUE(adapter.Hello());
    // The expected numbers count from 0. "drop every 2" takes the second, fourth and so on,
    // leaving the even numbers. "duplicate every 3" doubles the third frame, number 2. "reorder
    // every 2" lets number 2 overtake number 1.
    struct Case {
        const char* fault;
        int count;
        std::vector<uint32_t> numbers;
    } cases[] = {
        {"drop every 2", 10, {0, 2, 4, 6, 8}},
        {"duplicate every 3", 4, {0, 1, 2, 2, 3}},
        {"reorder every 2", 4, {0, 2, 1, 3}},
        {"silent", 3, {}},
    };
    for (const Case& c : cases) {
        // Takes away the fault of the case before, so that two faults do not act on one burst.
        ASSERT_EQ("ok", adapter.Command("normal"));
        ASSERT_EQ("ok", adapter.Command(c.fault));
        ASSERT_EQ("ok", adapter.Command("burst CAN2 " + std::to_string(c.count)));
        std::vector<VbusFrame> got = adapter.Collect(0x1F000001, c.numbers.size(), c.numbers.empty() ? 0.3 : 3);
        EXPECT_EQ(c.numbers, Numbers(got)) << c.fault;
        for (const VbusFrame& f : got)
            EXPECT_EQ(1, f.channel);
    }
    ASSERT_EQ("ok", adapter.Command("normal"));
    // Every frame is damaged, so a burst of one is enough.
    ASSERT_EQ("ok", adapter.Command("corrupt every 1"));
    ASSERT_EQ("ok", adapter.Command("burst CAN2 1"));
    std::vector<VbusFrame> damaged = adapter.Collect(0x1F000001, 1);
    ASSERT_EQ(1u, damaged.size());
    uint8_t clean[8];
    CCounterDevice::Number(0, clean);
    EXPECT_NE(0, memcmp(clean, damaged[0].data, 8));
    // Left over from the cases above: the frame numbered 1 is held back by "drop every 2", and the
    // log shows its bytes as they would have gone out.
    EXPECT_TRUE(devsim.WaitForLog("DROP CAN2 1F000001 X 8 00 00 00 01 FF FF FF FE"));
    EXPECT_EQ(0, devsim.Stop(SIGTERM));
}

TEST(DevsimProgram, FailuresReachTheAdapterBeforeTheReply)
{
    TempFolder dir;
    Devsim devsim(dir.Write("bus.scn", "device counter\n"));
    Adapter adapter(devsim.Port());
    // Nobody connected yet: the failure waits for the next hello.
    EXPECT_EQ("ok (waits for an adapter to connect)", adapter.Command("fault open code 0x4242"));
    ASSERT_TRUE(adapter.Hello());
    ASSERT_EQ(1u, adapter.faults.size());
    EXPECT_EQ(CALL_OPEN, adapter.faults[0].call);
    EXPECT_EQ(kAnyChannel, adapter.faults[0].channel);
    EXPECT_EQ(1u, adapter.faults[0].times);
    EXPECT_EQ(0x4242u, adapter.faults[0].errorCode);

    EXPECT_EQ("ok", adapter.Command("fault transmit CAN2 times 2 code 0x55 passive 1 2 3 arlost 4"));
    // No wait is needed. The reply comes after our acknowledge, so Pump has stored the failure by
    // the time Command returns. The open failure from the welcome is still entry 0.
    ASSERT_EQ(2u, adapter.faults.size());
    const VbusFault& f = adapter.faults[1];
    EXPECT_EQ(CALL_TRANSMIT, f.call);
    EXPECT_EQ(1, f.channel);
    EXPECT_EQ(2u, f.times);
    EXPECT_EQ(0x55u, f.errorCode);
    EXPECT_EQ((std::vector<uint8_t>{1, 2, 3, 4}),
              (std::vector<uint8_t>{f.passive[0], f.passive[1], f.passive[2], f.arLost}));

    EXPECT_EQ("ok", adapter.Command("fault receive always"));
    EXPECT_EQ(kFaultAlways, adapter.faults[2].times);
    EXPECT_EQ("ok", adapter.Command("fault clear"));
    EXPECT_TRUE(adapter.faults.empty());
    // A result of 0 means the reply starts with this text. The command sent is itself just a line
    // that devsim does not know.
    EXPECT_EQ(0u, adapter.Command("error: unknown call").find("error: unknown command"));
    EXPECT_EQ(0, devsim.Stop(SIGTERM));
}

TEST(DevsimProgram, CountsNumberedFramesAndRelaysBetweenAdapters)
{
    TempFolder dir;
    Devsim devsim(dir.Write("bus.scn", "device counter\n"));
    Adapter a(devsim.Port()), b(devsim.Port());
    ASSERT_TRUE(a.Hello());
    ASSERT_TRUE(b.Hello());
    std::vector<VbusFrame> frames;
    for (uint32_t n = 0; n < 100; n++) {
        // The gap at 50 leaves 99 frames and should be counted as exactly one lost, not as a frame
        // going backwards.
        if (n == 50)
            continue;
        VbusFrame f = {0x1F000010, 0, 0, FRAME_EXTENDED, 8, 0, {0}};
        CCounterDevice::Number(n, f.data);
        frames.push_back(f);
    }
    a.SendMany(frames);
    // The second adapter sees what the first one sent, under an identifier other than the 1F000001
    // of the counter device's own bursts.
    std::vector<VbusFrame> seen = b.Collect(0x1F000010, 99);
    EXPECT_EQ(99u, seen.size());
    std::string stats = a.Command("stats");
    EXPECT_NE(std::string::npos, stats.find("received 99, lost 1, backwards 0, damaged 0")) << stats;
    EXPECT_NE(std::string::npos, stats.find("in CAN1 99")) << stats;
    EXPECT_EQ(0, devsim.Stop(SIGTERM));
}

TEST(DevsimProgram, StopsCleanlyBySignalOrCommand)
{
    struct Case {
        int signal;
        const char* command;
    } cases[] = {{SIGTERM, nullptr}, {SIGINT, nullptr}, {0, "quit"}};
    for (const Case& c : cases) {
        TempFolder dir;
        // The rate keeps frames flowing, so the program has to stop in the middle of traffic.
        Devsim devsim(dir.Write("bus.scn", "device counter\nrate 1000\n"));
        ASSERT_NE(0, devsim.Port());
        Adapter adapter(devsim.Port());
        ASSERT_TRUE(adapter.Hello());
        if (c.command) {
            EXPECT_EQ("ok", adapter.Command(c.command));
        }
        EXPECT_EQ(0, devsim.Stop(c.signal));
        std::string log = devsim.Log();
        // " EV stop" and its newline are 9 characters, so the last match at size - 9 means that
        // nothing was logged after it.
        EXPECT_EQ(log.size() - 9, log.rfind(" EV stop\n")) << "signal " << c.signal;
    }
}

TEST(DevsimProgram, CheckReportsABadScenario)
{
    TempFolder dir;
    std::string scenario = dir.Write("bad.scn", "device counter\nrate\n");
    std::string command = std::string(DEVSIM_PATH) + " --check " + scenario + " 2>" + dir.Path() + "/err";
    // system returns a wait status, not the exit code, so the code has to be taken out with
    // WEXITSTATUS.
    int status = system(command.c_str());
    EXPECT_EQ(1, WEXITSTATUS(status));
    EXPECT_EQ("devsim: " + scenario + ":2: rate needs frames per second (0 to 1000000)\n", ReadWholeFile(dir.Path() + "/err"));
}

}  // namespace
