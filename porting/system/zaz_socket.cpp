/*
 * Offers a socket interface with its own option numbers, flags and result codes on top of the
 * system's IPv4 sockets. Addresses are converted by toSystem and fromSystem, options go through
 * one table that both the get and the set call search, and transfer results are folded into a
 * count, ZAZ_SOCKET_WOULD_BLOCK or -1. The waiting calls are built on select, so they accept just
 * descriptors below ZAZ_SOCKET_SET_SIZE. Host lookups copy their answer into the caller's buffer.
 * The reason for a failed system call stays in errno, which ZAZ_SocketGetLastError reads, so it
 * must be asked for before another call changes it.
 */
#include "porting/system/zaz_socket.h"

#include <arpa/inet.h>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

// How the value of an option travels between the caller's numbering and the system's.
enum class OptionValue {
    Flag,          // 32-bit: non-zero on; queried as 0 or 1
    Linger,        // two 16-bit halves: on, seconds
    BufferSize,    // set unchanged; queried as half the system's figure
    PendingError,  // query only: 1 when an error is pending
    Address,       // an IPv4 address
    Byte,          // the low byte of a 32-bit value
    ByteFlag,      // 32-bit: non-zero on; one byte to the system
    Membership     // 8 bytes: group address, interface address
};

// One row of the map: the caller's pair of numbers, the system's pair, how the value is converted,
// and which directions are allowed. A new option that fits an existing conversion needs just a new
// row.
struct SocketOption {
    int level;
    int option;
    int systemLevel;
    int systemOption;
    OptionValue value;
    bool settable;
    bool queryable;
};

// The option map: the porting layer's levels and options and the system's.
constexpr SocketOption kOptions[] = {
    {ZAZ_SOCKET_LEVEL_SOCKET, ZAZ_SOCKET_SO_REUSEADDR, SOL_SOCKET, SO_REUSEADDR, OptionValue::Flag, true, true},
    {ZAZ_SOCKET_LEVEL_SOCKET, ZAZ_SOCKET_SO_BROADCAST, SOL_SOCKET, SO_BROADCAST, OptionValue::Flag, true, true},
    {ZAZ_SOCKET_LEVEL_SOCKET, ZAZ_SOCKET_SO_LINGER, SOL_SOCKET, SO_LINGER, OptionValue::Linger, true, true},
    {ZAZ_SOCKET_LEVEL_SOCKET, ZAZ_SOCKET_SO_SNDBUF, SOL_SOCKET, SO_SNDBUF, OptionValue::BufferSize, true, true},
    {ZAZ_SOCKET_LEVEL_SOCKET, ZAZ_SOCKET_SO_RCVBUF, SOL_SOCKET, SO_RCVBUF, OptionValue::BufferSize, true, true},
    {ZAZ_SOCKET_LEVEL_SOCKET, ZAZ_SOCKET_SO_ERROR, SOL_SOCKET, SO_ERROR, OptionValue::PendingError, false, true},
    {ZAZ_SOCKET_LEVEL_TCP, ZAZ_SOCKET_TCP_NODELAY, IPPROTO_TCP, TCP_NODELAY, OptionValue::Flag, true, true},
    {ZAZ_SOCKET_LEVEL_IP, ZAZ_SOCKET_IP_MULTICAST_IF, IPPROTO_IP, IP_MULTICAST_IF, OptionValue::Address, true, true},
    {ZAZ_SOCKET_LEVEL_IP, ZAZ_SOCKET_IP_MULTICAST_TTL, IPPROTO_IP, IP_MULTICAST_TTL, OptionValue::Byte, true, true},
    {ZAZ_SOCKET_LEVEL_IP, ZAZ_SOCKET_IP_ADD_MEMBERSHIP, IPPROTO_IP, IP_ADD_MEMBERSHIP, OptionValue::Membership, true,
     false},
    {ZAZ_SOCKET_LEVEL_IP, ZAZ_SOCKET_IP_DROP_MEMBERSHIP, IPPROTO_IP, IP_DROP_MEMBERSHIP, OptionValue::Membership,
     true, false},
    {ZAZ_SOCKET_LEVEL_IP, ZAZ_SOCKET_IP_MULTICAST_LOOP, IPPROTO_IP, IP_MULTICAST_LOOP, OptionValue::ByteFlag, true,
     false},
};

// Returns null for a pair that is not in the table; both option calls then answer -1 without
// asking the system.
const SocketOption* findOption(int level, int option) {
    for (const SocketOption& entry : kOptions) {
        if (entry.level == level && entry.option == option) return &entry;
    }
    return nullptr;
}

bool wouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

// The caller's address record as the system's IPv4 address.
sockaddr_in toSystem(const ZAZ_SocketAddress* address) {
    sockaddr_in system;
    memset(&system, 0, sizeof system);
    system.sin_family = AF_INET;
    // Port and address are copied without swapping, so the caller's record has to hold them in
    // network byte order. The record's family is not consulted; the result is IPv4 whatever it
    // says.
    system.sin_port = address->port;
    system.sin_addr.s_addr = address->address;
    return system;
}

void fromSystem(const sockaddr_in& system, ZAZ_SocketAddress* address) {
    // Cleared as a whole first, so that members not set below read as zero.
    memset(address, 0, sizeof *address);
    address->family = AF_INET;
    address->port = system.sin_port;
    address->address = system.sin_addr.s_addr;
}

// The result of a transfer call: the count, -2 would block, -1 failure.
int transferResult(ssize_t count) {
    if (count >= 0) return static_cast<int>(count);
    return wouldBlock(errno) ? ZAZ_SOCKET_WOULD_BLOCK : -1;
}

// Fills a descriptor set from a list; false when a descriptor cannot be waited on.
bool fillSet(const int* list, int count, fd_set* set, int* highest) {
    // A null list yields an empty set, and negative entries are skipped as unused places. The
    // three calls made for one select share highest, which therefore ends as the maximum over all
    // lists.
    FD_ZERO(set);
    for (int i = 0; list != nullptr && i < count; ++i) {
        int fd = list[i];
        if (fd < 0) continue;
        // FD_SET on a number beyond the set's fixed size would write outside it.
        if (fd >= ZAZ_SOCKET_SET_SIZE) return false;
        FD_SET(fd, set);
        if (fd > *highest) *highest = fd;
    }
    return true;
}

// Ready descriptors keep their place and the others become -1. Since fillSet skips negative
// entries, a caller that waits again has to fill its lists anew.
void markNotReady(int* list, int count, const fd_set* set) {
    for (int i = 0; list != nullptr && i < count; ++i) {
        if (list[i] < 0 || !FD_ISSET(list[i], set)) list[i] = -1;
    }
}

// A negative time becomes a null pointer, which select takes as no limit; 0 makes it return at
// once. 2500 ms become 2 s and 500000 microseconds.
timeval* toTimeval(int timeoutMs, timeval* storage) {
    if (timeoutMs < 0) return nullptr;
    storage->tv_sec = timeoutMs / 1000;
    storage->tv_usec = (timeoutMs % 1000) * 1000;
    return storage;
}

// Places pieces of a host record one after the other in the caller's buffer.
class HostBuffer {
public:
    // A negative size counts as no room, so the first piece that needs space fails.
    HostBuffer(char* buffer, int size) : m_at(buffer), m_left(size > 0 ? static_cast<size_t>(size) : 0) {}

    // Room for bytes, aligned as asked; null when they do not fit.
    void* take(size_t bytes, size_t alignment) {
        uintptr_t at = reinterpret_cast<uintptr_t>(m_at);
        // The outer remainder turns a full step into none: for alignment 8, an address with
        // remainder 3 skips 5 bytes, and an aligned one skips (8 - 0) % 8 = 0.
        size_t skip = (alignment - at % alignment) % alignment;
        // Testing skip first keeps the subtraction from wrapping below zero, and comparing against
        // the difference avoids a sum that could overflow.
        if (skip > m_left || bytes > m_left - skip) return nullptr;
        void* piece = m_at + skip;
        m_at += skip + bytes;
        m_left -= skip + bytes;
        return piece;
    }

    // Includes the terminating zero in the copy, and returns null when the text does not fit.
    char* copyText(const char* text) {
        size_t length = strlen(text) + 1;
        char* piece = static_cast<char*>(take(length, 1));
        if (piece != nullptr) memcpy(piece, text, length);
        return piece;
    }

private:
    char* m_at;
    size_t m_left;
};

size_t listLength(char* const* list) {
    size_t count = 0;
    while (list != nullptr && list[count] != nullptr) ++count;
    return count;
}

// Copies the system's host record into the caller's record and buffer: the alias and address
// pointer arrays, the address bytes, the official name and the alias texts.
ZAZ_HostEntry* copyHostEntry(const hostent* system, ZAZ_HostEntry* entry, char* buffer, int bufferSize, int* error) {
    // With 8-byte pointers and an aligned buffer, a host "host" with one alias "h" and two 4-byte
    // addresses takes 16 + 24 for the arrays, 8 for the addresses, 5 for the name and 2 for the
    // alias: 55 bytes.
    HostBuffer room(buffer, bufferSize);
    size_t aliasCount = listLength(system->h_aliases);
    size_t addressCount = listLength(system->h_addr_list);
    size_t addressLength = system->h_length > 0 ? static_cast<size_t>(system->h_length) : 0;

    // The pointer arrays come first, while little or no padding is needed. Each has one place more
    // than its entries for the closing null pointer.
    char** aliases = static_cast<char**>(room.take((aliasCount + 1) * sizeof(char*), alignof(char*)));
    char** addresses = aliases != nullptr
                           ? static_cast<char**>(room.take((addressCount + 1) * sizeof(char*), alignof(char*)))
                           : nullptr;
    bool fits = addresses != nullptr;
    // Once a piece does not fit, fits turns false and the later steps are skipped, so one test
    // after the loops covers all of them.
    for (size_t i = 0; fits && i < addressCount; ++i) {
        addresses[i] = static_cast<char*>(room.take(addressLength, 1));
        if (addresses[i] == nullptr) fits = false;
        else memcpy(addresses[i], system->h_addr_list[i], addressLength);
    }
    char* name = fits ? room.copyText(system->h_name != nullptr ? system->h_name : "") : nullptr;
    fits = fits && name != nullptr;
    for (size_t i = 0; fits && i < aliasCount; ++i) {
        aliases[i] = room.copyText(system->h_aliases[i]);
        if (aliases[i] == nullptr) fits = false;
    }
    // The caller's entry is still untouched here; just the buffer may hold partial pieces, and its
    // first byte is cleared.
    if (!fits) {
        if (buffer != nullptr && bufferSize > 0) buffer[0] = '\0';
        if (error != nullptr) *error = -1;
        return nullptr;
    }
    aliases[aliasCount] = nullptr;
    addresses[addressCount] = nullptr;
    // From here on the entry points into the caller's buffer, so it is usable just as long as that
    // buffer is kept unchanged.
    entry->name = name;
    entry->aliases = aliases;
    entry->addressType = static_cast<int16_t>(system->h_addrtype);
    entry->addressLength = static_cast<int16_t>(system->h_length);
    entry->addresses = addresses;
    if (error != nullptr) *error = 0;
    return entry;
}

// Gives a failed lookup the same outward form as a buffer that is too small: null, an empty buffer
// and error -1.
ZAZ_HostEntry* failedLookup(char* buffer, int bufferSize, int* error) {
    if (buffer != nullptr && bufferSize > 0) buffer[0] = '\0';
    if (error != nullptr) *error = -1;
    return nullptr;
}

// The interface list of a datagram socket, with room for the given number of entries.
std::vector<ifreq> listInterfaces(int fd, size_t room) {
    std::vector<ifreq> entries(room);
    ifconf list;
    memset(&list, 0, sizeof list);
    list.ifc_len = static_cast<int>(room * sizeof(ifreq));
    list.ifc_req = entries.data();
    if (ioctl(fd, SIOCGIFCONF, &list) != 0) return {};
    // Cuts the list to the entries really written, so that callers do not meet blank ones.
    entries.resize(static_cast<size_t>(list.ifc_len) / sizeof(ifreq));
    return entries;
}

}  // namespace

int ZAZ_SocketInit(void) { return 1; }

// Domain and protocol are not used: the socket is IPv4, and any type other than ZAZ_SOCKET_STREAM
// makes a datagram socket.
int ZAZ_SocketSocket(int domain, int type, int protocol) {
    int kind = type == ZAZ_SOCKET_STREAM ? SOCK_STREAM : SOCK_DGRAM;
    // Close-on-exec keeps the descriptor from being inherited by programs this process starts.
    return socket(AF_INET, kind | SOCK_CLOEXEC, 0);
}

// The length argument is not used, since the size of the system's address is fixed. A null address
// sets errno itself, because no system call is made that would.
int ZAZ_SocketBind(int socket, const ZAZ_SocketAddress* address, int length) {
    if (address == nullptr) {
        errno = EINVAL;
        return -1;
    }
    sockaddr_in system = toSystem(address);
    return bind(socket, reinterpret_cast<const sockaddr*>(&system), sizeof system) == 0 ? 0 : -1;
}

int ZAZ_SocketListen(int socket, unsigned backlog) {
    // Capped before the conversion, so that a huge unsigned value cannot become a negative int.
    return listen(socket, backlog > 128 ? 128 : static_cast<int>(backlog)) == 0 ? 0 : -1;
}

int ZAZ_SocketAccept(int socket, ZAZ_SocketAddress* address, int* length) {
    sockaddr_in peer;
    socklen_t peerLength = sizeof peer;
    // On Linux the accepted socket does not take over the listener's non-blocking mode; a caller
    // that wants it sets it with ZAZ_SocketIoctl.
    int fd = accept4(socket, reinterpret_cast<sockaddr*>(&peer), &peerLength, SOCK_CLOEXEC);
    if (fd < 0) return wouldBlock(errno) ? ZAZ_SOCKET_WOULD_BLOCK : -1;
    if (address != nullptr) fromSystem(peer, address);
    if (length != nullptr) *length = static_cast<int>(peerLength);
    return fd;
}

int ZAZ_SocketConnect(int socket, const ZAZ_SocketAddress* address, int length) {
    if (address == nullptr) {
        errno = EINVAL;
        return -1;
    }
    sockaddr_in system = toSystem(address);
    if (connect(socket, reinterpret_cast<const sockaddr*>(&system), sizeof system) == 0) return 0;
    // On a non-blocking socket these errors mean that the connection is still being set up. The
    // socket becomes writable when the attempt ends, and the pending-error option then tells
    // whether it failed.
    return wouldBlock(errno) || errno == EINPROGRESS || errno == EALREADY ? ZAZ_SOCKET_WOULD_BLOCK : -1;
}

int ZAZ_SocketRecv(int socket, void* buffer, int size, int flags) {
    // Other flag bits of the caller are dropped rather than passed on with a meaning the system
    // might give them.
    int systemFlags = (flags & ZAZ_SOCKET_MSG_PEEK) != 0 ? MSG_PEEK : 0;
    // A size of 0 or less asks for no bytes. With a real size, 0 on a stream socket means that the
    // far end has finished sending.
    return transferResult(recv(socket, buffer, size > 0 ? static_cast<size_t>(size) : 0, systemFlags));
}

int ZAZ_SocketRecvFrom(int socket, void* buffer, int size, int flags, ZAZ_SocketAddress* from, int* length) {
    int systemFlags = (flags & ZAZ_SOCKET_MSG_PEEK) != 0 ? MSG_PEEK : 0;
    sockaddr_in sender;
    // A connected stream socket may leave the sender unfilled; the zeroed record then yields port
    // 0 and address 0 instead of stray memory.
    memset(&sender, 0, sizeof sender);
    socklen_t senderLength = sizeof sender;
    ssize_t count = recvfrom(socket, buffer, size > 0 ? static_cast<size_t>(size) : 0, systemFlags,
                             reinterpret_cast<sockaddr*>(&sender), &senderLength);
    if (count >= 0) {
        if (from != nullptr) fromSystem(sender, from);
        if (length != nullptr) *length = static_cast<int>(senderLength);
    }
    return transferResult(count);
}

int ZAZ_SocketSend(int socket, const void* data, int length, int flags) {
    // Without MSG_NOSIGNAL, sending on a stream whose far end has closed would raise SIGPIPE,
    // which ends the process by default; this way the caller gets -1.
    int systemFlags = MSG_NOSIGNAL | ((flags & ZAZ_SOCKET_MSG_DONTROUTE) != 0 ? MSG_DONTROUTE : 0);
    return transferResult(send(socket, data, length > 0 ? static_cast<size_t>(length) : 0, systemFlags));
}

int ZAZ_SocketSendTo(int socket, const void* data, int length, int flags, const ZAZ_SocketAddress* to) {
    int systemFlags = MSG_NOSIGNAL | ((flags & ZAZ_SOCKET_MSG_DONTROUTE) != 0 ? MSG_DONTROUTE : 0);
    size_t size = length > 0 ? static_cast<size_t>(length) : 0;
    // Without a destination the data goes to the peer the socket was connected to.
    if (to == nullptr) return transferResult(sendto(socket, data, size, systemFlags, nullptr, 0));
    sockaddr_in system = toSystem(to);
    return transferResult(
        sendto(socket, data, size, systemFlags, reinterpret_cast<const sockaddr*>(&system), sizeof system));
}

// The direction is handed on as it is, so it has to use the system's numbering: 0 for receiving, 1
// for sending, 2 for both.
int ZAZ_SocketShutdown(int socket, int direction) { return shutdown(socket, direction) == 0 ? 0 : -1; }

int ZAZ_SocketCloseSocket(int socket) { return close(socket) == 0 ? 0 : -1; }

int ZAZ_SocketGetSockName(int socket, ZAZ_SocketAddress* address, int* length) {
    sockaddr_in local;
    socklen_t localLength = sizeof local;
    if (address == nullptr || getsockname(socket, reinterpret_cast<sockaddr*>(&local), &localLength) != 0) return -1;
    fromSystem(local, address);
    if (length != nullptr) *length = static_cast<int>(sizeof(sockaddr_in));
    return 0;
}

int ZAZ_SocketGetPeerName(int socket, ZAZ_SocketAddress* address, int* length) {
    sockaddr_in peer;
    socklen_t peerLength = sizeof peer;
    if (address == nullptr || getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) return -1;
    fromSystem(peer, address);
    if (length != nullptr) *length = static_cast<int>(peerLength);
    return 0;
}

// The length works both ways: on entry it must promise at least 4 bytes, and on success it is set
// to 4. Value and length are left unchanged on failure.
int ZAZ_SocketGetSockOpt(int socket, int level, int option, void* value, int* length) {
    const SocketOption* entry = findOption(level, option);
    if (entry == nullptr || !entry->queryable || value == nullptr || length == nullptr || *length < 4) return -1;
    int32_t answer = 0;
    switch (entry->value) {
    case OptionValue::Flag:
    // Asking for the pending error also clears it in the system, so a second query answers 0
    // unless a new error has occurred. The error number itself is not passed on.
    case OptionValue::PendingError: {
        int system = 0;
        socklen_t size = sizeof system;
        if (getsockopt(socket, entry->systemLevel, entry->systemOption, &system, &size) != 0) return -1;
        answer = system != 0 ? 1 : 0;
        break;
    }
    case OptionValue::BufferSize: {
        int system = 0;
        socklen_t size = sizeof system;
        if (getsockopt(socket, entry->systemLevel, entry->systemOption, &system, &size) != 0) return -1;
        // Linux doubles a requested size for its own bookkeeping and reports the doubled figure.
        // Setting 8192 makes the system answer 16384, and halving returns 8192 to the caller.
        answer = system / 2;
        break;
    }
    case OptionValue::Linger: {
        linger system;
        socklen_t size = sizeof system;
        if (getsockopt(socket, entry->systemLevel, entry->systemOption, &system, &size) != 0) return -1;
        // The halves lie in memory order, flag first. On with 5 seconds is the pair 1, 5, which
        // reads as 0x00050001 on a little-endian machine.
        uint16_t halves[2] = {static_cast<uint16_t>(system.l_onoff != 0 ? 1 : 0), static_cast<uint16_t>(system.l_linger)};
        memcpy(&answer, halves, sizeof answer);
        break;
    }
    case OptionValue::Address: {
        in_addr system;
        socklen_t size = sizeof system;
        if (getsockopt(socket, entry->systemLevel, entry->systemOption, &system, &size) != 0) return -1;
        memcpy(&answer, &system.s_addr, sizeof answer);
        break;
    }
    case OptionValue::Byte: {
        unsigned char system = 0;
        socklen_t size = sizeof system;
        if (getsockopt(socket, entry->systemLevel, entry->systemOption, &system, &size) != 0) return -1;
        answer = system;
        break;
    }
    // The table marks these as not queryable, so the test at the top has already refused them; the
    // cases keep the switch complete.
    case OptionValue::ByteFlag:
    case OptionValue::Membership:
        return -1;
    }
    // Copied bytewise, so the caller's pointer needs no particular alignment.
    memcpy(value, &answer, sizeof answer);
    *length = 4;
    return 0;
}

int ZAZ_SocketSetSockOpt(int socket, int level, int option, const void* value, int length) {
    const SocketOption* entry = findOption(level, option);
    if (entry == nullptr || !entry->settable || value == nullptr) return -1;
    int required = entry->value == OptionValue::Membership ? 8 : 4;
    // The length must match exactly, unlike in the query, where a larger one is accepted.
    if (length != required) return -1;
    int32_t given = 0;
    if (required == 4) memcpy(&given, value, sizeof given);
    int result = -1;
    switch (entry->value) {
    case OptionValue::Flag: {
        int system = given != 0 ? 1 : 0;
        result = setsockopt(socket, entry->systemLevel, entry->systemOption, &system, sizeof system);
        break;
    }
    case OptionValue::BufferSize: {
        // Passed on undoubled, as the system does the doubling that the query takes back.
        int system = given;
        result = setsockopt(socket, entry->systemLevel, entry->systemOption, &system, sizeof system);
        break;
    }
    case OptionValue::Linger: {
        uint16_t halves[2];
        memcpy(halves, &given, sizeof halves);
        linger system;
        // A non-zero first half switches lingering on; the second half is the time in seconds.
        system.l_onoff = halves[0] != 0 ? 1 : 0;
        system.l_linger = halves[1];
        result = setsockopt(socket, entry->systemLevel, entry->systemOption, &system, sizeof system);
        break;
    }
    case OptionValue::Address: {
        in_addr system;
        memcpy(&system.s_addr, &given, sizeof system.s_addr);
        result = setsockopt(socket, entry->systemLevel, entry->systemOption, &system, sizeof system);
        break;
    }
    case OptionValue::Byte:
    case OptionValue::ByteFlag: {
        unsigned char system = static_cast<unsigned char>(given & 0xFF);
        // The two kinds differ for values beyond a byte: 256 as Byte is cut to 0, while as
        // ByteFlag it is non-zero and becomes 1.
        if (entry->value == OptionValue::ByteFlag) system = given != 0 ? 1 : 0;
        result = setsockopt(socket, entry->systemLevel, entry->systemOption, &system, sizeof system);
        break;
    }
    case OptionValue::Membership: {
        ip_mreq system;
        // The group comes first and the interface second, both in network byte order. An interface
        // of 0 leaves the choice to the system.
        memcpy(&system.imr_multiaddr.s_addr, value, 4);
        memcpy(&system.imr_interface.s_addr, static_cast<const char*>(value) + 4, 4);
        result = setsockopt(socket, entry->systemLevel, entry->systemOption, &system, sizeof system);
        break;
    }
    case OptionValue::PendingError:
        return -1;
    }
    return result == 0 ? 0 : -1;
}

int ZAZ_SocketIoctl(int socket, int request, const int32_t* value) {
    // Switching the non-blocking mode is the one request supported.
    if (request != ZAZ_SOCKET_FIONBIO || value == nullptr) return -1;
    int on = *value != 0 ? 1 : 0;
    return ioctl(socket, FIONBIO, &on);
}

int ZAZ_SocketAvailable(int socket, int* count) {
    int waiting = 0;
    int result = ioctl(socket, FIONREAD, &waiting);
    // The count is written on failure too, as 0, so the caller does not read an old value.
    if (count != nullptr) *count = result == 0 ? waiting : 0;
    return result == 0 ? 0 : -1;
}

int ZAZ_SocketSelect(int* readList, int readCount, int* writeList, int writeCount, int* exceptionList,
                     int exceptionCount, int timeoutMs) {
    timeval storage;
    timeval* limit = toTimeval(timeoutMs, &storage);
    fd_set readSet, writeSet, exceptionSet;
    // Starts at 0 so that select gets a valid range even when all lists are empty; the call then
    // just waits out the time.
    int highest = 0;
    if (!fillSet(readList, readCount, &readSet, &highest) || !fillSet(writeList, writeCount, &writeSet, &highest) ||
        !fillSet(exceptionList, exceptionCount, &exceptionSet, &highest)) {
        errno = EINVAL;
        return -1;
    }
    // The result counts places in the sets, so a descriptor ready for both reading and writing
    // counts twice.
    int ready = select(highest + 1, &readSet, &writeSet, &exceptionSet, limit);
    // On a time-out or an error the lists stay as the caller gave them; they tell readiness just
    // after a positive result.
    if (ready <= 0) return ready;
    markNotReady(readList, readCount, &readSet);
    markNotReady(writeList, writeCount, &writeSet);
    markNotReady(exceptionList, exceptionCount, &exceptionSet);
    return ready;
}

// Waits for one socket to become readable, which includes an incoming connection or the far end
// closing. Unlike ZAZ_SocketSelect it refuses a negative time instead of waiting without limit.
int ZAZ_SocketTimeout(int socket, int timeoutMs) {
    if (socket < 0 || socket >= ZAZ_SOCKET_SET_SIZE || timeoutMs < 0) {
        errno = EINVAL;
        return -1;
    }
    fd_set readSet;
    FD_ZERO(&readSet);
    FD_SET(socket, &readSet);
    timeval storage;
    int ready = select(socket + 1, &readSet, nullptr, nullptr, toTimeval(timeoutMs, &storage));
    if (ready < 0) return -1;
    return ready > 0 ? 1 : 0;
}

// Brings the entries into the three sets of select and the answer back into each revents. Errors
// show up just as the readiness select reports, since there is no separate flag for them.
int ZAZ_SocketPoll(ZAZ_PollEntry* entries, int count, int timeoutMs) {
    fd_set readSet, writeSet, exceptionSet;
    FD_ZERO(&readSet);
    FD_ZERO(&writeSet);
    FD_ZERO(&exceptionSet);
    int highest = -1;
    for (int i = 0; entries != nullptr && i < count; ++i) {
        ZAZ_PollEntry& entry = entries[i];
        entry.revents = 0;
        int wanted = entry.events & (ZAZ_POLL_READ | ZAZ_POLL_WRITE | ZAZ_POLL_EXCEPTION);
        // An entry that asks for nothing is skipped before its descriptor is checked, so unused
        // entries may hold any number there.
        if (wanted == 0) continue;
        if (entry.descriptor < 0 || entry.descriptor >= ZAZ_SOCKET_SET_SIZE) {
            errno = EINVAL;
            return -1;
        }
        if ((wanted & ZAZ_POLL_READ) != 0) FD_SET(entry.descriptor, &readSet);
        if ((wanted & ZAZ_POLL_WRITE) != 0) FD_SET(entry.descriptor, &writeSet);
        if ((wanted & ZAZ_POLL_EXCEPTION) != 0) FD_SET(entry.descriptor, &exceptionSet);
        if (entry.descriptor > highest) highest = entry.descriptor;
    }
    timeval storage;
    int ready = select(highest >= 0 ? highest + 1 : 1, &readSet, &writeSet, &exceptionSet,
                       toTimeval(timeoutMs, &storage));
    // The revents were cleared while the sets were built, so a time-out leaves all of them at 0.
    if (ready <= 0) return ready;
    for (int i = 0; i < count; ++i) {
        ZAZ_PollEntry& entry = entries[i];
        // Repeats the first loop's skip, because the descriptor of such an entry was not checked
        // and must not reach FD_ISSET.
        if ((entry.events & (ZAZ_POLL_READ | ZAZ_POLL_WRITE | ZAZ_POLL_EXCEPTION)) == 0) continue;
        int returned = 0;
        if (FD_ISSET(entry.descriptor, &readSet)) returned |= ZAZ_POLL_READ;
        if (FD_ISSET(entry.descriptor, &writeSet)) returned |= ZAZ_POLL_WRITE;
        if (FD_ISSET(entry.descriptor, &exceptionSet)) returned |= ZAZ_POLL_EXCEPTION;
        entry.revents = static_cast<int16_t>(returned);
    }
    return ready;
}

ZAZ_HostEntry* ZAZ_SocketGetHostByName(const char* name, ZAZ_HostEntry* entry, char* buffer, int bufferSize,
                                       int* error) {
    if (name == nullptr || entry == nullptr) return failedLookup(buffer, bufferSize, error);
    hostent system;
    hostent* found = nullptr;
    int lookupError = 0;
    // Working space for the resolver, doubled while it reports ERANGE: from 8192 bytes in seven
    // steps up to 1048576, the last size tried.
    std::vector<char> scratch(8192);
    while (gethostbyname_r(name, &system, scratch.data(), scratch.size(), &found, &lookupError) == ERANGE &&
           scratch.size() < 1u << 20) {
        scratch.resize(scratch.size() * 2);
    }
    // Unknown names and resolver errors both leave found null and are not told apart for the
    // caller.
    if (found == nullptr) return failedLookup(buffer, bufferSize, error);
    // The found record points into scratch, which is gone after the return, hence the copy into
    // the caller's buffer.
    return copyHostEntry(found, entry, buffer, bufferSize, error);
}

ZAZ_HostEntry* ZAZ_SocketGetHostByAddr(const void* address, int addressLength, int addressType,
                                       ZAZ_HostEntry* entry, char* buffer, int bufferSize, int* error) {
    // The address type is not checked here but handed to the resolver, so it uses the system's
    // family numbers.
    if (address == nullptr || addressLength <= 0 || entry == nullptr) return failedLookup(buffer, bufferSize, error);
    hostent system;
    hostent* found = nullptr;
    int lookupError = 0;
    std::vector<char> scratch(8192);
    while (gethostbyaddr_r(address, static_cast<socklen_t>(addressLength), addressType, &system, scratch.data(),
                           scratch.size(), &found, &lookupError) == ERANGE &&
           scratch.size() < 1u << 20) {
        scratch.resize(scratch.size() * 2);
    }
    if (found == nullptr) return failedLookup(buffer, bufferSize, error);
    return copyHostEntry(found, entry, buffer, bufferSize, error);
}

// The result is in network byte order. INADDR_NONE stands for unreadable text, but it is also the
// value of the all-ones broadcast address.
uint32_t ZAZ_SocketInetAddr(const char* text) { return text != nullptr ? inet_addr(text) : INADDR_NONE; }

int ZAZ_SocketInetAton(const char* text, uint32_t* address) {
    uint32_t value = ZAZ_SocketInetAddr(text);
    // For that reason the broadcast address is refused here like unreadable text, and the output
    // is left unchanged.
    if (value == INADDR_NONE) return 0;
    if (address != nullptr) *address = value;
    return 1;
}

const char* ZAZ_SocketInetNtoa(uint32_t address) {
    in_addr system;
    system.s_addr = address;
    // The text lies in a static buffer of the library that a later call overwrites, so it has to
    // be copied if it is kept.
    return inet_ntoa(system);
}

int ZAZ_SocketGetHostName(char* buffer, int size) {
    if (buffer == nullptr || size <= 0) return -1;
    return gethostname(buffer, static_cast<size_t>(size)) == 0 ? 0 : -1;
}

// Delivers the address of the first interface that is up and not loopback, in network byte order.
// Returns 1 when one was found and 0 otherwise; just the first 16 listed entries are considered.
int ZAZ_SocketGetLocalAddress(uint32_t* address) {
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    int found = 0;
    for (ifreq& entry : listInterfaces(fd, 16)) {
        if (entry.ifr_addr.sa_family != AF_INET) continue;
        sockaddr_in ip;
        memcpy(&ip, &entry.ifr_addr, sizeof ip);
        if (ip.sin_addr.s_addr == htonl(INADDR_LOOPBACK)) continue;
        // The flags query writes into the same union that holds the address, so it works on a
        // copy.
        ifreq flags = entry;
        if (ioctl(fd, SIOCGIFFLAGS, &flags) != 0) continue;
        if ((flags.ifr_flags & IFF_UP) == 0 || (flags.ifr_flags & IFF_LOOPBACK) != 0) continue;
        if (address != nullptr) *address = ip.sin_addr.s_addr;
        found = 1;
        break;
    }
    close(fd);
    return found;
}

// Walks the list from its end, so the last interface that is not loopback wins. It need not be up,
// and success is 0 here, unlike in ZAZ_SocketGetLocalAddress.
int ZAZ_SocketGetMacAddress(uint8_t* address) {
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    std::vector<ifreq> entries = listInterfaces(fd, 32);
    int result = -1;
    for (size_t i = entries.size(); i-- > 0;) {
        ifreq request = entries[i];
        if (ioctl(fd, SIOCGIFFLAGS, &request) != 0 || (request.ifr_flags & IFF_LOOPBACK) != 0) continue;
        // Taken afresh from the list, because the flags query has overwritten part of the request.
        request = entries[i];
        if (ioctl(fd, SIOCGIFHWADDR, &request) != 0) continue;
        if (address != nullptr) memcpy(address, request.ifr_hwaddr.sa_data, 6);
        result = 0;
        break;
    }
    close(fd);
    return result;
}

struct protoent* ZAZ_SocketGetProtoByName(const char* name) {
    if (name == nullptr) return nullptr;
    char lower[64];
    size_t length = strlen(name);
    // The array has to hold the terminating zero too, so names of up to 63 characters are looked
    // up and longer ones count as unknown.
    if (length >= sizeof lower) return nullptr;
    // Protocol names are listed in lower case, so "TCP" is found as "tcp". The cast matters
    // because tolower is undefined for negative char values, and the loop includes the terminating
    // zero.
    for (size_t i = 0; i <= length; ++i) lower[i] = static_cast<char>(tolower(static_cast<unsigned char>(name[i])));
    // The record belongs to the library and may be overwritten by the next lookup.
    return getprotobyname(lower);
}

uint32_t ZAZ_SocketHtonl(uint32_t value) { return htonl(value); }
uint16_t ZAZ_SocketHtons(uint16_t value) { return htons(value); }
uint32_t ZAZ_SocketNtohl(uint32_t value) { return ntohl(value); }
uint16_t ZAZ_SocketNtohs(uint16_t value) { return ntohs(value); }

// Belongs to the calling thread and is meaningful just after a failure, as successful calls do not
// reset it.
int ZAZ_SocketGetLastError(void) { return errno; }
