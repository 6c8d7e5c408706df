#include "porting/system/zaz_virtual_remote.h"

#include "porting/system/ClientNetworkFilter.h"
#include "porting/system/zaz_ip.h"
#include "porting/system/zaz_keys.h"
#include "profile/ProfileAccessors.h"
#include "utilities/os/zidad_debug.h"
#include "utilities/os/zidad_os.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

enum {
    BUFFER = 100,
    SERVER_STACK = 8192,
    SERVER_PRIORITY = 1,
    ALLOWED_NETWORKS_SIZE = 256,
    // The answers of discovery waiting for their time, and the senders answered lately.
    DISCOVERY_PENDING = 16,
    DISCOVERY_SENDERS = 64
};

// Written by tests before a start; read at the start.
ZazVirtualRemoteSettings g_settings = {ZAZ_VR_DISCOVERY_PORT, ZAZ_VR_KEY_PORT, ZAZ_VR_POINTER_PORT, 10000, 30000, ZAZ_VR_DISCOVERY_DELAY_MS,
                                       ZAZ_VR_DISCOVERY_SENDER_INTERVAL_MS};
std::atomic<int> g_keyClients(0);
std::atomic<uint16_t> g_boundPorts[3];

// One pointer axis: its position under its own lock and the queue of new positions.
struct Axis {
    ZIDAD_Mutex mutex = nullptr;
    ZIDAD_MessageQueue* queue = nullptr;
    int position;
    int start;
    int maximum;
};

Axis g_x{nullptr, nullptr, 300, 300, ZAZ_VR_POINTER_MAX_X};
Axis g_y{nullptr, nullptr, 350, 350, ZAZ_VR_POINTER_MAX_Y};

std::mutex g_mouseLock;
ZAZ_MouseEventHandler g_mouseHandler = nullptr;
void* g_mouseData = nullptr;

struct Servers;

// What one server thread serves: its socket, the clients' time-out and, for the TCP servers, what
// it makes of the bytes a client sends.
struct Server {
    Servers* servers;
    int socket;
    unsigned timeoutMs;
    unsigned discoveryDelayMs;
    unsigned discoverySenderIntervalMs;
    // Takes received bytes of a client whose unfinished record so far is pending (its length in
    // pendingLength): true when they completed a whole record.
    bool (*take)(char* pending, size_t* pendingLength, const char* bytes, size_t length);
    std::atomic<int>* clientCount;
    ZIDAD_Thread thread;
};

// The running servers, made by ZAZ_VirtualRemoteInit and ended by zaz_virtual_remote_stop.
struct Servers {
    explicit Servers(const std::string& networks) : filter(networks) {}
    const ClientNetworkFilter filter;
    int wake = -1;  // an event that becomes readable when the servers are to end
    Server server[3] = {};
};

// Guards the start and the end of the servers.
std::mutex g_runLock;
Servers* g_servers = nullptr;

// A socket of the type bound to the port on all local addresses (listening for TCP), or -1 after
// reporting why.
int openServer(int type, uint16_t port, uint16_t* bound) {
    const char* kind = type == SOCK_DGRAM ? "UDP" : "TCP";
    int fd = socket(AF_INET, type | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        ZIDAD_DebugPrintf("virtual remote: no %s socket for port %u: %s; that server does not run\n", kind, port,
                          strerror(errno));
        return -1;
    }
    int on = 1;
    if (type == SOCK_STREAM) setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address;
    memset(&address, 0, sizeof address);
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(port);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        (type == SOCK_STREAM && listen(fd, ZAZ_VR_BACKLOG) != 0)) {
        ZIDAD_DebugPrintf("virtual remote: cannot serve %s port %u: %s; that server does not run\n", kind, port,
                          strerror(errno));
        close(fd);
        return -1;
    }
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    *bound = ntohs(address.sin_port);
    return fd;
}

// Waits up to timeoutMs (-1: for ever) for one of the descriptors; false once the servers are to
// end.
bool waitFor(pollfd* fds, nfds_t count, int timeoutMs) {
    for (nfds_t i = 0; i < count; ++i) fds[i].revents = 0;
    if (poll(fds, count, timeoutMs) < 0 && errno != EINTR) ZIDAD_Sleep(100);
    return (fds[0].revents & POLLIN) == 0;
}

// An answer of discovery waiting for its time.
struct PendingAnswer {
    sockaddr_in peer;
    ZIDAD_Time_t received;
    size_t length;
    char text[BUFFER];
};

// A sender discovery answered, and when its query came.
struct AnsweredSender {
    uint32_t address;
    uint16_t port;
    ZIDAD_Time_t at;
};

// Whether the sender may have an answer now: at most one an interval per sender (address and
// port). The table keeps the latest senders; the oldest gives way.
bool mayAnswer(AnsweredSender* senders, size_t* count, const sockaddr_in& peer, ZIDAD_Time_t now, uint32_t interval) {
    AnsweredSender* oldest = nullptr;
    for (size_t i = 0; i < *count; ++i) {
        AnsweredSender& sender = senders[i];
        if (sender.address == peer.sin_addr.s_addr && sender.port == peer.sin_port) {
            if (ZIDAD_TimeSubtract(now, sender.at) < interval) return false;
            sender.at = now;
            return true;
        }
        if (oldest == nullptr || ZIDAD_TimeSubtract(now, sender.at) > ZIDAD_TimeSubtract(now, oldest->at)) oldest = &sender;
    }
    AnsweredSender* slot = *count < DISCOVERY_SENDERS ? &senders[(*count)++] : oldest;
    *slot = AnsweredSender{peer.sin_addr.s_addr, peer.sin_port, now};
    return true;
}

// Discovery: each well-formed query is answered the delay after it came, without holding up the
// queries behind it; anything else gets no answer, and a sender gets at most one answer an
// interval (discoverySenderIntervalMs).
void udpConnectionThread(void* argument) {
    Server& server = *static_cast<Server*>(argument);
    char buffer[BUFFER];
    PendingAnswer pending[DISCOVERY_PENDING];
    size_t pendingCount = 0;
    AnsweredSender senders[DISCOVERY_SENDERS];
    size_t senderCount = 0;
    pollfd fds[2] = {{server.servers->wake, POLLIN, 0}, {server.socket, POLLIN, 0}};
    for (;;) {
        // The wait ends with the first answer due.
        int timeout = -1;
        ZIDAD_Time_t now = ZIDAD_Time();
        for (size_t i = 0; i < pendingCount; ++i) {
            uint32_t waited = ZIDAD_TimeSubtract(now, pending[i].received);
            int left = waited >= server.discoveryDelayMs ? 0 : static_cast<int>(server.discoveryDelayMs - waited);
            if (timeout < 0 || left < timeout) timeout = left;
        }
        if (!waitFor(fds, 2, timeout)) break;
        now = ZIDAD_Time();
        for (size_t i = 0; i < pendingCount;) {
            if (ZIDAD_TimeSubtract(now, pending[i].received) < server.discoveryDelayMs) {
                ++i;
                continue;
            }
            sendto(server.socket, pending[i].text, pending[i].length, 0, reinterpret_cast<const sockaddr*>(&pending[i].peer),
                   sizeof pending[i].peer);
            // The answers leave in the order their queries came.
            memmove(&pending[i], &pending[i + 1], (pendingCount - i - 1) * sizeof pending[0]);
            --pendingCount;
        }
        if ((fds[1].revents & POLLIN) == 0) continue;
        memset(buffer, 0, sizeof buffer);
        sockaddr_in peer;
        socklen_t peerLength = sizeof peer;
        ssize_t n = recvfrom(server.socket, buffer, sizeof buffer - 1, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&peer),
                             &peerLength);
        if (n < 0 || peerLength != sizeof peer || !server.servers->filter.allows(peer.sin_addr)) continue;
        if (pendingCount == DISCOVERY_PENDING) continue;
        PendingAnswer& answer = pending[pendingCount];
        answer.length = zaz_vr_discovery_answer(buffer, static_cast<size_t>(n), g_boundPorts[1].load(), answer.text);
        if (answer.length == 0 || !mayAnswer(senders, &senderCount, peer, now, server.discoverySenderIntervalMs)) continue;
        answer.peer = peer;
        answer.received = now;
        ++pendingCount;
    }
}

// A connected client of a TCP server: its unfinished record and when its last whole one came.
struct Client {
    int fd;
    ZIDAD_Time_t lastRecord;
    size_t pendingLength;
    char pending[BUFFER];
};

// Closes a client and takes it off the list.
void dropClient(Server& server, std::vector<Client>& clients, size_t index) {
    close(clients[index].fd);
    clients.erase(clients.begin() + static_cast<std::ptrdiff_t>(index));
    if (server.clientCount != nullptr) server.clientCount->fetch_sub(1);
}

// Accepts the next client when it is of the allowed networks; with every place taken, the client
// that has gone longest without a whole record gives way.
void acceptClient(Server& server, std::vector<Client>& clients) {
    sockaddr_in peer;
    socklen_t peerLength = sizeof peer;
    int fd = accept4(server.socket, reinterpret_cast<sockaddr*>(&peer), &peerLength, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return;
    if (!server.servers->filter.allows(peer.sin_addr)) {
        close(fd);
        return;
    }
    if (clients.size() >= ZAZ_VR_CLIENTS) {
        size_t idlest = 0;
        for (size_t i = 1; i < clients.size(); ++i) {
            if (ZIDAD_TimeSubtract(clients[i].lastRecord, clients[idlest].lastRecord) > 0x80000000u) idlest = i;
        }
        ZIDAD_DebugPrintf("virtual remote: every place taken; the client idle longest makes room for a new one\n");
        dropClient(server, clients, idlest);
    }
    Client client;
    client.fd = fd;
    client.lastRecord = ZIDAD_Time();
    client.pendingLength = 0;
    clients.push_back(client);
    if (server.clientCount != nullptr) server.clientCount->fetch_add(1);
}

// Reads what the client sent: false when it closed, failed or sent no whole record in time.
bool serveClient(Server& server, Client& client, short events) {
    if (events != 0) {
        char buffer[BUFFER];
        memset(buffer, 0, sizeof buffer);
        ssize_t n = recv(client.fd, buffer, sizeof buffer - 1, MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return true;
        if (n < 0) ZIDAD_DebugPrintf("recv: %s\n", strerror(errno));
        if (n <= 0) return false;
        if (server.take(client.pending, &client.pendingLength, buffer, static_cast<size_t>(n))) {
            client.lastRecord = ZIDAD_Time();
            return true;
        }
    }
    if (ZIDAD_TimeSubtract(ZIDAD_Time(), client.lastRecord) < server.timeoutMs) return true;
    ZIDAD_DebugPrintf("recv: no whole record for %u ms\n", server.timeoutMs);
    return false;
}

// The poll time-out that wakes the server when the first of its clients runs out of time.
int nextTimeout(const Server& server, const std::vector<Client>& clients) {
    if (clients.empty()) return -1;
    ZIDAD_Time_t now = ZIDAD_Time();
    uint32_t shortest = server.timeoutMs;
    for (const Client& client : clients) {
        uint32_t age = ZIDAD_TimeSubtract(now, client.lastRecord);
        uint32_t left = age >= server.timeoutMs ? 0 : server.timeoutMs - age;
        if (left < shortest) shortest = left;
    }
    return static_cast<int>(shortest) + 1;
}

// The key and pointer servers: up to ZAZ_VR_CLIENTS clients at once; a further one takes the
// place of the one idle longest.
void serveConnections(Server& server) {
    std::vector<Client> clients;
    pollfd fds[2 + ZAZ_VR_CLIENTS];
    for (;;) {
        fds[0] = pollfd{server.servers->wake, POLLIN, 0};
        nfds_t count = 1;
        for (const Client& client : clients) fds[count++] = pollfd{client.fd, POLLIN, 0};
        fds[count++] = pollfd{server.socket, POLLIN, 0};
        if (!waitFor(fds, count, nextTimeout(server, clients))) break;
        for (size_t i = clients.size(); i-- > 0;) {
            if (!serveClient(server, clients[i], fds[1 + i].revents)) dropClient(server, clients, i);
        }
        if ((fds[count - 1].revents & POLLIN) != 0) acceptClient(server, clients);
    }
    for (const Client& client : clients) close(client.fd);
    if (server.clientCount != nullptr) server.clientCount->fetch_sub(static_cast<int>(clients.size()));
}

// A key client: every receive is one code; it counts as a whole record (a key line) only when it
// holds a number, so that stray bytes do not keep a connection.
bool takeKey(char*, size_t*, const char* bytes, size_t length) {
    ZAZ_CallKeyPressFunction(zaz_vr_key_of_text(bytes, length));
    size_t at = 0;
    while (at < length && (bytes[at] == ' ' || (bytes[at] >= '\t' && bytes[at] <= '\r'))) ++at;
    if (at < length && (bytes[at] == '+' || bytes[at] == '-')) ++at;
    return at < length && bytes[at] >= '0' && bytes[at] <= '9';
}

void moveAxis(Axis& axis, int move) {
    ZIDAD_MutexLock(axis.mutex);
    long position = static_cast<long>(axis.position) + move;
    axis.position = static_cast<int>(position < 0 ? 0 : position > axis.maximum ? axis.maximum : position);
    int now = axis.position;
    ZIDAD_MutexUnlock(axis.mutex);
    ZIDAD_Message message = {{static_cast<uintptr_t>(now), 0, 0}};
    if (ZIDAD_MessageSend(axis.queue, &message, 0) == 0) {
        ZIDAD_Message oldest;
        ZIDAD_MessageGet(axis.queue, &oldest, 0);
        ZIDAD_MessageSend(axis.queue, &message, 0);
    }
}

// A pointer client: a receive of a whole record (or more, of which the rest is dropped) moves the
// pointer; shorter pieces are put together until they make one.
bool takePointer(char* pending, size_t* pendingLength, const char* bytes, size_t length) {
    const char* record = bytes;
    if (length < ZAZ_VR_POINTER_RECORD) {
        size_t room = ZAZ_VR_POINTER_RECORD - *pendingLength;
        size_t taken = length < room ? length : room;
        memcpy(pending + *pendingLength, bytes, taken);
        *pendingLength += taken;
        if (*pendingLength < ZAZ_VR_POINTER_RECORD) return false;
        record = pending;
    }
    *pendingLength = 0;
    int x = 0;
    int y = 0;
    zaz_vr_pointer_moves(record, &x, &y);
    moveAxis(g_x, x);
    moveAxis(g_y, y);
    return true;
}

// "TcpConnectionThread" and "MouseTcpConnectionThread".
void tcpServerThread(void* argument) { serveConnections(*static_cast<Server*>(argument)); }

// The number in characters [from, from + 4) of a pointer record.
int movement(const char* record, int from) {
    char digits[5];
    memcpy(digits, record + from, 4);
    digits[4] = '\0';
    return atoi(digits);
}

int takePosition(Axis& axis) {
    if (axis.queue != nullptr) {
        ZIDAD_Message message;
        if (ZIDAD_MessageGet(axis.queue, &message, 0) == 1) return static_cast<int>(message.word[0]);
    }
    if (axis.mutex == nullptr) return axis.position;
    ZIDAD_MutexLock(axis.mutex);
    int position = axis.position;
    ZIDAD_MutexUnlock(axis.mutex);
    return position;
}

// Back to the start position with nothing queued.
void resetAxis(Axis& axis) {
    ZIDAD_Message message;
    while (ZIDAD_MessageGet(axis.queue, &message, 0) == 1) {
    }
    ZIDAD_MutexLock(axis.mutex);
    axis.position = axis.start;
    ZIDAD_MutexUnlock(axis.mutex);
}

int callMouseHandler(int type) {
    ZAZ_MouseEventHandler handler;
    void* data;
    {
        std::lock_guard<std::mutex> lock(g_mouseLock);
        handler = g_mouseHandler;
        data = g_mouseData;
    }
    if (handler == nullptr) return 0;
    ZAZ_MouseEventData event;
    memset(&event, 0, sizeof event);
    event.type = type;
    handler(data, event);
    return 1;
}

struct ServerKind {
    int type;
    uint16_t ZazVirtualRemoteSettings::*port;
    void (*entry)(void*);
    const char* name;
};

const ServerKind kServers[] = {
    {SOCK_DGRAM, &ZazVirtualRemoteSettings::discoveryPort, udpConnectionThread, "UdpConnectionThread"},
    {SOCK_STREAM, &ZazVirtualRemoteSettings::keyPort, tcpServerThread, "TcpConnectionThread"},
    {SOCK_STREAM, &ZazVirtualRemoteSettings::pointerPort, tcpServerThread, "MouseTcpConnectionThread"},
};

}  // namespace

ZAZ_keypressId zaz_vr_key_of_text(const char* text, size_t length) {
    char buffer[BUFFER];
    if (length >= sizeof buffer) length = sizeof buffer - 1;
    memcpy(buffer, text, length);
    buffer[length] = '\0';
    // Read as atoi reads, but a number past the int range is no code of any key.
    errno = 0;
    long value = strtol(buffer, nullptr, 10);
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX) return ZAZ_KEY_NONE;
    if (value < ZAZ_KEY_ZERO) return static_cast<ZAZ_keypressId>(value & 255);
    for (unsigned i = 0; i < ZAZ_PROFILE_KEY_COUNT; ++i) {
        if (zaz_vr_code(i) == value) return ZAZ_KEY_ZERO + static_cast<ZAZ_keypressId>(i);
    }
    return ZAZ_KEY_NONE;
}

void zaz_vr_pointer_moves(const char* record, int* x, int* y) {
    *x = movement(record, 4);
    *y = movement(record, 8);
}

size_t zaz_vr_discovery_answer(const char* datagram, size_t length, uint16_t keyPort, char* answer) {
    if (length >= BUFFER) length = BUFFER - 1;
    static const char query[] = "vr_query_tv";
    // The datagram is compared as text: up to its first zero byte.
    if (strnlen(datagram, length) == sizeof query - 1 && memcmp(datagram, query, sizeof query - 1) == 0) {
        return static_cast<size_t>(snprintf(answer, BUFFER, "vr_tv_query_rsp %d", keyPort));
    }
    answer[0] = '\0';
    return 0;
}

int ZAZ_VirtualRemoteInit(void) {
    std::lock_guard<std::mutex> lock(g_runLock);
    if (g_servers != nullptr) return 1;
    char networks[ALLOWED_NETWORKS_SIZE] = {};
    Profile_GetVirtualRemoteAllowedNetworks(networks, sizeof networks);
    Servers* servers = new Servers(networks);
    servers->wake = eventfd(0, EFD_CLOEXEC);
    if (g_x.mutex == nullptr) {
        g_x.mutex = ZIDAD_MutexCreate();
        g_y.mutex = ZIDAD_MutexCreate();
        g_x.queue = ZIDAD_MessageQueueCreate(ZAZ_VR_POINTER_QUEUE);
        g_y.queue = ZIDAD_MessageQueueCreate(ZAZ_VR_POINTER_QUEUE);
    }
    const unsigned timeouts[3] = {0, g_settings.keyTimeoutMs, g_settings.pointerTimeoutMs};
    // The sockets are bound here, before the threads start, so that the ports are known (and the
    // discovery answer names the key port) once this returns.
    for (unsigned i = 0; i < 3; ++i) {
        uint16_t bound = 0;
        Server& server = servers->server[i];
        server.servers = servers;
        server.socket = servers->wake < 0 ? -1 : openServer(kServers[i].type, g_settings.*kServers[i].port, &bound);
        server.timeoutMs = timeouts[i];
        server.discoveryDelayMs = g_settings.discoveryDelayMs;
        server.discoverySenderIntervalMs = g_settings.discoverySenderIntervalMs;
        server.take = i == 1 ? takeKey : takePointer;
        server.clientCount = i == 1 ? &g_keyClients : nullptr;
        g_boundPorts[i].store(bound);
    }
    for (Server& server : servers->server) {
        if (server.socket < 0) continue;
        unsigned i = static_cast<unsigned>(&server - servers->server);
        server.thread = ZIDAD_ThreadCreate(kServers[i].entry, &server, SERVER_STACK, SERVER_PRIORITY, kServers[i].name);
        if (server.thread == nullptr) {
            close(server.socket);
            server.socket = -1;
            g_boundPorts[i].store(0);
        }
    }
    g_servers = servers;
    return 1;
}

void zaz_virtual_remote_stop(void) {
    std::lock_guard<std::mutex> lock(g_runLock);
    Servers* servers = g_servers;
    if (servers == nullptr) return;
    if (servers->wake >= 0) {
        uint64_t one = 1;
        while (write(servers->wake, &one, sizeof one) < 0 && errno == EINTR) {
        }
    }
    for (unsigned i = 0; i < 3; ++i) {
        Server& server = servers->server[i];
        ZIDAD_ThreadDelete(server.thread);
        if (server.socket >= 0) close(server.socket);
        g_boundPorts[i].store(0);
    }
    if (servers->wake >= 0) close(servers->wake);
    delete servers;
    g_servers = nullptr;
    resetAxis(g_x);
    resetAxis(g_y);
}

int ZAZ_IsIphoneConnected(void) {
    if (ZAZ_IPIsLinkUp() == 0 || ZAZ_IPIsIPSet() == 0) return 0;
    return g_keyClients.load() > 0 ? 1 : 0;
}

int ZAZ_GetMouseXPos(void) { return takePosition(g_x); }

int ZAZ_GetMouseYPos(void) { return takePosition(g_y); }

int ZAZ_MouseRegisterEventHandler(ZAZ_MouseEventHandler handler, void* data) {
    std::lock_guard<std::mutex> lock(g_mouseLock);
    if (g_mouseHandler != nullptr || g_mouseData != nullptr) return 0;
    g_mouseHandler = handler;
    g_mouseData = data;
    return 1;
}

int ZAZ_MouseDeregisterEventHandler(ZAZ_MouseEventHandler handler, void* data) {
    std::lock_guard<std::mutex> lock(g_mouseLock);
    if (handler != g_mouseHandler || data != g_mouseData) return 0;
    g_mouseHandler = nullptr;
    g_mouseData = nullptr;
    return 1;
}

void ZAZ_MouseStatusChange(const char* text) {
    if (text == nullptr) return;
    if (strcmp(text, "add") == 0) {
        ZAZ_USBMouseHotplugAdd();
    } else if (strcmp(text, "remove") == 0) {
        ZAZ_UsbMouseHotplugEject();
    }
}

int ZAZ_USBMouseHotplugAdd(void) { return callMouseHandler(0); }

int ZAZ_UsbMouseHotplugEject(void) { return callMouseHandler(1); }

int ZAZ_VirtualMouseInit(void) { return 0; }

void zaz_virtual_remote_configure(const ZazVirtualRemoteSettings& settings) { g_settings = settings; }

void zaz_virtual_remote_ports(uint16_t* discovery, uint16_t* key, uint16_t* pointer) {
    if (discovery != nullptr) *discovery = g_boundPorts[0].load();
    if (key != nullptr) *key = g_boundPorts[1].load();
    if (pointer != nullptr) *pointer = g_boundPorts[2].load();
}

bool zaz_virtual_remote_client_connected(void) { return g_keyClients.load() > 0; }
