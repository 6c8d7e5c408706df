// The channel list editor in the running receiver on the demo broadcast, driven by keys at the
// simulated remote: "menu", "down" and OK on the main menu's second entry open it on the playing
// service (its screen with the focused Select button and the detail panel read with PIL); OK on
// Select tunes to the highlighted service and shows the banner; "down" then OK tunes to the next
// one; a name changed in the editor is written when it closes and comes back after a restart.
// The key legend, the filter and the name entry opened from it by keys, their screens read with
// PIL; the favourite list editor opened from its Favourites button keeps a mark across a restart.
#include "tests/receiver/endtoend/DemoAppOnAir.h"
#include "tools/demobroadcast/DemoBroadcastPlan.h"

#include <string>

namespace {

using namespace pcremote;

class ChannelListKeysOnAir : public DemoAppOnAirTest {
protected:
    // Opens the editor from the main menu; false when it did not open.
    bool openEditor() { return openChannelList(); }
    // Whether the editor shows its function button `n` (0 Select ... 4 Favourites, in a row under
    // the title) focused, in the highlight colour, once the screen has caught up.
    bool buttonFocused(int n) {
        int left = (40 + n * 242) * 3 / 2 + 6, right = left + 336;
        return screenShows("channel_list_button.png", std::to_string(left) + ",138," + std::to_string(right) + ",192~f0a830");
    }
    // From the focused Select button, "right" until function button `n` shows focused; each press
    // once the one before has moved the focus (the remote drops a key equal to one still waiting).
    bool stepToButton(int n) {
        if (!buttonFocused(0)) return false;
        for (int k = 1; k <= n; ++k) {
            press(kRight);
            if (!buttonFocused(k)) return false;
        }
        return true;
    }
    // OK on the focused Edit name button: true once the name entry has opened.
    bool openNameEntry() {
        size_t from = receiver->mark();
        press(kSelect);
        return receiver->waitFor("app/editnamedialog: opened on ", 60, from);
    }
    // OK on the focused Select button: the editor closes and the banner names the service.
    std::string selectAndReadBanner() {
        size_t from = receiver->mark();
        press(kSelect);
        if (!receiver->waitFor("app/demoappscreens: channel list gave 0\n", 60, from)) return "";
        std::string shown = lineAfter("app/demoappscreens: banner shows ", from, 60);
        size_t space = shown.find(' ');
        // The banner goes by itself before the next key path starts.
        size_t shownAt = receiver->seen().find("app/demoappscreens: banner shows ", from);
        if (shownAt == std::string::npos || !receiver->waitFor("app/demoappscreens: banner closed\n", 60, shownAt)) return "";
        return space == std::string::npos ? "" : shown.substr(space + 1);
    }
};

}  // namespace

TEST_F(ChannelListKeysOnAir, OpensOnThePlayingServiceSelectsAndKeepsARename) {
    // A service plays: "program_up" from whatever the scan left.
    std::string playing;
    startAndWatch(playing);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(receiver->waitFor("app/demoappscreens: banner closed\n", 60, 0));

    // ---- Opened on the playing service: OK tunes to it again and the banner names it. ----
    ASSERT_TRUE(openEditor());
    // The focused Select button (highlight colour) under the title, the list's frame and the help
    // bar's row along the bottom (the 1280 x 720 layout drawn on the 1920 x 1080 output).
    EXPECT_TRUE(screenShows("channel_list_editor.png", "66,138,400,192~f0a830 66,690,1860,940~f2f2f2 45,960,1875,1025~1e3352"))
        << "the editor with its detail panel";
    EXPECT_EQ(playing, selectAndReadBanner());
    EXPECT_EQ(playing, first("rt_gsn"));

    // ---- "down" then OK: the next service of the list plays. ----
    ASSERT_TRUE(openEditor());
    press(kDown);
    std::string next = selectAndReadBanner();
    ASSERT_FALSE(next.empty());
    EXPECT_NE(playing, next);
    EXPECT_EQ(next, changedFrom(playing));

    // ---- A rename: Edit name, "2" on the first letter, OK; then Select shows the new name. The
    // remote drops a key while the same key still waits in its queue (no build-up of keys), so a
    // key pressed twice is pressed again only once the first has moved the focus. ----
    ASSERT_TRUE(openEditor());
    ASSERT_TRUE(stepToButton(2));
    // The name entry takes "2" and OK once it is open: the remote would drop the second OK while
    // the first still waited in its queue.
    size_t from = receiver->mark();
    ASSERT_TRUE(openNameEntry());
    press(2);
    press(kSelect);
    ASSERT_TRUE(receiver->waitFor("app/editnamedialog: name confirmed: ", 60, from));
    press(kLeft);
    ASSERT_TRUE(buttonFocused(1));
    press(kLeft);
    ASSERT_TRUE(buttonFocused(0));
    std::string renamed = selectAndReadBanner();
    ASSERT_FALSE(renamed.empty());
    EXPECT_NE(next, renamed);
    EXPECT_EQ(next.substr(1), renamed.substr(1)) << "only the first letter changed";

    // ---- After a restart the editor still lists the new name. ----
    receiver->type("STANDBY\n");
    EXPECT_EQ(0, receiver->waitForExit());
    start();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitUntil("rt_gss", [&](const std::string& s) { return s == "0" || s == "2"; }, 30));
    ASSERT_TRUE(openEditor());
    EXPECT_EQ(renamed, selectAndReadBanner());
    receiver->type("RESET\n");
    EXPECT_EQ(75, receiver->waitForExit());
}

namespace {

// The nested screens of the editor (the 1280 x 720 layouts drawn on the 1920 x 1080 output).
// The key legend: the left column's sentences (light text) over the legend's dark ground, the
// yellow and green tagging keys' icons in the right column only with Delete or Lock focused.
const char kLegend[] = "330,180,900,225~f2f2f2 330,735,900,780~f2f2f2";
const char kLegendTagKeys[] = "966,585,1020,621~dcc814 966,648,1020,684~1ea032";
const char kLegendNoTagKeys[] = "900,120,1695,930!dcc814 900,120,1695,930!1ea032";
// The list's rows below the first, left of where the filter covers them: no name's ink.
const char kListRowsEmpty[] = "150,310,360,600!8c96a8";
// The filter's rows: the focused row's label in the highlight colour.
std::string filterRowFocused(int row, bool focused) {
    int top = 312 + row * 60;
    return "396," + std::to_string(top) + ",828," + std::to_string(top + 42) + (focused ? "~" : "!") + "f0a830";
}

class ChannelListScreensOnAir : public ChannelListKeysOnAir {
protected:
    // Presses `rc` and waits for the editor's console line `line` (whole) after it.
    bool pressUntil(int rc, const std::string& line) {
        size_t from = receiver->mark();
        press(rc);
        return receiver->waitFor("app/channellistdialog: " + line + "\n", 60, from);
    }
    // The filter's line for a change: the rest after "filter applied: ".
    std::string filterChange(int rc) { return pressFor(rc, "app/channellistfiltersortdialog: filter applied: "); }
    // `rc` closes the editor with 0 and the banner that follows goes by itself.
    bool closesEditor(int rc, const std::string& line) {
        size_t from = receiver->mark();
        press(rc);
        if (!receiver->waitFor("app/channellistdialog: " + line + "\n", 60, from)) return false;
        if (!receiver->waitFor("app/demoappscreens: channel list gave 0\n", 60, from)) return false;
        return receiver->waitFor("app/demoappscreens: banner closed\n", 60, from);
    }
};

bool isRadio(const std::string& name) {
    for (const demobroadcast::Multiplex& mux : demobroadcast::demoPlan().multiplexes)
        for (const demobroadcast::Service& service : mux.services)
            if (service.name == name) return service.type == 0x02 || service.type == 0x0A;
    return false;
}

}  // namespace

// The key legend, the filter and the name entry opened by keys from the editor, their screens read
// with PIL: "info" shows the legend with the tagging keys only with Delete focused; blue opens the
// filter, each change narrows the list at once (radio only: Select tunes a radio service), the
// focused row is remembered for the filter's next opening in the editor, a letter no name starts
// with empties the list, red resets, "exit" closes the filter and the editor; the name entry is
// left by "menu" alone and by "exit" with the editor.
TEST_F(ChannelListScreensOnAir, KeyLegendFilterAndNameEntry) {
    std::string playing;
    startAndWatch(playing);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(receiver->waitFor("app/demoappscreens: banner closed\n", 60, 0));

    // ---- The key legend: without the tagging keys on Select, with them on Delete. ----
    ASSERT_TRUE(openEditor());
    ASSERT_TRUE(buttonFocused(0));
    ASSERT_TRUE(pressUntil(kInfo, "key legend opens"));
    EXPECT_TRUE(screenShows("channel_list_legend.png", std::string(kLegend) + " " + kLegendNoTagKeys)) << "the legend, no tagging keys";
    ASSERT_TRUE(pressUntil(kExit, "key legend closed"));
    ASSERT_TRUE(stepToButton(1));
    ASSERT_TRUE(pressUntil(kInfo, "key legend opens with the tagging keys"));
    EXPECT_TRUE(screenShows("channel_list_legend_tag_keys.png", std::string(kLegend) + " " + kLegendTagKeys)) << "the legend with the tagging keys";
    ASSERT_TRUE(pressUntil(kInfo, "key legend closed"));
    press(kLeft);
    ASSERT_TRUE(buttonFocused(0));

    // ---- The filter: TV only, then radio only; the list follows and Select tunes a radio. ----
    ASSERT_TRUE(pressUntil(kBlue, "filter opens"));
    EXPECT_TRUE(screenShows("channel_list_filter.png", filterRowFocused(0, true) + " " + filterRowFocused(2, false))) << "the filter on its first row";
    std::string tv = filterChange(kRight);
    ASSERT_EQ(0u, tv.find("type 1, CA 0, letter *, favourites 0, ")) << tv;
    std::string radio = filterChange(kRight);
    ASSERT_EQ(0u, radio.find("type 2, CA 0, letter *, favourites 0, ")) << radio;
    EXPECT_EQ(std::string::npos, radio.find(", 0 services")) << "the demo broadcast's radio services";
    ASSERT_TRUE(pressUntil(kSelect, "filter closed"));
    std::string tuned = selectAndReadBanner();
    EXPECT_TRUE(isRadio(tuned)) << tuned;

    // ---- The filter again: the letter row; "1" ("0": no name starts with it) empties the list;
    // closed and opened again it is still on the letter row; red resets; "exit" closes both. ----
    ASSERT_TRUE(openEditor());
    ASSERT_TRUE(pressUntil(kBlue, "filter opens"));
    ASSERT_TRUE(screenShows("channel_list_filter_row0.png", filterRowFocused(0, true)));
    press(kDown);
    ASSERT_TRUE(screenShows("channel_list_filter_row1.png", filterRowFocused(1, true)));
    press(kDown);
    ASSERT_TRUE(screenShows("channel_list_filter_row2.png", filterRowFocused(2, true)));
    std::string none = filterChange(1);
    EXPECT_NE(std::string::npos, none.find("letter 0, ")) << none;
    EXPECT_NE(std::string::npos, none.find(", 0 services")) << none;
    ASSERT_TRUE(pressUntil(kSelect, "filter closed"));
    // The editor alone, its list empty: the rows below the first hold no names.
    ASSERT_TRUE(screenShows("channel_list_filtered_empty.png", filterRowFocused(2, false) + " " + kListRowsEmpty));
    ASSERT_TRUE(pressUntil(kBlue, "filter opens"));
    EXPECT_TRUE(screenShows("channel_list_filter_remembered.png", filterRowFocused(2, true) + " " + filterRowFocused(0, false) + " " + kListRowsEmpty))
        << "the letter row remembered";
    std::string reset = filterChange(kRed);
    ASSERT_EQ(0u, reset.find("type 0, CA 0, letter *, favourites 0, ")) << reset;
    EXPECT_EQ(std::string::npos, reset.find(", 0 services")) << reset;
    ASSERT_TRUE(closesEditor(kExit, "filter closed"));

    // ---- The name entry: "menu" leaves it alone, "exit" leaves it and the editor. ----
    ASSERT_TRUE(openEditor());
    ASSERT_TRUE(stepToButton(2));
    ASSERT_TRUE(openNameEntry());
    EXPECT_TRUE(screenShows("channel_list_edit_name.png", "396,309,1506,357~f0a830 396,309,1506,357~1a1a1a")) << "the name entry with the name";
    ASSERT_TRUE(pressUntil(kMenu, "name entry left"));
    EXPECT_TRUE(buttonFocused(2)) << "the editor stays on Edit name";
    ASSERT_TRUE(openNameEntry());
    ASSERT_TRUE(closesEditor(kExit, "name entry left"));
    receiver->type("RESET\n");
    EXPECT_EQ(75, receiver->waitForExit());
}

namespace {

// The favourite list editor's screen (the 1280 x 720 layout on the 1920 x 1080 output): no row of
// function buttons under the title (the channel list editor's focused Favourites button is
// orange there), the first row highlighted, and the first list's mark (a grey key-cap icon) in
// its marks column or not.
const char kFavouriteEditorNoMark[] = "1510,140,1855,190!f0a830 100,242,1740,292~f0a830 1150,252,1186,284!5a5a6e";
const char kFavouriteEditorMark[] = "1510,140,1855,190!f0a830 100,242,1740,292~f0a830 1150,252,1186,284~5a5a6e";

// The favourite list editor opened from the channel list editor's Favourites button (the fifth),
// reached by "right" once each press has moved the focus.
class FavouriteEditorKeysOnAir : public ChannelListKeysOnAir {
protected:
    // The first favourite list's editor; its console line's rest ("1 of 5 (N services)").
    std::string openFavouriteEditor() {
        if (!openEditor() || !stepToButton(4)) return "";
        size_t from = receiver->mark();
        press(kSelect);
        return lineAfter("app/favouriteselectiondialog: editing favourite list ", from, 60);
    }
    // OK on the highlighted service: what the editor did ("added to favourite list 1: name").
    std::string toggleHighlighted() {
        size_t from = receiver->mark();
        press(kSelect);
        return lineAfter("app/favouriteselectiondialog: ", from, 60);
    }
};

}  // namespace

TEST_F(FavouriteEditorKeysOnAir, AServiceMarkedStaysAFavouriteAfterARestart) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    scan();
    ASSERT_FALSE(HasFatalFailure());

    std::string opened = openFavouriteEditor();
    ASSERT_NE(std::string::npos, opened.find("1 of ")) << receiver->seen();
    EXPECT_TRUE(screenShows("favourite_editor.png", kFavouriteEditorNoMark)) << "the editor on the first service, not marked";
    std::string added = toggleHighlighted();
    ASSERT_EQ(0u, added.find("added to favourite list 1: ")) << added;
    std::string name = added.substr(std::string("added to favourite list 1: ").size());
    EXPECT_TRUE(screenShows("favourite_editor_marked.png", kFavouriteEditorMark)) << "the editor with the service marked";
    size_t from = receiver->mark();
    press(kExit);
    ASSERT_TRUE(receiver->waitFor("app/favouriteselectiondialog: favourite lists written\n", 60, from)) << receiver->seen().substr(from);

    // After a restart the same service is on the list: OK on it takes it out again.
    receiver->type("STANDBY\n");
    EXPECT_EQ(0, receiver->waitForExit());
    start();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitUntil("rt_gss", [&](const std::string& s) { return s == "0" || s == "2"; }, 30));
    opened = openFavouriteEditor();
    ASSERT_NE(std::string::npos, opened.find("1 of ")) << receiver->seen();
    EXPECT_TRUE(screenShows("favourite_editor_after_restart.png", kFavouriteEditorMark)) << "the mark after the restart";
    EXPECT_EQ("removed from favourite list 1: " + name, toggleHighlighted());
    from = receiver->mark();
    press(kExit);
    EXPECT_TRUE(receiver->waitFor("app/favouriteselectiondialog: favourite lists written\n", 60, from));

    // Blue opens the filter over the favourite editor; radio only narrows its list at once, so OK
    // on its first row adds a radio service.
    opened = openFavouriteEditor();
    ASSERT_NE(std::string::npos, opened.find("1 of ")) << receiver->seen();
    from = receiver->mark();
    press(kBlue);
    ASSERT_TRUE(receiver->waitFor("app/favouriteselectiondialog: filter opens\n", 60, from));
    EXPECT_TRUE(screenShows("favourite_editor_filter.png", filterRowFocused(0, true))) << "the filter over the favourite editor";
    ASSERT_EQ(0u, pressFor(kRight, "app/channellistfiltersortdialog: filter applied: ").find("type 1, "));
    std::string radio = pressFor(kRight, "app/channellistfiltersortdialog: filter applied: ");
    ASSERT_EQ(0u, radio.find("type 2, ")) << radio;
    EXPECT_EQ(std::string::npos, radio.find(", 0 services")) << radio;
    from = receiver->mark();
    press(kSelect);
    ASSERT_TRUE(receiver->waitFor("app/favouriteselectiondialog: filter closed\n", 60, from));
    std::string radioAdded = toggleHighlighted();
    ASSERT_EQ(0u, radioAdded.find("added to favourite list 1: ")) << radioAdded;
    EXPECT_TRUE(isRadio(radioAdded.substr(std::string("added to favourite list 1: ").size()))) << radioAdded;
    from = receiver->mark();
    press(kExit);
    EXPECT_TRUE(receiver->waitFor("app/favouriteselectiondialog: favourite lists written\n", 60, from));
    receiver->type("RESET\n");
    EXPECT_EQ(75, receiver->waitForExit());
}
