// SVG widgets in the running receiver: the receiver program with the SVG test UI runs its widgets
// dialog ("svgui widgets": a button, a four-line text box, a slide bar from 0 to 10 in steps of 3
// and a selection box of three items without cyclic navigation) and every key is pressed at the
// simulated remote: the button's "select" reaches the dialog as a button-pushed notification, the
// text box scrolls by lines and pages, the slide bar is moved past both ends and stays within its
// range, the selection box is stepped past both ends and lets the key through there. "exit" moves
// the focus on and, after the last widget, ends the run.
#include "tests/receiver/endtoend/SVGTestUIOnAir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace svgwidgetkeysonairtest {

using svgtestuionair::kRcDown;
using svgtestuionair::kRcExit;
using svgtestuionair::kRcLeft;
using svgtestuionair::kRcProgramDown;
using svgtestuionair::kRcProgramUp;
using svgtestuionair::kRcRight;
using svgtestuionair::kRcSelect;
using svgtestuionair::kRcUp;

class SVGWidgetKeysOnAir : public svgtestuionair::SVGTestUIOnAir {};

TEST_F(SVGWidgetKeysOnAir, KeysOfTheSimulatedRemoteDriveTheWidgets) {
    ReceiverProcess receiver(root, QUOLT_SVG_TEST_UI_RECEIVER_PROGRAM);
    ReceiverOutputOnFailure dump{receiver};
    ASSERT_TRUE(started(receiver));
    size_t from = receiver.mark();
    receiver.type("svgui widgets\n");
    ASSERT_TRUE(receiver.waitFor("svg test ui: focus button\n", 60, from));
    ASSERT_TRUE(receiver.waitFor(")\n", 60, from));
    std::string seen = receiver.seen();
    size_t at = seen.find("svg test ui: widgets open (text lines ", from);
    ASSERT_NE(std::string::npos, at);
    const int total = std::atoi(seen.c_str() + at + std::string("svg test ui: widgets open (text lines ").size());
    ASSERT_GT(total, 5) << "the text is longer than the box";

    // The button: "select" pushes it; the dialog hears it from the button.
    from = receiver.mark();
    EXPECT_TRUE(press(receiver, kRcSelect, "button key 526 handled 1 "));
    EXPECT_TRUE(receiver.waitFor("svg test ui: button 11 pushed\n", 60, from));
    EXPECT_TRUE(press(receiver, kRcDown, "button key 523 handled 0 ")) << "other keys are not the button's";

    // The text box: a line down, a page down, a page up, a line up past the top.
    EXPECT_TRUE(press(receiver, kRcExit, "focus textbox"));
    auto position = [&](int p) { return " position " + std::to_string(p) + " of " + std::to_string(total); };
    EXPECT_TRUE(press(receiver, kRcDown, "textbox key 523 handled 1" + position(1)));
    int paged = std::min(5, total - 4);
    EXPECT_TRUE(press(receiver, kRcProgramDown, "textbox key 548 handled 1" + position(paged)));
    EXPECT_TRUE(press(receiver, kRcProgramDown, "textbox key 548 handled 1" + position(std::min(paged + 4, total - 4))));
    EXPECT_TRUE(press(receiver, kRcProgramUp, "textbox key 547 handled 1" + position(std::max(std::min(paged + 4, total - 4) - 4, 0))));
    for (int i = 0; i < 3; ++i) receiver.type("ir_press " + std::to_string(kRcProgramUp) + "\n");
    EXPECT_TRUE(press(receiver, kRcUp, "textbox key 522 handled 1" + position(0))) << "up at the top stays there, handled";

    // The slide bar: right past the maximum and left past the minimum.
    EXPECT_TRUE(press(receiver, kRcExit, "focus slidebar"));
    for (int value : {3, 6, 9, 10, 10}) EXPECT_TRUE(press(receiver, kRcRight, "slidebar key 525 handled 1 value " + std::to_string(value)));
    for (int value : {7, 4, 1, 0, 0}) EXPECT_TRUE(press(receiver, kRcLeft, "slidebar key 524 handled 1 value " + std::to_string(value)));

    // The selection box: left at the first item and right at the last are let through.
    EXPECT_TRUE(press(receiver, kRcExit, "focus selectionbox"));
    EXPECT_TRUE(press(receiver, kRcLeft, "selectionbox key 524 handled 0 item 0"));
    EXPECT_TRUE(press(receiver, kRcRight, "selectionbox key 525 handled 1 item 1"));
    EXPECT_TRUE(press(receiver, kRcRight, "selectionbox key 525 handled 1 item 2"));
    EXPECT_TRUE(press(receiver, kRcRight, "selectionbox key 525 handled 0 item 2"));

    EXPECT_TRUE(press(receiver, kRcExit, "widgets result 0"));
}

}  // namespace svgwidgetkeysonairtest
