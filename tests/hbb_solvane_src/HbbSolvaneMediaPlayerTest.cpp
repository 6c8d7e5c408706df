// The broadband media players and their proxy over doubles of the control API: borrowing the media
// player interface (the broadcast stopped and waited for, reselected on the release and at once
// when the borrow fails), the current handle, file details and components, the portal's
// buffering parameter, the status relay on the player's command thread and the mapping tables.
#include "hbb_solvane_src/HbbControlApiAccess.h"
#include "hbb_solvane_src/HbbMediaPlayerProxy.h"
#include "hbb_solvane_src/HbbSolvaneMediaPlayer.h"
#include "hbb_solvane_src/HbbSolvaneVODServicePlayer.h"
#include "ivra/publishers/AnyMediaPlayerPublisher.h"
#include "ivra/publishers/AnyServiceStatusPublisher.h"
#include "tests/hbb_solvane_src/FakeMediaPlayerInterface.h"
#include "tests/hbb_src/FakeHbbObjects.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace hbbplayertest {

// The broadcast's service status as asked for: a status the UI is asked for arrives after a few
// asks; the pauses between asks are counted, not slept.
class FakePlayerHost : public AnyHbbPlayerHost {
public:
    int status = 0;
    int asks = 0;
    int sleeps = 0;
    // -1 stands for no status on its way. serviceStatus() puts it back to -1 once the pending
    // status is delivered, so each statusAfter() takes effect once.
    int pendingStatus = -1;
    int asksUntilPending = 0;
    bool refuse = false;
    FakeMediaPlayerInterface interface;
    int requests = 0;
    int releases = 0;
    // True while the one interface is out on loan. Both players of the fixture share this host, so
    // whichever holds the interface keeps the other from getting it.
    bool lent = false;

    // Replaces any status still pending instead of queueing behind it: a stop asked for while a
    // reselection is on its way leaves just the stop's status to come.
    void statusAfter(int wanted, int asksLeft) {
        pendingStatus = wanted;
        asksUntilPending = asksLeft;
    }
    int serviceStatus() override {
        ++asks;
        // The countdown happens within the ask, and the ask that brings it to nought already
        // returns the new status. With asksLeft 3 the first two asks still give the old status and
        // the third gives the wanted one. With nothing pending the count is left alone.
        if (pendingStatus >= 0 && --asksUntilPending <= 0) {
            status = pendingStatus;
            pendingStatus = -1;
        }
        return status;
    }
    AnyMediaPlayerInterface* requestMediaPlayerInterface() override {
        ++requests;
        // Counted as a request above even when refused. A second loan while one is out gives null,
        // so a player that asked again instead of keeping its interface would fail to allocate.
        if (refuse || lent) return nullptr;
        lent = true;
        return &interface;
    }
    void releaseMediaPlayerInterface(AnyMediaPlayerInterface* player) override {
        ++releases;
        // Each call counts as a release, but only the interface this host lends ends the loan.
        if (player == &interface) lent = false;
    }
    // The length of the pause is ignored, so a wait that runs through all its asks costs the test
    // no real time.
    void sleepMs(unsigned) override { ++sleeps; }
};

// The UI's answers to the player's deselection and reselection, as service statuses.
class UIClient : public hbbfake::FakeBroadcastClient {
public:
    // Keeps a reference to the host and changes its status through it, so the host has to be
    // constructed first and outlive the client.
    explicit UIClient(FakePlayerHost& host) : m_host(host) {}
    int stops = 0;
    int stopCurrentChannel() override {
        ++stops;
        // 3 is the status the player takes for a stopped broadcast. It comes on the third ask from
        // here, so a player that took the interface straight after this call would still see the
        // broadcast running.
        m_host.statusAfter(3, 3);
        return 1;
    }
    int selectChannel(HBB_DVB_ChannelChangeMethod method, int channelId) override {
        // Status 0, a running broadcast, comes on the third ask. The base class then records the
        // method and channel id, which the tests read back from selections.
        m_host.statusAfter(0, 3);
        return FakeBroadcastClient::selectChannel(method, channelId);
    }

private:
    FakePlayerHost& m_host;
};

class OnePublisher : public AnyMediaPlayerPublisher {
public:
    std::vector<AnyMediaPlayerListener*> listeners;
    bool registerListener(AnyMediaPlayerListener* listener) override {
        // Listeners keep the order in which they registered, and the status test addresses them by
        // index. A listener registered twice would be held twice, and deregistering takes out the
        // first match only.
        listeners.push_back(listener);
        return true;
    }
    bool deregisterListener(AnyMediaPlayerListener* listener) override {
        for (auto it = listeners.begin(); it != listeners.end(); ++it) {
            if (*it == listener) {
                listeners.erase(it);
                return true;
            }
        }
        return false;
    }
};

class HbbSolvaneMediaPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order counts: with this player set up first, its listener is publisher.listeners[0]
        // and the portal's is publisher.listeners[1].
        ASSERT_TRUE(player.initialise());
        ASSERT_TRUE(portal.initialise());
    }

    // Members are built from top to bottom and destroyed in reverse. The players come last because
    // they are given the host, the publisher and the client, which therefore still exist while the
    // players are destroyed.
    FakePlayerHost host;
    UIClient client{host};
    OnePublisher publisher;
    HbbSolvaneMediaPlayer player{host, &publisher, &client};
    PortalSolvaneMediaPlayer portal{host, &publisher, &client};
};

TEST_F(HbbSolvaneMediaPlayerTest, TheBorrowStopsTheBroadcastAndTheReleaseReselectsItWaitingForEachStatus) {
    struct Case {
        const char* name;
        int statusBefore;
        int stopsAsked;
        int reselectionsAsked;
    };
    const Case cases[] = {
        {"broadcast running", 0, 1, 1},
        {"broadcast already stopped", 3, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.status = c.statusBefore;
        // Both cases run on the same host and player, so the counts and the recorded selections
        // start afresh for each.
        host.asks = host.sleeps = 0;
        client.stops = 0;
        client.selections.clear();
        HBB_DVB_MPHandle* handle = player.requestMediaPlayerResource(7);
        ASSERT_NE(nullptr, handle);
        EXPECT_EQ(7u, handle->id);
        EXPECT_EQ(c.stopsAsked, client.stops);
        EXPECT_EQ(3, host.status) << "the interface is taken once the broadcast has stopped";
        EXPECT_TRUE(host.lent);
        // The player remembers that it was the one to stop the broadcast, and the release goes by
        // this. A broadcast that had already stopped leaves it false, and no reselection follows.
        EXPECT_EQ(c.stopsAsked == 1, player.broadcastStopped());
        // Taken here so that the asks of the borrow stay out of the release's count. In the
        // running case the borrow makes four: one that finds status 0, then three until the stop's
        // status arrives.
        const int asksBeforeRelease = host.asks;
        player.releaseMediaPlayerResource(handle);
        EXPECT_FALSE(host.lent);
        EXPECT_GT(host.interface.stops, 0);
        ASSERT_EQ(size_t(c.reselectionsAsked), client.selections.size());
        if (c.reselectionsAsked) {
            EXPECT_EQ(std::make_pair(0, -1), client.selections[0]);
        }
        EXPECT_FALSE(player.broadcastStopped());
        // Nothing brings the broadcast back when the player did not stop it: every ask is made.
        const int releaseAsks = host.asks - asksBeforeRelease;
        // After a reselection the status 0 arrives on the third ask and ends the wait. With the
        // broadcast left stopped the status stays 3, so the release waits as long as it may before
        // returning.
        EXPECT_EQ(c.reselectionsAsked ? 3 : int(HbbSolvaneMediaPlayer::kWaitAsks), releaseAsks);
        host.status = c.statusBefore;
    }
}

TEST_F(HbbSolvaneMediaPlayerTest, AStatusThatNeverComesEndsTheWaitAfterEightyAsks) {
    host.status = 0;
    host.interface.stops = 0;
    // The UI never stops the broadcast.
    class DeafClient : public hbbfake::FakeBroadcastClient {
    public:
        // Answers success like the real request but leaves no status pending, so the host goes on
        // reporting 0 however often it is asked.
        int stopCurrentChannel() override { return 1; }
    } deaf;
    // No publisher is given: borrowing and releasing work without one, as only the relay of player
    // statuses needs it.
    HbbSolvaneMediaPlayer stubborn(host, nullptr, &deaf);
    ASSERT_TRUE(stubborn.initialise());
    HBB_DVB_MPHandle* handle = stubborn.requestMediaPlayerResource(1);
    // Running out of asks is not a failure of the borrow: the player goes on to take the interface
    // although the broadcast still reports status 0.
    ASSERT_NE(nullptr, handle);
    // One ask finds the broadcast running before the stop is requested; the wait then makes
    // kWaitAsks more.
    EXPECT_EQ(1 + int(HbbSolvaneMediaPlayer::kWaitAsks), host.asks);
    // One pause fewer than the asks of the wait, since the pauses lie between them and none
    // follows the last.
    EXPECT_EQ(int(HbbSolvaneMediaPlayer::kWaitAsks) - 1, host.sleeps);
    stubborn.releaseMediaPlayerResource(handle);
}

TEST_F(HbbSolvaneMediaPlayerTest, ARefusedBorrowReselectsTheBroadcastItStoppedAtOnce) {
    host.status = 0;
    host.refuse = true;
    EXPECT_EQ(nullptr, player.requestMediaPlayerResource(1));
    // The stop comes before the interface is asked for, so a refusal finds the broadcast already
    // stopped, and the player has to undo that itself: with no handle given out, no release will
    // follow.
    EXPECT_EQ(1, client.stops);
    ASSERT_EQ(1u, client.selections.size());
    EXPECT_EQ(std::make_pair(0, -1), client.selections[0]);
    EXPECT_FALSE(player.broadcastStopped());
    // A later borrow that succeeds stops the broadcast again and gives it back on release.
    host.refuse = false;
    // Set directly so that the second borrow finds a running broadcast whether or not the
    // reselection's status has been delivered yet. If it is still pending, the next stop replaces
    // it.
    host.status = 0;
    HBB_DVB_MPHandle* handle = player.requestMediaPlayerResource(2);
    ASSERT_NE(nullptr, handle);
    EXPECT_TRUE(player.broadcastStopped());
    player.releaseMediaPlayerResource(handle);
    // One selection from the refused borrow and one from this release; the successful borrow
    // itself selects nothing.
    EXPECT_EQ(2u, client.selections.size());
}

TEST_F(HbbSolvaneMediaPlayerTest, OnlyTheLastHandleWorksAndGivingBackAnOlderOneLeavesThePlayerAlone) {
    // Starting from a stopped broadcast keeps stops and reselections out of this test, which is
    // about the handles alone.
    host.status = 3;
    HBB_DVB_MPHandle* first = player.requestMediaPlayerResource(1);
    HBB_DVB_MPHandle* second = player.requestMediaPlayerResource(2);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(1, host.requests) << "the second allocation keeps the interface it holds";
    EXPECT_FALSE(player.play(first, nullptr, nullptr));
    EXPECT_EQ(0, host.interface.plays);
    EXPECT_TRUE(player.play(second, nullptr, nullptr));
    // An outdated handle gets the fixed answer without the interface's error being passed on. The
    // current handle below gets the interface's 7 mapped through errorOf() to 2.
    EXPECT_EQ(HBB_MP_NO_ERROR_INFORMATION, player.getError(first));
    host.interface.error = 7;
    EXPECT_EQ(2, player.getError(second));
    // The answer says nothing about playback: the interface's stop count is still 0 afterwards, so
    // the outdated handle did not interrupt the current one.
    EXPECT_EQ(1, player.stop(first)) << "stop answers true for any handle";
    EXPECT_EQ(0, host.interface.stops);
    // Releasing the outdated handle must not end the loan, or the play with the second handle
    // below would have no interface to work on.
    player.releaseMediaPlayerResource(first);
    EXPECT_TRUE(host.lent);
    EXPECT_EQ(0, host.releases);
    EXPECT_TRUE(player.play(second, nullptr, nullptr));
    player.releaseMediaPlayerResource(second);
    EXPECT_EQ(1, host.releases);
    EXPECT_FALSE(player.play(nullptr, nullptr, nullptr));
}

// The interface counts whole seconds, the HbbTV side milliseconds: a position set goes down to
// its second; a position and a duration read come back in milliseconds, like the file details'.
TEST_F(HbbSolvaneMediaPlayerTest, PositionsAreWholeSecondsAndFileDetailsAreReadOncePerSource) {
    host.status = 3;
    HBB_DVB_MPHandle* handle = player.requestMediaPlayerResource(1);
    ASSERT_NE(nullptr, handle);
    // 1999 / 1000 is cut down to 1, not rounded to 2, and reading it back gives 1 * 1000 = 1000. A
    // position set and read again can thus be up to 999 ms earlier.
    EXPECT_TRUE(player.setPosition(handle, 1999));
    EXPECT_EQ(1u, host.interface.position);
    EXPECT_EQ(1000, player.getPosition(handle));
    EXPECT_FALSE(player.setPosition(handle, -5)) << "no position before the start";
    host.interface.details.setDuration(42);
    EXPECT_EQ(42000, player.getDuration(handle));
    // 3,000,000 s would be 3,000,000,000 ms, more than the 2,147,483,647 a 32-bit int holds, so
    // the result is held at INT_MAX instead of wrapping to a negative position.
    host.interface.position = 3000000;
    EXPECT_EQ(INT_MAX, player.getPosition(handle)) << "past the largest int in milliseconds";
    host.interface.position = 1;
    host.interface.details = MediaFileDetails();

    host.interface.details.setDuration(42);
    host.interface.details.addStream({ZAZ_MP_STREAM_VIDEO, 1, UString("")});
    // The stream numbers 2 and 3 differ from the places 0 and 1 these get in the audio list below,
    // which shows that a component carries the stream's own number.
    host.interface.details.addStream({ZAZ_MP_STREAM_AUDIO, 2, UString("english")});
    host.interface.details.addStream({ZAZ_MP_STREAM_AUDIO, 3, UString("de")});
    HBB_MediaFileDetails details{0, 0};
    EXPECT_TRUE(player.getFileDetails(handle, "http://a/clip.mp4", &details));
    EXPECT_EQ(42000, details.durationMs);
    EXPECT_EQ(3u, details.numberOfStreams);
    // The comparison takes in every parameter set since the test began, with its value and in
    // order: a parameter added, left out or moved in the player breaks it.
    const std::vector<std::string> expected = {std::string("0=") + HbbSolvaneMediaPlayer::kUserAgent, "2=true", "3=2",
                                               "5=10"};
    EXPECT_EQ(expected, host.interface.params);
    // Cleared first, so the values found after the next call were written by that call. Its false
    // means only that nothing was read anew: the details are still filled in from what the player
    // kept.
    details = HBB_MediaFileDetails{0, 0};
    EXPECT_FALSE(player.getFileDetails(handle, "http://a/clip.mp4", &details)) << "the same source is not read again";
    EXPECT_EQ(42000, details.durationMs);
    EXPECT_EQ(3u, details.numberOfStreams);
    EXPECT_EQ(1, host.interface.detailQueries);

    HBB_AVComponentList list;
    // The pattern shows which fields getComponents() writes: those it leaves alone still read as
    // 0x5A bytes, as the pid does below.
    std::memset(&list, 0x5A, sizeof list);
    EXPECT_TRUE(player.getComponents(handle, "http://a/clip.mp4", HBB_COMPONENT_AUDIO, &list));
    ASSERT_EQ(2, list.count);
    EXPECT_EQ(2, list.components[0].index);
    // The language is cut to its first three characters, "english" to "eng", while the shorter
    // "de" stays as it is.
    EXPECT_STREQ("eng", list.components[0].language);
    EXPECT_STREQ("de", list.components[1].language);
    EXPECT_EQ(1, list.components[1].aspectRatio);
    EXPECT_EQ(HBB_COMPONENT_AUDIO, list.components[1].type);
    EXPECT_EQ(0x5A5A5A5A, list.components[1].pid) << "fields of no meaning here keep the caller's values";
    EXPECT_EQ(1, host.interface.detailQueries);

    // A handle this player did not give out. The source has been read already, yet its components
    // are refused too, so the handle is checked even where the kept details could answer.
    HBB_DVB_MPHandle other;
    EXPECT_FALSE(player.getFileDetails(&other, "http://a/b.mp4", &details));
    EXPECT_FALSE(player.getComponents(&other, "http://a/clip.mp4", HBB_COMPONENT_AUDIO, &list));
    EXPECT_EQ(0, player.getPosition(&other));
    player.releaseMediaPlayerResource(handle);
}

TEST_F(HbbSolvaneMediaPlayerTest, ThePortalLeavesTheBroadcastAloneAndItsAudioSelectionNeedsTheBufferingSet) {
    // The broadcast runs here, the state in which the other player would stop it, so the zero
    // stops and asks below are the portal's own behaviour.
    host.status = 0;
    HBB_DVB_MPHandle* handle = portal.requestMediaPlayerResource(4);
    ASSERT_NE(nullptr, handle);
    EXPECT_EQ(0, client.stops);
    EXPECT_EQ(0, host.asks);
    HBB_AVComponent audio{};
    audio.type = HBB_COMPONENT_AUDIO;
    audio.index = 2;
    EXPECT_TRUE(portal.selectComponent(handle, "http://p/v.mp4", audio));
    EXPECT_EQ(std::vector<std::string>{"3=0"}, host.interface.params);
    // The interface now refuses parameters. The selection reports failure although the stream
    // change itself went through, so a false answer does not mean that the old stream is still
    // selected.
    host.interface.paramsSucceed = false;
    EXPECT_FALSE(portal.selectComponent(handle, "http://p/v.mp4", audio));
    ASSERT_EQ(2u, host.interface.selections.size());
    EXPECT_EQ(2, host.interface.selections[1].index) << "the stream was selected all the same";
    // Succeeds while parameters are still refused, so the deselection does not depend on one. It
    // reaches the interface as a selection of stream -1.
    EXPECT_TRUE(portal.deselectComponent(handle, "http://p/v.mp4", audio));
    EXPECT_EQ(-1, host.interface.selections.back().index);
    portal.releaseMediaPlayerResource(handle);
    EXPECT_EQ(1, host.releases);
    EXPECT_TRUE(client.selections.empty());
    EXPECT_EQ(0, host.asks);
}

// Written on the player's command thread and read on the test's, hence the atomics. caller is a
// plain field and has to be set before the call-back is handed over.
struct Heard {
    std::atomic<int> count{0};
    std::atomic<int> last{-1};
    std::atomic<bool> onCaller{false};
    std::thread::id caller;
};

void heardStatus(HBB_MediaPlayerStatus status, void* userData) {
    Heard* heard = static_cast<Heard*>(userData);
    heard->onCaller = heard->onCaller || std::this_thread::get_id() == heard->caller;
    // Stored before the count goes up, so a test that has seen the count rise reads the status
    // belonging to it.
    heard->last = status;
    ++heard->count;
}

TEST_F(HbbSolvaneMediaPlayerTest, PlayerStatusesReachTheCallBackMappedOnThePlayersOwnThread) {
    host.status = 3;
    HBB_DVB_MPHandle* handle = player.requestMediaPlayerResource(1);
    ASSERT_NE(nullptr, handle);
    Heard heard;
    heard.caller = std::this_thread::get_id();
    ASSERT_TRUE(player.play(handle, &heardStatus, &heard));
    // Two, because both players of the fixture registered, the portal included, though it was not
    // asked to play.
    ASSERT_EQ(2u, publisher.listeners.size());
    publisher.listeners[0]->mediaPlayerStatusEvent(MediaPlayerStatus(10), ZAZ_MP_STREAM_VIDEO);
    ASSERT_TRUE(testsupport::waitFor([&] { return heard.count.load() == 1; }));
    EXPECT_EQ(HBB_MP_BUFFERING, heard.last.load());
    EXPECT_FALSE(heard.onCaller.load());
    // The portal player heard it too, but has no call-back.
    publisher.listeners[1]->mediaPlayerStatusEvent(MediaPlayerStatus(0), ZAZ_MP_STREAM_VIDEO);
    player.stop(handle);
    // The call-back is given here without another play(), and the next status still reaches it: 4
    // is mapped to 6, the error status.
    player.registerMediaPlayerStatusCallback(handle, &heardStatus, &heard);
    publisher.listeners[0]->mediaPlayerStatusEvent(MediaPlayerStatus(4), ZAZ_MP_STREAM_VIDEO);
    ASSERT_TRUE(testsupport::waitFor([&] { return heard.count.load() == 2; }));
    EXPECT_EQ(HBB_MP_ERROR, heard.last.load());
    // heard ends with this test body while the player lives on in the fixture. Both statuses sent
    // to that player have been waited for, so none is left that would still write to heard.
    player.releaseMediaPlayerResource(handle);
}

TEST(HbbSolvaneMediaPlayerTables, StatusesErrorsAndStreamTypesMapAsTheBrowserExpects) {
    // Several control statuses share one browser status: 1 and 2 both give 5, 4 and 11 both give
    // 6. The rows 40 and -1 lie outside the listed run and check that an unknown status gives 0.
    const int status[][2] = {{0, 1}, {1, 5}, {2, 5}, {3, 0}, {4, 6}, {5, 0},  {8, 0},
                             {9, 1}, {10, 4}, {11, 6}, {12, 0}, {40, 0}, {-1, 0}};
    for (const auto& s : status) EXPECT_EQ(s[1], HbbSolvaneMediaPlayer::statusOf(s[0])) << "status " << s[0];
    // 0, 8 and -3 have no error of their own and all give 1000, so a negative or unknown code is
    // answered like none at all.
    const int error[][2] = {{0, 1000}, {1, 0}, {2, 1}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 2}, {8, 1000}, {-3, 1000}};
    for (const auto& e : error) EXPECT_EQ(e[1], HbbSolvaneMediaPlayer::errorOf(e[0])) << "error " << e[0];
    const int stream[][2] = {{0, 0}, {1, 1}, {2, 4}, {3, 6}, {9, 6}};
    for (const auto& t : stream) EXPECT_EQ(t[1], int(HbbSolvaneMediaPlayer::streamTypeOf(t[0]))) << "type " << t[0];
    // Here -1 means that there is no player status to pass on, unlike the first table, where 0
    // takes in the unknown ones. Service status 6 is such a case, and the next test sends it.
    const int vod[][2] = {{0, 1}, {1, 1}, {2, 6}, {5, 6}, {9, 6}, {3, 0}, {4, 5}, {7, 4}, {6, -1}, {8, -1}, {11, -1}};
    for (const auto& v : vod) EXPECT_EQ(v[1], HbbSolvaneVODServicePlayer::statusOf(v[0])) << "service status " << v[0];
}

TEST(HbbSolvaneVODServicePlayerTest, TheSelectionsServiceStatusIsThePlayersAndComponentsAreTheBroadcasts) {
    class Statuses : public AnyServiceStatusPublisher {
    public:
        AnyServiceStatusListener* listener = nullptr;
        // Holds a single listener, enough for the one player here. Null after a deregistration is
        // how the test sees that the player has let go.
        bool registerListener(AnyServiceStatusListener* l) override {
            listener = l;
            return true;
        }
        bool deregisterListener(AnyServiceStatusListener*) override {
            listener = nullptr;
            return true;
        }
    } statuses;
    hbbfake::FakeBroadcastClient client;
    HbbSolvaneVODServicePlayer vod(&statuses, &client);
    ASSERT_TRUE(vod.initialise());
    HBB_DVB_MPHandle* handle = vod.requestMediaPlayerResource(3);
    EXPECT_TRUE(vod.setSource("rtp://x"));
    Heard heard;
    heard.caller = std::this_thread::get_id();
    EXPECT_FALSE(vod.play(handle, &heardStatus, &heard)) << "the playing state comes as a status";
    ASSERT_NE(nullptr, statuses.listener);
    // Sent before the status that counts: if 6 were relayed, it would be the first one heard, and
    // the checks for one call with the buffering status could fail.
    statuses.listener->serviceStatus(1, 1, 0, DecoderSet(0), IVRAServiceStatus(6));  // not relayed
    statuses.listener->serviceStatus(1, 1, 0, DecoderSet(0), IVRAServiceStatus(7));
    ASSERT_TRUE(testsupport::waitFor([&] { return heard.count.load() == 1; }));
    EXPECT_EQ(HBB_MP_BUFFERING, heard.last.load());
    EXPECT_EQ(1000, vod.getPlaybackSpeed(handle));
    EXPECT_EQ(HBB_MP_NO_ERROR_INFORMATION, vod.getError(handle));
    // False here is no failure either: the stop has taken the player off the publisher, so no
    // later service status reaches it.
    EXPECT_FALSE(vod.stop(handle));
    EXPECT_EQ(nullptr, statuses.listener);
    vod.releaseMediaPlayerResource(handle);
}

// The proxy's chooser: refuses an empty source, else takes the player the test names.
class Chooser : public AnyAvObjectMediaPlayerSelector {
public:
    // Set after construction, since the proxy takes the chooser in its constructor and the chooser
    // needs the proxy to switch players. It must be set before the first source that is not empty.
    HbbMediaPlayerProxy* proxy = nullptr;
    AnyAvObjectMediaPlayer* next = nullptr;
    bool selectMediaPlayer(const char* url) override {
        // The checks run from left to right, so a null or empty source is refused before
        // switchMediaPlayer() is reached and the current player stays.
        return url != nullptr && url[0] != '\0' && proxy->switchMediaPlayer(next);
    }
};

TEST_F(HbbSolvaneMediaPlayerTest, TheProxyForwardsToItsCurrentPlayerAndAnswersItsOwnValuesWithoutOne) {
    Chooser chooser;
    HbbMediaPlayerProxy proxy(chooser);
    chooser.proxy = &proxy;
    ASSERT_TRUE(proxy.initialise());
    HBB_DVB_MPHandle handle;
    EXPECT_EQ(HBB_MP_NO_ERROR_INFORMATION, proxy.getError(&handle));
    // Without a player the proxy answers -1, while a player asked with a handle that is not its
    // own answers 0 for the position.
    EXPECT_EQ(-1, proxy.getPosition(&handle));
    EXPECT_EQ(-1, proxy.getDuration(&handle));
    EXPECT_EQ(nullptr, proxy.allocateResources(1));
    EXPECT_EQ(0, proxy.play(&handle, nullptr, nullptr));
    // With no player and no handle there is nothing to give back, and the call has to cope with
    // that.
    proxy.deallocateResources(nullptr);
    EXPECT_FALSE(proxy.switchMediaPlayer(nullptr));

    chooser.next = &player;
    EXPECT_FALSE(proxy.setSource(""));
    EXPECT_EQ(nullptr, proxy.currentPlayer());
    EXPECT_TRUE(proxy.setSource("http://a/v.mp4"));
    EXPECT_EQ(&player, proxy.currentPlayer());
    // Naming another player first makes the next check tell: had the empty source got as far as
    // the switch, the portal would now be current.
    chooser.next = &portal;
    EXPECT_FALSE(proxy.setSource(""));
    EXPECT_EQ(&player, proxy.currentPlayer()) << "an empty source leaves the player as it was";

    host.status = 3;
    HBB_DVB_MPHandle* mine = proxy.allocateResources(9);
    ASSERT_NE(nullptr, mine);
    EXPECT_TRUE(proxy.setPosition(mine, 2500));
    EXPECT_EQ(2u, host.interface.position);
    HBB_AVComponent video{};
    EXPECT_TRUE(proxy.unselectComponent(mine, "http://a/v.mp4", video));
    EXPECT_EQ(-1, host.interface.selections.back().index);
    proxy.deallocateResources(mine);
    EXPECT_FALSE(host.lent);
}

// A source that switches players while a handle is out leaves the handle with the player that
// made it: its play and its release go there, so the broadcast player gives the media player back
// and reselects the broadcast it stopped; the next allocation comes from the new player.
TEST_F(HbbSolvaneMediaPlayerTest, AHandleStaysWithItsPlayerWhenASourceSwitchesPlayers) {
    Chooser chooser;
    HbbMediaPlayerProxy proxy(chooser);
    chooser.proxy = &proxy;
    chooser.next = &player;
    ASSERT_TRUE(proxy.setSource("http://a/v.mp4"));
    // With the broadcast running, the allocation has to stop it, which gives the later release
    // something to reselect.
    host.status = 0;
    HBB_DVB_MPHandle* broadcastOne = proxy.allocateResources(4);
    ASSERT_NE(nullptr, broadcastOne);
    EXPECT_TRUE(player.broadcastStopped());

    chooser.next = &portal;
    ASSERT_TRUE(proxy.setSource("http://portal/start.mp4"));
    EXPECT_EQ(&portal, proxy.currentPlayer());
    EXPECT_EQ(1, proxy.play(broadcastOne, nullptr, nullptr)) << "the handle's own player plays it";
    EXPECT_EQ(1, host.interface.plays);
    proxy.deallocateResources(broadcastOne);
    EXPECT_FALSE(host.lent) << "the broadcast player gave the media player back";
    EXPECT_FALSE(player.broadcastStopped());
    ASSERT_EQ(1u, client.selections.size()) << "the broadcast it stopped is selected again";

    // This works only after the release above: the host lends its interface once, and a broadcast
    // player still holding it would leave the portal with null.
    HBB_DVB_MPHandle* portalOne = proxy.allocateResources(5);
    ASSERT_NE(nullptr, portalOne);
    EXPECT_TRUE(host.lent);
    EXPECT_EQ(1u, client.selections.size()) << "the portal leaves the broadcast alone";
    proxy.deallocateResources(portalOne);
    EXPECT_FALSE(host.lent);
}

}  // namespace hbbplayertest
