// The relay's tests run in a namespace of their own (OwnNamespace.h). A test body starts with
// QUOLT_DNSRELAY_IN_OWN_NAMESPACE(seconds): outside, that runs the same test again in a namespace
// (or skips it, saying why, where the system refuses namespaces) and returns; inside, the test
// goes on.
#ifndef TESTS_DNSRELAY_RELAYNAMESPACE_H
#define TESTS_DNSRELAY_RELAYNAMESPACE_H

#include "tests/dnsrelay/ChildProcess.h"
#include "tests/dnsrelay/OwnNamespace.h"

#include <gtest/gtest.h>

#include <string>

namespace relayns {

// Runs the current test again in a namespace of its own (at most the seconds; setup as for
// launcher) and reports its result as this test's.
inline void runThisTestInNamespace(int seconds, const std::string& setup = "") {
    std::string reason = refusal();
    if (!reason.empty()) GTEST_SKIP() << "user and network namespaces are refused here: " << reason;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    ChildProcess child;
    ASSERT_TRUE(child.start(launcher({thisProgram(), "--gtest_filter=" + name, "--gtest_color=no"}, setup),
                            {std::string(kInside) + "=1"}))
        << child.output();
    int status = child.waitForExit(seconds);
    if (status == -1) {
        child.stop();
        FAIL() << name << " did not end within " << seconds << " s in its namespace:\n" << child.output();
    }
    if (child.output().find("[  SKIPPED ] 1 test") != std::string::npos) {
        GTEST_SKIP() << child.output();
    }
    EXPECT_EQ(std::string::npos, child.output().find("dns-relay said:")) << child.output();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                child.output().find("[  PASSED  ] 1 test.") != std::string::npos)
        << name << " in its namespace:\n" << child.output();
}

}  // namespace relayns

// The first statement of a test that runs in a namespace of its own (above).
#define QUOLT_DNSRELAY_IN_OWN_NAMESPACE(seconds)             \
    do {                                                     \
        if (!relayns::inside()) {                            \
            relayns::runThisTestInNamespace(seconds);        \
            return;                                          \
        }                                                    \
    } while (0)

// The same with more set-up of the namespace (launcher's setup).
#define QUOLT_IN_OWN_NETWORK_NAMESPACE(seconds, setup)       \
    do {                                                     \
        if (!relayns::inside()) {                            \
            relayns::runThisTestInNamespace(seconds, setup); \
            return;                                          \
        }                                                    \
    } while (0)

#endif
