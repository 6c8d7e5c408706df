// Two hundred clients at once, all with the same query id: each gets its own answer and none
// another's (peers/clients.py, bounded to 10 s). One client's flood of queries the server never
// answers leaves room for another client.
#include "tests/dnsrelay/RelayNamespace.h"
#include "tests/dnsrelay/RelayPeers.h"

#include "tests/dnsrelay/DnsMessage.h"

#include <gtest/gtest.h>

#include <string>

using namespace relaypeers;

TEST(DnsRelayLoad, TwoHundredClientsAtOnceGetTheirOwnAnswers) {
    QUOLT_DNSRELAY_IN_OWN_NAMESPACE(120);
    RelayToScriptedUpstream peers;
    ASSERT_EQ("", peers.start());

    ChildProcess clients;
    ASSERT_TRUE(clients.start({"/usr/bin/python3", "-u", std::string(QUOLT_DNSRELAY_PEERS) + "/clients.py", "200", "10"}));
    int status = clients.waitForExit(60);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << clients.output();
    EXPECT_NE(std::string::npos, clients.output().find("answered 200 of 200 wrong 0 ")) << clients.output();
    RecordProperty("clients", clients.output());
}

TEST(DnsRelayLoad, OneClientsFloodLeavesAnotherAnswered) {
    QUOLT_DNSRELAY_IN_OWN_NAMESPACE(120);
    // On a clock that stands still: the flood's entries cannot expire while the test runs.
    RelayOnFakeClock peers;
    ASSERT_EQ("", peers.start());
    Client flooder, other;
    for (int n = 1; n <= 300; ++n) ASSERT_TRUE(flooder.send(dns::query(static_cast<uint16_t>(n), "hold-flood.test", dns::kA)));
    ASSERT_TRUE(Relay::drained());
    // The name server's socket holds less than the flood it is sent: what it cannot hold is lost
    // on the way, as on a real network, and the other client's query would be too while the server
    // (a slow script on a loaded machine) still reads the flood. It goes once the server has read
    // all that reached it.
    ASSERT_TRUE(waitUntil([] { return waitingIn("127.0.0.2", 53) == 0; }, 30));
    ASSERT_TRUE(other.send(dns::query(7, "other.test", dns::kA)));
    std::string reply = other.receive();
    EXPECT_EQ(7, dns::idOf(reply));
    EXPECT_EQ("192.0.2.2", dns::firstAnswer(reply));
}
