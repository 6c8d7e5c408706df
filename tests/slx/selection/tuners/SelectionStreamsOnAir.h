// SelectionStreamsOnAir: the fixture of the tests that select services on the simulated
// broadcast. The two multiplexes of make-selection-test-streams.sh go on air on channels 21
// (MPEG-2, 474 MHz) and 22 (H.264, 482 MHz), with any further headend lines a test gives; tuner 0
// of the PC product tunes them with its filter bank and PMT and SDT hubs, for an empty service
// list and the UK plan. Tests that decode audio open the audio drivers and the clock as well.
#ifndef TESTS_SLX_SELECTION_TUNERS_SELECTIONSTREAMSONAIR_H
#define TESTS_SLX_SELECTION_TUNERS_SELECTIONSTREAMSONAIR_H

#include "platform/chip/Demux.h"
#include "slx/av/AudioDrivers.h"
#include "slx/av/AudioIF.h"
#include "slx/av/SystemTimeClockIF.h"
#include "slx/servicelist/CommonServiceList.h"
#include "tests/porting/media/MediaTestSupport.h"
#include "tests/slx/selection/tuners/TunerControlTestSupport.h"
#include "tests/slx/selection/tuners/TunerWithHubs.h"
#include "tests/support/MediaStreams.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tunertest {

// The network of the two multiplexes and their channels.
inline constexpr unsigned ONID = 0x233A;
inline constexpr int MPEG2_CHANNEL = 21, H264_CHANNEL = 22;

class SelectionStreamsOnAir : public ::testing::Test {
protected:
    SelectionStreamsOnAir() : cache(0, 100), traits(cache) {}

    // Puts the broadcast on air and starts tuner 0 with its hubs. extraHeadendLines name streams
    // the test has already placed in root.broadcast(...).
    void startAir(const std::string& extraHeadendLines = "") {
        ASSERT_TRUE(QuoltTimerInitialise());
        Demux::instance().reset();
        std::string made = mediatest::madeFolder("make-selection-test-streams.sh", "selection-streams");
        ASSERT_FALSE(made.empty());
        ASSERT_TRUE(std::filesystem::copy_file(made + "/mpeg2-100.ts", root.broadcast("mpeg2.ts")));
        ASSERT_TRUE(std::filesystem::copy_file(made + "/h264-100.ts", root.broadcast("h264.ts")));
        std::string headend = root.writeHeadend(
            "lock-delay-ms 0\n"
            "T 474000 bandwidth=8 bitrate=1000000 file=mpeg2.ts\n"
            "T 482000 bandwidth=8 bitrate=1000000 file=h264.ts\n" +
            extraHeadendLines);
        ASSERT_TRUE(SimulatedBroadcast::instance().loadHeadend(headend)) << SimulatedBroadcast::instance().lastError();
        ASSERT_TRUE(profiles.attach(pcHardwareProfile()));
        ASSERT_TRUE(cache.initialise());
        ASSERT_TRUE(traits.initialise());
        traits.setRFPlanConfiguration(TerrestrialTunerConfiguration(13, false, false, false, ANALOG_TV_SYSTEM_DEFAULT));
        ASSERT_TRUE(list.initialise(100));
        ASSERT_TRUE(air.start(traits));
    }
    // Opens the audio interface and the main decoder set's clock.
    void openAudioAndClock() {
        ASSERT_TRUE(drivers.initialise());
        audio = drivers.audioIF();
        ASSERT_TRUE(audio->open());
        ASSERT_TRUE(clock.initialise());
        ASSERT_TRUE(clock.open());
    }
    // Undoes both; the test's own objects over them must be gone first.
    void stopAir() {
        air.stop();
        if (audio != nullptr) audio->close();
        clock.close();
        Demux::instance().reset();
        QuoltTimerTerminate();
    }

    TempRoot root;
    TunerLayerReset reset;
    AttachedProfiles profiles;
    mediatest::MediaLayer layer;
    TerrestrialTunerCache cache;
    TerrestrialTunerTraits traits;
    CommonServiceList list{0x9000};
    TunerWithHubs air;
    AudioDrivers drivers;
    AudioIF* audio = nullptr;
    SystemTimeClockIF clock{0};
};

}  // namespace tunertest

#endif
