// Two hundred clients at once, all with the same query id: each gets its own answer and none
// another's (peers/clients.py, bounded to 10 s).
#include "tests/dnsrelay/RelayNamespace.h"
#include "tests/dnsrelay/RelayPeers.h"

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
