// The event information in the running receiver, driven by keys of the simulated remote on the
// demo broadcast and its schedule (one "SCAN"): "info" on live television holds the channel
// banner up; "right" opens the event information above it on the following event ("Next:"),
// "left" switches it in place to the event on air ("Now:"), and "exit" closes it and the banner.
// The information prints what it shows on the console, which the test reads; the screen is saved,
// kept in the build tree and read with PIL.
#include "tests/receiver/endtoend/DemoAppOnAir.h"

#include <string>

namespace {

using namespace pcremote;

class EventInformationOnAir : public DemoAppOnAirTest {};

TEST_F(EventInformationOnAir, TheBannerOpensTheInformationOnNextAndNowAndExitCloses) {
    watchOnBroadcastClock();
    ASSERT_FALSE(HasFatalFailure());

    // ---- "info": the banner, held up. ----
    size_t from = receiver->mark();
    press(kInfo);
    ASSERT_FALSE(lineAfter("app/demoappscreens: banner shows ", from, 60).empty());

    // ---- "right": the information on the following event. ----
    from = receiver->mark();
    press(kRight);
    std::string next = lineAfter("app/eventinformationdialog: shows \"", from, 60);
    ASSERT_EQ("Next: ", next.substr(0, 6)) << next;
    EXPECT_NE("Next: No information available\"", next) << "the demo schedule has a following event";
    // The information's panel with its light title and text above the banner.
    EXPECT_TRUE(screenShows("event_information.png", "246,216,1674,594~14233a 276,240,1644,287~f2f2f2 276,324,1626,375~f2f2f2 126,756,1794,1014~14233a"))
        << "the information shows above the banner";

    // ---- "left": the event on air, in the same dialog. ----
    from = receiver->mark();
    press(kLeft);
    std::string now = lineAfter("app/eventinformationdialog: shows \"", from, 60);
    EXPECT_EQ("Now: ", now.substr(0, 5)) << now;

    // ---- "exit": the information closes, then the banner. ----
    from = receiver->mark();
    press(kExit);
    EXPECT_FALSE(lineAfter("app/eventinformationdialog: closed by key ", from, 60).empty());
    EXPECT_TRUE(receiver->waitFor("app/demoappscreens: banner closed\n", 60, from));
}

}  // namespace
