// The recordings library and the playback banner in the running receiver on the demo broadcast: a
// USB stick plugged in before the start is the recording drive; two services are recorded from
// the console ("RECORD", "RECSTOP", "RECLIST"). The library key opens the "Recordings library"
// with one row per recording, the newest first, in the times form "dd/mm/yy  hh:mm    <length>";
// blue's "Sort by..." chooses "Start, oldest first", stored as the library closes;
// red, the PIN (the console's recordings are protected) and "Yes" delete the selected recording,
// whose files go from the stick; OK and "Play from
// start" ask for the playback of the other from 0 s. Without a stick the library key gives the
// drive-failure prompt 296. Screens are saved with screen_png and read with PIL.
#include "tests/receiver/endtoend/DemoAppOnAir.h"
#include "tools/demobroadcast/DemoBroadcastPlan.h"

#include <dirent.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

namespace recordingslibrarytest {

using namespace pcremote;

class RecordingsLibraryOnAir : public DemoAppOnAirTest {
protected:
    void run(const std::string& command) { ASSERT_EQ(0, system(command.c_str())) << command; }
    void plugStick() {
        // With the receiver's recordings folders: a stick without them is asked to be formatted.
        run("mkdir -p '" + root + "/stick/DVR/RECS'");
        run("QUOLT_ROOT='" + root + "' quolt-usb plug sdb '" + root + "/stick'");
    }
    // Types a console command; the first message line of the given start that follows it.
    std::string answer(const std::string& command, const std::string& start) {
        size_t from = receiver->mark();
        receiver->type(command + "\n");
        if (!receiver->waitFor("#*" + start, 60, from)) return std::string();
        size_t at = receiver->seen().find("#*" + start, from) + 2;
        return receiver->seen().substr(at, receiver->seen().find('\n', at) - at);
    }
    // Records the service of number lcn for about two seconds; the recording's id (the one RECLIST
    // lists that was not there before).
    int recordFor(unsigned lcn) {
        std::set<int> before;
        for (const auto& r : recordings()) before.insert(r.first);
        std::string started;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (started.find(": status 2") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            started = answer("RECORD " + std::to_string(lcn), "RECORD: ");
            if (started.find(": status 2") == std::string::npos) std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        EXPECT_NE(std::string::npos, started.find(": status 2")) << started;
        // The new recording is listed once the recordings manager has it.
        int id = -1;
        deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (id < 0 && std::chrono::steady_clock::now() < deadline) {
            for (const auto& r : recordings()) {
                if (before.count(r.first) == 0) id = r.first;
            }
            if (id < 0) std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        if (id < 0) return -1;
        std::this_thread::sleep_for(std::chrono::seconds(2));
        EXPECT_NE(std::string::npos, answer("RECSTOP " + std::to_string(id), "RECSTOP: ").find("stopped"));
        return id;
    }
    // The recordings as RECLIST lists them: id and unique name.
    std::vector<std::pair<int, std::string>> recordings() {
        std::vector<std::pair<int, std::string>> out;
        const size_t from = receiver->mark();
        receiver->type("RECLIST\n");
        receiver->waitFor("#*RECLIST end", 60, from);
        static const std::regex listed(R"(RECLIST: recording (\d+): name (\S+) )");
        const std::string seen = receiver->seen().substr(from);
        for (std::sregex_iterator i(seen.begin(), seen.end(), listed), end; i != end; ++i) out.emplace_back(std::stoi((*i)[1]), (*i)[2]);
        return out;
    }
    std::string lineAfter(const std::string& prefix, size_t from, int seconds) {
        if (!receiver->waitFor(prefix, seconds, from)) return std::string();
        size_t at = receiver->seen().find(prefix, from) + prefix.size();
        return receiver->seen().substr(at, receiver->seen().find('\n', at) - at);
    }
    bool filesOf(const std::string& name) {
        DIR* dir = opendir((root + "/stick/DVR/RECS").c_str());
        if (dir == nullptr) return false;
        bool found = false;
        while (dirent* e = readdir(dir)) found = found || std::string(e->d_name).compare(0, name.size(), name) == 0;
        closedir(dir);
        return found;
    }
    // The library's title band (22477a) and its selected first row (f0a830) on the 1920 x 1080 output.
    bool libraryOnScreen(const std::string& name) {
        return screenShows(name, "60,50,1860,110~22477a*20000@8 60,190,1800,230~f0a830*40000@8");
    }
};

}  // namespace recordingslibrarytest

using recordingslibrarytest::RecordingsLibraryOnAir;
using namespace pcremote;

TEST_F(RecordingsLibraryOnAir, WithoutADriveTheLibraryKeyGivesTheDriveFailure) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    const size_t from = receiver->mark();
    press(kPlaylist);
    ASSERT_TRUE(receiver->waitFor("app/dvrdialognavigator: the recordings library needs a ready drive", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("): Hard drive initialisation failed.", 60, from));
    EXPECT_EQ(std::string::npos, receiver->seen().find("app/playlistdialog", from));
}

TEST_F(RecordingsLibraryOnAir, ListPlayBannerAndDelete) {
    plugStick();
    start();
    ASSERT_FALSE(HasFatalFailure());
    scan();
    ASSERT_FALSE(HasFatalFailure());
    const demobroadcast::Multiplex& mux = demobroadcast::demoPlan().multiplexes[0];
    ASSERT_GE(mux.services.size(), 2u);
    // Both recorded from the multiplex watched.
    receiver->type("SERVICE " + std::to_string(mux.services[0].lcn) + "\n");
    ASSERT_TRUE(receiver->waitForReplyOtherThan("rt_gvidpid", "0", 60));
    const int first = recordFor(mux.services[0].lcn);
    const int second = recordFor(mux.services[0].lcn);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    const auto listed = recordings();
    ASSERT_EQ(2u, listed.size());

    // The library: both, the newest first.
    size_t from = receiver->mark();
    press(kPlaylist);
    ASSERT_EQ("2 recordings", lineAfter("app/playlistdialog: library shows ", from, 60)) << receiver->seen().substr(from);
    EXPECT_EQ(" " + std::to_string(second) + " " + std::to_string(first), lineAfter("app/playlistdialog: order 4/0:", from, 60));
    EXPECT_TRUE(libraryOnScreen("recordings_library.png"));

    // Blue: "Sort by..."; three down to "Start, oldest first": the oldest first, the newest still
    // selected.
    from = receiver->mark();
    press(kBlue);
    // Its first row, focused, where the library has its column titles.
    EXPECT_TRUE(screenShows("recordings_sort.png", "60,140,1800,185~f0a830*20000@8"));
    for (int i = 1; i <= 3; ++i) {
        const size_t down = receiver->mark();
        press(kDown);
        ASSERT_EQ(std::to_string(i), lineAfter("app/playlistsortdialog: selects ", down, 60)) << receiver->seen().substr(down);
    }
    press(kSelect);
    EXPECT_EQ("3", lineAfter("app/playlistsortdialog: chosen ", from, 60)) << receiver->seen().substr(from);
    EXPECT_EQ(" " + std::to_string(first) + " " + std::to_string(second), lineAfter("app/playlistdialog: order 3/0:", from, 60));

    // Red: the console's recordings are protected (their record says so): the PIN first; then
    // "Yes" deletes the selected (the newest), and its files go with it.
    std::string name;
    for (const auto& r : listed) {
        if (r.first == second) name = r.second;
    }
    ASSERT_TRUE(filesOf(name));
    from = receiver->mark();
    press(kRed);
    ASSERT_TRUE(receiver->waitFor("app/passworddialog: asks the PIN\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(typePin("0000"));
    ASSERT_TRUE(receiver->waitFor("): Delete this recording?", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("recordings_library_delete.png", "640,300,1280,800~22477a*5000@8"));
    press(kSelect);  // "Yes" has the focus
    EXPECT_EQ(std::to_string(second) + " erased", lineAfter("app/playlistdialog: recording ", from, 60)) << receiver->seen().substr(from);
    EXPECT_FALSE(filesOf(name)) << "the recording's files are gone from the stick";
    EXPECT_EQ(1u, recordings().size());
    EXPECT_TRUE(libraryOnScreen("recordings_library_after_delete.png"));

    // OK opens the play options; OK on "Play from start" (focused) asks for the other from 0 s.
    from = receiver->mark();
    press(kSelect);
    EXPECT_TRUE(screenShows("recordings_play_options.png", "640,260,1280,780~f0a830*5000@8"));
    press(kSelect);
    EXPECT_EQ("0", lineAfter("app/playoptionsdialog: chosen ", from, 60));
    EXPECT_EQ(std::to_string(first) + " from 0 s", lineAfter("app/playlistdialog: plays recording ", from, 60)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("app/dvrdialognavigator: recordings library closed with 0", 60, from)) << receiver->seen().substr(from);
    // The order chosen is stored as the library closes.
    EXPECT_NE(std::string::npos, receiver->seen().find("app/playlistdialog: orders 3 and 0 stored", from));
}
