// The UI's borrower of the media player interface against a recording interface: one request of
// the control API for two asks, local starts (audio that cannot start is a failure), skips,
// byte percentages on files larger than 4 GiB, stream selection and DLNA details.
#include "app/mediabrowser/AVMediaPlayer.h"
#include "slx/core/LanguageCode.h"
#include "tests/app/mediabrowser/RecordingMediaPlayer.h"
#include "ui_framework_src/UIFramework.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using mediabrowsertest::CountingAVMediaPlayer;
using mediabrowsertest::RecordingPlayer;

// Each test starts with the interface already held, because SetUp asks for it, so the call
// "language" is already recorded. The framework and the player are declared before av, which is
// built from both and therefore destroyed first.
class AVPlayer : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(av.requestInterface(LanguageCode())); }
    UIFramework framework;
    RecordingPlayer player;
    CountingAVMediaPlayer av{framework, &player};
};

}  // namespace

TEST_F(AVPlayer, TwoRequestsAskTheControlApiOnce) {
    // This is the second request, after the one in SetUp. It succeeds without another ask and
    // without sending the language again.
    EXPECT_TRUE(av.requestInterface(LanguageCode()));
    EXPECT_EQ(1, av.asked);
    EXPECT_EQ((std::vector<std::string>{"language"}), player.calls);
    av.releaseInterface();
    // The second release finds nothing to give back, so the count stays at 1.
    av.releaseInterface();
    EXPECT_EQ(1, av.givenBack);
    CountingAVMediaPlayer refused(framework, nullptr);
    EXPECT_FALSE(refused.requestInterface(LanguageCode()));
    EXPECT_FALSE(refused.hasInterface());
}

TEST_F(AVPlayer, LocalStartsReportWhetherSomethingPlays) {
    // The four Ok flags set which of the player's calls succeed; tail is the exact sequence
    // expected. Audio selects stream kind 1 and stops at the first failing step. Video selects
    // kind 1 and then kind 0, and carries on when only the kind 1 selection fails, as in the fifth
    // case.
    struct Case {
        bool video, audioOk, videoOk, paramOk, playOk, result;
        std::vector<std::string> tail;
    };
    std::vector<Case> cases = {
        {false, true, true, true, true, true, {"select 1 0 1,a:/f", "param 2", "param 3", "play"}},
        // Nothing started: a failure (the browser marks the file and goes on).
        {false, false, true, true, true, false, {"select 1 0 1,a:/f"}},
        {false, true, true, false, true, false, {"select 1 0 1,a:/f", "param 2"}},
        {false, true, true, true, false, false, {"select 1 0 1,a:/f", "param 2", "param 3", "play"}},
        {true, false, true, true, true, true, {"select 1 0 1,a:/f", "select 0 0 1,a:/f", "param 2", "param 3", "play"}},
        {true, true, true, false, true, false, {"select 1 0 1,a:/f", "select 0 0 1,a:/f", "param 2"}},
        {true, true, false, true, true, true, {"select 1 0 1,a:/f", "select 0 0 1,a:/f"}},
    };
    for (const Case& c : cases) {
        player.calls.clear();
        // The previous case may have left something playing, and a start would then record a
        // "stop" of its own. Stopping here and clearing the list again leaves only the calls of
        // the start under test.
        av.stop();
        player.calls.clear();
        player.audioOk = c.audioOk;
        player.videoOk = c.videoOk;
        player.paramOk = c.paramOk;
        player.playOk = c.playOk;
        bool ok = c.video ? av.playVideoFile(IVRAFilePath("1,a:/f"), IVRAFilePath()) : av.playAudioFile(IVRAFilePath("1,a:/f"));
        EXPECT_EQ(c.result, ok) << c.video << c.audioOk << c.videoOk << c.paramOk << c.playOk;
        EXPECT_EQ(c.tail, player.calls);
        EXPECT_EQ(c.result, av.isPlaying());
        EXPECT_EQ(321, av.getPlayingTime());
    }
    // A start while playing stops first.
    player.audioOk = player.paramOk = player.playOk = true;
    // Playback must really be running here, or the next start would have nothing to stop.
    ASSERT_TRUE(av.playAudioFile(IVRAFilePath("1,a:/f")));
    player.calls.clear();
    ASSERT_TRUE(av.playAudioFile(IVRAFilePath("1,a:/g")));
    EXPECT_EQ("stop", player.calls.front());
}

TEST_F(AVPlayer, SkipsAndPositions) {
    struct Case {
        unsigned position;
        int delta;
        bool result;
        const char* seek;
    };
    // The target is position plus delta. 15 - 20 falls below zero, so the skip is refused and the
    // player gets no call, while 20 - 20 = 0 is still a valid target.
    const Case cases[] = {{15, -20, false, nullptr}, {20, -20, true, "position 0"}, {100, 30, true, "position 130"}};
    for (const Case& c : cases) {
        player.calls.clear();
        player.position = c.position;
        EXPECT_EQ(c.result, av.skipSeconds(c.delta));
        EXPECT_EQ(c.seek == nullptr ? std::vector<std::string>{} : std::vector<std::string>{c.seek}, player.calls);
    }
    player.calls.clear();
    // Milliseconds are cut to whole seconds, not rounded: 61999 becomes 61.
    EXPECT_TRUE(av.setPositionInMillis(61999));
    EXPECT_EQ((std::vector<std::string>{"position 61"}), player.calls);
    // Seconds beyond 32 bits of milliseconds reach the player whole.
    player.calls.clear();
    // 4294968 s is 4294968000 ms, just past the 32-bit limit of 4294967295. Passing through 32-bit
    // milliseconds would wrap it to 704 ms, which is second 0.
    EXPECT_TRUE(av.setPositionInSeconds(4294968u));
    EXPECT_EQ((std::vector<std::string>{"position 4294968"}), player.calls);
    // When the player cannot give its position, a skip fails and the elapsed time reads 0.
    player.positionOk = false;
    EXPECT_FALSE(av.skipSeconds(5));
    EXPECT_EQ(0, av.getPlayingTimeElapsed());
}

TEST_F(AVPlayer, BytePercentagesHoldBeyondFourGibibytes) {
    const uint64_t size = 6ull << 30;  // 6 GiB
    player.size = size;
    struct Case {
        int percent;
        int delta;
        uint64_t target;
    };
    // The new percentage is held within 0 to 100: 97 + 5 goes to the full size and 3 - 5 to byte
    // 0. A delta of 0 still succeeds.
    const Case cases[] = {{97, 5, size}, {3, -5, 0}, {50, 10, size * 60 / 100}, {0, 0, 0}};
    for (const Case& c : cases) {
        // Rounded up so that a truncating percentage reads back exactly. Rounded down, 97% of this
        // size would be byte 6249177415, slightly under 97%, and would read as 96.
        player.bytePosition = (size * uint64_t(c.percent) + 99) / 100;
        EXPECT_EQ(c.percent, av.getPercentagePlayingTimeElapsed());
        EXPECT_TRUE(av.skipPercentage(c.delta));
        EXPECT_EQ(c.target, player.bytesSet) << c.percent << " " << c.delta;
    }
    // A size of zero allows no percentage: the getter answers -1 and the skip is refused.
    player.size = 0;
    EXPECT_EQ(-1, av.getPercentagePlayingTimeElapsed());
    EXPECT_FALSE(av.skipPercentage(1));
    // The valid size is put back so that the failing size query alone causes the -1.
    player.size = size;
    player.sizeOk = false;
    EXPECT_EQ(-1, av.getPercentagePlayingTimeElapsed());
}

TEST_F(AVPlayer, StreamsSubtitlesAndDlnaDetails) {
    EXPECT_FALSE(av.setAudioIndex(IVRAFilePath(), 1));
    // Drops what was recorded so far, including the "language" call from SetUp.
    player.calls.clear();
    EXPECT_TRUE(av.setAudioIndex(IVRAFilePath("1,a:/f"), 2));
    EXPECT_TRUE(av.setSurroundAudioIndex(IVRAFilePath("1,a:/f"), 1));
    EXPECT_TRUE(av.selectExternalSubtitle(IVRAFilePath("1,a:/f.srt")));
    // Unlike the audio selection above, an empty path is accepted here and reaches the player as
    // index -1.
    EXPECT_TRUE(av.selectExternalSubtitle(IVRAFilePath()));
    EXPECT_EQ((std::vector<std::string>{"select 1 2 1,a:/f", "select 2 1 1,a:/f", "select 4 0 1,a:/f.srt", "select 4 -1 "}), player.calls);

    // Filled beforehand, so the checks show that both strings are overwritten on success. After a
    // failed query they must be emptied, not left with the previous server's answer.
    UString artist("x"), title("y");
    av.getArtistAndTitleDlnaDmp(IVRADlnaMediaObjectPtr(), artist, title);
    EXPECT_STREQ("Server Artist", artist.charArray());
    EXPECT_STREQ("Server Title", title.charArray());
    player.dlnaDetailsOk = false;
    av.getArtistAndTitleDlnaDmp(IVRADlnaMediaObjectPtr(), artist, title);
    EXPECT_TRUE(artist.isEmpty());
    EXPECT_TRUE(title.isEmpty());
    EXPECT_EQ(99, av.getPlayingTime(IVRADlnaMediaObjectPtr()));
    player.dlnaPlayOk = false;
    EXPECT_FALSE(av.playAudioDlnaDmp(IVRADlnaMediaObjectPtr()));
    EXPECT_FALSE(av.isPlaying());
    EXPECT_EQ(MEDIA_FILE_VIDEO, av.guessFileTypeFromExtension(UString("mp3")));
}
