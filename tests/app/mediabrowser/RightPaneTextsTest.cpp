// The right pane's texts: capacities in megabytes up to 16000 MB and gigabytes above, the current
// folder shortened to "/..." and its last whole folder names, and film overviews cut at 300
// characters.
#include "app/mediabrowser/MediaBrowserDialog.h"

#include <gtest/gtest.h>

#include <string>

TEST(RightPaneTexts, CapacitiesInMegabytesOrGigabytes) {
    static const struct {
        unsigned kb;
        const char* text;
    } cases[] = {
        {8000000, "7813 MBytes"}, {20000000, "19 GBytes"}, {0, "0 MBytes"}, {511, "0 MBytes"}, {512, "1 MBytes"},
        {16000 * 1024, "16000 MBytes"}, {16001 * 1024, "16 GBytes"}, {4294967295u, "4096 GBytes"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.text, MediaBrowserDialog::capacityText(c.kb, UString("MBytes"), UString("GBytes")).charArray()) << c.kb;
    EXPECT_EQ(7813u, MediaBrowserDialog::divideByK(8000000));
    EXPECT_EQ(19531u, MediaBrowserDialog::divideByK(20000000));
}

TEST(RightPaneTexts, LongPathsKeepTheirLastWholeFolderNames) {
    // A text fits when it has at most `limit` characters.
    auto upTo = [](unsigned limit) { return [limit](const UString& t) { return t.length() <= limit; }; };
    static const struct {
        const char* path;
        unsigned limit;
        const char* shown;
    } cases[] = {
        {"/Music/Rock", 20, "/Music/Rock"},
        {"/Music/Rock/Seventies/Live", 20, "/.../Seventies/Live"},
        {"/Music/Rock/Seventies/Live", 12, "/.../Live"},
        {"/Music/Rock/Seventies/LiveAlbumsCollection", 12, "/...llection"},
        {"", 5, ""},
        {"/Musik/R\u00f6ck/\u00c9t\u00e9s", 12, "/.../\u00c9t\u00e9s"},
    };
    for (const auto& c : cases) EXPECT_STREQ(c.shown, MediaBrowserDialog::shortenedPath(UString(c.path), upTo(c.limit)).charArray()) << c.path;
}

TEST(RightPaneTexts, OverviewsLongerThan300CharactersAreCut) {
    std::string exact(300, 'o');
    EXPECT_STREQ(exact.c_str(), MediaBrowserDialog::shownOverview(UString(exact.c_str())).charArray());
    std::string longer = exact + "X";
    EXPECT_STREQ((exact + "...").c_str(), MediaBrowserDialog::shownOverview(UString(longer.c_str())).charArray());
    // Characters, not bytes, are counted.
    std::string wide;
    for (int i = 0; i < 301; ++i) wide += "\u00e9";
    UString cut = MediaBrowserDialog::shownOverview(UString(wide.c_str()));
    EXPECT_EQ(303u, cut.length());
}
