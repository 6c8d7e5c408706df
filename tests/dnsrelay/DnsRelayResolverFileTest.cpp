// The relay follows the resolver file while it runs: it reads it at start and every 5 s, creates
// it empty when it is missing, and pauses while the file names no usable server.
#include "tests/dnsrelay/DnsMessage.h"
#include "tests/dnsrelay/RelayNamespace.h"
#include "tests/dnsrelay/RelayPeers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <sys/stat.h>

using namespace relaypeers;

// The file rewritten to name another server: the relay's next read of it (one every 5 s) turns
// the relaying there.
TEST(DnsRelayResolverFile, RewrittenFileIsFollowed) {
    QUOLT_DNSRELAY_IN_OWN_NAMESPACE(120);
    ScriptedUpstream two, three;
    ASSERT_TRUE(two.start("127.0.0.2", "two", "192.0.2.2")) << two.process().output();
    ASSERT_TRUE(three.start("127.0.0.3", "three", "192.0.2.3")) << three.process().output();
    ASSERT_TRUE(writeResolver("nameserver 127.0.0.2\n"));
    Relay relay;
    ASSERT_TRUE(relay.start()) << relay.process().output();
    Client client;
    ASSERT_TRUE(client.send(dns::query(1, "which.test", dns::kTxt)));
    EXPECT_EQ("two which.test", dns::firstAnswer(client.receive()));

    ResolverReads reads;
    reads.arm();
    auto written = std::chrono::steady_clock::now();
    ASSERT_TRUE(writeResolver("nameserver 127.0.0.3\n"));
    ASSERT_TRUE(reads.read());
    auto followed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - written);
    RecordProperty("followed_after_ms", static_cast<int>(followed.count()));
    ASSERT_TRUE(client.send(dns::query(2, "which.test", dns::kTxt)));
    EXPECT_EQ("three which.test", dns::firstAnswer(client.receive()));
}

// A file naming only 127.0.0.1, the relay itself, leaves no server: queries wait in the relay's
// socket and go out once the file names a server again.
TEST(DnsRelayResolverFile, LoopbackOnlyPausesRelaying) {
    QUOLT_DNSRELAY_IN_OWN_NAMESPACE(120);
    RelayToScriptedUpstream peers;
    ASSERT_EQ("", peers.start());

    ResolverReads reads;
    reads.arm();
    ASSERT_TRUE(writeResolver("nameserver 127.0.0.1\n"));
    ASSERT_TRUE(reads.read());
    Client client;
    ASSERT_TRUE(client.send(dns::query(3, "paused.test", dns::kA)));

    reads.arm();
    ASSERT_TRUE(writeResolver("nameserver 127.0.0.2\n"));
    ASSERT_TRUE(reads.read());
    std::string reply = client.receive();
    EXPECT_EQ(3, dns::idOf(reply));
    EXPECT_EQ("192.0.2.2", dns::firstAnswer(reply));
    EXPECT_EQ(1u, peers.upstream.queriesFor("paused.test"));
    EXPECT_TRUE(peers.relay.process().running());
}

// Without a resolver file the relay makes an empty one and relays once one names a server.
TEST(DnsRelayResolverFile, MissingFileIsCreatedEmpty) {
    QUOLT_DNSRELAY_IN_OWN_NAMESPACE(120);
    ScriptedUpstream two;
    ASSERT_TRUE(two.start("127.0.0.2", "two", "192.0.2.2")) << two.process().output();
    ResolverReads reads;
    reads.arm();
    Relay relay;
    ASSERT_TRUE(relay.start()) << relay.process().output();
    ASSERT_TRUE(reads.read());
    struct stat made = {};
    ASSERT_EQ(0, stat(resolverFile().c_str(), &made));
    EXPECT_TRUE(S_ISREG(made.st_mode));
    EXPECT_EQ(0, made.st_size);

    reads.arm();
    ASSERT_TRUE(writeResolver("nameserver 127.0.0.2\n"));
    ASSERT_TRUE(reads.read());
    Client client;
    ASSERT_TRUE(client.send(dns::query(4, "after.test", dns::kA)));
    EXPECT_EQ("192.0.2.2", dns::firstAnswer(client.receive()));
}
