// The relay's behaviour towards its clients, query by query, against the scripted upstream on
// 127.0.0.2 (and a second one on 127.0.0.3 where the resolver file chooses between them). Where
// the upstream holds a query, the relay runs on a clock that stands still, so that its entry
// cannot expire meanwhile.
#include "tests/dnsrelay/DnsMessage.h"
#include "tests/dnsrelay/RelayNamespace.h"
#include "tests/dnsrelay/RelayPeers.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

using namespace relaypeers;

// A client repeating a query that is still out (same id, address and port) does not send it on
// again; the one answer reaches it.
TEST(DnsRelayCases, RepeatedQueryGoesUpstreamOnce) {
    QUOLT_DNSRELAY_IN_OWN_NAMESPACE(120);
    RelayOnFakeClock peers;
    ASSERT_EQ("", peers.start());
    Client client, marker;
    std::string query = dns::query(7, "hold-r.test", dns::kA);
    ASSERT_TRUE(client.send(query));
    ASSERT_TRUE(client.send(query));
    // The relay takes queries in the order they came: once the later one is answered, the repeat
    // has been dealt with.
    ASSERT_TRUE(marker.send(dns::query(8, "mark.test", dns::kA)));
    EXPECT_EQ("192.0.2.2", dns::firstAnswer(marker.receive()));
    EXPECT_EQ(1u, peers.upstream.queriesFor("hold-r.test")) << peers.upstream.process().output();

    ASSERT_TRUE(peers.upstream.release("hold-r.test"));
    std::string reply = client.receive();
    EXPECT_EQ(7, dns::idOf(reply));
    EXPECT_EQ("192.0.2.2", dns::firstAnswer(reply));
}

// Two clients that happen to use the same id while both queries are out each get their own
// answer, under their own id; the name server sees two different ids.
TEST(DnsRelayCases, TwoClientsWithOneIdGetTheirOwnAnswers) {
    QUOLT_DNSRELAY_IN_OWN_NAMESPACE(120);
    RelayOnFakeClock peers;
    ASSERT_EQ("", peers.start());
    Client first, second;
    ASSERT_TRUE(first.send(dns::query(0x1234, "hold-a.test", dns::kTxt)));
    ASSERT_TRUE(second.send(dns::query(0x1234, "hold-b.test", dns::kTxt)));
    ASSERT_TRUE(peers.upstream.waitForQueries("hold-a.test", 1));
    ASSERT_TRUE(peers.upstream.waitForQueries("hold-b.test", 1));
    ASSERT_TRUE(peers.upstream.release("hold-a.test"));
    ASSERT_TRUE(peers.upstream.release("hold-b.test"));

    std::string toFirst = first.receive();
    std::string toSecond = second.receive();
    EXPECT_EQ(0x1234, dns::idOf(toFirst));
    EXPECT_EQ("two hold-a.test", dns::firstAnswer(toFirst));
    EXPECT_EQ(0x1234, dns::idOf(toSecond));
    EXPECT_EQ("two hold-b.test", dns::firstAnswer(toSecond));

    std::set<std::string> ids;
    const std::string& log = peers.upstream.process().output();
    std::regex line("query id=([0-9]+) name=hold-[ab]\\.test ");
    for (std::sregex_iterator at(log.begin(), log.end(), line), end; at != end; ++at) ids.insert((*at)[1]);
    EXPECT_EQ(2u, ids.size()) << log;
}

// A datagram of two bytes is no query and is dropped; longer ones, up to the largest a UDP
// datagram can be, pass whole both ways (the scripted server echoes echo.* queries back).
TEST(DnsRelayCases, ShortDatagramIsDroppedAndLongOnesPassWhole) {
    QUOLT_DNSRELAY_IN_OWN_NAMESPACE(120);
    RelayToScriptedUpstream peers;
    ASSERT_EQ("", peers.start());
    Client client;
    ASSERT_TRUE(client.send(std::string("\x12\x34", 2)));
    for (size_t size : {600u, 4000u, 65000u}) {
        SCOPED_TRACE(size);
        std::string query = dns::query(static_cast<uint16_t>(size), "echo.test", dns::kA, size);
        ASSERT_EQ(size, query.size());
        ASSERT_TRUE(client.send(query));
        std::string reply = client.receive();
        ASSERT_EQ(size, reply.size());
        EXPECT_EQ(size, dns::idOf(reply));
        EXPECT_EQ(static_cast<char>(query[2] | 0x80), reply[2]);
        EXPECT_EQ(query.substr(3), reply.substr(3));
        EXPECT_EQ(1u, peers.upstream.process().count("length=" + std::to_string(size) + " "));
    }
    // The two bytes came before the first echo query on the same socket: had they gone on, the
    // server would have logged them first.
    EXPECT_EQ(0u, peers.upstream.process().count("datagram length=2\n")) << peers.upstream.process().output();
}

// Which name server a resolver file names: the first "nameserver" line, after any blanks, whose
// address reads and is not the relay's own (127.0.0.1, or 0.0.0.0, this host); comments and the word elsewhere in a line do not
// count. The relay is started on each file and asked which server answers.
TEST(DnsRelayCases, ResolverFileLines) {
    QUOLT_DNSRELAY_IN_OWN_NAMESPACE(180);
    ScriptedUpstream two, three;
    ASSERT_TRUE(two.start("127.0.0.2", "two", "192.0.2.2")) << two.process().output();
    ASSERT_TRUE(three.start("127.0.0.3", "three", "192.0.2.3")) << three.process().output();
    std::string longComments;
    for (int i = 0; i < 10; ++i) longComments += "# " + std::string(60, '-') + "\n";
    const struct {
        std::string file;
        const char* answeredBy;
    } cases[] = {
        {"nameserver 127.0.0.1\nnameserver 127.0.0.2\n", "two"},
        {"nameserver 0.0.0.0\nnameserver 127.0.0.3\n", "three"},
        {"# nameserver 127.0.0.3\nnameserver 127.0.0.2\n", "two"},
        {"; nameserver 127.0.0.3\nnameserver 127.0.0.2\n", "two"},
        {"search nameserver 127.0.0.3\nnameserver 127.0.0.2\n", "two"},
        {"nameserver no.such.address\nnameserver 127.0.0.3\n", "three"},
        {"nameserver 127.0.0.2 # the router\nnameserver 127.0.0.3\n", "two"},
        {"domain home\n \tnameserver\t127.0.0.3", "three"},
        {"nameserver 127.0.0.3\r\nnameserver 127.0.0.2\r\n", "three"},
        {longComments + "nameserver 127.0.0.3\n", "three"},
    };
    uint16_t id = 1;
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.file);
        ASSERT_TRUE(writeResolver(entry.file));
        Relay relay;
        ASSERT_TRUE(relay.start()) << relay.process().output();
        Client client;
        ASSERT_TRUE(client.send(dns::query(id++, "which.test", dns::kTxt)));
        EXPECT_EQ(std::string(entry.answeredBy) + " which.test", dns::firstAnswer(client.receive()));
        relay.stop();
    }
}
