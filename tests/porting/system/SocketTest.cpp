// The socket wrappers over loopback: stream and datagram exchanges, the would-block answer -2,
// the option map, waiting on descriptor lists, host lookups into the caller's buffer and the
// small conversions.
#include "porting/system/zaz_socket.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <netdb.h>
#include <string>
#include <sys/socket.h>
#include <vector>

namespace {

// Takes the port in host order and stores it in network order; the address text is converted to
// network order already. Port 0 leaves the choice of a free port to the system when binding.
ZAZ_SocketAddress loopback(uint16_t port) {
    ZAZ_SocketAddress address;
    memset(&address, 0, sizeof address);
    address.family = 0xBEEF;  // ignored: IPv4 is used
    address.port = ZAZ_SocketHtons(port);
    address.address = ZAZ_SocketInetAddr("127.0.0.1");
    return address;
}

// Finds the port the system chose after a bind to port 0, in host order, ready to be passed to
// loopback(). The length goes in as 0 and comes back as 16, so it serves as an output only.
uint16_t boundPort(int socket) {
    ZAZ_SocketAddress local;
    int length = 0;
    EXPECT_EQ(0, ZAZ_SocketGetSockName(socket, &local, &length));
    EXPECT_EQ(16, length);
    EXPECT_EQ(AF_INET, local.family);
    return ZAZ_SocketNtohs(local.port);
}

// The request reads a 32-bit value through the pointer: 1 switches blocking off, 0 switches it on
// again.
int setNonBlocking(int socket, bool on) {
    int32_t value = on ? 1 : 0;
    return ZAZ_SocketIoctl(socket, ZAZ_SOCKET_FIONBIO, &value);
}

// A connected pair over loopback: for a stream the client's connection and the accepted one,
// for datagrams two sockets connected to each other.
struct SocketPair {
    // A negative number means not open, and the destructor passes over it.
    int client = -1;
    int server = -1;
    int listener = -1;

    // Runs also when a failed ASSERT leaves a test early. A test that closes one of the sockets
    // itself must set the member to -1, or the number is closed twice and may by then belong to
    // another descriptor.
    ~SocketPair() {
        for (int socket : {client, server, listener}) {
            if (socket >= 0) ZAZ_SocketCloseSocket(socket);
        }
    }
};

// ASSERT macros need a function returning void, and a failure leaves only this function. Callers
// therefore test HasFatalFailure() before they use the pair.
void makePair(int type, SocketPair& pair) {
    int first = ZAZ_SocketSocket(2, type, 0);
    ASSERT_GE(first, 0);
    ZAZ_SocketAddress any = loopback(0);
    // Binding to port 0 keeps test runs from colliding on a fixed port; the number is read back
    // for the other side to connect to.
    ASSERT_EQ(0, ZAZ_SocketBind(first, &any, 16));
    uint16_t port = boundPort(first);
    pair.client = ZAZ_SocketSocket(2, type, 0);
    ASSERT_GE(pair.client, 0);
    ZAZ_SocketAddress to = loopback(port);
    // The first socket has two roles: for a stream it only listens and accept creates the server's
    // end, for datagrams it is the server's end itself.
    if (type == ZAZ_SOCKET_STREAM) {
        pair.listener = first;
        ASSERT_EQ(0, ZAZ_SocketListen(first, 1000));  // listens with 128
        // The kernel completes the handshake from the listen queue, so connecting returns before
        // accept is called and one thread can play both sides.
        ASSERT_EQ(0, ZAZ_SocketConnect(pair.client, &to, 16));
        ZAZ_SocketAddress peer;
        int length = 0;
        pair.server = ZAZ_SocketAccept(first, &peer, &length);
        ASSERT_GE(pair.server, 0);
        EXPECT_EQ(16, length);
        EXPECT_EQ(ZAZ_SocketInetAddr("127.0.0.1"), peer.address);
    } else {
        pair.server = first;
        // The client is bound explicitly so that it has a port for the server to connect back to.
        // With both ends connected, either can send without naming an address.
        ASSERT_EQ(0, ZAZ_SocketBind(pair.client, &any, 16));
        ASSERT_EQ(0, ZAZ_SocketConnect(pair.client, &to, 16));
        ZAZ_SocketAddress back = loopback(boundPort(pair.client));
        ASSERT_EQ(0, ZAZ_SocketConnect(pair.server, &back, 16));
    }
}

// One parameter set of the exchange test: the type in the porting layer's numbering, and the
// system's type that the created socket must turn out to have.
struct ExchangeCase {
    const char* name;
    int type;
    int systemType;
};

class SocketExchangeTest : public ::testing::TestWithParam<ExchangeCase> {};

// Data both ways, peeking, the sender's address, the waiting count and -2 on an empty socket.
TEST_P(SocketExchangeTest, ExchangesOverLoopback) {
    const ExchangeCase& c = GetParam();
    SocketPair pair;
    makePair(c.type, pair);
    if (HasFatalFailure()) return;

    int systemType = 0;
    socklen_t size = sizeof systemType;
    // Asks the system directly instead of through the wrapper, so an error in the wrappers' own
    // numbering could not hide a wrong socket type.
    ASSERT_EQ(0, getsockopt(pair.client, SOL_SOCKET, SO_TYPE, &systemType, &size));
    EXPECT_EQ(c.systemType, systemType);

    // On a blocking socket the receives below would wait for ever, as nothing has been sent yet.
    ASSERT_EQ(0, setNonBlocking(pair.server, true));
    char buffer[64] = {};
    EXPECT_EQ(ZAZ_SOCKET_WOULD_BLOCK, ZAZ_SocketRecv(pair.server, buffer, sizeof buffer, 0));
    EXPECT_EQ(ZAZ_SOCKET_WOULD_BLOCK, ZAZ_SocketRecvFrom(pair.server, buffer, sizeof buffer, 0, nullptr, nullptr));
    // Starts at -1, so the 0 checked below must have been written by the call.
    int waiting = -1;
    EXPECT_EQ(0, ZAZ_SocketAvailable(pair.server, &waiting));
    EXPECT_EQ(0, waiting);

    // Flag bits other than peek and no-route are dropped.
    EXPECT_EQ(5, ZAZ_SocketSend(pair.client, "hello", 5, 0x7F00 | ZAZ_SOCKET_MSG_DONTROUTE));
    // Waits until the data has arrived, with an answer of 1 for ready; the byte count that follows
    // would otherwise depend on timing.
    EXPECT_EQ(1, ZAZ_SocketTimeout(pair.server, 5000));
    EXPECT_EQ(0, ZAZ_SocketAvailable(pair.server, &waiting));
    EXPECT_EQ(5, waiting);
    // Peeking leaves the five bytes queued, so the next receive gets the same text again.
    EXPECT_EQ(5, ZAZ_SocketRecv(pair.server, buffer, sizeof buffer, ZAZ_SOCKET_MSG_PEEK | 0x100));
    EXPECT_EQ("hello", std::string(buffer, 5));
    ZAZ_SocketAddress from;
    int fromLength = 0;
    // Cleared so that the peeked bytes still in the buffer cannot pass for the second receive.
    memset(buffer, 0, sizeof buffer);
    EXPECT_EQ(5, ZAZ_SocketRecvFrom(pair.server, buffer, sizeof buffer, 0, &from, &fromLength));
    EXPECT_EQ("hello", std::string(buffer, 5));
    if (c.type != ZAZ_SOCKET_STREAM) {
        // A connection's bytes come without a sender address; a datagram's with it.
        EXPECT_EQ(16, fromLength);
        EXPECT_EQ(ZAZ_SocketInetAddr("127.0.0.1"), from.address);
        EXPECT_EQ(AF_INET, from.family);
    }
    // Empty again: the peek took nothing and the one real receive took all of it.
    EXPECT_EQ(ZAZ_SOCKET_WOULD_BLOCK, ZAZ_SocketRecv(pair.server, buffer, sizeof buffer, 0));

    // The answer goes to the connected peer when no address is given.
    EXPECT_EQ(3, ZAZ_SocketSendTo(pair.server, "ack", 3, 0, nullptr));
    EXPECT_EQ(3, ZAZ_SocketRecv(pair.client, buffer, sizeof buffer, 0));
    EXPECT_EQ("ack", std::string(buffer, 3));

    ZAZ_SocketAddress peer;
    int peerLength = 0;
    ASSERT_EQ(0, ZAZ_SocketGetPeerName(pair.client, &peer, &peerLength));
    EXPECT_EQ(16, peerLength);
    EXPECT_EQ(ZAZ_SocketInetAddr("127.0.0.1"), peer.address);
}

INSTANTIATE_TEST_SUITE_P(Loopback, SocketExchangeTest,
                         ::testing::Values(ExchangeCase{"Tcp", ZAZ_SOCKET_STREAM, SOCK_STREAM},
                                           ExchangeCase{"Udp", ZAZ_SOCKET_DGRAM, SOCK_DGRAM}),
                         [](const ::testing::TestParamInfo<ExchangeCase>& info) { return info.param.name; });

TEST(SocketTest, AnyTypeButStreamGivesADatagramSocket) {
    for (int type : {0, 2, 3, 7, -1}) {
        // Protocol 6 is TCP, which the system refuses for a datagram socket. That a socket comes
        // back for each type shows the number is not simply passed on.
        int socket = ZAZ_SocketSocket(2, type, 6);
        ASSERT_GE(socket, 0);
        int systemType = 0;
        socklen_t size = sizeof systemType;
        ASSERT_EQ(0, getsockopt(socket, SOL_SOCKET, SO_TYPE, &systemType, &size));
        EXPECT_EQ(SOCK_DGRAM, systemType) << "type " << type;
        ZAZ_SocketCloseSocket(socket);
    }
}

TEST(SocketTest, UdpSendToAnAddressReachesIt) {
    int receiver = ZAZ_SocketSocket(2, ZAZ_SOCKET_DGRAM, 17);
    int sender = ZAZ_SocketSocket(2, ZAZ_SOCKET_DGRAM, 17);
    ZAZ_SocketAddress any = loopback(0);
    // A length of 0 is accepted here where other tests pass 16, so the bind does not depend on it.
    ASSERT_EQ(0, ZAZ_SocketBind(receiver, &any, 0));
    ZAZ_SocketAddress to = loopback(boundPort(receiver));
    // The sender was never bound; the system gives it a port on this first send. Its port can be
    // compared with the one received only afterwards.
    EXPECT_EQ(4, ZAZ_SocketSendTo(sender, "ping", 4, 0, &to));
    char buffer[16];
    ZAZ_SocketAddress from;
    int length = 0;
    EXPECT_EQ(4, ZAZ_SocketRecvFrom(receiver, buffer, sizeof buffer, 0, &from, &length));
    EXPECT_EQ(boundPort(sender), ZAZ_SocketNtohs(from.port));
    ZAZ_SocketCloseSocket(receiver);
    ZAZ_SocketCloseSocket(sender);
}

// Accept, connect and send answer -2 where the call would block.
TEST(SocketTest, NonBlockingCallsAnswerWouldBlock) {
    int listener = ZAZ_SocketSocket(2, ZAZ_SOCKET_STREAM, 0);
    ZAZ_SocketAddress any = loopback(0);
    ASSERT_EQ(0, ZAZ_SocketBind(listener, &any, 16));
    ASSERT_EQ(0, ZAZ_SocketListen(listener, 4));
    ASSERT_EQ(0, setNonBlocking(listener, true));
    // No client has connected yet. The address and length may be null when the caller does not
    // want the peer.
    EXPECT_EQ(ZAZ_SOCKET_WOULD_BLOCK, ZAZ_SocketAccept(listener, nullptr, nullptr));

    int client = ZAZ_SocketSocket(2, ZAZ_SOCKET_STREAM, 0);
    // Must come before the connect, which would otherwise wait for the handshake.
    ASSERT_EQ(0, setNonBlocking(client, true));
    ZAZ_SocketAddress to = loopback(boundPort(listener));
    // The connection has been started, not refused: -2 here means it is still under way.
    EXPECT_EQ(ZAZ_SOCKET_WOULD_BLOCK, ZAZ_SocketConnect(client, &to, 16));
    int writable[] = {client};
    // A socket becomes writable when the attempt ends, whether it worked or not, so the pending
    // error is read next; 0 means connected.
    ASSERT_EQ(1, ZAZ_SocketSelect(nullptr, 0, writable, 1, nullptr, 0, 5000));
    int pending = -1, length = 4;
    EXPECT_EQ(0, ZAZ_SocketGetSockOpt(client, ZAZ_SOCKET_LEVEL_SOCKET, ZAZ_SOCKET_SO_ERROR, &pending, &length));
    EXPECT_EQ(0, pending);

    int server = -1;
    // Any negative answer keeps the loop going. After -2 it waits briefly for a connection, so it
    // neither spins nor gives up on the first empty queue.
    for (int i = 0; i < 500 && server < 0; ++i) {
        server = ZAZ_SocketAccept(listener, nullptr, nullptr);
        if (server == ZAZ_SOCKET_WOULD_BLOCK) ZAZ_SocketTimeout(listener, 10);
    }
    ASSERT_GE(server, 0);

    // Nobody reads: the send buffers fill and the send answers -2.
    int32_t small = 4096;
    // A smaller send buffer fills sooner, which shortens the loop below.
    ZAZ_SocketSetSockOpt(client, ZAZ_SOCKET_LEVEL_SOCKET, ZAZ_SOCKET_SO_SNDBUF, &small, 4);
    std::vector<char> block(65536, 'x');
    int result = 0;
    // Full and partial sends both carry on; only -2 ends the loop as wanted, while -1 fails the
    // test at once. The limit of 10000 rounds keeps it finite if the buffers never fill.
    for (int i = 0; i < 10000 && result != ZAZ_SOCKET_WOULD_BLOCK; ++i) {
        result = ZAZ_SocketSend(client, block.data(), static_cast<int>(block.size()), 0);
        ASSERT_NE(-1, result);
    }
    EXPECT_EQ(ZAZ_SOCKET_WOULD_BLOCK, result);

    ZAZ_SocketCloseSocket(client);
    ZAZ_SocketCloseSocket(server);
    ZAZ_SocketCloseSocket(listener);
}

// A closed peer: receiving gives 0, sending fails with the broken-pipe error instead of ending
// the program.
TEST(SocketTest, ClosedPeerGivesEndAndBrokenPipe) {
    SocketPair pair;
    makePair(ZAZ_SOCKET_STREAM, pair);
    if (HasFatalFailure()) return;
    // 2 shuts both directions down, so the client reads the end of the stream as 0 bytes, not as
    // an error.
    ASSERT_EQ(0, ZAZ_SocketShutdown(pair.server, 2));
    char buffer[8];
    EXPECT_EQ(0, ZAZ_SocketRecv(pair.client, buffer, sizeof buffer, 0));
    ZAZ_SocketCloseSocket(pair.server);
    // Tells the pair's destructor that this end is already closed.
    pair.server = -1;
    int result = 0;
    // The first send can still succeed, because the kernel takes the bytes before it learns that
    // the other end is gone. Hence up to 100 tries until one fails.
    for (int i = 0; i < 100 && result >= 0; ++i) result = ZAZ_SocketSend(pair.client, "data", 4, 0);
    EXPECT_EQ(-1, result);
    EXPECT_EQ(EPIPE, ZAZ_SocketGetLastError());
}

// The value set and the value read back are kept apart because the layer normalises some: a flag
// set to 7 reads 1, and the multicast time-to-live 0x1207 keeps its low byte, 7.
struct OptionCase {
    const char* name;
    int type;
    int level;
    int option;
    int32_t set;
    int32_t expected;
};

// Lays two 16-bit values side by side in memory, the form in which linger takes its on flag and
// its seconds. On a little-endian machine halves(3, 25) is 3 + 25 * 65536 = 1638403, and it reads
// back as halves(1, 25) = 1638401.
int32_t halves(uint16_t first, uint16_t second) {
    uint16_t both[2] = {first, second};
    int32_t value;
    memcpy(&value, both, sizeof value);
    return value;
}

// Options set in the porting layer's numbering read back as the caller set them.
TEST(SocketTest, OptionMapRoundTrips) {
    // The buffer sizes are expected back unchanged although Linux doubles them internally: 32768
    // set would be reported by the system as 65536.
    const OptionCase cases[] = {
        {"reuse address", ZAZ_SOCKET_STREAM, ZAZ_SOCKET_LEVEL_SOCKET, ZAZ_SOCKET_SO_REUSEADDR, 7, 1},
        {"reuse address off", ZAZ_SOCKET_STREAM, ZAZ_SOCKET_LEVEL_SOCKET, ZAZ_SOCKET_SO_REUSEADDR, 0, 0},
        {"broadcast", ZAZ_SOCKET_DGRAM, ZAZ_SOCKET_LEVEL_SOCKET, ZAZ_SOCKET_SO_BROADCAST, 1, 1},
        {"linger", ZAZ_SOCKET_STREAM, ZAZ_SOCKET_LEVEL_SOCKET, ZAZ_SOCKET_SO_LINGER, halves(3, 25), halves(1, 25)},
        {"receive buffer", ZAZ_SOCKET_STREAM, ZAZ_SOCKET_LEVEL_SOCKET, ZAZ_SOCKET_SO_RCVBUF, 32768, 32768},
        {"send buffer", ZAZ_SOCKET_STREAM, ZAZ_SOCKET_LEVEL_SOCKET, ZAZ_SOCKET_SO_SNDBUF, 65536, 65536},
        {"no delay", ZAZ_SOCKET_STREAM, ZAZ_SOCKET_LEVEL_TCP, ZAZ_SOCKET_TCP_NODELAY, 5, 1},
        {"multicast ttl", ZAZ_SOCKET_DGRAM, ZAZ_SOCKET_LEVEL_IP, ZAZ_SOCKET_IP_MULTICAST_TTL, 0x1207, 7},
        {"multicast interface", ZAZ_SOCKET_DGRAM, ZAZ_SOCKET_LEVEL_IP, ZAZ_SOCKET_IP_MULTICAST_IF,
         static_cast<int32_t>(inet_addr("127.0.0.1")), static_cast<int32_t>(inet_addr("127.0.0.1"))},
    };
    for (const OptionCase& c : cases) {
        // A new socket for each row, so no option set by an earlier row can influence a later one.
        int socket = ZAZ_SocketSocket(2, c.type, 0);
        ASSERT_GE(socket, 0);
        EXPECT_EQ(0, ZAZ_SocketSetSockOpt(socket, c.level, c.option, &c.set, 4)) << c.name;
        int32_t value = -1;
        // Room for more than the value is allowed; the call lowers the length to the 4 bytes it
        // wrote.
        int length = 16;
        EXPECT_EQ(0, ZAZ_SocketGetSockOpt(socket, c.level, c.option, &value, &length)) << c.name;
        EXPECT_EQ(4, length) << c.name;
        EXPECT_EQ(c.expected, value) << c.name;
        ZAZ_SocketCloseSocket(socket);
    }
}

// Unknown levels and options, wrong lengths and options that cannot be set or queried give -1
// without reaching the system.
TEST(SocketTest, OptionMapRefusesWhatItDoesNotKnow) {
    int socket = ZAZ_SocketSocket(2, ZAZ_SOCKET_DGRAM, 0);
    int32_t value = 1;
    int length = 4;
    struct Refusal {
        const char* name;
        int level;
        int option;
        int setLength;
    };
    // Each row gives one reason for refusal. The "system numbering" row passes Linux's own
    // constants, which must not be taken for the porting layer's numbers.
    const Refusal refusals[] = {
        {"unknown level", 1, ZAZ_SOCKET_SO_REUSEADDR, 4},
        {"unknown option", ZAZ_SOCKET_LEVEL_SOCKET, 8, 4},
        {"system numbering", SOL_SOCKET, SO_REUSEADDR, 4},
        {"short length", ZAZ_SOCKET_LEVEL_SOCKET, ZAZ_SOCKET_SO_REUSEADDR, 2},
        {"long length", ZAZ_SOCKET_LEVEL_SOCKET, ZAZ_SOCKET_SO_REUSEADDR, 8},
        {"pending error", ZAZ_SOCKET_LEVEL_SOCKET, ZAZ_SOCKET_SO_ERROR, 4},
        {"membership of 4 bytes", ZAZ_SOCKET_LEVEL_IP, ZAZ_SOCKET_IP_ADD_MEMBERSHIP, 4},
    };
    for (const Refusal& r : refusals) {
        // If errno is still 0 after the refusal, no system call was made that failed.
        errno = 0;
        // Eight bytes cover the longest length in the table, so no row describes memory beyond the
        // array.
        uint8_t bytes[8] = {1};
        EXPECT_EQ(-1, ZAZ_SocketSetSockOpt(socket, r.level, r.option, bytes, r.setLength)) << r.name;
        EXPECT_EQ(0, errno) << r.name;
    }
    for (int option : {ZAZ_SOCKET_IP_ADD_MEMBERSHIP, ZAZ_SOCKET_IP_DROP_MEMBERSHIP, ZAZ_SOCKET_IP_MULTICAST_LOOP}) {
        length = 8;
        EXPECT_EQ(-1, ZAZ_SocketGetSockOpt(socket, ZAZ_SOCKET_LEVEL_IP, option, &value, &length)) << option;
    }
    // Three bytes cannot hold the 4-byte value, so the query is refused even for an option that is
    // known.
    length = 3;
    EXPECT_EQ(-1, ZAZ_SocketGetSockOpt(socket, ZAZ_SOCKET_LEVEL_SOCKET, ZAZ_SOCKET_SO_REUSEADDR, &value, &length));
    // Multicast loop can be set, although the loop above shows that it cannot be queried: the two
    // directions are refused separately.
    EXPECT_EQ(0, ZAZ_SocketSetSockOpt(socket, ZAZ_SOCKET_LEVEL_IP, ZAZ_SOCKET_IP_MULTICAST_LOOP, &value, 4));
    EXPECT_EQ(-1, ZAZ_SocketIoctl(socket, 11, &value));
    ZAZ_SocketCloseSocket(socket);
}

TEST(SocketTest, SelectMarksTheDescriptorsNotReady) {
    SocketPair a, b;
    makePair(ZAZ_SOCKET_DGRAM, a);
    makePair(ZAZ_SOCKET_DGRAM, b);
    if (HasFatalFailure()) return;

    // Nothing in the lists: a plain wait.
    auto start = std::chrono::steady_clock::now();
    // The time-out is in milliseconds. The lower bound of 90 leaves some slack against the 100
    // asked for.
    EXPECT_EQ(0, ZAZ_SocketSelect(nullptr, 0, nullptr, 0, nullptr, 0, 100));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(90));

    int readList[] = {a.server, b.server};
    // A time-out of 0 looks once and returns without waiting.
    EXPECT_EQ(0, ZAZ_SocketSelect(readList, 2, nullptr, 0, nullptr, 0, 0));
    EXPECT_EQ(a.server, readList[0]);  // a time-out leaves the lists as they were
    EXPECT_EQ(b.server, readList[1]);

    ASSERT_EQ(1, ZAZ_SocketSend(b.client, "x", 1, 0));
    // -1 waits without limit. The datagram just sent ends the wait, and only the second socket has
    // one.
    EXPECT_EQ(1, ZAZ_SocketSelect(readList, 2, nullptr, 0, nullptr, 0, -1));
    // An entry that is not ready is overwritten with -1 and the others keep their places, so a
    // list has to be filled again before the next call.
    EXPECT_EQ(-1, readList[0]);
    EXPECT_EQ(b.server, readList[1]);

    // Descriptor sets hold the numbers from 0 to the set size less one, so this is the first
    // number that does not fit.
    int tooHigh[] = {ZAZ_SOCKET_SET_SIZE};
    EXPECT_EQ(-1, ZAZ_SocketSelect(tooHigh, 1, nullptr, 0, nullptr, 0, 0));
    EXPECT_EQ(0, ZAZ_SocketTimeout(a.server, 0));
}

TEST(SocketTest, PollReportsTheReadySets) {
    SocketPair pair;
    makePair(ZAZ_SOCKET_DGRAM, pair);
    if (HasFatalFailure()) return;
    // The results start at 0x7F in two entries to show that the call clears them, also in the
    // entry that wants nothing. Its descriptor 12345 causes no error for the same reason.
    ZAZ_PollEntry entries[] = {{pair.server, ZAZ_POLL_READ, 0x7F},
                               {pair.client, ZAZ_POLL_READ | ZAZ_POLL_WRITE, 0},
                               {12345, 0, 0x7F}};  // wants nothing: not waited on
    EXPECT_EQ(1, ZAZ_SocketPoll(entries, 3, 1000));
    EXPECT_EQ(0, entries[0].revents);
    // The client asks for reading and writing, but only what is ready comes back: nothing has been
    // sent to it.
    EXPECT_EQ(ZAZ_POLL_WRITE, entries[1].revents);
    EXPECT_EQ(0, entries[2].revents);

    ASSERT_EQ(2, ZAZ_SocketSend(pair.client, "hi", 2, 0));
    // The count is now 2: the server has data to read and the client is still writable.
    EXPECT_EQ(2, ZAZ_SocketPoll(entries, 3, 1000));
    EXPECT_EQ(ZAZ_POLL_READ, entries[0].revents);
}

// Every text and pointer of the record lies in the caller's buffer; a buffer too small fails.
TEST(SocketTest, HostLookupsCopyIntoTheCallersBuffer) {
    ZAZ_HostEntry entry;
    // Filled with a letter rather than zeros, so a text copied without its terminator would not
    // compare equal by luck.
    std::vector<char> buffer(1024, 'z');
    // Starts at 5 to show that success sets it to 0.
    int error = 5;
    ASSERT_EQ(&entry, ZAZ_SocketGetHostByName("localhost", &entry, buffer.data(), 1024, &error));
    EXPECT_EQ(0, error);
    auto inside = [&](const void* p) { return p >= buffer.data() && p < buffer.data() + buffer.size(); };
    EXPECT_TRUE(inside(entry.name));
    EXPECT_STREQ("localhost", entry.name);
    EXPECT_EQ(AF_INET, entry.addressType);
    EXPECT_EQ(4, entry.addressLength);
    // The list of pointers has to lie in the buffer too, not only the addresses it points at; a
    // null pointer ends it.
    ASSERT_TRUE(inside(entry.addresses));
    ASSERT_NE(nullptr, entry.addresses[0]);
    bool loopbackFound = false;
    for (char** address = entry.addresses; *address != nullptr; ++address) {
        EXPECT_TRUE(inside(*address));
        uint32_t value;
        // Copied byte by byte, as an address inside a character buffer need not be aligned for a
        // 32-bit read.
        memcpy(&value, *address, 4);
        // The name may have several addresses, so one match among them is enough.
        loopbackFound = loopbackFound || value == inet_addr("127.0.0.1");
    }
    EXPECT_TRUE(loopbackFound);
    ASSERT_TRUE(inside(entry.aliases));
    for (char** alias = entry.aliases; *alias != nullptr; ++alias) EXPECT_TRUE(inside(*alias));

    uint32_t address = inet_addr("127.0.0.1");
    // The same buffer is used again, so pointers taken from the first answer no longer hold its
    // texts.
    ASSERT_EQ(&entry, ZAZ_SocketGetHostByAddr(&address, 4, AF_INET, &entry, buffer.data(), 1024, &error));
    EXPECT_TRUE(inside(entry.name));

    // "localhost" takes 10 of the 12 bytes with its terminator, and the 2 left cannot hold the
    // pointer lists.
    char tiny[12];
    memset(tiny, 'z', sizeof tiny);
    EXPECT_EQ(nullptr, ZAZ_SocketGetHostByName("localhost", &entry, tiny, sizeof tiny, &error));
    EXPECT_EQ(-1, error);
    EXPECT_EQ('\0', tiny[0]);

    error = 0;
    // The .invalid domain is reserved and never resolves, so this fails with or without a network.
    EXPECT_EQ(nullptr, ZAZ_SocketGetHostByName("no-such-host.invalid", &entry, buffer.data(), 1024, &error));
    EXPECT_EQ(-1, error);
    EXPECT_EQ('\0', buffer[0]);
}

TEST(SocketTest, AddressTextsAndByteOrder) {
    struct Case {
        const char* text;
        int valid;
    };
    const Case cases[] = {{"127.0.0.1", 1}, {"10.1.2.3", 1}, {"255.255.255.255", 0}, {"300.1.1.1", 0},
                          {"not an address", 0}, {"", 0}};
    for (const Case& c : cases) {
        uint32_t value = 0x5A5A5A5A;
        EXPECT_EQ(c.valid, ZAZ_SocketInetAton(c.text, &value)) << c.text;
        if (c.valid) {
            EXPECT_STREQ(c.text, ZAZ_SocketInetNtoa(value));
        }
    }
    EXPECT_EQ(0xFFFFFFFFu, ZAZ_SocketInetAddr("bad"));
    // The expected values are byte-swapped, as on a little-endian machine: 11 22 33 44 becomes 44
    // 33 22 11. Both directions do the same swap.
    EXPECT_EQ(0x44332211u, ZAZ_SocketHtonl(0x11223344u));
    EXPECT_EQ(0x2211u, ZAZ_SocketHtons(0x1122u));
    EXPECT_EQ(0x44332211u, ZAZ_SocketNtohl(0x11223344u));
    EXPECT_EQ(0x2211u, ZAZ_SocketNtohs(0x1122u));

    // Protocol names are found whatever their case; 17 and 6 are the standard numbers of UDP and
    // TCP.
    ASSERT_NE(nullptr, ZAZ_SocketGetProtoByName("UDP"));
    EXPECT_EQ(17, ZAZ_SocketGetProtoByName("UDP")->p_proto);
    EXPECT_EQ(6, ZAZ_SocketGetProtoByName("Tcp")->p_proto);
    EXPECT_EQ(nullptr, ZAZ_SocketGetProtoByName("no-such-protocol"));

    char name[256] = {};
    EXPECT_EQ(0, ZAZ_SocketGetHostName(name, sizeof name));
    EXPECT_NE('\0', name[0]);
    uint32_t local = 0;
    // A machine may have no address but loopback, so failing to find one is accepted; an address
    // that is found must not be the loopback one.
    if (ZAZ_SocketGetLocalAddress(&local) == 1) {
        EXPECT_NE(inet_addr("127.0.0.1"), local);
    }
}

}  // namespace
