// A folder's entries: the browser's order (kind, then unsigned bytes, case-sensitive) by the
// in-place heapsort, the reader's details merged by file name into tags of the contents' own
// (freed with the contents), and the adjustments after a delete or rename.
#include "app/mediabrowser/AudioFileInfo.h"
#include "app/mediabrowser/MBFolderContents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<std::string> names(MBFolderContents& contents) {
    std::vector<std::string> out;
    for (int i = 0; i < contents.size(); ++i) out.push_back(contents.getFileName(i).charArray());
    return out;
}

MBFolderContentsEntry entry(const char* name, MediaFileTypes kind) { return MBFolderContentsEntry(UString(name), kind, IVRAFilePath("1,a:/x")); }

}  // namespace

TEST(FolderContents, SortsByKindThenByUnsignedBytes) {
    struct Case {
        std::vector<std::pair<const char*, MediaFileTypes>> input;
        std::vector<std::string> expected;
    };
    std::vector<Case> cases = {
        {{}, {}},
        {{{"only", MB_AUDIO}}, {"only"}},
        {{{"B", MB_PICTURE}, {"a", MB_PICTURE}, {"A", MB_PICTURE}, {"b", MB_PICTURE}}, {"A", "B", "a", "b"}},
        {{{"abd", MB_VIDEO}, {"abcd", MB_VIDEO}, {"abc", MB_VIDEO}}, {"abc", "abcd", "abd"}},
        {{{"aaa.jpg", MB_PICTURE}, {"zzz", MB_FOLDER}, {"../", MB_PARENT_FOLDER}}, {"../", "zzz", "aaa.jpg"}},
        // UTF-8 bytes above 0x7f sort after every ASCII letter.
        {{{"\u00e9t\u00e9", MB_AUDIO}, {"zebra", MB_AUDIO}, {"Zebra", MB_AUDIO}}, {"Zebra", "zebra", "\u00e9t\u00e9"}},
        {{{"USB Drive 2", MB_USB_DRIVE}, {"USB Drive 10", MB_USB_DRIVE}, {"Harddisk", MB_HARD_DISK}, {"Server", MB_DLNA_SERVER}},
         {"Harddisk", "USB Drive 10", "USB Drive 2", "Server"}},
    };
    for (const Case& c : cases) {
        MBFolderContents contents;
        for (const auto& e : c.input) contents.addEntry(entry(e.first, e.second));
        contents.sortList();
        EXPECT_EQ(c.expected, names(contents));
    }
}

TEST(FolderContents, HeapsortMatchesAReferenceSortOnLargeLists) {
    std::mt19937 random(113);
    for (int round = 0; round < 20; ++round) {
        std::vector<std::pair<int, std::string>> reference;
        MBFolderContents contents;
        int n = 1 + int(random() % 400);
        for (int i = 0; i < n; ++i) {
            int kind = int(random() % 11);
            std::string name = "n" + std::to_string(random() % 100000) + "_" + std::to_string(i);
            reference.push_back({kind, name});
            contents.addEntry(entry(name.c_str(), MediaFileTypes(kind)));
        }
        std::sort(reference.begin(), reference.end());
        contents.sortList();
        ASSERT_EQ(n, contents.size());
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(reference[size_t(i)].first, int(contents.getFileType(i)));
            EXPECT_EQ(reference[size_t(i)].second, contents.getFileName(i).charArray());
        }
    }
}

TEST(FolderContents, ReaderDetailsAreMergedIntoTagsOfTheContentsOwn) {
    MBFolderContents contents;
    contents.addEntry(entry("../", MB_PARENT_FOLDER));
    contents.addEntry(entry("song.mp3", MB_AUDIO));
    contents.addEntry(entry("photo.jpg", MB_PICTURE));
    contents.addEntry(entry("untagged.mp3", MB_AUDIO));

    DirectoryListEntry untagged;
    untagged.name = "untagged.mp3";
    untagged.kind = MEDIA_FILE_AUDIO;
    EXPECT_FALSE(contents.setDirectoryListEntry(untagged));
    EXPECT_EQ(nullptr, contents.getDirectoryListEntryByIndex(3).fileInfo);
    EXPECT_TRUE(contents.getDirectoryListEntryByIndex(3).name.isEmpty());

    CoreAudioFileInfo* readerTags = new CoreAudioFileInfo("Title", "Artist", "Album", "Rock", 180);
    DirectoryListEntry song;
    song.name = "song.mp3";
    song.kind = MEDIA_FILE_AUDIO;
    song.sizeKiB = 17;
    song.fileInfo = readerTags;
    EXPECT_TRUE(contents.setDirectoryListEntry(song));
    // The reader frees its own record when its query stops: the entry keeps its copy.
    delete readerTags;
    DirectoryListEntry& stored = contents.getDirectoryListEntryByIndex(1);
    AudioFileInfo* tags = dynamic_cast<AudioFileInfo*>(stored.fileInfo);
    ASSERT_NE(nullptr, tags);
    EXPECT_STREQ("Title", tags->title.charArray());
    EXPECT_STREQ("Artist", tags->artist.charArray());
    EXPECT_STREQ("Album", tags->album.charArray());
    EXPECT_EQ(180, tags->duration);
    EXPECT_EQ(17u, stored.sizeKiB);

    CorePictureFileInfo exif{EXIFDetails()};
    DirectoryListEntry photo;
    photo.name = "photo.jpg";
    photo.kind = MEDIA_FILE_PICTURE;
    photo.fileInfo = &exif;
    EXPECT_TRUE(contents.setDirectoryListEntry(photo));
    EXPECT_EQ(MEDIA_FILE_PICTURE, contents.getDirectoryListEntryByIndex(2).kind);
    EXPECT_EQ(nullptr, contents.getDirectoryListEntryByIndex(2).fileInfo);

    DirectoryListEntry stranger = song;
    stranger.name = "elsewhere.mp3";
    stranger.fileInfo = &exif;
    EXPECT_FALSE(contents.setDirectoryListEntry(stranger));

    contents.removeDirectoryListEntries();
    EXPECT_EQ(nullptr, contents.getDirectoryListEntryByIndex(1).fileInfo);
    contents.removeDirectoryListEntries();
}

TEST(FolderContents, TagsLeftWithoutRemoveAreFreedWithTheContents) {
    // Run under the address sanitizer, a leak here fails the test.
    CountedPointerOfMBAnyFolderContents shared;
    {
        MBFolderContents* contents = new MBFolderContents;
        contents->addEntry(entry("song.mp3", MB_AUDIO));
        CoreAudioFileInfo tags("T", "A", "B", "G", 1);
        DirectoryListEntry song;
        song.name = "song.mp3";
        song.kind = MEDIA_FILE_AUDIO;
        song.fileInfo = &tags;
        EXPECT_TRUE(contents->setDirectoryListEntry(song));
        // A second report of the same file replaces the first copy.
        EXPECT_TRUE(contents->setDirectoryListEntry(song));
        shared = CountedPointerOfMBAnyFolderContents(contents);
    }
    CountedPointerOfMBAnyFolderContents other = shared;
    shared.reset();
    EXPECT_EQ(1, other.count());
    other.reset();
}

TEST(FolderContents, DeleteAndRenameKeepTheOtherEntriesInPlace) {
    MBFolderContents contents;
    for (const char* n : {"a.mp3", "b.mp3", "c.mp3"}) contents.addEntry(entry(n, MB_AUDIO));
    contents.updateAfterDelete(0);
    EXPECT_EQ((std::vector<std::string>{"b.mp3", "c.mp3"}), names(contents));
    contents.updateAfterRename(0, UString("zz.mp3"), IVRAFilePath("1,a:/zz.mp3"));
    EXPECT_EQ((std::vector<std::string>{"zz.mp3", "c.mp3"}), names(contents));
    EXPECT_STREQ("1,a:/zz.mp3", contents.getFilePath(0).getRawPath());
    contents.updateAfterDelete(5);
    contents.updateAfterRename(-1, UString("x"), IVRAFilePath());
    EXPECT_EQ(2, contents.size());
}
