// The running receiver on the UK capture alone: the simulated broadcast carries
// uk-dvbt-bbcnews-mheg-hbbtv.ts in a loop on one multiplex (506 MHz), the PC profiles are in the
// root folder, and after a scan the capture's service (4352, BBC NEWS) is found by its handle.
#ifndef TESTS_RECEIVER_ENDTOEND_UKCAPTUREONAIR_H
#define TESTS_RECEIVER_ENDTOEND_UKCAPTUREONAIR_H

#include "tests/receiver/ReceiverProcess.h"
#include "tests/support/TestRootFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <regex>
#include <string>
#include <thread>

namespace ukcapture {

// The capture service's handle once the service list ("DUMPSL") holds it; empty when it does not
// within four minutes.
inline std::string listedHandle(ReceiverProcess& receiver) {
    static const std::regex listed(R"((\d+): -?\d+\. 'BBC NEWS' - sid\(1100\))");
    std::smatch m;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    while (std::chrono::steady_clock::now() < deadline) {
        size_t from = receiver.mark();
        receiver.type("DUMPSL\n");
        if (receiver.waitFor("'BBC NEWS'", 5, from)) {
            std::string tail = receiver.seen().substr(from);
            if (std::regex_search(tail, m, listed)) return m[1];
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));
    }
    return std::string();
}

}  // namespace ukcapture

class UkCaptureOnAirTest : public ::testing::Test {
protected:
    // The trace levels the test reads, as QUOLT_TRACE_LEVELS takes them.
    explicit UkCaptureOnAirTest(const char* traceLevels) : m_traceLevels(traceLevels) {}

    void SetUp() override {
        root = testRootFolder();
        std::string source = QUOLT_SOURCE_DIR;
        const char* path = getenv("PATH");
        m_path = path ? path : "";
        setenv("PATH", (source + "/platform/tools/bin:" + m_path).c_str(), 1);
        run("mkdir -p '" + root + "/broadcast' && cp '" + std::string(QUOLT_FIXTURES_DIR) +
            "/streams/uk-dvbt-bbcnews-mheg-hbbtv.ts' '" + root + "/broadcast/'");
        run("printf 'lock-delay-ms 0\\nT 506000 bandwidth=8 constellation=64qam coderate=2/3 guard=1/32 fft=8k "
            "bitrate=4000000 file=uk-dvbt-bbcnews-mheg-hbbtv.ts\\n' > '" + root + "/broadcast/headend.txt'");
        std::string profiles = root + "/root/rootfs_rarely_rw/hw_sw_profile";
        run("mkdir -p '" + profiles + "' && cp '" + std::string(QUOLT_PC_PROFILE_IMAGES) + "/hwprofile.bin' '" +
            std::string(QUOLT_PC_PROFILE_IMAGES) + "/swprofile.bin' '" + profiles + "/'");
        run("QUOLT_ROOT='" + root + "' quolt-box prepare > /dev/null");
        setenv("QUOLT_TRACE_LEVELS", m_traceLevels, 1);
    }
    void TearDown() override {
        unsetenv("QUOLT_TRACE_LEVELS");
        setenv("PATH", m_path.c_str(), 1);
    }
    void run(const std::string& command) { ASSERT_EQ(0, system(command.c_str())) << command; }

    // Scans and returns the capture service's handle once the service list holds it (empty when
    // it never does). A selection waits for the end of the scan.
    std::string scanForTheCaptureService(ReceiverProcess& receiver) {
        receiver.type("SCAN\n");
        if (!receiver.waitForReplyOtherThan("rt_gtlcs", "0", 300)) return std::string();
        return ukcapture::listedHandle(receiver);
    }

    std::string root;

private:
    const char* m_traceLevels;
    std::string m_path;
};

#endif
