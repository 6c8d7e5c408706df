// The language menu's listing and choices against a recording media player: the entries and ids
// of subtitle tracks, subtitle files and sound tracks (texts for nameless tracks), the position
// shown first, and what each choice asks of the media player, a Dolby Digital Plus track among
// them (selected by its own audio number; counted among plain and surround tracks only, it and
// every track after it would select the wrong one, or none); the subtitle lines' boxes on the two
// OSD sizes.
#include "app/mediabrowser/MediaFileSubtitleAudioMenu.h"
#include "app/mediabrowser/SubtitleHandler.h"
#include "slx/core/LanguageCode.h"
#include "tests/app/mediabrowser/RecordingMediaPlayer.h"
#include "ui_framework_src/UIFramework.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using mediabrowsertest::CountingAVMediaPlayer;
using mediabrowsertest::RecordingPlayer;
using Menu = MediaFileSubtitleAudioMenu;

MediaPlayerStreamDetails stream(int type, int number, const char* text) {
    MediaPlayerStreamDetails s;
    s.type = ZAZ_MediaPlayerStreamType(type);
    s.number = static_cast<unsigned char>(number);
    s.description = UString(text);
    return s;
}

UString uiText(int id) {
    static const std::map<int, const char*> texts = {{613, "Off"}, {758, "Subtitle"}, {57, "Audio %s (Surround)"}, {152, "Audio %s (Dolby D+)"},
                                                     {224, "Audio %s"}};
    auto found = texts.find(id);
    return UString(found != texts.end() ? found->second : "?");
}

std::vector<std::string> entries(const std::vector<Menu::Entry>& list) {
    std::vector<std::string> out;
    for (const Menu::Entry& e : list) out.push_back(std::to_string(e.id) + " " + e.text.charArray());
    return out;
}

// A film of a video track, subtitle tracks "eng" and nameless, sound tracks "eng" (plain), a
// nameless surround one and a nameless Dolby Digital Plus one; a.srt and b.srt beside it.
class LanguageMenu : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(av.requestInterface(LanguageCode()));
        streams = {stream(0, 0, ""), stream(Menu::SUBTITLE, 0, "eng"), stream(Menu::SUBTITLE, 1, ""), stream(Menu::AUDIO, 0, "eng"),
                   stream(Menu::SURROUND_AUDIO, 1, ""), stream(Menu::DOLBY_PLUS_AUDIO, 2, "")};
        files = {{UString("a.srt"), IVRAFilePath("1,u:/films/a.srt")}, {UString("b.srt"), IVRAFilePath("1,u:/films/b.srt")}};
    }
    UIFramework framework;
    RecordingPlayer player;
    CountingAVMediaPlayer av{framework, &player};
    ArrayOfMediaPlayerStreamDetails streams;
    ArrayOfFileNameListEntry files;
    IVRAFilePath video{"1,u:/films/movie.mkv"};
};

}  // namespace

TEST_F(LanguageMenu, ListsTracksAndFilesWithTheirIds) {
    Menu::Listing listing = Menu::list(streams, files, -1, IVRAFilePath(), uiText);
    EXPECT_EQ((std::vector<std::string>{"0 Off", "1 eng", "2 Subtitle 2", "3 a.srt", "4 b.srt"}), entries(listing.subtitles));
    // Nameless sound tracks by their place among all streams.
    EXPECT_EQ((std::vector<std::string>{"5 eng", "6 Audio 4 (Surround)", "7 Audio 5 (Dolby D+)"}), entries(listing.audio));
    EXPECT_EQ(0, listing.subtitleSelected);
    // A nameless surround track at stream 2.
    const ArrayOfMediaPlayerStreamDetails plain = {stream(0, 0, ""), stream(Menu::AUDIO, 0, "x"), stream(Menu::SURROUND_AUDIO, 1, "")};
    EXPECT_EQ((std::vector<std::string>{"1 x", "2 Audio 2 (Surround)"}), entries(Menu::list(plain, {}, -1, IVRAFilePath(), uiText).audio));

    // The position shown first: the chosen track, else the chosen file, else "Off".
    struct Case {
        int subtitleIndex;
        const char* path;
        int selected;
    };
    for (const Case& c : {Case{1, "", 2}, Case{-1, "1,u:/films/b.srt", 4}, Case{-1, "1,u:/films/c.srt", 0}})
        EXPECT_EQ(c.selected, Menu::list(streams, files, c.subtitleIndex, IVRAFilePath(c.path), uiText).subtitleSelected) << c.path;
}

TEST_F(LanguageMenu, EachChoiceAsksTheMediaPlayerForItsTrack) {
    struct Case {
        int choice;
        int subtitleIndexBefore;
        const char* pathBefore;
        std::vector<std::string> calls;
        int subtitleIndex;
        const char* path;
        bool subtitlesOn;
        int audioEntry;
    };
    const Case cases[] = {
        // None, and "Off": the media player untouched.
        {-1, 0, "", {}, 0, "", true, 0},
        {0, 0, "1,u:/films/a.srt", {}, -1, "", false, 0},
        // The file's second track, a file chosen before dropped first.
        {2, -1, "1,u:/films/a.srt", {"select 4 -1 ", "select 4 1 1,u:/films/movie.mkv"}, 1, "", true, 0},
        // b.srt while the first track was chosen.
        {4, 0, "", {"select 4 0 1,u:/films/b.srt"}, -1, "1,u:/films/b.srt", true, 0},
        // The sound tracks: plain, surround, and Dolby Digital Plus by its own number.
        {5, -1, "", {"select 1 0 1,u:/films/movie.mkv"}, -1, "", true, 0},
        {6, -1, "", {"select 2 1 1,u:/films/movie.mkv"}, -1, "", true, 1},
        {7, -1, "", {"select 1 2 1,u:/films/movie.mkv"}, -1, "", true, 2},
    };
    for (const Case& c : cases) {
        player.calls.clear();
        int subtitleIndex = c.subtitleIndexBefore;
        IVRAFilePath path(c.pathBefore);
        bool on = true;
        int audio = 0;
        Menu::choose(c.choice, streams, files, video, av, subtitleIndex, path, on, audio);
        EXPECT_EQ(c.calls, player.calls) << c.choice;
        EXPECT_EQ(c.subtitleIndex, subtitleIndex) << c.choice;
        EXPECT_STREQ(c.path, path.getRawPath()) << c.choice;
        EXPECT_EQ(c.subtitlesOn, on) << c.choice;
        EXPECT_EQ(c.audioEntry, audio) << c.choice;
    }
}

TEST(SubtitleLines, BoxesFillTheLowerThreeEighthsWithTheShadowTwoPixelsOff) {
    struct Case {
        int width, height;
        IVRARect text, shadow;
    };
    for (const Case& c : {Case{720, 576, IVRARect(0, 360, 718, 574), IVRARect(2, 362, 720, 576)},
                          Case{1280, 720, IVRARect(0, 450, 1278, 718), IVRARect(2, 452, 1280, 720)}}) {
        IVRARect text, shadow;
        SubtitleHandler::boxes(c.width, c.height, text, shadow);
        EXPECT_TRUE(text == c.text) << c.width;
        EXPECT_TRUE(shadow == c.shadow) << c.width;
    }
}
