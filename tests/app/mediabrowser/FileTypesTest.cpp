// The media browser's file-name rules: the reader's extension table filled at start-up, the
// browser's own listing rule, the copy/move/delete filter, and the rename dialog's helpers.
#include "app/mediabrowser/AVMediaPlayer.h"
#include "app/mediabrowser/FileNameUtils.h"
#include "app/mediabrowser/FileTypeHelper.h"
#include "app/mediabrowser/FileTypeSupportChecker.h"
#include "app/mediabrowser/MediaBrowserFileFilter.h"
#include "ivra/IVRAFilePath.h"
#include "ui_framework_src/UIFramework.h"

#include <gtest/gtest.h>

#include <string>

TEST(FileTypeHelper, TheStartUpTableClassifiesByTheLastExtensionInAnyCase) {
    // The table is filled explicitly before any name is parsed. A leading dot does not start an
    // extension, so ".mp3" is unknown, as is "file." with nothing after its dot.
    FileTypeHelper helper;
    helper.fillStandardTypes();
    static const struct {
        const char* name;
        MediaFileType kind;
    } cases[] = {
        {"song.mp3", MEDIA_FILE_AUDIO},  {"IMG.JPG", MEDIA_FILE_PICTURE},  {"clip.m4v", MEDIA_FILE_VIDEO}, {"movie.ts", MEDIA_FILE_VIDEO},
        {"old.dat", MEDIA_FILE_VIDEO},   {"film.srt", MEDIA_FILE_SUBTITLE}, {"x.sub", MEDIA_FILE_UNKNOWN}, {"x.jfif", MEDIA_FILE_UNKNOWN},
        {".mp3", MEDIA_FILE_UNKNOWN},    {"file.", MEDIA_FILE_UNKNOWN},     {"file", MEDIA_FILE_UNKNOWN},  {"a.b.mp3", MEDIA_FILE_AUDIO},
        {"Song.Mp3", MEDIA_FILE_AUDIO},
    };
    for (const auto& c : cases) EXPECT_EQ(c.kind, helper.parseAndSetType(UString(c.name))) << c.name;
}

// This list is separate from the FileTypeHelper table and differs from it: "sub" and "jfif" are
// known here but not there, while "m4v" and "dat" are videos there and unsupported here. Matching
// is exact, so "JPG" is refused and callers must lower the case first.
TEST(FileTypeSupportChecker, OnlyTheListedLowerCaseExtensionsAreBrowsed) {
    UIFramework framework;
    AVMediaPlayer player(framework);
    FileTypeSupportChecker checker(player);
    static const struct {
        const char* extension;
        MediaFileTypes kind;
    } cases[] = {
        {"jpeg", MB_PICTURE},  {"jpg", MB_PICTURE},       {"jpe", MB_PICTURE},        {"jfif", MB_PICTURE}, {"ts", MB_TRANSPORT_STREAM},
        {"mp3", MB_AUDIO},     {"avi", MB_VIDEO},         {"mp4", MB_VIDEO},          {"mkv", MB_VIDEO},    {"srt", MB_SUBTITLE},
        {"sub", MB_SUBTITLE},  {"JPG", MB_NOT_SUPPORTED}, {"", MB_NOT_SUPPORTED},     {"mpg", MB_NOT_SUPPORTED},
        {"m4v", MB_NOT_SUPPORTED}, {"dat", MB_NOT_SUPPORTED}, {"mpeg", MB_NOT_SUPPORTED}, {"txt", MB_NOT_SUPPORTED},
    };
    for (const auto& c : cases) EXPECT_EQ(c.kind, checker.guessFileTypeFromExtension(UString(c.extension))) << c.extension;
}

TEST(MediaBrowserFileFilter, FilesTakePartWhenTheBrowserWouldListThem) {
    UIFramework framework;
    AVMediaPlayer player(framework);
    // Without a checker no filter is created, so callers have to test the result for null.
    EXPECT_EQ(nullptr, MediaBrowserFileFilter::create(nullptr));
    MediaBrowserFileFilter* filter = MediaBrowserFileFilter::create(new FileTypeSupportChecker(player));
    ASSERT_NE(nullptr, filter);
    IVRAFilePath any("1,a:/x");
    EXPECT_FALSE(filter->isIncluded(any, UString("README")));
    EXPECT_FALSE(filter->isIncluded(any, UString("photo.")));
    // The checker alone refuses "JPG", so the extension's case is folded before the lookup. Only
    // the part after the last dot counts, as "a.b.MKV" shows.
    EXPECT_TRUE(filter->isIncluded(any, UString("Photo.JPG")));
    EXPECT_TRUE(filter->isIncluded(any, UString("a.b.MKV")));
    EXPECT_FALSE(filter->isIncluded(any, UString("notes.txt")));
    delete filter;
}

// maxLength covers the base and the extension together, and only the base is shortened.
// "holiday.jpeg" with 10 leaves 10 - 5 = 5 characters, "holid". An extension longer than the limit
// empties the base and is still returned whole, so the result can exceed maxLength. With keepWhole
// set, the name is not split and the extension comes back empty. Length is counted in characters,
// not bytes: the accented name keeps 7 - 4 = 3 characters, which take 5 bytes in UTF-8.
TEST(FileNameUtils, ResizeKeepsTheExtensionWhole) {
    static const struct {
        const char* name;
        bool keepWhole;
        unsigned maxLength;
        const char* base;
        const char* extension;
    } cases[] = {
        {"holiday.jpeg", false, 10, "holid", ".jpeg"},
        {"photos", true, 4, "phot", ""},
        {".profile", false, 50, ".profile", ""},
        {"a.verylongextension", false, 5, "", ".verylongextension"},
        {"short.mp3", false, 50, "short", ".mp3"},
        {"my.film.mkv", true, 50, "my.film.mkv", ""},
        {"\u00e9t\u00e9 d'hiver.mp3", false, 7, "\u00e9t\u00e9", ".mp3"},
    };
    for (const auto& c : cases) {
        // Both outputs start with old text, so a result that should be empty has to be written and
        // not merely left alone.
        UString base("stale"), extension("stale");
        FileNameUtils::resizeFileName(UString(c.name), c.keepWhole, c.maxLength, base, extension);
        EXPECT_STREQ(c.base, base.charArray()) << c.name;
        EXPECT_STREQ(c.extension, extension.charArray()) << c.name;
    }
}

TEST(FileNameUtils, FixReplacesForbiddenCharactersBySpaces) {
    static const struct {
        const char* name;
        const char* fixed;
    } cases[] = {
        {"x:y?z", "x y z"}, {"???", ""}, {"", ""}, {"   ", "   "}, {"a\"b*c/d<e>f\\g|h", "a b c d e f g h"}, {"caf\u00e9:1", "caf\u00e9 1"},
    };
    for (const auto& c : cases) EXPECT_STREQ(c.fixed, FileNameUtils::fixFileName(UString(c.name)).charArray()) << c.name;
}
