// Every publisher of the control API against the common pattern: listeners are called in
// registration order with the arguments as given, a second registration of the same listener
// changes nothing (or, in the publishers that keep duplicates, adds it again), a deregistered
// listener hears nothing more, and a publisher without listeners does nothing.
#include "tests/ivra/publishers/PublisherCases.h"

#include <gtest/gtest.h>

namespace {

template <class Case>
class Publisher : public ::testing::Test {
protected:
    typedef typename Case::Recorder Recorder;

    // The calls one raise makes on one listener, prefixed with its number.
    std::vector<std::string> expectedFor(const std::vector<int>& listeners) {
        std::vector<std::string> expected;
        std::vector<std::string> one = Case::raise(publisher, samples);
        log.clear();
        for (const std::string& call : one) {
            for (int listener : listeners) expected.push_back(std::to_string(listener) + ":" + call);
        }
        return expected;
    }
    // Raises every operation; the calls that resulted.
    std::vector<std::string> raise() {
        log.clear();
        Case::raise(publisher, samples);
        return log.calls();
    }

    Samples samples;
    CallLog log;
    typename Case::Publisher publisher;
    Recorder first{log, 1};
    Recorder second{log, 2};
    Recorder third{log, 3};
};

typedef ::testing::Types<DlnaCase, CommandCase, ScanCase, ChannelListChangeCase, ServiceListChangeCase, ServiceListUpdateCase,
                         TimeChangeCase, TunerStatusCase, ServiceStatusCase, SocketCase, TuningUpdateCase, MHEGAvailabilityCase, MHEGInterruptionStatusCase,
                         UpdateFinderCase, NowNextUpdateCase, NetworkChangeCase, ScheduleUpdateCase, VideoEventCase, UpdateMonitorCase,
                         ServiceChangedMessageCase, TeletextSubtitleNotificationCase, TeletextNotificationCase,
                         TransportStreamMessageCase, AudioFilePlaybackCase, ImageDecodedNotificationCase, RemovableDeviceStateCase,
                         ReminderCase, DvrCase, ExternalVideoStatusChangedCase, GuidanceCase, MediaPlayerCase, IPTunerEventCase,
                         CACase>
    AllPublishers;

class CaseNames {
public:
    template <class Case>
    static std::string GetName(int) {
        return Case::name();
    }
};

TYPED_TEST_SUITE(Publisher, AllPublishers, CaseNames);

TYPED_TEST(Publisher, WithoutListenersDoesNothing) { EXPECT_TRUE(this->raise().empty()); }

TYPED_TEST(Publisher, CallsEveryListenerInRegistrationOrderWithTheArgumentsGiven) {
    auto& p = this->publisher;
    ASSERT_TRUE(p.registerListener(&this->second));
    ASSERT_TRUE(p.registerListener(&this->first));
    ASSERT_TRUE(p.registerListener(&this->third));
    std::vector<std::string> calls = this->raise();
    // Each operation reaches the three listeners before the next operation is raised.
    std::vector<std::string> expected = this->expectedFor({2, 1, 3});
    EXPECT_EQ(expected, calls);
}

TYPED_TEST(Publisher, ASecondRegistrationOfTheSameListener) {
    auto& p = this->publisher;
    ASSERT_TRUE(p.registerListener(&this->first));
    EXPECT_FALSE(p.registerListener(&this->first));
    bool twice = TypeParam::keepsDuplicates();
    EXPECT_EQ(this->expectedFor(twice ? std::vector<int>{1, 1} : std::vector<int>{1}), this->raise());
    // One deregistration leaves a kept duplicate registered once.
    EXPECT_TRUE(p.deregisterListener(&this->first));
    EXPECT_EQ(this->expectedFor(twice ? std::vector<int>{1} : std::vector<int>{}), this->raise());
}

TYPED_TEST(Publisher, DeregistrationRemovesOneListenerAndReRegistrationPutsItLast) {
    auto& p = this->publisher;
    ASSERT_TRUE(p.registerListener(&this->first));
    ASSERT_TRUE(p.registerListener(&this->second));
    ASSERT_TRUE(p.registerListener(&this->third));
    EXPECT_TRUE(p.deregisterListener(&this->second));
    EXPECT_FALSE(p.deregisterListener(&this->second));
    EXPECT_EQ(this->expectedFor({1, 3}), this->raise());
    ASSERT_TRUE(p.registerListener(&this->second));
    EXPECT_EQ(this->expectedFor({1, 3, 2}), this->raise());
}

TYPED_TEST(Publisher, DeregisteringAListenerThatIsNotRegisteredChangesNothing) {
    auto& p = this->publisher;
    ASSERT_TRUE(p.registerListener(&this->first));
    EXPECT_FALSE(p.deregisterListener(&this->third));
    EXPECT_EQ(this->expectedFor({1}), this->raise());
}

}  // namespace
