// The HDMI module with the simulated sink: resolutions chosen from the sink's EDID and kept or
// changed on hot plug, the 576p to 720p change, aspect ratio, SRMs, HDCP from the key file with
// the task's retries (blue background from the fourth failure, the output switched off and on at
// the fifth), the key file removed while authenticated, audio restarted and routed by the sink's
// abilities on unplug and plug; the mend: the "hdmi" command and the task's recovery wait for the
// hot-plug semaphore.
#include "tests/porting/media/MediaTestSupport.h"

#include "platform/chip/ChipNotifier.h"
#include "porting/media/zaz_audio.h"
#include "porting/media/zaz_hdmi_private.h"
#include "porting/media/zaz_osd_private.h"
#include "porting/media/zaz_output_volume.h"
#include "tests/support/TempRoot.h"
#include "utilities/QuoltTracer.h"
#include "utilities/os/zidad_debug.h"

#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace {

using mediatest::MediaLayer;
using mediatest::waitFor;

enum { F576I = 13, F576P = 25, F720P = 35, F1080I = 27, F1080P = 32 };

HdmiOutput::Status sinkOf(std::initializer_list<unsigned> formats, bool ac3 = false, bool eac3 = false, unsigned pcm = 2) {
    HdmiOutput::Status s = {};
    s.connected = true;
    s.acceptsAc3 = ac3;
    s.acceptsEac3 = eac3;
    s.maxPcmChannels = pcm;
    s.hdmiReceiver = true;
    for (unsigned f : formats) s.videoFormatSupported[f] = true;
    s.preferredVideoFormat = formats.size() > 0 ? *formats.begin() : 0;
    return s;
}

class Hdmi : public ::testing::Test {
protected:
    void SetUp() override {
        // The HDCP task's decisions in the output of a test that fails (set once a process).
        static const unsigned traced = trace_apply_levels("zaz/hdcp=4");
        (void)traced;
        writeKeys(true);
        zaz_output_set_settle_waits(false);
        zaz_hdmi_hold_clock(true);
        ZAZ_HDMIInit();
        zaz_hdmi_reset_for_test();
        hdmi()->reset();
        // The keys in the transmitter before the first authentication, whether or not the HDCP
        // task has loaded them yet.
        hdcp_load_keys();
        ChipPlatform::instance().gpio().clearHistory();
        zaz_OsdInit();
    }
    void TearDown() override {
        zaz_hdmi_reset_for_test();
        zaz_hdmi_hold_clock(false);
        ChipNotifier::instance().waitIdle();
        hdmi()->reset();
        for (unsigned i = 0; i < 2; ++i) ChipPlatform::instance().display(i)->reset();
    }

    static HdmiOutput* hdmi() { return hdmi_output(); }
    static Display* main() { return ChipPlatform::instance().display(0); }
    static unsigned format() {
        Display::Settings s;
        main()->getSettings(&s);
        return s.format;
    }
    static uint32_t background() {
        Display::Settings s;
        main()->getSettings(&s);
        return s.backgroundColour;
    }
    static bool videoVisible() {
        VideoWindow::Settings w;
        get_window_handle(0)->getSettings(&w);
        return w.visible;
    }
    static bool audioMuted() {
        AudioOutput::Settings a;
        hdmi()->audio().getSettings(&a);
        return a.muted;
    }
    void writeKeys(bool usable) {
        m_root.makeFolder("/root/rootfs_rarely_rw");
        std::ofstream out(keyFile(), std::ios::binary);
        uint8_t bytes[ZAZ_HDCP_KEY_FILE_SIZE];
        for (unsigned i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
        const uint8_t ksv[5] = {0xFF, 0xFF, 0x0F, 0x00, 0x00};  // twenty 1 bits
        for (unsigned i = 0; i < 5; ++i) bytes[i] = usable ? ksv[i] : 0x01;
        out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
    std::string keyFile() const { return m_root.at(ZAZ_HDCP_KEY_FILE); }
    // Output on with a sink plugged in, HDCP requested and authenticated when the keys allow.
    void switchOnWith(const HdmiOutput::Status& sink) {
        hdmi()->attachSink(sink);
        zaz_hdmi_on_off(1);
        ASSERT_EQ(1, zaz_hdmi_state().connected);
    }
    static bool settled() {
        ChipNotifier::instance().waitIdle();
        return true;
    }

    TempRoot m_root;
};

TEST_F(Hdmi, ResolutionChosenFromTheSink) {
    struct Case {
        const char* what;
        HdmiOutput::Status sink;
        uint32_t preferred;
        ZAZ_HDMIOutputResolution chosen;
    } cases[] = {
        {"720p and 1080i: 1080i", sinkOf({F720P, F1080I}), 255, ZAZ_HDMI_1080I},
        {"everything: 1080p", sinkOf({F576I, F576P, F720P, F1080I, F1080P}), 255, ZAZ_HDMI_1080P},
        {"576i only", sinkOf({F576I}), 255, ZAZ_HDMI_576I},
        {"none of the five: 576p", sinkOf({}), 255, ZAZ_HDMI_576P},
        {"a preferred resolution wins", sinkOf({F1080P}), ZAZ_HDMI_720P, ZAZ_HDMI_720P},
    };
    for (const Case& c : cases) {
        hdmi()->attachSink(c.sink);
        hdmi_set_best_resolution(c.preferred);
        EXPECT_EQ(c.chosen, ZAZ_HDMIGetBestHDMIVideoOutputResolution()) << c.what;
    }
    hdmi()->detachSink();
    hdmi_set_best_resolution(255);
    EXPECT_EQ(ZAZ_HDMI_576P, ZAZ_HDMIGetBestHDMIVideoOutputResolution());  // status unreadable
}

TEST_F(Hdmi, SetResolutionStoresWithoutASinkAndDoesNothingForTheStoredOne) {
    hdmi()->attachSink(sinkOf({}));
    hdmi()->unplugSink();
    EXPECT_EQ(1, ZAZ_HDMISetResolution(ZAZ_HDMI_720P, 1, 0));
    EXPECT_EQ(ZAZ_HDMI_720P, zaz_hdmi_state().resolution);
    EXPECT_EQ(0, ZAZ_HDMISetResolution(ZAZ_HDMI_720P, 1, 0));
    EXPECT_NE(unsigned(F720P), format());  // never applied
}

TEST_F(Hdmi, PlugInKeepsAStoredResolutionUnlessTheChoiceIsLower) {
    struct Case {
        const char* what;
        ZAZ_HDMIOutputResolution stored;
        HdmiOutput::Status sink;
        unsigned format;
    } cases[] = {
        {"1080p sink, 720p stored: 720p kept", ZAZ_HDMI_720P, sinkOf({F1080P, F720P}), F720P},
        {"720p sink, 1080p stored: 720p applied", ZAZ_HDMI_1080P, sinkOf({F720P}), F720P},
        {"nothing stored: the choice", 0, sinkOf({F1080I, F720P}), F1080I},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zaz_hdmi_reset_for_test();
        hdmi()->reset();
        hdmi()->attachSink(sinkOf({}));
        hdmi()->unplugSink();
        zaz_hdmi_on_off(1);
        ASSERT_EQ(0, zaz_hdmi_state().connected);
        if (c.stored != 0) ZAZ_HDMISetResolution(c.stored, 1, 0);
        hdmi()->plugSink(c.sink);
        EXPECT_TRUE(waitFor([] { return zaz_hdmi_state().connected == 1; }));
        settled();
        EXPECT_EQ(c.format, format());
        EXPECT_TRUE(main()->hasOutput(&hdmi()->video()));
    }
}

TEST_F(Hdmi, From576pTo720pDisablesGraphicsRefreshesAndMutesAroundTheChange) {
    switchOnWith(sinkOf({F576P, F720P}));
    ASSERT_EQ(0, ZAZ_HDMISetResolution(ZAZ_HDMI_576P, 1, 0));
    ASSERT_EQ(unsigned(F576P), format());
    zaz_hdmiOSDVisble(1);
    ZAZ_OsdPlaneHandle plane = ZAZ_OsdPlaneOpen(0, 1280, 720, ZAZ_OSD_ARGB8888);
    uint32_t colour = 0xFF202020;
    ZAZ_OsdPlaneClear(plane, &colour, nullptr);
    ZAZ_OsdRect all = {0, 0, 1280, 720};
    ZAZ_OsdSurfaceFillRect(ZAZ_OsdPlaneGetSurface(plane), &colour, &all, 0);
    ZAZ_OsdPlaneSetVisible(plane, 1);
    unsigned disables = main()->graphicsDisables(), mutes = hdmi()->avMuteWrites();
    unsigned compositions = zaz_osd_counters().compositions;

    ASSERT_EQ(0, ZAZ_HDMISetResolution(ZAZ_HDMI_720P, 0, 0));
    EXPECT_EQ(unsigned(F720P), format());
    EXPECT_EQ(disables + 1, main()->graphicsDisables());
    Display::GraphicsSettings graphics;
    main()->getGraphicsSettings(&graphics);
    EXPECT_TRUE(graphics.enabled);
    EXPECT_EQ(1280, graphics.position.width);  // the OSD followed the new format
    // The format change composes once; the two refreshes compose once each.
    EXPECT_EQ(compositions + 3, zaz_osd_counters().compositions);
    EXPECT_EQ(mutes + 2, hdmi()->avMuteWrites());
    EXPECT_FALSE(hdmi()->avMuted());

    mutes = hdmi()->avMuteWrites();
    ASSERT_EQ(0, ZAZ_HDMISetResolution(ZAZ_HDMI_1080I, 1, 0));  // keep-sound: no mute
    EXPECT_EQ(mutes, hdmi()->avMuteWrites());
    EXPECT_EQ(disables + 1, main()->graphicsDisables());        // neither side 576p
    ZAZ_OsdPlaneClose(plane);
    zaz_osd_reset_for_test();
}

TEST_F(Hdmi, TvAspectRatioAndTheAviInformation) {
    hdmi()->attachSink(sinkOf({}));
    hdmi()->unplugSink();
    EXPECT_EQ(1, ZAZ_HDMISetTVAspectRatio(0));  // no sink: stored
    zaz_hdmi_reset_for_test();
    switchOnWith(sinkOf({F576P, F720P}));
    struct Case {
        ZAZ_HDMIOutputResolution resolution;
        int aspect;
        int display;
        unsigned avi;
    } cases[] = {
        {ZAZ_HDMI_576P, 0, Display::ASPECT_4X3, 1},
        {ZAZ_HDMI_576P, 1, Display::ASPECT_16X9, 2},
        {ZAZ_HDMI_720P, 0, Display::ASPECT_16X9, 2},
    };
    for (const Case& c : cases) {
        ZAZ_HDMISetResolution(c.resolution, 1, 0);
        EXPECT_EQ(0, ZAZ_HDMISetTVAspectRatio(c.aspect));
        Display::Settings s;
        main()->getSettings(&s);
        EXPECT_EQ(c.display, s.aspectRatio);
        HdmiOutput::AviInfoFrame avi;
        hdmi()->getAviInfoFrame(&avi);
        EXPECT_EQ(c.avi, avi.pictureAspectRatio);
        EXPECT_EQ(8u, avi.activeFormatAspectRatio);
        EXPECT_EQ(c.display == Display::ASPECT_4X3 ? 0 : 1, ZAZ_HDMIGetCurrentAspectRatio());
    }
}

TEST_F(Hdmi, SrmRevocationLists) {
    std::vector<uint8_t> srm(18, 0);
    srm[0] = 0x80;
    srm[7] = 13;  // (13 - 3) / 5 = 2 KSVs
    for (unsigned i = 8; i < 18; ++i) srm[i] = static_cast<uint8_t>(i);
    EXPECT_EQ(2, ZAZ_HDMIHDCPReceiveSRM(srm.data(), static_cast<uint32_t>(srm.size())));
    auto revoked = hdmi()->revokedKsvs();
    ASSERT_EQ(2u, revoked.size());
    EXPECT_EQ((std::array<uint8_t, 5>{8, 9, 10, 11, 12}), revoked[0]);
    EXPECT_EQ((std::array<uint8_t, 5>{13, 14, 15, 16, 17}), revoked[1]);

    std::vector<uint8_t> big(5121, 0);
    big[0] = 0x80;
    struct Case {
        const char* what;
        const uint8_t* data;
        uint32_t length;
    } refused[] = {
        {"first byte 0x81", nullptr, 18},
        {"length 5121", big.data(), 5121},
        {"null data", nullptr, 0},
        {"shorter than the header", srm.data(), 7},
    };
    std::vector<uint8_t> wrongId = srm;
    wrongId[0] = 0x81;
    refused[0].data = wrongId.data();
    for (const Case& c : refused) {
        EXPECT_EQ(0, ZAZ_HDMIHDCPReceiveSRM(c.data, c.length)) << c.what;
        EXPECT_EQ(2u, hdmi()->revokedKsvs().size()) << c.what;  // the list before stays
    }
    // Entries are taken only as far as the given length reaches.
    srm[7] = 43;
    EXPECT_EQ(2, ZAZ_HDMIHDCPReceiveSRM(srm.data(), static_cast<uint32_t>(srm.size())));
    EXPECT_EQ(2u, hdmi()->revokedKsvs().size());
    // The console's test SRM: eight KSVs.
    char srmWord[] = "srm";
    char* words[] = {srmWord, nullptr};
    ZIDAD_RunTestToolCommand(words);
    EXPECT_EQ(8u, hdmi()->revokedKsvs().size());
}

TEST_F(Hdmi, HdcpAuthenticatesWithTheKeysAndAKsvRevokedFails) {
    switchOnWith(sinkOf({F720P}));
    EXPECT_TRUE(waitFor([] { return zaz_hdmi_state().hdcpState == 12; }));
    EXPECT_TRUE(zaz_hdmi_state().keysLoaded);
    EXPECT_FALSE(hdmi()->hdcpKeysZero());
    EXPECT_FALSE(zaz_hdmi_state().blueBackground);
    zaz_hdmiVideoVisble(1);
    EXPECT_TRUE(videoVisible());

    // A resolution change ends the authentication; the link is authenticated again.
    unsigned starts = hdmi()->hdcpAuthenticationsStarted();
    ASSERT_EQ(0, ZAZ_HDMISetResolution(ZAZ_HDMI_576P, 1, 0));
    EXPECT_EQ(starts + 1, hdmi()->hdcpAuthenticationsStarted());
    EXPECT_TRUE(waitFor([] { return zaz_hdmi_state().hdcpState == 12 && hdmi()->hdcpState() == 12; }));

    // The sink's KSV revoked: the next authentication fails.
    const uint8_t ksv[5] = {0x0F, 0x0F, 0x0F, 0x0F, 0x0F};
    hdmi()->setSinkKsv(ksv);
    std::vector<uint8_t> srm = {0x80, 0, 0, 0, 0, 0, 0, 8, 0x0F, 0x0F, 0x0F, 0x0F, 0x0F};
    ASSERT_EQ(2, ZAZ_HDMIHDCPReceiveSRM(srm.data(), static_cast<uint32_t>(srm.size())));
    ZAZ_HDMIHDCPEnableDisable(0);
    ZAZ_HDMIHDCPEnableDisable(1);
    EXPECT_TRUE(waitFor([] { return hdmi()->hdcpState() == HdmiOutput::HDCP_RECEIVER_REVOKED; }));
    EXPECT_TRUE(waitFor([] { return zaz_hdmi_state().hdcpState == HdmiOutput::HDCP_RECEIVER_REVOKED; }));
}

// The task retries a failed authentication once more than 2 s have passed since its start; the
// fourth failure brings the blue background, the fifth switches the output off and on.
TEST_F(Hdmi, HdcpFailuresRetriedThenBlueThenOutputSwitchedOffAndOn) {
    hdmi()->failHdcpAuthentications(1000, HdmiOutput::HDCP_R0_MISMATCH);
    switchOnWith(sinkOf({F720P}));
    const unsigned pin = static_cast<unsigned>(hdmi_module().gpioPin), kind = hdmi_module().gpioKind;
    EXPECT_TRUE(waitFor([] { return hdmi()->hdcpState() == 6; }));
    ChipPlatform::instance().gpio().clearHistory();
    for (unsigned failure = 1; failure <= 5; ++failure) {
        SCOPED_TRACE(failure);
        unsigned starts = hdmi()->hdcpAuthenticationsStarted();
        zaz_hdmi_advance_clock(2100);
        hdmi()->raiseHdcpStateChange();
        if (failure < 5) {
            EXPECT_TRUE(waitFor([&] { return zaz_hdmi_state().retries == failure; }));
        } else {
            EXPECT_TRUE(waitFor([] { return zaz_hdmi_state().recoveries == 1; }));
        }
        EXPECT_TRUE(waitFor([&] { return hdmi()->hdcpAuthenticationsStarted() > starts && hdmi()->hdcpState() == 6; }));
        EXPECT_EQ(failure >= 4, background() == 0x000000FF);
        if (failure >= 4) {
            EXPECT_FALSE(videoVisible());
            EXPECT_TRUE(audioMuted());
        }
    }
    EXPECT_EQ(std::vector<int>({0, 1}), ChipPlatform::instance().gpio().history(kind, pin));  // 5 V off, on
    EXPECT_EQ(1, zaz_hdmi_state().outputOn);

    // Authentication succeeding at last takes the blue background away.
    hdmi()->failHdcpAuthentications(0, 0);
    zaz_hdmi_advance_clock(2100);
    hdmi()->raiseHdcpStateChange();
    EXPECT_TRUE(waitFor([] { return zaz_hdmi_state().hdcpState == 12; }));
    // The background and the picture follow the state on the task's next steps.
    EXPECT_TRUE(waitFor([] { return background() == 0u; })) << background();
    EXPECT_TRUE(waitFor([] { return videoVisible(); }));
}

TEST_F(Hdmi, KeyFileRemovedWhileAuthenticated) {
    switchOnWith(sinkOf({F720P}));
    ASSERT_TRUE(waitFor([] { return zaz_hdmi_state().hdcpState == 12; }));
    unsigned disables = hdmi()->hdcpDisables();
    ASSERT_EQ(0, std::remove(keyFile().c_str()));
    hdmi()->raiseHdcpStateChange();
    // The flag is set before the display's background changes: wait for both.
    EXPECT_TRUE(waitFor([] { return zaz_hdmi_state().keysLoaded == 0 && zaz_hdmi_state().blueBackground && background() == 0x000000FFu; }));
    EXPECT_TRUE(hdmi()->hdcpKeysZero());
    EXPECT_LT(disables, hdmi()->hdcpDisables());

    writeKeys(true);  // back: loaded again and authenticated
    ZAZ_HDMIHDCPEnableDisable(1);
    hdmi()->raiseHdcpStateChange();
    EXPECT_TRUE(waitFor([] { return zaz_hdmi_state().keysLoaded == 1; }));
}

// A key file cut short holds no usable key set: the kit gets the all-zero set, as for a missing
// file, and the blue background comes while HDCP is enabled; before, the transmitter took its KSV
// and whatever keys the part of the file held.
TEST_F(Hdmi, KeyFileCutShortGivesNoKeys) {
    switchOnWith(sinkOf({F720P}));
    ASSERT_TRUE(waitFor([] { return zaz_hdmi_state().hdcpState == 12; }));  // the task's own load is done
    {
        std::ifstream in(keyFile(), std::ios::binary);
        std::vector<char> whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream out(keyFile(), std::ios::binary | std::ios::trunc);
        out.write(whole.data(), 100);  // the KSV and the first keys
    }
    hdcp_load_keys();
    EXPECT_EQ(0, zaz_hdmi_state().keysLoaded);
    EXPECT_TRUE(hdmi()->hdcpKeysZero());
    hdmi()->raiseHdcpStateChange();
    // The flag is set before the display's background changes: wait for both.
    EXPECT_TRUE(waitFor([] { return zaz_hdmi_state().blueBackground && background() == 0x000000FFu; }));
    EXPECT_EQ(0, zaz_hdmi_state().keysLoaded);
}

// Unplugging and plugging restart the audio, which is routed to HDMI by what the new sink takes.
TEST_F(Hdmi, UnplugAndPlugRestartAudioRoutedByTheSinksAbilities) {
    MediaLayer media;
    switchOnWith(sinkOf({F720P}, true, false));
    ZAZ_AudioSetDigitalOut(1);
    ASSERT_EQ(1, ZAZ_AudioStart(MediaLayer::audio(0), 0x44, nullptr, mediatest::EventLog::audio, ZAZ_AUDIO_AC3));
    const AudioConnector d0 = AudioConnector::decoder(0, AudioConnector::STEREO);
    const AudioConnector d0m = AudioConnector::decoder(0, AudioConnector::MULTICHANNEL);
    const AudioConnector d0c = AudioConnector::decoder(0, AudioConnector::COMPRESSED);
    const AudioConnector d1c = AudioConnector::decoder(1, AudioConnector::COMPRESSED);
    EXPECT_EQ(std::vector<AudioConnector>({d1c}), hdmi()->audio().inputs());
    struct Case {
        const char* what;
        bool plug;
        HdmiOutput::Status sink;
        ZAZ_AudioStreamType type;
        AudioConnector expected;
    } cases[] = {
        {"unplugged: nothing known, stereo", false, {}, ZAZ_AUDIO_AC3, d0},
        {"AC-3 to a 6-channel PCM sink", true, sinkOf({F720P}, false, false, 6), ZAZ_AUDIO_AC3, d0m},
        {"AC-3 to a 2-channel PCM sink", true, sinkOf({F720P}, false, false, 2), ZAZ_AUDIO_AC3, d0},
        {"AC-3 to an AC-3 sink", true, sinkOf({F720P}, true, false), ZAZ_AUDIO_AC3, d1c},
        {"E-AC-3 to an E-AC-3 sink", true, sinkOf({F720P}, true, true), ZAZ_AUDIO_EAC3, d1c},
        {"E-AC-3 to an AC-3 sink", true, sinkOf({F720P}, true, false), ZAZ_AUDIO_EAC3, d0c},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.type != ZAZ_GetAudioStreamType(MediaLayer::audio(0))) {
            ZAZ_AudioStop(MediaLayer::audio(0));
            ASSERT_EQ(1, ZAZ_AudioStart(MediaLayer::audio(0), 0x44, nullptr, mediatest::EventLog::audio, c.type));
        }
        if (zaz_hdmi_state().connected) {
            hdmi()->unplugSink();
            ASSERT_TRUE(waitFor([] { return zaz_hdmi_state().connected == 0; }));
        }
        if (c.plug) {
            hdmi()->plugSink(c.sink);
            ASSERT_TRUE(waitFor([] { return zaz_hdmi_state().connected == 1; }));
        }
        ChipNotifier::instance().waitIdle();
        EXPECT_EQ(std::vector<AudioConnector>({c.expected}), hdmi()->audio().inputs());
    }
    ZAZ_AudioStop(MediaLayer::audio(0));
    ZAZ_AudioSetDigitalOut(0);
}

// Mend: the "hdmi" console command switches the output under the hot-plug semaphore, so it waits
// while hot plug holds it; before, it switched at once, racing hot plug.
TEST_F(Hdmi, HdmiCommandWaitsForTheHotPlugSemaphore) {
    switchOnWith(sinkOf({F720P}));
    hdmi_mutex_wait(hdmi_module().hotplugSemaphore);
    std::thread command([] {
        char name[] = "hdmi", zero[] = "0";
        char* words[] = {name, zero, nullptr};
        ZIDAD_RunTestToolCommand(words);
    });
    EXPECT_FALSE(waitFor([] { return zaz_hdmi_state().outputOn == 0; }, 300));
    hdmi_mutex_signal(hdmi_module().hotplugSemaphore);
    command.join();
    EXPECT_EQ(0, zaz_hdmi_state().outputOn);
}

// The HDCP states told to the task while the output is off wait for it (it takes none then); a
// reset drops them, so that the next link does not begin with the last link's "encrypted", which
// set the retry count back to 0 behind the recovery test's first retry.
TEST_F(Hdmi, AResetDropsTheStatesOfTheLinkBefore) {
    ASSERT_EQ(0, zaz_hdmi_state().outputOn);
    ZIDAD_Message encrypted = {{12, 0, 12}};
    ASSERT_EQ(1, ZIDAD_MessageSend(hdmi_module().queue, &encrypted, 0));
    ASSERT_EQ(1, ZIDAD_MessageSend(hdmi_module().queue, &encrypted, 0));
    zaz_hdmi_reset_for_test();
    ZIDAD_Message left;
    EXPECT_EQ(0u, ZIDAD_MessageGetLast(hdmi_module().queue, &left));
}

// Mend: the task's off/on recovery takes the hot-plug semaphore before the HDCP semaphore.
TEST_F(Hdmi, HdcpRecoveryWaitsForTheHotPlugSemaphore) {
    hdmi()->failHdcpAuthentications(1000, HdmiOutput::HDCP_R0_MISMATCH);
    switchOnWith(sinkOf({F720P}));
    ASSERT_TRUE(waitFor([] { return hdmi()->hdcpState() == 6; }));
    for (unsigned failure = 1; failure <= 4; ++failure) {
        SCOPED_TRACE(failure);
        unsigned starts = hdmi()->hdcpAuthenticationsStarted();
        zaz_hdmi_advance_clock(2100);
        hdmi()->raiseHdcpStateChange();
        ASSERT_TRUE(waitFor([&] { return zaz_hdmi_state().retries == failure; }))
            << "retries " << zaz_hdmi_state().retries << ", state " << zaz_hdmi_state().hdcpState << ", output on " << zaz_hdmi_state().outputOn
            << ", connected " << zaz_hdmi_state().connected << ", enabled " << zaz_hdmi_state().hdcpEnabled << ", keys " << zaz_hdmi_state().keysLoaded
            << ", started " << hdmi()->hdcpAuthenticationsStarted() << " (" << starts << " before), output state " << hdmi()->hdcpState();
        ASSERT_TRUE(waitFor([&] { return hdmi()->hdcpAuthenticationsStarted() > starts && hdmi()->hdcpState() == 6; }));
    }
    hdmi_mutex_wait(hdmi_module().hotplugSemaphore);
    ChipPlatform::instance().gpio().clearHistory();
    zaz_hdmi_advance_clock(2100);
    hdmi()->raiseHdcpStateChange();
    EXPECT_FALSE(waitFor([] { return zaz_hdmi_state().recoveries == 1; }, 300));
    EXPECT_TRUE(ChipPlatform::instance().gpio().history(hdmi_module().gpioKind, hdmi_module().gpioPin).empty());
    hdmi_mutex_signal(hdmi_module().hotplugSemaphore);
    EXPECT_TRUE(waitFor([] { return zaz_hdmi_state().recoveries == 1; }));
    EXPECT_EQ(1, zaz_hdmi_state().outputOn);
}

}  // namespace
