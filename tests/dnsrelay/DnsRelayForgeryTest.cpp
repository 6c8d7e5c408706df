// Replies forged by another sender on the network do not reach the client: a dnslib sender on
// 127.0.0.3 port 53, and another on the name server's own address but not its port 53, spray a
// false answer with every one of the 65,536 ids at the relay's port 3063 while dig's query is out;
// dig gets the true answer.
#include "tests/dnsrelay/RelayNamespace.h"
#include "tests/dnsrelay/RelayPeers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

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
    for (const char* from : {"127.0.0.3 53", "127.0.0.2 5353"}) {
        SCOPED_TRACE(from);
        std::string address(from, strchr(from, ' ')), port(strchr(from, ' ') + 1);
        ChildProcess forger;
        ASSERT_TRUE(forger.start({"/usr/bin/python3", "-u", std::string(QUOLT_DNSRELAY_PEERS) + "/forger.py", address,
                                  port, "hold-forged.test", "203.0.113.66"}));
        int status = forger.waitForExit(60);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << forger.output();
        EXPECT_NE(std::string::npos, forger.output().find("sprayed 65536")) << forger.output();
    }
    // Every forged datagram the kernel kept for the relay has been read before the true answer
    // comes.
    ASSERT_TRUE(waitUntil([] { return waitingIn("0.0.0.0", 3063) == 0; }, 60));
    ASSERT_TRUE(peers.upstream.release("hold-forged.test"));

    int status = dig.waitForExit(120);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << dig.output();
    EXPECT_EQ("192.0.2.2\n", dig.output());
}
