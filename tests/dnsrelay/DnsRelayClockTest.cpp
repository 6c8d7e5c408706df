// The lifetime of the relay's entries, on a clock that stands still until the test moves it
// (libfaketime): an entry lives until the time of day differs from its last use by more than 15
// seconds, either way; a full table drops new queries until then.
#include "tests/dnsrelay/DnsMessage.h"
#include "tests/dnsrelay/RelayNamespace.h"
#include "tests/dnsrelay/RelayPeers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace relaypeers;

// The clock jumping 20 s forward, then 20 s back, frees every entry: a client's repeat of a query
// still out goes to the server again each time. A reply that comes after such a jump finds no
// entry and is dropped: the client's next answer is the one to its next query.
TEST(DnsRelayClock, ClockJumpFreesEveryEntry) {
    QUOLT_DNSRELAY_IN_OWN_NAMESPACE(120);
    RelayOnFakeClock peers;
    ASSERT_EQ("", peers.start());
    const std::vector<std::string> names = {"hold-1.test", "hold-2.test", "hold-3.test"};
    std::vector<std::unique_ptr<Client>> clients;
    for (size_t i = 0; i < names.size(); ++i) {
        clients.emplace_back(new Client);
        ASSERT_TRUE(clients[i]->send(dns::query(static_cast<uint16_t>(i + 1), names[i], dns::kA)));
        ASSERT_TRUE(peers.upstream.waitForQueries(names[i], 1));
    }
    size_t copies = 1;
    for (const char* time : {"2030-01-01 00:00:20", "2030-01-01 00:00:00"}) {
        SCOPED_TRACE(time);
        ASSERT_TRUE(peers.clock.set(time));
        ++copies;
        for (size_t i = 0; i < names.size(); ++i) {
            ASSERT_TRUE(clients[i]->send(dns::query(static_cast<uint16_t>(i + 1), names[i], dns::kA)));
            EXPECT_TRUE(peers.upstream.waitForQueries(names[i], copies)) << peers.upstream.process().output();
        }
    }

    Client late;
    ASSERT_TRUE(late.send(dns::query(40, "hold-late.test", dns::kA)));
    ASSERT_TRUE(peers.upstream.waitForQueries("hold-late.test", 1));
    ASSERT_TRUE(peers.clock.set("2030-01-01 00:00:16"));
    ASSERT_TRUE(peers.upstream.release("hold-late.test"));
    // The late reply left the server before the answer to the next query: passed on, it would
    // arrive first.
    ASSERT_TRUE(late.send(dns::query(41, "after.test", dns::kA)));
    std::string reply = late.receive();
    EXPECT_EQ(41, dns::idOf(reply));
    EXPECT_EQ("after.test", dns::questionName(reply));
}

// A table full of queries still out drops a new one; once the clock has moved on more than 15 s
// the entries are free and the client's next try is answered. The dropped query never reached
// the server. (Sixteen clients fill the table: one client holds no more than 32 entries.)
TEST(DnsRelayClock, FullTableDropsNewQueriesUntilEntriesExpire) {
    QUOLT_DNSRELAY_IN_OWN_NAMESPACE(180);
    RelayOnFakeClock peers;
    ASSERT_EQ("", peers.start());
    const int kTable = 256;
    const int kBatch = 16;  // a few at a time, so that no socket on the way overflows
    Client fillers[kTable / kBatch];
    for (int i = 0; i < kTable; ++i) {
        Client& filler = fillers[i / kBatch];
        ASSERT_TRUE(filler.send(dns::query(static_cast<uint16_t>(i + 1), "hold-" + std::to_string(i) + ".test", dns::kA)));
        if ((i + 1) % kBatch == 0) {
            ASSERT_TRUE(peers.upstream.waitForQueries("hold-" + std::to_string(i) + ".test", 1));
        }
    }
    ASSERT_TRUE(peers.upstream.process().waitUntil(
        [&](const std::string&) { return peers.upstream.process().count(" name=hold-") >= kTable; }, 30));

    Client late;
    ASSERT_TRUE(late.send(dns::query(1000, "late.test", dns::kA)));
    // Taken from the socket while the table is full: dropped.
    ASSERT_TRUE(Relay::drained());

    ASSERT_TRUE(peers.clock.set("2030-01-01 00:00:16"));
    ASSERT_TRUE(late.send(dns::query(1001, "late.test", dns::kA)));
    std::string reply = late.receive();
    EXPECT_EQ(1001, dns::idOf(reply));
    EXPECT_EQ("192.0.2.2", dns::firstAnswer(reply));
    EXPECT_EQ(1u, peers.upstream.queriesFor("late.test")) << peers.upstream.process().output();
}

// A query the relay could not send on (the resolver file names the broadcast address, which a
// socket may not send to) holds no entry: the client's next try, once a usable server is known,
// goes out at once instead of waiting for the entry to expire.
TEST(DnsRelayClock, QueryThatCouldNotBeSentGoesOutOnTheClientsNextTry) {
    QUOLT_DNSRELAY_IN_OWN_NAMESPACE(120);
    RelayOnFakeClock peers;
    ASSERT_EQ("", peers.start("nameserver 255.255.255.255\n"));
    Client client;
    std::string query = dns::query(9, "retry.test", dns::kA);
    ASSERT_TRUE(client.send(query));
    ASSERT_TRUE(Relay::drained());

    ResolverReads reads;
    reads.arm();
    ASSERT_TRUE(writeResolver("nameserver 127.0.0.2\n"));
    ASSERT_TRUE(reads.read());
    ASSERT_TRUE(client.send(query));
    std::string reply = client.receive();
    EXPECT_EQ(9, dns::idOf(reply));
    EXPECT_EQ("192.0.2.2", dns::firstAnswer(reply));
}

// An entry is freed as soon as its reply has passed: on a clock that stands still, far more
// queries than the table holds are answered one after another.
TEST(DnsRelayClock, AnsweredEntriesAreFreedAtOnce) {
    QUOLT_DNSRELAY_IN_OWN_NAMESPACE(120);
    RelayOnFakeClock peers;
    ASSERT_EQ("", peers.start());
    Client client;
    for (int i = 0; i < 3 * 256; ++i) {
        uint16_t id = static_cast<uint16_t>(i + 1);
        ASSERT_TRUE(client.send(dns::query(id, "q" + std::to_string(i) + ".test", dns::kA)));
        std::string reply = client.receive();
        ASSERT_EQ(id, dns::idOf(reply)) << i;
        ASSERT_EQ("192.0.2.2", dns::firstAnswer(reply)) << i;
    }
}
