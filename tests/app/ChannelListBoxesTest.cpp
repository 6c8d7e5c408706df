// The channel list editor's pieces over the scanned test broadcast: the lock and favourites list
// boxes (marks per row, the empty state, a failed encryption query, tags cleared by a filter
// change), the filter and sort dialog driven by keys at the simulated remote (one table of key
// paths with the view each leaves, the order of the observer's calls, the remembered row), the
// edit name dialog (padding, multi-tap letters, leaving keys) and the favourite list editor
// (marks, the filter opened with its box, the lists kept after a restart).
#include "app/ChannelListFilterSortDialog.h"
#include "app/ChannelNameAndFavsListBox.h"
#include "app/ChannelNameAndFavsListBoxRow.h"
#include "app/ChannelNameAndLockListBox.h"
#include "app/ChannelNameAndLockListBoxRow.h"
#include "app/EditNameDialog.h"
#include "app/FavouriteSelectionDialog.h"
#include "app/UserPreferences.h"
#include "app/servicelistviews/FilterServiceListView.h"
#include "app/servicelistviews/TaggedServiceSelection.h"
#include "svg_widgets_src/BasicTextEditHelper.h"

#include "tests/app/AppModalRun.h"
#include "tests/app/AppScreenRun.h"
#include "tests/app/LetterEntryRun.h"
#include "tests/ui_framework_src/DrawnTexts.h"
#include "tests/app/ScannedScreenRun.h"
#include "tests/app/servicelistviews/ServiceListViewsTestBox.h"
#include "tests/support/HeldTimerClock.h"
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

// These codes feed AppModalRun::key() and are compared with what the application records. The
// number is what reaches the dialog, so a constant that disagreed with the dialogs' own codes
// would press another key and the case would fail for the wrong reason.
const int kBoxesKeyRed = 529, kBoxesKeyGreen = 530, kBoxesKeyYellow = 531, kBoxesKeyBlue = 532;
const int kBoxesKeyMenu = 557, kBoxesKeyPrevious = 561, kBoxesKeyBack = 620;
// The digit keys are reached by adding the digit, so kBoxesDigit + 7 is the key 7. This holds only
// while the ten digit codes follow one another from zero upwards.
const int kBoxesDigit = ZAZ_KEY_ZERO;

using BoxesRun = appscreen::ScannedScreenRun;

// A tuner manager that records one service.
class BoxesRecordingTuners : public servicelistviewstest::FakeTunerManager {
public:
    // The tuner is written on both outcomes, 1 for the recorded service and -1 for another, so a
    // caller never reads a stale number. Because recorded starts at -1, which is no index in the
    // list, nothing counts as recorded until a test sets it.
    bool isServiceBeingRecorded(int service, int& tuner) const override {
        tuner = service == recorded ? 1 : -1;
        return service == recorded;
    }
    int recorded = -1;
};

// The observer of the filter dialog: what it saw of the view at each call.
class BoxesObserver : public AnyFilterSortDialogObserver {
public:
    // The view is held by reference and its names are read at the moment of each call. That lets a
    // test tell whether a call came before or after the view was rebuilt; the view has to outlive
    // the observer.
    explicit BoxesObserver(FilterServiceListView& view) : m_view(view) {}
    void filterViewWillChange() override { calls.push_back("will:" + viewNames(&m_view)); }
    void filterViewHasChanged() override { calls.push_back("has:" + viewNames(&m_view)); }
    std::vector<std::string> calls;

private:
    FilterServiceListView& m_view;
};

// How often a key reached the application below the dialogs, once the keys before have been handled.
int boxesKeysSeen(appscreen::AppModalRun& m, int key) {
    // Settling first makes sure that keys already pressed have been handled before the record is
    // read. The record keeps growing for as long as the application lives, so the callers count
    // before and after a key and compare the difference.
    m.settle();
    int count = 0;
    for (auto& seen : m.run.screen.app->seenOfType(UIKeyPressMessage::MessageType)) count += seen.second == key ? 1 : 0;
    return count;
}

// The cast is unchecked: the row must be an SVGBasicListBoxRow, as the rows of both list boxes
// here are. Returning a std::string copies the text, so the result stays valid after the row is
// rendered again.
std::string boxesRowText(SVGListBoxRow* row) { return static_cast<SVGBasicListBoxRow*>(row)->textBox().getText().charArray(); }

// Four services get one kind of mark each, and Text Data and Radio X get none. A mark drawn on the
// wrong row, or two kinds mixed up, therefore fails on a specific item. The encryption mark is not
// set by the test but comes from the scanned broadcast.
TEST(ChannelListBoxes, LockBoxShowsEachServicesMarksTheEmptyStateAndClearsTagsOnAFilterChange) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    BoxesRun s;
    ASSERT_TRUE(s.ready);
    DemoServiceList& services = s.box->services;
    FilterServiceListView view(services);
    view.refresh();
    ASSERT_EQ(6, view.size());
    TaggedServiceSelection tags(services, &view);
    BoxesRecordingTuners tuners;
    const int bbc = s.box->indexOf("BBC ONE"), radio = s.box->indexOf("Radio 4"), pay = s.box->indexOf("Pay TV"), hd = s.box->indexOf("HD One");
    services.setLocked(bbc, true);
    tags.tagService(radio);
    tuners.recorded = hd;
    std::unique_ptr<ChannelNameAndLockListBox> list;
    s.run.run([&] {
        list.reset(new ChannelNameAndLockListBox(s.run.ui(), *s.run.context, services, &tuners, tags));
        list->setChannelListRowLayouts();
        list->setView(&view);
        list->create(1, IVRARect(100, 80, 760, 640), nullptr);
        // The loop below asks for a row for each of the six services and stops on a null one, so
        // the box has to be high enough to hold them all at once.
        ASSERT_GE(list->numberOfRows(), 6);
        for (int item = 0; item < 6; ++item) {
            auto* row = static_cast<ChannelNameAndLockListBoxRow*>(list->getItem(item));
            ASSERT_NE(nullptr, row);
            // An item is a position in the view while the marks belong to indices in the service
            // list. The view translates between them; comparing the item itself with bbc or hd
            // would only work while both orders happened to agree.
            const int service = view.getUIServiceListIndex(item);
            EXPECT_EQ(list->rowText(item).charArray(), boxesRowText(row));
            EXPECT_EQ(1, row->textBox().getNumberOfLinesOfText()) << item << ": the row's line fits its text box";
            EXPECT_EQ(service == bbc, row->lockShown()) << item;
            EXPECT_EQ(service == hd, row->recordingShown()) << item;
            EXPECT_EQ(service == radio, row->taggedShown()) << item;
            EXPECT_EQ(service == pay, row->encryptedShown()) << item;
        }
    });
    std::string shot = AppScreenRun::shot("channel_lock_list");
    ASSERT_TRUE(osdplanes::savePng(shot));
    // Light row texts on the dark rows, dark text on the focused one.
    EXPECT_TRUE(AppScreenRun::check(shot, {"150,140,400,166~f2f2f2", "150,300,400,326~f2f2f2", "150,100,400,126~1a1a1a", "0,0,95,720!f2f2f2"})) << shot;

    // A service whose encryption query fails shows no encryption mark.
    ASSERT_TRUE(s.box->box.list.remove(s.box->handles[5]));
    // The view is not refreshed after the removal, so Pay TV keeps its row and update() has to
    // render it with a query that fails. The direct query confirms that failure first; without it
    // a missing mark would prove nothing about the failing case.
    s.run.run([&] {
        list->update();
        auto* row = static_cast<ChannelNameAndLockListBoxRow*>(list->getItem(view.getViewIndex(pay)));
        ASSERT_NE(nullptr, row);
        bool scrambled = true;
        EXPECT_FALSE(s.box->box.api->queryServiceEncryption(services.handle(pay), scrambled)) << "the query fails now";
        EXPECT_FALSE(row->encryptedShown());
    });

    // A letter no name starts with: the list shows its empty state, tags are gone.
    s.run.run([&] {
        ServiceListFilterType filter = view.getFilter();
        filter.allLetters = false;
        filter.letter = 'Q';
        // The test plays the filter dialog's part and brackets the change itself: "will change"
        // before setFilter(), "has changed" after refresh(). The box needs the second call to draw
        // from the rebuilt view, and the tag on Radio 4 must be gone once the pair has run.
        list->filterViewWillChange();
        view.setFilter(filter);
        view.refresh();
        list->filterViewHasChanged();
        EXPECT_FALSE(tags.areAnyServicesTagged());
        EXPECT_EQ(0, list->getFirstVisibleItem());
        // With an empty view there is no item 0 to ask getItem() for, so the row is taken from the
        // row manager. Item 0 was the locked BBC ONE before, so a lock mark left over from it
        // would be caught by the check that all four marks are off.
        auto* row = static_cast<ChannelNameAndLockListBoxRow*>(list->rowManager().getRowInternal(0));
        ASSERT_NE(nullptr, row);
        EXPECT_EQ("No channels match filter", boxesRowText(row));
        EXPECT_FALSE(row->lockShown() || row->recordingShown() || row->taggedShown() || row->encryptedShown());
    });
    shot = AppScreenRun::shot("channel_lock_list_empty");
    ASSERT_TRUE(osdplanes::savePng(shot));
    s.run.run([&] {
        // The box was made on the UI thread and is taken down there too. Left to the unique_ptr at
        // the end of the test, it would be destroyed on the test's own thread.
        list->destroy();
        list.reset();
    });
}

TEST(ChannelListBoxes, FavouritesBoxShowsOneOrFiveListMarks) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    BoxesRun s;
    ASSERT_TRUE(s.ready);
    DemoServiceList& services = s.box->services;
    const int bbc = s.box->indexOf("BBC ONE"), radio = s.box->indexOf("Radio 4");
    // Favourite lists are numbered from 0, so BBC ONE is in the first list and Radio 4 in the
    // fourth. With one list on offer Radio 4's membership has no mark to appear in; with five it
    // must light mark 3 and no other.
    services.setInFavouriteList(bbc, 0, true);
    services.setInFavouriteList(radio, 3, true);
    FilterServiceListView view(services);
    view.refresh();
    TaggedServiceSelection tags(services, &view);
    struct Case {
        int lists;
        // The position in the vector is the list number. A single list has an image of its own,
        // 47, and not the 22 that the first of five lists uses, so the row must choose by the
        // number of lists and not just by the position.
        std::vector<int> images;  // the image of each list's mark
    } cases[] = {{1, {47}}, {5, {22, 14, 18, 31, 92}}};
    for (const Case& c : cases) {
        std::unique_ptr<ChannelNameAndFavsListBox> list;
        s.run.run([&] {
            list.reset(new ChannelNameAndFavsListBox(s.run.ui(), *s.run.context, services, tags, c.lists));
            list->setChannelListRowLayouts();
            list->setView(&view);
            list->create(1, IVRARect(100, 80, 760, 640), nullptr);
            for (int item = 0; item < 6; ++item) {
                auto* row = static_cast<ChannelNameAndFavsListBoxRow*>(list->getItem(item));
                ASSERT_NE(nullptr, row);
                const int service = view.getUIServiceListIndex(item);
                for (int l = 0; l < ChannelNameAndFavsListBoxRow::MAX_LISTS; ++l) {
                    SVGImage* mark = row->favouriteMark(l);
                    // Marks past the number of offered lists must not exist at all, rather than
                    // exist hidden. The early continue also keeps the lookup below in range, since
                    // images holds only c.lists entries: for one list, index 1 would already be
                    // outside it.
                    if (l >= c.lists) {
                        EXPECT_EQ(nullptr, mark) << c.lists << " lists, mark " << l;
                        continue;
                    }
                    ASSERT_NE(nullptr, mark) << c.lists << " lists, mark " << l;
                    EXPECT_EQ(c.images[size_t(l)], mark->id()) << c.lists << " lists, mark " << l;
                    EXPECT_EQ(services.isInFavouriteList(service, l), row->favouriteShown(l)) << c.lists << " lists, item " << item << ", list " << l;
                }
            }
            auto* first = static_cast<ChannelNameAndFavsListBoxRow*>(list->getItem(view.getViewIndex(bbc)));
            EXPECT_TRUE(first->favouriteShown(0));
        });
        std::string shot = AppScreenRun::shot("channel_favs_list_" + std::to_string(c.lists));
        ASSERT_TRUE(osdplanes::savePng(shot));
        s.run.run([&] {
            // A destroyed row forgets its marks; the next render makes them again.
            auto* row = static_cast<ChannelNameAndFavsListBoxRow*>(list->getItem(0));
            row->destroy();
            EXPECT_EQ(nullptr, row->favouriteMark(0));
            list->destroy();
            list.reset();
        });
    }
}

// One filter dialog run on the UI thread over the view.
struct BoxesFilterRun {
    // The dialog has to exist before the modal run, whose two functions use it as soon as
    // doModal() is started. Those functions capture this, so the object must stay where it was
    // built; its declared destructor and its unique_ptr members keep it from being moved or
    // copied.
    BoxesFilterRun(BoxesRun& s, FilterServiceListView& view, AnyFilterSortDialogObserver& observer, bool favourites, bool closeOnChange) : s(s) {
        s.run.run([&] { dialog.reset(new ChannelListFilterSortDialog(s.run.ui(), *s.run.context, *s.preferences, &view, observer, favourites, closeOnChange)); });
        modal.reset(new appscreen::AppModalRun(s.run, [this] { return dialog->doModal(); }, [this] { return dialog->isRunning(); }));
    }
    // The modal run goes first because its functions still point at the dialog. Only then is the
    // dialog destroyed, on the UI thread where it was made.
    ~BoxesFilterRun() {
        modal.reset();
        s.run.run([this] { dialog.reset(); });
    }
    BoxesRun& s;
    std::unique_ptr<ChannelListFilterSortDialog> dialog;
    std::unique_ptr<appscreen::AppModalRun> modal;
};

// Each case types its keys into a newly opened dialog and then compares three things: the names
// left in the view, the number of observer calls and the text of the letter box. The dialog is
// still open at that point, which shows that the filter acts with each key and does not wait for
// select.
TEST(ChannelListFilterSortDialog, KeyPathsNarrowTheViewAtOnce) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    BoxesRun s;
    ASSERT_TRUE(s.ready);
    const std::string all = "BBC ONE,HD One,Pay TV,Text Data,Radio 4,Radio X";
    const int up = ZAZ_KEY_UP, down = ZAZ_KEY_DOWN, left = ZAZ_KEY_LEFT, right = ZAZ_KEY_RIGHT;
    struct Case {
        const char* what;
        // The keys start from the first row, TV/radio. One down reaches the free/encrypted row and
        // two reach the letter row, so {down, down, 7} means: go to the letters, choose P.
        std::vector<int> keys;
        std::string names;   // the view afterwards
        // One change makes two observer calls, so four changes are expected as eight entries. In
        // "red resets" TV only, free only and P are three changes and the red key is a single
        // fourth, although it puts three rows back. A digit pressed off the letter row counts for
        // none.
        int changes;         // observer call pairs
        // This tells apart cases that leave the same names. Pressing 2 four times and five times
        // both end in an empty view, because no name starts with 2 or A; only the box's "2" or "A"
        // shows which step was reached.
        const char* letter;  // the letter box's text
    } cases[] = {
        {"TV only", {right}, "BBC ONE,HD One,Pay TV", 1, "All"},
        {"left wraps to text only", {left}, "Text Data", 1, "All"},
        {"radio only", {right, right}, "Radio 4,Radio X", 2, "All"},
        {"free only", {down, right}, "BBC ONE,HD One,Text Data,Radio 4,Radio X", 1, "All"},
        {"encrypted only: left wraps", {down, left}, "Pay TV", 1, "All"},
        {"letter by the right key", {down, down, right, right}, "BBC ONE", 2, "B"},
        {"2 four times: A, B, C, 2", {down, down, kBoxesDigit + 2, kBoxesDigit + 2, kBoxesDigit + 2, kBoxesDigit + 2}, "", 4, "2"},
        {"2 five times wraps to A", {down, down, kBoxesDigit + 2, kBoxesDigit + 2, kBoxesDigit + 2, kBoxesDigit + 2, kBoxesDigit + 2}, "", 5, "A"},
        {"2 twice: B", {down, down, kBoxesDigit + 2, kBoxesDigit + 2}, "BBC ONE", 2, "B"},
        {"7: P", {down, down, kBoxesDigit + 7}, "Pay TV", 1, "P"},
        {"another key starts at its first", {down, down, kBoxesDigit + 7, kBoxesDigit + 9, kBoxesDigit + 9}, "", 3, "X"},
        {"1 alternates 0 and 1", {down, down, kBoxesDigit + 1, kBoxesDigit + 1, kBoxesDigit + 1}, "", 3, "0"},
        {"0: all", {down, down, kBoxesDigit + 7, kBoxesDigit}, all, 2, "All"},
        {"a letter that no name starts with", {down, down, kBoxesDigit + 5}, "", 1, "J"},
        {"digits off the letter row do nothing", {kBoxesDigit + 7, down, kBoxesDigit + 7, down, kBoxesDigit + 2}, "", 1, "A"},
        {"up and down change nothing", {down, down, up, down, up, up, up}, all, 0, "All"},
        {"red resets", {right, down, right, down, kBoxesDigit + 7, kBoxesKeyRed}, all, 4, "All"},
        {"power and channel keys are consumed", {ZAZ_KEY_POWER, ZAZ_KEY_PROGRAM_UP, right}, "BBC ONE,HD One,Pay TV", 1, "All"},
    };
    for (const Case& c : cases) {
        // Each case needs its own view. The view keeps both the filter and the remembered row
        // after the dialog closes, so with a shared one the next key path would start on another
        // row and from an already narrowed list.
        FilterServiceListView view(s.box->services);
        view.refresh();
        ASSERT_EQ(all, viewNames(&view));
        BoxesObserver observer(view);
        BoxesFilterRun f(s, view, observer, true, false);
        ASSERT_TRUE(f.modal->opened) << c.what;
        for (int k : c.keys) f.modal->key(k);
        f.modal->settle();
        s.run.run([&] {
            EXPECT_TRUE(f.dialog->isRunning()) << c.what;
            EXPECT_EQ(c.names, viewNames(&view)) << c.what;
            EXPECT_EQ(size_t(2 * c.changes), observer.calls.size()) << c.what;
            EXPECT_EQ(c.letter, std::string(f.dialog->rowBox(ChannelListFilterSortDialog::ROW_LETTER)->getText().charArray())) << c.what;
            // Each change: "will change" still sees the view as it was, "has changed" the view rebuilt.
            for (size_t i = 1; i + 1 < observer.calls.size(); i += 2) {
                // Here i is a "has changed" and i + 1 the "will change" of the next key. The cuts
                // remove "has:" (4 characters) and "will:" (5), leaving the names alone. With two
                // changes the calls are 0 to 3 and the one comparison is between calls 1 and 2.
                EXPECT_EQ(observer.calls[i].substr(4), observer.calls[i + 1].substr(5)) << c.what << ": call " << i;
            }
            // The guard is needed because a case without changes records no calls, and back() on
            // an empty vector is undefined behaviour.
            if (!observer.calls.empty()) EXPECT_EQ("has:" + c.names, observer.calls.back()) << c.what;
        });
        f.modal->key(ZAZ_KEY_SELECT);
        EXPECT_EQ(0, f.modal->end()) << c.what;
        EXPECT_EQ(c.names, viewNames(&view)) << c.what << ": the view keeps the filter";
    }
}

TEST(ChannelListFilterSortDialog, LeavingKeysRememberedRowFavouritesRowAndCloseOnChange) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    BoxesRun s;
    ASSERT_TRUE(s.ready);
    FilterServiceListView view(s.box->services);
    view.refresh();
    BoxesObserver observer(view);
    struct Case {
        int key;
        // True where the key both ends the dialog and travels on to the application below. Of the
        // six leaving keys that is only exit; the others must be used up by the dialog.
        bool exitRelayed;
    } leaving[] = {{kBoxesKeyMenu, false}, {ZAZ_KEY_EXIT, true}, {kBoxesKeyPrevious, false}, {kBoxesKeyBack, false}, {kBoxesKeyBlue, false}, {ZAZ_KEY_SELECT, false}};
    for (const Case& c : leaving) {
        BoxesFilterRun f(s, view, observer, true, false);
        ASSERT_TRUE(f.modal->opened) << c.key;
        // Taken anew for each dialog, since the application's record spans all of them. The second
        // count comes after end(), when the leaving key has surely been handled.
        const int before = boxesKeysSeen(*f.modal, ZAZ_KEY_EXIT);
        f.modal->key(c.key);
        EXPECT_EQ(0, f.modal->end()) << c.key;
        EXPECT_EQ(c.exitRelayed ? 1 : 0, boxesKeysSeen(*f.modal, ZAZ_KEY_EXIT) - before) << c.key;
    }

    // The focused row is remembered by the view for the next opening.
    {
        BoxesFilterRun f(s, view, observer, true, false);
        f.modal->key(ZAZ_KEY_DOWN);
        f.modal->key(ZAZ_KEY_DOWN);
        f.modal->settle();
        s.run.run([&] { EXPECT_EQ(ChannelListFilterSortDialog::ROW_LETTER, f.dialog->focusedRow()); });
        f.modal->key(ZAZ_KEY_SELECT);
        EXPECT_EQ(0, f.modal->end());
    }
    // Read after the dialog has been destroyed: the row is carried by the view's filter, so it
    // survives from one dialog to the next.
    EXPECT_EQ(ChannelListFilterSortDialog::ROW_LETTER, view.getFilter().rememberedRow);
    {
        BoxesFilterRun f(s, view, observer, true, false);
        f.modal->settle();
        s.run.run([&] { EXPECT_EQ(ChannelListFilterSortDialog::ROW_LETTER, f.dialog->focusedRow()); });
        // No down is pressed before the 7. The dialog opened on the letter row, so the digit acts
        // there and gives P, which leaves Pay TV; on the first row it would have done nothing.
        f.modal->key(kBoxesDigit + 7);
        f.modal->settle();
        std::string shot = AppScreenRun::shot("channel_filter_sort");
        ASSERT_TRUE(osdplanes::savePng(shot));
        // The letter row highlighted, label and box; the TV/Radio row above it plain; below it,
        // where the favourites row is left out, nothing of that row (the plate behind its box
        // included).
        EXPECT_TRUE(AppScreenRun::check(shot, {"264,288,552,316~f0a830", "562,288,1002,316~f0a830", "264,208,1002,236!f0a830", "556,348,1008,396!1e3352@4"}))
            << shot;
        f.modal->key(ZAZ_KEY_SELECT);
        EXPECT_EQ(0, f.modal->end());
    }
    EXPECT_EQ("Pay TV", viewNames(&view));

    // Without the favourites preference there is no favourites row; the reset keeps its defaults.
    s.preferences->setEpgFavourites(false);
    {
        BoxesFilterRun f(s, view, observer, true, false);
        // Red has to undo the P of the block before and also the remembered letter row. The later
        // blocks depend on this: they count their down keys from the first row.
        f.modal->key(kBoxesKeyRed);
        f.modal->settle();
        s.run.run([&] {
            EXPECT_FALSE(f.dialog->hasFavouritesRow());
            EXPECT_EQ(nullptr, f.dialog->rowBox(ChannelListFilterSortDialog::ROW_FAVOURITES));
            EXPECT_TRUE(view.getFilter().allFavourites);
            EXPECT_EQ(0, view.getFilter().favouriteNumber);
            EXPECT_EQ(0, view.getFilter().rememberedRow);
        });
        f.modal->key(ZAZ_KEY_SELECT);
        EXPECT_EQ(0, f.modal->end());
    }
    EXPECT_EQ(6, view.size());

    // With it and five lists: the row offers "Favourites 1" to "Favourites 5"; where favourites
    // are not allowed it shows but cannot change.
    s.preferences->setEpgFavourites(true);
    s.preferences->setAdditionalFavourites(true);
    s.box->services.setInFavouriteList(s.box->indexOf("Radio X"), 1, true);
    for (bool allowed : {true, false}) {
        BoxesFilterRun f(s, view, observer, allowed, false);
        // Three downs pass free/encrypted and letter to reach favourites. The two rights then go
        // from "All" over "Favourites 1" to "Favourites 2", which is list 1 counted from 0 and
        // holds only Radio X. The six items are "All" and the five lists. Where favourites are not
        // allowed the same keys must leave "All" and the whole view.
        for (int i = 0; i < 3; ++i) f.modal->key(ZAZ_KEY_DOWN);
        f.modal->key(ZAZ_KEY_RIGHT);
        f.modal->key(ZAZ_KEY_RIGHT);
        f.modal->settle();
        s.run.run([&] {
            SVGSelectionBox* favourites = f.dialog->rowBox(ChannelListFilterSortDialog::ROW_FAVOURITES);
            ASSERT_NE(nullptr, favourites);
            EXPECT_EQ(6, favourites->numberOfItems());
            EXPECT_EQ(!allowed, favourites->isDisabled());
            EXPECT_EQ(allowed ? "Favourites 2" : "All", std::string(favourites->getText().charArray())) << allowed;
            EXPECT_EQ(allowed ? "Radio X" : "BBC ONE,HD One,Pay TV,Text Data,Radio 4,Radio X", viewNames(&view)) << allowed;
        });
        // The reset brings filter and remembered row back to the start. Without it the second pass
        // would begin on the favourites row, and its three downs would end somewhere else.
        f.modal->key(kBoxesKeyRed);
        f.modal->key(ZAZ_KEY_SELECT);
        EXPECT_EQ(0, f.modal->end());
    }

    // Closing on change ends the dialog with 1 at the first change.
    {
        BoxesFilterRun f(s, view, observer, true, true);
        f.modal->key(ZAZ_KEY_RIGHT);
        // The result 1 tells the owner that a change closed the dialog, where the leaving keys
        // give 0. The change itself has still been carried out, as the view shows afterwards.
        EXPECT_EQ(1, f.modal->end());
    }
    EXPECT_EQ("BBC ONE,HD One,Pay TV", viewNames(&view));
}

// The dialog edits the owner's text in place, so each case looks at that text after the dialog has
// ended. Result 1 goes with a name taken over; with 0 the name must be the old one, even where a
// letter was typed first.
TEST(EditNameDialog, PaddedNameEditedByMultiTapAndLeavingKeys) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    appscreen::LetterEntryRun screen;
    AppScreenRun& run = screen.run;
    ASSERT_TRUE(run.started);
    SVGContext& context = screen.context;
    const int right = ZAZ_KEY_RIGHT, select = ZAZ_KEY_SELECT;
    struct Case {
        const char* what;
        // Multi-tap goes on from the character under the cursor: a 2 on the B of "BBC ONE" gives
        // C, and after a right 3 and 3 give D, then E, hence "CEC ONE". On a padding space the
        // first 2 gives A.
        std::vector<int> keys;
        int result;
        const char* stored;  // the owner's text stripped afterwards
        // Exit is handed on as the menu key, so that the owner closes as well. Menu itself ends
        // just the name entry and must not reach the application; both cases are told apart by
        // this count.
        int relayed;         // the key the owner receives next, 0 none
    } cases[] = {
        {"select unchanged hands back the padded text", {select}, 1, "BBC ONE", 0},
        {"multi-tap letters", {kBoxesDigit + 2, right, kBoxesDigit + 3, kBoxesDigit + 3, select}, 1, "CEC ONE", 0},
        {"the padding sets the limit", std::vector<int>(20, right), 1, "BBC ONE        A", 0},
        {"menu leaves only the name entry", {kBoxesDigit + 2, kBoxesKeyMenu}, 0, "BBC ONE", 0},
        {"previous", {kBoxesKeyPrevious}, 0, "BBC ONE", 0},
        {"back", {kBoxesKeyBack}, 0, "BBC ONE", 0},
        {"exit closes the owner too", {kBoxesDigit + 2, ZAZ_KEY_EXIT}, 0, "BBC ONE", kBoxesKeyMenu},
        {"power is relayed", {ZAZ_KEY_POWER}, 0, "BBC ONE", ZAZ_KEY_POWER},
    };
    // The third case was built as twenty rights alone, so its last two keys are added here; moving
    // the table's rows would break the index. Twenty rights stop on the 16th character: "BBC ONE"
    // has 7, then come 8 spaces and the A, 16 in all.
    cases[2].keys.push_back(kBoxesDigit + 2);
    cases[2].keys.push_back(select);
    for (const Case& c : cases) {
        UString text = EditNameDialog::padded(UString("BBC ONE"), 16);
        ASSERT_EQ(16u, text.length());
        std::unique_ptr<EditNameDialog> dialog;
        run.run([&] { dialog.reset(new EditNameDialog(run.ui(), context, text)); });
        appscreen::AppModalRun m(run, [&] { return dialog->doModal(); }, [&] { return dialog->isRunning(); });
        ASSERT_TRUE(m.opened) << c.what;
        const int menusBefore = boxesKeysSeen(m, kBoxesKeyMenu), powersBefore = boxesKeysSeen(m, ZAZ_KEY_POWER);
        run.run([&] {
            EXPECT_EQ(16, dialog->entryBox().getMaxNoOfChars());
            EXPECT_EQ(SVGTextEntryBox::TEXT, dialog->entryBox().getEntryMode());
        });
        // Only the first case starts with select, so the picture is taken once, of the name as it
        // was opened.
        if (c.keys.front() == select) {
            std::string shot = AppScreenRun::shot("edit_name");
            ASSERT_TRUE(osdplanes::savePng(shot));
            // The entry box whole: the bottom edge of its focused design (40 high) drawn.
            EXPECT_TRUE(AppScreenRun::check(shot, {"400,242,860,248~ffd27a*600"})) << shot;
        }
        for (int k : c.keys) m.key(k);
        EXPECT_EQ(c.result, m.end()) << c.what;
        EXPECT_EQ(16u, text.length()) << c.what << ": the text stays padded until the owner strips it";
        EXPECT_STREQ(c.stored, EditNameDialog::stripped(text).charArray()) << c.what;
        EXPECT_EQ(c.relayed == kBoxesKeyMenu ? 1 : 0, boxesKeysSeen(m, kBoxesKeyMenu) - menusBefore) << c.what;
        EXPECT_EQ(c.relayed == ZAZ_KEY_POWER ? 1 : 0, boxesKeysSeen(m, ZAZ_KEY_POWER) - powersBefore) << c.what;
        // m still refers to the dialog and outlives this reset, so the dialog may go only because
        // m.end() has already waited for doModal() to return.
        run.run([&] { dialog.reset(); });
    }
    EXPECT_TRUE(EditNameDialog::stripped(EditNameDialog::padded(UString("   "), 16)).isEmpty()) << "a name of spaces is stored empty";
    // Padding also shortens: of these 19 letters the first 16 stay, so the text handed to the
    // dialog has the full length in either case.
    EXPECT_STREQ("ABCDEFGHIJKLMNOP", EditNameDialog::padded(UString("ABCDEFGHIJKLMNOPQRS"), 16).charArray());
}

TEST(FavouriteSelectionDialog, MarksFollowTheListsTheFilterOpensWithItsBoxAndTheListsPersist) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    BoxesRun s;
    ASSERT_TRUE(s.ready);
    s.preferences->setEpgFavourites(true);
    s.preferences->setAdditionalFavourites(true);
    std::unique_ptr<FavouriteSelectionDialog> dialog;
    s.run.run([&] { dialog.reset(new FavouriteSelectionDialog(s.run.ui(), *s.run.context, *s.preferences, s.box->services)); });
    {
        appscreen::AppModalRun m(s.run, [&] { return dialog->doModal(); }, [&] { return dialog->isRunning(); });
        ASSERT_TRUE(m.opened);
        // A name is turned into a service index, then into a position in the editor's current
        // view, then into a row, all on the UI thread. A service without a row counts as unmarked.
        auto markOf = [&](const char* name, int list) {
            bool shown = false;
            s.run.run([&] {
                int item = dialog->view().getViewIndex(s.box->indexOf(name));
                auto* row = static_cast<ChannelNameAndFavsListBoxRow*>(dialog->listBox().getItem(item));
                shown = row != nullptr && row->favouriteShown(list);
            });
            return shown;
        };
        m.key(ZAZ_KEY_SELECT);  // BBC ONE into list 1
        // The digit chooses the list directly: 4 is list 3 counted from 0. BBC ONE was added
        // before this key, so it belongs to list 0 only.
        m.key(kBoxesDigit + 4);
        m.key(ZAZ_KEY_DOWN);
        m.key(ZAZ_KEY_SELECT);  // HD One into list 4
        // From HD One three downs pass Pay TV and Text Data and stop on Radio 4. With tags set,
        // the select further down acts on the tagged services together and then clears the tags.
        for (int i = 0; i < 3; ++i) m.key(ZAZ_KEY_DOWN);
        m.key(kBoxesKeyYellow);
        m.key(ZAZ_KEY_DOWN);
        m.key(kBoxesKeyYellow);
        m.key(ZAZ_KEY_SELECT);  // the tagged Radio 4 and Radio X into list 4
        m.settle();
        EXPECT_TRUE(markOf("BBC ONE", 0));
        EXPECT_FALSE(markOf("BBC ONE", 3));
        EXPECT_TRUE(markOf("HD One", 3));
        EXPECT_TRUE(markOf("Radio 4", 3));
        EXPECT_TRUE(markOf("Radio X", 3));
        EXPECT_FALSE(markOf("Text Data", 3));
        s.run.run([&] {
            EXPECT_EQ(3, dialog->editedList());
            EXPECT_FALSE(dialog->tags().areAnyServicesTagged());
            EXPECT_STREQ("Favourites 4", dialog->getTitle()->getText().charArray());
            // The legend: with five lists, left/right choose the list.
            ASSERT_NE(nullptr, dialog->getHelpBar());
            EXPECT_EQ((std::vector<std::string>{"Add/Remove", "Tag/Untag channel", "Select favourite list", "Tag/Untag All", "Filter"}),
                      drawntexts::of(*dialog->getHelpBar()));
        });
        std::string shot = AppScreenRun::shot("favourite_editor");
        ASSERT_TRUE(osdplanes::savePng(shot));

        // The filter opens over the editor's view and box; its favourites row cannot change.
        m.key(kBoxesKeyYellow);
        m.key(kBoxesKeyBlue);
        // The tag must be seen to exist before the filter changes. Otherwise the later check that
        // no service is tagged would also hold if the yellow key had never been handled.
        ASSERT_TRUE(testsupport::waitFor([&] {
            bool tagged = true;
            s.run.run([&] { tagged = dialog->tags().areAnyServicesTagged(); });
            return tagged;
        }));
        m.key(ZAZ_KEY_RIGHT);  // TV only: the tags go
        m.settle();
        s.run.run([&] {
            EXPECT_EQ("BBC ONE,HD One,Pay TV", viewNames(&dialog->view()));
            EXPECT_FALSE(dialog->tags().areAnyServicesTagged());
            EXPECT_FALSE(dialog->listBox().isActive()) << "the list is drawn inactive under the filter";
        });
        shot = AppScreenRun::shot("favourite_editor_filter");
        ASSERT_TRUE(osdplanes::savePng(shot));
        m.key(kBoxesKeyBlue);
        m.settle();
        s.run.run([&] { EXPECT_TRUE(dialog->listBox().isActive()) << "active again once the filter has gone"; });
        m.key(ZAZ_KEY_LEFT);  // back to list 3
        // Under the TV filter the view is BBC ONE, HD One, Pay TV, so one down from the top is HD
        // One. The digit then jumps from list 3 back to list 4, where select removes the service
        // because it is already in it.
        m.key(ZAZ_KEY_DOWN);
        m.key(kBoxesDigit + 4);
        m.key(ZAZ_KEY_SELECT);  // HD One out of list 4
        m.settle();
        EXPECT_FALSE(markOf("HD One", 3));
        m.key(kBoxesKeyMenu);
        EXPECT_EQ(0, m.end());
    }
    s.run.run([&] {
        // Four selects changed the lists, yet one write is expected: the changes are stored
        // together and not at each key.
        EXPECT_EQ(1, dialog->writes());
        dialog.reset();
    });

    // After a restart the lists are read back.
    s.box.reset();
    // The old box was released before the restart, and the dialog before that, since it works on
    // the box's services. The new box is not scanned, so both the services and their favourite
    // lists have to come from the store.
    ASSERT_TRUE(s.store.restart());
    s.box.reset(new ScannedBox(s.store));
    ASSERT_TRUE(s.box->made);
    DemoServiceList& again = s.box->services;
    EXPECT_TRUE(again.isInFavouriteList(s.box->indexOf("BBC ONE"), 0));
    EXPECT_FALSE(again.isInFavouriteList(s.box->indexOf("HD One"), 3));
    EXPECT_TRUE(again.isInFavouriteList(s.box->indexOf("Radio 4"), 3));
    EXPECT_TRUE(again.isInFavouriteList(s.box->indexOf("Radio X"), 3));
    EXPECT_FALSE(again.isInFavouriteList(s.box->indexOf("Text Data"), 3));
    EXPECT_FALSE(again.isInFavouriteList(s.box->indexOf("BBC ONE"), 3));
}

// Leaving without a change writes nothing.
TEST(FavouriteSelectionDialog, NoWriteWithoutChange) {
    BoxesRun s;
    ASSERT_TRUE(s.ready);
    std::unique_ptr<FavouriteSelectionDialog> dialog;
    s.run.run([&] { dialog.reset(new FavouriteSelectionDialog(s.run.ui(), *s.run.context, *s.preferences, s.box->services)); });
    {
        appscreen::AppModalRun m(s.run, [&] { return dialog->doModal(); }, [&] { return dialog->isRunning(); });
        ASSERT_TRUE(m.opened);
        s.run.run([&] {
            ASSERT_NE(nullptr, dialog->getHelpBar());
            EXPECT_EQ((std::vector<std::string>{"Add/Remove", "Tag/Untag channel", "Tag/Untag All", "Filter"}), drawntexts::of(*dialog->getHelpBar()))
                << "one list: nothing to choose";
        });
        // Neither down nor green puts a service into a list; that is done by select, which is not
        // pressed here. So the editor has been used but has nothing to store.
        m.key(ZAZ_KEY_DOWN);
        m.key(kBoxesKeyGreen);
        m.key(ZAZ_KEY_EXIT);
        EXPECT_EQ(0, m.end());
        EXPECT_TRUE(m.appSawKey(ZAZ_KEY_EXIT)) << "exit leaves, then acts";
    }
    s.run.run([&] {
        EXPECT_EQ(0, dialog->writes());
        dialog.reset();
    });
}

}  // namespace
