// The channel list editor over the scanned test broadcast, driven by keys at the simulated remote:
// deletion (one and tagged) with its refusals (watched, recorded, timer, last channel) as one
// table, the writes of the service list counted at the persistent storage and what persists after
// a restart, the keys that close it and act afterwards, the PIN gates, tagging, renaming,
// selecting and the favourite list editor's button.
#include "app/AnyDvrHelper.h"
#include "app/ChannelDetailInfoDialog.h"
#include "app/ChannelListDialog.h"
#include "app/ChannelNameAndLockListBox.h"
#include "app/DialogNavigationMessage.h"
#include "app/UserPreferences.h"
#include "app/servicelistviews/AppTuner.h"
#include "app/servicelistviews/FilterServiceListView.h"
#include "slx/guide/AnyNowNextDataProvider.h"
#include "svg_widgets_src/BasicTextEditHelper.h"

#include "tests/app/AppModalRun.h"
#include "tests/app/AppScreenRun.h"
#include "tests/app/servicelistviews/ServiceListViewsTestBox.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using appscreen::AppScreenRun;
using servicelistviewstest::ScannedBox;
using servicelistviewstest::viewNames;

const int kEditorGreen = 530, kEditorYellow = 531, kEditorBlue = 532, kEditorInfo = 556, kEditorMenu = 557;
const int kEditorEpg = 560, kEditorTimers = 580, kEditorPlaylist = 581;
const int kEditorDigit = ZAZ_KEY_ZERO;
const int kEditorRight = ZAZ_KEY_RIGHT, kEditorLeft = ZAZ_KEY_LEFT, kEditorDown = ZAZ_KEY_DOWN, kEditorSelect = ZAZ_KEY_SELECT;
const int kEditorExit = ZAZ_KEY_EXIT;

// The storage of the test's control task: every write of the application's service list removes
// the old block 102 first, so the removals of that block count the writes of the list.
class EditorCountingStorage : public AnyPersistentStorage {
public:
    explicit EditorCountingStorage(AnyPersistentStorage& real) : m_real(real) {}
    bool read(uint16_t table, uint32_t key, uint32_t offset, uint32_t size, void* destination) const override {
        return m_real.read(table, key, offset, size, destination);
    }
    bool write(uint16_t table, uint32_t key, uint32_t offset, uint32_t size, const void* source) override {
        return m_real.write(table, key, offset, size, source);
    }
    bool writeCompleteValue(uint16_t table, uint32_t key, uint32_t size, const void* source) override {
        return m_real.writeCompleteValue(table, key, size, source);
    }
    bool size(uint16_t table, uint32_t key, uint32_t& size) const override { return m_real.size(table, key, size); }
    bool exists(uint16_t table, uint32_t key) const override { return m_real.exists(table, key); }
    bool remove(uint16_t table, uint32_t key) override { return m_real.remove(table, key); }
    bool removeAll(uint16_t table) override {
        if (table == 102) ++listWrites;
        return m_real.removeAll(table);
    }
    bool clear() override { return m_real.clear(); }
    bool backup() override { return m_real.backup(); }
    bool restoreFromBackup() override { return m_real.restoreFromBackup(); }
    int listWrites = 0;

private:
    AnyPersistentStorage& m_real;
};

// Two tuners' worth of answers: a recorded service, a refused selection, the selections made.
class EditorTuners : public servicelistviewstest::FakeTunerManager {
public:
    bool isServiceBeingRecorded(int service, int& tuner) const override {
        tuner = service == recorded ? 1 : -1;
        return service == recorded;
    }
    bool isServiceSelectionAllowed(int) const override { return allowed; }
    bool selectServiceForDisplay(int viewIndex, bool, bool, ServiceListView* view, AuthorisationMethod*) override {
        selections.push_back(view != nullptr ? std::string(view->serviceName(viewIndex).charArray()) : "?");
        return selects;
    }
    void notifyServiceRemoved(int service) override { removed.push_back(service); }
    int recorded = -1;
    bool allowed = true;
    bool selects = true;
    std::vector<std::string> selections;
    std::vector<int> removed;
};

class EditorDvr : public AnyDvrHelper {
public:
    bool isRecordingScheduledForService(int service) override { return service == timer; }
    bool isRecordKeyEnabled() const override { return false; }
    bool isEventAlreadyScheduled(const IVRAReminder&, int&) override { return false; }
    bool isEventAlreadyScheduled(int, int, int&) override { return false; }
    bool recordPressedOnEvent(int, const ServiceEvent&, bool) override { return false; }
    UIDvrEventActions* getDvrEventActions() const override { return nullptr; }
    int timer = -1;
};

class EditorGuide : public AnyNowNextDataProvider {
public:
    bool queryNowNext(int, ServiceEvent&, ServiceEvent&) override { return false; }
};

// The application as the editor sees it, over the scanned box.
class EditorHost : public AnyChannelListApp {
public:
    EditorHost(UserPreferences& preferences, DemoServiceList& list, AppTuner& tuner, EditorTuners& tuners)
        : m_preferences(preferences), m_list(list), m_tuner(tuner), m_tuners(tuners) {}
    UserPreferences& getUserPreferences() override { return m_preferences; }
    DemoServiceList& serviceList() override { return m_list; }
    AnyAppTuner* appTuner() override { return &m_tuner; }
    AnyTunerManager* tunerManager() override { return &m_tuners; }
    AnyDvrHelper* dvrHelper() override { return &dvr; }
    AnyNowNextDataProvider* guide() override { return &nowNext; }
    void adviseTunersLockedOnServiceSelection() override { ++advised; }
    void updatePipAfterServiceDeletion(int service) override { pip.push_back(service); }
    DemoApp* demoApp() override { return nullptr; }
    EditorDvr dvr;
    EditorGuide nowNext;
    int advised = 0;
    std::vector<int> pip;

private:
    UserPreferences& m_preferences;
    DemoServiceList& m_list;
    AppTuner& m_tuner;
    EditorTuners& m_tuners;
};

// The screen, the scanned broadcast over a counting storage, the application tuner and the host.
struct EditorRun {
    EditorRun() {
        mkdir(QUOLT_APP_SCREENS, 0755);
        if (!run.started || !store.started()) return;
        make();
        preferences.reset(new UserPreferences(*run.screen.facade));
        preferences->setCurrentService(-1);
        ready = box && box->services.size() == 6;
    }
    void make() {
        host.reset();
        tuner.reset();
        box.reset(new ScannedBox(store, &counting));
        if (!box->made) return;
        if (box->services.isEmpty()) box->scanAll();
        tuner.reset(new AppTuner(tuners, box->services, viewPreferences));
        tuner->initialiseViews();
    }
    ~EditorRun() {
        run.run([&] { dialog.reset(); });
        host.reset();
        tuner.reset();
        preferences.reset();
        box.reset();
    }
    // Opens the editor; the keys go to it through the modal run.
    std::unique_ptr<appscreen::AppModalRun> open() {
        host.reset(new EditorHost(*preferences, box->services, *tuner, tuners));
        host->dvr.timer = timer;
        run.run([&] { dialog.reset(new ChannelListDialog(run.ui(), context, *host)); });
        counting.listWrites = 0;
        return std::unique_ptr<appscreen::AppModalRun>(
            new appscreen::AppModalRun(run, [this] { return dialog->doModal(); }, [this] { return dialog->isRunning(); }));
    }
    int index(const char* name) { return box->indexOf(name); }
    // The names of the application's service list, in list order.
    std::string names() {
        std::string all;
        for (int i = 0; i < box->services.size(); ++i) all += std::string(i ? "," : "") + box->services.name(i).charArray();
        return all;
    }

    AppScreenRun run;
    storagetest::DataStore store;
    EditorCountingStorage counting{store.storage()};
    BasicTextEditHelper letters{false, true};
    SVGContext context{&run.layouts, &run.renderer, run.palette.get(), &run.images, run.fonts.get(), &letters};
    std::unique_ptr<ScannedBox> box;
    EditorTuners tuners;
    servicelistviewstest::FakeViewPreferences viewPreferences;
    std::unique_ptr<AppTuner> tuner;
    std::unique_ptr<UserPreferences> preferences;
    std::unique_ptr<EditorHost> host;
    std::unique_ptr<ChannelListDialog> dialog;
    int timer = -1;
    bool ready = false;
};

std::vector<int> editorKeys(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> keys;
    for (const auto& part : parts) keys.insert(keys.end(), part.begin(), part.end());
    return keys;
}

}  // namespace

// Deletion of the highlighted service and of the tagged services: what is asked, what is refused
// (409 watched, 500 recorded, 364 timer, 170 last channel) and what is left; a refusal deletes
// nothing and writes nothing.
TEST(ChannelListDialog, DeletionTable) {
    const std::vector<int> toDelete = {kEditorRight}, yes = {kEditorSelect}, no = {kEditorLeft, kEditorSelect}, ok = {kEditorSelect};
    const std::vector<int> pin = {kEditorDigit, kEditorDigit, kEditorDigit, kEditorDigit, kEditorSelect};
    struct Case {
        const char* what;
        const char* watched;   // the current service of the preferences
        const char* recorded;  // the tuner manager records it
        const char* timer;     // the DVR helper has a timer for it
        const char* locked;
        int listType;          // the filter's channel-list type
        std::vector<int> keys;
        int prompt;            // the last prompt shown
        const char* left;      // the services left
    } cases[] = {
        {"one, yes", "", "", "", "", 0, editorKeys({toDelete, {kEditorDown, kEditorDown, kEditorDown}, {kEditorSelect}, yes}), 49,
         "BBC ONE,HD One,Pay TV,Radio 4,Radio X"},
        {"one, no", "", "", "", "", 0, editorKeys({toDelete, {kEditorSelect}, no}), 49, "BBC ONE,HD One,Pay TV,Text Data,Radio 4,Radio X"},
        {"one watched", "BBC ONE", "", "", "", 0, editorKeys({toDelete, {kEditorSelect}, ok}), 409, "BBC ONE,HD One,Pay TV,Text Data,Radio 4,Radio X"},
        {"one recorded", "", "HD One", "", "", 0, editorKeys({toDelete, {kEditorDown, kEditorSelect}, ok}), 500,
         "BBC ONE,HD One,Pay TV,Text Data,Radio 4,Radio X"},
        {"one with a timer", "", "", "HD One", "", 0, editorKeys({toDelete, {kEditorDown, kEditorSelect}, ok}), 364,
         "BBC ONE,HD One,Pay TV,Text Data,Radio 4,Radio X"},
        {"last of the filtered view", "", "", "", "", 3, editorKeys({toDelete, {kEditorSelect}, yes, ok}), 170,
         "BBC ONE,HD One,Pay TV,Text Data,Radio 4,Radio X"},
        {"locked, PIN refused", "", "", "", "BBC ONE", 0, editorKeys({toDelete, {kEditorSelect, kEditorExit}}), 0,
         "BBC ONE,HD One,Pay TV,Text Data,Radio 4,Radio X"},
        {"locked, PIN given", "", "", "", "BBC ONE", 0, editorKeys({toDelete, {kEditorSelect}, pin, yes}), 49,
         "HD One,Pay TV,Text Data,Radio 4,Radio X"},
        {"tagged, yes", "", "", "", "", 0, editorKeys({toDelete, {kEditorYellow, kEditorDown, kEditorDown, kEditorYellow, kEditorSelect}, yes}), 528,
         "HD One,Text Data,Radio 4,Radio X"},
        {"tagged with the watched one", "Pay TV", "", "", "", 0,
         editorKeys({toDelete, {kEditorYellow, kEditorDown, kEditorDown, kEditorYellow, kEditorSelect}, ok}), 409,
         "BBC ONE,HD One,Pay TV,Text Data,Radio 4,Radio X"},
        {"tagged with a recorded one", "", "BBC ONE", "", "", 0, editorKeys({toDelete, {kEditorGreen, kEditorSelect}, ok}), 500,
         "BBC ONE,HD One,Pay TV,Text Data,Radio 4,Radio X"},
        {"tagged with a timer", "", "", "Pay TV", "", 0, editorKeys({toDelete, {kEditorGreen, kEditorSelect}, ok}), 364,
         "BBC ONE,HD One,Pay TV,Text Data,Radio 4,Radio X"},
        {"all tagged keeps the lowest", "", "", "", "", 0, editorKeys({toDelete, {kEditorGreen, kEditorSelect}, yes, ok}), 170, "BBC ONE"},
    };
    for (const Case& c : cases) {
        EditorRun s;
        ASSERT_TRUE(s.ready) << c.what;
        auto at = [&](const char* name) { return *name ? s.index(name) : -1; };
        s.preferences->setCurrentService(at(c.watched));
        s.tuners.recorded = at(c.recorded);
        s.timer = at(c.timer);
        if (*c.locked) s.box->services.setLocked(at(c.locked), true);
        s.viewPreferences.type = c.listType;
        s.tuner->initialiseViews();
        {
            auto m = s.open();
            ASSERT_TRUE(m->opened) << c.what;
            for (int k : c.keys) m->key(k);
            m->settle();
            s.run.run([&] { EXPECT_EQ(c.prompt, s.dialog->lastPromptString()) << c.what; });
            m->key(kEditorMenu);
            EXPECT_EQ(0, m->end()) << c.what;
        }
        s.run.run([&] { EXPECT_EQ(c.left, s.names()) << c.what; });
        bool deleted = std::string(c.left) != "BBC ONE,HD One,Pay TV,Text Data,Radio 4,Radio X";
        EXPECT_EQ(deleted ? 1 : 0, s.counting.listWrites) << c.what << ": one write after a deletion, none without";
        EXPECT_EQ(deleted, !s.tuners.removed.empty()) << c.what;
    }
}

// Writes of the service list: none after an opening without change; exactly one after renames,
// locks and a deletion; after a restart the names, locks and deletion are read back.
TEST(ChannelListDialog, OneWriteAndWhatPersists) {
    EditorRun s;
    ASSERT_TRUE(s.ready);
    {
        auto m = s.open();
        ASSERT_TRUE(m->opened);
        m->key(kEditorDown);
        m->key(kEditorRight);
        m->key(kEditorLeft);
        m->key(kEditorMenu);
        EXPECT_EQ(0, m->end());
    }
    EXPECT_EQ(0, s.counting.listWrites) << "nothing changed, nothing written";
    {
        auto m = s.open();
        ASSERT_TRUE(m->opened);
        // Rename BBC ONE: "2" on its first letter "B" gives the next letter of the key, "CBC ONE".
        for (int k : {kEditorRight, kEditorRight, kEditorSelect, kEditorDigit + 2, kEditorSelect}) m->key(k);
        // Lock HD One (the PIN once), then Radio 4 without it.
        for (int k : {kEditorRight, kEditorDown, kEditorSelect, kEditorDigit, kEditorDigit, kEditorDigit, kEditorDigit, kEditorSelect}) m->key(k);
        for (int k : {kEditorDown, kEditorDown, kEditorDown, kEditorSelect}) m->key(k);
        // Delete Radio X.
        for (int k : {kEditorLeft, kEditorLeft, kEditorDown, kEditorSelect, kEditorSelect}) m->key(k);
        m->settle();
        s.run.run([&] {
            EXPECT_TRUE(s.dialog->isLockPinAccepted());
            EXPECT_EQ(0, s.counting.listWrites) << "the edits act at once, the write waits for the close";
            EXPECT_EQ("CBC ONE,HD One,Pay TV,Text Data,Radio 4", s.names());
            ASSERT_NE(nullptr, s.dialog->detailPanel());
        });
        m->key(kEditorMenu);
        EXPECT_EQ(0, m->end());
    }
    EXPECT_EQ(1, s.counting.listWrites);

    s.run.run([&] { s.dialog.reset(); });
    ASSERT_TRUE(s.store.restart());
    s.make();
    ASSERT_TRUE(s.box->made);
    DemoServiceList& again = s.box->services;
    EXPECT_EQ("CBC ONE,HD One,Pay TV,Text Data,Radio 4", s.names());
    EXPECT_FALSE(again.isLocked(s.index("CBC ONE")));
    EXPECT_TRUE(again.isLocked(s.index("HD One")));
    EXPECT_TRUE(again.isLocked(s.index("Radio 4")));
    EXPECT_FALSE(again.isLocked(s.index("Text Data")));
}

// "power", "epg", "timers" and "playlist" close the editor with 1, writing a change first; the key
// then reaches what lies below.
TEST(ChannelListDialog, ClosingKeysWriteThenAct) {
    EditorRun s;
    ASSERT_TRUE(s.ready);
    for (int closing : {int(ZAZ_KEY_POWER), kEditorEpg, kEditorTimers, kEditorPlaylist}) {
        auto m = s.open();
        ASSERT_TRUE(m->opened) << closing;
        // A lock toggled: PIN, then the lock of the first service.
        for (int k : {kEditorRight, kEditorRight, kEditorRight, kEditorSelect, kEditorDigit, kEditorDigit, kEditorDigit, kEditorDigit, kEditorSelect})
            m->key(k);
        m->key(closing);
        EXPECT_EQ(1, m->end()) << closing;
        EXPECT_TRUE(m->appSawKey(closing)) << closing;
        EXPECT_EQ(1, s.counting.listWrites) << closing;
    }
}

// The menu lock asks the PIN at the first left or right and keeps the focus on Select while it is
// refused; once given, the buttons move freely. The lock PIN is separate: refused, nothing is
// locked; given, it is not asked again in this opening.
TEST(ChannelListDialog, PinGates) {
    EditorRun s;
    ASSERT_TRUE(s.ready);
    s.preferences->setMenuLock(UserPreferences::MENU_LOCK_ALL);
    auto m = s.open();
    ASSERT_TRUE(m->opened);
    m->key(kEditorRight);
    m->key(kEditorExit);  // the PIN abandoned
    m->settle();
    s.run.run([&] {
        EXPECT_EQ(int(ChannelListDialog::SELECT_BUTTON), s.dialog->focusedButton());
        EXPECT_TRUE(s.dialog->isMenuPinPending());
    });
    for (int k : {kEditorLeft, kEditorDigit, kEditorDigit, kEditorDigit, kEditorDigit, kEditorSelect}) m->key(k);
    m->settle();
    s.run.run([&] {
        EXPECT_EQ(int(ChannelListDialog::FAVOURITES_BUTTON), s.dialog->focusedButton()) << "left from Select wraps to the last";
        EXPECT_FALSE(s.dialog->isMenuPinPending());
    });
    m->key(kEditorLeft);  // Lock, no PIN asked
    m->key(kEditorSelect);
    m->key(kEditorExit);  // the lock PIN abandoned: nothing locked
    m->settle();
    s.run.run([&] {
        EXPECT_EQ(int(ChannelListDialog::LOCK_BUTTON), s.dialog->focusedButton());
        EXPECT_FALSE(s.dialog->isLockPinAccepted());
        EXPECT_FALSE(s.box->services.isLocked(s.index("BBC ONE")));
        EXPECT_FALSE(s.dialog->isChanged());
    });
    for (int k : {kEditorSelect, kEditorDigit, kEditorDigit, kEditorDigit, kEditorDigit, kEditorSelect, kEditorSelect}) m->key(k);
    m->settle();
    s.run.run([&] {
        EXPECT_TRUE(s.dialog->isLockPinAccepted());
        EXPECT_FALSE(s.box->services.isLocked(s.index("BBC ONE"))) << "locked, then unlocked without a PIN";
        EXPECT_TRUE(s.dialog->isChanged());
    });
    m->key(kEditorMenu);
    EXPECT_EQ(0, m->end());
}

// Deleting tagged locked services: while the lock PIN is refused it is asked again at every locked
// service and nothing is deleted (were it asked once, the second "exit" would close the editor);
// once given it is not asked for the next locked service.
TEST(ChannelListDialog, LockPinAskedAtEachLockedServiceUntilGiven) {
    EditorRun s;
    ASSERT_TRUE(s.ready);
    s.box->services.setLocked(s.index("BBC ONE"), true);
    s.box->services.setLocked(s.index("HD One"), true);
    auto m = s.open();
    ASSERT_TRUE(m->opened);
    for (int k : {kEditorRight, kEditorYellow, kEditorDown, kEditorYellow, kEditorSelect, kEditorExit, kEditorExit}) m->key(k);
    m->settle();
    EXPECT_FALSE(m->ended()) << "each exit refused one PIN entry";
    s.run.run([&] {
        EXPECT_FALSE(s.dialog->isLockPinAccepted());
        EXPECT_EQ(0, s.dialog->lastPromptString()) << "no question without the PIN";
        EXPECT_EQ("BBC ONE,HD One,Pay TV,Text Data,Radio 4,Radio X", s.names());
    });
    for (int k : {kEditorSelect, kEditorDigit, kEditorDigit, kEditorDigit, kEditorDigit, kEditorSelect}) m->key(k);
    m->settle();
    s.run.run([&] {
        EXPECT_TRUE(s.dialog->isLockPinAccepted());
        EXPECT_EQ(528, s.dialog->lastPromptString()) << "the question follows one PIN entry";
    });
    m->key(kEditorSelect);  // "Yes"
    m->settle();
    s.run.run([&] { EXPECT_EQ("Pay TV,Text Data,Radio 4,Radio X", s.names()); });
    m->key(kEditorMenu);
    EXPECT_EQ(0, m->end());
    EXPECT_EQ(1, s.counting.listWrites);
}

// Tagging keys act only with Delete or Lock focused; green tags the filtered view or clears the
// tags; moving to another button clears them; locking with tags inverts each tagged lock and
// keeps the tags; the key legend lists the tagging keys only then.
TEST(ChannelListDialog, TaggingAndLockingTagged) {
    EditorRun s;
    ASSERT_TRUE(s.ready);
    s.box->services.setLocked(s.index("HD One"), true);
    auto m = s.open();
    ASSERT_TRUE(m->opened);
    auto tagged = [&] {
        std::string names;
        s.run.run([&] {
            for (int i = 0; i < s.box->services.size(); ++i)
                if (s.dialog->tags().isServiceTagged(i)) names += std::string(names.empty() ? "" : ",") + s.box->services.name(i).charArray();
        });
        return names;
    };
    m->key(kEditorYellow);
    m->key(kEditorGreen);
    m->settle();
    EXPECT_EQ("", tagged()) << "Select focused: no tagging";
    s.run.run([&] { EXPECT_FALSE(s.dialog->showsTagKeys()); });
    m->key(kEditorRight);  // Delete
    m->key(kEditorYellow);
    m->key(kEditorDown);
    m->key(kEditorYellow);
    m->settle();
    EXPECT_EQ("BBC ONE,HD One", tagged());
    s.run.run([&] { EXPECT_TRUE(s.dialog->showsTagKeys()); });
    std::string shot = AppScreenRun::shot("channel_list_tagged");
    ASSERT_TRUE(osdplanes::savePng(shot));
    m->key(kEditorGreen);  // on a tagged one: all cleared
    m->settle();
    EXPECT_EQ("", tagged());
    m->key(kEditorDown);
    m->key(kEditorGreen);  // on an untagged one: the whole view
    m->settle();
    EXPECT_EQ("BBC ONE,HD One,Pay TV,Text Data,Radio 4,Radio X", tagged());
    m->key(kEditorRight);  // Edit name: tags dropped
    m->settle();
    EXPECT_EQ("", tagged());
    s.run.run([&] { EXPECT_FALSE(s.dialog->showsTagKeys()); });
    // Lock with HD One (locked) and Radio 4 (not locked) tagged: each lock inverted, the tags kept.
    for (int k : {kEditorRight, int(ZAZ_KEY_UP), kEditorYellow, kEditorDown, kEditorDown, kEditorDown, kEditorYellow}) m->key(k);
    m->settle();
    EXPECT_EQ("HD One,Radio 4", tagged());
    for (int k : {kEditorSelect, kEditorDigit, kEditorDigit, kEditorDigit, kEditorDigit, kEditorSelect}) m->key(k);
    m->settle();
    EXPECT_EQ("HD One,Radio 4", tagged());
    s.run.run([&] {
        EXPECT_FALSE(s.box->services.isLocked(s.index("HD One")));
        EXPECT_TRUE(s.box->services.isLocked(s.index("Radio 4")));
        EXPECT_FALSE(s.box->services.isLocked(s.index("BBC ONE")));
    });
    m->key(kEditorMenu);
    EXPECT_EQ(0, m->end());
}

// Renaming: the name padded to 16 characters for the entry; confirmed names lose their trailing
// spaces; "menu" cancels only the entry; "exit" closes the entry and the editor.
TEST(ChannelListDialog, Rename) {
    EditorRun s;
    ASSERT_TRUE(s.ready);
    const std::vector<int> toEdit = {kEditorRight, kEditorRight, kEditorSelect};
    struct Case {
        const char* what;
        std::vector<int> keys;
        bool editorOpen;
        const char* name;  // the first service's name afterwards
    } cases[] = {
        {"multi-tap", editorKeys({toEdit, {kEditorDigit + 2, kEditorRight, kEditorDigit + 3, kEditorDigit + 3, kEditorSelect}}), true, "CEC ONE"},
        {"menu cancels the entry only", editorKeys({toEdit, {kEditorDigit + 2, kEditorMenu}}), true, "CEC ONE"},
        {"exit closes both", editorKeys({toEdit, {kEditorDigit + 2, kEditorExit}}), false, "CEC ONE"},
    };
    for (const Case& c : cases) {
        auto m = s.open();
        ASSERT_TRUE(m->opened) << c.what;
        for (int k : c.keys) m->key(k);
        m->settle();
        if (c.editorOpen) {
            s.run.run([&] {
                // A confirmed name was stripped; a cancelled entry leaves the padded buffer.
                EXPECT_EQ(c.keys.back() == kEditorSelect ? 7u : 16u, s.dialog->nameBuffer().length()) << c.what;
                EXPECT_EQ(int(ChannelListDialog::HELP_BROWSING), s.dialog->helpMode()) << c.what;
            });
            m->key(kEditorMenu);
        }
        EXPECT_EQ(0, m->end()) << c.what;
        s.run.run([&] { EXPECT_STREQ(c.name, s.box->services.name(0).charArray()) << c.what; });
    }
}

// "select" on Select tunes through the tuner manager and closes with 0 (the tuner's current view
// remembers the service for the next opening); a refused selection keeps
// the editor open; a service that may not be selected now is explained by the application. OK on
// Favourites closes with 1 and asks for the favourite list editor.
TEST(ChannelListDialog, SelectAndFavourites) {
    EditorRun s;
    ASSERT_TRUE(s.ready);
    {
        s.tuners.allowed = false;
        auto m = s.open();
        ASSERT_TRUE(m->opened);
        m->key(kEditorSelect);
        m->settle();
        EXPECT_FALSE(m->ended());
        EXPECT_EQ(1, s.host->advised);
        s.tuners.allowed = true;
        s.tuners.selects = false;
        m->key(kEditorDown);
        m->key(kEditorSelect);
        m->settle();
        EXPECT_FALSE(m->ended()) << "not selected: the editor stays";
        s.tuners.selects = true;
        m->key(kEditorSelect);
        EXPECT_EQ(0, m->end());
        EXPECT_EQ((std::vector<std::string>{"HD One", "HD One"}), s.tuners.selections);
        // The next opening highlights the service chosen.
        ServiceListView* current = s.tuner->getCurrentView();
        EXPECT_EQ(s.index("HD One"), current->getUIServiceListIndex(current->getLastSelected()));
    }
    {
        auto m = s.open();
        ASSERT_TRUE(m->opened);
        m->key(kEditorLeft);
        m->key(kEditorSelect);
        EXPECT_EQ(1, m->end());
        m->settle();
        bool asked = false;
        for (auto& seen : s.run.screen.app->seenOfType(DialogNavigationMessage::MessageType))
            if (seen.second == ChannelListDialog::FAVOURITES_NAVIGATION) asked = true;
        EXPECT_TRUE(asked);
    }
}

// The editor opens on the service the tuner's current view last selected, with the detail panel;
// while no tuner is free the current view is the restricted one of the two tuners' multiplexes,
// and the editor still lists every service.
TEST(ChannelListDialog, OpensOnTheCurrentServiceOfTheRestrictedView) {
    EditorRun s;
    ASSERT_TRUE(s.ready);
    s.tuners.tuners = 2;
    s.tuners.onStream[0] = {s.index("BBC ONE"), s.index("Radio 4")};
    s.tuners.onStream[1] = {s.index("Text Data")};
    s.tuner->initialiseViews();
    s.tuner->setTunersFree(false);
    ServiceListView* current = s.tuner->getCurrentView();
    ASSERT_EQ("BBC ONE,Text Data,Radio 4", viewNames(current));
    current->setLastSelected(1);
    auto m = s.open();
    ASSERT_TRUE(m->opened);
    s.run.run([&] {
        EXPECT_EQ(s.index("Text Data"), s.dialog->highlightedService());
        EXPECT_EQ("BBC ONE,HD One,Pay TV,Text Data,Radio 4,Radio X", viewNames(s.tuner->getFilterView()));
        ASSERT_NE(nullptr, s.dialog->detailPanel());
        EXPECT_STREQ("100.Text Data", s.dialog->detailPanel()->channelBox().getText().charArray());
        EXPECT_STREQ("No information available", s.dialog->detailPanel()->eventNameBox().getText().charArray());
    });
    std::string shot = AppScreenRun::shot("channel_list_editor");
    ASSERT_TRUE(osdplanes::savePng(shot));
    // The focused Select button (highlighted) and the panel's channel line (light text) are drawn;
    // the list's last row whole, its lower edge drawn (the rows' design is as high as the list's
    // row place).
    EXPECT_TRUE(AppScreenRun::check(shot, {"40,90,270,130~F0A830", "40,462,700,490~F2F2F2", "400,392,860,397~6f8fc4*600"})) << shot;
    m->key(kEditorMenu);
    EXPECT_EQ(0, m->end());
}
