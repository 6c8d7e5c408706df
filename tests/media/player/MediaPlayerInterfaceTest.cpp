// The control API's media player interface without a player behind it: its event table, the
// ninth end of stream, parameters, text conversion and the state kept for the media browser;
// and the media data source and sink it meets its producers through.
#include "ivra/AbsentVideoClient.h"
#include "ivra/AnyDlnaStack.h"
#include "ivra/AnyMediaDataConsumer.h"
#include "ivra/AnyMediaDataProvider.h"
#include "ivra/AnyResourceManagerInterface.h"
#include "ivra/MediaPlayerEndOfStreamMessage.h"
#include "ivra/publishers/MediaFileDetails.h"
#include "ivra/publishers/MediaPlayerPublisher.h"
#include "media/IVRAMediaPlayerInterface.h"
#include "media/MediaDataSink.h"
#include "media/MediaDataSource.h"
#include "media/MediaPlayerParam.h"
#include "media/MediaPlayerTextHelper.h"
#include "media/MseStreamData.h"
#include "slx/acquisition/AnyControlTaskPoster.h"
#include "slx/core/LanguageCode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

class CountingResources : public AnyResourceManagerInterface {
public:
    // The two OSD calls succeed without being recorded, so an expected call list says nothing
    // about OSD claims.
    bool requestOSD() override { return true; }
    bool releaseOSD() override { return true; }
    bool requestVideo() override { return calls.push_back("+video"), true; }
    bool releaseVideo() override { return calls.push_back("-video"), true; }
    bool requestAudio() override { return calls.push_back("+audio"), true; }
    bool releaseAudio() override { return calls.push_back("-audio"), true; }
    bool updateResources() override { return calls.push_back("update"), true; }
    std::vector<std::string> calls;
};

// Status and stream type are kept as plain ints, so that a test can compare them with number
// tables as well as with the enum constants.
class StatusListener : public AnyMediaPlayerListener {
public:
    void mediaPlayerStatusEvent(MediaPlayerStatus status, ZAZ_MediaPlayerStreamType type) override { statuses.push_back({status, type}); }
    void mediaFileDetails(MediaFileDetails&) override {}
    void mediaPlayerSubtitleEvent(const UString& text, unsigned duration) override { subtitles.push_back({text.charArray(), duration}); }
    std::vector<std::pair<int, int>> statuses;
    std::vector<std::pair<std::string, unsigned>> subtitles;
};

// Takes ownership of what is posted: the messages stay readable for the length of the test and are
// deleted with the rig. Returning true tells the interface that its message was accepted.
class PosterStandIn : public AnyControlTaskPoster {
public:
    ~PosterStandIn() override {
        for (AnyMessage* m : messages) delete m;
    }
    bool postMessage(AnyMessage* message) override {
        messages.push_back(message);
        return true;
    }
    std::vector<AnyMessage*> messages;
};

// The flag known decides whether the lookups succeed. The object argument is ignored, so a test
// can pass an empty pointer.
class DlnaStandIn : public AnyDlnaStack {
public:
    bool getMediaPlaybackUrl(const IVRADlnaMediaObjectPtr&, UString& url, UString& protocolInfo, int resource) override {
        lastResource = resource;
        // The resource number is stored before this return, so a refused lookup is recorded too,
        // while url and protocolInfo stay as the caller left them.
        if (!known) return false;
        url = "http://127.0.0.1:1/item.mp4";
        protocolInfo = "http-get:*:video/mp4:*";
        return true;
    }
    UString getDlnaUserAgent() override { return "stand-in DLNA/1.5"; }
    bool getFileDetails(const IVRADlnaMediaObjectPtr&, MediaFileDetails& details) override {
        details.setDuration(42);
        return known;
    }
    bool getDuration(const IVRADlnaMediaObjectPtr&, unsigned* seconds) override {
        *seconds = 42;
        return known;
    }
    bool downloadImage(const IVRADlnaMediaObjectPtr&, unsigned, unsigned, char**, unsigned*) override { return false; }
    bool downloadDmrImage(const IVRADlnaDmrSessionPtr&, unsigned, unsigned, char**, unsigned*) override { return false; }
    bool known = true;
    int lastResource = 0;
};

// Not to be copied: the publisher holds the address of this rig's own listener, and a copy would
// still report to the first one.
struct Rig {
    AbsentVideoClient video;
    CountingResources resources;
    MediaPlayerPublisher publisher;
    StatusListener listener;
    MediaDataSource source;
    PosterStandIn poster;
    DlnaStandIn dlna;
    // May be called more than once per rig; the interfaces then share one publisher, source and
    // poster, so their events arrive in the same lists.
    std::unique_ptr<IVRAMediaPlayerInterface> make() {
        return std::unique_ptr<IVRAMediaPlayerInterface>(
            new IVRAMediaPlayerInterface(video, nullptr, resources, publisher, source, nullptr, &dlna, &poster));
    }
    Rig() { publisher.registerListener(&listener); }
};

// Takes plain ints so that a test can send event numbers that have no meaning to the interface,
// such as 13.
void event(IVRAMediaPlayerInterface& player, int e, int type = ZAZ_MP_STREAM_VIDEO) {
    IVRAMediaPlayerInterface::playbackEvent(static_cast<ZAZ_MediaPlayerPlaybackEvent>(e), static_cast<ZAZ_MediaPlayerStreamType>(type), &player,
                                            &player);
}

TEST(MediaPlayerInterfaceTest, PlaybackEventsArePublishedAsTheirStatuses) {
    Rig rig;
    auto player = rig.make();
    // Pairs of event and published status. Most numbers map to themselves, but 1 and 3 change
    // places, as do 9 and 10, and 12 becomes 11, so passing the event number through would fail.
    const std::pair<int, int> table[] = {{0, 0}, {1, 3}, {2, 2}, {3, 1}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}, {9, 10}, {10, 9}, {12, 11}};
    // Audio is not the default type of event(), so finding it in the listener proves that the type
    // given was carried along.
    for (const auto& row : table) event(*player, row.first, ZAZ_MP_STREAM_AUDIO);
    // Event 11 and unknown events publish nothing.
    event(*player, 11);
    event(*player, 13);
    // Twelve rows must give twelve statuses, which also shows that events 11 and 13 added none. It
    // has to stop the test on a mismatch, because the loop below indexes the table by the number
    // of statuses.
    ASSERT_EQ(sizeof table / sizeof table[0], rig.listener.statuses.size());
    for (size_t i = 0; i < rig.listener.statuses.size(); ++i) {
        EXPECT_EQ(table[i].second, rig.listener.statuses[i].first) << "event " << table[i].first;
        EXPECT_EQ(ZAZ_MP_STREAM_AUDIO, rig.listener.statuses[i].second);
    }
}

TEST(MediaPlayerInterfaceTest, TheNinthEndOfStreamInARowOfOneInterfaceAsksTheControlTaskToStop) {
    Rig rig;
    auto first = rig.make();
    auto second = rig.make();
    // Eight ends is one short of the limit, so nothing may be posted yet.
    for (int i = 0; i < 8; ++i) event(*first, ZAZ_MP_EVENT_END, 6);
    EXPECT_TRUE(rig.poster.messages.empty());
    // Another interface's ends do not count towards this one's.
    for (int i = 0; i < 5; ++i) event(*second, ZAZ_MP_EVENT_END, 6);
    EXPECT_TRUE(rig.poster.messages.empty());
    // This is the ninth end of the first interface but the fourteenth seen by the rig. A count
    // shared between the interfaces would have posted during the second one's run.
    event(*first, ZAZ_MP_EVENT_END, 6);
    ASSERT_EQ(1u, rig.poster.messages.size());
    EXPECT_EQ(MediaPlayerEndOfStreamMessage::TYPE, rig.poster.messages[0]->type());
    // The message names the interface that reached the limit, although another one shares the
    // poster.
    EXPECT_EQ(first.get(), static_cast<MediaPlayerEndOfStreamMessage*>(rig.poster.messages[0])->player());
    // Every end from the ninth on; another event between restarts the count.
    event(*first, ZAZ_MP_EVENT_END, 6);
    EXPECT_EQ(2u, rig.poster.messages.size());
    event(*first, ZAZ_MP_EVENT_STARTED, 0);
    // After the restart these eight ends bring the count to eight again, not to eighteen, so the
    // number of messages stays at two.
    for (int i = 0; i < 8; ++i) event(*first, ZAZ_MP_EVENT_END, 6);
    EXPECT_EQ(2u, rig.poster.messages.size());
    // Every end published status 1.
    unsigned ends = 0;
    for (const auto& s : rig.listener.statuses) ends += s.first == 1 ? 1 : 0;
    // Eight ends before the limit, five from the second interface, the ninth and tenth, and eight
    // after the restart: 23 in all. Asking for a stop does not replace publishing the end.
    EXPECT_EQ(8u + 5u + 2u + 8u, ends);
}

TEST(MediaPlayerInterfaceTest, Parameters) {
    // A text value given to a parameter type that does not hold text is dropped, and the value
    // reads as a single space rather than as null or an empty string. A null text reads the same
    // way.
    MediaPlayerCharParam textOfFlag(ZAZ_MP_PARAM_BUFFER_MONITOR, "abc");
    EXPECT_STREQ(" ", textOfFlag.getValue());
    MediaPlayerCharParam agent(ZAZ_MP_PARAM_USER_AGENT, "Quolt/1.0");
    EXPECT_STREQ("Quolt/1.0", agent.getValue());
    MediaPlayerCharParam none(ZAZ_MP_PARAM_EXTRA_HEADERS, nullptr);
    EXPECT_STREQ(" ", none.getValue());
    // The mirror case: a number given to a text type reads as 0, not as the 5 passed in.
    MediaPlayerIntParam intOfText(ZAZ_MP_PARAM_USER_AGENT, 5);
    EXPECT_EQ(0, intOfText.getValue());
    MediaPlayerIntParam start(ZAZ_MP_PARAM_START_POSITION, 77);
    EXPECT_EQ(77, start.getValue());
    Rig rig;
    auto player = rig.make();
    // A type the porting layer does not know is accepted without reaching it.
    MediaPlayerBoolParam unknown(static_cast<MediaPlayerParamType>(7), true);
    EXPECT_TRUE(player->setParam(&unknown));
    // A null parameter is refused, unlike the unknown type above.
    EXPECT_FALSE(player->setParam(nullptr));
}

TEST(MediaPlayerInterfaceTest, AFailedDurationStoresZeroAndSeekModesBothFalse) {
    Rig rig;
    auto player = rig.make();
    // Not initialised: the porting layer refuses every call on the missing handle.
    unsigned duration = 77;
    // The variable starts at 77, so the zero checked next can only have been written by the
    // failing call. The flags and the size below are preset to true and 5 for the same reason.
    EXPECT_FALSE(player->getDuration(&duration));
    EXPECT_EQ(0u, duration);
    bool byTime = true;
    bool byBytes = true;
    EXPECT_FALSE(player->getSupportedSeekModes(&byTime, &byBytes));
    EXPECT_FALSE(byTime);
    EXPECT_FALSE(byBytes);
    zidad_uint64s size = {5, 5};
    EXPECT_FALSE(player->getSizeInBytes(&size));
    // Both halves of the 64-bit size have to be cleared, or a caller joining them would still get
    // a huge number.
    EXPECT_EQ(0u, size.high);
    EXPECT_EQ(0u, size.low);
}

TEST(MediaPlayerInterfaceTest, LanguagesChooseTheirPartOfIso8859) {
    // The empty code and the unknown "xyz" fall back to part 9, the same result as for "eng".
    const std::pair<const char*, int> table[] = {{"eng", 9}, {"pol", 2}, {"hun", 3}, {"rus", 5}, {"gre", 7}, {"heb", 8},
                                                 {"lav", 10}, {"ara", 6}, {"est", 4}, {"", 9},    {"xyz", 9}};
    for (const auto& row : table) {
        // A fresh helper for each row, so that a language which sets nothing cannot pass on the
        // table left by the row before.
        MediaPlayerTextHelper helper;
        helper.setLanguagePreference(LanguageCode(row.first));
        EXPECT_EQ(row.second, helper.table()) << row.first;
    }
    MediaPlayerTextHelper helper;
    helper.setLanguageTable(16);
    EXPECT_EQ(16, helper.table());
    // 16 is accepted and 0 is not. A number out of range selects part 9 instead of keeping the 16
    // set just before.
    helper.setLanguageTable(0);
    EXPECT_EQ(9, helper.table());
    helper.setLanguageTable(17);
    EXPECT_EQ(9, helper.table());
    helper.setLanguageTable(5);
    UString text;
    const unsigned char cyrillic[] = {0xB0, 'x'};
    ASSERT_TRUE(helper.prepareText(cyrillic, 2, text));
    // In part 5 the byte 0xB0 is U+0410, which is D0 90 in UTF-8; the ASCII letter x passes
    // unchanged.
    EXPECT_STREQ("\xD0\x90x", text.charArray());
    EXPECT_FALSE(helper.prepareText(cyrillic, 0, text));
    EXPECT_FALSE(helper.prepareText(nullptr, 2, text));
    // Converting a null text gives an empty string, whereas prepareText reports null or a zero
    // length by returning false.
    helper.convertText(text, nullptr);
    EXPECT_TRUE(text.isEmpty());
}

TEST(MediaPlayerInterfaceTest, SubtitlesFromThePortingLayerArePublishedAsUtf8) {
    Rig rig;
    auto player = rig.make();
    IVRAMediaPlayerInterface::subtitleEvent("caf\xC3\xA9", 1500, player.get());
    // Bytes that are not UTF-8 are taken as text of the viewer's table (part 9 here).
    IVRAMediaPlayerInterface::subtitleEvent("caf\xE9", 800, player.get());
    // An empty subtitle is not published, which is why three calls leave two entries.
    IVRAMediaPlayerInterface::subtitleEvent("", 800, player.get());
    ASSERT_EQ(2u, rig.listener.subtitles.size());
    EXPECT_EQ("caf\xC3\xA9", rig.listener.subtitles[0].first);
    EXPECT_EQ(1500u, rig.listener.subtitles[0].second);
    // In part 9 the byte 0xE9 is U+00E9, so the second subtitle ends in the same C3 A9 that the
    // first one already carried.
    EXPECT_EQ("caf\xC3\xA9", rig.listener.subtitles[1].first);
}

TEST(MediaPlayerInterfaceTest, StateKeptForTheMediaBrowser) {
    Rig rig;
    auto player = rig.make();
    // Held by reference: the values set through it must show up in later getStateHelper() calls,
    // which would fail if each call handed out a copy.
    MediaPlayerPlaybackStateHelper& state = player->getStateHelper();
    EXPECT_FALSE(state.isLastPlayedFile("0,u:/a.mp4"));
    state.setLastPlayedFile("0,u:/a.mp4");
    state.setLastPlayedFilePosition(93);
    state.setLastPlayedFileRental(true);
    EXPECT_TRUE(player->getStateHelper().isLastPlayedFile("0,u:/a.mp4"));
    // The comparison is case-sensitive, so a.mp4 and A.mp4 are different files.
    EXPECT_FALSE(player->getStateHelper().isLastPlayedFile("0,u:/A.mp4"));
    EXPECT_EQ(93u, player->getStateHelper().getLastPlayedFilePosition());
    EXPECT_TRUE(player->getStateHelper().isLastPlayedFileRental());
    EXPECT_EQ(1, player->getAudioStreamType());
}

// A play that a decoder refuses (here the main video decoder, which a service decoding live would
// keep) fails with every resource given back, and the refusal names its step.
TEST(MediaPlayerInterfaceTest, APlayTheVideoDecoderRefusesNamesTheRefusalAndGivesTheResourcesBack) {
    Rig rig;
    auto player = rig.make();
    testing::internal::CaptureStdout();
    const bool played = player->play(false);
    // The capture ends before the first expectation, so that a failure message is printed and not
    // swallowed.
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(played);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_NE(std::string::npos, out.find("play refused: the video decoder does not take the media player as its source\n")) << out;
    // Audio comes before video both when claiming and when releasing, and an update follows each
    // pair. The comparison is exact, so an extra or repeated call fails too.
    EXPECT_EQ((std::vector<std::string>{"+audio", "+video", "update", "-audio", "-video", "update"}), rig.resources.calls);
}

TEST(MediaPlayerInterfaceTest, DlnaItemsWithoutAPlaybackUrlAreRefusedAndTheStackAnswersForDetails) {
    Rig rig;
    auto player = rig.make();
    IVRADlnaMediaObjectPtr object;
    EXPECT_EQ("http://127.0.0.1:1/item.mp4", std::string(player->getUrlDlna(object).charArray()));
    EXPECT_EQ(-1, rig.dlna.lastResource);
    unsigned seconds = 0;
    EXPECT_TRUE(player->getDurationDlnaDmp(object, &seconds));
    EXPECT_EQ(42u, seconds);
    rig.dlna.known = false;
    EXPECT_TRUE(player->getUrlDlna(object).isEmpty());
    EXPECT_FALSE(player->playVideoDlnaDmp(object));
    // Both refusals come before any claim, unlike the decoder refusal in the test above, where
    // resources are taken and given back.
    EXPECT_FALSE(player->playAudioDlnaDmp(object));
    // Nothing was claimed for a refused item.
    EXPECT_TRUE(rig.resources.calls.empty());
    // Without a stack, "not available".
    IVRAMediaPlayerInterface lone(rig.video, nullptr, rig.resources, rig.publisher, rig.source, nullptr, nullptr, nullptr);
    EXPECT_FALSE(lone.playAudioDlnaDmp(object));
    EXPECT_TRUE(lone.getUrlDlna(object).isEmpty());
}

class ProviderStandIn : public AnyMediaDataProvider {
public:
    // Marks only the first byte but reports the full length, which is enough to tell that the
    // caller's own buffer got here and that the return value came back.
    int needData(unsigned stream, unsigned length, unsigned char* buffer) override {
        asked.push_back({stream, length});
        if (buffer != nullptr && length > 0) buffer[0] = 'p';
        return static_cast<int>(length);
    }
    std::vector<std::pair<unsigned, unsigned>> asked;
};

class ConsumerStandIn : public AnyMediaDataConsumer {
public:
    // Keeps the pointer without owning it, so last is valid only while the test's data object
    // lives.
    int writeData(unsigned stream, AnyStreamData* data, bool end) override {
        written.push_back({stream, end});
        last = data;
        return 1;
    }
    std::vector<std::pair<unsigned, bool>> written;
    AnyStreamData* last = nullptr;
};

// Stream data of the PLAIN type, used to show that the sink forwards any type while the player
// takes just some.
class PlainData : public AnyStreamData {
public:
    int type() const override { return PLAIN; }
    // The cast satisfies the base signature. The array is const, so the bytes may be read through
    // this pointer but not written.
    unsigned char* data() const override { return const_cast<unsigned char*>(m_bytes); }
    unsigned dataSize() const override { return 3; }

private:
    const unsigned char m_bytes[3] = {1, 2, 3};
};

TEST(MediaDataSourceAndSinkTest, RequestsAndDataGoToWhatIsRegistered) {
    MediaDataSource source;
    unsigned char buffer[4] = {0};
    EXPECT_EQ(0, source.requestData(1, 4, buffer));
    ProviderStandIn provider;
    ProviderStandIn other;
    source.registerDataProvider(&provider);
    EXPECT_EQ(4, source.requestData(2, 4, buffer));
    EXPECT_EQ('p', buffer[0]);
    // Unregistering a provider that is not the current one changes nothing and returns the one
    // still registered; the request below still gets its four bytes.
    EXPECT_EQ(&provider, source.unregisterDataProvider(&other));
    EXPECT_EQ(4, source.requestData(2, 4, buffer));
    EXPECT_EQ(&provider, source.unregisterDataProvider(&provider));
    EXPECT_EQ(0, source.requestData(2, 4, buffer));
    // Two of the four requests arrived. Those made before registration and after removal were
    // answered with 0 by the source itself.
    ASSERT_EQ(2u, provider.asked.size());

    MediaDataSink sink;
    PlainData plain;
    EXPECT_EQ(0, sink.sendData(0, &plain, false));
    ConsumerStandIn first;
    ConsumerStandIn newest;
    sink.registerDataConsumer(&first);
    // One consumer at a time: the second registration replaces the first instead of adding to it.
    sink.registerDataConsumer(&newest);
    EXPECT_EQ(1, sink.sendData(5, &plain, true));
    EXPECT_TRUE(first.written.empty());
    ASSERT_EQ(1u, newest.written.size());
    EXPECT_EQ(5u, newest.written[0].first);
    EXPECT_TRUE(newest.written[0].second);
    EXPECT_EQ(&plain, newest.last);
    EXPECT_EQ(&newest, sink.unregisterDataConsumer(&first));
    EXPECT_EQ(&newest, sink.unregisterDataConsumer(&newest));
    // Removing the newest consumer does not bring back the one it replaced, so the sink is empty
    // again and returns 0.
    EXPECT_EQ(0, sink.sendData(0, &plain, false));
}

TEST(MediaDataSourceAndSinkTest, PushedDataReachesTheRegisteredPlayerAndItsRequestsReachTheProvider) {
    Rig rig;
    auto player = rig.make();
    ProviderStandIn provider;
    // Registered after the player was built, so the player has to reach the provider through the
    // source at the time of the request.
    rig.source.registerDataProvider(&provider);
    unsigned char buffer[8] = {0};
    EXPECT_EQ(8, player->needData(3, 8, buffer));
    ASSERT_EQ(1u, provider.asked.size());
    EXPECT_EQ(3u, provider.asked[0].first);

    MediaDataSink sink;
    sink.registerDataConsumer(player.get());
    unsigned char bytes[4] = {9, 8, 7, 6};
    MseStreamData sample(bytes, 4, 1, 1.0, 0.96, 0.04);
    // The times follow on from the first sample: 1.0 + 0.04 = 1.04 and 0.96 + 0.04 = 1.0.
    MseStreamData next(bytes, 2, 1, 1.04, 1.0, 0.04);
    EXPECT_FALSE(sample.consumed());
    EXPECT_EQ(nullptr, sample.nextSample());
    // Samples are linked by address, so next must live as long as sample is in use. The head alone
    // is sent below.
    sample.setNextSample(&next);
    // The porting layer of this platform takes no pushed data: the samples stay unconsumed.
    EXPECT_EQ(1, sink.sendData(0, &sample, false));
    EXPECT_FALSE(sample.consumed());
    EXPECT_FALSE(next.consumed());
    PlainData plain;
    // Data of another type and null are both turned away with 0. The 1 returned for the sample
    // above therefore means taken, not consumed.
    EXPECT_EQ(0, sink.sendData(0, &plain, false));
    EXPECT_EQ(0, sink.sendData(0, nullptr, false));
}

}  // namespace
