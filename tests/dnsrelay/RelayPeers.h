// What the relay's tests and benchmark run inside their namespace (RelayNamespace.h): the relay,
// the upstream name servers (dnsmasq and the scripted dnslib server of peers/upstream.py), a
// client on a UDP socket of its own, the resolver file with a watch on the relay's reads of it,
// the fake clock the relay can be started under, and the sockets' state as /proc tells it.
#ifndef TESTS_DNSRELAY_RELAYPEERS_H
#define TESTS_DNSRELAY_RELAYPEERS_H

#include "tests/dnsrelay/ChildProcess.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <glob.h>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/inotify.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace relaypeers {

// The root folder of the running test, and its folder of the resolver file.
inline std::string root() {
    const char* folder = getenv("QUOLT_ROOT");
    return folder == nullptr ? std::string() : std::string(folder);
}
inline std::string resolverFolder() { return root() + "/tmp"; }
inline std::string resolverFile() { return resolverFolder() + "/resolv.conf"; }

// Replaces a file's content at once (a new file renamed over it), so that the relay never reads
// half of it.
inline bool replaceFile(const std::string& path, const std::string& text) {
    std::string fresh = path + ".new";
    {
        std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out) return false;
    }
    return rename(fresh.c_str(), path.c_str()) == 0;
}

inline bool writeResolver(const std::string& text) {
    mkdir(resolverFolder().c_str(), 0755);
    return replaceFile(resolverFile(), text);
}

// One UDP socket of /proc/net/udp: its local address and port and the bytes waiting in it.
struct UdpSocket {
    uint32_t address;  // host byte order
    unsigned port;
    unsigned long waiting;
};

inline std::vector<UdpSocket> udpSockets() {
    std::vector<UdpSocket> sockets;
    std::ifstream in("/proc/net/udp");
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        unsigned number = 0, address = 0, port = 0, remote = 0, remotePort = 0, state = 0;
        unsigned long sending = 0, waiting = 0;
        if (sscanf(line.c_str(), " %u: %8X:%4X %8X:%4X %2X %8lX:%8lX", &number, &address, &port, &remote,
                   &remotePort, &state, &sending, &waiting) == 8) {
            // The address is printed as the kernel holds it, in network byte order.
            sockets.push_back({ntohl(address), port, waiting});
        }
    }
    return sockets;
}

// The bytes waiting in the socket bound to the address and port, -1 when there is none.
inline long waitingIn(const char* address, unsigned port) {
    uint32_t wanted = ntohl(inet_addr(address));
    for (const UdpSocket& socket : udpSockets()) {
        if (socket.address == wanted && socket.port == port) return static_cast<long>(socket.waiting);
    }
    return -1;
}

inline bool bound(const char* address, unsigned port) { return waitingIn(address, port) >= 0; }

// The bytes waiting in the sockets bound to every local address (0.0.0.0): the relay's sockets of
// its outstanding queries.
inline unsigned long waitingForTheRelaysQueries() {
    unsigned long waiting = 0;
    for (const UdpSocket& socket : udpSockets()) {
        if (socket.address == 0) waiting += socket.waiting;
    }
    return waiting;
}

// The ports of those sockets.
inline std::vector<unsigned> relayQueryPorts() {
    std::vector<unsigned> ports;
    for (const UdpSocket& socket : udpSockets()) {
        if (socket.address == 0) ports.push_back(socket.port);
    }
    return ports;
}

// Waits until the condition holds, at most the seconds.
template <typename Condition>
bool waitUntil(Condition condition, int seconds) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        usleep(5000);
    }
    return true;
}

// A clock for the relay that stands still at a time the test sets and moves only when the test
// moves it (libfaketime, reading its time from a file at every call). The relay paces itself on
// the monotonic clock, which stays real.
class FakeClock {
public:
    static std::string library() {
        glob_t found = {};
        std::string path;
        if (glob("/usr/lib/*/faketime/libfaketime.so.1", 0, nullptr, &found) == 0 && found.gl_pathc > 0) {
            path = found.gl_pathv[0];
        }
        globfree(&found);
        return path;
    }

    FakeClock() : m_file(root() + "/faketime") {}

    // Stands the clock still at the time ("2030-01-01 00:00:00").
    bool set(const std::string& time) { return replaceFile(m_file, time + "\n"); }

    // The settings that start a program on this clock.
    std::vector<std::string> settings() const {
        std::string asan = "verify_asan_link_order=0";
        if (const char* given = getenv("ASAN_OPTIONS")) asan = std::string(given) + ":" + asan;
        return {"LD_PRELOAD=" + library(), "FAKETIME_TIMESTAMP_FILE=" + m_file, "FAKETIME_NO_CACHE=1",
                "FAKETIME_DONT_FAKE_MONOTONIC=1", "ASAN_OPTIONS=" + asan};
    }

private:
    std::string m_file;
};

// The relay program, started on the test's root folder; start() waits until its client socket is
// bound. The relay prints nothing of its own: whatever it did print (a sanitizer's report)
// is passed on to standard error, marked "dns-relay said:", when the object goes.
class Relay {
public:
    Relay() = default;
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;
    ~Relay() {
        stop();
        if (!m_process.output().empty()) fprintf(stderr, "dns-relay said: %s\n", m_process.output().c_str());
    }

    bool start(const std::vector<std::string>& settings = {}) {
        return m_process.start({QUOLT_DNS_RELAY_PROGRAM}, settings) &&
               waitUntil([] { return bound("127.0.0.1", 53); }, 30);
    }
    void stop() {
        if (!m_process.running()) return;
        m_process.stop();
        waitUntil([] { return !bound("127.0.0.1", 53); }, 30);
    }
    ChildProcess& process() { return m_process; }

    // Waits until the relay has read every query waiting in its client socket.
    static bool drained() {
        return waitUntil([] { return waitingIn("127.0.0.1", 53) == 0; }, 30);
    }

private:
    ChildProcess m_process;
};

// The scripted upstream of peers/upstream.py on port 53 of an address: its "tag" names it in TXT
// answers, "answer" is the address of its A answers. It logs each query it receives.
class ScriptedUpstream {
public:
    bool start(const std::string& address, const std::string& tag, const std::string& answer) {
        return m_process.start({"/usr/bin/python3", "-u", std::string(QUOLT_DNSRELAY_PEERS) + "/upstream.py", address,
                                tag, answer}) &&
               m_process.waitFor("ready\n");
    }

    // The queries for the name it has received so far.
    size_t queriesFor(const std::string& name) {
        return m_process.count(" name=" + name + " ");
    }

    // Waits until it has received the queries for the name.
    bool waitForQueries(const std::string& name, size_t count, int seconds = 30) {
        std::string text = " name=" + name + " ";
        return m_process.waitUntil(
            [&](const std::string& seen) {
                size_t found = 0;
                for (size_t at = seen.find(text); at != std::string::npos; at = seen.find(text, at + 1)) ++found;
                return found >= count;
            },
            seconds);
    }

    // Answers the queries for a hold-* name it has held.
    bool release(const std::string& name) {
        return m_process.say("release " + name) && m_process.waitFor("released " + name + "\n");
    }

    ChildProcess& process() { return m_process; }

private:
    ChildProcess m_process;
};

// The scripted upstream "two" (A answers 192.0.2.2) on 127.0.0.2, the resolver file naming it,
// and the relay.
struct RelayToScriptedUpstream {
    ScriptedUpstream upstream;
    Relay relay;

    // Starts them, the relay with the settings given: empty when all started, else what went
    // wrong.
    std::string start(const std::vector<std::string>& relaySettings = {},
                      const std::string& resolver = "nameserver 127.0.0.2\n") {
        if (!upstream.start("127.0.0.2", "two", "192.0.2.2")) {
            return "the upstream did not start: " + upstream.process().output();
        }
        if (!writeResolver(resolver)) return "the resolver file cannot be written";
        if (!relay.start(relaySettings)) return "the relay did not start: " + relay.process().output();
        return std::string();
    }
};

// The same with the relay on a fake clock standing at 2030-01-01 00:00:00: its entries live until
// the test moves the clock, however slowly a loaded machine runs the test.
struct RelayOnFakeClock : RelayToScriptedUpstream {
    FakeClock clock;

    std::string start(const std::string& resolver = "nameserver 127.0.0.2\n") {
        if (FakeClock::library().empty()) return "libfaketime is not installed (tools/setup-deps.sh)";
        if (!clock.set("2030-01-01 00:00:00")) return "the fake clock cannot be set";
        return RelayToScriptedUpstream::start(clock.settings(), resolver);
    }
};

// dnsmasq as the upstream on port 53 of an address, serving the same records as the scripted
// upstream: h.test (A, AAAA, MX) and big.test (TXT of 3,000 bytes), with 4,096-byte EDNS replies.
class Dnsmasq {
public:
    bool start(const std::string& address) {
        std::string big;
        for (int i = 0; i < 12; ++i) big += std::string(i == 0 ? "" : ",") + "\"" + std::string(250, 'x') + "\"";
        // Inside the namespace only root is mapped: dnsmasq keeps the user it runs as and changes
        // no group, or it would fail to start.
        return m_process.start({"/usr/sbin/dnsmasq", "--keep-in-foreground", "--conf-file=/dev/null", "--no-resolv",
                                "--no-hosts", "--listen-address=" + address, "--bind-interfaces", "--port=53",
                                "--user=root", "--group=", "--pid-file=", "--log-facility=-",
                                "--edns-packet-max=4096", "--host-record=h.test,192.0.2.5,2001:db8::5",
                                "--mx-host=h.test,mail.h.test,10", "--txt-record=big.test," + big}) &&
               waitUntil([&] { return bound(address.c_str(), 53); }, 30);
    }
    ChildProcess& process() { return m_process; }

private:
    ChildProcess m_process;
};

// A client of the relay on a UDP socket of its own (127.0.0.1, a port the system chooses).
class Client {
public:
    Client() {
        m_socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in local = {};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_socket, reinterpret_cast<sockaddr*>(&local), sizeof local);
    }
    ~Client() { close(m_socket); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool send(const std::string& datagram) {
        sockaddr_in relay = {};
        relay.sin_family = AF_INET;
        relay.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        relay.sin_port = htons(53);
        return sendto(m_socket, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&relay),
                      sizeof relay) == static_cast<ssize_t>(datagram.size());
    }

    // The next datagram that arrives within the seconds; empty when none does.
    std::string receive(int seconds = 30) {
        pollfd wait = {m_socket, POLLIN, 0};
        if (poll(&wait, 1, seconds * 1000) <= 0) return std::string();
        std::string datagram(65536, '\0');
        ssize_t got = recv(m_socket, &datagram[0], datagram.size(), 0);
        datagram.resize(got > 0 ? static_cast<size_t>(got) : 0);
        return datagram;
    }

private:
    int m_socket = -1;
};

// The relay's reads of the resolver file, as inotify on its folder tells them: arm() before the
// file is replaced; read() then waits until the relay has opened the new file and closed it again.
class ResolverReads {
public:
    ResolverReads() {
        mkdir(resolverFolder().c_str(), 0755);
        m_watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        inotify_add_watch(m_watch, resolverFolder().c_str(), IN_MOVED_TO | IN_OPEN | IN_CLOSE_NOWRITE | IN_CREATE);
    }
    ~ResolverReads() { close(m_watch); }
    ResolverReads(const ResolverReads&) = delete;
    ResolverReads& operator=(const ResolverReads&) = delete;

    // Forgets what happened so far.
    void arm() {
        next(0, nullptr);
        m_stage = 0;
    }

    // Waits (at most the seconds) for the file to be put in place (renamed over, or made by the
    // relay), then opened and closed unwritten by the relay.
    bool read(int seconds = 30) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (m_stage < 3) {
            int left = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now())
                    .count());
            if (left <= 0) return false;
            uint32_t mask = 0;
            if (!next(left, &mask)) continue;
            if (m_stage == 0 && (mask & (IN_MOVED_TO | IN_CREATE))) m_stage = 1;
            else if (m_stage == 1 && (mask & IN_OPEN)) m_stage = 2;
            else if (m_stage == 2 && (mask & IN_CLOSE_NOWRITE)) m_stage = 3;
        }
        return true;
    }

private:
    // The next event on the resolver file within the milliseconds (its mask in *mask); with a null
    // mask, drops every event waiting.
    bool next(int milliseconds, uint32_t* mask) {
        while (m_at >= m_length || mask == nullptr) {
            if (mask == nullptr) m_at = m_length = 0;
            pollfd wait = {m_watch, POLLIN, 0};
            if (poll(&wait, 1, mask == nullptr ? 0 : milliseconds) <= 0) return false;
            ssize_t got = ::read(m_watch, m_events, sizeof m_events);
            if (got <= 0) return false;
            m_at = 0;
            m_length = static_cast<size_t>(got);
            if (mask == nullptr) continue;
        }
        const inotify_event* event = reinterpret_cast<const inotify_event*>(m_events + m_at);
        m_at += sizeof(inotify_event) + event->len;
        if (event->len == 0 || strcmp(event->name, "resolv.conf") != 0) return true;
        *mask = event->mask;
        return true;
    }

    int m_watch = -1;
    int m_stage = 0;
    alignas(inotify_event) char m_events[4096];
    size_t m_at = 0;
    size_t m_length = 0;
};

}  // namespace relaypeers

#endif
