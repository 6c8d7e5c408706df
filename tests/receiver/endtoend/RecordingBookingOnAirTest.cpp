// Booking recordings with the keys in the running receiver on the demo broadcast, a USB stick
// plugged in before the start as the recording drive, on the broadcast's clock: in the guide the
// record key books the focused programme that is still to come (its mark drawn on the grid) and
// removes the booking on a second press; OK opens the programme's options (" Select Channel ",
// " Record Programme " or " Delete Timer ", "HD Alternatives..." where the programme has an HD
// simulcast), whose " Record Programme " books it. At live the record key starts an instant
// recording of the programme on air (the dialog "Instant recording", then "Press record to add
// more events."); the recording runs on the stick (RECLIST), a second record key books the
// following programme, and the dialog closes 7 s after the last key. Screens are saved with
// screen_png and read with PIL.
#include "tests/receiver/endtoend/DemoAppOnAir.h"

#include <regex>
#include <string>

namespace recordingbookingtest {

using namespace pcremote;

class RecordingBookingOnAir : public DemoAppOnAirTest {
protected:
    void run(const std::string& command) { ASSERT_EQ(0, system(command.c_str())) << command; }
    // The stick with the receiver's recordings folders (one without them is offered for
    // formatting), then the receiver started, scanned and watching on the broadcast's clock.
    void watchWithStick() {
        run("mkdir -p '" + root + "/stick/DVR/RECS'");
        run("QUOLT_ROOT='" + root + "' quolt-usb plug sdb '" + root + "/stick'");
        // A 16 GB stick: room for the review buffer's reserve and a long programme (the plugged
        // stick's 1 GB holds neither).
        run("sed -i 's/^size_kb=.*/size_kb=16777216/' '" + root + "/sys/quolt/block/sdb1'");
        ASSERT_NO_FATAL_FAILURE(watchOnBroadcastClock());
        ASSERT_NE(std::string::npos, receiver->seen().find("app/dvrhelper: DVR module status 0")) << "the stick is the recording drive";
    }
    std::string lineAfter(const std::string& prefix, size_t from, int seconds) {
        if (!receiver->waitFor(prefix, seconds, from)) return std::string();
        size_t at = receiver->seen().find(prefix, from) + prefix.size();
        return receiver->seen().substr(at, receiver->seen().find('\n', at) - at);
    }
    // The number of recordings RECLIST lists.
    int recordingCount() {
        const size_t from = receiver->mark();
        receiver->type("RECLIST\n");
        if (!receiver->waitFor("#*RECLIST end", 60, from)) return -1;
        static const std::regex listed(R"(RECLIST: recording (\d+): )");
        const std::string seen = receiver->seen().substr(from);
        return static_cast<int>(std::distance(std::sregex_iterator(seen.begin(), seen.end(), listed), std::sregex_iterator()));
    }
};

TEST_F(RecordingBookingOnAir, TheGuidesRecordKeyAndOptionsBookAndCancelAProgramme) {
    ASSERT_NO_FATAL_FAILURE(watchWithStick());

    // ---- "epg", "right": the next programme of the channel watched; "record" books it. ----
    size_t from = receiver->mark();
    press(kEpg);
    ASSERT_TRUE(receiver->waitFor("multiservicetimelinescheduledialog: guide grid ", 60, from)) << receiver->seen().substr(from);
    from = receiver->mark();
    press(kRight);
    ASSERT_TRUE(receiver->waitFor("multiservicetimelinescheduledialog: guide grid ", 60, from)) << receiver->seen().substr(from);
    from = receiver->mark();
    press(kRecord);
    const std::string booked = lineAfter("multiservicetimelinescheduledialog: record key on event ", from, 60);
    ASSERT_NE(std::string::npos, booked.find(": bookings changed")) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("app/dvrhelper: record key on event ", 60, from));
    EXPECT_NE(std::string::npos, receiver->seen().find(": booked", from)) << receiver->seen().substr(from);
    // The guide redraws after the booking; then the focus moves down a row and the booking's mark
    // shows over the programme in the top row (orange, as the focus is).
    ASSERT_TRUE(receiver->waitFor("multiservicetimelinescheduledialog: guide grid ", 60, receiver->seen().find(": bookings changed", from)));
    from = receiver->mark();
    press(kDown);
    ASSERT_NE(std::string::npos, lineAfter("multiservicetimelinescheduledialog: guide grid ", from, 60).find(" row 2 ")) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("booking_guide_marked.png", "1520,232,1860,272~f0a830*8000")) << "the booking's mark shows";
    from = receiver->mark();
    press(kUp);
    ASSERT_NE(std::string::npos, lineAfter("multiservicetimelinescheduledialog: guide grid ", from, 60).find(" row 1 ")) << receiver->seen().substr(from);

    // ---- "select": the options of a booked programme offer " Delete Timer "; it removes it. ----
    from = receiver->mark();
    press(kSelect);
    const std::string options = lineAfter("app/eventoptionsdialog: event ", from, 60);
    EXPECT_NE(std::string::npos, options.find("actions 0x4")) << options;
    EXPECT_TRUE(screenShows("booking_options_booked.png", "396,300,1500,360~f0a830*20000")) << "the options show";
    press(kDown);
    from = receiver->mark();
    press(kSelect);
    EXPECT_EQ("4, the guide stays", lineAfter("multiservicetimelinescheduledialog: event options closed with ", from, 60));

    // ---- "select" again: " Record Programme " books it once more; "record" then removes it. ----
    from = receiver->mark();
    press(kSelect);
    EXPECT_NE(std::string::npos, lineAfter("app/eventoptionsdialog: event ", from, 60).find("actions 0x1")) << receiver->seen().substr(from);
    press(kDown);
    from = receiver->mark();
    press(kSelect);
    EXPECT_NE(std::string::npos, lineAfter("app/eventoptionsdialog: record programme ", from, 60).find(": booked")) << receiver->seen().substr(from);
    from = receiver->mark();
    press(kRecord);
    EXPECT_NE(std::string::npos, lineAfter("app/dvrhelper: record key on booked event ", from, 60).find(": removed")) << receiver->seen().substr(from);
    // No mark left once the focus has moved down, and the guide's rows drawn again where the
    // options were.
    ASSERT_TRUE(receiver->waitFor("multiservicetimelinescheduledialog: guide grid ", 60, receiver->seen().find(": removed", from)));
    from = receiver->mark();
    press(kDown);
    ASSERT_NE(std::string::npos, lineAfter("multiservicetimelinescheduledialog: guide grid ", from, 60).find(" row 2 ")) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("booking_guide_unmarked.png", "1520,232,1860,272!f0a830 450,520,1500,850~f2f2f2*200")) << "no mark left";

    from = receiver->mark();
    press(kExit);
    EXPECT_TRUE(receiver->waitFor("app/demoappscreens: guide closed with 0", 60, from));
}

TEST_F(RecordingBookingOnAir, TheRecordKeyAtLiveRecordsTheProgrammeOnAirAndAddsTheNext) {
    ASSERT_NO_FATAL_FAILURE(watchWithStick());
    const int before = recordingCount();

    size_t from = receiver->mark();
    press(kRecord);
    ASSERT_TRUE(receiver->waitFor("app/instantrecorddialog: programme ", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("app/instantrecorddialog: reminder ", 120, from)) << receiver->seen().substr(from);
    ASSERT_NE(std::string::npos, receiver->seen().find(" records on tuner ", from)) << receiver->seen().substr(from);
    // The panel with its title, the service, the programme's row and "Press record to add more
    // events." held on the screen.
    EXPECT_TRUE(screenShows("instant_record.png", "375,240,1545,312~22477a*20000 375,240,1545,312~f2f2f2*200 390,400,1530,460~f2f2f2*200 "
                                                  "393,735,1527,783~f2f2f2*200"))
        << "the instant recording's dialog shows";
    EXPECT_EQ(before + 1, recordingCount()) << "the recording runs on the stick";

    // ---- A second "record": the following programme is booked too. ----
    holdTimers(true);
    from = receiver->mark();
    press(kRecord);
    EXPECT_TRUE(receiver->waitFor("app/instantrecorddialog: programme ", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("instant_record_two.png", "390,400,1530,460~f2f2f2*200 390,460,1530,520~f2f2f2*200", nullptr, false))
        << "two rows";
    // ---- 7 s after the last key the dialog closes by itself, the bookings kept. ----
    from = receiver->mark();
    receiver->type("timers_advance 7100\n");
    EXPECT_EQ("2 bookings", lineAfter("app/instantrecorddialog: closes with ", from, 60)) << receiver->seen().substr(from);
    holdTimers(false);
}

}  // namespace recordingbookingtest
