// The kit's network call-backs over the porting layer's sockets (IPv4 only): TCP, UDP,
// multicast, names and address texts. Ports cross in host order, addresses in network order.
#include "dlna/DlnaPeers.h"
#include "porting/system/zaz_socket.h"
#include "utilities/QuoltTracer.h"

#include <cstdio>
#include <cstring>

namespace {

QuoltTracer s_tracer("peer_net", 1, false);

enum { kFamilyInet = 2, kTypeStream = 1, kTypeDatagram = 2, kTcp = 6, kUdp = 17 };

// Swaps the two low bytes unconditionally, which gives network order on a little-endian processor:
// 1900 (0x076C) becomes 0x6C07. Bits above the low 16 are dropped.
uint16_t networkPort(int port) { return static_cast<uint16_t>(((port & 0xFF) << 8) | ((port >> 8) & 0xFF)); }

int hostPort(uint16_t port) { return ((port & 0xFF) << 8) | (port >> 8); }

ZAZ_SocketAddress socketAddress(const dlna_address_* address, int port) {
    ZAZ_SocketAddress a{};
    a.family = kFamilyInet;
    a.port = networkPort(port);
    // A null address becomes 0, which for a bind means all local interfaces.
    a.address = address != nullptr ? address->address : 0;
    return a;
}

void store(const ZAZ_SocketAddress& from, dlna_address_* address, int* port) {
    // Either output may be null when the caller does not want it. The address is copied as it
    // stands, while the port is turned back to host order.
    if (address != nullptr) *address = dlna_address_{0, from.address};
    if (port != nullptr) *port = hostPort(from.port);
}

// Takes charge of the socket: on failure it is closed here and -1 comes back, so a caller passes
// the result on and must not close the socket again.
int nonBlocking(int socket) {
    int32_t on = 1;
    if (ZAZ_SocketIoctl(socket, ZAZ_SOCKET_FIONBIO, &on) != 0) {
        ZAZ_SocketCloseSocket(socket);
        return -1;
    }
    return socket;
}

int reuseAddress(int socket) {
    int32_t on = 1;
    return ZAZ_SocketSetSockOpt(socket, ZAZ_SOCKET_LEVEL_SOCKET, ZAZ_SOCKET_SO_REUSEADDR, &on, sizeof on);
}

int tcpSocket(int family, bool server) {
    if (family == 1) return -1;
    int socket = ZAZ_SocketSocket(kFamilyInet, kTypeStream, kTcp);
    if (socket < 0) return -1;
    // Only a listening socket needs address reuse, and it has to be set before the bind to have an
    // effect on it.
    if (server && reuseAddress(socket) != 0) {
        ZAZ_SocketCloseSocket(socket);
        return -1;
    }
    return nonBlocking(socket);
}

int membership(int socket, int option, uint32_t group, uint32_t interface) {
    // The option takes the two addresses side by side, group first, both in network order.
    // Swapping them would name the interface as the group.
    uint32_t record[2] = {group, interface};
    return ZAZ_SocketSetSockOpt(socket, ZAZ_SOCKET_LEVEL_IP, option, record, sizeof record);
}

char s_addressText[16];

}  // namespace

int dlnaNetInitializePeer() { return 0; }
int dlnaNetFinalizePeer() { return 0; }
int dlnaSockSetPriority(int, int) { return 0; }

int dlnaTCPOpenPeer(int family) { return tcpSocket(family, false); }
int dlnaTCPServerOpenPeer(int family) { return tcpSocket(family, true); }
int dlnaTCPClosePeer(int socket) { return ZAZ_SocketCloseSocket(socket); }

int dlnaTCPIsConnectedPeer(int socket) {
    int32_t error = 0;
    int length = sizeof error;
    // Judges by the socket's pending error: none gives 1, an error gives 0, and -1 means that the
    // option could not be read.
    if (ZAZ_SocketGetSockOpt(socket, ZAZ_SOCKET_LEVEL_SOCKET, ZAZ_SOCKET_SO_ERROR, &error, &length) != 0) return -1;
    return error == 0 ? 1 : 0;
}

int dlnaTCPConnectPeer(int socket, const dlna_address_* address, int port) {
    ZAZ_SocketAddress a = socketAddress(address, port);
    int result = ZAZ_SocketConnect(socket, &a, sizeof a);
    // The sockets opened here are non-blocking, so a connect may not finish at once. That case
    // gets -2, to keep it apart from a real failure, -1.
    return result == 0 ? 0 : (result == ZAZ_SOCKET_WOULD_BLOCK ? -2 : -1);
}

// Read and write hand the porting layer's result through unchanged, negative codes included,
// whereas the UDP calls turn every negative result into -1.
int dlnaTCPReadPeer(int socket, void* buffer, int size) { return ZAZ_SocketRecv(socket, buffer, size, 0); }
int dlnaTCPWritePeer(int socket, const void* data, int size) { return ZAZ_SocketSend(socket, data, size, 0); }

int dlnaTCPBindPeer(int socket, const dlna_address_* address, int port) {
    ZAZ_SocketAddress a = socketAddress(address, port);
    return ZAZ_SocketBind(socket, &a, sizeof a) == 0 ? 0 : -1;
}

int dlnaTCPListenPeer(int socket, int backlog) {
    // A negative backlog becomes 0, since the bare cast would turn -1 into 4294967295.
    return ZAZ_SocketListen(socket, backlog < 0 ? 0u : static_cast<unsigned>(backlog)) == 0 ? 0 : -1;
}

int dlnaTCPAcceptPeer(int socket, dlna_address_* address, int* port) {
    ZAZ_SocketAddress from{};
    int length = sizeof from;
    int accepted = ZAZ_SocketAccept(socket, &from, &length);
    if (accepted < 0) return -1;
    // Reached only with an accepted connection, so after -1 the caller's address and port are
    // untouched.
    store(from, address, port);
    return accepted;
}

int dlnaTCPGetLocalAddrPortPeer(int socket, dlna_address_* address, int* port) {
    ZAZ_SocketAddress a{};
    int length = sizeof a;
    if (ZAZ_SocketGetSockName(socket, &a, &length) != 0) return -1;
    store(a, address, port);
    return 0;
}

int dlnaTCPGetRemoteAddrPortPeer(int socket, dlna_address_* address, int* port) {
    ZAZ_SocketAddress a{};
    int length = sizeof a;
    if (ZAZ_SocketGetPeerName(socket, &a, &length) != 0) return -1;
    store(a, address, port);
    return 0;
}

int dlnaUDPOpenPeer(int family) {
    if (family == 1) return -1;
    int socket = ZAZ_SocketSocket(kFamilyInet, kTypeDatagram, kUdp);
    if (socket < 0) return -1;
    // Every UDP socket gets address reuse, not just those of servers, and gets it before any bind,
    // so that several sockets can share a multicast port.
    if (reuseAddress(socket) != 0) {
        ZAZ_SocketCloseSocket(socket);
        return -1;
    }
    return nonBlocking(socket);
}

int dlnaUDPClosePeer(int socket) { return ZAZ_SocketCloseSocket(socket); }

int dlnaUDPSendToPeer(int socket, const void* data, int length, const dlna_address_* address, int port) {
    ZAZ_SocketAddress to = socketAddress(address, port);
    int sent = ZAZ_SocketSendTo(socket, data, length, 0, &to);
    return sent < 0 ? -1 : sent;
}

int dlnaUDPRecvFromPeer(int socket, void* buffer, int size, dlna_address_* address, int* port) {
    ZAZ_SocketAddress from{};
    int length = sizeof from;
    int got = ZAZ_SocketRecvFrom(socket, buffer, size, 0, &from, &length);
    // A result of 0 is not a failure but an empty datagram, and its sender is still stored.
    if (got < 0) return -1;
    store(from, address, port);
    return got;
}

// Binding does not depend on the socket's type, so the TCP call serves here too.
int dlnaUDPBindPeer(int socket, const dlna_address_* address, int port) { return dlnaTCPBindPeer(socket, address, port); }

int dlnaUDPSetOptionPeer(int socket, int option, int value) {
    // Option 0, the multicast time-to-live, is the only one taken. Just the low byte of the value
    // counts: 257 sets 1.
    if (option != 0) return -1;
    // One byte of time-to-live, in the porting layer's 32-bit option word.
    int32_t ttl = value & 0xFF;
    return ZAZ_SocketSetSockOpt(socket, ZAZ_SOCKET_LEVEL_IP, ZAZ_SOCKET_IP_MULTICAST_TTL, &ttl, sizeof ttl) == -1 ? -1 : 0;
}

int dlnaMulticastInterfacePeer(int socket, const dlna_address_* address, int family) {
    if (family != 0 || address == nullptr) return -1;
    // The outgoing interface is chosen by its own IPv4 address in network order, not by an index.
    uint32_t interface = address->address;
    return ZAZ_SocketSetSockOpt(socket, ZAZ_SOCKET_LEVEL_IP, ZAZ_SOCKET_IP_MULTICAST_IF, &interface, sizeof interface) == 0 ? 0 : -1;
}

// Returns the porting layer's raw result, as does the drop below; the join and leave call-backs
// reduce it to 0 or -1.
int ZAZ_SocketMulticastAddMembership(int socket, uint32_t group, uint32_t interface) {
    return membership(socket, ZAZ_SOCKET_IP_ADD_MEMBERSHIP, group, interface);
}

int ZAZ_SocketMulticastDropMembership(int socket, uint32_t group, uint32_t interface) {
    return membership(socket, ZAZ_SOCKET_IP_DROP_MEMBERSHIP, group, interface);
}

int dlnaMulticastJoinPeer(int socket, const dlna_address_* group, const dlna_address_* interface, ...) {
    if (group == nullptr || interface == nullptr) return -1;
    return ZAZ_SocketMulticastAddMembership(socket, group->address, interface->address) == 0 ? 0 : -1;
}

int dlnaMulticastLeavePeer(int socket, const dlna_address_* group, const dlna_address_* interface, ...) {
    if (group == nullptr || interface == nullptr) return -1;
    return ZAZ_SocketMulticastDropMembership(socket, group->address, interface->address) == 0 ? 0 : -1;
}

// Here 1 is success and 0 is failure, as in dlna_inet_aton, and on 0 the output is not written.
int dlnaTCPGetHostByNamePeer(const char* name, dlna_address_* address) {
    if (name == nullptr || address == nullptr) return 0;
    ZAZ_HostEntry entry{};
    char buffer[1024];
    int error = 0;
    // The lookup works in this local buffer, which ends with the function, so the address has to
    // be copied out before the return.
    ZAZ_HostEntry* host = ZAZ_SocketGetHostByName(name, &entry, buffer, sizeof buffer, &error);
    // Only the first address is used, and only if it has the 4 bytes of IPv4; a longer one would
    // be cut short by the copy.
    if (host == nullptr || host->addresses == nullptr || host->addresses[0] == nullptr || host->addressLength != 4) return 0;
    uint32_t value;
    // The bytes are copied because the list gives no promise of alignment for a 32-bit read. They
    // stay in network order.
    std::memcpy(&value, host->addresses[0], 4);
    *address = dlna_address_{0, value};
    return 1;
}

int dlna_inet_aton(const char* text, dlna_address_* address) {
    uint32_t value = 0;
    if (text == nullptr || address == nullptr || ZAZ_SocketInetAton(text, &value) != 1) return 0;
    *address = dlna_address_{0, value};
    return 1;
}

const char* dlna_inet_ntoa(const dlna_address_* address) {
    const uint8_t* b = reinterpret_cast<const uint8_t*>(&address->address);
    std::snprintf(s_addressText, sizeof s_addressText, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
    return s_addressText;
}

int dlna_inet_iptomac(...) { return -1; }
