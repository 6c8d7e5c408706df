// The SPDIF module: copy-control bits of the channel status, the audio delay (kept while idle and
// applied at the next start) and the digital output choice.
#include "tests/porting/media/MediaTestSupport.h"

namespace spdiftest {

namespace {

using namespace mediatest;

// Drives the SPDIF calls of the porting layer and checks what reaches the chip's digital output.
// SetUp takes that output from the platform's configuration, and the tests read its channel
// status, settings and inputs directly, so a call that only reports success does not pass. The
// delay and output type tests also start audio on decoder 0, because their results depend on
// whether decoding runs.
class SpdifTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(streamsFolder().empty());
        ChipPlatform::Configuration configuration;
        ChipPlatform::instance().getConfiguration(&configuration);
        m_spdif = configuration.spdifOutput;
    }

    // Constructed with the fixture, so the layer already exists when SetUp asks the platform for
    // its configuration.
    MediaLayer m_layer;
    AudioOutput* m_spdif = nullptr;
};

TEST_F(SpdifTest, CopyControlBitsFollowThePermissionAndCopyValue) {
    struct Case {
        const char* what;
        int permitted;
        uint32_t copyValue;
        bool first, second;
        unsigned category;
        uint32_t protection;
    };
    // With permission the generation bit stays clear and the category is 0x0C. Without it the
    // generation bit is set and the category gains 0x80, giving 0x8C. Copy values 1 and 3 then set
    // the same two bits, yet only 1 reads back as protection 1.
    const Case cases[] = {
        {"permitted, copy value 0", 1, 0, false, false, 0x0C, 0},
        {"permitted, copy value 2", 1, 2, true, false, 0x0C, 0},
        {"not permitted, copy value 1", 0, 1, true, true, 0x8C, 1},
        {"not permitted, copy value 0", 0, 0, false, true, 0x8C, 0},
        {"not permitted, copy value 3", 0, 3, true, true, 0x8C, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(1, ZAZ_SPDIFSetSCMS(MediaLayer::audio(0), c.permitted, c.copyValue));
        AudioOutput::ChannelStatus status;
        m_spdif->getChannelStatus(&status);
        EXPECT_EQ(c.first, status.copyBit);
        EXPECT_EQ(c.second, status.generationBit);
        EXPECT_EQ(c.category, status.categoryCode);
        // 7 is no expected result, so a getter that returns 1 without writing the variable fails
        // the comparison below.
        uint32_t protection = 7;
        EXPECT_EQ(1, ZAZ_GetSPDIFCopyProtection(&protection));
        EXPECT_EQ(c.protection, protection);
    }
    // Without an SPDIF output nothing changes.
    ChipPlatform::instance().setSpdifPresent(false);
    // These arguments gave protection 1 in the third case, so reading 0 afterwards shows that the
    // refused call stored nothing.
    EXPECT_EQ(0, ZAZ_SPDIFSetSCMS(MediaLayer::audio(0), 0, 1));
    uint32_t protection = 7;
    ZAZ_GetSPDIFCopyProtection(&protection);
    EXPECT_EQ(0u, protection);
}

TEST_F(SpdifTest, ADelaySetWhileIdleAppliesAtTheNextStart) {
    EXPECT_EQ(1, ZAZ_SPDIFEnable());
    EXPECT_EQ(400u, ZAZ_SPDIFGetMaximumAudioDelay());
    EXPECT_EQ(0u, ZAZ_SPDIFGetAudioDelay());
    ASSERT_EQ(1, ZAZ_SPDIFSetAudioDelay(MediaLayer::audio(0), 150));
    EXPECT_EQ(150u, ZAZ_SPDIFGetAudioDelay());
    AudioOutput::Settings settings;
    m_spdif->getSettings(&settings);
    // The getter already reports 150 while the output still has 0: the two differ until audio
    // starts.
    EXPECT_EQ(0u, settings.additionalDelayMs);
    TestStream stream("mpeg2-4x3-mp2-stereo");
    ASSERT_EQ(1, ZAZ_AudioStart(MediaLayer::audio(0), stream.audioPid, nullptr, nullptr, ZAZ_AUDIO_MPEG));
    m_spdif->getSettings(&settings);
    EXPECT_EQ(150u, settings.additionalDelayMs);
    // While decoding it applies at once (audio restarts).
    ASSERT_EQ(1, ZAZ_SPDIFSetAudioDelay(MediaLayer::audio(0), 80));
    m_spdif->getSettings(&settings);
    EXPECT_EQ(80u, settings.additionalDelayMs);
    EXPECT_EQ(80u, ZAZ_SPDIFGetAudioDelay());
    EXPECT_TRUE(get_audio_decode_handle(0)->isStarted());
    // A delay the output refuses leaves the current delay at 0.
    m_spdif->failNextSettings(5);
    EXPECT_EQ(0, ZAZ_SPDIFSetAudioDelay(MediaLayer::audio(0), 90));
    // The earlier 80 is lost along with the refused 90, so a caller that wants it back has to set
    // it again.
    EXPECT_EQ(0u, ZAZ_SPDIFGetAudioDelay());
}

TEST_F(SpdifTest, TheOutputTypeChoosesCompressedAudio) {
    TestStream stream("mpeg1-ac3-stereo");
    ASSERT_EQ(1, ZAZ_AudioStart(MediaLayer::audio(0), stream.audioPid, nullptr, nullptr, ZAZ_AUDIO_AC3));
    EXPECT_EQ(std::vector<AudioConnector>({AudioConnector::decoder(0, AudioConnector::STEREO)}), m_spdif->inputs());
    ASSERT_EQ(1, ZAZ_SPDIFSetOutputType(1));
    EXPECT_EQ(1u, zaz_AudioGetDigitalOut());
    // The whole list is compared, so the stereo input of decoder 0 must be gone, not merely joined
    // by the compressed one.
    EXPECT_EQ(std::vector<AudioConnector>({AudioConnector::decoder(1, AudioConnector::COMPRESSED)}), m_spdif->inputs());
    EXPECT_TRUE(get_audio_decode_handle(1)->isStarted());
    ASSERT_EQ(1, ZAZ_SPDIFSetOutputType(0));
    EXPECT_EQ(std::vector<AudioConnector>({AudioConnector::decoder(0, AudioConnector::STEREO)}), m_spdif->inputs());
}

}  // namespace

}  // namespace spdiftest
