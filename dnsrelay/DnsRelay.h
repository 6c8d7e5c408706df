// The DNS relay: programs on the box ask 127.0.0.1 port 53; the relay forwards each new query to
// the name server of the resolver file (port 53), from a socket of the query's own on a random
// port and under a random id, and passes the server's reply back to the program that asked. Of a
// DNS message it reads the id and the question (DnsQuestion), and it keeps no answers.
//
// One thread, no locks; every receive and send is non-blocking, and a pass waits in poll on the
// client socket and the outstanding queries' sockets for at most 100 ms. Memory is fixed once the
// object exists: the table of 256 outstanding queries, the poll list and one buffer as large as a
// UDP datagram can be. The object is meant to live in static storage (main's), so that nothing is
// allocated at all.
//
// Beyond the plain relay:
// - a reply counts only when it comes to the socket of its query, from port 53 of the server
//   the query went to, under the query's id and with its question (name, type and class); the
//   entry is freed (its socket closed) once the reply has passed, and anything else is dropped;
// - each forwarded query carries an id of the relay's own, random and held by no other entry, so
//   that two clients with the same id get their own answers; the client's id is put back in the
//   reply;
// - a query without a question the relay can read is dropped, as its reply could not be matched;
// - a client holds at most QueryTable::kPerClient outstanding queries (QueryTable);
// - the resolver file is read at start and every 5 s.
#ifndef DNSRELAY_DNSRELAY_H
#define DNSRELAY_DNSRELAY_H

#include "dnsrelay/NameServerFile.h"
#include "dnsrelay/QueryIdSource.h"
#include "dnsrelay/QueryTable.h"

#include <cstddef>
#include <cstdint>
#include <netinet/in.h>
#include <poll.h>
#include <sys/types.h>

class DnsRelay {
public:
    static constexpr uint16_t kClientPort = 53;
    static constexpr uint16_t kServerPort = 53;
    // The forwarded queries' random source ports are drawn from here up to 65535.
    static constexpr uint16_t kLowestQueryPort = 1024;
    static constexpr int kPassMs = 100;
    static constexpr int64_t kFileEveryMs = 5000;
    // The most datagrams taken from one socket in one pass, so that a flood on one side cannot
    // hold up the other; what is left wakes the next pass at once.
    static constexpr int kMostPerPass = 1024;

    enum class Start { Ready, NoSocket, NoBind };

    DnsRelay();
    ~DnsRelay();

    // Creates and binds the client socket and reads the resolver file.
    Start initialise();

    // Relays until the running flag is cleared (nothing clears it: the program runs until killed).
    void run();

    // What the relay makes of a datagram (the fuzz target calls these too):
    // whether a client's datagram is a query it forwards, and its question;
    static bool isQuery(const unsigned char* message, size_t length, DnsQuestion* question);
    // whether a datagram on an entry's socket from the sender is the reply to the entry's query.
    static bool isReplyTo(const QueryTable::Entry& entry, const sockaddr_in& sender, const unsigned char* message,
                          size_t length);

private:
    DnsRelay(const DnsRelay&) = delete;
    DnsRelay& operator=(const DnsRelay&) = delete;

    void closeSockets();
    void readNameServerFile();
    void pass();
    ssize_t receive(int socket, sockaddr_in* sender);
    void takeQueries();
    // Sends the new entry's query (the buffer's length bytes) from a socket of its own; false when
    // it could not go.
    bool forward(QueryTable::Entry* entry, size_t length);
    // Binds the socket to a random port.
    void bindRandomPort(int socket);
    void takeReplies(QueryTable::Entry* entry);

    volatile int m_running;
    int m_clientSocket;
    uint32_t m_server;  // network byte order; 0 while no usable name server is known
    int64_t m_fileReadAtMs;
    NameServerFile m_file;
    QueryIdSource m_ids;
    QueryTable m_table;
    // The poll list of a pass: the client socket, then the sockets of the entries in m_polled.
    pollfd m_polls[1 + QueryTable::kEntries];
    QueryTable::Entry* m_polled[QueryTable::kEntries];
    unsigned char m_buffer[65536];
};

#endif
