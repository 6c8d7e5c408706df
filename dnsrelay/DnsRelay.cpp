#include "dnsrelay/DnsRelay.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Milliseconds of the monotonic clock: the pacing of passes and file reads, which a change of the
// time of day does not move.
int64_t monotonicMs() {
    timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

sockaddr_in addressOf(uint32_t address, uint16_t port) {
    sockaddr_in socketAddress = {};
    socketAddress.sin_family = AF_INET;
    socketAddress.sin_addr.s_addr = address;
    socketAddress.sin_port = htons(port);
    return socketAddress;
}

// The time of day in seconds, which the entries' lifetimes count in: taken for each datagram.
int64_t timeOfDay() { return static_cast<int64_t>(time(nullptr)); }

bool bindTo(int socket, uint32_t address, uint16_t port) {
    sockaddr_in socketAddress = addressOf(address, port);
    return bind(socket, reinterpret_cast<const sockaddr*>(&socketAddress), sizeof socketAddress) == 0;
}

}  // namespace

DnsRelay::DnsRelay()
    : m_running(0), m_clientSocket(-1), m_upstreamSocket(-1), m_server(0), m_fileReadAtMs(0), m_buffer() {}

DnsRelay::~DnsRelay() { closeSockets(); }

void DnsRelay::closeSockets() {
    if (m_clientSocket >= 0) close(m_clientSocket);
    if (m_upstreamSocket >= 0) close(m_upstreamSocket);
    m_clientSocket = -1;
    m_upstreamSocket = -1;
}

DnsRelay::Start DnsRelay::initialise() {
    m_running = 1;
    m_clientSocket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    m_upstreamSocket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_clientSocket < 0 || m_upstreamSocket < 0) {
        closeSockets();
        return Start::NoSocket;
    }
    if (!bindTo(m_clientSocket, htonl(INADDR_LOOPBACK), kClientPort) ||
        !bindTo(m_upstreamSocket, htonl(INADDR_ANY), kUpstreamPort)) {
        closeSockets();
        return Start::NoBind;
    }
    m_table.clear();
    m_server = 0;
    m_file.initialise();
    readNameServerFile();
    return Start::Ready;
}

void DnsRelay::run() {
    while (m_running == 1) {
        if (monotonicMs() - m_fileReadAtMs >= kFileEveryMs) readNameServerFile();
        pass();
    }
}

void DnsRelay::readNameServerFile() {
    m_fileReadAtMs = monotonicMs();
    uint32_t server = 0;
    switch (m_file.read(&server)) {
    case NameServerFile::Found::Usable:
        m_server = server;
        break;
    case NameServerFile::Found::NoneUsable:
        m_server = 0;
        break;
    case NameServerFile::Found::Unreadable:
    case NameServerFile::Found::NoEntry:
        break;  // the name server known so far stays
    }
}

// One pass: wait for datagrams (queries only while a name server is known; until then they wait
// in the socket), expire the table, take the queries, then pass the replies back.
void DnsRelay::pass() {
    pollfd sockets[2] = {{m_upstreamSocket, POLLIN, 0}, {m_clientSocket, POLLIN, 0}};
    nfds_t count = m_server != 0 ? 2 : 1;
    int ready = poll(sockets, count, kPassMs);

    m_table.expire(timeOfDay());
    if (ready <= 0) return;
    if (count == 2 && (sockets[1].revents & POLLIN) != 0) takeQueries();
    if ((sockets[0].revents & POLLIN) != 0) takeReplies();
}

// The next datagram waiting on the socket, into the buffer: its length and its sender, or -1 when
// nothing more is waiting (or the receive failed, which is left alone).
ssize_t DnsRelay::receive(int socket, sockaddr_in* sender) {
    for (;;) {
        socklen_t senderLength = sizeof *sender;
        ssize_t length = recvfrom(socket, m_buffer, sizeof m_buffer, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(sender),
                                  &senderLength);
        if (length < 0 && errno == EINTR) continue;
        return length;
    }
}

// Each waiting query: a repeat of one in the table only refreshes its entry; a new one gets an
// entry and the relay's own id and goes to the name server; with the table full it is dropped
// (clients ask again by themselves).
void DnsRelay::takeQueries() {
    for (int taken = 0; taken < kMostPerPass; ++taken) {
        sockaddr_in client = {};
        ssize_t length = receive(m_clientSocket, &client);
        if (length < 0) return;
        if (length <= 2) continue;
        uint16_t clientId;
        memcpy(&clientId, m_buffer, sizeof clientId);
        QueryTable::Entry* entry = nullptr;
        if (m_table.record(clientId, client.sin_addr.s_addr, client.sin_port, timeOfDay(), &entry) !=
            QueryTable::Recorded::New) {
            continue;
        }
        m_table.assignRelayId(entry, m_ids);
        entry->serverAddress = m_server;
        memcpy(m_buffer, &entry->relayId, sizeof entry->relayId);
        sockaddr_in server = addressOf(m_server, kServerPort);
        if (sendto(m_upstreamSocket, m_buffer, static_cast<size_t>(length), MSG_DONTWAIT,
                   reinterpret_cast<const sockaddr*>(&server), sizeof server) < 0) {
            // Not sent: the client's next try goes out again instead of waiting for the entry to
            // expire.
            QueryTable::release(entry);
        }
    }
}

// Each waiting reply from port 53 of the server its query went to goes back, under the client's
// own id, to the client that asked; the entry is then done. Anything else is dropped.
void DnsRelay::takeReplies() {
    for (int taken = 0; taken < kMostPerPass; ++taken) {
        sockaddr_in sender = {};
        ssize_t length = receive(m_upstreamSocket, &sender);
        if (length < 0) return;
        if (length <= 2 || sender.sin_port != htons(kServerPort)) continue;
        uint16_t relayId;
        memcpy(&relayId, m_buffer, sizeof relayId);
        QueryTable::Entry* entry = m_table.findRelayId(relayId, timeOfDay());
        if (entry == nullptr || entry->serverAddress != sender.sin_addr.s_addr) continue;
        memcpy(m_buffer, &entry->clientId, sizeof entry->clientId);
        sockaddr_in client = addressOf(entry->clientAddress, ntohs(entry->clientPort));
        sendto(m_clientSocket, m_buffer, static_cast<size_t>(length), MSG_DONTWAIT,
               reinterpret_cast<const sockaddr*>(&client), sizeof client);
        QueryTable::release(entry);
    }
}
