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

DnsRelay::DnsRelay() : m_running(0), m_clientSocket(-1), m_server(0), m_fileReadAtMs(0), m_polls(), m_polled(), m_buffer() {}

DnsRelay::~DnsRelay() { closeSockets(); }

void DnsRelay::closeSockets() {
    if (m_clientSocket >= 0) close(m_clientSocket);
    m_clientSocket = -1;
    m_table.clear();
}

DnsRelay::Start DnsRelay::initialise() {
    m_running = 1;
    m_clientSocket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_clientSocket < 0) {
        closeSockets();
        return Start::NoSocket;
    }
    if (!bindTo(m_clientSocket, htonl(INADDR_LOOPBACK), kClientPort)) {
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
    nfds_t count = 0;
    m_polls[count++] = {m_server != 0 ? m_clientSocket : -1, POLLIN, 0};
    QueryTable::Entry* entries = m_table.entries();
    for (int i = 0; i < QueryTable::kEntries; ++i) {
        if (!entries[i].used || entries[i].socket < 0) continue;
        m_polled[count - 1] = &entries[i];
        m_polls[count++] = {entries[i].socket, POLLIN, 0};
    }
    int ready = poll(m_polls, count, kPassMs);

    m_table.expire(timeOfDay());
    if (ready <= 0) return;
    // Replies first: an entry that expired meanwhile has had its socket closed (used is 0), and a
    // new query may take an entry polled here.
    for (nfds_t i = 1; i < count; ++i) {
        QueryTable::Entry* entry = m_polled[i - 1];
        if ((m_polls[i].revents & POLLIN) != 0 && entry->used && entry->socket == m_polls[i].fd) takeReplies(entry);
    }
    if ((m_polls[0].revents & POLLIN) != 0) takeQueries();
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

bool DnsRelay::isQuery(const unsigned char* message, size_t length, DnsQuestion* question) {
    return length > 2 && question->read(message, length);
}

bool DnsRelay::isReplyTo(const QueryTable::Entry& entry, const sockaddr_in& sender, const unsigned char* message,
                         size_t length) {
    if (sender.sin_port != htons(kServerPort) || sender.sin_addr.s_addr != entry.serverAddress || length <= 2) {
        return false;
    }
    uint16_t relayId;
    memcpy(&relayId, message, sizeof relayId);
    DnsQuestion question;
    return relayId == entry.relayId && question.read(message, length) && question == entry.question;
}

// Each waiting query: a repeat of one in the table only refreshes its entry; a new one gets an
// entry and the relay's own id and goes to the name server; with the table full, or without a
// question the relay can read, it is dropped (clients ask again by themselves).
void DnsRelay::takeQueries() {
    for (int taken = 0; taken < kMostPerPass; ++taken) {
        sockaddr_in client = {};
        ssize_t length = receive(m_clientSocket, &client);
        if (length < 0) return;
        DnsQuestion question;
        if (!isQuery(m_buffer, static_cast<size_t>(length), &question)) continue;
        uint16_t clientId;
        memcpy(&clientId, m_buffer, sizeof clientId);
        QueryTable::Entry* entry = nullptr;
        if (m_table.record(clientId, client.sin_addr.s_addr, client.sin_port, timeOfDay(), &entry) !=
            QueryTable::Recorded::New) {
            continue;
        }
        entry->question = question;
        // Not sent: the client's next try goes out again instead of waiting for the entry to
        // expire.
        if (!forward(entry, static_cast<size_t>(length))) QueryTable::release(entry);
    }
}

bool DnsRelay::forward(QueryTable::Entry* entry, size_t length) {
    entry->socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (entry->socket < 0) return false;
    bindRandomPort(entry->socket);
    m_table.assignRelayId(entry, m_ids);
    entry->serverAddress = m_server;
    memcpy(m_buffer, &entry->relayId, sizeof entry->relayId);
    sockaddr_in server = addressOf(m_server, kServerPort);
    return sendto(entry->socket, m_buffer, length, MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&server),
                  sizeof server) >= 0;
}

// A few draws find a port no other socket holds; should they not, the system chooses one.
void DnsRelay::bindRandomPort(int socket) {
    const unsigned ports = 65536u - kLowestQueryPort;
    for (int attempt = 0; attempt < 8; ++attempt) {
        uint16_t port = static_cast<uint16_t>(kLowestQueryPort + m_ids.next() % ports);
        if (bindTo(socket, htonl(INADDR_ANY), port)) return;
    }
    bindTo(socket, htonl(INADDR_ANY), 0);
}

// The replies waiting on the entry's socket: the first from port 53 of the server its query went
// to, under the query's id and with its question, goes back under the client's own id to the
// client that asked, and the entry is then done. Anything else is dropped.
void DnsRelay::takeReplies(QueryTable::Entry* entry) {
    for (int taken = 0; taken < kMostPerPass; ++taken) {
        sockaddr_in sender = {};
        ssize_t length = receive(entry->socket, &sender);
        if (length < 0) return;
        if (!isReplyTo(*entry, sender, m_buffer, static_cast<size_t>(length))) continue;
        memcpy(m_buffer, &entry->clientId, sizeof entry->clientId);
        sockaddr_in client = addressOf(entry->clientAddress, ntohs(entry->clientPort));
        sendto(m_clientSocket, m_buffer, static_cast<size_t>(length), MSG_DONTWAIT,
               reinterpret_cast<const sockaddr*>(&client), sizeof client);
        QueryTable::release(entry);
        return;
    }
}
