// The help bar (packed, spread, right pane, a pane that does not fit, background, extended help)
// and the dialog bases (widgets from named rectangles, the full-screen furniture and the shared
// key table: which keys the next handler sees, in order), run on the OSD with keys through the UI
// queue; screens kept and read with PIL.
#include "app/DateTimeBox.h"
#include "app/SVGFullScreenDialog.h"
#include "app/SVGHelpBar.h"
#include "app/SVGWidgetDialog.h"
#include "app/UserPreferences.h"

#include "svg_widgets_src/SVGImage.h"
#include "svg_widgets_src/SVGScrollBar.h"
#include "svg_widgets_src/SVGSelectionBox.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "svg_widgets_src/SVGTextEntryBox.h"
#include "tests/app/AppScreenRun.h"
#include "tests/support/WaitFor.h"
#include "tests/ui_framework_src/DrawnTexts.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIRemoteKeyPressMessage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace {

using appscreen::AppScreenRun;

// The bar tests place their bars inside this panel, so a bar's place is panel-relative: x 20, y
// 380 comes out on the screen at x 240 + 20 = 260, y 130 + 380 = 510. The regions read from the
// screenshots use those screen numbers.
const int kLegendLayout = 73;     // a 800 x 460 panel at (240, 130)
const int kFullScreenLayout = 97; // title, clock and help bar, with settings rows
const int kNoHelpBarLayout = 53;  // title, no help bar
const int kNoTitleLayout = 900;   // the test's own: a panel without title

// Builds the description a help bar is created from, as a layout would supply it. The rectangle
// takes corners rather than a size, hence x + width and y + height, and its numbers are relative
// to the parent panel.
RectangleDescription barPlace(int x, int y, int width, int height = 40) {
    RectangleDescription d;
    d.name = "helpBar";
    d.rect = IVRARect(x, y, x + width, y + height);
    d.strokeColour = rgba_drawing_colour(242, 242, 242, 255);
    d.fillColour = rgba_drawing_colour(20, 35, 58, 255);
    return d;
}

// Keeps one legend panel and the bars a test makes in it. Windows are made and destroyed through
// run.run, on the UI thread. If the run did not start, the constructor leaves early with panel
// null and made false, so a test has to assert run.started and made before it calls bar().
struct BarsRun {
    BarsRun() {
        mkdir(QUOLT_APP_SCREENS, 0755);
        if (!run.started) return;
        run.run([this] {
            panel.reset(new SVGDialog(run.ui(), *run.context, kLegendLayout));
            made = panel->create();
        });
    }
    // Bars go before the panel they were created in: first their windows, then the objects, then
    // the panel. The panel may be null here, when the run did not start.
    ~BarsRun() {
        run.run([this] {
            for (auto& b : bars) b->destroy();
            bars.clear();
            if (panel) panel->destroy();
            panel.reset();
        });
    }
    // Call it from inside run.run. The bars are held by pointer, so a reference returned earlier
    // stays good when a second bar makes the vector grow; the spread test uses two at once.
    SVGHelpBar& bar(int layout, int x, int y, int width, int height = 40) {
        bars.emplace_back(new SVGHelpBar(run.ui(), *run.context, layout));
        bars.back()->create(barPlace(x, y, width, height), panel.get());
        return *bars.back();
    }
    AppScreenRun run;
    std::unique_ptr<SVGDialog> panel;
    std::vector<std::unique_ptr<SVGHelpBar>> bars;
    bool made = false;
};

// Edges in screen coordinates. Two boxes that touch share the number: the right edge of an image
// equals the left edge of the text that follows it.
int leftOf(UIWindow* w) { return w->getWindowRect().topLeft().x; }
int rightOf(UIWindow* w) { return w->getWindowRect().bottomRight().x; }

// Packing runs from left to right: ten pixels of lead, the image, its text directly after it,
// fifteen pixels, then the next image. With the bar at 260 the first image starts at 270.
TEST(SVGHelpBar, OneOrTwoPanesPackFromTenWithFifteenBetween) {
    BarsRun b;
    ASSERT_TRUE(b.run.started && b.made);
    b.run.run([&] {
        // Layout -1 gives a bar without background and with both margins 0, so the positions below
        // depend on the packing alone.
        SVGHelpBar& bar = b.bar(-1, 20, 380, 760);
        EXPECT_FALSE(bar.hasBackground());
        EXPECT_EQ(0, bar.leftMargin());
        EXPECT_EQ(0, bar.rightMargin());
        // The arguments are the pane's index, its image id, its string id and its line, 1 or 2.
        // Setting panes does not place them; the update() after the last one does.
        bar.setPane(0, 24, 932, 1);
        bar.setPane(1, 131, 620, 1);
        bar.update();
        int barLeft = bar.getWindowRect().topLeft().x;
        EXPECT_EQ(260, barLeft) << "the panel's left plus 20";
        EXPECT_EQ(barLeft + 10, leftOf(bar.paneImage(0)));
        EXPECT_EQ(rightOf(bar.paneImage(0)), leftOf(bar.paneText(0)));
        EXPECT_GT(bar.paneText(0)->getWindowRect().width(), 10) << "as wide as \"OK\"";
        EXPECT_EQ(rightOf(bar.paneText(0)) + 15, leftOf(bar.paneImage(1)));
        EXPECT_EQ(rightOf(bar.paneImage(1)), leftOf(bar.paneText(1)));
        // The order matters as well as the texts: they are expected pane by pane from the left.
        EXPECT_EQ((std::vector<std::string>{"OK", "Exit help"}), drawntexts::of(bar));
        EXPECT_EQ(2, bar.numberOfFirstLineItems());
        EXPECT_FALSE(bar.isDoubleLine());
    });
    // The screen is read after run.run has returned, when the bar is complete. In the regions, ~
    // asks for a colour to be present and ! for it to be absent; the y range 510 to 550 is the
    // bar's 40 rows.
    std::string shot = AppScreenRun::shot("help_bar_packed");
    ASSERT_TRUE(osdplanes::savePng(shot));
    // The icons and both texts are drawn: "OK" right of the first icon, "Exit help" right of the
    // second (a text box too short for the font, or narrower than its text, draws nothing or cuts it).
    EXPECT_TRUE(AppScreenRun::check(shot, {"260,510,400,550~5a6270", "320,515,380,545~f2f2f2", "460,515,540,545~f2f2f2", "515,515,540,545~f2f2f2"}))
        << shot;
}

TEST(SVGHelpBar, ThreePanesSpreadOverTheWidthAndAPaneThatDoesNotFitIsEmptied) {
    BarsRun b;
    ASSERT_TRUE(b.run.started && b.made);
    b.run.run([&] {
        SVGHelpBar& wide = b.bar(-1, 20, 300, 760);
        // Three equal panes, so that the width measured on pane 0 holds for the other two and one
        // spacing serves them all.
        for (int i = 0; i < 3; ++i) wide.setPane(i, 24, 932, 1);
        wide.update();
        int left = wide.getWindowRect().topLeft().x;
        int paneWidth = wide.getWidth(wide.paneImage(0), wide.paneText(0));
        // What the panes leave free is divided by three, not by the two gaps between them, so a
        // gap also follows the last pane. With panes 100 wide: (760 - 300) / 3 = 153 in whole
        // numbers, which puts them at 0, 253 and 506 from the bar's left.
        int spacing = (760 - 3 * paneWidth) / 3;
        EXPECT_EQ(left, leftOf(wide.paneImage(0))) << "spread from the left margin (0)";
        EXPECT_EQ(left + paneWidth + spacing, leftOf(wide.paneImage(1)));
        EXPECT_EQ(left + 2 * (paneWidth + spacing), leftOf(wide.paneImage(2)));

        // At 150 wide there is room for the "OK" pane but not for an "Exit help" pane beside it.
        SVGHelpBar& narrow = b.bar(-1, 20, 380, 150);
        narrow.setPane(0, 24, 932, 1);
        narrow.setPane(1, 131, 620, 1);
        narrow.setPane(2, 131, 620, 1);
        narrow.update();
        EXPECT_TRUE(narrow.paneImage(0)->isCreated());
        EXPECT_FALSE(narrow.paneImage(2)->isCreated()) << "emptied, not cut";
        EXPECT_FALSE(narrow.paneImage(1)->isCreated()) << "emptied, not cut";
        EXPECT_EQ(std::vector<std::string>{"OK"}, drawntexts::of(narrow)) << "the panes that do not fit draw nothing";
        // Emptying a pane for lack of room takes away its windows but not its place in the line,
        // so the count is still the three panes that were set.
        EXPECT_EQ(3, narrow.numberOfFirstLineItems()) << "its line stays";
    });
}

TEST(SVGHelpBar, RightPaneAndBackgroundAndDoubleLine) {
    BarsRun b;
    ASSERT_TRUE(b.run.started && b.made);
    b.run.run([&] {
        // Layout 227 is the case with a background; here the margins come out above 0, unlike
        // those of the bars made with -1.
        SVGHelpBar& bar = b.bar(227, 20, 380, 760);
        EXPECT_TRUE(bar.hasBackground());
        EXPECT_GT(bar.leftMargin(), 0);
        EXPECT_GT(bar.rightMargin(), 0);
        bar.setPane(0, 24, 932, 1);
        // The right pane is stored as pane 13. Its image alone is enough for hasRightPane(),
        // before any text is set.
        bar.setRightImagePane(131);
        EXPECT_TRUE(bar.hasRightPane());
        bar.setRightTextPane(620);
        bar.update();
        IVRARect r = bar.getWindowRect();
        // This pane is placed from the right: its text ends at the bar's edge and its image ends
        // where the text starts.
        EXPECT_EQ(r.bottomRight().x, rightOf(bar.paneText(13))) << "pinned to the right edge";
        EXPECT_EQ(leftOf(bar.paneText(13)), rightOf(bar.paneImage(13)));
        bar.clearRightImagePane();
        EXPECT_TRUE(bar.hasRightPane()) << "clearing the image keeps the right pane";
        bar.clearRightTextPane();
        EXPECT_FALSE(bar.hasRightPane());
        bar.setPane(1, 131, 620, 2);
        EXPECT_TRUE(bar.isDoubleLine());
        bar.clearImagePane(1, 2);
        EXPECT_FALSE(bar.isDoubleLine()) << "a second-line pane without image";
        // Index 14 is one past the right pane and is refused with false. Index -1, on the text
        // side, is ignored, and the count below shows that it added nothing.
        EXPECT_FALSE(bar.setImagePane(14, 24, 1));
        bar.setTextPane(-1, 932, 1);
        EXPECT_EQ(1, bar.numberOfFirstLineItems() - 1) << "pane 13 still counts its line";
    });
    std::string shot = AppScreenRun::shot("help_bar_background");
    ASSERT_TRUE(osdplanes::savePng(shot));
}

// The channel list's legend: one first-line pane with text, an emptied one beside it, and both
// second-line partners filled. The emptied pane draws nothing: no text box frame stands in the
// bar, nor above it (a pane without image is laid out from its top).
TEST(SVGHelpBar, AnEmptiedPaneDrawsNoBox) {
    BarsRun b;
    ASSERT_TRUE(b.run.started && b.made);
    // These are filled on the UI thread and read afterwards by the test thread, which is possible
    // because run.run returns only when its function is done.
    int columnLeft = 0, imageTop = 0, barTop = 0;  // the second column's left, its partner's top, the bar's top
    b.run.run([&] {
        SVGHelpBar& bar = b.bar(-1, 20, 380, 760);
        bar.setPane(0, 24, 932, 1);
        bar.setPane(1, SVGHelpBar::NO_IMAGE, SVGHelpBar::EMPTY_STRING, 1);
        bar.setPane(2, 131, 620, 2);
        bar.setPane(3, 131, 620, 2);
        // Pairs the two lines into columns: pane 2 goes under pane 0 and pane 3 under pane 1. The
        // emptied pane 1 therefore still fixes where a column stands, though it has width 0.
        bar.updateDoubleLine();
        EXPECT_EQ(0, bar.paneText(1)->getWindowRect().width());
        EXPECT_GT(bar.paneText(3)->getWindowRect().width(), 0);
        EXPECT_EQ(leftOf(bar.paneImage(3)), leftOf(bar.paneText(1))) << "the emptied pane heads the second column";
        columnLeft = leftOf(bar.paneImage(3));
        // The higher of the partner's two tops, so that the area searched for a stray frame ends
        // just above whatever the partner itself draws.
        imageTop = std::min(bar.paneImage(3)->getWindowRect().topLeft().y, bar.paneText(3)->getWindowRect().topLeft().y);
        barTop = bar.getWindowRect().topLeft().y;
    });
    std::string shot = AppScreenRun::shot("help_bar_emptied_pane");
    ASSERT_TRUE(osdplanes::savePng(shot));
    char column[96], partner[96];
    // The area starts 4 pixels left of the column and 12 above the bar, so a frame line drawn on
    // or slightly outside the edge is found too.
    std::snprintf(column, sizeof column, "%d,%d,%d,%d!6f8fc4@8", columnLeft - 4, barTop - 12, columnLeft + 120, imageTop - 1);
    // The same colour has to be present in the partner's area. Without this, the absence above
    // would also hold on a screen where no frame was drawn at all.
    std::snprintf(partner, sizeof partner, "%d,%d,%d,%d~6f8fc4", columnLeft, imageTop, columnLeft + 300, imageTop + 32);
    EXPECT_TRUE(AppScreenRun::check(shot, {column, partner})) << shot;
}

// Two lines whose panes are not all paired: the guide's seventh first-line pane has no partner
// below it, the channel list's second-line "More" stands under an emptied first-line pane. Every
// item keeps to its own line: one top for the first line's images, one for the second's, as the
// complete pairs have them.
TEST(SVGHelpBar, APaneWithoutPartnerKeepsToItsLine) {
    BarsRun b;
    ASSERT_TRUE(b.run.started && b.made);
    // Index 0 holds the top of the first line's images and index 1 that of the second's, both
    // taken from a complete pair; the lone pane's top is then compared with the line it belongs
    // to.
    int guideTops[2] = {0, 0}, guideLone = 0, listTops[2] = {0, 0}, listLone = 0;
    IVRARect guideRect, guideLoneText;
    b.run.run([&] {
        SVGHelpBar& guide = b.bar(-1, 20, 330, 760, 64);
        // Four first-line panes, three partners: the last first-line pane stands alone.
        for (int i = 0; i < 4; ++i) guide.setPane(i, 24, 932, 1);
        // Panes 4, 5 and 6 go under 0, 1 and 2, which leaves pane 3 without a partner.
        for (int i = 4; i < 7; ++i) guide.setPane(i, 131, 620, 2);
        guide.updateDoubleLine();
        // A failed ASSERT leaves only this lambda, not the test. The tops would then still be 0
        // and the comparisons after the lambda would fail as well.
        ASSERT_TRUE(guide.paneImage(3)->isCreated()) << "the lone pane fits";
        guideTops[0] = guide.paneImage(0)->getWindowRect().topLeft().y;
        guideTops[1] = guide.paneImage(4)->getWindowRect().topLeft().y;
        guideLone = guide.paneImage(3)->getWindowRect().topLeft().y;
        guideRect = guide.getWindowRect();
        guideLoneText = guide.paneText(3)->getWindowRect();
        SVGHelpBar& list = b.bar(-1, 20, 400, 760, 64);
        list.setPane(0, 24, 932, 1);
        // Pane 1 is emptied, so its partner, pane 3, is the lone one on the second line: the
        // mirror image of the guide's case.
        list.setPane(1, SVGHelpBar::NO_IMAGE, SVGHelpBar::EMPTY_STRING, 1);
        list.setPane(2, 131, 620, 2);
        list.setPane(3, 131, 620, 2);
        list.updateDoubleLine();
        listTops[0] = list.paneImage(0)->getWindowRect().topLeft().y;
        listTops[1] = list.paneImage(2)->getWindowRect().topLeft().y;
        listLone = list.paneImage(3)->getWindowRect().topLeft().y;
    });
    // The two lines must differ first; if they had the same top, the comparison with the lone pane
    // would prove nothing.
    EXPECT_LT(guideTops[0], guideTops[1]);
    EXPECT_EQ(guideTops[0], guideLone) << "the lone pane stays on the first line";
    EXPECT_GE(guideLoneText.topLeft().y, guideRect.topLeft().y - 1) << "its text too";
    // The bar starts at y 130 + 330 = 460 and is 64 high, so the text has to end above 460 + 32 +
    // 2 = 494. The slack of 2 here and 1 at the top allows for box edges.
    EXPECT_LT(guideLoneText.bottomRight().y, guideRect.topLeft().y + guideRect.height() / 2 + 2) << "its text in the upper half";
    EXPECT_LT(listTops[0], listTops[1]);
    EXPECT_EQ(listTops[1], listLone) << "\"More\" stays on the second line";
    std::string shot = AppScreenRun::shot("help_bar_lone_panes");
    ASSERT_TRUE(osdplanes::savePng(shot));
}

// A bar of two lines as tall as the channel list's (52): each line's text boxes are only as tall
// as their text places need to hold the bar's font whole, so the two lines' text places stand
// inside the bar and apart; going back to one line gives the boxes their one-line height again.
TEST(SVGHelpBar, TwoLinesOfTextPlacesFitTheBar) {
    BarsRun b;
    ASSERT_TRUE(b.run.started && b.made);
    IVRARect barRect, first, second, firstPlace, secondPlace, single;
    int fontHeight = 0, boxHeight = 0;
    b.run.run([&] {
        // At 52 high the bar cannot take two boxes of the usual height one above the other, so
        // updateDoubleLine() has to choose a lower one.
        SVGHelpBar& bar = b.bar(-1, 20, 400, 760, 52);
        bar.setPane(0, 24, 932, 1);
        bar.setPane(1, 24, 932, 2);
        bar.updateDoubleLine();
        barRect = bar.getWindowRect();
        first = bar.paneText(0)->getWindowRect();
        second = bar.paneText(1)->getWindowRect();
        // Window and text place are taken separately, because the font must fit into the place
        // inside the box, which can be smaller than the box itself.
        firstPlace = bar.paneText(0)->getTextPosition().rect;
        secondPlace = bar.paneText(1)->getTextPosition().rect;
        fontHeight = b.run.context->getFontFinder()->getFontHeight(unsigned(bar.font()));
        // Read while the bar still has two lines, before pane 1 is cleared for the one-line
        // measurement.
        boxHeight = bar.doubleLineBoxHeight();
        bar.clearPane(1, 2);
        // The single-line layout has to set the box height again itself; the lower height from the
        // two-line layout must not stick.
        bar.update();
        single = bar.paneText(0)->getWindowRect();
    });
    // A font height of 0 would let the two comparisons with the text places pass whatever the
    // places were.
    ASSERT_GT(fontHeight, 0);
    EXPECT_LT(boxHeight, int(SVGHelpBar::TEXT_BOX_HEIGHT));
    EXPECT_EQ(boxHeight, first.height());
    EXPECT_EQ(boxHeight, second.height());
    EXPECT_GE(firstPlace.height(), fontHeight) << "the font whole in the text place";
    EXPECT_GE(secondPlace.height(), fontHeight);
    // The text places on the screen: the place is relative to its box.
    int top1 = first.topLeft().y + firstPlace.topLeft().y, bottom1 = top1 + firstPlace.height();
    int top2 = second.topLeft().y + secondPlace.topLeft().y, bottom2 = top2 + secondPlace.height();
    EXPECT_GE(top1, barRect.topLeft().y);
    // With the bar at y 530 and 52 high, both places must lie between 530 and 582 without overlap.
    // Each is at least one font high, so this can hold only for a font of at most 26.
    EXPECT_LE(bottom1, top2) << "the lines apart";
    EXPECT_LE(bottom2, barRect.bottomRight().y);
    EXPECT_EQ(int(SVGHelpBar::TEXT_BOX_HEIGHT), single.height());
}

// Adding returns the new entry's index, counted from 0. Changing takes such an index, and one
// outside the list is ignored: with two entries, -1 and 2 leave both as they were.
TEST(SVGHelpBar, ExtendedHelpListEdits) {
    BarsRun b;
    ASSERT_TRUE(b.run.started && b.made);
    b.run.run([&] {
        SVGHelpBar& bar = b.bar(-1, 20, 380, 760);
        EXPECT_EQ(0, bar.addExtendedHelpText(620));
        EXPECT_EQ(1, bar.addExtendedHelpText(932));
        bar.changeExtendedHelpText(-1, 641);
        bar.changeExtendedHelpText(2, 641);
        EXPECT_EQ(620, bar.extendedHelpText(0));
        EXPECT_EQ(932, bar.extendedHelpText(1));
        bar.changeExtendedHelpText(1, 641);
        EXPECT_EQ(641, bar.extendedHelpText(1));
        bar.clearExtendedHelp();
        EXPECT_EQ(0, bar.extendedHelpCount());
        bar.showExtendedHelp();  // nothing to show: returns at once
    });
}

// A settings dialog made from the widgets of layout 97.
class RowsDialog : public SVGWidgetDialog {
public:
    // Only constructs the widgets. Their windows come from make(), which the test calls after the
    // dialog itself has been created.
    RowsDialog(UIFramework& framework, SVGContext& context) : SVGWidgetDialog(framework, context, kFullScreenLayout),
        name(framework, context), nameLabel(framework, context), image(framework, context), choice(framework, context), unmatched(framework, context),
        number(framework, context), fixedNumber(framework, context), missingNumber(framework, context) {
        for (auto& bar : bars) bar.reset(new SVGScrollBar(framework, context));
    }
    // Row ids come from a counter that addLabel() moves on; widgets created after a label take the
    // current number. The first label gives row 1 to all up to the second label, which starts row
    // 2 for the number entries.
    void make() {
        create(image, "editAllowedIcon", 24);
        // Read at once, before the first label starts the rows: this id comes from the image, not
        // from the counter.
        imageIdBeforeLabel = image.id();
        addLabel(nameLabel, "nameLabel", 641);
        create(name, "name", UString("Film"), 1);
        static const int items[] = {1, 641, 2, 1060, 3, 932, 0, 0};
        // The items are pairs of item id and string id, closed by 0, 0. The last argument picks
        // the selected id: 2 matches the second pair, while the 9 used for the next box matches
        // none and falls back to the first, id 1.
        create(choice, "recordType", items, 2);
        create(unmatched, "repeat", items, 9);
        // (total, visible, position): only the first is a valid window.
        const int cases[4][3] = {{10, 4, 9}, {10, 4, 10}, {10, 0, 0}, {3, 4, 0}};
        // Position 9 of 10 is accepted even with 4 visible, so only a position below the total is
        // asked for. The others fail one by one: position equal to the total, nothing visible, and
        // more visible than there is. A refused bar stays uncreated.
        for (int i = 0; i < 4; ++i) create(*bars[i], "duration", cases[i][0], cases[i][1], cases[i][2]);
        // Aimed at the name box that already holds "Film", so the test can see that a failed
        // lookup leaves an existing widget and its text alone.
        create(name, "noSuchRectangle", UString("x"), 1);
        firstRow = rowCounter();
        // Kept now because the same label object is used again for the second row, after which its
        // id is no longer that of the first.
        firstLabelId = nameLabel.id();
        addLabel(nameLabel, "startTimeLabel", 641);
        // After the rectangle's name come the left and right arrows on or off, the largest number
        // of characters, and the starting value.
        create(number, "startTime", true, 4, 1234);
        create(fixedNumber, "endTime", false, 6, 7);
        create(missingNumber, "noSuchRectangle", true, 4, 5);
    }
    // Child windows go before the dialog's own. It is called for the three refused scroll bars
    // too, which have no window. The number entries are destroyed by the test before this.
    void takeDown() {
        for (auto& bar : bars) bar->destroy();
        destroy();
    }
    SVGTextBox name, nameLabel;
    SVGImage image;
    SVGSelectionBox choice, unmatched;
    SVGTextEntryBox number, fixedNumber, missingNumber;
    std::unique_ptr<SVGScrollBar> bars[4];
    // The -1 start values are not valid ids, so a step of make() that did not run shows up in the
    // checks.
    int imageIdBeforeLabel = -1;
    int firstRow = -1, firstLabelId = -1;
};

TEST(SVGWidgetDialog, WidgetsFromNamedRectanglesWithRowIds) {
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    run.run([&] {
        RowsDialog dialog(run.ui(), *run.context);
        ASSERT_TRUE(dialog.create());
        dialog.make();
        EXPECT_EQ(24, dialog.imageIdBeforeLabel) << "an image's window id is its image id";
        EXPECT_EQ(1, dialog.firstRow);
        EXPECT_EQ(1, dialog.firstLabelId);
        EXPECT_EQ(1, dialog.name.id()) << "a label and the widget after it share the row";
        EXPECT_TRUE(dialog.choice.isCreated());
        EXPECT_EQ(2, dialog.choice.getSelectedItemId());
        EXPECT_EQ(1, dialog.unmatched.getSelectedItemId()) << "no pair matches: the first";
        EXPECT_TRUE(dialog.bars[0]->isCreated());
        // The three invalid windows from make().
        for (int i = 1; i < 4; ++i) EXPECT_FALSE(dialog.bars[i]->isCreated()) << i;
        EXPECT_STREQ("Film", dialog.name.getText().charArray()) << "a missing rectangle makes nothing";
        // Number entries: the value in decimal, mode 0, the arrows as asked, the row's id.
        struct EntryCase {
            SVGTextEntryBox* box;
            const char* text;
            bool rightLeft;
            int maxChars;
        } entries[] = {{&dialog.number, "1234", true, 4}, {&dialog.fixedNumber, "7", false, 6}};
        for (const EntryCase& c : entries) {
            ASSERT_TRUE(c.box->isCreated()) << c.text;
            EXPECT_EQ(2, c.box->id()) << c.text;
            EXPECT_STREQ(c.text, c.box->getText().charArray());
            EXPECT_EQ(SVGTextEntryBox::NUMBER, c.box->getEntryMode()) << c.text;
            EXPECT_EQ(c.rightLeft, c.box->isRightLeftEnabled()) << c.text;
            EXPECT_EQ(c.maxChars, c.box->getMaxNoOfChars()) << c.text;
            EXPECT_EQ(std::atoi(c.text), c.box->getNumericContents()) << c.text;
        }
        EXPECT_FALSE(dialog.missingNumber.isCreated()) << "a missing rectangle makes no entry";
        // Taken down before the dialog that contains them.
        dialog.number.destroy();
        dialog.fixedNumber.destroy();
        dialog.takeDown();
    });
}

// The full-screen dialog under test: records what its handlers saw.
class MenuDialog : public SVGFullScreenDialog {
public:
    using SVGFullScreenDialog::SVGFullScreenDialog;
    // Only notes the calls. The extended help should produce exactly two: false when it opens and
    // true when it closes.
    void setWidgetActiveState(bool active) override { activeStates.push_back(active); }
    void init() override {
        // Goes first because the base sets up the title and the help bar that the following lines
        // use. The help bar can be null, as with layout 53.
        SVGFullScreenDialog::init();
        setTitle(UString("Recording"));
        if (getHelpBar() != nullptr) {
            getHelpBar()->setPane(0, 24, 932, 1);
            getHelpBar()->setPane(1, 48, 1060, 1);
            getHelpBar()->update();
            getHelpBar()->addExtendedHelpText(620);
        }
        // Set last, so that a test which sees it finds title, panes and help text in place. It is
        // atomic because the UI thread writes it while the test thread polls it.
        opened = true;
    }
    std::vector<bool> activeStates;
    std::atomic<bool> opened{false};
};

// Runs the dialog modally while the test thread stays free to send keys. Result 3 is set
// beforehand, so a dialog that ends properly returns 3, and -100 means that it did not run or did
// not end in time.
struct ModalRun {
    ModalRun(AppScreenRun& run, int layout) : run(run), preferences(*run.screen.facade) {
        run.run([&] {
            dialog.reset(new MenuDialog(run.ui(), *run.context, layout, preferences));
            dialog->setDialogResult(3);
        });
        // doModal() returns only when the dialog ends, so a thread of its own waits for it. The
        // lambda captures this alone, which is why it reaches the member through this->run: the
        // plain name would be the constructor's parameter.
        result = std::async(std::launch::async, [this] {
            int r = -100;
            this->run.screen.app->onUIThread([&] { r = dialog->doModal(); });
            return r;
        });
        opened = testsupport::waitFor([this] { return dialog->opened.load(); });
    }
    ~ModalRun() {
        // The future is still valid when a test stopped early or end() timed out. Key 528 then
        // closes the dialog, and the wait keeps the dialog from being destroyed while doModal() is
        // still running in it.
        if (result.valid()) {
            key(528);
            result.wait();
        }
        run.run([&] { dialog.reset(); });
    }
    void key(int k) { run.ui().postMessage(new UIRemoteKeyPressMessage(ZAZ_keypressId(k), &answers), true); }
    // Waits for the dialog to end and returns its result. Taking the result makes the future
    // invalid, so call this once; it also tells the destructor that nothing is left to close.
    // After a timeout the future stays valid.
    int end() {
        if (result.wait_for(std::chrono::milliseconds(uiframeworktestsupport::kLongWaitMs)) != std::future_status::ready) return -100;
        int r = result.get();
        // An empty trip through the UI thread, so that it has come back from the modal call before
        // the test goes on.
        run.run([] {});
        return r;
    }
    // The key codes that got past the dialog to the application, in order of arrival. Keys the
    // dialog used itself do not appear.
    std::vector<int> keysSeen() {
        std::vector<int> keys;
        for (auto& k : run.screen.app->seenOfType(UIKeyPressMessage::MessageType)) keys.push_back(k.second);
        return keys;
    }
    AppScreenRun& run;
    UserPreferences preferences;
    std::unique_ptr<MenuDialog> dialog;
    std::future<int> result;
    uiframeworktestsupport::CountingKeyResult answers;
    bool opened = false;
};

// Each leaving key ends the dialog with its result; the next handler then sees the keys in order:
// the relayed key first, then the key queued behind it.
TEST(SVGFullScreenDialog, LeavingKeysAndWhatTheNextHandlerSees) {
    struct Case {
        int key;
        bool relayed;
    } cases[] = {{560, true}, {588, true}, {580, true}, {581, true}, {543, true}, {557, true}, {528, true}, {561, false}};
    for (const Case& c : cases) {
        AppScreenRun run;
        ASSERT_TRUE(run.started);
        ModalRun modal(run, kFullScreenLayout);
        ASSERT_TRUE(modal.opened);
        modal.key(c.key);
        // Queued at once behind the leaving key. Were the relayed key put at the end of the queue,
        // the application would see 526 first and the order check would fail.
        modal.key(526);
        EXPECT_EQ(3, modal.end()) << c.key;
        std::vector<int> seen;
        ASSERT_TRUE(testsupport::waitFor([&] {
            seen = modal.keysSeen();
            // 526 comes last in both kinds of case, so once it has arrived the list is complete.
            return !seen.empty() && seen.back() == 526;
        })) << c.key;
        // For 560 the application must see 560, 526; for 561, which the dialog keeps to itself,
        // just 526.
        std::vector<int> expected = c.relayed ? std::vector<int>{c.key, 526} : std::vector<int>{526};
        EXPECT_EQ(expected, seen) << c.key;
    }
}

TEST(SVGFullScreenDialog, FurnitureVolumeMuteAndExtendedHelp) {
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    ModalRun modal(run, kFullScreenLayout);
    ASSERT_TRUE(modal.opened);
    // The opened flag is set inside init(), before the dialog has finished coming up. This empty
    // call gets its turn only after init() has returned, so the screenshot shows the whole dialog.
    run.run([] {});
    std::string shot = AppScreenRun::shot("full_screen_dialog");
    ASSERT_TRUE(osdplanes::savePng(shot));
    EXPECT_TRUE(AppScreenRun::check(shot, {"0,0,1280,720~14233a", "40,642,1240,682~5a6270"})) << shot;
    // The one-line title shows its text in front of its frame; the body stays empty.
    EXPECT_TRUE(AppScreenRun::check(shot, {"60,40,906,64~f2f2f2", "60,200,900,600!f2f2f2"})) << shot << ": the title \"Recording\" is drawn";
    run.run([&] {
        ASSERT_NE(nullptr, modal.dialog->getTitle());
        // The title and the clock along the top, the help bar's two panes (strings 932, 1060) along the bottom.
        EXPECT_EQ((std::vector<std::string>{"Recording", "Wed 16/12 18:05", "OK", "No"}), drawntexts::of(*modal.dialog));
        ASSERT_NE(nullptr, modal.dialog->getClock());
        EXPECT_EQ(DateTimeBox::DATE_AND_TIME, modal.dialog->getClock()->mode());
        EXPECT_EQ(SVGSurface::MIDDLE_RIGHT, modal.dialog->getClock()->getTextAlignment());
        EXPECT_EQ(nullptr, modal.dialog->getVideoPreview());
        ASSERT_NE(nullptr, modal.dialog->getHelpBar());
        EXPECT_FALSE(modal.dialog->getHelpBar()->hasBackground());
    });
    // Volume and mute: the dialog stays.
    unsigned before = modal.preferences.getVolume();
    // Two steps up and one down leave one step up, found below as 5. Mute is sent last: when it
    // shows in the preferences, the volume keys queued before it have been handled.
    modal.key(544);
    modal.key(544);
    modal.key(545);
    modal.key(546);
    bool muted = false;
    ASSERT_TRUE(testsupport::waitFor([&] {
        run.run([&] { muted = modal.preferences.isMuted(); });
        return muted;
    }));
    run.run([&] { EXPECT_EQ(before + 5, modal.preferences.getVolume()); });
    // Info: the extended help runs modally over the dialog with the legend "Exit help" alone.
    modal.key(556);
    bool helpShown = false;
    ASSERT_TRUE(testsupport::waitFor([&] {
        run.run([&] {
            SVGHelpBar* bar = modal.dialog->getHelpBar();
            // Both conditions are needed: image 131 in pane 0 is the help's own legend, and the
            // hidden text of pane 1 shows that the dialog's other panes are out of the way.
            helpShown = bar->paneImage(0)->id() == 131 && !bar->paneText(1)->isVisible();
        });
        return helpShown;
    }));
    run.run([&] { EXPECT_EQ(std::vector<std::string>{"Exit help"}, drawntexts::of(*modal.dialog->getHelpBar())); });
    run.run([] {});
    std::string help = AppScreenRun::shot("full_screen_dialog_help");
    ASSERT_TRUE(osdplanes::savePng(help));
    modal.key(556);  // leaves the help
    bool restored = false;
    ASSERT_TRUE(testsupport::waitFor([&] {
        run.run([&] {
            SVGHelpBar* bar = modal.dialog->getHelpBar();
            restored = bar->paneImage(0)->id() == 24;
            // Not just pane 1: hiding covered the panes beside the legend, so each of them has to
            // be visible again before the help counts as closed.
            for (int i = 1; i < SVGHelpBar::PANE_COUNT; ++i) restored = restored && bar->paneText(i)->isVisible();
        });
        return restored;
    }));
    run.run([&] {
        EXPECT_EQ((std::vector<std::string>{"OK", "No"}), drawntexts::of(*modal.dialog->getHelpBar())) << "the panes come back";
        EXPECT_EQ((std::vector<bool>{false, true}), modal.dialog->activeStates);
    });
    // Checked before the leaving key is sent, while the dialog is still running.
    EXPECT_TRUE(modal.keysSeen().empty()) << "volume, mute and info stay with the dialog";
    modal.key(561);
    EXPECT_EQ(3, modal.end());
}

TEST(SVGFullScreenDialog, InfoWithoutHelpBarAndTitleWithoutPlace) {
    {
        AppScreenRun run;
        ASSERT_TRUE(run.started);
        ModalRun modal(run, kNoHelpBarLayout);
        ASSERT_TRUE(modal.opened);
        modal.key(556);
        // If info had ended the dialog, this key would have gone on to the application and the
        // list of seen keys would not be empty.
        modal.key(561);
        EXPECT_EQ(3, modal.end()) << "info was handled and the dialog kept running until previous";
        EXPECT_TRUE(modal.keysSeen().empty());
    }
    {
        AppScreenRun run;
        ASSERT_TRUE(run.started);
        svgtest::LayoutBuilder untitled;
        untitled.rect("background", 0, 0, 1280, 720, 0, 10, "", "none")
            .rect("main_rectangle", 240, 130, 800, 460, 0, 10, "", "none")
            .rect("", 242, 132, 796, 456, 4, 10, "#6F8FC4", "#14233A");
        // Entered under its number before the dialog is made, since the dialog asks for its layout
        // by that number.
        run.layouts.extra[kNoTitleLayout] = &untitled;
        ModalRun modal(run, kNoTitleLayout);
        ASSERT_TRUE(modal.opened);
        run.run([&] {
            EXPECT_EQ(nullptr, modal.dialog->getTitle());
            // Without a title box this must return quietly; the dialog then still answers the
            // leaving key with its result.
            modal.dialog->setTitle(641);  // nothing to set
        });
        modal.key(561);
        EXPECT_EQ(3, modal.end());
    }
}

}  // namespace
