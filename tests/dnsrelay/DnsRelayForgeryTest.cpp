// Replies forged by another sender do not reach the client: a dnslib sender on 127.0.0.3 port 53,
// and another on the name server's own address but not its port 53, spray a false answer with
// every one of the 65,536 ids at the port of dig's query while it is out; dig gets the true
// answer. And replies forged with the name server's own address and port (a raw socket) that get
// the port and id of each of 100 queries right but not its question, or that guess the id, poison
// none of them.
#include "tests/dnsrelay/RelayNamespace.h"
#include "tests/dnsrelay/RelayPeers.h"

#include <gtest/gtest.h>

#include "tests/dnsrelay/DnsMessage.h"

#include <cstring>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

using namespace relaypeers;

TEST(DnsRelayForgery, SprayedRepliesDoNotReachTheClient) {
    QUOLT_DNSRELAY_IN_OWN_NAMESPACE(180);
    // On a clock that stands still, so that the query's entry outlives the spray however long
    // the relay takes to read it.
    RelayOnFakeClock peers;
    ASSERT_EQ("", peers.start());

    ChildProcess dig;
    ASSERT_TRUE(dig.start({"/usr/bin/dig", "@127.0.0.1", "hold-forged.test", "A", "+nocookie", "+tries=1", "+time=90",
                           "+short"}));
    // The server holds its answer while the forgers spray.
    ASSERT_TRUE(peers.upstream.waitForQueries("hold-forged.test", 1));
    std::vector<unsigned> ports = relayQueryPorts();
    ASSERT_EQ(1u, ports.size());
    for (const char* from : {"127.0.0.3 53", "127.0.0.2 5353"}) {
        SCOPED_TRACE(from);
        std::string address(from, strchr(from, ' ')), port(strchr(from, ' ') + 1);
        ChildProcess forger;
        ASSERT_TRUE(forger.start({"/usr/bin/python3", "-u", std::string(QUOLT_DNSRELAY_PEERS) + "/forger.py", address,
                                  port, "hold-forged.test", "203.0.113.66", std::to_string(ports[0])}));
        int status = forger.waitForExit(60);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << forger.output();
        EXPECT_NE(std::string::npos, forger.output().find("sprayed 65536")) << forger.output();
    }
    // Every forged datagram the kernel kept for the relay has been read before the true answer
    // comes.
    ASSERT_TRUE(waitUntil([] { return waitingForTheRelaysQueries() == 0; }, 60));
    ASSERT_TRUE(peers.upstream.release("hold-forged.test"));

    int status = dig.waitForExit(120);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << dig.output();
    EXPECT_EQ("192.0.2.2\n", dig.output());
}

TEST(DnsRelayForgery, RepliesForgedFromTheServersAddressPoisonNoneOfAHundredQueries) {
    QUOLT_DNSRELAY_IN_OWN_NAMESPACE(300);
    RelayOnFakeClock peers;
    ASSERT_EQ("", peers.start());
    const int kQueries = 100;
    std::vector<std::unique_ptr<Client>> clients;
    for (int n = 0; n < kQueries; ++n) {
        clients.emplace_back(new Client);
        ASSERT_TRUE(clients.back()->send(dns::query(static_cast<uint16_t>(n + 1), "hold-p" + std::to_string(n) + ".test", dns::kA)));
    }
    for (int n = 0; n < kQueries; ++n) ASSERT_TRUE(peers.upstream.waitForQueries("hold-p" + std::to_string(n) + ".test", 1));

    // The id and source port each query reached the server with, as the server logged them.
    std::string targets = root() + "/forgeries.txt";
    {
        std::ofstream out(targets);
        const std::string& log = peers.upstream.process().output();
        std::regex line("query id=([0-9]+) name=(hold-p[0-9]+)\\.test type=A length=[0-9]+ port=([0-9]+)");
        int seen = 0;
        for (std::sregex_iterator at(log.begin(), log.end(), line), end; at != end; ++at, ++seen) {
            std::string id = (*at)[1], name = (*at)[2], port = (*at)[3];
            const std::string server = "127.0.0.2 53 " + port + " " + id + " ";
            out << "one " << server << name << ".tesx A IN\n"      // another name
                << "one " << server << name << ".test AAAA IN\n"   // another type
                << "one " << server << name << ".test A CH\n"      // another class
                << "one 127.0.0.2 5353 " << port << " " << id << " " << name << ".test A IN\n"  // another port
                << "one 127.0.0.3 53 " << port << " " << id << " " << name << ".test A IN\n";   // another address
            if (seen == 0) out << "spray 127.0.0.2 53 " << port << " " << name << ".test " << id << "\n";
        }
        EXPECT_EQ(kQueries, seen) << log;
        // Where the relay's queries went out from before they had ports of their own.
        out << "spray 127.0.0.2 53 3063 hold-p1.test\n";
    }
    ChildProcess spoofer;
    ASSERT_TRUE(spoofer.start({"/usr/bin/python3", "-u", std::string(QUOLT_DNSRELAY_PEERS) + "/spoofer.py", targets, "203.0.113.66"}));
    int status = spoofer.waitForExit(120);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << spoofer.output();
    EXPECT_NE(std::string::npos, spoofer.output().find("sent " + std::to_string(kQueries * 5 + 65535 + 65536))) << spoofer.output();
    ASSERT_TRUE(waitUntil([] { return waitingForTheRelaysQueries() == 0; }, 60));

    for (int n = 0; n < kQueries; ++n) ASSERT_TRUE(peers.upstream.release("hold-p" + std::to_string(n) + ".test"));
    int poisoned = 0, answered = 0;
    for (int n = 0; n < kQueries; ++n) {
        std::string reply = clients[n]->receive();
        answered += dns::firstAnswer(reply) == "192.0.2.2" && dns::idOf(reply) == n + 1 ? 1 : 0;
        poisoned += dns::firstAnswer(reply) == "203.0.113.66" ? 1 : 0;
    }
    EXPECT_EQ(0, poisoned);
    EXPECT_EQ(kQueries, answered);
}
