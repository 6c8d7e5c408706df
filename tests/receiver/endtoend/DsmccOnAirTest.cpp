// The DSM-CC engine in the running receiver: the simulated broadcast carries the UK capture in a
// loop on one multiplex; after a scan, selecting its service (4352, BBC NEWS) makes the engine
// find the MHEG boot application "/a" in the service's carousel and post it, with the service's
// handle, to the MHEG engine, which resolves it and traces the launch it cannot make yet. The test-tool command "DSMCC dump" then
// writes the carousel's tree into the root folder's "dsmcc/" folder, which equals the tree the
// developers' reader (tools/dsmcc-extract.py) extracts from the same capture: every file of a
// complete module with its bytes, nothing of an incomplete one, the same folders.
#include "tests/receiver/endtoend/UkCaptureOnAir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>

namespace dsmcconairtest {

class DsmccOnAir : public UkCaptureOnAirTest {
protected:
    DsmccOnAir() : UkCaptureOnAirTest("dsmcc/mheg_interface=4,mheg_event=3") {}
};

TEST_F(DsmccOnAir, SelectingTheCaptureServicePostsItsBootApplication) {
    ReceiverProcess receiver(root);
    ASSERT_TRUE(receiver.started());
    ReceiverOutputOnFailure dump{receiver};
    ASSERT_TRUE(receiver.waitFor("slx/startup: start-up complete\n", 60, 0)) << receiver.seen();
    std::string handle = scanForTheCaptureService(receiver);
    ASSERT_FALSE(handle.empty()) << receiver.seen();
    size_t from = receiver.mark();
    // By its handle: without channel numbers the capture's service is numbered from the free range.
    receiver.type("SERVICE " + handle + "\n");
    // The MHEG engine takes the boot application, resolves its reference under the UK profile on
    // the default service and launches it from the carousel.
    EXPECT_TRUE(receiver.waitFor("mheg_event: auto-boot DSM://a on default service index " + handle + "\n", 120, from))
        << receiver.seen().substr(from);
    EXPECT_TRUE(receiver.waitFor("mheg_application: DSM://a started: ", 60, from)) << receiver.seen().substr(from);
    // The test query of the data service PID: the carousel that carries the boot application.
    EXPECT_TRUE(receiver.waitForReply("rt_gdspid", std::to_string(0x1C21), 60));

    // Two loops of the capture after the boot file, as the reader reads it once whole.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    from = receiver.mark();
    receiver.type("DSMCC ls /\n");
    EXPECT_TRUE(receiver.waitFor("DSMCC ls /: a\n", 60, from)) << receiver.seen().substr(from);
    // Most objects bound in the carousel's directories lie in modules the capture cuts short,
    // which never complete: each batch of the dump waits its whole time for them. A short wait
    // keeps the dump quick; the complete modules are cached since the boot file came and answer
    // at once, and should the machine be slow to gather one, the dump is made again until every
    // file the reader finds is there.
    bool whole = false;
    for (int attempt = 0; attempt < 10 && !whole; ++attempt) {
        from = receiver.mark();
        receiver.type("DSMCC dump 2\n");
        ASSERT_TRUE(receiver.waitFor(" other objects into ", 600, from)) << receiver.seen().substr(from);
        EXPECT_NE(std::string::npos, receiver.seen().find("DSMCC dump: ", from));
        whole = receiver.seen().find(" 455 files, ", from) != std::string::npos;
    }
    EXPECT_TRUE(whole) << receiver.seen().substr(from);
    run("/usr/bin/python3 '" + std::string(QUOLT_SOURCE_DIR) + "/tools/dsmcc-extract.py' --manifest /dev/null --files '" +
        root + "/reader' '" + root + "/broadcast/uk-dvbt-bbcnews-mheg-hbbtv.ts' 0x1C21");
    run("diff -r '" + root + "/reader' '" + root + "/dsmcc'");
    EXPECT_EQ(23207, std::filesystem::file_size(root + "/dsmcc/a"));
    receiver.type("STANDBY\n");
    EXPECT_EQ(0, receiver.waitForExit());
}

}  // namespace dsmcconairtest
