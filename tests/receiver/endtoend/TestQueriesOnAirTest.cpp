// The test queries of the stream PIDs against the broadcast in the running receiver: on "Quolt
// Two", which carries an English audio description track, "rt_gaudpid" gives the main audio and
// "rt_gaud2pid" no PID (8192) until a viewer turns audio description on in the configuration
// menu's audio description settings by keys at the simulated remote; then it gives the track's
// PID as ffprobe reads it from the multiplex, and 8192 again once it is turned off. On the list
// load (300 services) "rt_gnlc" counts the channel list and "rt_gcnlan" gives it in one reply far
// past the 4,096 bytes a reply reserves, read back out of the whole debug output by a python3
// parser as a test tool reads it.
#include "tests/receiver/endtoend/DemoAppOnAir.h"
#include "tools/demobroadcast/DemoBroadcastPlan.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace pcremote;

// The audio PIDs of a program of a stream file, in the order ffprobe lists them.
std::vector<unsigned> probeAudioPids(const std::string& file, unsigned program) {
    std::string command = "ffprobe -v error -show_entries program=program_id:program_stream=codec_type,id -of compact=p=0:nk=1 '" + file + "'";
    std::vector<unsigned> pids;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return pids;
    // A program's id starts a line; its streams follow as pairs of codec type and PID ("audio",
    // "0x123"), on that line or the next.
    bool inProgram = false;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        std::string line(buffer);
        std::vector<std::string> fields;
        std::stringstream split(line.substr(0, line.find_last_not_of("\r\n") + 1));
        for (std::string field; std::getline(split, field, '|');) fields.push_back(field);
        size_t at = 0;
        if (!fields.empty() && !fields[0].empty() && fields[0].find_first_not_of("0123456789") == std::string::npos) {
            inProgram = std::strtoul(fields[0].c_str(), nullptr, 10) == program;
            at = 1;
        }
        for (; inProgram && at + 1 < fields.size(); at += 2) {
            if (fields[at] == "audio") pids.push_back(static_cast<unsigned>(std::strtoul(fields[at + 1].c_str(), nullptr, 16)));
        }
    }
    pclose(pipe);
    return pids;
}

class TestQueriesOnAir : public DemoAppOnAirTest {
protected:
    // From the picture: "menu", "Settings", "Configuration", then "down" to the audio
    // description row and "select"; true once its settings show the sources.
    bool openAudioDescription() {
        size_t from = receiver->mark();
        press(kMenu);
        if (!receiver->waitFor("app/demoappscreens: menu 9 opens\n", 60, from) || !focusEntry(9, kUp, 10)) return false;
        press(kSelect);
        if (!receiver->waitFor("app/demoappscreens: menu 10 opens\n", 60, from) || !focusEntry(10, kUp, 33)) return false;
        press(kSelect);
        if (!receiver->waitFor("app/configurationdialog: opened with ", 60, from)) return false;
        // The rows from the first: the audio description settings are the ninth.
        for (int row = 1; row <= kAudioDescriptionRow; ++row) {
            if (pressFor(kDown, "app/configurationdialog: help for mode ") != "0, row " + std::to_string(row)) return false;
        }
        from = receiver->mark();
        press(kSelect);
        return receiver->waitFor("app/addialog: sources ", 60, from);
    }
    static const int kAudioDescriptionRow = 8;
};

// The receiver on the list load: three multiplexes of 100 radio services, numbered 1 to 300.
class LongChannelListOnAir : public DemoAppOnAirTest {
protected:
    void SetUp() override {
        receiverroot::useStandInTools();
        root = testRootFolder();
        ASSERT_FALSE(root.empty());
        std::string load = std::string(QUOLT_BINARY_DIR) + "/list-load-broadcast";
        ASSERT_TRUE(testsupport::makeListLoadBroadcast(load));
        ASSERT_EQ(0, system(("mkdir -p '" + root + "/broadcast' && cp '" + load + "'/headend.txt '" + load + "'/mux*.ts '" + root + "/broadcast/'")
                                .c_str()));
        ASSERT_TRUE(receiverroot::installPcProfiles(root));
    }
    // The services of "DUMPSL" in list order: channel number and name.
    std::vector<std::pair<std::string, std::string>> listed() {
        size_t from = receiver->mark();
        receiver->type("DUMPSL\n");
        query("rt_gtlcs");  // answered after the dump
        std::string text = receiver->seen().substr(from);
        std::regex line(R"(\) -?\d+: (-?\d+)\. '([^']*)' - sid)");
        std::vector<std::pair<std::string, std::string>> services;
        for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it) services.emplace_back((*it)[1], (*it)[2]);
        return services;
    }
};

}  // namespace

TEST_F(LongChannelListOnAir, ThreeHundredNamesAndNumbersInOneReply) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    scan();
    ASSERT_FALSE(HasFatalFailure());
    std::vector<std::pair<std::string, std::string>> services = listed();
    ASSERT_EQ(300u, services.size());
    EXPECT_EQ(std::vector<std::string>{"300"}, query("rt_gnlc").items);
    Reply names = query("rt_gcnlan");
    ASSERT_LE(0, names.sequence);

    std::string output = root + "/receiver-output.txt", items = root + "/rt_gcnlan-items.txt";
    std::ofstream(output) << receiver->seen();
    ASSERT_TRUE(runPythonPeer(std::string(QUOLT_SOURCE_DIR) + "/tests/receiver/peers/kalvixer_replies.py",
                              "'" + output + "' " + std::to_string(names.sequence) + " '" + items + "'"));
    std::ifstream in(items);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_GT(std::stoul(line), 4096u) << "the body's length";
    std::vector<std::string> parsed;
    while (std::getline(in, line)) parsed.push_back(line);
    ASSERT_EQ(600u, parsed.size());
    // The list's order, names and channel numbers as "DUMPSL" shows them: the broadcast's own
    // numbers, "Quolt List n" numbered n.
    std::set<std::string> numbers, planned, got;
    for (size_t i = 0; i < services.size(); ++i) {
        SCOPED_TRACE(services[i].second);
        EXPECT_EQ(services[i].second, parsed[2 * i]);
        EXPECT_EQ(services[i].first, parsed[2 * i + 1]);
        EXPECT_EQ("Quolt List " + parsed[2 * i + 1], parsed[2 * i]);
        numbers.insert(parsed[2 * i + 1]);
        got.insert(parsed[2 * i]);
    }
    EXPECT_EQ(300u, numbers.size());
    // Every service of the broadcast, once.
    for (const demobroadcast::Multiplex& mux : demobroadcast::listLoadPlan().multiplexes)
        for (const demobroadcast::Service& service : mux.services) planned.insert(service.name);
    EXPECT_EQ(planned, got);
}

TEST_F(TestQueriesOnAir, SecondaryAudioPidFollowsAudioDescriptionTurnedOnByKeys) {
    const demobroadcast::Service& two = demobroadcast::demoPlan().multiplexes[0].services[1];
    ASSERT_EQ("Quolt Two", two.name);
    std::vector<unsigned> audio = probeAudioPids(root + "/broadcast/mux1.ts", two.id);
    ASSERT_EQ(2u, audio.size()) << "ffprobe finds the main audio and the audio description";

    start();
    ASSERT_FALSE(HasFatalFailure());
    scan();
    ASSERT_FALSE(HasFatalFailure());
    std::string watched = first("rt_gsn");
    if (watched != two.name) {
        press(2);
        ASSERT_EQ(two.name, changedFrom(watched));
    }
    // The main audio is one of the two tracks; the description is the other.
    std::string main;
    ASSERT_TRUE(waitUntil("rt_gaudpid", [&](const std::string& pid) { return (main = pid) == std::to_string(audio[0]) || pid == std::to_string(audio[1]); }, 60))
        << main;
    const std::string description = std::to_string(main == std::to_string(audio[0]) ? audio[1] : audio[0]);
    EXPECT_EQ("8192", first("rt_gaud2pid")) << "no description plays until it is turned on";

    ASSERT_TRUE(openAudioDescription()) << receiver->seen().substr(receiver->seen().size() > 6000 ? receiver->seen().size() - 6000 : 0);
    // The settings open on the on/off row: "right" turns the description on.
    press(kRight);
    EXPECT_TRUE(waitUntil("rt_gaud2pid", [&](const std::string& pid) { return pid == description; }, 60)) << first("rt_gaud2pid");
    EXPECT_EQ(main, first("rt_gaudpid")) << "the main audio plays on";
    EXPECT_TRUE(screenShows("test_queries_audio_description_on.png", "400,228,1520,268~f0a830 845,312,1500,355~f0a830"))
        << "the audio description settings show, the on/off row focused";
    // "left" turns it off again.
    press(kLeft);
    EXPECT_TRUE(waitUntil("rt_gaud2pid", [](const std::string& pid) { return pid == "8192"; }, 60)) << first("rt_gaud2pid");
}
