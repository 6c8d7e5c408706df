// The theme's speed-dial list: nine sites with the theme's predefined pictures, or none, so that
// the browser falls back to its own nine rather than mixing the two.
#include "daved/DavedHtmlTheme.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

TEST(DavedHtmlTheme, theSpeedDialListGivesItsFirstSitesOrNone) {
    const std::string path = std::string(getenv("QUOLT_ROOT")) + "/speeddial.ini";
    std::string nine = "# sites\n\n";
    for (int i = 0; i < 9; ++i) nine += "https://site" + std::to_string(i) + ".test/ predefined/site" + std::to_string(i) + ".png\n";
    struct Case {
        std::string text;
        size_t sites;
    } cases[] = {
        {nine, 9},
        {nine + "https://tenth.test/ predefined/tenth.png\n", 9},
        {nine.substr(0, nine.rfind("https://")), 0},                           // eight
        {"https://a.test/ predefined/a.png\nhttps://b.test/\n" + nine, 0},      // a line of one word ends the list
        {"https://a.test/ thumbnails/a.png\n" + nine, 0},                       // not a predefined picture
        {"https://a.test/ predefined/../../etc.png\n" + nine, 0},
    };
    for (const Case& c : cases) {
        std::ofstream(path) << c.text;
        auto sites = DavedHtmlTheme::readSpeedDialSites(path, 9);
        ASSERT_EQ(c.sites, sites.size()) << c.text;
        if (c.sites) {
            EXPECT_EQ("https://site0.test/", sites[0].first);
            EXPECT_EQ("predefined/site8.png", sites[8].second);
        }
    }
    EXPECT_TRUE(DavedHtmlTheme::readSpeedDialSites(path + ".missing", 9).empty());
}

}  // namespace
