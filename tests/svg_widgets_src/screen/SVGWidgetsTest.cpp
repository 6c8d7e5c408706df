// The SVG widgets on a started UI thread over the 1280 x 720 OSD plane, from the fixture layouts
// (tests/svg_widgets_src/layouts), checked through their state rather than their pixels: a button's push reaching its parent, the scroll bar's length and
// place, the slide bar held within its range, the progress bar's minimum width, the selection
// box's keys, arrows and its answers after clear(), the text box's settings, the image's
// placement, the overlay before creation, and every widget on missing or mask-less layouts.
#include "svg_widgets_src/BinSVGRenderer.h"
#include "svg_widgets_src/FontFinder.h"
#include "svg_widgets_src/SVGButton.h"
#include "svg_widgets_src/SVGContext.h"
#include "svg_widgets_src/SVGImage.h"
#include "svg_widgets_src/SVGOverlay.h"
#include "svg_widgets_src/SVGProgressBar.h"
#include "svg_widgets_src/SVGScrollBar.h"
#include "svg_widgets_src/SVGSelectionBox.h"
#include "svg_widgets_src/SVGSlideBar.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "svg_widgets_src/SVGVideoPreview.h"
#include "tests/svg_widgets_src/SVGTestSupport.h"
#include "tests/svg_widgets_src/screen/SVGWidgetsRun.h"
#include "tests/svg_widgets_src/SVGWidgetFixtures.h"
#include "tests/slx/av/support/OsdPlaneSupport.h"
#include "tests/ui_framework_src/UIOnOsdPlane.h"
#include "tests/ui_framework_src/UIWidgetsTestSupport.h"
#include "ui_framework_src/UIAnimatedImageDecoderMessage.h"
#include "ui_framework_src/UIButtonPushedNotifyMessage.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIListItemSelectedNotifyMessage.h"
#include "ui_framework_src/UITimerMessage.h"
#include "utilities/QuoltTracer.h"

#include <atomic>
#include <cstring>

#include <gtest/gtest.h>

#include <vector>

namespace svgwidgetstest {

// The button, the text box and the image trace under names of their own, so that a level given
// to one of them ("svg_widgets/svgbutton=4" in QUOLT_TRACE_LEVELS) reaches that widget alone.
TEST(SVGWidgetTracers, TheButtonTextBoxAndImageHaveTracersOfTheirOwn) {
    // The names are compared character for character, so the third one keeps its own prefix,
    // "svg_widgets_src/", where the other two start with "svg_widgets/". A tracer renamed in its
    // widget fails here, as would a level setting that still uses the old name.
    for (const char* name : {"svg_widgets/svgbutton", "svg_widgets/svgtextbox", "svg_widgets_src/svgimage"}) {
        const QuoltTracer* found = nullptr;
        // The tracers form a linked list that is walked from first() through next(). The second
        // half of the condition ends the walk at the first match, so if two tracers shared a name
        // the earlier one in the list would be examined.
        for (const QuoltTracer* t = QuoltTracer::first(); t != nullptr && found == nullptr; t = t->next()) {
            if (strcmp(t->name(), name) == 0) found = t;
        }
        // This has to be an ASSERT, because the next line dereferences the pointer.
        ASSERT_NE(nullptr, found) << name;
        EXPECT_EQ(1, found->level()) << name << ": errors only by default";
    }
}

// Everything that touches a window runs inside onUI(), and the windows are locals of that lambda,
// so they are also destructed on the UI thread. An ASSERT that fails in the lambda leaves the
// lambda alone, not the test body, and skips the destroy() calls at its end.
TEST(SVGWidgetButton, TheSelectKeyReachesTheParentAsButtonPushed) {
    WidgetsRun run;
    ASSERT_TRUE(run.started);
    ASSERT_TRUE(run.layouts.complete());
    run.onUI([&] {
        RecordingParent parent(run.ui());
        parent.make(IVRARect(100, 50, 600, 400));
        SVGButton button(run.ui(), run.context), orphan(run.ui(), run.context);
        // The setters report false before create() and the rectangle stays empty, so a caller can
        // tell an early call from one that took effect.
        EXPECT_FALSE(button.setText(UString("early"))) << "not created";
        EXPECT_FALSE(button.setWindowRect(IVRARect(0, 0, 10, 10)));
        EXPECT_EQ(IVRARect(), button.getWindowRect());
        button.create(7, UString("OK"), IVRARect(10, 20, 210, 60), &parent);
        // Child rectangles are given relative to the parent and read back in screen coordinates:
        // 100 + 10 = 110 and 50 + 20 = 70 for the corner, with the 200 x 40 size unchanged.
        EXPECT_EQ(IVRARect(110, 70, 310, 110), button.getWindowRect()) << "placed in the parent's client area";
        EXPECT_TRUE(widgetsKey(button, ZAZ_KEY_SELECT));
        // The count is asserted before seen[0] is read; with an empty vector the next two lines
        // would index past its end.
        ASSERT_EQ(1u, parent.seen.size());
        EXPECT_EQ(0x1007, parent.seen[0].type);
        EXPECT_EQ(7, parent.seen[0].id);
        EXPECT_FALSE(widgetsKey(button, ZAZ_KEY_DOWN)) << "other keys are not the button's";
        EXPECT_EQ(1u, parent.seen.size());
        // A button created with no parent has nobody to notify, so the same key that returned true
        // above returns false here. The result tells the sender whether the push was delivered,
        // not whether the key is one the button knows.
        orphan.create(8, UString("alone"), IVRARect(0, 0, 100, 40), nullptr);
        EXPECT_FALSE(widgetsKey(orphan, ZAZ_KEY_SELECT)) << "no parent: not handled";

        // The text place comes from "textPos" of the stretched body: 12 in from the left cap's
        // 8 pixels, scaled by (200 - 16) / 100.
        EXPECT_EQ("textPos", std::string(button.getTextPosition().name.charArray()));
        // The text place is relative to the button itself: it starts at 15, 4 although the window
        // is at 110, 70 on the screen. The sums are written out to keep the cap's 8 pixels apart
        // from the 7 and 169 that come from stretching.
        EXPECT_EQ(IVRARect(8 + 7, 4, 8 + 7 + 169, 36), button.getTextPosition().rect);
        // Taken before the second create(), which must reuse the window: id and rectangle change,
        // the number of surfaces does not. Without the reuse each repeated create() would add to
        // the list.
        size_t surfaces = button.surfaces().size();
        button.create(9, UString("Again"), IVRARect(20, 20, 120, 60), &parent);
        EXPECT_EQ(surfaces, button.surfaces().size()) << "no second pair of surfaces";
        EXPECT_EQ(9, button.id());
        EXPECT_EQ(IVRARect(120, 70, 220, 110), button.getWindowRect());

        // A glyph found only in the right cap sits flush with the right edge; -1 hides it.
        button.setGlyphId(0, SVGWindow::ACTIVE_UNFOCUSED);
        button.drawButton();
        EXPECT_TRUE(button.glyphImage().isCreated());
        EXPECT_TRUE(button.glyphImage().isVisible());
        // The glyph is 16 x 16 in screen coordinates. Its right edge is the button's, 220, and it
        // is centred in the 40 pixel height: (40 - 16) / 2 = 12 below the top at 70 gives 82 to
        // 98.
        EXPECT_EQ(IVRARect(220 - 16, 82, 220, 98), button.glyphImage().getWindowRect());
        button.setFocus(true);
        EXPECT_FALSE(button.glyphImage().isVisible()) << "no glyph id for the focused state";

        button.setTextAlignment(SVGSurface::BOTTOM_RIGHT);
        button.setFocus(false);
        EXPECT_EQ(SVGSurface::BOTTOM_RIGHT, button.getTextAlignment()) << "a set alignment survives redraws";

        // A state without a layout: the background stays empty, the text keeps its last place
        // and the glyph stays as it was.
        run.layouts.remove(13);
        // Saved before the state changes, since layout 13 is the one the button turns to when it
        // is inactive and unfocused. The focus was already taken away above, so setActive(false)
        // alone leads to that state.
        IVRARect place = button.getTextPosition().rect;
        button.setActive(false);
        EXPECT_EQ(SVGWindow::INACTIVE_UNFOCUSED, button.getState());
        EXPECT_EQ(place, button.getTextPosition().rect);
        EXPECT_TRUE(button.glyphImage().isVisible()) << "no textPos drawn: the glyph as it was";
        // The button was created under the parent and gets no destroy() of its own; the orphan
        // hangs on nothing and has to be destroyed separately.
        parent.destroy();
        orphan.destroy();
    });
}

// Two layouts are tried, one with an "alignment" marker in both the right and the middle group and
// one with none. The marker's group decides the result: the right group gives MIDDLE_RIGHT even
// though the middle group carries a marker too.
TEST(SVGWidgetButton, TheFirstAlignmentMarkerDecidesOnceTheAlignmentIsFreed) {
    WidgetsRun run;
    ASSERT_TRUE(run.started);
    svgtest::LayoutBuilder marked;
    marked.group("gRowL").rect("mRowL", 0, 0, 8, 40, 0, 10, "", "none").end();
    marked.group("gRowR").rect("mRowR", 108, 0, 8, 40, 0, 10, "", "none").rect("alignment", 108, 0, 2, 2, 0, 10, "", "none").end();
    marked.group("gRowM").rect("mRowM", 8, 0, 100, 40, 0, 10, "", "none").rect("alignment", 8, 0, 2, 2, 0, 10, "", "none").end();
    // Layout 11 is what a new button draws from, being active and unfocused, so it must be
    // replaced before the button is created for the markers to be seen.
    run.layouts.replace(11, marked.bytes);
    svgtest::LayoutBuilder unmarked;
    unmarked.group("gRowM").rect("mRowM", 8, 0, 100, 40, 0, 10, "", "none").end();
    run.onUI([&] {
        SVGButton button(run.ui(), run.context);
        // ALIGN_DEFAULT hands the choice to the layout. An alignment set to any definite value
        // survives redraws, as the test above shows with BOTTOM_RIGHT, and the markers would then
        // have no say.
        button.setTextAlignment(SVGSurface::ALIGN_DEFAULT);
        button.create(1, UString("x"), IVRARect(0, 0, 200, 40), nullptr);
        EXPECT_EQ(SVGSurface::MIDDLE_RIGHT, button.getTextAlignment()) << "right before middle";
        run.layouts.replace(13, unmarked.bytes);
        SVGButton plain(run.ui(), run.context);
        // Being inactive before create() makes the first drawing use layout 13, the one just
        // replaced, while the first button keeps working from layout 11.
        plain.setActive(false);
        plain.setTextAlignment(SVGSurface::ALIGN_DEFAULT);
        plain.create(2, UString("y"), IVRARect(0, 0, 200, 40), nullptr);
        EXPECT_EQ(SVGSurface::ALIGN_DEFAULT, plain.getTextAlignment()) << "no marker: stays 0 (drawn middle-left)";
        button.destroy();
        plain.destroy();
    });
}

// The bar is 50 pixels high throughout, so the expected length is 50 * visible / total and the
// expected place is (50 - length) * position / (total - visible), both in whole pixels and both
// held within limits. One bar goes through all the rows in turn, so each row also tests the change
// from the row before.
TEST(SVGWidgetScrollBar, LengthAndPlaceOfTheBar) {
    WidgetsRun run;
    ASSERT_TRUE(run.started);
    run.onUI([&] {
        SVGScrollBar bar(run.ui(), run.context);
        EXPECT_EQ(SVGWindow::ACTIVE_FOCUSED, bar.getState());
        EXPECT_FALSE(bar.setScrollPosition(10, 3, 1)) << "not created";
        bar.create(0, IVRARect(0, 0, 12, 50), nullptr);
        EXPECT_FALSE(bar.trackDrawn()) << "no track before the first position";
        EXPECT_EQ(8, bar.minimumBarLength()) << "the bar's two caps";
        struct Case {
            // The position counts lines from the top and may be anything up to the total, even
            // past total - visible. In the row 10, 3, 10 the formula gives 35 * 10 / 7 = 50, which
            // is held at 35 so that the 15 pixel bar ends at the bottom edge.
            int total, visible, position;
            int barPosition, barLength;
            // Whether the track is drawn. It disappears together with the bar when everything is
            // visible, and the last row checks that it returns after two rows without it.
            bool track;
        } cases[] = {
            {100, 10, 0, 0, 8, true},     // 5 pixels, raised to the caps
            {20, 10, 0, 0, 25, true},     // half the height
            {20, 10, 5, 12, 25, true},    // (50 - 25) * 5 / 10
            {10, 3, 10, 35, 15, true},    // at the end: at the bottom
            {10, 10, 0, 0, 0, false},     // everything visible: nothing shows
            {0, 0, 0, 0, 0, false},
            {20, 10, 9, 22, 25, true},    // and back with its track
        };
        // The row of zeros must be accepted as well: with nothing to show there is no ratio to
        // work out, and a division by the total or by total - visible would fail on it.
        for (const Case& c : cases) {
            EXPECT_TRUE(bar.setScrollPosition(c.total, c.visible, c.position)) << c.total << "/" << c.visible << "/" << c.position;
            EXPECT_EQ(c.barPosition, bar.barPosition()) << c.total << "/" << c.visible << "/" << c.position;
            EXPECT_EQ(c.barLength, bar.barLength()) << c.total << "/" << c.visible << "/" << c.position;
            EXPECT_EQ(c.track, bar.trackDrawn()) << c.total << "/" << c.visible << "/" << c.position;
        }
        // A position greater than the total is refused as a whole, and the bar keeps what the last
        // row left: 25 * 9 / 10 = 22.5, cut to 22. Reordering the rows changes the number expected
        // here.
        EXPECT_FALSE(bar.setScrollPosition(10, 3, 11)) << "past the total";
        EXPECT_EQ(22, bar.barPosition()) << "and nothing changed";
        bar.destroy();
    });
}

TEST(SVGWidgetSlideBar, TheValueStaysWithinTheRangeAndTheKnobOnTheTrack) {
    WidgetsRun run;
    ASSERT_TRUE(run.started);
    run.onUI([&] {
        SVGSlideBar slider(run.ui(), run.context);
        EXPECT_EQ(SVGWindow::ACTIVE_FOCUSED, slider.getState());
        slider.create(3, 0, 10, IVRARect(0, 0, 116, 20), nullptr);
        EXPECT_EQ(16, slider.knobWidth());
        // The track width is the distance the knob can travel, 116 - 16 = 100 pixels, not the
        // width of the window. With a range of 10 each step of the value moves the knob 10 pixels,
        // which is the factor used in the loop below.
        EXPECT_EQ(100, slider.trackWidth());
        struct Case {
            const char* what;
            int value;
            int expected;
        } values[] = {{"inside", 4, 4}, {"above the maximum", 25, 10}, {"below the minimum", -5, 0}, {"the maximum", 10, 10}};
        // The setter clamps instead of refusing: 25 becomes 10 and -5 becomes 0. The last entry
        // leaves the slider at its maximum, which the RIGHT key check after the loop depends on.
        for (const auto& c : values) {
            slider.setSliderValue(c.value);
            EXPECT_EQ(c.expected, slider.getSliderValue()) << c.what;
            EXPECT_DOUBLE_EQ(c.expected * 10.0, slider.knobPosition()) << c.what;
            EXPECT_LE(slider.knobPosition() + slider.knobWidth(), 116.0) << c.what;
        }
        EXPECT_TRUE(widgetsKey(slider, ZAZ_KEY_RIGHT)) << "right at the maximum is still handled";
        EXPECT_EQ(10, slider.getSliderValue());
        // Changing the range clamps the stored value again, 10 to 5, and moves the knob by the new
        // scale: 5 of 5 is the full 100 pixels.
        slider.setSliderRangeValues(0, 5);
        EXPECT_EQ(5, slider.getSliderValue()) << "a narrower range takes the value with it";
        EXPECT_DOUBLE_EQ(100.0, slider.knobPosition());
        slider.setSliderStep(50);
        EXPECT_TRUE(widgetsKey(slider, ZAZ_KEY_LEFT));
        EXPECT_EQ(0, slider.getSliderValue()) << "a step larger than the range stops at the end";
        EXPECT_FALSE(widgetsKey(slider, ZAZ_KEY_UP));
        // With both ends at 4 the value is lifted from 0 to 4 and the range has length zero. The
        // knob's place cannot be a share of such a range, so it is fixed at 0 rather than divided
        // out.
        slider.setSliderRangeValues(4, 4);
        EXPECT_EQ(4, slider.getSliderValue());
        EXPECT_DOUBLE_EQ(0.0, slider.knobPosition()) << "an empty range keeps the knob at the left";
        slider.destroy();
    });
}

TEST(SVGWidgetProgressBar, MinimumWidthAndPercentages) {
    WidgetsRun run;
    ASSERT_TRUE(run.started);
    svgtest::LayoutBuilder capless;
    capless.group("gRowM").rect("mRowM", 0, 0, 100, 20, 0, 10, "", "none").end();
    run.onUI([&] {
        SVGProgressBar bar(run.ui(), run.context);
        // The percentage can be set before create(), unlike a button's text, and a value over 100
        // is accepted and stored as 100 rather than refused.
        EXPECT_TRUE(bar.setPercentage(250));
        EXPECT_EQ(100u, bar.getPercentage()) << "stored as 100";
        bar.create(0, IVRARect(0, 0, 200, 20), nullptr);
        EXPECT_EQ(8, bar.minimumBarWidth()) << "the bar's caps";
        // The smallest bar as a percentage is 8 * 100 / 200 = 4. Below that the caps would not fit
        // side by side, so smaller non-zero values are drawn at cap width.
        EXPECT_EQ(4, bar.minimumPercentage()) << "8 of 200 pixels";
        // Layout 34 is replaced after the first bar was created and before the second, so the two
        // can be compared: a design with a middle group but no left or right group has no caps and
        // therefore no minimum width.
        run.layouts.replace(34, capless.bytes);
        SVGProgressBar plain(run.ui(), run.context);
        plain.create(0, IVRARect(0, 0, 200, 20), nullptr);
        EXPECT_EQ(0, plain.minimumBarWidth()) << "no bar caps in the layout";
        bar.destroy();
        plain.destroy();
    });
}

// The box is taken through one continuous sequence in which each step starts from the selection,
// the focus and the flags left by the one before. Moving or removing a step changes the indexes
// expected after it.
TEST(SVGWidgetSelectionBox, KeysEndsArrowsAndTheAnswersAfterClear) {
    WidgetsRun run;
    ASSERT_TRUE(run.started);
    run.onUI([&] {
        RecordingParent parent(run.ui());
        parent.make(IVRARect(0, 0, 720, 576));
        SVGSelectionBox box(run.ui(), run.context);
        // The arguments 0 and 1 are the image ids of the two arrows. The 4 is the box's own window
        // id, which comes back in the notification to the parent.
        box.create(4, 0, 1, UString("Choose"), IVRARect(10, 10, 170, 50), &parent);
        box.appendItem(100, UString("one"));
        EXPECT_EQ(UString("Choose"), box.getText()) << "nothing selected yet shows the creation text";
        box.setSelectedItem(0);
        box.setFocus(true);
        EXPECT_FALSE(box.leftArrow().isVisible()) << "one item: no arrows";
        EXPECT_FALSE(box.rightArrow().isVisible());
        box.appendItem(200, UString("two"));
        box.appendItem(300, UString("three"));
        // The items were appended while the focus was already there, so the arrows are brought up
        // to date explicitly before they are looked at.
        box.updateArrows();
        EXPECT_TRUE(box.leftArrow().isVisible()) << "cyclic: both arrows";
        EXPECT_TRUE(box.rightArrow().isVisible());
        // The parent sits at 0, 0 and the box at 10, 10, so the arrow's place inside the box is 7,
        // 12.
        EXPECT_EQ(IVRAPoint(17, 22), box.leftArrow().getWindowRect().topLeft()) << "at iconL";

        // A false result here does not mean that nothing happened: the selection has gone from
        // item 0 round to item 2. Code that takes false as "key unused" must allow for the box
        // having changed.
        EXPECT_FALSE(widgetsKey(box, ZAZ_KEY_LEFT)) << "stepping round the start lets the parent see the key";
        EXPECT_EQ(2, box.getSelectedItem());
        EXPECT_EQ(UString("three"), box.getText());
        EXPECT_FALSE(widgetsKey(box, ZAZ_KEY_RIGHT));
        EXPECT_EQ(0, box.getSelectedItem());
        box.setCyclicNavigation(false);
        box.updateArrows();
        EXPECT_FALSE(box.leftArrow().isVisible()) << "at the first item, not cyclic";
        EXPECT_TRUE(box.rightArrow().isVisible());
        // Without cyclic navigation LEFT at the first item also returns false, but this time the
        // index stays. The result alone cannot tell the two cases apart.
        EXPECT_FALSE(widgetsKey(box, ZAZ_KEY_LEFT));
        EXPECT_EQ(0, box.getSelectedItem()) << "stays at the first";
        EXPECT_TRUE(widgetsKey(box, ZAZ_KEY_RIGHT));
        EXPECT_TRUE(widgetsKey(box, ZAZ_KEY_RIGHT));
        EXPECT_FALSE(widgetsKey(box, ZAZ_KEY_RIGHT));
        EXPECT_EQ(2, box.getSelectedItem()) << "stays at the last";
        EXPECT_FALSE(box.rightArrow().isVisible());

        EXPECT_TRUE(widgetsKey(box, ZAZ_KEY_SELECT));
        ASSERT_EQ(1u, parent.seen.size());
        EXPECT_EQ(0x1008, parent.seen[0].type);
        // The notification carries the id of the selected item, 300, and not its index, 2; the id
        // of the box travels separately in listBoxId(), which the recording parent stores as box.
        EXPECT_EQ(300, parent.seen[0].id);
        EXPECT_EQ(4, parent.seen[0].box);

        box.setSelectedItemWithId(999);
        EXPECT_EQ(2, box.getSelectedItem()) << "an unknown id keeps the selection";
        // This flag separates the text from the selection and does not stop the keys: LEFT still
        // moves the index from 2 to 1 while the text stays at "three". disable(), further down, is
        // what keeps the index still.
        box.setSelectionDisabled(true);
        EXPECT_TRUE(widgetsKey(box, ZAZ_KEY_LEFT));
        EXPECT_EQ(1, box.getSelectedItem());
        EXPECT_EQ(UString("three"), box.getText()) << "the text no longer follows the selection";
        // Key code 702 steps back just as LEFT does, here from 1 to 0.
        EXPECT_TRUE(widgetsKey(box, 702));
        EXPECT_EQ(0, box.getSelectedItem());
        box.disable();
        // A disabled box still returns true, so the key does not travel on to the parent although
        // the selection stays where it is.
        EXPECT_TRUE(widgetsKey(box, ZAZ_KEY_RIGHT)) << "disabled: handled, nothing changes";
        EXPECT_EQ(0, box.getSelectedItem());
        EXPECT_FALSE(box.leftArrow().isVisible());
        EXPECT_FALSE(box.rightArrow().isVisible());
        box.enable();
        box.setFocus(false);
        EXPECT_FALSE(box.rightArrow().isVisible()) << "without the focus no arrows";

        box.setSelectedItem(2);
        box.clear();
        EXPECT_EQ(0, box.numberOfItems());
        // The index is left pointing at an item that is gone. Getters that use it must compare it
        // with the number of items first, which is what gives the id -1 and the empty text here.
        EXPECT_EQ(2, box.getSelectedItem()) << "clear keeps the index";
        EXPECT_EQ(-1, box.getSelectedItemId()) << "outside the items: no id";
        EXPECT_TRUE(box.getSelectedItemText().empty());
        UString text;
        EXPECT_FALSE(box.getItemText(0, text));
        // SELECT on an emptied box still notifies the parent, with item id -1, so a parent must be
        // ready for an id that belongs to no item.
        EXPECT_TRUE(widgetsKey(box, ZAZ_KEY_SELECT));
        EXPECT_EQ(-1, parent.seen.back().id);
        parent.destroy();
    });
}

TEST(SVGWidgetTextBox, StateAlignmentAndEllipsis) {
    WidgetsRun run;
    ASSERT_TRUE(run.started);
    run.onUI([&] {
        SVGTextBox box(run.ui(), run.context);
        EXPECT_EQ(SVGWindow::ACTIVE_FOCUSED, box.getState()) << "a new text box is focused";
        EXPECT_EQ(0, box.getNumberOfLinesOfText());
        EXPECT_FALSE(box.setText(UString("x")));
        EXPECT_TRUE(box.getElipses());
        // Centring switches the ellipsis off by itself, and it cannot be switched on again until
        // the alignment is changed. The order of the calls therefore matters: alignment first,
        // ellipsis second.
        box.setTextAlignment(SVGSurface::MIDDLE_CENTRE);
        EXPECT_FALSE(box.getElipses());
        box.setElipses(true);
        EXPECT_FALSE(box.getElipses()) << "refused while centred";
        box.setTextAlignment(SVGSurface::TOP_LEFT);
        box.setElipses(true);
        EXPECT_TRUE(box.getElipses());
        box.create(1, UString(), IVRARect(0, 0, 300, 100), 4, nullptr);
        EXPECT_TRUE(box.scrollBar().isCreated()) << "the frame names scrollPos";
        EXPECT_EQ(IVRARect(284, 10, 296, 90), box.scrollBar().getWindowRect()) << "in the right column, stretched down";
        EXPECT_EQ(IVRARect(15, 14, 274, 86), box.getTextPosition().rect) << "the centre scaled 2.7 across and 2 down";
        SVGTextBox single(run.ui(), run.context);
        single.create(2, UString("one line"), IVRARect(0, 200, 300, 220), 1, nullptr);
        // The number of lines passed to create() decides this, not the length of the text: the
        // four-line box above has its scroll bar even though its text is empty.
        EXPECT_FALSE(single.scrollBar().isCreated()) << "a one-line box has no scroll bar";
        // The middle mask is 40 high, the box 20: the text place is halved in height.
        EXPECT_EQ(IVRARect(15, 2, 274, 20), single.getTextPosition().rect);
        box.destroy();
        single.destroy();
    });
}

// A state without a design: no plate, the text in the box's middle four fifths; the state's
// design back, the text goes back to its place in it.
TEST(SVGWidgetTextBox, WithoutADesignTheTextAloneInTheMiddleFourFifths) {
    WidgetsRun run;
    ASSERT_TRUE(run.started);
    run.onUI([&] {
        SVGTextBox plain(run.ui(), run.context);
        // An index of -1 takes the design away from a state. All four states are cleared so that
        // no change of focus or activity can bring one in before the test sets it.
        for (int state = 0; state < 4; ++state) plain.setSVGName(SVGWindow::WIDGET_STATE(state), -1);
        plain.setFocus(false);
        plain.create(1, UString("plain"), IVRARect(0, 300, 300, 340), 1, nullptr);
        // The margin is a tenth of the height, 40 / 10 = 4 pixels, and is used on all four sides.
        // Down the box that leaves 32 of 40, the four fifths; across it leaves 292 of 300.
        EXPECT_EQ(IVRARect(4, 4, 296, 36), plain.getTextPosition().rect);
        plain.setSVGName(SVGWindow::ACTIVE_FOCUSED, 3);
        // A new name for a state shows once the box is in that state. The box was made unfocused
        // before create(), so this change of focus is what brings layout 3 into use.
        plain.setFocus(true);
        EXPECT_NE(IVRARect(4, 4, 296, 36), plain.getTextPosition().rect) << "the design's place";
        plain.destroy();
    });
}

// A font finder that counts how often a font is chosen.
class CountingFontFinder : public FontFinder {
public:
    // The count stands for the number of times a box looks for a font. It is a plain int because
    // the box calls this, and the test reads it, on the UI thread.
    int getFont(int, int) override {
        ++chosen;
        return 0;
    }
    int getFontHeight(unsigned) override { return 0; }
    int chosen = 0;
};

TEST(SVGWidgetTextBox, ScrollingByLinesAndPagesOverTotalVisibleAndPosition) {
    WidgetsRun run;
    ASSERT_TRUE(run.started);
    CountingFontFinder fonts;
    SVGContext withFonts(&run.layouts, &run.renderer, nullptr, &run.images, &fonts, nullptr);
    run.onUI([&] {
        SVGTextBox box(run.ui(), withFonts);
        box.setWrapText(true);
        box.setElipses(false);
        std::string text;
        for (int i = 0; i < 12; ++i) text += "A sentence of the text box that wraps. ";
        box.create(1, UString(text.c_str()), IVRARect(0, 0, 400, 160), 4, nullptr);
        // How many lines the text wraps to depends on the font, so the expected values below are
        // worked out from this total instead of being written as constants.
        const int total = box.getNumberOfLinesOfText();
        ASSERT_GT(total, 9) << "long enough for two pages";
        EXPECT_EQ(1, fonts.chosen);
        struct Step {
            ZAZ_keypressId key;
            int position;
        } steps[] = {
            {ZAZ_KEY_UP, 0},                                 // up at the top stays there
            {ZAZ_KEY_DOWN, 1},           {ZAZ_KEY_PROGRAM_DOWN, 5}, {ZAZ_KEY_PROGRAM_UP, 1}, {ZAZ_KEY_PROGRAM_UP, 0},
            {ZAZ_KEY_PROGRAM_DOWN, 4},   {ZAZ_KEY_PROGRAM_DOWN, std::min(8, total - 4)},
        };
        // A page is the 4 visible lines, and positions are held between 0 and total - 4. From 1 a
        // page down gives 5; back up gives 1, and once more gives 0 rather than -3. With 10 lines
        // the last step stops at 6 instead of 8.
        for (const Step& step : steps) {
            EXPECT_TRUE(widgetsKey(box, step.key)) << step.key;
            EXPECT_EQ(step.position, box.getScrollPosition()) << step.key;
            // The scroll bar is 140 pixels high in this 160 pixel box. For 14 lines the bar is 140
            // * 4 / 14 = 40 pixels long; it never goes under the 8 pixels of its caps.
            EXPECT_EQ(std::max(140 * 4 / total, 8), box.scrollBar().barLength()) << "the bar shows visible over total";
        }
        box.scrollToBottom();
        EXPECT_EQ(total - 4, box.getScrollPosition());
        EXPECT_TRUE(widgetsKey(box, ZAZ_KEY_DOWN)) << "down at the bottom: handled";
        EXPECT_EQ(total - 4, box.getScrollPosition()) << "and still at the last page";
        EXPECT_EQ(140 - box.scrollBar().barLength(), box.scrollBar().barPosition()) << "the bar at the bottom";
        EXPECT_FALSE(widgetsKey(box, ZAZ_KEY_LEFT));

        // One page per call, back to the top after the last full page.
        box.setScrollPosition(0);
        std::vector<int> pages;
        // With 14 lines the six calls give 4, 8, 10, 0, 4, 8. Six calls are enough to see the
        // return to the top for up to 24 lines; a longer text would need more.
        for (int i = 0; i < 6; ++i) {
            box.autoScrollText();
            pages.push_back(box.getScrollPosition());
        }
        // 4, 8, ... up to the last full page (total - 4), then the first page again.
        ASSERT_EQ(4, pages[0]);
        size_t top = 0;
        while (top < pages.size() && pages[top] != 0) ++top;
        ASSERT_LT(top, pages.size()) << "back at the top within six pages";
        // Needed before pages[top - 1] is read: with top at 0 the unsigned subtraction would wrap
        // round and index far outside the vector.
        ASSERT_GT(top, 0u);
        EXPECT_EQ(total - 4, pages[top - 1]) << "the last full page before the top";
        // The step onto the last full page is left out of this loop because it may be shorter than
        // 4, such as 8 to 10 when there are 14 lines.
        for (size_t i = 1; i + 1 < top; ++i) EXPECT_EQ(pages[i - 1] + 4, pages[i]) << "call " << i;
        if (top + 1 < pages.size()) EXPECT_EQ(4, pages[top + 1]);

        // A height change chooses the font again; a width change does not.
        box.setWindowRect(IVRARect(0, 0, 300, 160));
        // The text is wrapped to the new width with the font already chosen; the font depends on
        // the height available to a line, so the next change, from 160 to 200 high, raises the
        // count.
        EXPECT_EQ(1, fonts.chosen);
        box.setWindowRect(IVRARect(0, 0, 300, 200));
        EXPECT_EQ(2, fonts.chosen);

        // A text that fits: keys still handled, nothing moves; page keys of a box of 0 lines are not handled.
        SVGTextBox fits(run.ui(), withFonts), unlimited(run.ui(), withFonts);
        fits.create(2, UString("Short"), IVRARect(0, 200, 400, 360), 4, nullptr);
        EXPECT_TRUE(widgetsKey(fits, ZAZ_KEY_DOWN));
        EXPECT_TRUE(widgetsKey(fits, ZAZ_KEY_PROGRAM_DOWN));
        EXPECT_EQ(0, fits.getScrollPosition());
        EXPECT_EQ(0, fits.scrollBar().barLength()) << "nothing to scroll: no bar";
        unlimited.create(3, UString("Any"), IVRARect(0, 400, 400, 460), 0, nullptr);
        // The visible lines are also the length of a page. With 0 lines there is no page to move
        // by and the page key is passed back as unhandled, while the single-line key is still
        // taken.
        EXPECT_FALSE(widgetsKey(unlimited, ZAZ_KEY_PROGRAM_DOWN));
        EXPECT_TRUE(widgetsKey(unlimited, ZAZ_KEY_DOWN));
        size_t surfaces = fits.surfaces().size();
        fits.create(5, UString("Changed"), IVRARect(10, 200, 400, 360), 4, nullptr);
        EXPECT_EQ(surfaces, fits.surfaces().size());
        EXPECT_EQ(5, fits.id());
        EXPECT_EQ(UString("Changed"), fits.getText());
        box.destroy();
        fits.destroy();
        unlimited.destroy();
    });
}

TEST(SVGWidgetImage, PlacementUnknownNamesAndHiddenFrames) {
    WidgetsRun run;
    ASSERT_TRUE(run.started);
    run.onUI([&] {
        RecordingParent parent(run.ui());
        parent.make(IVRARect(100, 100, 120, 110));
        SVGImage byName(run.ui(), run.context), byId(run.ui(), run.context), atPoint(run.ui(), run.context);
        EXPECT_FALSE(byName.create(UString("missing.png"), IVRARect(0, 0, 10, 10), &parent));
        EXPECT_FALSE(byName.isCreated()) << "an unknown name makes nothing";
        // The object whose first create() failed is used again here, so a failed lookup must leave
        // it in a state from which it can still be created.
        EXPECT_TRUE(byName.create(UString("select_right.png"), IVRARect(1, 2, 11, 12), &parent));
        EXPECT_EQ(0, byName.id()) << "by name: window id 0";
        EXPECT_EQ(IVRARect(101, 102, 111, 112), byName.getWindowRect());
        byId.create(1, IVRARect(0, 0, 5, 5), &parent);
        EXPECT_EQ(1, byId.id()) << "by id: the image id is the window id";
        EXPECT_TRUE(byId.setWindowRect(IVRARect(2, 2, 7, 7)));
        EXPECT_EQ(IVRARect(102, 102, 107, 107), byId.getWindowRect()) << "again relative to the parent";
        UIImageResource big;
        big.width = 64;
        big.height = 48;
        atPoint.create(big, IVRAPoint(15, 5), &parent);
        // The size is cut to the parent's 20 x 10 before the offset is added. From 115, 105 the
        // image therefore reaches 135, 115, past the parent's own edge at 120, 110.
        EXPECT_EQ(IVRARect(115, 105, 135, 115), atPoint.getWindowRect()) << "never larger than the parent, not clipped at the offset";
        SVGImage early(run.ui(), run.context);
        EXPECT_FALSE(early.setWindowRect(IVRARect(0, 0, 1, 1)));
        // Hiding comes first because a decoded frame may still arrive after the image was hidden.
        // The message has to be answered with true even though nothing is drawn.
        atPoint.setVisible(false);
        UIAnimatedImageDecoderMessage frame;
        EXPECT_TRUE(atPoint.handleMessage(frame)) << "a frame for a hidden image is dropped and handled";
        parent.destroy();
    });
}

TEST(SVGWidgetOverlay, NothingMovesBeforeCreation) {
    WidgetsRun run;
    ASSERT_TRUE(run.started);
    run.onUI([&] {
        SVGOverlay overlay(run.ui(), run.context);
        EXPECT_EQ(SVGWindow::ACTIVE_FOCUSED, overlay.getState());
        EXPECT_FALSE(overlay.setWindowPosition(IVRAPoint(5, 5)));
        EXPECT_FALSE(overlay.setWindowRect(IVRARect(0, 0, 50, 50)));
        EXPECT_EQ(IVRARect(), overlay.getWindowRect());
        overlay.create(2, IVRARect(10, 10, 210, 50), false, false, nullptr);
        // Moving keeps the size: the 200 x 40 overlay goes from 10, 10 to 20, 20.
        EXPECT_TRUE(overlay.setWindowPosition(IVRAPoint(20, 20)));
        EXPECT_EQ(IVRARect(20, 20, 220, 60), overlay.getWindowRect());
        overlay.destroy();
    });
}

// A preview that counts the status polls it gets.
class CountingPreview : public SVGVideoPreview {
public:
    using SVGVideoPreview::SVGVideoPreview;
    // The message must be passed on to the base class, which arms the next poll; if it were
    // swallowed here the count would stop at 1 and the wait for two polls would time out.
    bool handleMessage(const UIAnyMessage& message) override {
        if (message.type() == UITimerMessage::MessageType) ++polls;
        return SVGVideoPreview::handleMessage(message);
    }
    // Atomic because the UI thread raises it while the test thread reads it in the wait.
    std::atomic<int> polls{0};
};

TEST(SVGWidgetVideoPreview, FramePlacesAndThePollOfTheServiceStatus) {
    WidgetsRun run;
    ASSERT_TRUE(run.started);
    RecordingParent parent(run.ui());
    // These windows are declared outside the lambdas since they have to live through two onUI()
    // calls and the wait between them. The last argument turns polling on for the first preview
    // and off for the second.
    CountingPreview polling(run.ui(), run.context, true), quiet(run.ui(), run.context, false);
    IVRARect video, name, number;
    run.onUI([&] {
        parent.make(IVRARect(0, 0, 1280, 720));
        polling.create(IVRARect(100, 100, 300, 230), &parent);
        video = polling.video().getWindowRect();
        name = polling.serviceNameBox().getWindowRect();
        polling.setServiceNumber(12);
        polling.setServiceName(UString("News"));
        quiet.create(IVRARect(400, 100, 600, 230), &parent);
        EXPECT_FALSE(quiet.encryptedIcon().isVisible());
        quiet.setServiceEncrypted(true);
        EXPECT_TRUE(quiet.encryptedIcon().isVisible()) << "shown when told, without polling";
    });
    // The frame: 10-pixel columns over a 30-pixel bottom row (the fixture's masks), scaled to 200 x 130.
    EXPECT_EQ(IVRARect(110, 100, 290, 200), video) << "videoPos fills the centre";
    EXPECT_EQ(IVRARect(153, 202, 243, 228), name) << "serviceName in the bottom row, stretched 1.8 across";
    // Drawing armed the first poll; each poll asks the control API and arms the next one. This
    // control task has no service selected (not "scrambled, cannot descramble"): the icon stays hidden.
    ASSERT_TRUE(testsupport::waitFor([&] { return polling.polls.load() >= 2; }, uiframeworktestsupport::kLongWaitMs));
    // The wait before this runs on the test thread on purpose: the timer messages are handled on
    // the UI thread, which a wait inside onUI() would block. The window state is read on the UI
    // thread again.
    run.onUI([&] {
        EXPECT_FALSE(polling.encryptedIcon().isVisible());
        EXPECT_EQ(UString("12"), polling.serviceNumberBox().getText());
        EXPECT_EQ(UString("News"), polling.serviceNameBox().getText());
        // A place computed from the current rectangle instead of from the layout would drift with
        // each drawing, so it is compared before and after a second one.
        IVRARect before = polling.video().getWindowRect();
        polling.renderBackground();
        EXPECT_EQ(before, polling.video().getWindowRect()) << "a second drawing never moves the video";
        polling.clear();
        EXPECT_TRUE(polling.serviceNameBox().getText().empty());
        parent.destroy();
    });
}

// Every widget created, redrawn in every state and given its keys on layouts that are missing,
// empty, or whose groups lack their masks: nothing crashes and keys are answered as usual.
TEST(SVGWidgetDamage, MissingEmptyAndMasklessLayouts) {
    WidgetsRun run;
    ASSERT_TRUE(run.started);
    // Three rounds use these: in the first the layouts are removed altogether, in the second they
    // exist without any content, and in the third they have all the groups the widgets look for,
    // with a shape and a text place but no mask to measure.
    svgtest::LayoutBuilder empty, maskless;
    for (const char* g : {"gTopL", "gTopM", "gTopR", "gRowL", "gRowM", "gRowR", "gBotL", "gBotM", "gBotR", "gSlider", "bar_gRowL", "bar_gRowM", "bar_gRowR", "bar_gTopM", "bar_gBotM"})
        maskless.group(g).rect("", 0, 0, 10, 10, 0, 10, "", "#FF0000").rect("textPos", 0, 0, 10, 10, 0, 10, "", "none").end();
    std::vector<int> indexes;
    for (const auto& n : svgwidgetfixtures::fixtureNames()) indexes.push_back(n.index);
    for (int round = 0; round < 3; ++round) {
        // The layouts are exchanged between rounds, when the widgets of the previous round have
        // been destroyed, so each set is met by new widgets from create() onwards.
        for (int index : indexes) {
            if (round == 0) run.layouts.remove(index);
            else run.layouts.replace(index, round == 1 ? empty.bytes : maskless.bytes);
        }
        run.onUI([&] {
            RecordingParent parent(run.ui());
            parent.make(IVRARect(0, 0, 720, 576));
            SVGButton button(run.ui(), run.context);
            SVGTextBox text(run.ui(), run.context), line(run.ui(), run.context);
            SVGScrollBar scroll(run.ui(), run.context);
            SVGSlideBar slide(run.ui(), run.context);
            SVGProgressBar progress(run.ui(), run.context);
            SVGSelectionBox select(run.ui(), run.context);
            SVGOverlay overlay(run.ui(), run.context);
            SVGVideoPreview preview(run.ui(), run.context, false);
            button.setGlyphId(0, SVGWindow::ACTIVE_FOCUSED);
            button.create(1, UString("b"), IVRARect(0, 0, 100, 40), &parent);
            text.create(2, UString("t"), IVRARect(0, 50, 100, 150), 4, &parent);
            line.create(3, UString("l"), IVRARect(0, 160, 100, 180), 1, &parent);
            scroll.create(4, IVRARect(200, 0, 212, 100), &parent);
            slide.create(5, 0, 10, IVRARect(200, 120, 300, 140), &parent);
            progress.create(6, IVRARect(200, 150, 300, 170), &parent);
            select.create(7, 0, 1, UString("s"), IVRARect(200, 180, 300, 220), &parent);
            overlay.create(8, IVRARect(300, 0, 400, 40), true, true, &parent);
            preview.create(IVRARect(400, 0, 600, 150), &parent);
            select.appendItem(1, UString("a"));
            select.appendItem(2, UString("b"));
            scroll.setScrollPosition(10, 2, 3);
            progress.setPercentage(50);
            std::vector<SVGWindow*> widgets = {&button, &text, &line, &scroll, &slide, &progress, &select, &overlay, &preview};
            for (SVGWindow* w : widgets) {
                // The two loops visit all four states and end with active and unfocused, so the
                // keys below are sent to widgets without the focus. They are answered all the
                // same, because widgetsKey() calls handleMessage() directly.
                for (bool active : {false, true}) {
                    for (bool focus : {true, false}) {
                        w->setActive(active);
                        w->setFocus(focus);
                    }
                }
            }
            EXPECT_TRUE(widgetsKey(text, ZAZ_KEY_DOWN)) << round;
            EXPECT_TRUE(widgetsKey(slide, ZAZ_KEY_RIGHT)) << round;
            // The slider moves from 0 to 1 although it has no usable design: value and range do
            // not depend on what could be drawn.
            EXPECT_EQ(1, slide.getSliderValue()) << round;
            EXPECT_TRUE(widgetsKey(select, ZAZ_KEY_RIGHT)) << round;
            EXPECT_TRUE(widgetsKey(button, ZAZ_KEY_SELECT)) << round;
            parent.destroy();
        });
    }
}

}  // namespace svgwidgetstest
