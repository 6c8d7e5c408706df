// The control task's audio, subtitle, teletext, video and output operations over collaborators of
// the test's own, reached through their faces: which collaborator is asked with what, the records
// the task builds (the subtitle preference, the teletext language groups), which changes reach the
// MHEG client, the mapped results, and the HDMI aspect signalled on every change of the
// television's aspect ratio (the simulated chip's HDMI sink model is read back).
#include "slx/av/AnySubtitleControl.h"
#include "ivra/AnyUIAppClient.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAControlTask.h"
#include "platform/chip/ChipNotifier.h"
#include "platform/chip/ChipPlatform.h"
#include "platform/chip/HdmiOutput.h"
#include "porting/media/zaz_hdmi_private.h"
#include "slx/av/AnyOutputResolutionMonitor.h"
#include "slx/av/VideoIFScalingMessage.h"
#include "tests/ivra/ControlTaskTestSupport.h"
#include "tests/ivra/RecordingUiAppClient.h"
#include "tests/slx/selection/StubMHEGClient.h"
#include "utilities/AppNotify.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace avcontroltest {

namespace {

using ivratest::RecordingUi;

class RecordingMheg : public StubMHEGClient {
public:
    void mediaPlayerReselectStreams() override { ++reselects; }
    void subtitlePreferenceChanged() override { ++subtitleChanges; }
    void videoPreferenceChanged() override { ++videoChanges; }
    // On the task thread.
    void videoScalingChanged(const VideoWindowPair& windows) override {
        std::lock_guard<std::mutex> guard(lock);
        scalings.push_back(windows);
    }
    int reselects = 0, subtitleChanges = 0, videoChanges = 0;
    std::mutex lock;
    std::vector<VideoWindowPair> scalings;
};

class RecordingSubtitles : public AnySubtitleControl {
public:
    bool subtitlesAvailable() override { return true; }
    void getAvailableSources(ArrayOfSubtitleSource& sources) override { sources.push_back(SubtitleSource()); }
    bool selectSource(const SubtitleSource&) override { return true; }
    void getPreference(SubtitlePreference& p) override { p = preference; }
    void setPreference(const SubtitlePreference& p) override {
        preference = p;
        ++preferencesSet;
    }
    void clearSelectedSource() override { ++clears; }
    void selectSourceOverride(unsigned, const LanguageCode&) override {}
    bool subtitleSelectSource(ZAZ_DeviceSource) override { return true; }
    void setCountry(CountryCode c) override { country = c; }
    SubtitlePreference preference;
    int preferencesSet = 0, clears = 0;
    CountryCode country = 0;
};

class RecordingSubtitleClient : public AnySubtitleClient {
public:
    bool isEnabledByUser() override { return enabled; }
    bool show() override { return enabled = true; }
    bool hide() override {
        enabled = false;
        return true;
    }
    bool enable(bool, SolvaneIcsDecryptionData*) override { return true; }
    bool disable() override { return true; }
    bool registerSubtitleOSDHandler(IVRAOSDHandler*) override { return true; }
    bool deRegisterSubtitleOSDHandler() override { return true; }
    bool enabled = false;
};

class RecordingTeletext : public AnyTeletextControl {
public:
    bool selectSource(const TeletextSource&) override { return true; }
    bool setTeletextFont(hal::AnyBitmapFont*) override { return true; }
    void setPreference(const TeletextPreference& p) override { preferences.push_back(p); }
    void getPreference(TeletextPreference& p) override { p = preferences.empty() ? TeletextPreference() : preferences.back(); }
    std::vector<TeletextPreference> preferences;
};

// The UI application client: every call it receives, as text, and the answers the test sets.
class CountingResolutionMonitor : public AnyOutputResolutionMonitor {
public:
    void hdmiOutputResolutionChanged() override { ++changes; }
    void getFullScreenOutputResolution(unsigned*, unsigned*) override {}
    void attachOutputResolutionMonitorListener(AnyOutputResolutionMonitorListener&) override {}
    void detachOutputResolutionMonitorListener(AnyOutputResolutionMonitorListener&) override {}
    int changes = 0;
};

std::vector<std::string> s_reports;
void recordReport(const char* name) { s_reports.push_back(name); }

class AVControl : public ::testing::Test {
protected:
    AVControl() {
        collaborators.uiAppClient = &ui;
        collaborators.subtitles = &subtitles;
        collaborators.subtitleClient = &subtitleClient;
        collaborators.teletext = &teletext;
        collaborators.outputResolutionMonitor = &monitor;
    }
    void SetUp() override { task.reset(new IVRAControlTask(setTop, collaborators)); }

    TestTuner tuner{0};
    RecordingMheg mheg;
    MhegSetTop setTop{{&tuner}, &mheg};
    RecordingUi ui;
    RecordingSubtitles subtitles;
    RecordingSubtitleClient subtitleClient;
    RecordingTeletext teletext;
    CountingResolutionMonitor monitor;
    ControlTaskCollaborators collaborators;
    std::unique_ptr<IVRAControlTask> task;
};

HdmiOutput::Status sink576p() {
    HdmiOutput::Status s = {};
    s.connected = true;
    s.maxPcmChannels = 2;
    s.hdmiReceiver = true;
    s.videoFormatSupported[25] = true;  // 576p
    s.videoFormatSupported[35] = true;  // 720p
    s.preferredVideoFormat = 25;
    return s;
}

// The HDMI output switched on with a 576p sink, so that both aspects can be signalled.
class HdmiAspect : public AVControl {
protected:
    void SetUp() override {
        AVControl::SetUp();
        ZAZ_HDMIInit();
        zaz_hdmi_reset_for_test();
        hdmi_output()->reset();
        hdmi_output()->attachSink(sink576p());
        zaz_hdmi_on_off(1);
        ASSERT_EQ(0, ZAZ_HDMISetResolution(ZAZ_HDMI_576P, 1, 0));
    }
    void TearDown() override {
        zaz_hdmi_reset_for_test();
        ChipNotifier::instance().waitIdle();
        hdmi_output()->reset();
        for (unsigned i = 0; i < 2; ++i) ChipPlatform::instance().display(i)->reset();
    }
    // The picture aspect of the AVI InfoFrame: 1 4:3, 2 16:9.
    static unsigned signalledAspect() {
        HdmiOutput::AviInfoFrame avi = {};
        hdmi_output()->getAviInfoFrame(&avi);
        return avi.pictureAspectRatio;
    }
};

}  // namespace

TEST(TeletextLanguageGroups, TheGroupTableAsWritten) {
    const char* const expected[5][8] = {
        {"eng", "ger", "swe", "ita", "fre", "esp", "tur", "eng"}, {"pol", "ger", "est", "lit", "fre", "slv", "cze", "rum"},
        {"eng", "ger", "est", "lit", "rus", "ukr", "cze", "eng"}, {"eng", "ger", "swe", "ita", "fre", "esp", "tur", "gre"},
        {"are", "eng", "eng", "eng", "arf", "heb", "eng", "ara"},
    };
    for (int group = 0; group < 5; ++group) {
        for (unsigned position = 0; position < 8; ++position) {
            EXPECT_STREQ(expected[group][position], TeletextPreference::groupLanguage(group, position)) << group << " " << position;
        }
    }
    EXPECT_EQ(nullptr, TeletextPreference::groupLanguage(5, 0));
    EXPECT_EQ(nullptr, TeletextPreference::groupLanguage(0, 8));
}

// Each group's languages go to the teletext interface with 256 halving per position, main
// language 512, initial page 1024, first stream 1; a group out of range is group 0. The task
// reports the operation itself, so one facade call reports it twice; each change restarts.
TEST_F(AVControl, TeletextLanguageGroupPreference) {
    IVRAControlInterface facade(*task);
    struct Case {
        int group, stored;
        const char* first;
        const char* last;
    } cases[] = {{0, 0, "eng", "eng"}, {1, 1, "pol", "rum"}, {2, 2, "eng", "eng"}, {3, 3, "eng", "gre"},
                 {4, 4, "are", "ara"}, {7, 0, "eng", "eng"}, {-1, 0, "eng", "eng"}};
    int restarts = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        s_reports.clear();
        quolt::app_notify.setNotifyFunction(recordReport);
        EXPECT_TRUE(facade.setTeletextLanguageGroupPreference(c.group));
        quolt::app_notify.setNotifyFunction(nullptr);
        EXPECT_EQ(std::vector<std::string>(2, "setTeletextLanguageGroupPreference"), s_reports);
        EXPECT_EQ(c.stored, task->getTeletextLanguageGroupPreference());
        const TeletextPreference& p = teletext.preferences.back();
        EXPECT_EQ(p, TeletextPreference::forGroup(c.stored));
        EXPECT_TRUE(p.languages[0].language == c.first);
        EXPECT_TRUE(p.languages[7].language == c.last);
        const int32_t weights[8] = {256, 128, 64, 32, 16, 8, 4, 2};
        for (unsigned i = 0; i < 8; ++i) EXPECT_EQ(weights[i], p.languages[i].weight) << i;
        EXPECT_EQ(512, p.mainLanguage);
        EXPECT_EQ(1024, p.initialPage);
        EXPECT_EQ(1, p.firstStream);
        EXPECT_EQ(++restarts, mheg.reselects);
    }
}

// Without a teletext interface the group is stored and nothing else happens; teletext is never
// offered.
TEST_F(AVControl, TeletextWithoutItsInterface) {
    collaborators.teletext = nullptr;
    task.reset(new IVRAControlTask(setTop, collaborators));
    EXPECT_FALSE(task->setTeletextLanguageGroupPreference(3));
    EXPECT_EQ(3, task->getTeletextLanguageGroupPreference());
    EXPECT_FALSE(task->setTeletextPreference(TeletextPreference()));
    EXPECT_EQ(0, mheg.reselects);
    ArrayOfTeletextSource sources(2);
    task->getAvailableTeletextSources(sources);
    EXPECT_TRUE(sources.empty());
    bool available = true;
    EXPECT_FALSE(task->queryTeletextAvailability(available));
    EXPECT_FALSE(available);
    EXPECT_FALSE(task->isTeletextEnabled());
}

// The task's own subtitle record for the stored language and content and the television's aspect.
TEST_F(AVControl, SubtitleLanguagePreferenceBuildsTheTasksRecord) {
    struct Case {
        TVAspectRatio tv;
        SubtitlingTypeContent content;
        int32_t normal, hardOfHearing, ratio1, ratio2;
    } cases[] = {{1, 1, 32, 0, 0, 16}, {0, 2, 0, 32, 16, 0}, {5, 3, 0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        ui.tvAspect = c.tv;
        task->setSubtitleContentPreference(c.content);
        int before = subtitles.preferencesSet, reselects = mheg.reselects;
        task->setSubtitleLanguagePreference(LanguageCode("fre"));
        EXPECT_EQ(before + 1, subtitles.preferencesSet);
        EXPECT_EQ(reselects + 1, mheg.reselects);
        const SubtitlePreference& p = subtitles.preference;
        EXPECT_TRUE(p.languages[0] == (PreferenceLanguage{LanguageCode("fre"), 64}));
        EXPECT_TRUE(p.languages[1] == (PreferenceLanguage{LanguageCode("qaa"), 4}));
        EXPECT_TRUE(p.languages[2] == (PreferenceLanguage{LanguageCode("und"), 2}));
        EXPECT_TRUE(p.languages[3] == PreferenceLanguage());
        EXPECT_EQ(1, p.firstStream);
        EXPECT_EQ(8, p.dvbStream);
        EXPECT_EQ(0, p.teletextStream);
        EXPECT_EQ(0, p.mainLanguage);
        EXPECT_EQ(c.normal, p.normalContent);
        EXPECT_EQ(c.hardOfHearing, p.hardOfHearingContent);
        EXPECT_EQ(c.ratio1, p.displayRatio[1]);
        EXPECT_EQ(c.ratio2, p.displayRatio[2]);
        EXPECT_TRUE(task->subtitlePreferenceApplied());
    }
    IVRAControlInterface facade(*task);
    EXPECT_TRUE(facade.getSubtitleLanguagePreference() == "fre");
}

// Subtitles reach the MHEG client only when the user's choice changes.
TEST_F(AVControl, TheCountryReachesTheSubtitleInterface) {
    task->setCountry(3);
    EXPECT_EQ(3, subtitles.country);
}

TEST_F(AVControl, SubtitlesOnAndOffReportOnlyAChange) {
    const bool on[] = {true, true, false, false, true};
    const int reports[] = {1, 1, 2, 2, 3};
    for (unsigned i = 0; i < 5; ++i) {
        if (on[i]) {
            task->subtitlesOn();
        } else {
            task->subtitlesOff();
        }
        EXPECT_EQ(reports[i], mheg.subtitleChanges) << i;
    }
}

// The video operations address the selected decoder set and map what the porting layer answers.
TEST_F(AVControl, VideoOperationsAndTheirMappedResults) {
    EXPECT_TRUE(task->videoFreeze(true));
    EXPECT_TRUE(task->videoFreeze(false));
    EXPECT_EQ((std::vector<std::string>{"freezeVideo 0 0", "freezeVideo 0 1"}), ui.take());

    struct Srm {
        int porting, result;
    } srms[] = {{0, 0}, {1, 2}, {2, 3}, {3, 0}, {-1, 0}};
    for (const Srm& s : srms) {
        ui.srmCode = s.porting;
        EXPECT_EQ(s.result, task->setCopyProtectionHDMI_HDCP_SRM(nullptr, 0)) << s.porting;
    }

    struct Osd {
        unsigned plane;
        bool result;
        int width, height;
    } osds[] = {{1, true, 1920, 1080}, {5, true, 1280, 720}, {0, true, 1280, 720}};
    for (const Osd& o : osds) {
        int width = 0, height = 0;
        EXPECT_EQ(o.result, task->getOSDScreenResolution(o.plane, width, height)) << o.plane;
        EXPECT_EQ(o.width, width) << o.plane;
        EXPECT_EQ(o.height, height) << o.plane;
    }

    struct Scart {
        int index;
    } scarts[] = {{2}, {-1}, {7}};
    for (const Scart& s : scarts) {
        EXPECT_FALSE(task->setScartOn(s.index)) << s.index;
        EXPECT_FALSE(task->setScartOff(s.index)) << s.index;
        EXPECT_FALSE(task->setScartVideoOutputMode(s.index, 0)) << s.index;
    }

    // Conversion, display scaling and scaling mode report a change to MHEG only when taken.
    EXPECT_TRUE(task->setVideoConversionScheme(VIDEO_CONVERSION_LETTERBOX));
    EXPECT_TRUE(task->performDisplayScalingInDecoder(true));
    EXPECT_TRUE(task->setDisplayScalingMode(1));
    EXPECT_TRUE(task->setVideoScalingEnabled(true));
    EXPECT_EQ(3, mheg.videoChanges);
    ui.answer = false;
    EXPECT_FALSE(task->setVideoConversionScheme(VIDEO_CONVERSION_LETTERBOX));
    EXPECT_EQ(3, mheg.videoChanges);
    ui.take();

    // Without a main supervisor: no video sources, no NorDig level, the MHEG client still
    // reselects.
    VectorOfVideoSource sources(1);
    task->getAvailableVideoSources(sources);
    EXPECT_EQ(1u, sources.size());
    task->selectVideoSource(VideoSource());
    EXPECT_EQ(1, mheg.reselects);
    uint8_t level = 9;
    EXPECT_FALSE(task->queryNordigContentProtectionLevel(level));
}

// The clock of a decoder set: set 1 has none on this receiver.
TEST_F(AVControl, DecoderSetOneHasNoClock) {
    collaborators.hasSecondDecoderSet = true;
    task.reset(new IVRAControlTask(setTop, collaborators));
    ASSERT_TRUE(task->selectVideoDecoder(DECODER_SET_SECOND));
    unsigned low = 1, high = 1;
    EXPECT_FALSE(task->selectPcrPid(100));
    EXPECT_FALSE(task->clearPcrPid());
    EXPECT_FALSE(task->getDecoderClock(DECODER_SET_SECOND, low, high));
    EXPECT_FALSE(task->getDecoderClock(DECODER_SET_NONE, low, high));
    EXPECT_EQ(1u, low);
}

// The main decoder set's display scaling reaches the MHEG client on the task thread; a message
// for another set is dropped.
TEST_F(AVControl, ScalingOfTheMainDecoderSetReachesMheg) {
    ASSERT_TRUE(task->initialise());
    VideoWindowPair main(720u, 576u, 1280u, 720u), other(720u, 576u, 640u, 360u);
    ASSERT_TRUE(task->postMessage(new VideoIFScalingMessage(DECODER_SET_SECOND, true, 0, other)));
    task->videoScalingEvent(true, main);
    std::atomic<int> deleted(0);
    ASSERT_TRUE(task->postMessage(new CountedMessage(99, deleted)));
    ASSERT_TRUE(eventually([&] { return deleted.load() == 1; }));
    std::lock_guard<std::mutex> guard(mheg.lock);
    ASSERT_EQ(1u, mheg.scalings.size());
    EXPECT_TRUE(mheg.scalings[0] == main);
}

// Only a resolution the porting layer applied (0) reaches the monitor; its code is passed on.
TEST_F(HdmiAspect, OutputResolutionChangesReachTheMonitor) {
    EXPECT_EQ(0, task->setHdmiOutputResolution(ZAZ_HDMI_720P, true, false));
    EXPECT_EQ(1, monitor.changes);
    EXPECT_EQ(ZAZ_HDMI_720P, task->getCurrentHDMIOutputResolution());
    hdmi_output()->unplugSink();
    ChipNotifier::instance().waitIdle();
    int code = task->setHdmiOutputResolution(ZAZ_HDMI_576P, true, false);
    EXPECT_NE(0, code);
    EXPECT_EQ(1, monitor.changes);
}

// Before any subtitle preference the aspect weights the subtitle display ratios (8) and applies
// them; afterwards the weights stay, but the HDMI output still follows every change.
TEST_F(HdmiAspect, EveryAspectChangeIsSignalledOverHdmi) {
    ASSERT_FALSE(task->subtitlePreferenceApplied());
    EXPECT_TRUE(task->setTVAspectRatio(1));
    EXPECT_EQ(2u, signalledAspect());
    EXPECT_EQ(0, subtitles.preference.displayRatio[1]);
    EXPECT_EQ(8, subtitles.preference.displayRatio[2]);
    EXPECT_EQ(1, subtitles.preferencesSet);
    EXPECT_TRUE(task->subtitlePreferenceApplied());
    EXPECT_EQ(1, mheg.videoChanges);

    EXPECT_TRUE(task->setTVAspectRatio(0));
    EXPECT_EQ(1u, signalledAspect());
    EXPECT_EQ(1, subtitles.preferencesSet);
    EXPECT_EQ(8, subtitles.preference.displayRatio[2]);
    EXPECT_TRUE(task->setTVAspectRatio(1));
    EXPECT_EQ(2u, signalledAspect());
    EXPECT_EQ((std::vector<std::string>{"setTVAspectRatio 0 1", "setTVAspectRatio 0 0", "setTVAspectRatio 0 1"}), ui.take());
    EXPECT_EQ(3, mheg.videoChanges);

    // Without a UI application client the step after the signalling fails.
    collaborators.uiAppClient = nullptr;
    task.reset(new IVRAControlTask(setTop, collaborators));
    task->setSubtitlePreference(SubtitlePreference());
    EXPECT_FALSE(task->setTVAspectRatio(0));
    EXPECT_EQ(1u, signalledAspect());
}

}  // namespace avcontroltest
