// The add-on's carousel hooks over the HBB_DVB DSM-CC family, with a DSM-CC engine double whose
// completions the test drives and a broadcast client double naming the current channel.
#include "tests/hbb_src/FakeHbbObjects.h"

#include "daved/DavedAddOnHooks.h"
#include "daved/DavedDsmccHandler.h"
#include "hbb_src/HbbDvbGlobals.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

namespace davedhandlertest {

// Drives the dsmcc_* hooks against a handler whose engine and broadcast client are doubles, so the
// test decides when a file's data arrive. A request goes from dsmcc_get_file through the installed
// handler to the engine double: a path in `cached` answers 0 at once, while one in `later` answers
// 2 and waits for engine.files.complete, which leads to an event at the listener. The address of
// an int serves as the file handle and comes back as the event's data. The listener locks because
// one test completes files from a second thread.
class RecordingListener : public AnyDavedDSMCCFileStatusListener {
public:
    std::mutex mutex;
    std::vector<std::pair<int, void*>> events;
    bool fileStatusChangedEvent(int event, void* data) override {
        std::lock_guard<std::mutex> lock(mutex);
        events.emplace_back(event, data);
        return true;
    }
    size_t count() {
        std::lock_guard<std::mutex> lock(mutex);
        return events.size();
    }
};

class DavedDsmccHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The same three numbers, in hex, open the addresses the tests ask for: "233a.1044.1100".
        // An address naming a different number in any of these places is refused.
        client.channels[3] = {0x233A, 0x1044, 0x1100};
        client.current = 3;
        ASSERT_TRUE(hbb::InitialiseChannelInfo(&client));
        ASSERT_TRUE(hbb::InitialiseDsmccInterface(&engine));
        ASSERT_TRUE(handler.initialise());
        ASSERT_TRUE(handler.registerDSMCCFileStatusListener(&listener));
        // One registration is held at a time; even the same listener is turned down the second
        // time.
        EXPECT_FALSE(handler.registerDSMCCFileStatusListener(&listener));
        InitialiseDavedDsmccHandler(&handler);
        engine.files.cached["/index.html"] = bytes("<html>hello</html>");
        engine.files.later["/boot_state.flg"] = bytes("12345678901234567890123456");
        engine.files.later["/broken.js"] = {};
    }
    void TearDown() override {
        // The hooks are free functions that reach the handler through what was installed here, so
        // they are detached before the globals go and before the fixture's handler is destroyed.
        // The test without a handler also relies on this.
        InitialiseDavedDsmccHandler(nullptr);
        hbb::DeinitialiseAll();
    }
    static std::vector<unsigned char> bytes(const std::string& text) { return {text.begin(), text.end()}; }
    // Everything dsmcc_read gives until length 0; "!" when a read fails.
    static std::string readAll(void* handle) {
        std::string all;
        // The bound keeps a hook that never answers length 0 from hanging the test; such a file
        // ends in "?".
        for (int reads = 0; reads < 10; ++reads) {
            void* data = nullptr;
            // Starts at -1 so that a length the hook left unset is not taken for the end of the
            // file.
            int length = -1;
            if (dsmcc_read(handle, &data, &length) != 0) return all + "!";
            if (length == 0) return all;
            all.append(static_cast<char*>(data), size_t(length));
            // Each block read belongs to the caller and is released with free, not delete.
            std::free(data);
        }
        return all + "?";
    }
    // The hook takes a non-const path, and string literals are passed here, so this holds only
    // while the hook does not write into it.
    int getFile(const char* path, void* handle) { return dsmcc_get_file(const_cast<char*>(path), handle); }

    hbbfake::FakeBroadcastClient client;
    hbbfake::FakeDsmccEngine engine;
    RecordingListener listener;
    // Declared last, so it is destroyed before the listener and the doubles it was set up with.
    DavedDsmccHandler handler;
    int addOn[8] = {};
};

TEST_F(DavedDsmccHandlerTest, ACachedFileIsAvailableAtOnceReadWholeAndNeverReported) {
    EXPECT_EQ(0, getFile("233a.1044.1100.65/index.html", &addOn[0]));
    EXPECT_EQ("<html>hello</html>", readAll(&addOn[0]));
    EXPECT_EQ(0, dsmcc_close_file(&addOn[0]));
    EXPECT_EQ(0u, listener.count());
    EXPECT_EQ(1u, engine.files.closes);
    EXPECT_EQ(0u, handler.openRequests());
    // Mounted by component tag on the current channel, for the HbbTV client.
    ASSERT_EQ(1u, engine.mounts.size());
    EXPECT_EQ(DsmccCarouselSelectionOptions::kComponentTag, engine.mounts[0].selection);
    // The last part of the address is read as hex: ".65" is tag 0x65, which is 101.
    EXPECT_EQ(0x65, engine.mounts[0].value);
    EXPECT_EQ(2, engine.mounts[0].client);
    EXPECT_EQ(0x1100, engine.mounts[0].service.serviceId);
    EXPECT_EQ(-1, engine.mounts[0].service.networkId);
}

TEST_F(DavedDsmccHandlerTest, AFileStillOnItsWayAnswers2AndIsReportedOnceWithEvent5) {
    EXPECT_EQ(2, getFile("233a.1044.1100.65/boot_state.flg", &addOn[1]));
    // A read before the data have arrived fails at once instead of waiting, so the result is "!"
    // with no text before it.
    EXPECT_EQ("!", readAll(&addOn[1]));
    ASSERT_TRUE(engine.files.complete("/boot_state.flg", true));
    ASSERT_EQ(1u, listener.count());
    EXPECT_EQ(5, listener.events[0].first);
    EXPECT_EQ(&addOn[1], listener.events[0].second);
    EXPECT_EQ(0, dsmcc_get_mime_type(&addOn[1], nullptr));
    // Only the length is compared: 26 bytes, as many as the digits set up for this file.
    EXPECT_EQ(std::string(26, '\0').size(), readAll(&addOn[1]).size());
    EXPECT_EQ(0, dsmcc_close_file(&addOn[1]));
    EXPECT_EQ(1u, listener.count());
}

TEST_F(DavedDsmccHandlerTest, AFileTheCarouselCannotGiveIsAnErrorOnceItsAnswerArrives) {
    EXPECT_EQ(2, getFile("233a.1044.1100.65/broken.js", &addOn[2]));
    ASSERT_TRUE(engine.files.complete("/broken.js", false));
    // A failed answer is reported like a good one; the event says that the wait is over, and the
    // state has to be asked for.
    EXPECT_EQ(1u, listener.count());
    EXPECT_EQ(DavedDsmccHandler::kError, handler.isFileAvailable(&addOn[2]));
    EXPECT_EQ("!", readAll(&addOn[2]));
    EXPECT_EQ(0, dsmcc_close_file(&addOn[2]));
}

TEST_F(DavedDsmccHandlerTest, ClosingBeforeTheDataArriveCancelsTheRequestAndNothingIsReportedAfter) {
    EXPECT_EQ(2, getFile("233a.1044.1100.65/boot_state.flg", &addOn[3]));
    EXPECT_EQ(0, dsmcc_close_file(&addOn[3]));
    EXPECT_EQ(-1, handler.findRequest(&addOn[3]));
    EXPECT_EQ(1u, engine.files.closes);
    // False because no request waits for this path any longer.
    EXPECT_FALSE(engine.files.complete("/boot_state.flg", true));
    EXPECT_EQ(0u, listener.count());
    // The freed slot is used again.
    EXPECT_EQ(0, getFile("233a.1044.1100.65/index.html", &addOn[4]));
    // Index 0 was the slot of the request closed above.
    EXPECT_EQ(0, handler.findRequest(&addOn[4]));
}

TEST_F(DavedDsmccHandlerTest, AddressesAreRefusedOrMountedAsTheyName) {
    struct Case {
        const char* path;
        int status;
        int mounts;     // mounts asked for
        int selection;  // of the last mount
        int value;
    };
    // A plain last part is a component tag, and the hex after "$" a carousel id, so "1&2$1c"
    // mounts id 0x1C. "data=current" uses the carousel in use and asks for no mount, while
    // "data=default" and an absent last part mount any, with value -1. A missing file fails only
    // after its mount; the other refusals come before one.
    const Case cases[] = {
        {"233a.1044.1100.65/index.html", 0, 1, DsmccCarouselSelectionOptions::kComponentTag, 0x65},
        {"233a..1100.65/index.html", 0, 1, DsmccCarouselSelectionOptions::kComponentTag, 0x65},
        {"233a.1044.1100.1&2$1c/index.html", 0, 1, DsmccCarouselSelectionOptions::kCarouselId, 0x1C},
        {"233a.1044.1100.data=current/index.html", 0, 0, 0, 0},
        {"233a.1044.1100.data=default/index.html", 0, 1, DsmccCarouselSelectionOptions::kAny, -1},
        {"233a.1044.1100/index.html", 0, 1, DsmccCarouselSelectionOptions::kAny, -1},
        {"233a.1044.1100.data=none/index.html", 1, 0, 0, 0},
        {"233a.1044/index.html", 0, 0, 0, 0},  // no service: the carousel in use
        {"'hbb.example'/index.html", 1, 0, 0, 0},
        {"233a.1044.1101.65/index.html", 1, 0, 0, 0},  // another service
        {"233b.1044.1100.65/index.html", 1, 0, 0, 0},
        {"233a.1045.1100.65/index.html", 1, 0, 0, 0},
        {"233a.1044.1100.65/missing.html", 1, 1, DsmccCarouselSelectionOptions::kComponentTag, 0x65},
        {"233a.1044.1100.65//x", 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that the count covers this address alone.
        engine.mounts.clear();
        EXPECT_EQ(c.status, getFile(c.path, &addOn[5])) << c.path;
        ASSERT_EQ(size_t(c.mounts), engine.mounts.size()) << c.path;
        if (c.mounts > 0) {
            EXPECT_EQ(c.selection, engine.mounts.back().selection) << c.path;
            EXPECT_EQ(c.value, engine.mounts.back().value) << c.path;
        }
        dsmcc_close_file(&addOn[5]);
    }
    EXPECT_EQ(0u, handler.openRequests());
    engine.mountResult = false;
    EXPECT_EQ(1, getFile("233a.1044.1100.65/index.html", &addOn[5]));
    client.current = 9;  // no such channel: nothing to mount on
    // Set back to true so that the next failure can come only from the missing channel.
    engine.mountResult = true;
    EXPECT_EQ(1, getFile("233a.1044.1100.65/index.html", &addOn[5]));
}

TEST_F(DavedDsmccHandlerTest, TheTableGrowsPastItsFirstSixteenSlotsAndKeepsEachIndex) {
    // Sized up front because the handles are the addresses of the elements, which would move if
    // the vector grew.
    std::vector<int> handles(40);
    for (size_t i = 0; i < handles.size(); ++i) {
        ASSERT_EQ(0, getFile("233a.1044.1100.65/index.html", &handles[i]));
        ASSERT_EQ(int(i), handler.findRequest(&handles[i]));
    }
    dsmcc_close_file(&handles[3]);
    // Closing slot 3 leaves a gap and does not shift later requests down, so index 39 still finds
    // its own.
    EXPECT_EQ(int(39), handler.findRequest(&handles[39]));
    // Handle 3 is closed a second time here; its status is not checked, and the count must still
    // come to 0.
    for (size_t i = 0; i < handles.size(); ++i) dsmcc_close_file(&handles[i]);
    EXPECT_EQ(0u, handler.openRequests());
}

TEST_F(DavedDsmccHandlerTest, ArrivalsOnTheEngineThreadAndClosesOnTheCommandThreadDoNotCross) {
    // Each round: a file is asked for, and its data arrive on another thread while the add-on
    // closes it; an event comes only for a file still open when its data arrived.
    for (int round = 0; round < 200; ++round) {
        ASSERT_EQ(2, getFile("233a.1044.1100.65/boot_state.flg", &addOn[6]));
        // The result is ignored, since the close may win and leave nothing to complete.
        std::thread engineThread([&] { engine.files.complete("/boot_state.flg", true); });
        // Yielding on odd rounds varies which thread gets there first.
        if (round % 2) std::this_thread::yield();
        dsmcc_close_file(&addOn[6]);
        // Joined before the next round, which uses the same handle and path again.
        engineThread.join();
    }
    EXPECT_EQ(0u, handler.openRequests());
    // One event at most for each of the 200 rounds; no lower bound holds, as the close may win
    // each time.
    EXPECT_LE(listener.count(), 200u);
}

TEST(DavedAddOnHooksTest, WithoutAHandlerTheFileHooksAnswerErrorAndTheOthersTheirFixedValues) {
    int handle = 0;
    void* data = nullptr;
    // Starts at 7 so that the 0 expected below shows that the failing read sets the length itself.
    int length = 7;
    char path[] = "233a.1044.1100.65/index.html";
    EXPECT_EQ(1, dsmcc_get_file(path, &handle));
    EXPECT_EQ(1, dsmcc_read(&handle, &data, &length));
    EXPECT_EQ(0, length);
    EXPECT_EQ(1, dsmcc_close_file(&handle));
    EXPECT_EQ(0, dsmcc_clear_cache());
    EXPECT_EQ(1, dsmcc_stream_event_subscribe("dvb://1.2.3", "e", nullptr));
    EXPECT_EQ(1, dsmcc_same_carousel("a", "b"));
    EXPECT_EQ(2047, hbbtv_keyset_get_supported_values());
    EXPECT_EQ(0, hbbtv_ait_invalidate());
}

}  // namespace davedhandlertest
