// The region chooser run modally with keys at the simulated remote: which regions each chooser
// offers under the choices above it, the region a key path stores (and nothing on the leaving
// keys), the stored preference preselected and kept across a restart of the preferences, and the
// screen read with PIL.
#include "app/AppKeys.h"
#include "app/TargetRegionSelectorDialog.h"
#include "app/UserPreferences.h"
#include "app/servicelistviews/DemoServiceListImpl.h"
#include "app/servicelistviews/TargetRegionSelector.h"
#include "ivra/IVRAControlInterface.h"

#include "tests/app/AppModalRun.h"
#include "tests/app/AppScreenRun.h"
#include "tests/app/PreferencesControl.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using appscreen::AppScreenRun;

// The codes in the offer, in the receiver's country and in the expected texts all come through
// this one lookup, so a comparison never depends on the number behind a country.
CountryCode regionCountry(const char* code) { return CountryIF::getCountryCode(code); }

// The network's regions: Wales (1) with Cardiff (1/2) and its tertiary 7, the North (3) with
// Tyne (3/4, no deeper), a primary 5 the network gives no name, and one region of France.
ArrayOfTargetRegion regionOffer() {
    // The constructor takes depth, country, primary, secondary and tertiary code. Levels below the
    // region's own depth are given as 0 here, while a choice made in the dialog carries 255, 255
    // and 65535 there, so the two forms do not compare equal as text.
    ArrayOfTargetRegion regions;
    CountryCode gbr = regionCountry("gbr"), fra = regionCountry("fra");
    regions.push_back(TargetRegion(1, gbr, 1, 0, 0));
    regions.push_back(TargetRegion(2, gbr, 1, 2, 0));
    regions.push_back(TargetRegion(3, gbr, 1, 2, 7));
    regions.push_back(TargetRegion(1, gbr, 3, 0, 0));
    regions.push_back(TargetRegion(2, gbr, 3, 4, 0));
    regions.push_back(TargetRegion(1, gbr, 5, 0, 0));
    regions.push_back(TargetRegion(1, fra, 9, 0, 0));
    return regions;
}

// The dialog with the network's names for the regions above (Welsh and English for Wales).
class RegionNamesDialog : public TargetRegionSelectorDialog {
public:
    using TargetRegionSelectorDialog::TargetRegionSelectorDialog;

protected:
    // Appends the names of one region and leaves the list empty for a region without one, as for
    // primary 5 of the offer, which the choosers then leave out.
    void queryRegionNames(const TargetRegion& region, ArrayOfRegionName& names) override {
        // The name repeats the codes of the region asked about, so it belongs to that region at
        // the same depth.
        auto add = [&](const char* language, const char* text) {
            names.push_back(RegionName(region.regionDepth(), region.countryCode(), region.primaryRegionCode(), region.secondaryRegionCode(),
                                       region.tertiaryRegionCode(), LanguageCode(language), UString(text)));
        };
        int depth = int(region.regionDepth());
        int p = region.primaryRegionCode(), s = region.secondaryRegionCode(), t = region.tertiaryRegionCode();
        // Region numbers are counted per country, so France is answered first and returns; a
        // French region then cannot pick up a British name by having the same number.
        if (region.countryCode() == regionCountry("fra")) {
            if (depth == 1 && p == 9) add("fre", "Bretagne");
            return;
        }
        // Welsh comes first on purpose: a chooser that took the first name would show "Cymru",
        // while the tests set English as the text language and expect "Wales".
        if (depth == 1 && p == 1) {
            add("wel", "Cymru");
            add("eng", "Wales");
        }
        // The depth is tested along with the codes because a deeper region also carries its
        // parents' codes: Cardiff (1/2) has primary 1 too and would otherwise be named "Wales" as
        // well.
        if (depth == 1 && p == 3) add("eng", "North East");
        if (depth == 2 && p == 1 && s == 2) add("eng", "Cardiff");
        if (depth == 2 && p == 3 && s == 4) add("eng", "Tyne");
        if (depth == 3 && p == 1 && s == 2 && t == 7) add("eng", "Cardiff Bay");
    }
};

// Holds one dialog together with its modal run. The modal's callbacks keep this object's address,
// so it must stay where it was built. The run, the preferences, the regions and the result are
// handed on by reference and have to outlive it; the tests declare them first for that reason.
struct RegionRun {
    RegionRun(AppScreenRun& run, UserPreferences& preferences, const ArrayOfTargetRegion& regions, TargetRegion& result)
        : run(run), dialog(made(run, preferences, regions, result)), modal(run, [this] { return dialog->doModal(); }, [this] { return dialog->isRunning(); }) {}
    // A test that stops at a failed assertion can get here with the dialog still up. It is then
    // ended with the exit key and waited for, because deleting it while doModal() runs would pull
    // it from under the UI thread.
    ~RegionRun() {
        if (!modal.ended()) {
            modal.key(ZAZ_KEY_EXIT);
            modal.result.wait();
        }
        // The dialog was made on the UI thread and is deleted there too, before the members
        // themselves are destroyed.
        run.run([&] { dialog.reset(); });
    }
    // Static because it runs inside the initialiser list, before the object is complete. The
    // pointer is carried out of the lambda by reference, which works because run() comes back only
    // after the lambda has finished; the caller's unique_ptr then owns the dialog.
    static RegionNamesDialog* made(AppScreenRun& run, UserPreferences& preferences, const ArrayOfTargetRegion& regions, TargetRegion& result) {
        RegionNamesDialog* d = nullptr;
        run.run([&] { d = new RegionNamesDialog(run.ui(), *run.context, preferences, regions, result); });
        return d;
    }
    // The items of one chooser, "*" before the selected one.
    std::vector<std::string> items(TargetRegionSelectorDialog::Row row) {
        // Filled on the UI thread, which owns the choosers, and returned once that is done. With
        // Cardiff selected the secondary chooser reads as "Any", "*Cardiff", so one comparison
        // checks contents, order and selection together.
        std::vector<std::string> texts;
        run.run([&] {
            SVGSelectionBox& box = dialog->chooser(row);
            for (int i = 0; i < box.numberOfItems(); ++i) {
                UString text;
                box.getItemText(i, text);
                texts.push_back(std::string(i == box.getSelectedItem() ? "*" : "") + text.charArray());
            }
        });
        return texts;
    }
    AppScreenRun& run;
    std::unique_ptr<RegionNamesDialog> dialog;
    // Declared after dialog, since members are initialised in declaration order and the modal
    // run's callbacks use the dialog.
    appscreen::AppModalRun modal;
};

// In the checks a braced list of this type stands in parentheses, as the preprocessor would
// otherwise split the macro's arguments at the commas inside the braces.
typedef std::vector<std::string> RegionItems;

// Gives depth, country number and the three codes as one text, for example "3", the country, then
// "1/2/7" for Cardiff Bay. Null, meaning that no preference is stored, becomes "none", which no
// region can produce.
std::string regionText(const TargetRegion* region) {
    if (region == nullptr) return "none";
    return std::to_string(region->regionDepth()) + " " + std::to_string(int(region->countryCode())) + " " + std::to_string(region->primaryRegionCode()) +
           "/" + std::to_string(region->secondaryRegionCode()) + "/" + std::to_string(region->tertiaryRegionCode());
}

// Builds the expected text through a real TargetRegion, so it is formatted just like the actual
// one. 255 and 65535 are the largest values the narrowing casts keep, and stand for a level left
// at "Any".
std::string regionText(unsigned depth, const char* country, int p, int s, int t) {
    TargetRegion region(depth, regionCountry(country), (unsigned char)p, (unsigned char)s, (unsigned short)t);
    return regionText(&region);
}

TEST(TargetRegionSelectorDialog, KeyPathsStoreTheChosenRegion) {
    const int D = ZAZ_KEY_DOWN, U = ZAZ_KEY_UP, L = ZAZ_KEY_LEFT, R = ZAZ_KEY_RIGHT, S = ZAZ_KEY_SELECT;
    // The focus starts on the country row. In the case of Wales, down and right choose Wales (1),
    // down and right Cardiff (2), down and right Cardiff Bay (7), and the last down reaches OK,
    // where select stores depth 3 with 1/2/7. In the depth-2 case the third right finds nothing
    // but "Any" below Tyne, so the region stays at 3/4.
    struct Case {
        const char* what;
        std::vector<int> keys;
        // What doModal() returns: 1 after OK, -1 after a leaving key.
        int result;
        std::string stored;  // also the caller's region; "none" when nothing was written
    } cases[] = {
        {"select through every row: the country alone", {S, S, S, S, S}, 1, regionText(0, "gbr", 255, 255, 65535)},
        {"down to the tertiary region of Wales", {D, R, D, R, D, R, D, S}, 1, regionText(3, "gbr", 1, 2, 7)},
        {"a depth-2 region offers no tertiary item", {D, R, R, D, R, D, R, D, S}, 1, regionText(2, "gbr", 3, 4, 65535)},
        {"another country refills the regions", {R, D, R, D, D, D, S}, 1, regionText(1, "fra", 9, 255, 65535)},
        {"Any as primary clears the levels below", {D, R, D, R, U, L, D, D, D, S}, 1, regionText(0, "gbr", 255, 255, 65535)},
        {"up wraps to OK, where left does nothing", {U, L, R, S}, 1, regionText(0, "gbr", 255, 255, 65535)},
        {"exit writes nothing", {D, R, ZAZ_KEY_EXIT}, -1, "none"},
        {"menu writes nothing", {D, R, D, R, AppKeys::MENU}, -1, "none"},
        {"power writes nothing", {D, R, ZAZ_KEY_POWER}, -1, "none"},
    };
    ArrayOfTargetRegion regions = regionOffer();
    for (const Case& c : cases) {
        // A new screen and new preferences for each case, so that a region stored by one is not
        // preselected in the next.
        AppScreenRun run;
        ASSERT_TRUE(run.started);
        UserPreferences preferences(*run.screen.facade);
        // The receiver's own country is not offered: the first offered country shows.
        run.run([&] {
            run.screen.facade->setCountry(regionCountry("deu"));
            preferences.setTextLanguage(LanguageCode("eng"));
        });
        // All zeros is a value no OK path gives, since even the country alone is stored with
        // 255/255/65535; a write to the caller's region therefore shows.
        TargetRegion result(0, 0, 0, 0, 0);
        RegionRun dialog(run, preferences, regions, result);
        ASSERT_TRUE(dialog.modal.opened) << c.what;
        for (int k : c.keys) dialog.modal.key(k);
        // Ending comes before the checks below, so the dialog has finished writing when the
        // preference and the region are read.
        EXPECT_EQ(c.result, dialog.modal.end()) << c.what;
        run.run([&] {
            EXPECT_EQ(c.stored, regionText(preferences.getTargetRegionPreference())) << c.what;
            TargetRegion untouched(0, 0, 0, 0, 0);
            // OK writes the same region to the preference and to the caller; a leaving key has to
            // leave the caller's zeros as they were.
            EXPECT_EQ(c.result == 1 ? c.stored : regionText(&untouched), regionText(&result)) << c.what;
        });
        // The last key is the one that closed the dialog. Power must also reach the application,
        // besides ending the dialog with -1.
        if (c.keys.back() == ZAZ_KEY_POWER) {
            EXPECT_TRUE(dialog.modal.appSawKey(ZAZ_KEY_POWER));
        }
    }
}

TEST(TargetRegionSelectorDialog, ChoosersOfferTheRegionsBelowTheChoicesAbove) {
    // The result is ignored, as the directory may already exist from an earlier test.
    mkdir(QUOLT_APP_SCREENS, 0755);
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    UserPreferences preferences(*run.screen.facade);
    run.run([&] {
        run.screen.facade->setCountry(regionCountry("deu"));
        preferences.setTextLanguage(LanguageCode("eng"));
    });
    ArrayOfTargetRegion regions = regionOffer();
    TargetRegion result(0, 0, 0, 0, 0);
    RegionRun dialog(run, preferences, regions, result);
    ASSERT_TRUE(dialog.modal.opened);
    // Primary 5 has no name and is left out; Wales is named in the text language.
    EXPECT_EQ((RegionItems{"*United Kingdom", "France"}), dialog.items(TargetRegionSelectorDialog::COUNTRY_ROW));
    EXPECT_EQ((RegionItems{"*Any", "Wales", "North East"}), dialog.items(TargetRegionSelectorDialog::PRIMARY_ROW));
    // Cardiff and Tyne are in the offer, but without a primary region chosen neither is shown.
    EXPECT_EQ((RegionItems{"*Any"}), dialog.items(TargetRegionSelectorDialog::SECONDARY_ROW));
    EXPECT_EQ((RegionItems{"*Any"}), dialog.items(TargetRegionSelectorDialog::TERTIARY_ROW));
    // Down and right choose Wales, down and right again Cardiff; the focus stays on the secondary
    // row, which the picture below relies on.
    dialog.modal.key(ZAZ_KEY_DOWN);
    dialog.modal.key(ZAZ_KEY_RIGHT);
    dialog.modal.key(ZAZ_KEY_DOWN);
    dialog.modal.key(ZAZ_KEY_RIGHT);
    dialog.modal.settle();
    EXPECT_EQ((RegionItems{"Any", "*Cardiff"}), dialog.items(TargetRegionSelectorDialog::SECONDARY_ROW));
    EXPECT_EQ((RegionItems{"*Any", "Cardiff Bay"}), dialog.items(TargetRegionSelectorDialog::TERTIARY_ROW));
    run.run([&] { EXPECT_EQ(int(TargetRegionSelectorDialog::SECONDARY_ROW), dialog.dialog->focusedRow()); });
    std::string shot = AppScreenRun::shot("target_region_selector");
    // The check reads the saved picture back from its file, so a failed save stops the test here.
    ASSERT_TRUE(osdplanes::savePng(shot));
    // The panel is drawn; the focused (secondary) chooser is highlighted, the country one is not.
    EXPECT_TRUE(AppScreenRun::check(shot, {"250,140,1030,580~14233a", "570,404,1000,428~f0a830", "570,308,1000,332!f0a830", "570,500,1000,524!f0a830"})) << shot;
    // Leaving the region of Wales for the North refills the levels below.
    dialog.modal.key(ZAZ_KEY_UP);
    // Right moves from Wales to North East. Cardiff belongs to Wales, so the selection below falls
    // back to "Any" and Tyne is offered in its place.
    dialog.modal.key(ZAZ_KEY_RIGHT);
    dialog.modal.settle();
    EXPECT_EQ((RegionItems{"*Any", "Tyne"}), dialog.items(TargetRegionSelectorDialog::SECONDARY_ROW));
    EXPECT_EQ((RegionItems{"*Any"}), dialog.items(TargetRegionSelectorDialog::TERTIARY_ROW));
}

TEST(TargetRegionSelectorDialog, StoredPreferenceIsPreselectedAndSurvivesARestart) {
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    ArrayOfTargetRegion regions = regionOffer();
    TargetRegion cardiffBay(3, regionCountry("gbr"), 1, 2, 7);
    // The preferences over a store that keeps what is written.
    apptest::PreferencesControl store;
    {
        // These preferences end with the block, after the dialog that uses them. What the second
        // set knows can then come only from the store.
        UserPreferences preferences(store.facade);
        run.run([&] {
            // The country is set on the screen's facade, while the preferences write through the
            // store's own.
            run.screen.facade->setCountry(regionCountry("fra"));
            preferences.setTextLanguage(LanguageCode("eng"));
        });
        TargetRegion result(0, 0, 0, 0, 0);
        RegionRun dialog(run, preferences, regions, result);
        ASSERT_TRUE(dialog.modal.opened);
        // France is the receiver's country: it shows first.
        EXPECT_EQ((RegionItems{"United Kingdom", "*France"}), dialog.items(TargetRegionSelectorDialog::COUNTRY_ROW));
        // Left goes from France back to the United Kingdom; three times down and right choose
        // Wales, Cardiff and Cardiff Bay; the last down reaches OK.
        for (int k : {ZAZ_KEY_LEFT, ZAZ_KEY_DOWN, ZAZ_KEY_RIGHT, ZAZ_KEY_DOWN, ZAZ_KEY_RIGHT, ZAZ_KEY_DOWN, ZAZ_KEY_RIGHT, ZAZ_KEY_DOWN, ZAZ_KEY_SELECT})
            dialog.modal.key(k);
        ASSERT_EQ(1, dialog.modal.end());
    }
    // A new start reads the stored region back, and the chooser opens on it.
    UserPreferences restarted(store.facade);
    run.run([&] {
        // initialise() is what reads the store, so it comes before the dialog is built on these
        // preferences.
        EXPECT_TRUE(restarted.initialise());
        restarted.setTextLanguage(LanguageCode("eng"));
    });
    run.run([&] { EXPECT_EQ(regionText(&cardiffBay), regionText(restarted.getTargetRegionPreference())); });
    TargetRegion result(0, 0, 0, 0, 0);
    RegionRun dialog(run, restarted, regions, result);
    ASSERT_TRUE(dialog.modal.opened);
    // The receiver's country is still France, so the stored region takes precedence over it in the
    // preselection.
    EXPECT_EQ((RegionItems{"*United Kingdom", "France"}), dialog.items(TargetRegionSelectorDialog::COUNTRY_ROW));
    EXPECT_EQ((RegionItems{"Any", "*Wales", "North East"}), dialog.items(TargetRegionSelectorDialog::PRIMARY_ROW));
    EXPECT_EQ((RegionItems{"Any", "*Cardiff"}), dialog.items(TargetRegionSelectorDialog::SECONDARY_ROW));
    EXPECT_EQ((RegionItems{"Any", "*Cardiff Bay"}), dialog.items(TargetRegionSelectorDialog::TERTIARY_ROW));
    // Up wraps from the first row to OK, so the preselected region is accepted untouched and must
    // still be written to the caller.
    dialog.modal.key(ZAZ_KEY_UP);
    dialog.modal.key(ZAZ_KEY_SELECT);
    EXPECT_EQ(1, dialog.modal.end());
    run.run([&] { EXPECT_EQ(regionText(&cardiffBay), regionText(&result)); });
}

// The service list asks the installed selector only when the network offers two regions or more.
class RegionCountingSelector : public TargetRegionSelector {
public:
    // Notes how many regions it was offered and agrees without choosing one.
    bool getTargetRegionPreference(const ArrayOfTargetRegion& regions, TargetRegion&) override {
        asked.push_back(int(regions.size()));
        return true;
    }
    // One entry per call, so its length tells how often the list asked.
    std::vector<int> asked;
};

TEST(TargetRegionSelectorDialog, TheServiceListAsksOnlyWhenSeveralRegionsAreOffered) {
    ArrayOfTargetRegion one, two;
    one.push_back(TargetRegion(1, regionCountry("gbr"), 1, 0, 0));
    two = one;
    two.push_back(TargetRegion(1, regionCountry("gbr"), 3, 0, 0));
    DemoServiceListImpl list;
    RegionCountingSelector selector;
    TargetRegion region(0, 0, 0, 0, 0);
    list.getTargetRegionPreference(two, region);
    EXPECT_TRUE(selector.asked.empty()) << "no selector installed";
    list.setTargetRegionSelector(&selector);
    list.getTargetRegionPreference(one, region);
    EXPECT_TRUE(selector.asked.empty()) << "one region is taken without asking";
    list.getTargetRegionPreference(two, region);
    // One element of value 2: asked once, with both regions.
    EXPECT_EQ(std::vector<int>{2}, selector.asked);
    // The selector is declared after the list and destroyed before it, so the list must let go of
    // the pointer first.
    list.setTargetRegionSelector(nullptr);
}

}  // namespace
