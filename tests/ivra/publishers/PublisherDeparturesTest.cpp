// The publishers that depart from the common pattern.
#include "ivra/publishers/AnyMouseDeviceEventListener.h"
#include "ivra/publishers/AnyMouseEventListener.h"
#include "ivra/publishers/MouseEventPublisher.h"
#include "tests/ivra/publishers/PublisherCases.h"

#include <gtest/gtest.h>

namespace {

class MouseRecorder : public AnyMouseEventListener, public AnyMouseDeviceEventListener {
public:
    MouseRecorder(CallLog& log, int id) : m_log(log), m_id(id) {}
    void mouseEvent(ZAZ_MouseEventData event) override {
        m_log.add(m_id, "mouseEvent", std::to_string(event.type) + "," + std::to_string(event.data[0]) + "," + std::to_string(event.data[4]));
    }
    void usbMouseDetected() override { m_log.add(m_id, "usbMouseDetected", ""); }
    void usbMouseUnplugged() override { m_log.add(m_id, "usbMouseUnplugged", ""); }

private:
    CallLog& m_log;
    int m_id;
};

}  // namespace

TEST(GuidancePublisher, AnswersHowManyListenersItCalled) {
    GuidancePublisher publisher;
    Samples samples;
    CallLog log;
    RecordingGuidanceListener first(log, 1), second(log, 2);
    EXPECT_EQ(0, publisher.promptForGuidance(samples.text, samples.ref<GuidanceHandler>()));
    publisher.registerListener(&first);
    publisher.registerListener(&second);
    EXPECT_EQ(2, publisher.promptForGuidance(samples.text, samples.ref<GuidanceHandler>()));
    EXPECT_EQ((std::vector<int>{1, 2}), log.order());
}

TEST(MouseEventPublisher, KeepsEventAndDeviceListenersApartAndDuplicatesTwice) {
    MouseEventPublisher publisher;
    CallLog log;
    MouseRecorder first(log, 1), second(log, 2);
    EXPECT_TRUE(publisher.registerListener(&first));
    EXPECT_FALSE(publisher.registerListener(&first));
    EXPECT_TRUE(publisher.registerDeviceEventListener(&second));
    ZAZ_MouseEventData event = {2, {10, 20, 1, 0, 7}};
    publisher.mouseEvent(event);
    publisher.usbMouseDetected();
    publisher.usbMouseUnplugged();
    EXPECT_EQ((std::vector<std::string>{"1:mouseEvent(2,10,7)", "1:mouseEvent(2,10,7)", "2:usbMouseDetected()",
                                        "2:usbMouseUnplugged()"}),
              log.calls());

    log.clear();
    EXPECT_TRUE(publisher.deregisterListener(&first));
    EXPECT_FALSE(publisher.deregisterDeviceEventListener(&first));
    EXPECT_TRUE(publisher.deregisterDeviceEventListener(&second));
    publisher.mouseEvent(event);
    publisher.usbMouseDetected();
    EXPECT_EQ((std::vector<std::string>{"1:mouseEvent(2,10,7)"}), log.calls());
}

TEST(CAPublisher, PolarisationsBeyondTheFourBitsReachListenersAsNone) {
    CAPublisher publisher;
    CallLog log;
    RecordingCAListener listener(log, 1);
    publisher.registerListener(&listener);
    const int cases[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {7, 4}, {-1, 4}};
    for (const auto& c : cases) {
        log.clear();
        publisher.caFindLNBConfigId(1, 192, static_cast<CAPublisher::PolarisationType>(c[0]), 11778, 27500);
        EXPECT_EQ((std::vector<std::string>{"caFindLNBConfigId(1,192," + std::to_string(c[1]) + ",11778,27500)"}),
                  log.callsOf(1))
            << "polarisation " << c[0];
    }
}

TEST(CAPublisher, OperatorSearchTypesBeyondTwoReachNobody) {
    CAPublisher publisher;
    Samples samples;
    CallLog log;
    RecordingCAListener listener(log, 1);
    publisher.registerListener(&listener);
    for (int type = -1; type <= 3; ++type) {
        log.clear();
        publisher.caOPSearchRequest(4, samples.text, static_cast<CAPublisher::OPSearchType>(type), samples.time);
        EXPECT_EQ(type >= 0 && type <= 2 ? 1u : 0u, log.calls().size()) << "search type " << type;
    }
}

TEST(MediaPlayerPublisher, KeepsTheTextsAndDurationOfTheLastFileDetails) {
    MediaPlayerPublisher publisher;
    CallLog log;
    RecordingMediaPlayerListener listener(log, 1);
    publisher.registerListener(&listener);
    MediaFileDetails details;
    const char* texts[] = {"artist", "title", "album", "2013", "jazz", "a description"};
    for (int i = 0; i < MediaFileDetails::TEXTS; ++i) details.setText(static_cast<MediaFileDetails::Text>(i), texts[i]);
    details.setDuration(321);
    publisher.mediaFileDetails(details);
    EXPECT_EQ((std::vector<std::string>{"mediaFileDetails(" + address(&details) + ")"}), log.callsOf(1));
    MediaFileDetails kept = publisher.lastMediaFileDetails();
    for (int i = 0; i < MediaFileDetails::TEXTS; ++i) {
        EXPECT_STREQ(texts[i], kept.text(static_cast<MediaFileDetails::Text>(i)).charArray());
    }
    EXPECT_EQ(321u, kept.duration());

    log.clear();
    publisher.clearMediaFileDetails();
    EXPECT_TRUE(log.calls().empty());
    kept = publisher.lastMediaFileDetails();
    for (int i = 0; i < MediaFileDetails::TEXTS; ++i) EXPECT_TRUE(kept.text(static_cast<MediaFileDetails::Text>(i)).isEmpty());
    EXPECT_EQ(0u, kept.duration());
}
