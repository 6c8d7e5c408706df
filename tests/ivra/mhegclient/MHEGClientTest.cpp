// The MHEG client over the real key press manager, arbitrator, resource access and resource
// managers, on one 720 x 576 plane that it shares with the UI's level-0 client (as the receiver's
// MHEG and UI planes are one); the engine's entry points are a table that records what the client
// asks of it. And the flat host functions of video, audio, OSD and keys, with and without the
// client installed.
#include "hal/zaze/Factory.h"
#include "ivra/IPParams.h"
#include "ivra/diru/DiruMhegAccess.h"
#include "ivra/diru/DiruOsd.h"
#include "ivra/diru/DiruVideo.h"
#include "ivra/diru/MHEGClient.h"
#include "ivra/diru/RctIconInfo.h"
#include "porting/system/zaz_remote_control.h"
#include "slx/av/AudioResourceManager.h"
#include "slx/av/KeypressManager.h"
#include "slx/av/OSDProxy.h"
#include "slx/av/OSDResourceManager.h"
#include "slx/av/ResourceAccess.h"
#include "slx/av/ResourceArbitrator.h"
#include "slx/av/VideoResourceManager.h"
#include "slx/av/ZazOsd.h"
#include "slx/selection/AnyMhegEngineEntryPoints.h"
#include "slx/selection/MhegHostCalls.h"
#include "slx/av/ApplicationDisplaySettings.h"
#include "tests/slx/av/AudioStack.h"
#include "tests/slx/av/RecordingVideo.h"
#include "tests/slx/av/ResourceTestClients.h"
#include "tests/slx/av/support/OsdPlaneSupport.h"

#include "slx/av/MHEGScalingHelper.h"
#include "tests/support/PythonPeer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace mhegclienttest {

using resourcetest::Client;
using resourcetest::RecordingVideo;

// An engine's entry points that note each call; keys are taken when `takesKeys`.
class RecordingEngine : public NotRunningMhegEngine {
public:
    // The calls are noted as short words in one shared list, so a test can check the order of a
    // suspend and a resume as well as how many there were.
    void mhegSuspend() override { calls.push_back("suspend"); }
    void mhegResume() override { calls.push_back("resume"); }
    // Keys go into their own list and not into calls, so a key never disturbs a comparison of the
    // engine's state changes. The returned flag is what the client passes on as its own answer to
    // a mapped key.
    bool mhegSendKeypress(DIRU_KeypressId key) override {
        keys.push_back(key);
        return takesKeys;
    }
    // Any number is accepted and noted, without asking isProfileSupported. A refusal seen in a
    // test, such as that of profile 7 or -1, therefore comes from the client and not from this
    // engine.
    bool selectProfile(int profile) override {
        calls.push_back("select " + std::to_string(profile));
        current = profile;
        return true;
    }
    int getProfile() override { return current; }
    // Only the engine's own numbers 0 and 6 are supported. Through the client's conversion these
    // are the middleware's 2 and 6, which is what the profile test asks about.
    int isProfileSupported(int profile) override { return profile == 0 || profile == 6 ? 1 : 0; }
    bool applicationRestart() override {
        calls.push_back("restart");
        return true;
    }
    void audioDescriptionPreferenceChanged() override { calls.push_back("ad"); }
    void subtitlePreferenceChanged() override { calls.push_back("subtitles"); }
    void videoPreferenceChanged() override { calls.push_back("video"); }
    // The IP settings test counts this word: three updates must leave exactly three of them in the
    // list.
    void icStatusChanged() override { calls.push_back("ic"); }

    // The list grows until a test clears it, so a comparison after several steps holds the words
    // of all steps since the last clear.
    std::vector<std::string> calls;
    std::vector<int> keys;
    bool takesKeys = true;
    // Keeps the last selected profile for getProfile, and starts at engine profile 0.
    int current = 0;
};

// Installs the engine for a scope.
struct InstalledEngine {
    // The entry points are one global pointer, so the engine must be declared before this object.
    // Locals are destroyed in reverse order, which clears the pointer while the engine still
    // exists. TearDown runs after that, so the client is destroyed with no test engine installed.
    explicit InstalledEngine(RecordingEngine& engine) { setMhegEngineEntryPoints(&engine); }
    ~InstalledEngine() { setMhegEngineEntryPoints(nullptr); }
};

// A fixed answer to the question of how large the output is. Listeners are not kept, so changing
// the fields announces nothing; the composed screen test sets them before it builds its client.
class Resolution : public AnyOutputResolutionMonitor {
public:
    void hdmiOutputResolutionChanged() override {}
    // The parameters have the same names as the fields, so the fields must be reached through
    // this. Both pointers are written without a check and must not be null.
    void getFullScreenOutputResolution(unsigned* width, unsigned* height) override {
        *width = this->width;
        *height = this->height;
    }
    void attachOutputResolutionMonitorListener(AnyOutputResolutionMonitorListener&) override {}
    void detachOutputResolutionMonitorListener(AnyOutputResolutionMonitorListener&) override {}

    unsigned width = 720, height = 576;
};

// Builds the resource side once for each test and leaves the client without any permission. A test
// that needs the devices calls enableAll or gives the permissions one by one.
class MhegClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The planes must be running before the OSD manager is initialised on one, and TearDown
        // stops them only after that manager is gone.
        osdplanes::start();
        ASSERT_TRUE(zazeFactory.initialise());
        ASSERT_TRUE(access.initialise());
        ASSERT_TRUE(keys.initialise());
        ASSERT_TRUE(audio.initialise(1));
        ASSERT_TRUE(videoManager.initialise(1));
        ASSERT_TRUE(videoManager.attachVideo(video));
        // Held by pointer so that TearDown can destroy it before osdplanes::stop(). A plain member
        // would live on until after TearDown.
        osd.reset(new OSDResourceManager(arbitrator, zazeFactory));
        // The one plane carries both the UI and the MHEG use, so the two clients have to compete
        // for it. With separate planes the UI could not take the plane from the client in the lock
        // test.
        ASSERT_TRUE(osd->initialise(0, osdplanes::capability(1, osdplanes::ARGB8888, 720, 576, osdplanes::UI | osdplanes::MHEG)));
        // The key press manager listens for changes of the plane's top client. This is how the
        // order in which clients are offered keys follows the holder of the plane.
        osd->setTopOsdClientListener(&keys);
        keys.registerKeypressClient(ui);
        arbitrator.registerResourceClient(ui);
        // Comes last because the client is given the addresses of the managers set up above.
        client.reset(new MHEGClient(collaborators(*osd)));
    }
    // The client's resource side, on the given plane's manager.
    MHEGClient::Collaborators collaborators(OSDResourceManager& plane) {
        // The struct holds plain pointers to the fixture's members, so a client built from it must
        // be destroyed before they are. The audio entry is not filled in here; the display aspect
        // test adds it itself.
        MHEGClient::Collaborators with;
        with.keys = &keys;
        with.arbitrator = &arbitrator;
        with.access = &access;
        with.audioManager = &audio;
        with.osdManager = &plane;
        with.videoManager = &videoManager;
        with.outputResolution = &resolution;
        return with;
    }
    void TearDown() override {
        // The flat host functions reach the client through a global pointer. It is cleared first
        // so that it never points to a destroyed client.
        DIRU_SetMhegClient(nullptr, nullptr);
        // The client and the UI's proxy both work on the OSD manager's plane, so they are released
        // before the manager, and the planes are stopped last of all.
        client.reset();
        uiOsd.reset();
        keys.deregisterKeypressClient(ui);
        arbitrator.deregisterResourceClient(ui);
        osd.reset();
        osdplanes::stop();
    }

    // Gives the three permissions together; the devices arrive with the last of them. The first
    // test gives them in another order with the same result, so the order here does not matter.
    void enableAll() {
        client->requestResources();
        client->enabledByUI();
        client->enabledByServiceSupervisor();
    }
    // The client that takes a key from the remote first.
    AnyResourceAndKeypressClient* firstKeyClient() const { return keys.stackSize() > 0 ? keys.getKeypressStackClient(0) : nullptr; }
    // Reads one pixel of the plane at index 0 by locking its surface. If the lock fails it gives
    // 0xDEADBEEF, which is not the block colour 0xFF00FF00, so a check for the drawn colour fails.
    uint32_t pixelAt(int x, int y) {
        zaze::Surface& surface = *osd->device(0)->surface();
        void* address = nullptr;
        unsigned pitch = 0;
        if (!surface.lock(address, pitch)) return 0xDEADBEEF;
        // The pitch counts bytes and x counts 32-bit pixels, so the row is found on a byte pointer
        // and cast afterwards. For (299, 149) this skips 149 * pitch bytes and then 299 pixels of
        // four bytes.
        uint32_t value = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(address) + size_t(y) * pitch)[x];
        surface.unlock(nullptr);
        return value;
    }

    // Members are built in the order in which they are declared. The factory takes this object and
    // the audio and video managers take the arbitrator, so those must stay above their users.
    ZazOsd zazOsd;
    zaze::Factory zazeFactory{zazOsd};
    ResourceArbitrator arbitrator;
    ResourceAccess access;
    KeypressManager keys;
    AudioResourceManager audio{arbitrator};
    VideoResourceManager videoManager{arbitrator};
    RecordingVideo video;
    std::unique_ptr<OSDResourceManager> osd;
    Resolution resolution;
    // Level 0 makes the UI the more important client: when both ask for the plane, the UI gets it.
    Client ui{0, "UI"};
    // Stays empty until the lock test makes the UI ask for the plane; in the other tests the UI is
    // registered but requests nothing.
    std::unique_ptr<OSDProxy> uiOsd;
    std::unique_ptr<MHEGClient> client;
};

TEST_F(MhegClientTest, TheThreePermissionsTogetherGiveTheDevicesAndTheKeysAndAnyOneTakesThemBack) {
    RecordingEngine engine;
    InstalledEngine installed(engine);
    // Two of the three are not enough.
    client->requestResources();
    // The resources are requested and the supervisor agrees, but the UI has not, so the client
    // must hold neither devices nor keys.
    client->enabledByServiceSupervisor();
    EXPECT_FALSE(client->holdsDevices());
    EXPECT_FALSE(client->isKeyClient());
    EXPECT_FALSE(client->isMhegEnabled());

    client->enabledByUI();
    EXPECT_TRUE(client->isMhegEnabled());
    EXPECT_TRUE(client->isMhegEnabledByServiceSuperVisor());
    EXPECT_TRUE(client->holdsDevices());
    EXPECT_TRUE(client->isKeyClient());
    EXPECT_EQ(&client->resourceClient(), firstKeyClient()) << "the MHEG plane's holder takes keys first";
    // The arbitrator resumes the client once its requests are served: the engine runs.
    EXPECT_EQ(std::vector<std::string>{"resume"}, engine.calls);

    // Disabled by the UI: the engine is suspended, the devices and the key client go.
    engine.calls.clear();
    // The list was cleared just before, so a single "suspend" shows that taking one permission
    // away stops the engine once and does not resume it.
    client->disabledByUI();
    EXPECT_EQ(std::vector<std::string>{"suspend"}, engine.calls);
    EXPECT_FALSE(client->holdsDevices());
    EXPECT_FALSE(client->isKeyClient());
    EXPECT_EQ(&ui, firstKeyClient());

    // Enabled again: all taken again, no second suspend.
    client->enabledByUI();
    EXPECT_TRUE(client->holdsDevices());
    EXPECT_TRUE(client->isKeyClient());
    // The list was not cleared after the previous step. Its "suspend" is still there, and enabling
    // added just one "resume".
    EXPECT_EQ((std::vector<std::string>{"suspend", "resume"}), engine.calls);

    // The service supervisor's permission and the resources each take them away too.
    client->disabledByServiceSupervisor();
    EXPECT_FALSE(client->holdsDevices());
    // Gives back the permission just taken, so that releaseResources is again the only thing that
    // changes. In the list this is the second "resume", between the supervisor's "suspend" and the
    // one for the release.
    client->enabledByServiceSupervisor();
    client->releaseResources();
    EXPECT_FALSE(client->holdsDevices());
    EXPECT_EQ((std::vector<std::string>{"suspend", "resume", "suspend", "resume", "suspend"}), engine.calls);
}

// An engine that counts the video and I-frame window questions, asked on the decoders' threads.
class WindowCountingEngine : public RecordingEngine {
public:
    // Returns 0 and writes none of the output windows, so the call is counted but describes no
    // window to use.
    DIRU_ReceiverAction videoIframePosition(int, DIRU_DisplayWindow*, DIRU_DisplayWindow*, DIRU_AspectRatio*) override {
        ++asked;
        return 0;
    }
    // Atomic because the async thread of the test adds to it while the main thread also sends
    // events and reads it.
    std::atomic<int> asked{0};
};

// The scaling of a decoder event asks the engine for its windows only while the client holds the
// video device. The events come on the decoders' threads while the client gives its devices up and
// takes them again under the resource lock: the check reads what the arbitration left (it read the
// video proxy the arbitration was replacing).
TEST_F(MhegClientTest, DecoderEventsAskTheEngineForWindowsOnlyWhileTheVideoDeviceIsHeld) {
    WindowCountingEngine engine;
    InstalledEngine installed(engine);
    MHEGScalingHelper helper;
    ASSERT_TRUE(helper.initialise());
    client->attachScalingHelper(helper);
    // The same kind of event is sent before and after the devices are held. The count must stay 0
    // here, so the later count of 2 belongs to the second event alone.
    client->videoDecodeStartedEvent(ZAZ_VIDEO_ASPECT_4_3);
    EXPECT_EQ(0, engine.asked.load()) << "no video device";
    enableAll();
    ASSERT_TRUE(client->holdsDevices());
    client->videoAttributeChangedEvent(ZAZ_VIDEO_ASPECT_4_3, ZAZ_VIDEO_AFD_NONE);
    EXPECT_EQ(2, engine.asked.load()) << "windows 0 and 1";

    // Stops the event thread. It is atomic because one thread writes it while the other polls it
    // in its loop.
    std::atomic<bool> toggling{true};
    std::future<void> events = std::async(std::launch::async, [&] {
        while (toggling.load()) client->videoDecodeStartedEvent(ZAZ_VIDEO_ASPECT_4_3);
    });
    // The repeated toggling makes it likely that some events arrive in the middle of an
    // arbitration. No count is checked in the loop, because how many events fall into an enabled
    // moment depends on timing.
    for (int i = 0; i < 200; ++i) {
        client->disabledByUI();
        client->enabledByUI();
    }
    // The loop ends with the client enabled, so the devices must be given up once more before the
    // final check.
    client->disabledByUI();
    toggling = false;
    // Waits for the event thread to end, and passes on an exception from it. After this nothing
    // else adds to the count, so the value read next is final.
    events.get();
    int asked = engine.asked.load();
    client->videoDecodeStartedEvent(ZAZ_VIDEO_ASPECT_4_3);
    EXPECT_EQ(asked, engine.asked.load()) << "given up: not asked";
}

TEST_F(MhegClientTest, KeysMapToTheEngineTable512To620AndOthersAreNotUsed) {
    RecordingEngine engine;
    InstalledEngine installed(engine);
    struct Case {
        int key;
        int host;  // -1: not used
    };
    // 511 and 621 lie just outside the range, while 542, 560 and 600 lie inside it and are still
    // unused. The mapping is not one to one: 527 and 541 both give 16, and 528, 603 and 620 all
    // give 15. After 526 it is not a plain offset either, as 527 gives 16 and 528 gives 15.
    const Case cases[] = {{511, -1}, {512, 0}, {516, 4}, {521, 9}, {522, 10}, {523, 11}, {524, 12}, {525, 13}, {526, 14}, {527, 16},
                          {528, 15}, {529, 17}, {530, 18}, {531, 19}, {532, 20}, {533, 23}, {534, 24}, {535, 25}, {536, 26}, {537, 27},
                          {538, 28}, {539, 29}, {540, 30}, {541, 16}, {542, -1}, {560, -1}, {600, -1}, {603, 15}, {620, 15}, {621, -1}};
    for (const Case& c : cases) {
        engine.keys.clear();
        ZAZ_keypressId key = ZAZ_keypressId(c.key);
        // The client is asked directly and has been given no permissions, so the mapping does not
        // depend on holding the plane or being in the key stack.
        bool used = client->handleKeypress(key);
        if (c.host < 0) {
            EXPECT_FALSE(used) << c.key;
            EXPECT_TRUE(engine.keys.empty()) << c.key;
        } else {
            EXPECT_TRUE(used) << c.key;
            // The list is cleared for each case, so equality also proves that the key was sent
            // exactly once.
            EXPECT_EQ(std::vector<int>{c.host}, engine.keys) << c.key;
        }
    }
    // Forwarding disabled: nothing reaches the engine.
    client->keypressHandlerEnable(false);
    engine.keys.clear();
    // 529 is forwarded as 17 in the table above, so a refusal here can only come from the disabled
    // forwarding.
    ZAZ_keypressId red = ZAZ_keypressId(529);
    EXPECT_FALSE(client->handleKeypress(red));
    EXPECT_TRUE(engine.keys.empty());
}

TEST_F(MhegClientTest, WithoutAnEngineNoKeyIsTakenAndTheKeyGoesOnToTheUI) {
    enableAll();
    ASSERT_EQ(&client->resourceClient(), firstKeyClient());
    // Makes the UI take whatever it is offered, so handleKeypress answers true as soon as a key
    // has gone past the MHEG client.
    ui.consumes = [](int) { return true; };
    // With an engine installed 529 and 522 would be forwarded as 17 and 10. They are keys the
    // client knows, and it gives them up only because no engine takes them.
    for (int code : {529, 522, 513}) {
        ZAZ_keypressId key = ZAZ_keypressId(code);
        EXPECT_TRUE(keys.handleKeypress(key)) << code;
    }
    EXPECT_EQ((std::vector<int>{529, 522, 513}), ui.offered) << "every key reaches the UI unchanged, none lost";
    EXPECT_FALSE(client->restartApplication());
    // Starts at 0 so that the 2 checked below must have been written by the call.
    SolvaneMHEGProfile profile = SolvaneMHEGProfile(0);
    ASSERT_TRUE(client->getMhegProfile(profile));
    EXPECT_EQ(2, int(profile)) << "engine profile 0 is the middleware's 2";
}

TEST_F(MhegClientTest, ProfilesConvertBothWaysAndUnknownValuesAreRefused) {
    RecordingEngine engine;
    InstalledEngine installed(engine);
    // Indexed by the middleware's number. 0 and 2 change places, as do 1 and 3, while 4, 5 and 6
    // stay the same, so converting there and back gives the number one started with.
    const int engineFor[] = {2, 3, 0, 1, 4, 5, 6};
    for (int solvane = 0; solvane < 7; ++solvane) {
        EXPECT_EQ(engineFor[solvane], MHEGClient::engineProfileFor(solvane)) << solvane;
        EXPECT_EQ(solvane, MHEGClient::solvaneProfileFor(engineFor[solvane])) << solvane;
    }
    EXPECT_TRUE(client->selectMhegProfile(SolvaneMHEGProfile(2)));
    EXPECT_EQ(std::vector<std::string>{"select 0"}, engine.calls) << "uk_106_mheg_profile";
    EXPECT_FALSE(client->selectMhegProfile(SolvaneMHEGProfile(7)));
    EXPECT_FALSE(client->selectMhegProfile(SolvaneMHEGProfile(-1)));
    // Still one call: the two refused numbers were stopped before the engine was asked.
    EXPECT_EQ(1u, engine.calls.size());
    EXPECT_TRUE(client->isMhegProfileSupported(SolvaneMHEGProfile(6)));
    EXPECT_TRUE(client->isMhegProfileSupported(SolvaneMHEGProfile(2)));
    // Middleware 0 is engine 2, which the recording engine does not support. The 9 in the next
    // check has no engine number at all.
    EXPECT_FALSE(client->isMhegProfileSupported(SolvaneMHEGProfile(0)));
    EXPECT_FALSE(client->isMhegProfileSupported(SolvaneMHEGProfile(9)));
}

TEST_F(MhegClientTest, IframesAreCheckedByTypeAndCopied) {
    struct Case {
        std::vector<unsigned char> data;
        DIRU_VideoStreamType type;
        bool accepted;
    };
    // Type 2 needs 00 00 01 B3 at the front, and those four bytes are enough. Type 3 needs 00 00
    // 00 01, at the start or after a leading byte as in the case with 09; the shorter 00 00 01 is
    // refused. The cases of types 1 and 4 are refused although their bytes would fit type 2 or 3.
    const Case cases[] = {
        {{0x00, 0x00, 0x01, 0xB3, 0x2D}, 2, true},
        {{0x00, 0x00, 0x01, 0xB3}, 2, true},
        {{0x00, 0x00, 0x01}, 2, false},
        {{0x00, 0x00, 0x01, 0x00}, 2, false},
        {{0x00, 0x00, 0x01, 0xB3}, 1, false},
        {{0x00, 0x00, 0x00, 0x01, 0x67}, 3, true},
        {{0x09, 0x00, 0x00, 0x00, 0x01}, 3, true},
        {{0x00, 0x00, 0x01, 0x67, 0x42}, 3, false},
        {{0x00, 0x00, 0x00, 0x01}, 4, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.accepted, client->iframeLoad(c.data.data(), c.data.size(), c.type)) << c.type << " " << c.data.size();
    }
    // The length of 4 would be enough for type 2, so it is the null pointer that is refused.
    EXPECT_FALSE(client->iframeLoad(nullptr, 4, 2));
}

TEST_F(MhegClientTest, MuteRequestIsRecordedWithoutADeviceAndIpSettingsGoByDevice) {
    EXPECT_FALSE(client->isAudioMuted());
    // The argument 0 asks for silence and 1 for sound. The call reports failure because no device
    // could be muted, yet the request is remembered and isAudioMuted answers from that memory.
    EXPECT_FALSE(client->audioMute(0)) << "no audio device";
    EXPECT_TRUE(client->isAudioMuted());
    client->audioMute(1);
    EXPECT_FALSE(client->isAudioMuted());

    RecordingEngine engine;
    InstalledEngine installed(engine);
    // The three addresses differ in one byte, so a record stored under or read from the wrong
    // device shows at once.
    IPParams wired;
    wired.device = 0;
    wired.ipAddress = 0x0100A8C0;
    IPParams wifi;
    wifi.device = 1;
    wifi.ipAddress = 0x0200A8C0;
    IPParams other;
    other.device = 2;
    other.ipAddress = 0x0300A8C0;
    client->ipSettingsUpdated(wired);
    client->ipSettingsUpdated(wifi);
    client->ipSettingsUpdated(other);
    EXPECT_EQ(0x0200A8C0u, client->getIPSettings(1).ipAddress);
    EXPECT_EQ(0x0100A8C0u, client->getIPSettings(0).ipAddress);
    // Device 2 was updated last with its own address, but reading it gives the record of device 0.
    // The check above also shows that the update did not overwrite that record.
    EXPECT_EQ(0x0100A8C0u, client->getIPSettings(2).ipAddress) << "any other device: the first record";
    EXPECT_EQ((std::vector<std::string>{"ic", "ic", "ic"}), engine.calls) << "the engine hears every update";

    EXPECT_TRUE(client->isPinMechanismAvailable());
    // The protection is off until it is enabled, although the mechanism itself is reported as
    // available from the start.
    EXPECT_FALSE(client->isPinEnabled());
    client->enableMhegPinProtection(true);
    EXPECT_TRUE(client->isPinEnabled());
}

TEST_F(MhegClientTest, OsdLockWritesIntoThePlaneAndHoldsItFromTheUiUntilUnlocked) {
    void* buffer = nullptr;
    int pitch = 0;
    EXPECT_EQ(0, client->osdLock(&buffer, &pitch)) << "no plane yet";
    enableAll();
    ASSERT_TRUE(client->holdsDevices());
    // From here the flat functions reach this client, so the test locks and unlocks the plane the
    // way an engine would.
    DIRU_SetMhegClient(client.get(), nullptr);
    ASSERT_GT(DIRU_OsdLock(buffer, pitch), 0);
    ASSERT_NE(nullptr, buffer);
    for (int y = 100; y < 150; ++y) {
        // The pitch is in bytes, so the row offset is added to a byte pointer before the cast to
        // 32-bit pixels.
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(buffer) + size_t(y) * size_t(pitch));
        for (int x = 200; x < 300; ++x) row[x] = 0xFF00FF00;
    }
    // The right and bottom edges are exclusive, like the loops above: x runs from 200 to 299 and y
    // from 100 to 149. This is why the checks expect colour at (299, 149) and none at x = 300 or y
    // = 150.
    DIRU_OsdUnlock(200, 100, 300, 150);
    EXPECT_EQ(0xFF00FF00u, pixelAt(200, 100));
    EXPECT_EQ(0xFF00FF00u, pixelAt(299, 149));
    EXPECT_NE(0xFF00FF00u, pixelAt(199, 100)) << "nothing outside the block changes";
    EXPECT_NE(0xFF00FF00u, pixelAt(300, 149));
    EXPECT_NE(0xFF00FF00u, pixelAt(250, 150));

    // Locked again, the UI asks for the plane meanwhile: its arbitration waits for the unlock.
    ASSERT_GT(DIRU_OsdLock(buffer, pitch), 0);
    // Set as the last step of the other thread, so false means that the UI's arbitration has not
    // finished.
    std::atomic<bool> arbitrated{false};
    // Must run on its own thread, since it has to wait while this thread still holds the plane.
    std::future<void> uiTakes = std::async(std::launch::async, [&] {
        SolvaneResourceLock hold(access);
        uiOsd.reset(OSDProxy::makeProxy(ui, *osd));
        arbitrator.processRequests(ui);
        arbitrated = true;
    });
    // A timeout is the wanted result: the UI's request is still waiting after 200 ms. If the lock
    // did not hold it back, the future would be ready by then.
    EXPECT_EQ(std::future_status::timeout, uiTakes.wait_for(std::chrono::milliseconds(200)));
    EXPECT_FALSE(arbitrated);
    DIRU_OsdUnlock(200, 100, 300, 150);
    // Waits until the UI's arbitration is complete, so uiOsd can be read from this thread
    // afterwards.
    uiTakes.get();
    EXPECT_TRUE(arbitrated);
    EXPECT_TRUE(uiOsd->hasDevice()) << "the UI, the more important client, takes the plane after the unlock";
}

TEST_F(MhegClientTest, HostFunctionsAnswerNeutralValuesWithoutAClient) {
    DIRU_SetMhegClient(nullptr, nullptr);
    unsigned width = 0, height = 0;
    DIRU_OsdGetResolution(width, height);
    EXPECT_EQ(720u, width);
    EXPECT_EQ(576u, height);
    EXPECT_EQ(0, DIRU_OsdGetColourModel(nullptr));
    void* buffer = nullptr;
    int pitch = 0;
    EXPECT_EQ(0, DIRU_OsdLock(buffer, pitch));
    // The start values of -5 show that the function writes the coordinates. Without a client it
    // returns 0 and hands the input point (100, 200) back unscaled.
    int gx = -5, gy = -5;
    EXPECT_EQ(0, DIRU_VideoToGraphics(100, 200, &gx, &gy));
    EXPECT_EQ(100, gx);
    EXPECT_EQ(200, gy);
    DIRU_DVBService service{-1, -1, -1, 4352};
    EXPECT_EQ(0, DIRU_VideoStart(&service, -1));
    EXPECT_EQ(0, DIRU_AudioStart(&service, -1));
    EXPECT_EQ(0, DIRU_IFrameLoad(nullptr, 0, 2));
    EXPECT_EQ(0, DIRU_AudioFreeze(0));
    EXPECT_EQ(0, DIRU_SubtitleShow());
    EXPECT_EQ(0, DIRU_GetDisplayAspectRatio());
    // The answers of 1 here are given without a client, so a caller cannot use them to find out
    // whether one is installed.
    EXPECT_EQ(1, DIRU_AdvancedVideoPositioningSupport());
    EXPECT_EQ(1, DIRU_QuarterScreenPillarBoxSupport());
    EXPECT_EQ(1, DIRU_AudioPlay());
    EXPECT_EQ(0, DIRU_OsdGraphicsMustBeSuppressed());
}

TEST_F(MhegClientTest, HostFunctionsPassThroughToTheClient) {
    DIRU_SetMhegClient(client.get(), nullptr);
    unsigned width = 0, height = 0;
    DIRU_OsdGetResolution(width, height);
    EXPECT_EQ(720u, width);
    EXPECT_EQ(576u, height);
    // Without a client the same question gives 0, so this answer shows that the call reached the
    // client.
    EXPECT_EQ(2, DIRU_OsdGetColourModel(nullptr)) << "ARGB8888";
    EXPECT_EQ(1, DIRU_AudioFreeze(1)) << "1 even without an audio device";
    EXPECT_EQ(0, DIRU_VideoFreeze(2)) << "no video device";
    const unsigned char mpeg2[] = {0x00, 0x00, 0x01, 0xB3, 0x16};
    EXPECT_EQ(1, DIRU_IFrameLoad(mpeg2, sizeof mpeg2, 2));
    // The same bytes with type 1 are refused, which shows that the type is passed on to the
    // client's check. Loading needs no video device, but showing the picture does.
    EXPECT_EQ(0, DIRU_IFrameLoad(mpeg2, sizeof mpeg2, 1));
    EXPECT_EQ(0, DIRU_IFrameShow()) << "no video device";
    // Without an engine or its display settings the TV's aspect is 4:3.
    EXPECT_EQ(0, DIRU_GetDisplayAspectRatio());
    EXPECT_EQ(1, DIRU_OsdSetDesktopColour(0xFF102030));
    EXPECT_EQ(0xFF102030u, client->getDesktopColour());
}

// The display aspect follows the main output's TV aspect setting once the client has it: 1 for a
// 16:9 set, 0 for a 4:3 one and for any other value.
TEST_F(MhegClientTest, DisplayAspectIsOneForA16By9TvOnly) {
    // A local of the test body, so it is destroyed before TearDown runs. The client that uses it
    // is therefore reset at the end of the test and not left to the fixture.
    audiotest::AudioStack audioStack;
    ASSERT_TRUE(audioStack.wire());
    MHEGClient::Collaborators with = collaborators(*osd);
    with.audio = &audioStack.audio;
    client.reset(new MHEGClient(with));
    DIRU_SetMhegClient(client.get(), nullptr);
    EXPECT_EQ(0, DIRU_GetDisplayAspectRatio()) << "no display settings yet";
    ApplicationDisplaySettings settings;
    ASSERT_TRUE(settings.initialise());
    ASSERT_TRUE(client->initialise(settings));
    struct Case {
        TVAspectRatio tv;
        int aspect;
    };
    // 1 comes again after 0 to show that the answer follows a change in both directions. The
    // values 2 and 0xFFFFFFFF give aspect 0, but getTVAspectRatio still returns them as they were
    // set.
    for (const Case& c : {Case{1, 1}, Case{0, 0}, Case{1, 1}, Case{2, 0}, Case{0xFFFFFFFFu, 0}}) {
        settings.setTVAspectRatio(c.tv);
        EXPECT_EQ(c.aspect, DIRU_GetDisplayAspectRatio()) << c.tv;
        // 99 is none of the case values, so a call that writes nothing is noticed.
        TVAspectRatio seen = 99;
        EXPECT_TRUE(client->getTVAspectRatio(seen));
        EXPECT_EQ(c.tv, seen);
    }
    DIRU_SetMhegClient(nullptr, nullptr);
    client.reset();
}

TEST(DiruKeys, KindsMapToTheRemoteKeysAndKinds26And27TakeEitherKey) {
    struct Case {
        int kind;
        int key;
        int second;
    };
    // Kinds 32, 33, 35 and -1 have no key and give -1. Most of the others have a single key; 26
    // and 27 also give a second one, 609 and 610.
    const Case cases[] = {{0, 512, -1},  {9, 521, -1},  {10, 522, -1}, {11, 523, -1}, {12, 524, -1},  {13, 525, -1}, {14, 526, -1},
                          {15, 620, -1}, {16, 527, -1}, {17, 529, -1}, {18, 530, -1}, {19, 531, -1},  {20, 532, -1}, {21, 560, -1},
                          {22, 556, -1}, {23, 533, -1}, {24, 534, -1}, {25, 535, -1}, {26, 536, 609}, {27, 537, 610}, {28, 538, -1},
                          {29, 539, -1}, {30, 540, -1}, {31, 557, -1}, {32, -1, -1},  {33, -1, -1},  {34, 600, -1}, {35, -1, -1},
                          {-1, -1, -1}};
    for (const Case& c : cases) {
        // Starts at 0, which is never expected, so the function must write -1 itself when there is
        // no second key.
        int second = 0;
        EXPECT_EQ(c.key, diruKeyForKind(c.kind, &second)) << c.kind;
        EXPECT_EQ(c.second, second) << c.kind;
        // The expected answer is worked out from what the platform reports, so the test holds
        // whichever keys that is. For kind 26 it is enough that either 536 or 609 is supported; a
        // kind without a key always gives 0.
        int expected = c.key < 0 ? 0
                                 : (ZAZ_IsKeySupported(ZAZ_keypressId(c.key)) != 0 ||
                                    (c.second >= 0 && ZAZ_IsKeySupported(ZAZ_keypressId(c.second)) != 0))
                                       ? 1
                                       : 0;
        EXPECT_EQ(expected, DIRU_IsKeySupported(c.kind)) << c.kind;
    }
    EXPECT_EQ(0, DIRU_IsKeySupported(32));
    EXPECT_EQ(1, DIRU_NonLinearPlaybackKeysSupported());
}

TEST(RctIconInfo, PointsScaleFromTheIconGridToTheScreenRoundedToTheNearestPixel) {
    struct Case {
        IconCoordinateSystem system;
        unsigned width, height, x, y;
        bool converted;
        unsigned outX, outY;
    };
    // In the first case 360 * 1280 / 720 is 640 and 288 * 720 / 576 is 360. On the 1920 grid, x =
    // 1 gives 0.375, rounded to 0, and x = 2 gives 0.75, rounded to 1. The edge itself is allowed:
    // y = 1080 gives 576.
    const Case cases[] = {
        {ICON_720_576, 1280, 720, 360, 288, true, 640, 360},
        {ICON_1920_1080, 720, 576, 1, 0, true, 0, 0},
        {ICON_1920_1080, 720, 576, 2, 1080, true, 1, 576},
        {ICON_1280_720, 1280, 720, 17, 33, true, 17, 33},
        {ICON_UNDEFINED, 1280, 720, 10, 10, false, 99, 99},
        {IconCoordinateSystem(3), 1280, 720, 10, 10, false, 99, 99},
    };
    for (const Case& c : cases) {
        // When the coordinate system is refused the outputs must stay as they were, and 99 makes
        // that visible.
        unsigned x = 99, y = 99;
        EXPECT_EQ(c.converted, convertCoordinates(c.system, c.width, c.height, c.x, c.y, x, y)) << c.system;
        EXPECT_EQ(c.outX, x) << c.system;
        EXPECT_EQ(c.outY, y) << c.system;
    }
    EXPECT_STREQ("720 by 576", convertIconCoordinateSystemToStr(ICON_720_576));
    EXPECT_STREQ("1920 by 1080", convertIconCoordinateSystemToStr(ICON_1920_1080));
    // The undefined value has a text of its own, different from the one for numbers that are no
    // coordinate system at all.
    EXPECT_STREQ("(undefined)", convertIconCoordinateSystemToStr(ICON_UNDEFINED));
    EXPECT_STREQ("(unknown)", convertIconCoordinateSystemToStr(IconCoordinateSystem(7)));
}

}  // namespace mhegclienttest

namespace mhegclienttest {

// The receiver's planes: the MHEG client's own 1280 x 720 plane (index 1) under the UI's, shown
// through the output resolution on the 1280 x 720 screen the stand-in composes: scaled into a
// 720 x 576 window, and 1:1 (as the receiver shows it), where only the rectangle the engine's
// unlock names is composed again.
TEST_F(MhegClientTest, TheEnginesBlockShowsAtItsPlaceOnTheComposedScreen) {
    struct Case {
        unsigned width, height;
        // Left, top, right and bottom, passed to the checking script as text. The scaled case lies
        // one pixel or less inside the block, because 200 * 720 / 1280 is 112.5 and the scaled
        // edge need not be pure colour. At 1:1 the exact block is checked.
        const char* rect;
    };
    // (200, 100)-(300, 150) of 1280 x 720 in the 720 x 576 window: (112, 80)-(169, 120).
    const Case cases[] = {{720, 576, "113 81 168 119"}, {1280, 720, "200 100 300 150"}};
    for (const Case& c : cases) {
        // Set before the client is built, because this monitor does not tell listeners about a
        // change.
        resolution.width = c.width;
        resolution.height = c.height;
        // Lives for one round of the loop only. The client that uses it is reset at the end of the
        // round, before this manager is destroyed.
        std::unique_ptr<OSDResourceManager> mhegPlane(new OSDResourceManager(arbitrator, zazeFactory));
        ASSERT_TRUE(mhegPlane->initialise(1, osdplanes::capability(1, osdplanes::ARGB8888, 1280, 720, osdplanes::MHEG)));
        client.reset(new MHEGClient(collaborators(*mhegPlane)));
        DIRU_SetMhegClient(client.get(), nullptr);
        void* buffer = nullptr;
        int pitch = 0;
        EXPECT_EQ(0, DIRU_OsdLock(buffer, pitch)) << "without the plane";
        enableAll();
        ASSERT_GT(DIRU_OsdLock(buffer, pitch), 0);
        for (int y = 100; y < 150; ++y) {
            uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(buffer) + size_t(y) * size_t(pitch));
            for (int x = 200; x < 300; ++x) row[x] = 0xFF00FF00;
        }
        DIRU_OsdUnlock(200, 100, 300, 150);
        // The result is ignored on purpose, since in the second round the directory exists
        // already. If it could not be created, saving the picture below fails the test.
        mkdir(QUOLT_MHEG_SCREENS, 0755);
        std::string shot = std::string(QUOLT_MHEG_SCREENS) + "/mheg_block_" + std::to_string(c.width) + ".png";
        ASSERT_TRUE(osdplanes::savePng(shot));
        EXPECT_TRUE(runPythonPeer(std::string(QUOLT_AV_PEERS) + "/osd_check.py", std::string("rect ") + shot + " " + c.rect + " 00ff00"))
            << c.width;
        // The global pointer is cleared before the client is destroyed, in the same order as in
        // TearDown.
        DIRU_SetMhegClient(nullptr, nullptr);
        client.reset();
    }
}

}  // namespace mhegclienttest
