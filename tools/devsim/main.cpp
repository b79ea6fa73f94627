// devsim: the device side of the virtual CAN bus. See README.md beside this file.
#include <arpa/inet.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/devsim/simulator.h"
#include "tools/devsim/words.h"

namespace {

const char kUsage[] =
    "usage: devsim [options] [SCENARIO]\n"
    "  -p, --port N        UDP port on 127.0.0.1 (default: $VBUS_PORT, else 47100; 0 takes a free one)\n"
    "      --port-file F   write the port in use to F once listening\n"
    "  -c, --config FILE   main channel configuration (instead of the scenario's config line)\n"
    "  -a, --address N     device address (instead of the scenario's address line)\n"
    "  -l, --log FILE      log every frame in and out to FILE\n"
    "      --seed N        random seed of the link faults\n"
    "      --check         read the scenario and configuration, report, and exit\n"
    "      --no-stdin      do not read commands from standard input\n"
    "  -q, --quiet         print nothing but errors\n"
    "      --command TEXT  send TEXT to the devsim on --port, print its reply, exit\n"
    "devsim stops on SIGINT, SIGTERM or the command 'quit'.\n";

// Only asks for the stop, since little else may be done inside a signal handler.
void OnSignal(int)
{
    CSimulator::RequestStop();
}

// Client mode: one command to a running devsim.
int SendCommand(uint16_t port, const std::string& text)
{
    // Returns the exit status: 0 for a reply, 1 for a reply that starts with "error:", 2 when none
    // came in time or it was too short to hold a header.
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to;
    memset(&to, 0, sizeof to);
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // One datagram holds the header and then the text, without a terminating zero; the text length
    // goes in the header.
    std::vector<char> packet(sizeof(vbus::VbusHeader) + text.size());
    vbus::VbusHeader header = {vbus::kMagic, vbus::kVersion, vbus::KIND_COMMAND, (uint16_t)text.size(), 0};
    memcpy(packet.data(), &header, sizeof header);
    memcpy(packet.data() + sizeof header, text.data(), text.size());
    sendto(fd, packet.data(), packet.size(), 0, (sockaddr*)&to, sizeof to);
    pollfd p = {fd, POLLIN, 0};
    // A datagram can get lost or find nobody listening, so the wait ends after 5 seconds. A failed
    // poll counts as no reply too.
    if (poll(&p, 1, 5000) <= 0) {
        fprintf(stderr, "devsim: no reply from 127.0.0.1:%u\n", port);
        close(fd);
        return 2;
    }
    std::vector<char> reply(65536);
    ssize_t n = recv(fd, reply.data(), reply.size(), 0);
    close(fd);
    // The cast keeps the comparison signed: a failed recv gives -1, which would pass as a huge
    // number against an unsigned size.
    if (n < (ssize_t)sizeof header)
        return 2;
    // Built from the received length, because the text need not end in a zero byte.
    std::string answer(reply.data() + sizeof header, (size_t)n - sizeof header);
    printf("%s\n", answer.c_str());
    return answer.compare(0, 6, "error:") == 0 ? 1 : 0;
}

// Callers test this before they step i, so argv[++i] stays inside the arguments.
bool NeedValue(int argc, char** argv, int i)
{
    if (i + 1 < argc)
        return true;
    fprintf(stderr, "devsim: %s needs a value\n%s", argv[i], kUsage);
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    SimulatorOptions options;
    // Read before the options, so --port wins over it. Text that does not start with a number
    // gives 0 in atoi and is passed over like a value out of range, which leaves the default port.
    const char* envPort = getenv("VBUS_PORT");
    if (envPort && atoi(envPort) > 0 && atoi(envPort) < 65536)
        options.port = (uint16_t)atoi(envPort);
    bool checkOnly = false;
    std::string command;
    bool haveCommand = false;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        unsigned long long u;
        if (a == "-h" || a == "--help") {
            fputs(kUsage, stdout);
            return 0;
        } else if (a == "-p" || a == "--port") {
            if (!NeedValue(argc, argv, i))
                return 2;
            // Unlike the environment variable, the option takes 0, for a free port.
            if (!words::Unsigned(argv[++i], &u) || u > 65535) {
                fprintf(stderr, "devsim: bad port %s\n", argv[i]);
                return 2;
            }
            options.port = (uint16_t)u;
        } else if (a == "--port-file") {
            if (!NeedValue(argc, argv, i))
                return 2;
            options.portFile = argv[++i];
        } else if (a == "-c" || a == "--config") {
            if (!NeedValue(argc, argv, i))
                return 2;
            options.devices.configOverride = argv[++i];
        } else if (a == "-a" || a == "--address") {
            if (!NeedValue(argc, argv, i))
                return 2;
            if (!words::Unsigned(argv[++i], &u) || u > 255) {
                fprintf(stderr, "devsim: bad address %s\n", argv[i]);
                return 2;
            }
            options.devices.addressOverride = (int)u;
        } else if (a == "-l" || a == "--log") {
            if (!NeedValue(argc, argv, i))
                return 2;
            options.logPath = argv[++i];
        } else if (a == "--seed") {
            if (!NeedValue(argc, argv, i))
                return 2;
            if (!words::Unsigned(argv[++i], &u)) {
                fprintf(stderr, "devsim: bad seed %s\n", argv[i]);
                return 2;
            }
            options.seed = u;
        } else if (a == "--check") {
            checkOnly = true;
        } else if (a == "--no-stdin") {
            options.readStdin = false;
        } else if (a == "-q" || a == "--quiet") {
            options.quiet = true;
        } else if (a == "--command") {
            if (!NeedValue(argc, argv, i))
                return 2;
            // Taken as it is, even with a leading dash. It is sent only after the loop, so a
            // --port further on still counts.
            command = argv[++i];
            haveCommand = true;
        } else if (!a.empty() && a[0] == '-') {
            fprintf(stderr, "devsim: unknown option %s\n%s", a.c_str(), kUsage);
            return 2;
        } else if (options.scenarioPath.empty()) {
            options.scenarioPath = a;
        } else {
            fprintf(stderr, "devsim: one scenario only\n%s", kUsage);
            return 2;
        }
    }
    if (haveCommand)
        return SendCommand(options.port, command);
    // A configuration alone is enough to start; a scenario is not required.
    if (options.scenarioPath.empty() && options.devices.configOverride.empty()) {
        fputs(kUsage, stderr);
        return 2;
    }

    // A check goes through the whole of Start, so these settings keep it from disturbing a running
    // devsim: a free port, and no port file or log written.
    if (checkOnly) {
        options.port = 0;
        options.portFile.clear();
        options.logPath.clear();
        options.quiet = true;
    }
    CSimulator simulator;
    std::string error;
    if (!simulator.Start(options, &error)) {
        fprintf(stderr, "devsim: %s\n", error.c_str());
        return 1;
    }
    // Reaching this point means Start accepted the input; the check ends before Run.
    if (checkOnly) {
        printf("devsim: %s is fine\n", options.scenarioPath.empty() ? options.devices.configOverride.c_str()
                                                                     : options.scenarioPath.c_str());
        return 0;
    }
    // Installed after Start, so by default a signal during startup ends the process at once. The
    // zeroed flags leave out SA_RESTART, so a blocking read returns early on a signal instead of
    // resuming.
    struct sigaction sa;
    memset(&sa, 0, sizeof sa);
    sa.sa_handler = OnSignal;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    // Writing to a pipe whose reader has gone then fails with EPIPE instead of ending devsim.
    signal(SIGPIPE, SIG_IGN);
    // Started in the background of a terminal: reading standard input then fails instead of stopping us.
    signal(SIGTTIN, SIG_IGN);
    return simulator.Run();
}
