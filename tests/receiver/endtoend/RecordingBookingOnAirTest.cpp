// Booking recordings with the keys in the running receiver on the demo broadcast, a USB stick
// plugged in before the start as the recording drive, on the broadcast's clock: in the guide the
// record key books the focused programme that is still to come by its programme CRID (the
// recording profile's booking system; its mark drawn on the grid) and cancels the booking on a
// second press; the same episode on another channel tells 230 ("This programme is already
// scheduled for recording."); OK opens the programme's options (" Select Channel ",
// " Record Programme " or " Delete Timer ", "HD Alternatives..." where the programme has an HD
// simulcast), whose " Record Programme " books it. At live the record key starts an instant
// recording of the programme on air (the dialog "Instant recording", then "Press record to add
// more events."); the recording runs on the stick (RECLIST), a second record key books the
// following programme, and the dialog closes 7 s after the last key. A third booking at once opens
// the recording profile's conflict dialog: red lists the other broadcasts of its programmes on the
// right half (record marks one, info its details), OK with a conflict left warns and stays, a
// booking replaced by a marked broadcast is cancelled and that broadcast booked, a booking no
// longer kept is cancelled in the booking system (one recording stops and is erased). On a
// receiver of one tuner two bookings at once are a conflict, and a broadcast that fits the tuner
// replaces one of them.
// Screens are saved with screen_png and read with PIL.
#include "tests/receiver/endtoend/DemoAppOnAir.h"

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>

namespace recordingbookingtest {

using namespace pcremote;

class RecordingBookingOnAir : public DemoAppOnAirTest {
protected:
    // The alternatives list on the right half, as only the list draws it: the first row selected
    // at the top (the conflict dialog's timeline has no orange there), the rows' plates down to
    // the foot of the list, the help bar's texts. A screen saved before the list was drawn fails.
    static constexpr const char* kListShows = "1010,148,1800,195~f0a830*20000 1030,600,1780,740~1e3352*20000@8 1000,940,1880,1040~f2f2f2*100";
    // With the details: six rows, the details' own ground where rows 7 to 11 were, and their text.
    static constexpr const char* kSynopsisShows = "1030,600,1780,740!1e3352@8 1000,480,1880,740~f2f2f2*200";
    std::string lineAfter(const std::string& prefix, size_t from, int seconds) {
        if (!receiver->waitFor(prefix, seconds, from)) return std::string();
        size_t at = receiver->seen().find(prefix, from) + prefix.size();
        return receiver->seen().substr(at, receiver->seen().find('\n', at) - at);
    }
    // The bookings DUMPREMINFO lists: reminder id to its line's rest.
    std::map<int, std::string> bookings() {
        std::map<int, std::string> out;
        const size_t from = receiver->mark();
        receiver->type("DUMPREMINFO\n");
        if (!receiver->waitFor("#*DUMPREMINFO end", 60, from)) return out;
        static const std::regex listed(R"(DUMPREMINFO: reminder (\d+): ([^\n]*))");
        const std::string seen = receiver->seen().substr(from);
        for (auto m = std::sregex_iterator(seen.begin(), seen.end(), listed); m != std::sregex_iterator(); ++m) out[std::stoi((*m)[1])] = (*m)[2];
        return out;
    }
    // The conflict dialog's line after a key ("after <what>: ...").
    std::string conflictAfter(int rc) { return pressFor(rc, "conflictmanagertimelinedialog: after "); }
    // The guide opened and the next programme of each of its first `rows` rows booked with
    // "record"; the focus then on the row below them.
    void bookNextProgrammes(int rows) {
        size_t from = receiver->mark();
        press(kEpg);
        ASSERT_TRUE(receiver->waitFor("multiservicetimelinescheduledialog: guide grid ", 60, from)) << receiver->seen().substr(from);
        ASSERT_FALSE(pressFor(kRight, "multiservicetimelinescheduledialog: guide grid ").empty());
        for (int row = 0; row < rows; ++row) {
            if (row > 0) ASSERT_FALSE(pressFor(kDown, "multiservicetimelinescheduledialog: guide grid ").empty());
            from = receiver->mark();
            press(kRecord);
            ASSERT_NE(std::string::npos, lineAfter("multiservicetimelinescheduledialog: record key on event ", from, 60).find(": bookings changed"))
                << receiver->seen().substr(from);
            ASSERT_TRUE(receiver->waitFor("multiservicetimelinescheduledialog: guide grid ", 60, receiver->seen().find(": bookings changed", from)));
        }
        ASSERT_EQ(size_t(rows), bookings().size());
        ASSERT_FALSE(pressFor(kDown, "multiservicetimelinescheduledialog: guide grid ").empty());
    }
    // In the alternatives list: "record" marks the first broadcast, "select" goes back and OK (or
    // `applyKey`) applies: its booking replaced by that broadcast, the dialog closed and the new
    // booking made. The booking replaced (-1 when none was marked); the marked row saved as
    // `shot`, if named.
    int replaceByTheFirstAlternative(const std::string& shot = std::string(), int applyKey = kSelect) {
        size_t from = receiver->mark();
        press(kRecord);
        const std::string marked = lineAfter("freeviewplaybackalternativesdialog: record on alternative 0: marked (booking ", from, 60);
        EXPECT_FALSE(marked.empty()) << receiver->seen().substr(from);
        if (marked.empty()) return -1;
        const int replaced = std::stoi(marked);
        if (!shot.empty()) EXPECT_TRUE(screenShows(shot, "1000,145,1070,195~f2f2f2*100")) << "the booked mark on the first row";
        from = receiver->mark();
        press(kSelect);
        EXPECT_TRUE(receiver->waitFor("alternatives closed with 0", 60, from)) << receiver->seen().substr(from);
        from = receiver->mark();
        press(applyKey);
        const std::string booked = lineAfter("booking " + std::to_string(replaced) + " replaced by event ", from, 60);
        EXPECT_NE(std::string::npos, booked.find(": booked")) << receiver->seen().substr(from);
        EXPECT_TRUE(receiver->waitFor("conflictmanagertimelinedialog: closes with 1", 60, from)) << receiver->seen().substr(from);
        EXPECT_EQ(std::string::npos, receiver->seen().find(" at once: warned", from)) << "the broadcast marked fits";
        EXPECT_NE(std::string::npos, lineAfter("freeviewplaybackdvrhelper: record key on event ", from, 60).find(": booked"))
            << receiver->seen().substr(from);
        return replaced;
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
    // The recording profile books it by its programme CRID, as this broadcast; the booking
    // system holds the booking with the programme's reminder.
    const std::string keyed = lineAfter("freeviewplaybackdvrhelper: record key on event ", from, 60);
    EXPECT_NE(std::string::npos, keyed.find(": booked (this broadcast)")) << receiver->seen().substr(from);
    const std::string bookedCrid = lineAfter("freeviewplaybackdvreventactions: book crid://", from, 60);
    ASSERT_NE(std::string::npos, bookedCrid.find(" once (locator \"dvb://")) << bookedCrid;
    const std::string crid = "crid://" + bookedCrid.substr(0, bookedCrid.find(' '));
    EXPECT_EQ(std::string::npos, crid.find('#')) << crid;
    size_t asked = receiver->mark();
    receiver->type("BOOKINFO " + crid + "\n");
    EXPECT_NE(std::string::npos, lineAfter("BOOKINFO: " + crid + ": ", asked, 60).find(" reminders 1")) << receiver->seen().substr(asked);
    // The guide redraws after the booking; then the focus moves down a row and the booking's mark
    // shows over the programme in the top row (orange, as the focus is).
    ASSERT_TRUE(receiver->waitFor("multiservicetimelinescheduledialog: guide grid ", 60, receiver->seen().find(": bookings changed", from)));
    from = receiver->mark();
    press(kDown);
    ASSERT_NE(std::string::npos, lineAfter("multiservicetimelinescheduledialog: guide grid ", from, 60).find(" row 2 ")) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("booking_guide_marked.png", "1520,268,1860,282~f0a830*2500 1520,232,1860,262!f0a830")) << "the booking's mark shows at the foot of the row, its name above";

    // ---- The fourth row's channel shows the same episode at the same time: "record" there
    // tells 230 (booked on another broadcast) and books nothing. ----
    ASSERT_FALSE(pressFor(kDown, "multiservicetimelinescheduledialog: guide grid ").empty());
    from = receiver->mark();
    press(kDown);
    ASSERT_NE(std::string::npos, lineAfter("multiservicetimelinescheduledialog: guide grid ", from, 60).find(" row 4 ")) << receiver->seen().substr(from);
    from = receiver->mark();
    press(kRecord);
    EXPECT_TRUE(receiver->waitFor("freeviewplaybackdvrhelper: record key: message 230", 60, from)) << receiver->seen().substr(from);
    // The prompt's title bar over the guide's lower rows.
    EXPECT_TRUE(screenShows("booking_elsewhere.png", "140,772,1780,838~22477a*20000")) << "This programme is already scheduled for recording.";
    from = receiver->mark();
    press(kSelect);
    EXPECT_NE(std::string::npos, lineAfter("multiservicetimelinescheduledialog: record key on event ", from, 60).find(": bookings unchanged"))
        << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("multiservicetimelinescheduledialog: guide grid ", 60, receiver->seen().find(": bookings unchanged", from)));
    for (const char* row : {" row 3 ", " row 2 ", " row 1 "}) {
        from = receiver->mark();
        press(kUp);
        ASSERT_NE(std::string::npos, lineAfter("multiservicetimelinescheduledialog: guide grid ", from, 60).find(row)) << receiver->seen().substr(from);
    }

    // ---- "select": the options of a booked programme of a series offer " Delete Timer " and
    // " Record Series " (the recording profile's actions); " Delete Timer " removes it. ----
    from = receiver->mark();
    press(kSelect);
    const std::string options = lineAfter("app/eventoptionsdialog: event ", from, 60);
    EXPECT_NE(std::string::npos, options.find("actions 0x6, 3 entries")) << options;
    EXPECT_TRUE(screenShows("booking_options_booked.png", "396,300,1500,360~f0a830*20000")) << "the options show";
    press(kDown);
    from = receiver->mark();
    press(kSelect);
    EXPECT_EQ("4, the guide stays", lineAfter("multiservicetimelinescheduledialog: event options closed with ", from, 60));

    // ---- "select" again: " Record Programme " books it once more, by its programme CRID;
    // "record" then removes it. ----
    from = receiver->mark();
    press(kSelect);
    EXPECT_NE(std::string::npos, lineAfter("app/eventoptionsdialog: event ", from, 60).find("actions 0x3")) << receiver->seen().substr(from);
    press(kDown);
    from = receiver->mark();
    press(kSelect);
    EXPECT_NE(std::string::npos, lineAfter("app/eventoptionsdialog: record programme ", from, 60).find(": booked")) << receiver->seen().substr(from);
    EXPECT_NE(std::string::npos, receiver->seen().find("freeviewplaybackdvreventactions: book crid://", from)) << receiver->seen().substr(from);
    from = receiver->mark();
    press(kRecord);
    EXPECT_NE(std::string::npos, lineAfter("freeviewplaybackdvrhelper: record key on booked event ", from, 60).find(": cancelled"))
        << receiver->seen().substr(from);
    asked = receiver->mark();
    receiver->type("BOOKINFO " + crid + "\n");
    EXPECT_TRUE(receiver->waitFor("BOOKINFO: " + crid + ": no booking", 60, asked)) << receiver->seen().substr(asked);
    // No mark left once the focus has moved down, and the guide's rows drawn again where the
    // options were.
    ASSERT_TRUE(receiver->waitFor("multiservicetimelinescheduledialog: guide grid ", 60, receiver->seen().find(": cancelled", from)));
    from = receiver->mark();
    press(kDown);
    ASSERT_NE(std::string::npos, lineAfter("multiservicetimelinescheduledialog: guide grid ", from, 60).find(" row 2 ")) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("booking_guide_unmarked.png", "1520,232,1860,272!f0a830 450,520,1500,850~f2f2f2*200")) << "no mark left";
    from = receiver->mark();
    press(kUp);
    ASSERT_NE(std::string::npos, lineAfter("multiservicetimelinescheduledialog: guide grid ", from, 60).find(" row 1 ")) << receiver->seen().substr(from);

    // ---- " Record Series " (third) books the series by its CRID; the options then offer
    // " Delete Series " and " Delete Timer ": the series books this episode too. ----
    from = receiver->mark();
    press(kSelect);
    EXPECT_NE(std::string::npos, lineAfter("app/eventoptionsdialog: event ", from, 60).find("actions 0x3")) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("booking_options_series.png", "396,300,1500,360~f0a830*20000 420,395,1480,425~f2f2f2*200 420,468,1480,500~f2f2f2*200"))
        << "the options show, each entry with its text";
    // The remote drops a key equal to one still queued: each "down" waits for its focus.
    ASSERT_EQ("1", pressFor(kDown, "app/optionslistdialog: focus on entry "));
    ASSERT_EQ("2", pressFor(kDown, "app/optionslistdialog: focus on entry "));
    from = receiver->mark();
    press(kSelect);
    EXPECT_NE(std::string::npos, lineAfter("freeviewplaybackdvreventactions: book series crid://", from, 60).find(": booked")) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("multiservicetimelinescheduledialog: event options closed with 2", 60, from)) << receiver->seen().substr(from);
    // The series has an episode on air (on Quolt Local North since the broadcast's first
    // programme): the booking starts recording it at once. The next key waits until that
    // recording has started, so that the tuner manager's work on it cannot take the key.
    const std::string reminder = lineAfter("freeview_playback: booked reminder ", from, 120);
    ASSERT_NE(std::string::npos, reminder.find(": recorded by the application")) << receiver->seen().substr(from);
    const std::string id = reminder.substr(0, reminder.find(':'));
    ASSERT_TRUE(receiver->waitFor(" of reminder " + id + " started\n", 120, from)) << receiver->seen().substr(from);
    from = receiver->mark();
    press(kSelect);
    EXPECT_NE(std::string::npos, lineAfter("app/eventoptionsdialog: event ", from, 60).find("actions 0xc")) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("booking_options_series_booked.png", "396,300,1500,360~f0a830*20000 420,468,1480,500~f2f2f2*200")) << "the options show";
    from = receiver->mark();
    press(kExit);
    EXPECT_TRUE(receiver->waitFor("event options closed with ", 60, from));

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

// Three bookings at once on two tuners: in the guide "record" books the next programme of the
// first row and of the second; on the third row the booking opens "Too many timers" with the
// three on the timeline, each marked. Exit leaves everything as it was (the third not booked);
// OK with every booking kept cannot fit two tuners: "There are still conflicts!" and the dialog
// stays, nothing removed; "record" on the first row's booking takes its mark off, and OK then
// removes it and books the third. "info" switches the details.
TEST_F(RecordingBookingOnAir, AThirdBookingAtOnceOpensTheConflictDialog) {
    ASSERT_NO_FATAL_FAILURE(watchWithStick());
    // Two bookings on the first two rows.
    ASSERT_NO_FATAL_FAILURE(bookNextProgrammes(2));
    const std::map<int, std::string> two = bookings();
    size_t from = receiver->mark();

    // ---- The third: the recording profile's dialog opens with the other broadcasts of the
    // three programmes gathered. ----
    from = receiver->mark();
    press(kRecord);
    const std::string opened = lineAfter("conflictmanagertimelinedialog: opens: ", from, 60);
    ASSERT_NE(std::string::npos, opened.find("3 bookings on 3 services, 3 at once on 2 tuners")) << receiver->seen().substr(from);
    const std::string state = lineAfter("conflictmanagertimelinedialog: after open: ", from, 60);
    EXPECT_NE(std::string::npos, state.find(", 3 marks,")) << state;
    const std::string gathered = lineAfter("freeviewplaybackconflictmanagertimelinedia: ", from, 60);
    ASSERT_NE(std::string::npos, gathered.find(" alternatives of 3 bookings")) << gathered;
    const int alternatives = std::stoi(gathered);
    ASSERT_GT(alternatives, 0) << gathered;
    // Red is the alternatives' pane of the help bar (the plain dialog has none).
    EXPECT_TRUE(screenShows("conflict_dialog.png", "40,940,130,975!c81e1e 60,54,900,100~f2f2f2*200 1200,940,1900,975~c81e1e*200"));

    // ---- Red: the alternatives beside the dialog, on the right half; "info" shows the selected
    // broadcast's details; "record" marks a broadcast and again unmarks it; exit goes back. ----
    from = receiver->mark();
    press(kRed);
    EXPECT_NE(std::string::npos, lineAfter("freeviewplaybackalternativesdialog: opens: ", from, 60).find(std::to_string(alternatives) + " alternatives"))
        << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("conflict_alternatives.png", kListShows)) << "the rows and the help bar on the right half";
    from = receiver->mark();
    press(kRecord);
    EXPECT_EQ(0u, lineAfter("freeviewplaybackalternativesdialog: record on alternative ", from, 60).find("0: marked (booking ")) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("conflict_alternative_marked.png", "1000,145,1070,195~f2f2f2*100")) << "the booked mark on the first row";
    from = receiver->mark();
    press(kRecord);
    EXPECT_EQ(0u, lineAfter("freeviewplaybackalternativesdialog: record on alternative ", from, 60).find("0: unmarked (booking ")) << receiver->seen().substr(from);
    from = receiver->mark();
    press(kInfo);
    EXPECT_EQ("shown, 6 rows a page", lineAfter("freeviewplaybackalternativesdialog: synopsis ", from, 60)) << receiver->seen().substr(from);
    // Six rows, the details panel below them where the rows went on (its own ground, no row plates).
    EXPECT_TRUE(screenShows("conflict_alternatives_synopsis.png", kSynopsisShows)) << "the details under the list";
    from = receiver->mark();
    press(kInfo);
    EXPECT_EQ("hidden, 11 rows a page", lineAfter("freeviewplaybackalternativesdialog: synopsis ", from, 60)) << receiver->seen().substr(from);
    from = receiver->mark();
    press(kExit);
    EXPECT_TRUE(receiver->waitFor("alternatives closed with 1", 60, from)) << receiver->seen().substr(from);

    // ---- OK with all three kept: 995, nothing cancelled, the dialog stays. ----
    holdTimers(true);
    from = receiver->mark();
    press(kSelect);
    EXPECT_TRUE(receiver->waitFor("still 3 at once: warned", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("conflict_still.png", "150,770,1700,830~f2f2f2*150", nullptr, false)) << "There are still conflicts!";
    holdTimers(false);
    EXPECT_TRUE(receiver->waitFor("freeviewplaybackconflictmanagertimelinedia: the dialog stays", 60, from)) << receiver->seen().substr(from);
    EXPECT_EQ(two, bookings()) << "bookings that still do not fit are all kept";

    // ---- "info": the details. Red again, the first broadcast marked instead of its booking,
    // back with "select"; OK cancels that booking, books the marked broadcast (no longer at the
    // same time) and the new booking. ----
    std::string after = conflictAfter(kInfo);
    EXPECT_NE(std::string::npos, after.find("details on")) << after;
    EXPECT_TRUE(screenShows("conflict_details.png", "60,200,1800,340~1e3352*50000"));
    from = receiver->mark();
    press(kRed);
    ASSERT_TRUE(receiver->waitFor("freeviewplaybackalternativesdialog: opens: ", 60, from)) << receiver->seen().substr(from);
    const int replaced = replaceByTheFirstAlternative();
    ASSERT_EQ(1u, two.count(replaced));
    const std::map<int, std::string> now = bookings();
    EXPECT_EQ(3u, now.size()) << "the kept booking, the broadcast booked instead and the new booking";
    EXPECT_EQ(0u, now.count(replaced));
    // The guide drawn again whole where the dialog was (its help bar's red pane).
    EXPECT_TRUE(screenShows("conflict_back_to_guide.png", "40,940,130,975~c81e1e*500"));
    from = receiver->mark();
    press(kExit);
    EXPECT_TRUE(receiver->waitFor("app/demoappscreens: guide closed with 0", 60, from));
}

// Recordings among the conflicting bookings: "record" on the programmes on air of the first and
// the third row books them and they record at once; the next programme of the second row
// overlaps the end of both, three at once. In the dialog the first row's mark taken off and OK:
// that booking cancelled in the booking system, its recording stopped and erased, the new one
// booked.
TEST_F(RecordingBookingOnAir, SavingWithoutARunningRecordingStopsIt) {
    ASSERT_NO_FATAL_FAILURE(watchWithStick());
    size_t from = receiver->mark();
    press(kEpg);
    ASSERT_TRUE(receiver->waitFor("multiservicetimelinescheduledialog: guide grid ", 60, from)) << receiver->seen().substr(from);
    from = receiver->mark();
    press(kRecord);
    ASSERT_NE(std::string::npos, lineAfter("multiservicetimelinescheduledialog: record key on event ", from, 60).find(": bookings changed"));
    // The booking system books it by its CRID and names its reminder.
    const std::string booked = lineAfter("freeviewplaybackdvreventactions: book crid://", from, 60);
    const std::string named = ": booked, reminder ";
    ASSERT_NE(std::string::npos, booked.find(named)) << booked;
    const int onAir = std::stoi(booked.substr(booked.find(named) + named.size()));
    // It records at once (the review buffer's recording, reminder -2, starts too).
    const std::string ofReminder = " of reminder " + std::to_string(onAir) + " started";
    ASSERT_TRUE(receiver->waitFor(ofReminder, 120, from)) << receiver->seen().substr(from);
    const size_t at = receiver->seen().find(ofReminder, from);
    const size_t number = receiver->seen().rfind("app/dvrhelper: recording ", at) + std::string("app/dvrhelper: recording ").size();
    const int recording = std::stoi(receiver->seen().substr(number, at - number));
    ASSERT_TRUE(receiver->waitFor("multiservicetimelinescheduledialog: guide grid ", 60, receiver->seen().find(": bookings changed", from)));
    // The programme on air on the third row, recording too (on the other tuner); then on the
    // second row the next programme, which overlaps the end of both: the third at once.
    ASSERT_FALSE(pressFor(kDown, "multiservicetimelinescheduledialog: guide grid ").empty());
    ASSERT_FALSE(pressFor(kDown, "multiservicetimelinescheduledialog: guide grid ").empty());
    from = receiver->mark();
    press(kRecord);
    ASSERT_NE(std::string::npos, lineAfter("multiservicetimelinescheduledialog: record key on event ", from, 60).find(": bookings changed"))
        << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("multiservicetimelinescheduledialog: guide grid ", 60, receiver->seen().find(": bookings changed", from)));
    ASSERT_FALSE(pressFor(kUp, "multiservicetimelinescheduledialog: guide grid ").empty());
    ASSERT_FALSE(pressFor(kRight, "multiservicetimelinescheduledialog: guide grid ").empty());
    from = receiver->mark();
    press(kRecord);
    const std::string opened = lineAfter("conflictmanagertimelinedialog: opens: ", from, 60);
    ASSERT_NE(std::string::npos, opened.find("3 bookings on 3 services, 3 at once on 2 tuners")) << receiver->seen().substr(from);
    // Down to the row whose booking records.
    std::string after = lineAfter("conflictmanagertimelinedialog: after open: ", from, 60);
    for (int i = 0; i < 3 && after.find("(" + std::to_string(onAir) + ")") == std::string::npos; ++i) after = conflictAfter(kDown);
    ASSERT_NE(std::string::npos, after.find("(" + std::to_string(onAir) + ")")) << after;
    EXPECT_TRUE(screenShows("conflict_recording.png", "40,940,130,975!c81e1e 60,54,900,100~f2f2f2*200"));
    after = conflictAfter(kRecord);
    EXPECT_NE(std::string::npos, after.find(std::to_string(onAir) + "-")) << after;
    from = receiver->mark();
    press(kSelect);
    // The booking system cancels it: its recording stops and, once ended, goes from the drive.
    EXPECT_TRUE(receiver->waitFor("booking " + std::to_string(onAir) + " cancelled", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("conflictmanagertimelinedialog: closes with 1", 60, from));
    EXPECT_TRUE(receiver->waitFor("app/dvrhelper: recording " + std::to_string(recording) + " of reminder " + std::to_string(onAir) + " ended", 120, from))
        << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("freeview_playback: booked recording " + std::to_string(recording) + ": erased once it ended", 120, from))
        << receiver->seen().substr(from);
    const std::map<int, std::string> now = bookings();
    EXPECT_EQ(2u, now.size());
    EXPECT_EQ(0u, now.count(onAir));
    from = receiver->mark();
    press(kExit);
    EXPECT_TRUE(receiver->waitFor("app/demoappscreens: guide closed with 0", 60, from));
}

// On a receiver of one tuner (its hardware profile says so): a second booking at once opens the
// conflict dialog, "2 at once on 1 tuners"; red lists the other broadcasts of the two programmes
// that fit the one tuner beside it (the alternatives' layout; with the details by "info"); one
// marked instead of the first booking and the power key: that booking is cancelled, the marked
// broadcast booked by its own instance and the new booking made, the dialog closes with no
// conflict, and then the receiver goes to standby.
TEST_F(RecordingBookingOnAir, OnOneTunerTheOtherBroadcastsResolveAConflict) {
    std::ifstream in(std::string(QUOLT_PC_PROFILE_TEXTS) + "/hwprofile.txt");
    std::stringstream text;
    text << in.rdbuf();
    std::string profile = text.str();
    const std::string two = "NumberOfTuners = 2";
    ASSERT_NE(std::string::npos, profile.find(two));
    profile.replace(profile.find(two), two.size(), "NumberOfTuners = 1");
    std::ofstream(root + "/hwprofile-one-tuner.txt") << profile;
    ASSERT_EQ(0, system((std::string(QUOLT_PROFILEC_PROGRAM) + " compile '" + root + "/hwprofile-one-tuner.txt' '" + root +
                         "/root/rootfs_rarely_rw/hw_sw_profile/hwprofile.bin' > /dev/null").c_str()));
    ASSERT_NO_FATAL_FAILURE(watchWithStick());
    ASSERT_NO_FATAL_FAILURE(bookNextProgrammes(1));
    size_t from = receiver->mark();
    press(kRecord);
    const std::string opened = lineAfter("conflictmanagertimelinedialog: opens: ", from, 60);
    ASSERT_NE(std::string::npos, opened.find("2 bookings on 2 services, 2 at once on 1 tuners")) << receiver->seen().substr(from);
    const std::string gathered = lineAfter("freeviewplaybackconflictmanagertimelinedia: ", from, 60);
    ASSERT_NE(std::string::npos, gathered.find(" alternatives of 2 bookings")) << gathered;
    const int alternatives = std::stoi(gathered);
    ASSERT_GT(alternatives, 0) << gathered;

    // Red: the other broadcasts on the right half, "info" their details and back.
    from = receiver->mark();
    press(kRed);
    EXPECT_NE(std::string::npos, lineAfter("freeviewplaybackalternativesdialog: opens: ", from, 60).find(std::to_string(alternatives) + " alternatives"))
        << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("conflict_one_tuner_alternatives.png", kListShows)) << "the rows and the help bar on the right half";
    from = receiver->mark();
    press(kInfo);
    EXPECT_EQ("shown, 6 rows a page", lineAfter("freeviewplaybackalternativesdialog: synopsis ", from, 60)) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("conflict_one_tuner_synopsis.png", kSynopsisShows)) << "the details under the list";
    from = receiver->mark();
    press(kInfo);
    EXPECT_EQ("hidden, 11 rows a page", lineAfter("freeviewplaybackalternativesdialog: synopsis ", from, 60)) << receiver->seen().substr(from);

    // The first broadcast marked instead of its booking, back with "select", then the power key:
    // the choices applied, the dialog closed, then the receiver goes to standby.
    from = receiver->mark();
    const int replaced = replaceByTheFirstAlternative("conflict_one_tuner_marked.png", kPower);
    ASSERT_NE(-1, replaced);
    EXPECT_TRUE(receiver->waitFor("app/standby: into standby\n", 60, from)) << receiver->seen().substr(from);
    const std::map<int, std::string> now = bookings();
    EXPECT_EQ(2u, now.size()) << "the broadcast booked instead and the new booking";
    EXPECT_EQ(0u, now.count(replaced));
}

}  // namespace recordingbookingtest
