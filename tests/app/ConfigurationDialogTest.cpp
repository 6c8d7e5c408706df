// The configuration menu run modally with keys at the simulated remote, over preferences kept in
// a persistent store in memory whose writes are counted: the rows, ids and items with and without
// the hidden-menu switches, the focus order and the help of each row and mode, the version text,
// the writes at once and on leaving, the results of the leaving keys and the channel list row over
// an application tuner of the test's own. Screens are saved and read with PIL.
#include "app/ConfigurationDialog.h"
#include "app/SVGHelpBar.h"
#include "app/UserPreferences.h"
#include "app/servicelistviews/AnyAppTuner.h"
#include "app/servicelistviews/FilterServiceListView.h"
#include "app/servicelistviews/STBTunerManager.h"
#include "svg_widgets_src/SVGButton.h"
#include "svg_widgets_src/SVGSelectionBox.h"
#include "svg_widgets_src/SVGTextBox.h"

#include "tests/app/AppModalRun.h"
#include "tests/app/AppScreenRun.h"
#include "tests/app/ChannelBannerWorld.h"
#include "tests/app/PreferencesControl.h"
#include "tests/app/servicelistviews/ServiceListViewsTestBox.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using appscreen::AppScreenRun;

// The tests below pin how each of these leaves the menu: kConfigMenuKey ends it with -2,
// kConfigBackKey and kConfigPreviousKey with -3, and kConfigPowerKey with 1, the last being seen
// by the application as well.
const int kConfigMenuKey = 557, kConfigBackKey = 620, kConfigPreviousKey = 561, kConfigPowerKey = 543;

// The application tuner: favourites lists and channel types hold services as the test says; the
// choices are stored in the preferences as the real tuner stores them.
class ConfigFakeTuner : public AnyAppTuner {
public:
    explicit ConfigFakeTuner(UserPreferences& preferences) : m_preferences(preferences) {}
    // The four view getters answer null, so this fake suits tests of the stored choice; the test
    // of the filtered view passes in a real tuner instead.
    FilterServiceListView* getFilterView() override { return nullptr; }
    ServiceListView* getCurrentView() override { return nullptr; }
    ServiceListView* getAllServicesView() override { return nullptr; }
    DemoServiceList* getUIServiceList() override { return nullptr; }
    // The three choices are read from the preferences at each call and no copy is kept here, so
    // the fake and the preferences a test inspects cannot disagree.
    int getFavouriteList() const override { return m_preferences.favouritesList(); }
    bool isFavouriteModeOn() const override { return m_preferences.favouriteMode(); }
    AppChannelListType getChannelListType() const override { return AppChannelListType(m_preferences.channelListType()); }
    void initialiseViews() override {}
    void overrideTunerStatus(bool) override {}
    void setTunersFree(bool) override {}
    // Lists count from 0 while the menu's texts count from 1: "Favourites 3" is list 2, accepted
    // when filledLists holds 2. A refusal returns before the preference is touched.
    bool setFavouritesList(int list) override {
        if (filledLists.count(list) == 0) return false;
        m_preferences.setFavouritesList(list);
        return true;
    }
    // Turning the mode on tests the list stored at that moment, so a new list has to be set first.
    // With filledLists {2} and list 0 still stored, switching on first would be refused. Turning
    // it off succeeds whatever the lists hold.
    bool setFavouriteMode(bool on) override {
        if (on && filledLists.count(m_preferences.favouritesList()) == 0) return false;
        m_preferences.setFavouriteMode(on);
        return true;
    }
    // The set works the other way round from filledLists: a type is refused when it is listed.
    // Left empty, emptyTypes refuses no type, whereas an empty filledLists refuses every list.
    bool setChannelListType(AppChannelListType type) override {
        if (emptyTypes.count(int(type)) != 0) return false;
        m_preferences.setChannelListType(int(type));
        return true;
    }
    std::set<int> filledLists;
    std::set<int> emptyTypes;

private:
    // Held by reference, so the preferences must outlive the tuner; ConfigWorld declares them
    // before it for that reason.
    UserPreferences& m_preferences;
};

// One menu with its own screen run, store and preferences, so every case starts from the defaults.
// Constructing it makes the dialog without showing it; open() runs it, and a test can prepare the
// tuner in between.
struct ConfigWorld {
    // ownTuner, when given, is the menu's application tuner in place of the test's fake.
    explicit ConfigWorld(bool additional = false, bool tmdb = false, bool withTuner = false, unsigned version = 297, AnyAppTuner* ownTuner = nullptr) {
        // The switches are set before the dialog is made, since its rows and items depend on them,
        // and before the write count is taken, so preparing the store does not count as a write of
        // the menu.
        preferences.initialise();
        preferences.setAdditionalFavourites(additional);
        preferences.setTmdbEnabled(tmdb);
        writesBefore = control.storage.writes;
        tuner.reset(new ConfigFakeTuner(preferences));
        ConfigurationDialog::Parts parts;
        parts.preferences = &preferences;
        // A given ownTuner wins over withTuner. With neither, the menu gets no tuner, although the
        // fake still exists and can be reached through the world.
        parts.tuner = ownTuner != nullptr ? ownTuner : (withTuner ? tuner.get() : nullptr);
        parts.softwareVersion = version;
        // The dialog is made, read and deleted inside run.run, on the thread the screen belongs
        // to. The lambda uses the local parts by reference, which relies on run.run returning
        // after the lambda has finished.
        run.run([&] { dialog.reset(new ConfigurationDialog(run.ui(), *run.context, parts)); });
    }
    ~ConfigWorld() {
        // The modal run goes first because its two lambdas use the dialog. The dialog is then
        // deleted through run.run; left to the member destructors, it would be deleted on the
        // test's own thread.
        modal.reset();
        run.run([&] { dialog.reset(); });
    }
    bool open() {
        modal.reset(new appscreen::AppModalRun(run, [this] { return dialog->doModal(); }, [this] { return dialog->isRunning(); }));
        return modal->opened;
    }
    // Counts from the end of the constructor's preparation, so 0 means that the visit wrote
    // nothing.
    int writes() { return control.storage.writes - writesBefore; }
    // The focused control's id, read once the keys before were handled.
    int focused() {
        int id = -1;
        run.run([&] { id = dialog->focusedControlId(); });
        return id;
    }
    // A missing bar, a missing pane and an empty text all give "", so callers can ask for panes
    // that the current mode does not use.
    std::string helpText(int pane) {
        std::string text;
        run.run([&] {
            SVGTextBox* box = dialog->getHelpBar() != nullptr ? dialog->getHelpBar()->paneText(pane) : nullptr;
            if (box != nullptr && !box->getText().isEmpty()) text = box->getText().charArray();
        });
        return text;
    }

    // The order of the members matters: control hands its facade to preferences, the tuner and the
    // dialog refer to preferences, and run, declared first, is destroyed last, after everything
    // that used its screen.
    AppScreenRun run;
    apptest::PreferencesControl control;
    UserPreferences preferences{control.facade};
    std::unique_ptr<ConfigFakeTuner> tuner;
    std::unique_ptr<ConfigurationDialog> dialog;
    std::unique_ptr<appscreen::AppModalRun> modal;
    int writesBefore = 0;
};

// An empty item is kept as "", so each text stays at its item's index and a comparison also checks
// the order. Call it inside run.run, as it reads a live control.
std::vector<std::string> configItemTexts(SVGSelectionBox& box) {
    std::vector<std::string> texts;
    for (int i = 0; i < box.numberOfItems(); ++i) {
        UString text;
        box.getItemText(i, text);
        texts.push_back(text.isEmpty() ? "" : text.charArray());
    }
    return texts;
}

// Ids are not positions: 9 is unused in both cases. With the movie database row the cookie button
// takes id 12 but stays tenth, and the new row, with id 11, comes last, giving the order 10, 12,
// 11.
TEST(ConfigurationDialog, RowsIdsAndItemsFollowTheHiddenMenuSwitches) {
    struct Case {
        bool additional, tmdb;
        std::vector<int> focusOrder;
        std::vector<std::string> channelItems;
        int cookieId;
    } cases[] = {
        {false, false, {1, 2, 3, 4, 5, 6, 7, 8, 10, 11}, {"Show all", "Favourites", "TV only", "Radio only", "Text only"}, 11},
        {true, true, {1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 11},
         {"Show all", "Favourites 1", "Favourites 2", "Favourites 3", "Favourites 4", "Favourites 5", "TV only", "Radio only", "Text only"}, 12},
    };
    for (const Case& c : cases) {
        ConfigWorld world(c.additional, c.tmdb);
        ASSERT_TRUE(world.run.started);
        ASSERT_TRUE(world.open());
        world.run.run([&] {
            EXPECT_EQ(int(c.focusOrder.size()), world.dialog->rowCount());
            EXPECT_EQ(c.channelItems, configItemTexts(world.dialog->channelListBox()));
            EXPECT_EQ(c.cookieId, world.dialog->cookieButton().id());
            EXPECT_EQ(c.tmdb, world.dialog->tmdbBox().isCreated());
            EXPECT_EQ(std::vector<std::string>({"2 hours", "3 hours", "4 hours", "6 hours", "8 hours", "Disabled"}),
                      configItemTexts(world.dialog->autoStandbyBox()));
            // The defaults: scan encrypted and low power "Yes", auto standby "3 hours", all channels.
            EXPECT_STREQ("Yes", world.dialog->scanEncryptedBox().getText().charArray());
            EXPECT_STREQ("Yes", world.dialog->lowPowerBox().getText().charArray());
            EXPECT_STREQ("3 hours", world.dialog->autoStandbyBox().getText().charArray());
            EXPECT_STREQ("Show all", world.dialog->channelListBox().getText().charArray());
        });
        std::vector<int> order;
        // The focus is read before each key, so the starting row is recorded too. After as many
        // steps down as there are rows, the focus must be back on the first, which the next check
        // confirms.
        for (size_t i = 0; i < c.focusOrder.size(); ++i) {
            order.push_back(world.focused());
            world.modal->key(ZAZ_KEY_DOWN);
        }
        EXPECT_EQ(c.focusOrder, order);
        EXPECT_EQ(1, world.focused()) << "down from the last row wraps to the first";
        world.modal->key(ZAZ_KEY_UP);
        EXPECT_EQ(c.focusOrder.back(), world.focused()) << "up from the first row wraps to the last";
        world.modal->key(kConfigMenuKey);
        EXPECT_EQ(ConfigurationDialog::RESULT_MAIN_MENU, world.modal->end());
    }
}

TEST(ConfigurationDialog, OpeningFocusHelpAndVersionButton) {
    // The result is ignored on purpose of reuse: a directory left by an earlier run makes mkdir
    // fail harmlessly, and a directory that cannot be used shows up when the picture is saved.
    mkdir(QUOLT_APP_SCREENS, 0755);
    ConfigWorld world;
    ASSERT_TRUE(world.run.started);
    ASSERT_TRUE(world.open());
    EXPECT_EQ(1, world.focused());
    EXPECT_EQ("Select Active Channel List", world.helpText(0));
    EXPECT_EQ("Exit", world.helpText(1));
    world.run.run([&] {
        EXPECT_STREQ("UK-v1.29.0", world.dialog->receiverUpgradeButton().getText().charArray());
        EXPECT_STREQ("Configuration", world.dialog->getTitle()->getText().charArray());
    });
    std::string shot = AppScreenRun::shot("configuration_menu");
    ASSERT_TRUE(osdplanes::savePng(shot));
    // Dark panel under the title; the focused first row (orange) and no orange further down. The
    // last row's button ("Clean Cookies") whole, its bottom edge drawn; below it, where the movie
    // database row is left out, nothing of that row (the plate behind a button included).
    EXPECT_TRUE(AppScreenRun::check(shot, {"0,0,1280,200~f0a830", "0,420,1280,600!f0a830", "400,560,780,566~6f8fc4*300",
                                           "341,570,800,614!1e3352@4"}))
        << shot;
    // The help of each row in focus order (no movie database row here).
    std::vector<std::string> help;
    // Ten reads, each before its key, cover the ten rows shown without the movie database switch.
    for (int row = 0; row < 10; ++row) {
        help.push_back(world.helpText(0));
        world.modal->key(ZAZ_KEY_DOWN);
    }
    EXPECT_EQ(std::vector<std::string>({"Select Active Channel List", "Select Scan Enrypted Option", "Output settings", "Receiver upgrade options",
                                        "Parental settings", "Select Low Power Mode Option", "Select Auto Standby Option", "About",
                                        "Audio Description settings", "Clean Cookies"}),
              help);
}

TEST(ConfigurationDialog, VersionTextHasTwoHexDigitsInTheMinorPart) {
    // The low byte is the minor part and the bits above it the major part, both printed in
    // hexadecimal: 297 is 0x129, giving "1.29", and 0x10ff gives "10.ff", not "16.255". The zero
    // in 0x205 must survive as "05".
    struct Case {
        unsigned version;
        const char* text;
    } cases[] = {{297, "UK-v1.29.0"}, {0x100, "UK-v1.00.0"}, {0x205, "UK-v2.05.0"}, {0x1ab, "UK-v1.ab.0"}, {0x10ff, "UK-v10.ff.0"}, {0, "UK-v0.00.0"}};
    for (const Case& c : cases) EXPECT_EQ(c.text, ConfigurationDialog::versionText(c.version)) << c.version;
}

TEST(ConfigurationDialog, HelpFollowsTheConfigurationModeAndBlocksLeaving) {
    ConfigWorld world;
    ASSERT_TRUE(world.run.started);
    ASSERT_TRUE(world.open());
    struct Case {
        int mode;
        std::vector<std::string> texts;
    } cases[] = {
        {1, {"Select TV Type", "Exit"}},
        {2, {"Select TV Out", "Exit"}},
        {4, {"Select AC3", "Exit"}},
        {5, {"Set SPDIF Audio Delay (ms)", "Delay +/-", "Save", "Exit"}},
        {6, {"Set Digital Audio Output Type", "Exit"}},
        {8, {"Select HDMI Resolution", "Exit"}},
        {11, {"Select Auto Scan Option", "Exit"}},
        {12, {"Search for upgrade", "Exit"}},
        {13, {"Exit"}},
        {14, {"Type PIN", "Enter", "Cancel"}},
        {15, {"Select Menu Lock", "Exit"}},
        {16, {"Select Parental Guidance Option", "Exit"}},
        {17, {"Set PIN", "Exit"}},
        {18, {"Type PIN", "Exit"}},
        {22, {"Set Audio Description On/Off", "Exit"}},
        {23, {"Set Language", "Exit"}},
        {24, {"Set Preferred Language", "Exit"}},
        {25, {"Set Relative Volume", "Exit"}},
    };
    // One dialog goes through all modes in turn, so texts left over from the mode before are
    // caught too: mode 5 fills four panes and mode 6 two, and a pane not cleared would add "Save"
    // or "Exit" to the second list.
    for (const Case& c : cases) {
        world.run.run([&] { world.dialog->setConfigMode(c.mode); });
        std::vector<std::string> texts;
        for (int pane = 0; pane < 4; ++pane) {
            std::string text = world.helpText(pane);
            // Empty panes are skipped, so the comparison fixes the texts and their order but not
            // the index of the pane that holds each one.
            if (!text.empty()) texts.push_back(text);
        }
        EXPECT_EQ(c.texts, texts) << c.mode;
        // The bar as drawn: light letters along it.
        std::string shot = AppScreenRun::shot("configuration_help_mode_" + std::to_string(c.mode));
        ASSERT_TRUE(osdplanes::savePng(shot));
        EXPECT_TRUE(AppScreenRun::check(shot, {"40,642,1240,682~f2f2f2"})) << shot;
        // The panes stand side by side on the bar: each text starts right of the one before
        // (panes left where they were made overlapped and cut each other's texts).
        int right = -1;
        // The limit starts at -1, so the first text may begin at the left edge. Each later one may
        // touch the right edge of its neighbour but not start before it.
        for (int pane = 0; pane < 4; ++pane) {
            if (world.helpText(pane).empty()) continue;
            IVRARect place;
            world.run.run([&] { place = world.dialog->getHelpBar()->paneText(pane)->getWindowRect(); });
            EXPECT_LE(right, place.topLeft().x) << "mode " << c.mode << ", pane " << pane;
            right = place.bottomRight().x;
        }
    }
    // While a sub-dialog's mode is set, "menu", "previous" and "back" do nothing.
    for (int key : {kConfigMenuKey, kConfigPreviousKey, kConfigBackKey}) world.modal->key(key);
    // Without settling first, the check could run while a leaving key was still waiting, and pass
    // although that key would close the menu a moment later.
    world.modal->settle();
    world.run.run([&] { EXPECT_TRUE(world.dialog->isRunning()); });
    // Mode 0 gives the bar back to the focused row, still the first as no arrow key was sent, and
    // lets the leaving keys work again.
    world.run.run([&] { world.dialog->setConfigMode(0); });
    EXPECT_EQ("Select Active Channel List", world.helpText(0));
    world.modal->key(kConfigBackKey);
    EXPECT_EQ(ConfigurationDialog::RESULT_SETTINGS_MENU, world.modal->end());
}

TEST(ConfigurationDialog, PreferencesAreWrittenAtOnceOrOnceOnLeaving) {
    const int down = ZAZ_KEY_DOWN, up = ZAZ_KEY_UP, right = ZAZ_KEY_RIGHT, left = ZAZ_KEY_LEFT;
    // The downs count from row 1: five reach low power, six auto standby, and one up wraps to the
    // movie database row at the end. Auto standby opens on "3 hours", so right and then left
    // returns to the stored value and nothing is written, while left alone gives "2 hours" and one
    // write.
    struct Case {
        const char* what;
        bool tmdb;
        std::vector<int> keys;   // before leaving
        int writesBeforeLeaving;
        int leaveKey;
        int result;
        int writes;  // in all
    } cases[] = {
        {"an unchanged visit", false, {down, down}, 0, kConfigMenuKey, -2, 0},
        {"low power: at once", false, {down, down, down, down, down, right}, 1, kConfigMenuKey, -2, 1},
        {"auto standby: on leaving", false, {down, down, down, down, down, down, right}, 0, kConfigMenuKey, -2, 1},
        {"auto standby there and back", false, {down, down, down, down, down, down, right, left}, 0, kConfigMenuKey, -2, 0},
        {"scan encrypted: on leaving with back", false, {down, right}, 0, kConfigBackKey, -3, 1},
        {"scan encrypted: on leaving with previous", false, {down, right}, 0, kConfigPreviousKey, -3, 1},
        {"movie database: on leaving", true, {up, right}, 0, kConfigMenuKey, -2, 1},
        {"auto standby: on leaving with power", false, {down, down, down, down, down, down, left}, 0, kConfigPowerKey, 1, 1},
    };
    for (const Case& c : cases) {
        ConfigWorld world(false, c.tmdb);
        ASSERT_TRUE(world.run.started);
        ASSERT_TRUE(world.open()) << c.what;
        for (int k : c.keys) world.modal->key(k);
        world.modal->settle();
        // Checked before the leaving key, this count tells a setting stored at once from one held
        // back. For low power it is 1 here and still 1 at the end, so leaving must not write it a
        // second time.
        EXPECT_EQ(c.writesBeforeLeaving, world.writes()) << c.what;
        world.modal->key(c.leaveKey);
        // end() comes before the final count because the held-back settings are written as the
        // menu closes.
        EXPECT_EQ(c.result, world.modal->end()) << c.what;
        EXPECT_EQ(c.writes, world.writes()) << c.what;
        if (c.leaveKey == kConfigPowerKey) {
            EXPECT_TRUE(world.modal->appSawKey(kConfigPowerKey)) << c.what;
        }
    }
}

TEST(ConfigurationDialog, ChannelListRowAppliedOnLeaving) {
    // The same number of steps means different items: three steps right reach "Radio only" in the
    // plain list, but "Favourites 3", stored as list 2, when the additional lists are on. "TV
    // only" is stored as type 1 and "Radio only" as type 2. A refused choice leaves mode, list and
    // type at their defaults and writes nothing.
    struct Case {
        const char* what;
        bool additional;
        int rights;  // steps right from "Show all"
        std::set<int> filledLists;
        std::set<int> emptyTypes;
        const char* prompt;
        bool favouriteMode;
        int list, type;
        // The accepted favourites case changes both the list and the mode, yet expects a single
        // write, so the two changes must reach the store together.
        int writes;
    } cases[] = {
        {"an empty favourites list", false, 1, {}, {}, "Favourites list 1 contains no channels. You must use the channel list to add some channels to this favourites list before it can be selected.",
         false, 0, 0, 0},
        {"favourites 3 empty", true, 3, {0}, {}, "Favourites list 3 contains no channels. You must use the channel list to add some channels to this favourites list before it can be selected.",
         false, 0, 0, 0},
        {"favourites 3 filled", true, 3, {2}, {}, "", true, 2, 0, 1},
        {"no radio services", false, 3, {}, {2}, "You have chosen to display radio channels only, but no channels of this type are available.", false, 0, 0, 0},
        {"TV only", false, 2, {}, {2}, "", false, 0, 1, 1},
    };
    for (const Case& c : cases) {
        ConfigWorld world(c.additional, false, true);
        ASSERT_TRUE(world.run.started);
        // Filled before open(), so the menu does not run against empty sets; the defaults would
        // refuse every favourites list.
        world.tuner->filledLists = c.filledLists;
        world.tuner->emptyTypes = c.emptyTypes;
        ASSERT_TRUE(world.open()) << c.what;
        for (int i = 0; i < c.rights; ++i) world.modal->key(ZAZ_KEY_RIGHT);
        world.modal->key(kConfigMenuKey);
        if (*c.prompt != '\0') {
            // The refusal waits for its "OK".
            EXPECT_TRUE(testsupport::waitFor([&] {
                bool shown = false;
                world.run.run([&] { shown = !world.dialog->lastPrompt().empty(); });
                return shown;
            })) << c.what;
            // Sent once the prompt is known to be there; earlier, the key would go to the menu
            // itself. Confirming the refusal does not cancel the leaving: the menu still ends with
            // -2.
            world.modal->key(ZAZ_KEY_SELECT);
        }
        EXPECT_EQ(-2, world.modal->end()) << c.what;
        world.run.run([&] { EXPECT_EQ(c.prompt, world.dialog->lastPrompt()) << c.what; });
        EXPECT_EQ(c.favouriteMode, world.preferences.favouriteMode()) << c.what;
        EXPECT_EQ(c.list, world.preferences.favouritesList()) << c.what;
        EXPECT_EQ(c.type, world.preferences.channelListType()) << c.what;
        EXPECT_EQ(c.writes, world.writes()) << c.what;
    }
}

// Over the scanned test broadcast (television, HD, scrambled, data and radio services) and the
// real application tuner: the channel type chosen in the menu also narrows the filtered view the
// channel list and the guide open over, from one visit to the next.
TEST(ConfigurationDialog, TheChosenChannelTypeNarrowsTheFilteredView) {
    // The manager is made over the services, the view preferences and the control, so it is
    // declared after them and destroyed before them. It also outlives every menu in the loop,
    // which borrows its tuner.
    storagetest::DataStore store;
    ASSERT_TRUE(store.started());
    servicelistviewstest::ScannedBox box(store);
    ASSERT_TRUE(box.made);
    box.scanAll();
    bannertest::BannerSelectionApp app;
    bannertest::BannerSelectionControl control;
    servicelistviewstest::FakeViewPreferences viewPreferences;
    STBTunerManager manager(app, box.services, viewPreferences, control, 1);
    AnyAppTuner* tuner = manager.getTuner();
    // The views are set up before the filtered view is asked for; the loop uses that pointer
    // without testing it again.
    tuner->initialiseViews();
    ASSERT_NE(nullptr, tuner->getFilterView());

    // The steps build on each other, so the cases cannot be reordered. Each menu has fresh
    // preferences but the shared tuner, and opens on the tuner's current type: two steps from
    // "Show all" pass "Favourites" to "TV only", one more gives "Radio only", then "Text only",
    // and the last wraps round to "Show all".
    struct Case {
        const char* choice;
        int rights;  // from the item the menu opens on
        int type;
        const char* view;
    } cases[] = {
        {"TV only", 2, 1, "BBC ONE,HD One,Pay TV"},
        {"Radio only", 1, 2, "Radio 4,Radio X"},
        {"Text only", 1, 3, "Text Data"},
        {"Show all", 1, 0, "BBC ONE,HD One,Pay TV,Text Data,Radio 4,Radio X"},
    };
    for (const Case& c : cases) {
        ConfigWorld world(false, false, false, 297, tuner);
        ASSERT_TRUE(world.run.started);
        ASSERT_TRUE(world.open()) << c.choice;
        for (int i = 0; i < c.rights; ++i) world.modal->key(ZAZ_KEY_RIGHT);
        // Confirms the item before leaving, so a wrong opening item fails here and is not mistaken
        // for a fault in applying the choice.
        world.run.run([&] { EXPECT_STREQ(c.choice, world.dialog->channelListBox().getSelectedItemText().charArray()); });
        world.modal->key(kConfigMenuKey);
        EXPECT_EQ(-2, world.modal->end()) << c.choice;
        world.run.run([&] { EXPECT_EQ("", world.dialog->lastPrompt()) << c.choice; });
        EXPECT_EQ(c.type, int(tuner->getChannelListType())) << c.choice;
        // The type is followed through three stages: the tuner's own answer, the filter of its
        // view, and the services that the view then lists.
        EXPECT_EQ(c.type, int(tuner->getFilterView()->getFilter().channelListType)) << c.choice;
        EXPECT_EQ(c.view, servicelistviewstest::viewNames(tuner->getFilterView())) << c.choice;
    }
}

TEST(ConfigurationDialog, SubDialogsAndThePinBeforeTheParentalSettings) {
    const int down = ZAZ_KEY_DOWN, select = ZAZ_KEY_SELECT, d0 = ZAZ_KEY_ZERO;
    // The results show how far a key reaches. In About one "menu" closes both dialogs, while
    // "back" closes About alone and a second one is needed to leave with -3. Leaving the PIN with
    // "exit" returns to the menu, which then takes its own "menu" key.
    struct Case {
        const char* what;
        std::vector<int> keys;
        bool pinEntered;
        int result;
    } cases[] = {
        // About (the eighth row): "menu" there closes it and then the menu with -2.
        {"menu in About", {down, down, down, down, down, down, down, select, kConfigMenuKey}, false, -2},
        {"About closed with back", {down, down, down, down, down, down, down, select, kConfigBackKey, kConfigBackKey}, false, -3},
        // Parental settings (the fifth row) behind the PIN.
        {"the PIN abandoned", {down, down, down, down, select, ZAZ_KEY_EXIT, kConfigMenuKey}, false, -2},
        {"the PIN given", {down, down, down, down, select, d0, d0, d0, d0, select, kConfigMenuKey}, true, -2},
        // The upgrade row opens nothing yet.
        {"receiver upgrade", {down, down, down, select, kConfigMenuKey}, false, -2},
    };
    for (const Case& c : cases) {
        ConfigWorld world;
        ASSERT_TRUE(world.run.started);
        ASSERT_TRUE(world.open()) << c.what;
        for (int k : c.keys) world.modal->key(k);
        EXPECT_EQ(c.result, world.modal->end()) << c.what;
        world.run.run([&] {
            EXPECT_EQ(c.pinEntered, world.dialog->pinEntered()) << c.what;
            // The mode must be back at 0 however the sub-dialog ended; a mode left set would make
            // the menu ignore "menu", "previous" and "back".
            EXPECT_EQ(0, world.dialog->getConfigMode()) << c.what;
        });
    }
}

}  // namespace
