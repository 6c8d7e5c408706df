// The guide's genres: every code's name (one table with the two "Culture" codes and the values
// outside 1 to 32), the pop-up's list per country, and the pop-up run with keys at the simulated
// remote on a "gbr" receiver: which genre each key path returns, the default pre-selected and kept
// on cancel, "power" passed on. One screen of the pop-up is saved and read with PIL.
#include "app/AppKeys.h"
#include "app/GenreHelper.h"

#include "tests/app/AppModalRun.h"
#include "tests/app/AppScreenRun.h"
#include "tests/slx/av/support/OsdPlaneSupport.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace {

using appscreen::AppScreenRun;

// The string id and the text are checked apart because the text alone is not enough: codes 2 and 6
// both read "Culture" but use ids 895 and 256, so swapping them would show only in the id.
TEST(GenreHelper, EveryCodeNamesItsStringAndOthersAreUnclassified) {
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    struct Case {
        // A plain int, so that values outside the genre range, such as -1 and 1000, can be listed
        // and cast to GenreCode below.
        int code;
        int string;
        const char* text;
    } cases[] = {
        {1, 776, "Adult"},          {2, 895, "Culture"},         {3, 755, "Bull Fighting"},     {4, 222, "Children's"},
        {5, 52, "Comedy"},          {6, 256, "Culture"},         {7, 944, "Cur. Aff."},         {8, 470, "Documentary"},
        {9, 414, "Drama"},          {10, 488, "Education"},      {11, 541, "Edu./Inf."},        {12, 244, "Edu./Sci./Fac."},
        {13, 279, "Entertainment"}, {14, 964, "Information"},    {15, 766, "Infotainment"},     {16, 539, "Leisure"},
        {17, 839, "Lifestyle"},     {18, 862, "Magazine"},       {19, 1150, "Movie/Drama"},     {20, 968, "Movie"},
        {21, 1017, "Music"},        {22, 764, "Music/Dance"},    {23, 576, "News"},             {24, 344, "News and Factual"},
        {25, 452, "Politics"},      {26, 424, "Religion"},       {27, 533, "Series"},           {28, 829, "Show/Game"},
        {29, 215, "Soc./Pol./Ec."}, {30, 706, "Special"},        {31, 265, "Sport"},            {32, 159, "Telesales"},
        {0, 636, "Unclassified"},   {33, 636, "Unclassified"},   {-1, 636, "Unclassified"},     {1000, 636, "Unclassified"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.string, GenreHelper::genreToStringResourceId(GenreCode(c.code))) << c.code;
        run.run([&] {
            GenreHelper helper(run.ui(), *run.context);
            EXPECT_STREQ(c.text, helper.genreToVerboseString(GenreCode(c.code)).charArray()) << c.code;
        });
    }
}

// The order of the codes matters as much as their presence, since the pop-up's rows follow it.
// Every list opens with 0, the unclassified entry.
TEST(GenreHelper, ThePopUpListsTheCountrysGenresAfterUnclassified) {
    struct Case {
        const char* country;
        std::vector<int> codes;
    } cases[] = {
        {"aus", {0, 20, 23, 13, 31, 4, 21, 2, 7, 11, 15, 30, 5, 9, 8}},
        {"esp", {0, 20, 14, 13, 31, 4, 21, 8, 18, 32, 16, 3, 27, 1, 26}},
        {"swe", {0, 20, 24, 13, 31, 4, 21, 6, 25, 10, 16}},
        {"gbr", {0, 20, 24, 13, 31, 4, 10, 17, 9}},
        {"deu", {0, 19, 24, 28, 31, 4, 22, 2, 29, 12, 16, 30}},
        {"fin", {0, 19, 24, 28, 31, 4, 22, 2, 29, 12, 16, 30}},
    };
    for (const Case& c : cases) {
        std::vector<int> got;
        for (GenreCode g : GenreHelper::genresForCountry(CountryIF::getCountryCode(c.country))) got.push_back(int(g));
        EXPECT_EQ(c.codes, got) << c.country;
    }
    std::vector<int> other;
    for (GenreCode g : GenreHelper::genresForCountry(CountryIF::OTHER)) other.push_back(int(g));
    // Index 4 is the "deu" row, so a country without its own list is expected to get that one.
    // Inserting a row above it in the table would silently change what this compares.
    EXPECT_EQ(cases[4].codes, other);
}

TEST(GenreHelper, ThePopUpReturnsTheChosenGenreOrKeepsTheDefault) {
    // The result is ignored because the directory may already exist from an earlier run; savePng
    // below needs it to be there.
    mkdir(QUOLT_APP_SCREENS, 0755);
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    const CountryCode gbr = CountryIF::getCountryCode("gbr");
    const int down = ZAZ_KEY_DOWN, up = ZAZ_KEY_UP, select = ZAZ_KEY_SELECT;
    struct Case {
        const char* what;
        int defaultGenre;
        std::vector<int> keys;
        // The results follow from the "gbr" list 0, 20, 24, 13, 31, 4, 10, 17, 9. Two steps down
        // from 0 reach 24, eight reach 9, and one step up from 0 wraps to 9. Default 24 sits at
        // the third place, so one step down gives 13. Default 23 is not in the list, so select
        // returns the first item, 0, while exit hands back 23 itself.
        int result;
        bool relayed;
    } cases[] = {
        {"select at once takes the first item", 0, {select}, 0, false},
        {"two down, select", 0, {down, down, select}, 24, false},
        {"eight down reach the last", 0, {down, down, down, down, down, down, down, down, select}, 9, false},
        {"up from the first wraps to the last", 0, {up, select}, 9, false},
        {"the default is pre-selected", 24, {select}, 24, false},
        {"one down from the default", 24, {down, select}, 13, false},
        {"exit keeps the default", 24, {down, ZAZ_KEY_EXIT}, 24, false},
        {"menu with default 0 returns 0", 0, {down, int(AppKeys::MENU)}, 0, false},
        {"a default outside the list: first item selected", 23, {select}, 0, false},
        {"a default outside the list is kept on cancel", 23, {ZAZ_KEY_EXIT}, 23, false},
        {"power leaves with the default and is passed on", 17, {down, ZAZ_KEY_POWER}, 17, true},
    };
    // One picture serves the whole table. It is taken in the first case whose default is 24,
    // before any key is sent, so the highlight is on the pre-selected third row.
    bool shotTaken = false;
    for (const Case& c : cases) {
        // The first lambda blocks until the pop-up closes, and its return value is what m.end()
        // gives later. The pop-up is created inside the helper, so there is no dialog object to
        // ask; the second lambda takes a modal target on the application's stack as the sign that
        // it is open.
        appscreen::AppModalRun m(
            run,
            [&] {
                GenreHelper helper(run.ui(), *run.context);
                return int(helper.doGenreSelectionMenu(gbr, GenreCode(c.defaultGenre)));
            },
            [&] { return run.screen.app->modalTargetsDepth() > 0; });
        ASSERT_TRUE(m.opened) << c.what;
        if (!shotTaken && c.defaultGenre == 24) {
            shotTaken = true;
            // Drawing has to finish before the planes are saved, or the picture could miss the
            // highlight.
            m.settle();
            std::string shot = AppScreenRun::shot("genre_popup_gbr");
            ASSERT_TRUE(osdplanes::savePng(shot));
            // The highlighted row inside the list, nothing highlighted under it, nor the plates of
            // the chapter buttons that the pop-up's layout places there for another dialog.
            EXPECT_TRUE(AppScreenRun::check(shot, {"64,100,1160,430~f0a830", "40,460,1230,700!f0a830", "40,460,1230,660!1e3352@4"})) << shot;
        }
        for (int k : c.keys) m.key(k);
        // Collect the result first: once the pop-up has ended, a relayed key can be looked for in
        // the application.
        EXPECT_EQ(c.result, m.end()) << c.what;
        EXPECT_EQ(c.relayed, m.appSawKey(ZAZ_KEY_POWER)) << c.what;
        // All cases share one run, so the recorded keys are emptied here; otherwise a "power"
        // passed on in one case would still be found in the next. The guard is declared after m
        // and is therefore released before m is destroyed.
        std::lock_guard<std::mutex> guard(run.screen.app->lock);
        run.screen.app->seen.clear();
    }
}

}  // namespace
