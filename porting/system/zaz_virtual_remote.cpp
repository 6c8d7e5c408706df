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
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

enum { BUFFER = 100, SERVER_STACK = 8192, SERVER_PRIORITY = 1, ALLOWED_NETWORKS_SIZE = 256 };

ZazVirtualRemoteSettings g_settings = {ZAZ_VR_DISCOVERY_PORT, ZAZ_VR_KEY_PORT, ZAZ_VR_POINTER_PORT, 10000, 30000};
std::atomic<bool> g_started(false);
std::atomic<bool> g_connected(false);
std::atomic<uint16_t> g_boundPorts[3];
// Read by the server threads for the life of the process: never destroyed.
const ClientNetworkFilter* g_filter = nullptr;

// One pointer axis: its position under its own lock and the queue of new positions.
struct Axis {
    ZIDAD_Mutex mutex = nullptr;
    ZIDAD_MessageQueue* queue = nullptr;
    int position;
    int maximum;
};

Axis g_x{nullptr, nullptr, 300, ZAZ_VR_POINTER_MAX_X};
Axis g_y{nullptr, nullptr, 350, ZAZ_VR_POINTER_MAX_Y};

std::mutex g_mouseLock;
ZAZ_MouseEventHandler g_mouseHandler = nullptr;
void* g_mouseData = nullptr;

// A socket of the type bound to the port on all local addresses (listening for TCP), or -1 after
// reporting why.
int openServer(int type, uint16_t port, uint16_t* bound) {
    const char* kind = type == SOCK_DGRAM ? "UDP" : "TCP";
    int fd = socket(AF_INET, type | SOCK_CLOEXEC, 0);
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
        (type == SOCK_STREAM && listen(fd, 1) != 0)) {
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

bool allowed(const sockaddr_in& peer) { return g_filter->allows(peer.sin_addr); }

void udpConnectionThread(void* argument) {
    int fd = static_cast<int>(reinterpret_cast<intptr_t>(argument));
    char buffer[BUFFER];
    for (;;) {
        memset(buffer, 0, sizeof buffer);
        sockaddr_in peer;
        socklen_t peerLength = sizeof peer;
        ssize_t n = recvfrom(fd, buffer, sizeof buffer - 1, 0, reinterpret_cast<sockaddr*>(&peer), &peerLength);
        if (n < 0 || !allowed(peer)) continue;
        ZIDAD_Sleep(1000);
        size_t length = static_cast<size_t>(n);
        if (strcmp(buffer, "vr_query_tv") == 0) {
            length = static_cast<size_t>(snprintf(buffer, sizeof buffer, "vr_tv_query_rsp %d", g_boundPorts[1].load()));
        }
        sendto(fd, buffer, length, 0, reinterpret_cast<sockaddr*>(&peer), peerLength);
    }
}

// Accepts the next client of the allowed networks, with the receive time-out set.
int acceptClient(int listener, unsigned timeoutMs) {
    for (;;) {
        sockaddr_in peer;
        socklen_t peerLength = sizeof peer;
        int client = accept4(listener, reinterpret_cast<sockaddr*>(&peer), &peerLength, SOCK_CLOEXEC);
        if (client < 0) {
            if (errno != EINTR && errno != ECONNABORTED) ZIDAD_Sleep(100);
            continue;
        }
        if (!allowed(peer)) {
            close(client);
            continue;
        }
        timeval timeout;
        timeout.tv_sec = static_cast<time_t>(timeoutMs / 1000);
        timeout.tv_usec = static_cast<suseconds_t>(timeoutMs % 1000 * 1000);
        if (setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout) != 0) {
            ZIDAD_DebugPrintf("setsockopt: %s\n", strerror(errno));
        }
        return client;
    }
}

// One receive into the cleared buffer: false when the client closed, failed or fell silent.
bool receive(int client, char* buffer) {
    memset(buffer, 0, BUFFER);
    ssize_t n = recv(client, buffer, BUFFER - 1, 0);
    if (n < 0) ZIDAD_DebugPrintf("recv: %s\n", strerror(errno));
    return n > 0;
}

// The key of a received code: below 512 its low eight bits, else the key whose code in the
// virtual-remote table it is, else 715.
ZAZ_keypressId keyOfCode(int value) {
    if (value < ZAZ_KEY_ZERO) return value & 255;
    for (unsigned i = 0; i < ZAZ_PROFILE_KEY_COUNT; ++i) {
        if (zaz_vr_code(i) == value) return ZAZ_KEY_ZERO + static_cast<ZAZ_keypressId>(i);
    }
    return ZAZ_KEY_NONE;
}

void tcpConnectionThread(void* argument) {
    int listener = static_cast<int>(reinterpret_cast<intptr_t>(argument));
    char buffer[BUFFER];
    for (;;) {
        int client = acceptClient(listener, g_settings.keyTimeoutMs);
        g_connected.store(true);
        while (receive(client, buffer)) ZAZ_CallKeyPressFunction(keyOfCode(atoi(buffer)));
        close(client);
        g_connected.store(false);
    }
}

// The movement in characters [from, from + 4) of a pointer record.
int movement(const char* buffer, int from) {
    char digits[5];
    memcpy(digits, buffer + from, 4);
    digits[4] = '\0';
    return atoi(digits);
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

void mouseTcpConnectionThread(void* argument) {
    int listener = static_cast<int>(reinterpret_cast<intptr_t>(argument));
    char buffer[BUFFER];
    for (;;) {
        int client = acceptClient(listener, g_settings.pointerTimeoutMs);
        while (receive(client, buffer)) {
            moveAxis(g_x, movement(buffer, 4));
            moveAxis(g_y, movement(buffer, 8));
        }
        close(client);
    }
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

struct Server {
    int type;
    uint16_t ZazVirtualRemoteSettings::*port;
    void (*entry)(void*);
    const char* name;
};

const Server kServers[] = {
    {SOCK_DGRAM, &ZazVirtualRemoteSettings::discoveryPort, udpConnectionThread, "UdpConnectionThread"},
    {SOCK_STREAM, &ZazVirtualRemoteSettings::keyPort, tcpConnectionThread, "TcpConnectionThread"},
    {SOCK_STREAM, &ZazVirtualRemoteSettings::pointerPort, mouseTcpConnectionThread, "MouseTcpConnectionThread"},
};

}  // namespace

int ZAZ_VirtualRemoteInit(void) {
    bool expected = false;
    if (!g_started.compare_exchange_strong(expected, true)) return 1;
    char networks[ALLOWED_NETWORKS_SIZE] = {};
    Profile_GetVirtualRemoteAllowedNetworks(networks, sizeof networks);
    g_filter = new ClientNetworkFilter(networks);
    g_x.mutex = ZIDAD_MutexCreate();
    g_y.mutex = ZIDAD_MutexCreate();
    g_x.queue = ZIDAD_MessageQueueCreate(ZAZ_VR_POINTER_QUEUE);
    g_y.queue = ZIDAD_MessageQueueCreate(ZAZ_VR_POINTER_QUEUE);
    // The sockets are bound here, before the threads start, so that the ports are known (and the
    // discovery answer names the key port) once this returns.
    int sockets[3];
    for (unsigned i = 0; i < 3; ++i) {
        uint16_t bound = 0;
        sockets[i] = openServer(kServers[i].type, g_settings.*kServers[i].port, &bound);
        g_boundPorts[i].store(bound);
    }
    for (unsigned i = 0; i < 3; ++i) {
        if (sockets[i] < 0) continue;
        void* argument = reinterpret_cast<void*>(static_cast<intptr_t>(sockets[i]));
        if (ZIDAD_ThreadCreate(kServers[i].entry, argument, SERVER_STACK, SERVER_PRIORITY, kServers[i].name) == nullptr) {
            close(sockets[i]);
            g_boundPorts[i].store(0);
        }
    }
    return 1;
}

int ZAZ_IsIphoneConnected(void) {
    if (ZAZ_IPIsLinkUp() == 0 || ZAZ_IPIsIPSet() == 0) return 0;
    return g_connected.load() ? 1 : 0;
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

bool zaz_virtual_remote_client_connected(void) { return g_connected.load(); }
