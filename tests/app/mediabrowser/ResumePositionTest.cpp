// Resume positions beside local videos on the porting layer's hard disk: the file's place and
// lower-cased name, its exact bytes, overwriting, the folder made once, and what the reader takes
// of odd contents; the play-from-offset dialog's forms and place values, and the film banner's
// help panes by source.
#include "app/PlaybackPosition.h"
#include "app/mediabrowser/ResumePosition.h"
#include "app/mediabrowser/VideoFilePlaybackBanner.h"
#include "tests/app/mediabrowser/HardDiskTest.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

class ResumePositionTest : public HardDiskTest {
protected:
    void SetUp() override {
        HardDiskTest::SetUp();
        makeFolder("/mnt/sda2/video");
    }
    ino_t folderInode(const std::string& p) {
        struct stat st;
        return stat(path(p).c_str(), &st) == 0 ? st.st_ino : 0;
    }
};

TEST_F(ResumePositionTest, SavesTheDigitsOnlyAndOverwrites) {
    const IVRAFilePath video("0,b:/video/MOVIE.MKV");
    EXPECT_FALSE(exists("/mnt/sda2/video/.Quolt"));
    ASSERT_TRUE(ResumePosition::write(video, 125));
    EXPECT_EQ("125", readFile("/mnt/sda2/video/.Quolt/movie.mkv.quolt"));
    const ino_t made = folderInode("/mnt/sda2/video/.Quolt");
    ASSERT_NE(0u, made);
    ASSERT_TRUE(ResumePosition::write(video, 61));
    EXPECT_EQ("61", readFile("/mnt/sda2/video/.Quolt/movie.mkv.quolt"));
    // The folder was made once and kept.
    EXPECT_EQ(made, folderInode("/mnt/sda2/video/.Quolt"));
    int seconds = -1;
    EXPECT_TRUE(ResumePosition::read(video, seconds));
    EXPECT_EQ(61, seconds);
    // A name differing only in letter case shares the file.
    EXPECT_TRUE(ResumePosition::read(IVRAFilePath("0,b:/video/movie.mkv"), seconds));
    EXPECT_EQ(61, seconds);
}

TEST_F(ResumePositionTest, ReadsTheLeadingNumberOfTheFirst64Bytes) {
    const IVRAFilePath video("0,b:/video/Holiday.AVI");
    struct Case {
        std::string content;
        bool read;
        int seconds;
    } cases[] = {
        {"754", true, 754},
        {"", true, 0},
        {"12abc99", true, 12},
        {"x12", true, 0},
        {"754\n", true, 754},
        // Digits past the first 64 bytes are not read.
        {std::string(63, '0') + "12", true, 1},
        // A number too long for a position does not wrap round.
        {"99999999999999999999", true, 0x7fffffff},
    };
    for (const Case& c : cases) {
        writeFile("/mnt/sda2/video/.Quolt/holiday.avi.quolt", c.content);
        int seconds = -1;
        EXPECT_EQ(c.read, ResumePosition::read(video, seconds)) << c.content;
        EXPECT_EQ(c.seconds, seconds) << c.content;
    }
}

TEST_F(ResumePositionTest, NoFolderOrFileGivesNoPosition) {
    int seconds = -1;
    EXPECT_FALSE(ResumePosition::read(IVRAFilePath("0,b:/video/none.mp4"), seconds));
    EXPECT_EQ(0, seconds);
    makeFolder("/mnt/sda2/video/.Quolt");
    EXPECT_FALSE(ResumePosition::read(IVRAFilePath("0,b:/video/none.mp4"), seconds));
    // A path without a folder has no resume file at all.
    EXPECT_FALSE(ResumePosition::write(IVRAFilePath("none.mp4"), 100));
    // A drive that is not there.
    EXPECT_FALSE(ResumePosition::write(IVRAFilePath("5,b:/video/a.mp4"), 100));
}

TEST(PlaybackPositionForms, DurationsChooseTheFormAndPlaceValues) {
    struct Case {
        int duration;
        std::string zeros, shown;
        std::vector<int> values;
    } cases[] = {
        {5, "0", "5", {1}},
        {45, "00", "45", {10, 1}},
        {90, "0:00", "1:30", {60, 0, 10, 1}},
        {3599, "00:00", "59:59", {600, 60, 0, 10, 1}},
        {5025, "0:00:00", "1:23:45", {3600, 0, 600, 60, 0, 10, 1}},
        {36000, "00:00:00", "10:00:00", {36000, 3600, 0, 600, 60, 0, 10, 1}},
    };
    for (const Case& c : cases) {
        const int format = PlaybackPosition::formatFor(c.duration);
        EXPECT_EQ(c.zeros, PlaybackPosition::formatted(format, 0)) << c.duration;
        EXPECT_EQ(c.shown, PlaybackPosition::formatted(format, unsigned(c.duration))) << c.duration;
        for (size_t i = 0; i < c.values.size(); ++i) EXPECT_EQ(c.values[i], PlaybackPosition::placeValue(format, int(i))) << c.duration << " at " << i;
    }
}

TEST(FilmBannerPanes, ByTheSource) {
    using Panes = std::vector<std::pair<int, int>>;
    EXPECT_EQ((Panes{{147, 1164}, {123, 1041}, {241, 1147}, {210, 790}, {105, 493}, {83, 140}, {66, 423}}),
              VideoFilePlaybackBanner::helpPanes(true, false, true, true));
    // A server's item without follow-me: stop and subtitle/audio, even when it seeks.
    EXPECT_EQ((Panes{{123, 1041}, {83, 140}}), VideoFilePlaybackBanner::helpPanes(false, false, true, true));
    EXPECT_EQ((Panes{{123, 1041}, {83, 140}, {66, 423}, {121, 975}}), VideoFilePlaybackBanner::helpPanes(false, true, false, true));
    EXPECT_EQ((Panes{{123, 1041}, {83, 140}, {121, 975}}), VideoFilePlaybackBanner::helpPanes(false, true, false, false));
}

}  // namespace
