// dig asking the relay gets, byte for byte, what dig asking the name server itself gets (the
// query id aside): A, AAAA, MX, and a TXT record of 3,000 bytes in an EDNS reply of 4,096, through
// dnsmasq and through the scripted dnslib server.
#include "tests/dnsrelay/RelayNamespace.h"
#include "tests/dnsrelay/RelayPeers.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

using namespace relaypeers;

namespace {

// dig's whole account of one answer, less what differs between two asks of the same server:
// the query id, the time taken, the server asked and when.
std::string dig(const std::string& server, const std::string& name, const std::string& type) {
    ChildProcess dig;
    if (!dig.start({"/usr/bin/dig", "@" + server, name, type, "+nocookie", "+bufsize=4096", "+tries=1", "+time=20",
                    "+nocmd"})) {
        return dig.output();
    }
    dig.waitForExit(60);
    std::istringstream lines(dig.output());
    std::string line, kept;
    while (std::getline(lines, line)) {
        if (line.rfind(";; Query time:", 0) == 0 || line.rfind(";; SERVER:", 0) == 0 || line.rfind(";; WHEN:", 0) == 0) {
            continue;
        }
        kept += std::regex_replace(line, std::regex("id: [0-9]+"), "id: -") + "\n";
    }
    return kept;
}

void expectSameAnswers() {
    const struct {
        const char* name;
        const char* type;
        std::string answer;  // what the answer section holds
    } asks[] = {
        {"h.test", "A", "192.0.2.5"},
        {"h.test", "AAAA", "2001:db8::5"},
        {"h.test", "MX", "10 mail.h.test."},
        {"big.test", "TXT", std::string(250, 'x')},
    };
    for (const auto& ask : asks) {
        std::string straight = dig("127.0.0.2", ask.name, ask.type);
        std::string relayed = dig("127.0.0.1", ask.name, ask.type);
        EXPECT_NE(std::string::npos, straight.find("status: NOERROR")) << straight;
        EXPECT_NE(std::string::npos, straight.find(ask.answer)) << straight;
        EXPECT_EQ(straight, relayed) << ask.name << " " << ask.type;
    }
    // The TXT answer is far longer than 512 bytes.
    std::smatch size;
    std::string big = dig("127.0.0.1", "big.test", "TXT");
    ASSERT_TRUE(std::regex_search(big, size, std::regex("MSG SIZE  rcvd: ([0-9]+)"))) << big;
    EXPECT_GT(std::stoi(size[1]), 3000);
}

}  // namespace

TEST(DnsRelayAnswers, DigThroughTheRelayAnswersAsDnsmasqDoes) {
    QUOLT_DNSRELAY_IN_OWN_NAMESPACE(180);
    Dnsmasq upstream;
    ASSERT_TRUE(upstream.start("127.0.0.2")) << upstream.process().output();
    ASSERT_TRUE(writeResolver("nameserver 127.0.0.2\n"));
    Relay relay;
    ASSERT_TRUE(relay.start()) << relay.process().output();
    expectSameAnswers();
}

TEST(DnsRelayAnswers, DigThroughTheRelayAnswersAsTheDnslibServerDoes) {
    QUOLT_DNSRELAY_IN_OWN_NAMESPACE(180);
    RelayToScriptedUpstream peers;
    ASSERT_EQ("", peers.start());
    expectSameAnswers();
}
