// Play lists over a folder's contents: the files of one kind in folder order, next and previous
// with and without loop past files that cannot be played, the shuffled ring from its beginning,
// one-file lists, index conversions and the adjustments after a deletion; the music's playing-time
// texts.
#include "app/mediabrowser/MBFolderContents.h"
#include "app/mediabrowser/MediaBrowserDialog.h"
#include "app/mediabrowser/PlayList.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// A folder: the parent entry, a subfolder, a picture, `music` MP3s and a film, in the browser's
// order; the MP3s have folder indexes 3 on.
struct Folder {
    explicit Folder(int music) {
        MBFolderContents* folder = new MBFolderContents;
        folder->addEntry(MBFolderContentsEntry(UString(".."), MB_PARENT_FOLDER, IVRAFilePath("1,a:/")));
        folder->addEntry(MBFolderContentsEntry(UString("sub"), MB_FOLDER, IVRAFilePath("1,a:/m/sub")));
        folder->addEntry(MBFolderContentsEntry(UString("a.jpg"), MB_PICTURE, IVRAFilePath("1,a:/m/a.jpg")));
        for (int i = 0; i < music; ++i) {
            std::string name = "t" + std::to_string(i) + ".mp3";
            folder->addEntry(MBFolderContentsEntry(UString(name.c_str()), MB_AUDIO, IVRAFilePath(("1,a:/m/" + name).c_str())));
        }
        folder->addEntry(MBFolderContentsEntry(UString("z.mp4"), MB_VIDEO, IVRAFilePath("1,a:/m/z.mp4")));
        contents = CountedPointerOfMBAnyFolderContents(folder);
        raw = folder;
    }
    CountedPointerOfMBAnyFolderContents contents;
    MBFolderContents* raw;
};

void fill(PlayList& list, Folder& folder, int onlyIndex = 0) { list.create(folder.contents, IVRAFilePath("1,a:/m"), UString("/USB Drive 1/m"), onlyIndex); }

}  // namespace

TEST(PlayList, NextAndPreviousInFolderOrderWithAndWithoutLoop) {
    struct Case {
        const char* what;
        int files;
        std::vector<int> unplayable;  // play-list indexes
        bool loop;
        int playing;
        int next, nextWithLoop, previous, previousWithLoop;
    } cases[] = {
        {"the last of three, loop off", 3, {}, false, 2, -1, 0, 1, 1},
        {"the first of three, loop off", 3, {}, false, 0, 1, 1, -1, 2},
        {"the first of three, the second unplayable", 3, {1}, false, 0, 2, 2, -1, 2},
        {"the middle of five, its neighbours unplayable", 5, {1, 3}, false, 2, 4, 4, 0, 0},
        {"one playable file with loop on", 3, {0, 2}, true, 1, 1, 1, 1, 1},
        {"one file, loop off", 1, {}, false, 0, -1, 0, -1, 0},
        {"no file playable", 3, {0, 1, 2}, true, 1, -1, -1, -1, -1},
        {"the last of three with loop on", 3, {}, true, 2, 0, 0, 1, 1},
        {"nothing playing", 3, {}, true, -1, -1, -1, -1, -1},
    };
    for (const Case& c : cases) {
        Folder folder(c.files);
        Mp3PlayList list;
        fill(list, folder);
        ASSERT_EQ(c.files, list.size()) << c.what;
        for (int p : c.unplayable) list.setFilePlayable(p, false);
        list.setLoop(c.loop);
        list.setPlayingFile(c.playing);
        EXPECT_EQ(c.next, list.getNext()) << c.what;
        EXPECT_EQ(c.nextWithLoop, list.getNextWithLoop()) << c.what;
        EXPECT_EQ(c.previous, list.getPrevious()) << c.what;
        EXPECT_EQ(c.previousWithLoop, list.getPreviousWithLoop()) << c.what;
    }
}

TEST(PlayList, TheListTakesTheFilesOfItsKindAndSharesTheirPlayableFlag) {
    Folder folder(5);
    Mp3PlayList music;
    fill(music, folder);
    ASSERT_EQ(5, music.size());
    EXPECT_STREQ("t0.mp3", music.getFileName(0).charArray());
    EXPECT_STREQ("1,a:/m/t4.mp3", music.getOSFilePath(4).getRawPath());
    EXPECT_STREQ("1,a:/m", music.getPlayListOsPath().getRawPath());
    EXPECT_STREQ("/USB Drive 1/m", music.getPlayListPathForDisplay().charArray());
    EXPECT_TRUE(music.isFileOnLocalDisk(2));
    EXPECT_EQ(3, music.playlistIndexToFolderIndex(0));
    EXPECT_EQ(0, music.folderIndexToPlaylistIndex(3));
    EXPECT_EQ(4, music.folderIndexToPlaylistIndex(7));
    for (int f : {-1, 0, 2, 8, 9, 100}) EXPECT_EQ(-1, music.folderIndexToPlaylistIndex(f)) << f;
    for (int p : {-1, 5}) {
        EXPECT_STREQ("", music.getFileName(p).charArray()) << p;
        EXPECT_FALSE(music.isFilePlayable(p)) << p;
        EXPECT_TRUE(music.getOSFilePath(p).isEmpty()) << p;
        EXPECT_EQ(-1, music.playlistIndexToFolderIndex(p)) << p;
    }
    // The flag lives in the folder: the browser's list sees what the play list marked.
    music.setFilePlayable(1, false);
    EXPECT_FALSE(folder.raw->isFilePlayable(4));

    JpegPlayList pictures;
    fill(pictures, folder);
    ASSERT_EQ(1, pictures.size());
    EXPECT_EQ(2, pictures.playlistIndexToFolderIndex(0));

    music.setPlayingFileByOsName(IVRAFilePath("1,a:/m/t3.mp3"));
    EXPECT_EQ(3, music.getPlayingFile());
    music.setPlayingFileByOsName(IVRAFilePath("1,a:/m/none.mp3"));
    EXPECT_EQ(-1, music.getPlayingFile());
    music.setPlayingFile(5);
    EXPECT_EQ(-1, music.getPlayingFile());
}

TEST(PlayList, AOneFileListHoldsOnlyThatEntry) {
    Folder folder(5);
    Mp3PlayList list;
    fill(list, folder, 5);
    ASSERT_EQ(1, list.size());
    EXPECT_EQ(0, list.folderIndexToPlaylistIndex(5));
    for (int f : {3, 4, 6, 7}) EXPECT_EQ(-1, list.folderIndexToPlaylistIndex(f)) << f;
    list.setPlayingFile(0);
    EXPECT_EQ(-1, list.getNext());
    list.setLoop(true);
    EXPECT_EQ(0, list.getNext());
    // An entry of another kind gives an empty list.
    fill(list, folder, 2);
    EXPECT_EQ(0, list.size());
    EXPECT_EQ(-1, list.getNextWithLoop());
}

TEST(PlayList, TheShuffledRingIsVisitedOnceFromItsBeginning) {
    Folder folder(7);
    Mp3PlayList list;
    fill(list, folder);
    // One ring through every entry.
    std::set<int> seen;
    int p = 0;
    for (int i = 0; i < list.size(); ++i) {
        seen.insert(p);
        EXPECT_EQ(p, list.entries()[size_t(list.entries()[size_t(p)].next)].previous);
        p = list.entries()[size_t(p)].next;
    }
    EXPECT_EQ(0, p);
    EXPECT_EQ(7u, seen.size());

    // Switched on while nothing plays: no beginning, no next until one is set.
    list.setShuffleProperly(true);
    EXPECT_EQ(-1, list.getShuffleBeginning());
    list.setPlayingFile(3);
    EXPECT_EQ(-1, list.getNext());
    list.setShuffleBeginningIndex();
    EXPECT_EQ(3, list.getIndexOfFirstFile());
    std::vector<int> order;
    for (int next = list.getNext(); next != -1; next = list.getNext()) {
        order.push_back(next);
        list.setPlayingFile(next);
        ASSERT_LE(order.size(), 7u);
    }
    EXPECT_EQ(6u, order.size());
    EXPECT_EQ(6u, std::set<int>(order.begin(), order.end()).size());
    EXPECT_EQ(0u, std::set<int>(order.begin(), order.end()).count(3));
    // With loop the ring goes on past its beginning.
    list.setLoop(true);
    EXPECT_EQ(3, list.getNext());
    // Switching shuffle on again takes the playing file as the beginning.
    list.setShuffleProperly(false);
    EXPECT_EQ(0, list.getIndexOfFirstFile());
    list.setPlayingFile(5);
    list.setShuffleProperly(true);
    EXPECT_EQ(5, list.getShuffleBeginning());
}

TEST(PlayList, DeletionsKeepTheIndexesAndTheRing) {
    Folder folder(5);
    Mp3PlayList list;
    fill(list, folder);
    list.setShuffleProperly(true);
    list.setPlayingFile(3);
    list.setShuffleBeginningIndex();
    // A file before the playing one: the playing index moves down with it.
    list.updateAfterDelete(1, 4);
    folder.raw->updateAfterDelete(4);
    ASSERT_EQ(4, list.size());
    EXPECT_EQ(2, list.getPlayingFile());
    EXPECT_EQ(2, list.getShuffleBeginning());
    EXPECT_STREQ("t3.mp3", list.getFileName(2).charArray());
    EXPECT_EQ(5, list.playlistIndexToFolderIndex(2));
    int p = 0;
    std::set<int> seen;
    for (int i = 0; i < list.size(); ++i) {
        seen.insert(p);
        p = list.entries()[size_t(p)].next;
    }
    EXPECT_EQ(0, p);
    EXPECT_EQ(4u, seen.size());
    // The playing file itself: nothing plays; the beginning moves on along the ring.
    int after = list.entries()[2].next;
    list.updateAfterDelete(2, 5);
    folder.raw->updateAfterDelete(5);
    EXPECT_EQ(-1, list.getPlayingFile());
    EXPECT_EQ(after > 2 ? after - 1 : after, list.getShuffleBeginning());
    // Another kind's entry (not in the list) still moves the folder indexes after it.
    list.updateAfterDelete(-1, 2);
    folder.raw->updateAfterDelete(2);
    EXPECT_EQ(2, list.playlistIndexToFolderIndex(0));
    EXPECT_STREQ("t0.mp3", list.getFileName(0).charArray());
    // The last entry: the beginning goes.
    Folder one(1);
    Mp3PlayList single;
    fill(single, one);
    single.setPlayingFile(0);
    single.setShuffleProperly(true);
    single.updateAfterDelete(0, 3);
    EXPECT_EQ(0, single.size());
    EXPECT_EQ(-1, single.getShuffleBeginning());
}

TEST(MediaBrowserMusic, PlayingTimeTexts) {
    struct Case {
        int seconds;
        const char* text;
    } cases[] = {{-1, "00:00"}, {0, "00:00"},       {5, "00:05"},         {125, "02:05"},       {3599, "59:59"},
                 {3600, "01:00:00"}, {3725, "01:02:05"}, {359999, "99:59:59"}, {360000, "--:--:--"}, {2000000000, "--:--:--"}};
    for (const Case& c : cases) EXPECT_STREQ(c.text, MediaBrowserDialog::playingTimeText(c.seconds).charArray()) << c.seconds;
}
