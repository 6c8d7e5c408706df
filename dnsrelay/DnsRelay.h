// The DNS relay: programs on the box ask 127.0.0.1 port 53; the relay forwards each new query from
// its port 3063 to the name server of the resolver file (port 53) and passes the server's reply
// back to the program that asked. It reads no more of a DNS message than its first two bytes, the
// query id, and keeps no answers.
//
// One thread, no locks; every receive and send is non-blocking, and a pass waits in poll on both
// sockets for at most 100 ms. Memory is fixed once the object exists: the table of 256 outstanding
// queries and one buffer as large as a UDP datagram can be. The object is meant to live in static
// storage (main's), so that nothing is allocated at all.
//
// Beyond the plain relay:
// - a reply counts only when it comes from port 53 of the server its query went to, and the entry
//   is freed once the reply has passed;
// - each forwarded query carries an id of the relay's own, random and held by no other entry, so
//   that two clients with the same id get their own answers; the client's id is put back in the
//   reply;
// - the resolver file is read at start and every 5 s.
#ifndef DNSRELAY_DNSRELAY_H
#define DNSRELAY_DNSRELAY_H

#include "dnsrelay/NameServerFile.h"
#include "dnsrelay/QueryIdSource.h"
#include "dnsrelay/QueryTable.h"

#include <cstddef>
#include <cstdint>
#include <netinet/in.h>
#include <sys/types.h>

class DnsRelay {
public:
    static constexpr uint16_t kClientPort = 53;
    static constexpr uint16_t kUpstreamPort = 3063;
    static constexpr uint16_t kServerPort = 53;
    static constexpr int kPassMs = 100;
    static constexpr int64_t kFileEveryMs = 5000;
    // The most datagrams taken from one socket in one pass, so that a flood on one side cannot
    // hold up the other; what is left wakes the next pass at once.
    static constexpr int kMostPerPass = 1024;

    enum class Start { Ready, NoSocket, NoBind };

    DnsRelay();
    ~DnsRelay();

    // Creates and binds the two sockets and reads the resolver file.
    Start initialise();

    // Relays until the running flag is cleared (nothing clears it: the program runs until killed).
    void run();

private:
    DnsRelay(const DnsRelay&) = delete;
    DnsRelay& operator=(const DnsRelay&) = delete;

    void closeSockets();
    void readNameServerFile();
    void pass();
    ssize_t receive(int socket, sockaddr_in* sender);
    void takeQueries();
    void takeReplies();

    volatile int m_running;
    int m_clientSocket;
    int m_upstreamSocket;
    uint32_t m_server;  // network byte order; 0 while no usable name server is known
    int64_t m_fileReadAtMs;
    NameServerFile m_file;
    QueryIdSource m_ids;
    QueryTable m_table;
    unsigned char m_buffer[65536];
};

#endif
