// The lists on a started UI thread over the 1280 x 720 OSD plane, from the fixture layouts
// (list 35-38: bands of 10 around rows of 30, so a list 320 high holds 10 rows): keys, paging and
// wrapping as tables of cases, the rows redrawn by each move, item insertion and removal, an
// empty list, a list of 1,000 items with a screenful of row windows, the title row, the basic
// list's items, and damaged list layouts.
#include "svg_widgets_src/SVGBasicListBox.h"
#include "svg_widgets_src/SVGBasicListBoxRow.h"
#include "svg_widgets_src/SVGDialog.h"
#include "tests/svg_widgets_src/screen/SVGScreenCanvas.h"
#include "tests/svg_widgets_src/screen/SVGWidgetsRun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

namespace svglisttest {

// A basic list that counts the rows it is asked to fill and may show an empty-list message.
class CountingList : public SVGBasicListBox {
public:
    CountingList(UIFramework& ui, SVGContext& context, bool title = false) : SVGBasicListBox(ui, context, title) {}
    // Counts the request and then lets the basic list fill the row. Tests set draws to 0 just
    // before a step, so the count tells how many rows that step filled again.
    void drawRow(int item, SVGListBoxRow* row) override {
        ++draws;
        SVGBasicListBox::drawRow(item, row);
    }
    bool displayMessageIfListEmpty() const override { return emptyMessage; }
    // The cast relies on the rows of a basic list being SVGBasicListBoxRow objects. The message is
    // counted apart from draws, so an empty list can show it with no item drawn.
    void drawRowWithListEmptyMessage(SVGListBoxRow* row) override {
        ++emptyDraws;
        static_cast<SVGBasicListBoxRow*>(row)->setText(UString("Nothing here"));
    }
    // The id, the index and the number in the text are the same, so a test can work out the text
    // expected in a row from the item's index alone.
    void fill(int count) {
        for (int i = 0; i < count; ++i) appendItem(i, UString(("Item " + std::to_string(i)).c_str()));
    }
    // getItem() gives null for an item that has no row, and "(none)" turns that into a failed
    // comparison that can be read.
    std::string rowText(int item) {
        SVGListBoxRow* row = getItem(item);
        return row == nullptr ? "(none)" : std::string(static_cast<SVGBasicListBoxRow*>(row)->textBox().getText().charArray());
    }
    int draws = 0;
    int emptyDraws = 0;
    bool emptyMessage = false;
};

using ListRun = svgwidgetstest::WidgetsRun;
using ListParent = svgwidgetstest::RecordingParent;

bool listKey(UIWindow& w, int key) { return svgwidgetstest::widgetsKey(w, ZAZ_keypressId(key)); }

// The keys a list handles: 562 and 563 page up and down, and 703 goes to the first item, as the
// cases below show.
const int kListKeys[] = {ZAZ_KEY_SELECT, ZAZ_KEY_UP, ZAZ_KEY_DOWN, 562, 563, 703};

// 10 rows: 10 + 10 x 30 + 10.
const IVRARect kTenRows(100, 100, 500, 420);

// Puts the window at first and the selection at selected.
void listPlace(CountingList& list, int first, int selected) {
    // setSelectedItem() puts the item in the top row as long as a full window fits below it, so
    // first may be at most the count less 10 in a long list. The step down then stays inside the
    // window. selected must not be less than first, since the difference is made unsigned.
    list.setSelectedItem(first);
    list.moveSelectionDown(unsigned(selected - first));
}

TEST(SVGListBox, KeysPageAndWrapAsTheCasesSay) {
    ListRun run;
    ASSERT_TRUE(run.started);
    ASSERT_TRUE(run.layouts.complete());
    struct Case {
        const char* what;
        int count, first, selected, key;
        bool used;
        int firstAfter, selectedAfter, draws;
    };
    // With 25 items and 10 rows the window can start no later than 25 - 10 = 15. Page down from 10
    // therefore moves 5 and not 10, and only the 5 rows that come into view are filled; a whole
    // page fills 10, a scroll by one row fills 1, and a move inside the window fills none. Page up
    // from 11 stops at 0 in the same way.
    const Case cases[] = {
        {"page down near the end", 25, 10, 12, 563, true, 15, 21, 5},
        {"page down from the top", 25, 0, 2, 563, true, 10, 12, 10},
        {"page up near the top", 25, 11, 13, 562, true, 0, 2, 10},
        {"page up by a page", 25, 12, 13, 562, true, 2, 3, 10},
        {"down on the last item wraps to the top", 25, 15, 24, ZAZ_KEY_DOWN, true, 0, 0, 10},
        {"up on the first item wraps to the bottom", 25, 0, 0, ZAZ_KEY_UP, true, 15, 24, 10},
        {"down at the end of a one-page list", 5, 0, 4, ZAZ_KEY_DOWN, true, 0, 0, 0},
        {"up at the top of a one-page list", 5, 0, 0, ZAZ_KEY_UP, true, 0, 4, 0},
        {"down on the bottom row scrolls one row", 25, 0, 9, ZAZ_KEY_DOWN, true, 1, 10, 1},
        {"up on the top row scrolls one row", 25, 5, 5, ZAZ_KEY_UP, true, 4, 4, 1},
        {"down inside the window", 25, 0, 3, ZAZ_KEY_DOWN, true, 0, 4, 0},
        {"first item group", 25, 0, 3, 703, true, 0, 0, 0},
        {"another key", 25, 0, 3, ZAZ_KEY_LEFT, false, 0, 3, 0},
        {"empty list", 0, 0, 0, ZAZ_KEY_DOWN, false, 0, -1, 0},
    };
    for (const Case& c : cases) {
        run.onUI([&] {
            ListParent parent(run.ui());
            parent.make(IVRARect(0, 0, 1280, 720));
            CountingList list(run.ui(), run.context);
            // Filled before create(), so the rows get their items when the list is made.
            list.fill(c.count);
            list.create(5, kTenRows, &parent);
            ASSERT_EQ(10, list.maxNumberOfRows()) << c.what;
            listPlace(list, c.first, c.selected);
            ASSERT_EQ(c.first, list.getFirstVisibleItem()) << c.what;
            // Creating and placing the list fill rows too; from here on only the key's own draws
            // count.
            list.draws = 0;
            EXPECT_EQ(c.used, listKey(list, c.key)) << c.what;
            EXPECT_EQ(c.firstAfter, list.getFirstVisibleItem()) << c.what;
            EXPECT_EQ(c.selectedAfter, list.getSelectedItem()) << c.what;
            EXPECT_EQ(c.draws, list.draws) << c.what;
            // An empty list has no selected row to look up, so the row checks are left out for it.
            if (c.count > 0) {
                EXPECT_EQ("Item " + std::to_string(c.selectedAfter), list.rowText(c.selectedAfter)) << c.what;
                EXPECT_EQ(SVGWindow::ACTIVE_FOCUSED, list.getItem(c.selectedAfter)->getState()) << c.what;
                // Walks the rows and not the items, so a row that kept the focus after the
                // selection moved on is caught as well.
                int focused = 0;
                for (int i = 0; i < list.numberOfRows(); ++i) focused += list.rowManager().getRowInternal(unsigned(i))->gotFocus() ? 1 : 0;
                EXPECT_EQ(1, focused) << c.what << ": one row has the focus";
                // Every visible row shows its own item, at its place in the window.
                for (int i = list.getSmallestIndex(); i <= list.getBiggestIndex(); ++i) {
                    EXPECT_EQ("Item " + std::to_string(i), list.rowText(i)) << c.what;
                    // The frame's top band is 10 and a row is 30 high: with the window at 15, item
                    // 17 is in the third row, at 100 + 10 + 2 x 30 = 170.
                    EXPECT_EQ(kTenRows.topLeft().y + 10 + (i - list.getFirstVisibleItem()) * 30, list.getItem(i)->getWindowRect().topLeft().y) << c.what;
                }
            }
            // The list goes first, as it is a child of the parent window.
            list.destroy();
            parent.destroy();
        });
    }
}

TEST(SVGListBox, SelectNotifiesTheParentAndEmptyListsDeclineEveryKey) {
    ListRun run;
    ASSERT_TRUE(run.started);
    run.onUI([&] {
        ListParent parent(run.ui());
        parent.make(IVRARect(0, 0, 1280, 720));
        CountingList list(run.ui(), run.context), empty(run.ui(), run.context), message(run.ui(), run.context);
        list.fill(3);
        list.create(9, kTenRows, &parent);
        // Two steps down from item 0 select item 2, whose id is also 2.
        list.moveSelectionDown(2);
        EXPECT_TRUE(listKey(list, ZAZ_KEY_SELECT));
        ASSERT_EQ(1u, parent.seen.size());
        EXPECT_EQ(UIListItemSelectedNotifyMessage::MessageType, parent.seen[0].type);
        EXPECT_EQ(2, parent.seen[0].id);
        // The message names its sender by the id given to create(), here 9, so a parent with
        // several lists can tell them apart.
        EXPECT_EQ(9, parent.seen[0].box);
        // Fewer items than rows: surplus rows hidden, no scroll bar.
        EXPECT_EQ(3, list.numberOfRows());
        // Row windows are made for the whole height, 10 of them, while numberOfRows() counts the 3
        // that show an item.
        EXPECT_EQ(10u, list.rowManager().getTotalNumberOfRows());
        for (unsigned i = 0; i < 10; ++i) EXPECT_EQ(i < 3, list.rowManager().getRowInternal(i)->isVisible()) << i;
        // A bar that was not created and one that is hidden both count as no bar, so the test does
        // not depend on which of the two the list chooses.
        EXPECT_FALSE(list.scrollBar().isCreated() && list.scrollBar().isVisible());
        // Hiding and showing the list acts on its children too; the 7 rows without an item must
        // not come back with the others.
        list.setVisible(false);
        list.setVisible(true);
        for (unsigned i = 3; i < 10; ++i) EXPECT_FALSE(list.rowManager().getRowInternal(i)->isVisible()) << "hidden again: " << i;

        empty.create(10, IVRARect(600, 100, 1000, 420), &parent);
        for (int key : kListKeys) EXPECT_FALSE(listKey(empty, key)) << key;
        EXPECT_EQ(-1, empty.getSelectedItem());
        EXPECT_EQ(-1, empty.getSelectedRow());
        EXPECT_EQ(-1, empty.getSelectedItemId());
        EXPECT_EQ(0, empty.getNumberOfPages());
        EXPECT_FALSE(empty.scrollBar().isCreated() && empty.scrollBar().isVisible());
        // Still the one message from the first list: Select on the empty list was among the keys
        // just sent and told the parent nothing.
        EXPECT_EQ(1u, parent.seen.size());
        // The bar normally depends on there being something to scroll. This setting overrides
        // that, and the check is made after an update().
        empty.showScroll(true);
        empty.update();
        EXPECT_TRUE(empty.scrollBar().isCreated() && empty.scrollBar().isVisible()) << "always shown";

        // Set before create(), because the rows are drawn there and the list asks then whether it
        // has a message to show.
        message.emptyMessage = true;
        message.create(11, IVRARect(600, 100, 1000, 420), &parent);
        EXPECT_EQ(1, message.emptyDraws);
        // The message takes the first row and the rest stay hidden. The list still counts as
        // empty, so it goes on declining keys.
        EXPECT_TRUE(message.rowManager().getRowInternal(0)->isVisible());
        EXPECT_FALSE(message.rowManager().getRowInternal(1)->isVisible());
        EXPECT_FALSE(listKey(message, ZAZ_KEY_DOWN));
        list.destroy();
        empty.destroy();
        message.destroy();
        parent.destroy();
    });
}

TEST(SVGListBox, InsertionAndRemovalKeepTheWindowFull) {
    ListRun run;
    ASSERT_TRUE(run.started);
    struct Case {
        const char* what;
        int count, first, selected, removeIndex;  // -1: append one
        int countAfter, firstAfter, selectedAfter;
    };
    // With 25 items and the window at 15, removing one leaves 24, whose last window starts at 14;
    // the selection goes from 20 to 19 and so stays in the sixth row. With the window at 5 there
    // are still items below, so the numbers stay at 5 and 7 and the rows show the items that moved
    // up. Removing the last item selects the one before it, and an emptied list has the selection
    // -1.
    const Case cases[] = {
        {"insertion keeps the window and the selected row", 25, 10, 12, -1, 26, 10, 12},
        {"removal at the end of a long list scrolls up one", 25, 15, 20, 3, 24, 14, 19},
        {"removal in the middle of a long list", 25, 5, 7, 3, 24, 5, 7},
        {"removing the selected last item of a short list", 5, 0, 4, 4, 4, 0, 3},
        {"removing the only item", 1, 0, 0, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        run.onUI([&] {
            CountingList list(run.ui(), run.context);
            list.fill(c.count);
            list.create(1, kTenRows, nullptr);
            listPlace(list, c.first, c.selected);
            // The id 1000 lies outside those given by fill(), since an id already in the list is
            // refused.
            if (c.removeIndex < 0) EXPECT_TRUE(list.appendItem(1000, UString("New")));
            else EXPECT_TRUE(list.removeItemByIndex(c.removeIndex));
            EXPECT_EQ(c.countAfter, list.numberOfItems()) << c.what;
            EXPECT_EQ(c.firstAfter, list.getFirstVisibleItem()) << c.what;
            EXPECT_EQ(c.selectedAfter, list.getSelectedItem()) << c.what;
            // The window shows as many items as there are, up to its 10 rows.
            EXPECT_EQ(std::min(c.countAfter, 10), list.numberOfRows()) << c.what;
            list.destroy();
        });
    }
}

TEST(SVGListBox, AThousandItemsMakeOnlyTheRowsThatFit) {
    ListRun run;
    ASSERT_TRUE(run.started);
    run.onUI([&] {
        CountingList list(run.ui(), run.context);
        list.fill(1000);
        EXPECT_EQ(0, list.draws) << "nothing drawn before creation";
        list.create(1, IVRARect(0, 0, 1280, 720), nullptr);
        // (720 - 20) / 30 rows.
        EXPECT_EQ(23, list.maxNumberOfRows());
        // The number of row windows follows the height of the list and not its 1,000 items; a move
        // fills the same 23 rows with other items.
        EXPECT_EQ(23u, list.rowManager().getTotalNumberOfRows());
        EXPECT_EQ(23, list.draws);
        EXPECT_EQ(23u + 1u, list.childWindows().size()) << "the rows and the scroll bar";
        EXPECT_TRUE(list.scrollBar().isVisible());
        // The bar stands in the band of 20 at the right edge, from 1264 to 1276, and runs beside
        // the rows from 10 to 10 + 690 - 2 = 698.
        EXPECT_EQ(IVRARect(1280 - 20 + 4, 10, 1280 - 20 + 16, 10 + 23 * 30 - 2), list.scrollBar().getWindowRect());
        // 1000 / 23 is 43.5, and the part page at the end counts as one.
        EXPECT_EQ(44, list.getNumberOfPages());
        EXPECT_EQ(1, list.getCurrentPage());
        list.draws = 0;
        EXPECT_TRUE(list.setSelectedItem(500));
        // A selected item outside the window becomes its top row, as far as the end of the list
        // allows.
        EXPECT_EQ(500, list.getFirstVisibleItem());
        EXPECT_EQ(23, list.draws);
        // 500 is 21 whole pages of 23 and 17 rows more. The window has passed the start of page
        // 22, so it is counted as page 23.
        EXPECT_EQ(23, list.getCurrentPage()) << "a window part way into a page counts as the next";
        EXPECT_TRUE(list.setSelectedItem(990));
        // The last full window starts at 977, so item 990 is selected in the fourteenth row and
        // not at the top.
        EXPECT_EQ(1000 - 23, list.getFirstVisibleItem()) << "near the end the window shows the last page";
        EXPECT_EQ(990, list.getSelectedItem());
        // The result tells whether the selection changed: it is false for the item already
        // selected and for an index outside 0 to 999.
        EXPECT_FALSE(list.setSelectedItem(990)) << "already selected";
        EXPECT_FALSE(list.setSelectedItem(1000));
        EXPECT_FALSE(list.setSelectedItem(-1));
        // Moving the window up past the first item stops at the top.
        list.moveWindowUp(5000);
        EXPECT_EQ(0, list.getFirstVisibleItem());
        EXPECT_EQ("Item 0", list.rowText(0));
        list.moveWindowDown(3);
        EXPECT_EQ(3, list.getFirstVisibleItem());
        // One step more than the window is from the top: it stops at 0 and does not turn negative
        // or wrap, as the selection keys do.
        list.moveWindowUp(4);
        EXPECT_EQ(0, list.getFirstVisibleItem());
        list.destroy();
        // destroy() drops the items along with the rows, so a list that is to be created again has
        // to be filled again.
        EXPECT_EQ(0, list.numberOfItems()) << "a destroyed list is empty";
        EXPECT_EQ(0u, list.rowManager().getTotalNumberOfRows());
    });
}

TEST(SVGListBox, FocusRedrawsTheFrameAndMovesTheRowFocus) {
    ListRun run;
    ASSERT_TRUE(run.started);
    run.onUI([&] {
        CountingList list(run.ui(), run.context);
        list.fill(25);
        list.create(1, kTenRows, nullptr);
        list.moveSelectionDown(3);
        // A new list is active and focused without being told so.
        EXPECT_EQ(SVGWindow::ACTIVE_FOCUSED, list.getState());
        list.draws = 0;
        list.setFocus(false);
        EXPECT_EQ(SVGWindow::ACTIVE_UNFOCUSED, list.getState());
        EXPECT_EQ(SVGWindow::ACTIVE_UNFOCUSED, list.getItem(3)->getState());
        EXPECT_EQ(SVGWindow::ACTIVE_UNFOCUSED, list.scrollBar().getState());
        // The state selects another frame layout, so a change of focus fills all 10 rows again,
        // unlike a move of the selection.
        EXPECT_EQ(10, list.draws) << "a full redraw";
        list.draws = 0;
        list.setFocus(false);
        // This keeps repeated focus calls from redrawing the list.
        EXPECT_EQ(0, list.draws) << "the same state redraws nothing";
        list.setFocus(true);
        EXPECT_EQ(SVGWindow::ACTIVE_FOCUSED, list.getItem(3)->getState());
        // Losing the focus and getting it back leaves the selection where it was, and its row
        // takes the focus again.
        EXPECT_EQ(3, list.getSelectedItem());
        list.setActive(false);
        EXPECT_EQ(SVGWindow::INACTIVE_FOCUSED, list.getState());
        // Being inactive spreads to all the rows, but the focus belongs to the selected row alone,
        // so items 0 and 3 end in different states.
        EXPECT_EQ(SVGWindow::INACTIVE_UNFOCUSED, list.getItem(0)->getState());
        EXPECT_EQ(SVGWindow::INACTIVE_FOCUSED, list.getItem(3)->getState());
        list.destroy();
        // The list was inactive when it was destroyed; destroy() puts the state back to the one it
        // started with.
        EXPECT_EQ(SVGWindow::ACTIVE_FOCUSED, list.getState()) << "ready to be created again";
    });
}

TEST(SVGListBox, TheTitleRowTakesTheFirstRowsPlaceAndIsMadeAnewOnEachRedraw) {
    ListRun run;
    ASSERT_TRUE(run.started);
    run.onUI([&] {
        CountingList list(run.ui(), run.context, true);
        // The title is set before create(), so the first drawing of the title row already has its
        // text.
        list.setTitle(UString("Title"));
        list.fill(25);
        list.create(1, kTenRows, nullptr);
        // The height still gives 10 rows; the title uses one of them and 9 are left for items.
        EXPECT_EQ(9, list.maxNumberOfRows());
        ASSERT_NE(nullptr, list.getTitleItem());
        EXPECT_EQ(kTenRows.topLeft().y + 10, list.getTitleItem()->getWindowRect().topLeft().y);
        // The title is at 100 + 10 = 110, so item 0 starts one row lower, at 140.
        EXPECT_EQ(kTenRows.topLeft().y + 40, list.getItem(0)->getWindowRect().topLeft().y);
        EXPECT_EQ("Title", std::string(static_cast<SVGBasicListBoxRow*>(list.getTitleItem())->textBox().getText().charArray()));
        EXPECT_TRUE(list.setTaggedTitle(true));
        // A redraw replaces the title row; the one before is gone (the list has one title row).
        list.setFocus(false);
        // Each of the two focus changes is a full redraw. If the old title row were kept, the
        // child count checked below would grow with each of them.
        list.setFocus(true);
        ASSERT_NE(nullptr, list.getTitleItem());
        EXPECT_EQ(9u + 1u + 1u, list.childWindows().size()) << "rows, one title row, scroll bar";
        list.destroy();
        // The pointer is reset with the window, so no row that is gone can be reached through it.
        EXPECT_EQ(nullptr, list.getTitleItem());
        CountingList plain(run.ui(), run.context);
        // A list made without a title row refuses the tag.
        EXPECT_FALSE(plain.setTaggedTitle(true));
    });
}

TEST(SVGBasicListBox, ItemsIdsAndValues) {
    ListRun run;
    ASSERT_TRUE(run.started);
    run.onUI([&] {
        CountingList list(run.ui(), run.context);
        EXPECT_TRUE(list.appendItem(7, UString("Seven")));
        EXPECT_TRUE(list.appendItem(8, UString("Eight")));
        // Ids must be unique, as removeItem(), updateItem() and getItemById() find an item by its
        // id; the refused item leaves the count at 2.
        EXPECT_FALSE(list.appendItem(7, UString("Again"))) << "duplicate id";
        EXPECT_EQ(2, list.totalNumberOfItems());
        // appendItems() takes no ids and uses each item's index: the three texts become items 2, 3
        // and 4 with the same ids.
        list.appendItems({UString("a"), UString("b"), UString("c")});
        EXPECT_EQ(2, list.getItemId(2));
        EXPECT_EQ(4, list.getItemId(4));
        EXPECT_EQ(-1, list.getItemId(-1));
        // -1 also stands for a value that has not been set.
        EXPECT_EQ(-1, list.getItemValue1(0));
        list.setItemValue1(0, 70);
        list.setItemValue2(1, 80);
        // An index outside the list is ignored.
        list.setItemValue1(99, 1);
        EXPECT_EQ(70, list.getItemValue1(0));
        EXPECT_EQ(80, list.getItemValue2(1));
        list.create(1, kTenRows, nullptr);
        // numberOfItems() is brought up to date by drawing, while totalNumberOfItems() counts the
        // stored items and was right before create().
        EXPECT_EQ(5, list.numberOfItems()) << "counted when drawn";
        // appendItem() works on a created list; appendItems() is for filling a list before it.
        list.appendItems({UString("late")});
        EXPECT_EQ(5, list.totalNumberOfItems()) << "appendItems on a created list does nothing";
        // The first item is selected, and its id is the 7 it was given, not its index 0.
        EXPECT_EQ(7, list.getSelectedItemId());
        // Changes the stored text only. The row goes on showing the old one until the list is
        // drawn, so a caller can make several changes and update once.
        EXPECT_TRUE(list.updateItem(8, UString("Eighty")));
        EXPECT_FALSE(list.updateItem(99, UString("none")));
        EXPECT_EQ("Eighty", std::string(list.getItemById(8).charArray()));
        EXPECT_EQ("Eight", list.rowText(1)) << "shown after update()";
        list.update();
        EXPECT_EQ("Eighty", list.rowText(1));
        EXPECT_FALSE(list.removeItem(99));
        // Five items have the indexes 0 to 4.
        EXPECT_FALSE(list.removeItemByIndex(5));
        list.moveSelectionDown(4);
        // Here 4 is an id, which happens to equal the index. The selection falls back to item 3,
        // whose id is 3.
        EXPECT_TRUE(list.removeItem(4)) << "the selected last item";
        EXPECT_EQ(3, list.getSelectedItem());
        EXPECT_EQ(3, list.getSelectedItemId());
        list.destroy();
        EXPECT_EQ(0, list.totalNumberOfItems());
        // The list was emptied by destroy() and can be filled and created a second time.
        EXPECT_TRUE(list.appendItem(1, UString("again")));
        list.create(1, kTenRows, nullptr);
        EXPECT_EQ(1, list.numberOfRows());
        EXPECT_EQ("again", list.rowText(0));
        list.destroy();
    });
}

// A list frame whose row band has no "rowPos", and lists with no layouts at all: no rows are
// made, nothing crashes, keys are declined.
TEST(SVGListBoxDamage, ARowBandWithoutRowPosAndMissingLayouts) {
    ListRun run;
    ASSERT_TRUE(run.started);
    svgtest::LayoutBuilder noRowPos;
    for (const char* band : {"Top", "Row", "Bot"}) {
        for (const char* side : {"L", "M", "R"}) {
            std::string g = std::string("g") + band + side, m = std::string("m") + band + side;
            // Builds the nine pieces of a frame, three bands by three sides, each a group with its
            // mask, such as "gTopL" holding "mTopL". No rectangle is named "rowPos", so the list
            // has no row height to divide its own height by.
            noRowPos.group(g).rect(m, 0, 0, 10, 10, 0, 10, "", "none").rect("", 0, 0, 10, 10, 0, 10, "", "#FF0000").end();
        }
    }
    // The first round serves the damaged bytes and the second takes the layouts away. All four
    // indexes are changed, one for each state, so setFocus() and setActive() below meet the damage
    // as well.
    for (int round = 0; round < 2; ++round) {
        for (int index : {35, 36, 37, 38}) {
            // replace() keeps a pointer to these bytes, so nothing may be added to noRowPos from
            // here on.
            if (round == 0) run.layouts.replace(index, noRowPos.bytes);
            else run.layouts.remove(index);
        }
        run.onUI([&] {
            CountingList list(run.ui(), run.context);
            list.fill(50);
            list.create(1, kTenRows, nullptr);
            EXPECT_EQ(0, list.maxNumberOfRows()) << round;
            EXPECT_EQ(0, list.numberOfRows()) << round;
            EXPECT_EQ(0, list.draws) << round;
            // The list has 50 items and still declines the keys: without rows there is nothing to
            // move through.
            for (int key : kListKeys) EXPECT_FALSE(listKey(list, key)) << round << " " << key;
            list.setFocus(false);
            list.setActive(false);
            // The items live apart from the rows, so adding and removing go on working when no row
            // could be made.
            EXPECT_TRUE(list.appendItem(100, UString("more")));
            EXPECT_TRUE(list.removeItemByIndex(0));
            list.destroy();
        });
    }
}

// The full-screen fixture dialog with a list of 1,000 items over most of it, scrolled to the
// middle with its fourth row focused, on the 1280 x 720 ARGB8888 OSD and read with PIL: the
// focused row alone in the focused row colour, every other row in the plain one.
TEST(SVGListBox, AFullScreenDialogWithAThousandItemsOnScreen) {
    ListRun run;
    ASSERT_TRUE(run.started);
    // Dialog and list are declared out here because they have to stay on screen between the UI
    // thread steps, while the picture is taken.
    SVGDialog dialog(run.ui(), run.context, svgwidgetfixtures::kWidgetsDialog);
    CountingList list(run.ui(), run.context);
    run.onUI([&] {
        ASSERT_TRUE(dialog.create());
        list.fill(1000);
        list.create(5, IVRARect(40, 40, 1240, 680), &dialog);
        list.setFocus(true);
        // Item 500 goes to the top row, and three steps down put the focus on 503, in the fourth
        // row.
        list.setSelectedItem(500);
        list.moveSelectionDown(3);
    });
    // (640 - 20) / 30 is 20.7, so 20 rows fit.
    EXPECT_EQ(20, list.maxNumberOfRows());
    EXPECT_EQ(500, list.getFirstVisibleItem());
    EXPECT_EQ(503, list.getSelectedItem());
    // The result is not looked at, since the folder may be there from an earlier run; if it could
    // not be made, savePng() fails in the assertion below.
    mkdir(QUOLT_SVG_SCREENS, 0755);
    std::string shot = std::string(QUOLT_SVG_SCREENS) + "/list_dialog_1000_items.png";
    run.onUI([] {});
    ASSERT_TRUE(osdplanes::savePng(shot));
    // Rows of 30 from y 50, each 28 high from 1 below its band's top; the focused one is the fourth.
    const int focusedTop = 40 + 10 + 3 * 30 + 1;
    // An entry with "=" names one pixel and its colour; one with "!" names an area where the
    // colour must not occur. focusedTop is 141, so the row is tried at y 143 and near both its
    // ends at 155, its neighbours at 113 and 173, and the areas above 140 and below 170 must be
    // free of the focused colour.
    std::vector<std::string> checks = {
        "20,20=101820",  // the dialog round the list
        "600," + std::to_string(focusedTop + 2) + "=f08000",
        "52," + std::to_string(focusedTop + 14) + "=f08000",
        "1218," + std::to_string(focusedTop + 14) + "=f08000",
        "600," + std::to_string(focusedTop - 30 + 2) + "=202840",
        "600," + std::to_string(focusedTop + 30 + 2) + "=202840",
        "0,0,1280," + std::to_string(focusedTop - 1) + "!f08000",
        "0," + std::to_string(focusedTop + 29) + ",1280,720!f08000",
    };
    EXPECT_TRUE(svgscreen::checkScreen(QUOLT_UI_PEERS, shot, checks)) << shot;
    run.onUI([&] {
        // The list is a child of the dialog and is destroyed before it.
        list.destroy();
        dialog.destroy();
    });
}

}  // namespace svglisttest
