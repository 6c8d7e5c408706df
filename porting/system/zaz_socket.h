// The porting layer's sockets: a flat family of functions over the system's BSD sockets,
// IPv4 only. A socket is the system's descriptor; these functions keep no state of their own.
//
// Callers use the porting layer's own numbering for socket types, send and receive flags,
// option levels and options and the one control request (ZAZ_SOCKET_* below); every call that
// would block answers ZAZ_SOCKET_WOULD_BLOCK (-2) instead of failing, and a send to a closed
// peer fails with the broken-pipe error instead of raising the signal. All other failures are
// -1 with the reason in ZAZ_SocketGetLastError.
#ifndef PORTING_SYSTEM_ZAZ_SOCKET_H
#define PORTING_SYSTEM_ZAZ_SOCKET_H

#include <cstdint>

struct protoent;

enum {
    ZAZ_SOCKET_WOULD_BLOCK = -2,

    // Socket types: 1 stream, anything else datagram.
    ZAZ_SOCKET_STREAM = 1,
    ZAZ_SOCKET_DGRAM = 2,

    // Receive and send flags; other bits are dropped.
    ZAZ_SOCKET_MSG_PEEK = 2,
    ZAZ_SOCKET_MSG_DONTROUTE = 4,

    // Option levels and options.
    ZAZ_SOCKET_LEVEL_SOCKET = 0xFFFF,
    ZAZ_SOCKET_LEVEL_IP = 0,
    ZAZ_SOCKET_LEVEL_TCP = 6,
    ZAZ_SOCKET_SO_REUSEADDR = 4,
    ZAZ_SOCKET_SO_BROADCAST = 0x20,
    ZAZ_SOCKET_SO_LINGER = 0x80,
    ZAZ_SOCKET_SO_SNDBUF = 0x1001,
    ZAZ_SOCKET_SO_RCVBUF = 0x1002,
    ZAZ_SOCKET_SO_ERROR = 0x1007,
    ZAZ_SOCKET_TCP_NODELAY = 1,
    ZAZ_SOCKET_IP_MULTICAST_IF = 2,
    ZAZ_SOCKET_IP_MULTICAST_TTL = 3,
    ZAZ_SOCKET_IP_ADD_MEMBERSHIP = 5,
    ZAZ_SOCKET_IP_DROP_MEMBERSHIP = 6,
    ZAZ_SOCKET_IP_MULTICAST_LOOP = 7,

    // The one control request: non-blocking mode on (value non-zero) or off.
    ZAZ_SOCKET_FIONBIO = 10,

    // Event bits of ZAZ_PollEntry.
    ZAZ_POLL_READ = 1,
    ZAZ_POLL_WRITE = 2,
    ZAZ_POLL_EXCEPTION = 4,

    // Descriptors waited on by select, timeout and poll lie below this.
    ZAZ_SOCKET_SET_SIZE = 1024
};

// Laid out exactly like the system's IPv4 socket address; port and address in network order.
// On input the family is ignored (IPv4 is used); on output the family is IPv4.
struct ZAZ_SocketAddress {
    uint16_t family;
    uint16_t port;
    uint32_t address;
    uint8_t zero[8];
};

// The host record filled by the host lookups. Everything it points to lies in the buffer the
// caller gave with the lookup.
struct ZAZ_HostEntry {
    char* name;
    char** aliases;      // ends with a null entry
    int16_t addressType;
    int16_t addressLength;
    char** addresses;    // ends with a null entry; each points to addressLength bytes
};

struct ZAZ_PollEntry {
    int32_t descriptor;
    int16_t events;    // wanted: ZAZ_POLL_READ, ZAZ_POLL_WRITE, ZAZ_POLL_EXCEPTION
    int16_t revents;   // returned
};

// 1; nothing to prepare.
int ZAZ_SocketInit(void);
// A new IPv4 socket: stream for type 1, datagram otherwise; domain and protocol are not used.
int ZAZ_SocketSocket(int domain, int type, int protocol);
int ZAZ_SocketBind(int socket, const ZAZ_SocketAddress* address, int length);
// Listens with the backlog cut to at most 128.
int ZAZ_SocketListen(int socket, unsigned backlog);
int ZAZ_SocketAccept(int socket, ZAZ_SocketAddress* address, int* length);
// 0 connected, -2 while a non-blocking connection is under way, -1 failure.
int ZAZ_SocketConnect(int socket, const ZAZ_SocketAddress* address, int length);
int ZAZ_SocketRecv(int socket, void* buffer, int size, int flags);
int ZAZ_SocketRecvFrom(int socket, void* buffer, int size, int flags, ZAZ_SocketAddress* from, int* length);
int ZAZ_SocketSend(int socket, const void* data, int length, int flags);
int ZAZ_SocketSendTo(int socket, const void* data, int length, int flags, const ZAZ_SocketAddress* to);
// direction: 0 receive, 1 send, 2 both.
int ZAZ_SocketShutdown(int socket, int direction);
int ZAZ_SocketCloseSocket(int socket);
int ZAZ_SocketGetSockName(int socket, ZAZ_SocketAddress* address, int* length);
int ZAZ_SocketGetPeerName(int socket, ZAZ_SocketAddress* address, int* length);
int ZAZ_SocketGetSockOpt(int socket, int level, int option, void* value, int* length);
int ZAZ_SocketSetSockOpt(int socket, int level, int option, const void* value, int length);
// Only request 10 (non-blocking mode) is known; every other request gives -1.
int ZAZ_SocketIoctl(int socket, int request, const int32_t* value);
// The bytes waiting to be read into *count; 0, or -1 (and a count of 0) when the query fails.
int ZAZ_SocketAvailable(int socket, int* count);
// Waits until a descriptor of the lists is ready (time-out in ms, negative without limit).
// Entries not ready are replaced by -1. The number ready, 0 on time-out, -1 on failure.
int ZAZ_SocketSelect(int* readList, int readCount, int* writeList, int writeCount, int* exceptionList,
                     int exceptionCount, int timeoutMs);
// Waits until the socket is readable: 1 readable, 0 time-out, -1 failure.
int ZAZ_SocketTimeout(int socket, int timeoutMs);
int ZAZ_SocketPoll(ZAZ_PollEntry* entries, int count, int timeoutMs);
// Host lookups into the caller's record and buffer: the record, or null with *error -1 and an
// empty buffer (also when the copies do not fit the buffer).
ZAZ_HostEntry* ZAZ_SocketGetHostByName(const char* name, ZAZ_HostEntry* entry, char* buffer, int bufferSize,
                                       int* error);
ZAZ_HostEntry* ZAZ_SocketGetHostByAddr(const void* address, int addressLength, int addressType,
                                       ZAZ_HostEntry* entry, char* buffer, int bufferSize, int* error);
// Network-order address of a dotted text; all ones when the text is invalid.
uint32_t ZAZ_SocketInetAddr(const char* text);
// 1 and the network-order address; 0 for an invalid text, which includes "255.255.255.255".
int ZAZ_SocketInetAton(const char* text, uint32_t* address);
// Dotted text in the system's static buffer (not for two threads at once).
const char* ZAZ_SocketInetNtoa(uint32_t address);
int ZAZ_SocketGetHostName(char* buffer, int size);
// 1 and the network-order address of the first interface that is up, not loopback and not
// 127.0.0.1; 0 when there is none.
int ZAZ_SocketGetLocalAddress(uint32_t* address);
// 0 and the 6 bytes of the last listed interface that is not loopback; -1 when there is none.
int ZAZ_SocketGetMacAddress(uint8_t* address);
// The system's entry of the protocol, the name compared in lower case; null when unknown.
struct protoent* ZAZ_SocketGetProtoByName(const char* name);
uint32_t ZAZ_SocketHtonl(uint32_t value);
uint16_t ZAZ_SocketHtons(uint16_t value);
uint32_t ZAZ_SocketNtohl(uint32_t value);
uint16_t ZAZ_SocketNtohs(uint16_t value);
int ZAZ_SocketGetLastError(void);

#endif
