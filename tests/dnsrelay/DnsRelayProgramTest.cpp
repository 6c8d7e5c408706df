// The relay as a program: what it links, what it does when its port is taken, and that it
// allocates no memory while it relays.
#include "tests/dnsrelay/DnsMessage.h"
#include "tests/dnsrelay/RelayNamespace.h"
#include "tests/dnsrelay/RelayPeers.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <regex>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

using namespace relaypeers;

namespace {

// The shared libraries a program needs, as readelf lists them.
std::vector<std::string> neededLibraries(const std::string& program) {
    ChildProcess readelf;
    std::vector<std::string> needed;
    if (!readelf.start({"/usr/bin/readelf", "-d", program})) return needed;
    readelf.waitForExit(60);
    const std::string& output = readelf.output();
    std::regex line("\\(NEEDED\\)\\s+Shared library: \\[([^\\]]+)\\]");
    for (std::sregex_iterator at(output.begin(), output.end(), line), end; at != end; ++at) needed.push_back((*at)[1]);
    return needed;
}

// The allocation count the preloaded counter keeps in the file.
unsigned long allocations(const std::string& file) {
    int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) return 0;
    unsigned long count = 0;
    if (pread(descriptor, &count, sizeof count, 0) != static_cast<ssize_t>(sizeof count)) count = 0;
    close(descriptor);
    return count;
}

}  // namespace

// The relay links the C library and nothing else (in the sanitizer builds, their run-times too).
TEST(DnsRelayProgram, LinksOnlyTheCLibrary) {
    std::vector<std::string> needed = neededLibraries(QUOLT_DNS_RELAY_PROGRAM);
    ASSERT_FALSE(needed.empty());
    for (const std::string& library : needed) {
        EXPECT_TRUE(library == "libc.so.6" || std::regex_match(library, std::regex("lib(a|ub|t)san\\.so.*")))
            << library;
    }
}

// A second relay finds port 53 taken and ends at once with status 0; the first goes on.
TEST(DnsRelayProgram, SecondRelayEndsWhenThePortIsTaken) {
    QUOLT_DNSRELAY_IN_OWN_NAMESPACE(120);
    ASSERT_TRUE(writeResolver(""));
    Relay first;
    ASSERT_TRUE(first.start()) << first.process().output();
    ChildProcess second;
    ASSERT_TRUE(second.start({QUOLT_DNS_RELAY_PROGRAM}));
    int status = second.waitForExit(60);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << second.output();
    EXPECT_TRUE(first.process().running());
}

// Once started the relay allocates nothing: not for a query, a reply or a read of the resolver
// file (its table and buffer are fixed at start).
TEST(DnsRelayProgram, AllocatesNothingWhileRelaying) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers bring their own allocator; the count runs in the normal build";
#endif
    QUOLT_DNSRELAY_IN_OWN_NAMESPACE(120);
    const std::string counts = root() + "/allocations";
    const std::vector<std::string> counted = {std::string("LD_PRELOAD=") + QUOLT_ALLOC_COUNTER,
                                              "QUOLT_ALLOC_COUNT_FILE=" + counts};
    // The counter counts: python allocates as it starts.
    {
        ChildProcess python;
        ASSERT_TRUE(python.start({"/usr/bin/python3", "-c", "pass"}, counted));
        python.waitForExit(60);
        ASSERT_GT(allocations(counts), 0u);
        unlink(counts.c_str());
    }

    RelayToScriptedUpstream peers;
    ASSERT_EQ("", peers.start(counted));
    Client client;
    ASSERT_TRUE(client.send(dns::query(1, "first.test", dns::kA)));
    ASSERT_EQ("192.0.2.2", dns::firstAnswer(client.receive()));
    const unsigned long started = allocations(counts);

    ResolverReads reads;
    for (int i = 0; i < 200; ++i) {
        if (i == 100) {
            reads.arm();
            ASSERT_TRUE(writeResolver("nameserver 127.0.0.2\n"));
            ASSERT_TRUE(reads.read());
        }
        uint16_t id = static_cast<uint16_t>(i + 2);
        ASSERT_TRUE(client.send(dns::query(id, "q" + std::to_string(i) + ".test", dns::kA)));
        ASSERT_EQ(id, dns::idOf(client.receive()));
    }
    EXPECT_EQ(started, allocations(counts));
}
