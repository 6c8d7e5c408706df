// Recording in the running receiver program, on the demo broadcast: a USB stick plugged in is the
// recording drive; after a scan, the watched service, which carries audio description and DVB
// subtitles, is recorded from the console ("RECORD", "RECSTOP", "RECLIST"). The recordings
// register's "rt_rr_" replies list the streams chosen from the broadcast's PMT (PCR, video, audio,
// audio description, subtitles, PAT and PMT); the recording's chunks on the stick, joined and
// decrypted by python3-cryptography with the key made from the pattern and the box's MAC, hold
// exactly those PIDs (and the SDT the porting layer adds), and ffprobe reads each elementary
// stream with the codec of the broadcast's PMT, the PCR PID, and a duration within a second of
// the recording's. Then another service of the multiplex, not the one watched, is recorded with
// its own PCR, video, audio, PAT and PMT. With the stick up, the booking system has started.
// On the short-episode broadcast, a series booked by its CRID at the console ("BOOK") gets a
// reminder per episode and each episode is recorded as it is shown: the booking files mark each
// recorded broadcast acquired with its recording, and ffprobe reads each recording's streams and
// about an episode's length of pictures; the booking system's calls reach the menu application's
// DVR helper on its UI thread. A series cancelled ("BOOKCANCEL") while an episode records leaves
// neither the recording nor its files.
#include "tests/receiver/ReceiverProcess.h"
#include "tests/receiver/endtoend/ReceiverRoot.h"
#include "tests/support/CommandOutput.h"
#include "tests/support/DemoBroadcast.h"
#include "tests/support/MediaStreams.h"
#include "tests/support/TestRootFolder.h"
#include "tools/demobroadcast/DemoBroadcastPlan.h"
#include "tools/demobroadcast/DemoTables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <thread>
#include <tuple>
#include <vector>

namespace {

using mediatest::Bytes;

// The recording key's built-in pattern, with the MAC's octets in bytes 0, 3, 6, 9, 12 and 15.
const uint8_t kRecordingKeyPattern[16] = {0x51, 0x75, 0xD0, 0x1C, 0x7A, 0x3E, 0x9B, 0x42, 0xC6, 0xD0, 0x8E, 0x15, 0x2B, 0x94, 0xA7, 0xF3};

void recordingRun(const std::string& command) { ASSERT_EQ(0, system(command.c_str())) << command; }

// The time of the last whole entry of a navigation index, in ms; -1 without one.
int64_t lastIndexTimeMs(const std::string& path) {
    Bytes nav = mediatest::readFile(path);
    if (nav.size() < 32 + 24) return -1;
    size_t last = 32 + (nav.size() - 32) / 24 * 24 - 24;
    return static_cast<int64_t>(nav[last + 16] | nav[last + 17] << 8 | nav[last + 18] << 16 | static_cast<uint32_t>(nav[last + 19]) << 24);
}

std::string hexOf(const uint8_t* bytes, size_t size) {
    std::string hex;
    char two[3];
    for (size_t i = 0; i < size; ++i) {
        std::snprintf(two, sizeof two, "%02x", bytes[i]);
        hex += two;
    }
    return hex;
}

class RecordingOnAir : public ::testing::Test {
protected:
    void SetUp() override {
        root = receiverroot::demoBroadcastRoot();
        ASSERT_FALSE(root.empty());
        // A stick the receiver formatted before (its DVR folder): a stick without it is offered
        // for formatting first.
        recordingRun("mkdir -p '" + root + "/stick/DVR/RECS'");
        const demobroadcast::Multiplex& mux = demobroadcast::demoPlan().multiplexes[0];
        for (const demobroadcast::Service& s : mux.services) {
            if (s.adPid != 0 && s.subtitlePid != 0) service = s;
        }
        ASSERT_NE(0u, service.adPid) << "the demo broadcast's first multiplex has no service with audio description and subtitles";
        broadcastFile = root + "/broadcast/" + mux.fileName();
    }

    // The recording key candidates: the pattern with the simulated box's own MAC address (its root
    // folder's eth0 address), the one key the box may record with.
    std::vector<std::string> keyCandidates() const {
        std::vector<std::string> keys;
        std::ifstream in(root + "/sys/class/net/eth0/address");
        std::string mac;
        unsigned octets[6] = {};
        if (!std::getline(in, mac) ||
            std::sscanf(mac.c_str(), "%x:%x:%x:%x:%x:%x", &octets[0], &octets[1], &octets[2], &octets[3], &octets[4], &octets[5]) != 6) {
            return keys;
        }
        uint8_t key[16];
        std::copy(kRecordingKeyPattern, kRecordingKeyPattern + 16, key);
        for (unsigned i = 0; i < 6; ++i) key[3 * i] = static_cast<uint8_t>(octets[i]);
        keys.push_back(hexOf(key, sizeof key));
        return keys;
    }

    // The chunks of a recording joined (and decrypted with the key) into file; its bytes.
    static Bytes joinRecording(const std::string& folder, const std::string& file, const std::string& key) {
        std::map<std::string, std::string> join = mediatest::keyValues("/usr/bin/python3 '" + std::string(QUOLT_DVR_PEERS) +
                                                                     "/recording_join.py' '" + folder + "' '" + file + "' " + key);
        EXPECT_GT(std::stoul(join["bytes"]), 188u * 200);
        return mediatest::readFile(file);
    }

    // The chunks of a recording joined into file and decrypted with the box's key: the candidate
    // under which every packet starts with its sync byte (key; empty when none does). Its bytes.
    Bytes joinWithBoxKey(const std::string& folder, const std::string& file, std::string& key) const {
        key.clear();
        for (const std::string& candidate : keyCandidates()) {
            Bytes clear = joinRecording(folder, file, candidate);
            bool synced = !clear.empty() && clear.size() % 188 == 0;
            for (size_t at = 0; at < clear.size() && synced; at += 188) synced = clear[at] == 0x47;
            if (!synced) continue;
            key = candidate;
            return clear;
        }
        return Bytes();
    }

    // The PIDs of a transport stream's packets.
    static std::set<unsigned> pidsOf(const Bytes& stream) {
        std::set<unsigned> pids;
        for (size_t at = 0; at + 188 <= stream.size(); at += 188) pids.insert((stream[at + 1] & 0x1Fu) << 8 | stream[at + 2]);
        return pids;
    }

    // Waits until the recording's index time is at least ms and early in a second (so that the
    // whole seconds counted fall short of the length by less than 0.7 s); false after two minutes.
    static bool recordedFor(const std::string& index, int64_t ms) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        for (;;) {
            int64_t t = lastIndexTimeMs(index);
            if (t >= ms && t % 1000 < 700) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    // Once the receiver has started: the stick plugged in, a scan, and the service of number lcn
    // chosen and showing video.
    void plugScanAndWatch(ReceiverProcess& receiver, unsigned lcn) {
        ASSERT_TRUE(receiver.waitFor("slx/startup: start-up complete\n", 60, 0)) << receiver.seen();
        recordingRun("QUOLT_ROOT='" + root + "' quolt-usb plug sdb '" + root + "/stick'");
        receiver.type("SCAN\n");
        ASSERT_TRUE(receiver.waitForReplyOtherThan("rt_gtlcs", "0", 300)) << receiver.seen();
        receiver.type("SERVICE " + std::to_string(lcn) + "\n");
        ASSERT_TRUE(receiver.waitForReplyOtherThan("rt_gvidpid", "0", 60));
    }

    // As plugScanAndWatch, but the service is chosen as a viewer chooses it, with its number's
    // digits at the simulated remote, so that the application's tuner manager selects it (a
    // recording build's application records on the tuner it knows to show the service).
    void plugScanAndWatchWithTheRemote(ReceiverProcess& receiver, unsigned lcn) {
        ASSERT_TRUE(receiver.waitFor("slx/startup: start-up complete\n", 60, 0)) << receiver.seen();
        recordingRun("QUOLT_ROOT='" + root + "' quolt-usb plug sdb '" + root + "/stick'");
        const size_t scanned = receiver.mark();
        receiver.type("SCAN\n");
        ASSERT_TRUE(receiver.waitForReplyOtherThan("rt_gtlcs", "0", 300)) << receiver.seen();
        // The digits find the service only once the application's views hold the new list.
        ASSERT_TRUE(receiver.waitFor("app/demoapp: the service views follow the list", 120, scanned)) << receiver.seen().substr(scanned);
        const size_t from = receiver.mark();
        for (char digit : std::to_string(lcn)) receiver.type(std::string("ir_press ") + digit + "\n");
        ASSERT_TRUE(receiver.waitFor("app/tunermgr: working \"Select Service\"", 60, from)) << receiver.seen().substr(from);
        ASSERT_TRUE(receiver.waitForReplyOtherThan("rt_gvidpid", "0", 60));
    }

    // Types a command and returns the first message line of the given start that follows it.
    static std::string answer(ReceiverProcess& receiver, const std::string& command, const std::string& start) {
        size_t from = receiver.mark();
        receiver.type(command + "\n");
        if (!receiver.waitFor("#*" + start, 60, from)) return std::string();
        size_t at = receiver.seen().find("#*" + start, from) + 2;
        return receiver.seen().substr(at, receiver.seen().find('\n', at) - at);
    }

    std::string root;
    std::string broadcastFile;
    demobroadcast::Service service;
};

}  // namespace

TEST_F(RecordingOnAir, TheWatchedServiceWithDescriptionAndSubtitlesAndAnotherServiceAreRecordedOntoAUsbStick) {
    // The broadcast's own codecs, by PID, as ffprobe reads its PMTs.
    std::map<std::string, std::string> broadcast = mediatest::keyValues("ffprobe -v error -show_programs -of flat=s=_ '" + broadcastFile + "'");
    std::map<unsigned, std::string> codecOfPid;
    for (const auto& kv : broadcast) {
        size_t at = kv.first.find("_streams_stream_");
        if (at == std::string::npos || kv.first.size() < 3 || kv.first.compare(kv.first.size() - 3, 3, "_id") != 0) continue;
        codecOfPid[static_cast<unsigned>(std::stoul(kv.second, nullptr, 16))] = broadcast[kv.first.substr(0, kv.first.size() - 3) + "_codec_name"];
    }
    ASSERT_EQ("dvb_subtitle", codecOfPid[service.subtitlePid]);

    ReceiverProcess receiver(root);
    ASSERT_TRUE(receiver.started());
    ReceiverOutputOnFailure dump{receiver};
    ASSERT_NO_FATAL_FAILURE(plugScanAndWatch(receiver, service.lcn));

    // The recording starts once the stick has come up as the recording drive (status 2).
    std::string started;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (started.find(": status 2") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        started = answer(receiver, "RECORD " + std::to_string(service.lcn), "RECORD: ");
        if (started.find(": status 2") == std::string::npos) std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    ASSERT_NE(std::string::npos, started.find(": status 2")) << started;

    // With the drive up the recording profile's DVR helper has started the booking system.
    EXPECT_TRUE(receiver.waitFor("freeview_playback: the booking system runs\n", 60, 0));

    // The register's record: the seven streams, in the order the streams are chosen.
    ReceiverProcess::Reply reply;
    ASSERT_TRUE(receiver.query("rt_rr_total", reply));
    ASSERT_EQ(1u, reply.items.size());
    EXPECT_EQ("1", reply.items[0]);
    ASSERT_TRUE(receiver.query("rt_rr_pids 0", reply));
    ASSERT_EQ(25u, reply.items.size()) << reply.body;
    EXPECT_EQ("RECORD_STARTED", reply.items[0]);
    EXPECT_EQ("0", reply.items[1]);  // tuner
    EXPECT_EQ("7", reply.items[4]);  // PIDs
    const unsigned expected[7][2] = {{service.pcrPid(), 5},      {service.videoPid, 1}, {service.audioPid, 2}, {service.adPid, 11},
                                     {service.subtitlePid, 4}, {0, 8},                {service.pmtPid, 8}};
    for (unsigned i = 0; i < 7; ++i) {
        EXPECT_EQ(std::to_string(expected[i][0]), reply.items[5 + 2 * i]) << "PID " << i;
        EXPECT_EQ(std::to_string(expected[i][1]), reply.items[6 + 2 * i]) << "type " << i;
    }

    // Its id and name from the list.
    static const std::regex listed(R"(RECLIST: recording (\d+): name (\S+) )");
    std::smatch m;
    std::string line = answer(receiver, "RECLIST", "RECLIST: recording ");
    ASSERT_TRUE(std::regex_search(line, m, listed)) << line;
    const std::string id = m[1], name = m[2];
    const std::string recs = root + "/stick/DVR/RECS/";

    // About three seconds.
    ASSERT_TRUE(recordedFor(recs + name + ".rec.nav", 3000)) << lastIndexTimeMs(recs + name + ".rec.nav");
    EXPECT_EQ("RECSTOP: recording " + id + ": stopped", answer(receiver, "RECSTOP " + id, "RECSTOP: "));
    ASSERT_TRUE(receiver.waitForReplyOtherThan("rt_rr_status 0", "RECORD_STARTED", 60));
    ASSERT_TRUE(receiver.query("rt_rr_status 0", reply));
    ASSERT_FALSE(reply.items.empty());
    EXPECT_EQ("RECORD_STOPPED", reply.items[0]);

    // The chunks joined and decrypted with the box's key (the candidate under which every
    // packet starts with its sync byte): exactly the chosen PIDs and the SDT.
    const std::string joined = root + "/joined.ts";
    std::string boxKey;
    Bytes clear = joinWithBoxKey(recs + name, joined, boxKey);
    ASSERT_FALSE(boxKey.empty()) << "no key decrypts the recording";
    std::set<unsigned> pids = {0x11};
    for (const auto& stream : expected) pids.insert(stream[0]);
    EXPECT_EQ(pids, pidsOf(clear));

    // ffprobe: the recorded programme's PCR PID and its four streams with the broadcast's codecs.
    std::map<std::string, std::string> probe = mediatest::keyValues("ffprobe -v error -show_programs -show_format -of flat=s=_ '" + joined + "'");
    std::string program;
    for (unsigned n = 0; probe.count("programs_program_" + std::to_string(n) + "_pmt_pid") != 0; ++n) {
        if (probe["programs_program_" + std::to_string(n) + "_pmt_pid"] == std::to_string(service.pmtPid)) {
            program = "programs_program_" + std::to_string(n);
        }
    }
    ASSERT_FALSE(program.empty()) << "no programme with PMT PID " << service.pmtPid;
    EXPECT_EQ(std::to_string(service.pcrPid()), probe[program + "_pcr_pid"]);
    std::map<unsigned, std::string> probed;
    for (unsigned n = 0; probe.count(program + "_streams_stream_" + std::to_string(n) + "_id") != 0; ++n) {
        std::string stream = program + "_streams_stream_" + std::to_string(n);
        probed[static_cast<unsigned>(std::stoul(probe[stream + "_id"], nullptr, 16))] = probe[stream + "_codec_name"];
    }
    std::map<unsigned, std::string> elementary;
    for (unsigned pid : {service.videoPid, service.audioPid, service.adPid, service.subtitlePid}) elementary[pid] = codecOfPid[pid];
    EXPECT_EQ(elementary, probed);

    // The duration the list gives (the last picture's time in whole seconds), within a second of
    // the whole seconds of the recorded pictures. The demo broadcast loops every few seconds, so
    // the pictures are counted rather than their time stamps read.
    line = answer(receiver, "RECLIST", "RECLIST: recording " + id + ":");
    static const std::regex duration(R"( duration (\d+) )");
    ASSERT_TRUE(std::regex_search(line, m, duration)) << line;
    double pictures = mediatest::videoSecondsByFrames(joined);
    ASSERT_GT(pictures, 0);
    EXPECT_NEAR(std::stod(m[1]), std::floor(pictures), 1.0);

    // Another service of the multiplex, not the one watched: its PCR (on its video), video,
    // audio, PAT and PMT.
    const demobroadcast::Service& other = demobroadcast::demoPlan().multiplexes[0].services[0];
    ASSERT_NE(other.id, service.id);
    // By its handle on the watched multiplex: the number the viewer sees as its channel number may
    // name its HD simulcast on another multiplex.
    static const std::regex watchedHandle(R"(service handle ([0-9a-f]+):)");
    ASSERT_TRUE(std::regex_search(started, m, watchedHandle)) << started;
    unsigned long otherHandle = (std::stoul(m[1], nullptr, 16) & 0xFFFF0000ul) | other.id;
    started = answer(receiver, "RECORD " + std::to_string(otherHandle), "RECORD: ");
    ASSERT_NE(std::string::npos, started.find(": status 2")) << started;
    ASSERT_TRUE(receiver.query("rt_rr_pids 1", reply));
    ASSERT_EQ(25u, reply.items.size()) << reply.body;
    EXPECT_EQ("5", reply.items[4]);
    const unsigned otherExpected[5][2] = {{other.pcrPid(), 5}, {other.videoPid, 1}, {other.audioPid, 2}, {0, 8}, {other.pmtPid, 8}};
    for (unsigned i = 0; i < 5; ++i) {
        EXPECT_EQ(std::to_string(otherExpected[i][0]), reply.items[5 + 2 * i]) << "PID " << i;
        EXPECT_EQ(std::to_string(otherExpected[i][1]), reply.items[6 + 2 * i]) << "type " << i;
    }
    ASSERT_TRUE(receiver.query("rt_rr_status 1", reply));
    ASSERT_GE(reply.items.size(), 5u);
    const std::string otherName = reply.items[4];
    ASSERT_NE(name, otherName);
    ASSERT_TRUE(recordedFor(recs + otherName + ".rec.nav", 2000));
    // The list marks the running one.
    size_t from = receiver.mark();
    receiver.type("RECLIST\n");
    ASSERT_TRUE(receiver.waitFor("#*RECLIST end\n", 60, from));
    std::string listing = receiver.seen().substr(from);
    static const std::regex running(R"(RECLIST: recording (\d+): name (\S+) [^\n]* recording\n)");
    ASSERT_TRUE(std::regex_search(listing, m, running)) << listing;
    EXPECT_EQ(otherName, m[2].str());
    EXPECT_EQ("RECSTOP: recording " + m[1].str() + ": stopped", answer(receiver, "RECSTOP " + m[1].str(), "RECSTOP: "));
    ASSERT_TRUE(receiver.waitForReplyOtherThan("rt_rr_status 1", "RECORD_STARTED", 60));
    std::set<unsigned> otherPids = {0x11};
    for (const auto& stream : otherExpected) otherPids.insert(stream[0]);
    EXPECT_EQ(otherPids, pidsOf(joinRecording(recs + otherName, root + "/other.ts", boxKey)));
}

namespace {

// The short-episode broadcast: a series booked by its CRID at the console records each of its
// episodes as it is shown.
class BookedSeriesOnAir : public RecordingOnAir {
protected:
    void SetUp() override {
        root = receiverroot::shortEpisodeRoot();
        ASSERT_FALSE(root.empty());
        recordingRun("mkdir -p '" + root + "/stick/DVR/RECS'");
    }

    // The message lines a command gives, up to and without "#*<end>".
    static std::vector<std::string> lines(ReceiverProcess& receiver, const std::string& command, const std::string& end) {
        size_t from = receiver.mark();
        receiver.type(command + "\n");
        std::vector<std::string> out;
        if (!receiver.waitFor("#*" + end + "\n", 60, from)) return out;
        std::istringstream text(receiver.seen().substr(from, receiver.seen().find("#*" + end + "\n", from) - from));
        for (std::string line; std::getline(text, line);) {
            size_t at = line.find("#*");
            if (at != std::string::npos) out.push_back(line.substr(at + 2));
        }
        return out;
    }

    // The booking's reminders as "BOOKINFO" tells them: (event id, start, end) by reminder id.
    static std::map<int, std::tuple<int, unsigned, unsigned>> remindersOf(const std::vector<std::string>& told) {
        static const std::regex reminder(R"(BOOKINFO: reminder (\d+): service handle [0-9a-f]+ event (\d+) start (\d+) end (\d+))");
        std::map<int, std::tuple<int, unsigned, unsigned>> out;
        std::smatch m;
        for (const std::string& line : told) {
            if (std::regex_search(line, m, reminder)) {
                out[std::stoi(m[1])] = std::make_tuple(std::stoi(m[2]), unsigned(std::stoul(m[3])), unsigned(std::stoul(m[4])));
            }
        }
        return out;
    }

    // The booking files' transmission instances: (status, recording id) of each ".stxi" file, by
    // the python reader (the first record of each tag); a file it cannot read fails the test.
    std::vector<std::pair<int, int>> transmissionMarks() const {
        std::vector<std::pair<int, int>> marks;
        const std::string folder = root + "/stick/DVR/STORAGE/BOOKINGS";
        FILE* names = popen(("ls '" + folder + "' 2>/dev/null").c_str(), "r");
        if (names == nullptr) return marks;
        char name[256];
        while (std::fgets(name, sizeof name, names) != nullptr) {
            std::string file = name;
            file.erase(file.find_last_not_of("\n") + 1);
            if (file.size() < 5 || file.compare(file.size() - 5, 5, ".stxi") != 0) continue;
            std::map<std::string, std::string> records = mediatest::keyValues(
                "/usr/bin/python3 '" + std::string(QUOLT_SOURCE_DIR) + "/tests/booking_system/peers/booking_files.py' read '" + folder + "/" + file +
                "' | awk -F '\\t' '!seen[$1]++ { print $1 \"=\" $2 }'");
            EXPECT_EQ("S", records["kind"]) << file;
            // Tag 11 the status, tag 42 the recording (its id first).
            std::string recording = records.count("42") != 0 ? records["42"].substr(0, records["42"].find(' ')) : "0";
            marks.push_back({records.count("11") != 0 ? std::stoi(records["11"]) : -1, std::stoi(recording)});
        }
        pclose(names);
        return marks;
    }

    // The series of the short-episode broadcast's first service: its CRID and its episodes (event
    // id to start and end).
    void seriesOfTheFirstService() {
        const demobroadcast::Plan& plan = demobroadcast::shortEpisodePlan();
        shown = plan.multiplexes[0].services[0];
        schedule = demobroadcast::scheduleOf(plan, shown);
        seriesCrid = "crid://" + plan.cridAuthority + demobroadcast::cridsOf(plan, shown, 1).series;
        for (unsigned n = 0; n < schedule.size(); ++n) {
            if (!demobroadcast::cridsOf(plan, shown, n).series.empty()) {
                episodes[int(schedule[n].id)] = {schedule[n].start, schedule[n].start + schedule[n].duration};
            }
        }
        ASSERT_EQ(plan.episodes, episodes.size());
    }

    // Plugged, scanned and watching the first service, the schedule up to the last episode taken
    // in, the series booked: a reminder per episode (the schedule's locations may reach the
    // booking system a little after the guide's cache; a pass of the booking system then sets
    // the rest). The reminders as "BOOKINFO" tells them.
    std::map<int, std::tuple<int, unsigned, unsigned>> watchAndBookTheSeries(ReceiverProcess& receiver) {
        std::map<int, std::tuple<int, unsigned, unsigned>> reminders;
        plugScanAndWatchWithTheRemote(receiver, shown.lcn);
        if (HasFatalFailure()) return reminders;
        EXPECT_TRUE(receiver.waitFor("freeview_playback: the booking system runs\n", 120, 0));
        const unsigned from = schedule[0].start, to = episodes.rbegin()->second.second;
        EXPECT_TRUE(receiver.waitForReply("rt_gcsse " + std::to_string(from) + " " + std::to_string(to - from),
                                          std::to_string(2 * episodes.size()), 120));
        std::vector<std::string> told = lines(receiver, "BOOK " + seriesCrid, "BOOKINFO end");
        EXPECT_FALSE(told.empty());
        EXPECT_EQ("BOOK: " + seriesCrid + ": booked", told.empty() ? std::string() : told[0]);
        reminders = remindersOf(told);
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(150);
        while (reminders.size() < episodes.size() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            reminders = remindersOf(lines(receiver, "BOOKINFO " + seriesCrid, "BOOKINFO end"));
        }
        return reminders;
    }

    // One reminder per episode, each at its episode's broadcast.
    void expectOnePerEpisode(const std::map<int, std::tuple<int, unsigned, unsigned>>& reminders) {
        ASSERT_EQ(episodes.size(), reminders.size());
        std::set<int> booked;
        for (const auto& r : reminders) {
            int event = std::get<0>(r.second);
            ASSERT_EQ(1u, episodes.count(event)) << "reminder " << r.first << " at event " << event;
            EXPECT_EQ(episodes[event].first, std::get<1>(r.second)) << event;
            EXPECT_EQ(episodes[event].second, std::get<2>(r.second)) << event;
            booked.insert(event);
        }
        EXPECT_EQ(episodes.size(), booked.size());
    }

    demobroadcast::Service shown;
    std::vector<eitwriter::Event> schedule;
    std::string seriesCrid;
    std::map<int, std::pair<unsigned, unsigned>> episodes;
};

}  // namespace

TEST_F(BookedSeriesOnAir, EveryEpisodeOfABookedSeriesIsRecordedAndMarkedInTheBookingFiles) {
    const demobroadcast::Plan& plan = demobroadcast::shortEpisodePlan();
    ASSERT_NO_FATAL_FAILURE(seriesOfTheFirstService());

    ReceiverProcess receiver(root);
    ASSERT_TRUE(receiver.started());
    ReceiverOutputOnFailure dump{receiver};
    // Booked: a reminder per episode at its broadcast.
    std::map<int, std::tuple<int, unsigned, unsigned>> reminders = watchAndBookTheSeries(receiver);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(expectOnePerEpisode(reminders));

    // Each episode recorded as it is shown and stopped at its end: the booking files mark a
    // transmission per episode acquired (3) with its recording.
    std::smatch m;
    std::set<int> stopped;
    // The application records the booked reminders (the review buffer's recordings, reminder -2,
    // end too and are not counted).
    const std::string stopLine = " ended\n";
    static const std::regex stoppedRecording(R"(app/dvrhelper: recording (\d+) of reminder (\d+)$)");
    size_t after = 0;
    for (size_t n = 0; n < episodes.size(); ++n) {
        ASSERT_TRUE(receiver.waitFor(stopLine, int(plan.leadInSeconds + 2 * plan.episodes * plan.episodeSeconds + 120), after)) << n;
        size_t at = receiver.seen().find(stopLine, after);
        size_t begins = receiver.seen().rfind('\n', at) + 1;
        std::string line = receiver.seen().substr(begins, at - begins);
        after = at + stopLine.size();
        if (!std::regex_search(line, m, stoppedRecording) || std::stoi(m[2]) < 0) {
            --n;
            continue;
        }
        stopped.insert(std::stoi(m[1]));
    }
    ASSERT_EQ(episodes.size(), stopped.size());
    // The booking system reached the application's DVR helper through its UI glue: each call made
    // off the UI thread (here the console's booking; the booking system's own passes when they
    // have something to schedule) ran on the UI thread while its caller waited.
    static const std::regex posted(R"re(bookingsystemuiglue: posted (reminder|deletion) .* from "([^"]*)" ran on "([^"]*)": (-?\d+))re");
    unsigned postedCalls = 0;
    std::istringstream seen(receiver.seen());
    for (std::string line; std::getline(seen, line);) {
        if (!std::regex_search(line, m, posted)) continue;
        ++postedCalls;
        EXPECT_EQ("UIFrameworkTask", m[3].str()) << line;
        EXPECT_NE("UIFrameworkTask", m[2].str()) << line;
    }
    EXPECT_GE(postedCalls, episodes.size()) << "the episodes' reminders reached the application through its glue";
    EXPECT_TRUE(receiver.seen().find("the booking system is driven by the application's DVR helper") != std::string::npos);
    EXPECT_TRUE(receiver.seen().find("FreeviewPlayback::HeadlessBookingHelper") == std::string::npos);
    std::set<int> marked;
    for (const auto& mark : transmissionMarks()) {
        if (mark.first == 3) marked.insert(mark.second);
    }
    EXPECT_EQ(stopped, marked) << "recordings marked acquired in the booking files";

    // Each recording on the stick: the service's PCR, video, audio, PAT and PMT (and the SDT the
    // porting layer adds), ffprobe lists its video and audio on the service's PIDs with the
    // broadcast's codecs, and its pictures last about as long as the episode.
    std::map<int, std::string> nameOf;
    static const std::regex listed(R"(RECLIST: recording (\d+): name (\S+) service handle [0-9a-f]+ duration (\d+))");
    for (const std::string& line : lines(receiver, "RECLIST", "RECLIST end")) {
        if (std::regex_search(line, m, listed)) nameOf[std::stoi(m[1])] = m[2];
    }
    const std::set<unsigned> pids = {0, 0x11, shown.pmtPid, shown.videoPid, shown.audioPid};
    const std::string recs = root + "/stick/DVR/RECS/";
    for (int id : stopped) {
        SCOPED_TRACE("recording " + std::to_string(id));
        ASSERT_EQ(1u, nameOf.count(id));
        const std::string joined = root + "/episode-" + std::to_string(id) + ".ts";
        std::string key;
        Bytes clear = joinWithBoxKey(recs + nameOf[id], joined, key);
        ASSERT_FALSE(key.empty()) << "no key decrypts the recording";
        EXPECT_EQ(pids, pidsOf(clear));
        std::map<std::string, std::string> probe = mediatest::keyValues("ffprobe -v error -show_streams -of flat=s=_ '" + joined + "'");
        std::map<unsigned, std::string> codecOfPid;
        for (unsigned n = 0; probe.count("streams_stream_" + std::to_string(n) + "_id") != 0; ++n) {
            const std::string stream = "streams_stream_" + std::to_string(n);
            codecOfPid[static_cast<unsigned>(std::stoul(probe[stream + "_id"], nullptr, 16))] = probe[stream + "_codec_name"];
        }
        EXPECT_EQ((std::map<unsigned, std::string>{{shown.videoPid, "mpeg2video"}, {shown.audioPid, "mp2"}}), codecOfPid);
        EXPECT_NEAR(double(plan.episodeSeconds), mediatest::videoSecondsByFrames(joined), 3.0);
    }
}

// Killed right after a series was booked (nothing saved on the way out), the receiver starts
// again with the booking's reminders in force as soon as its booking system runs: before, they
// came back only at the booking system's second tick, two minutes on, and the first episode,
// due a minute later, was recorded for a second.
TEST_F(BookedSeriesOnAir, KilledRightAfterABookingTheRemindersAreInForceAsTheBookingSystemRunsAgain) {
    ASSERT_NO_FATAL_FAILURE(seriesOfTheFirstService());
    {
        ReceiverProcess receiver(root);
        ASSERT_TRUE(receiver.started());
        ReceiverOutputOnFailure dump{receiver};
        std::map<int, std::tuple<int, unsigned, unsigned>> reminders = watchAndBookTheSeries(receiver);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(episodes.size(), reminders.size());
    }  // the process is killed here

    ReceiverProcess again(root);
    ASSERT_TRUE(again.started());
    ReceiverOutputOnFailure dump{again};
    ASSERT_TRUE(again.waitFor("freeview_playback: the booking system runs\n", 180, 0)) << again.seen();
    // Asked at once, with no tick of the booking system: every episode's reminder at its broadcast.
    expectOnePerEpisode(remindersOf(lines(again, "BOOKINFO " + seriesCrid, "BOOKINFO end")));
}


// A booked series cancelled while its first episode records: the booking system deletes that
// recording, the application's helper stops it and, once it has ended, erases it (before, only a
// provisional booking's recording was erased, and a firm one stayed on the stick while the booking
// side counted it gone).
TEST_F(BookedSeriesOnAir, ASeriesCancelledWhileAnEpisodeRecordsLeavesNothingOnTheStick) {
    const demobroadcast::Plan& plan = demobroadcast::shortEpisodePlan();
    ASSERT_NO_FATAL_FAILURE(seriesOfTheFirstService());
    ReceiverProcess receiver(root);
    ASSERT_TRUE(receiver.started());
    ReceiverOutputOnFailure dump{receiver};
    std::map<int, std::tuple<int, unsigned, unsigned>> reminders = watchAndBookTheSeries(receiver);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NO_FATAL_FAILURE(expectOnePerEpisode(reminders));

    // The first episode's recording starts.
    static const std::regex started(R"(app/dvrhelper: recording (\d+) of reminder (\d+) started)");
    std::smatch m;
    std::string recording;
    size_t after = 0;
    while (recording.empty()) {
        ASSERT_TRUE(receiver.waitFor(" started\n", int(plan.leadInSeconds + 2 * plan.episodeSeconds + 120), after));
        const size_t at = receiver.seen().find(" started\n", after);
        const size_t begins = receiver.seen().rfind('\n', at) + 1;
        const std::string line = receiver.seen().substr(begins, at + 8 - begins);
        after = at + 9;
        if (std::regex_search(line, m, started) && reminders.count(std::stoi(m[2])) != 0) recording = m[1];
    }
    std::string name;
    static const std::regex listed(R"(RECLIST: recording (\d+): name (\S+) )");
    for (const std::string& line : lines(receiver, "RECLIST", "RECLIST end")) {
        if (std::regex_search(line, m, listed) && m[1] == recording) name = m[2];
    }
    ASSERT_FALSE(name.empty()) << "recording " << recording << " listed";
    const std::string recs = root + "/stick/DVR/RECS/";
    auto filesOf = [&] { return testsupport::commandOutput("ls '" + recs + "' | grep -c '^" + name + "'"); };
    ASSERT_NE("0\n", filesOf()) << "the recording's files on the stick";

    // Cancelled: stopped, then erased once it ended; neither the list nor the stick keeps it.
    size_t from = receiver.mark();
    receiver.type("BOOKCANCEL " + seriesCrid + "\n");
    ASSERT_TRUE(receiver.waitFor("BOOKCANCEL: " + seriesCrid + ": cancelled", 60, from)) << receiver.seen().substr(from);
    ASSERT_TRUE(receiver.waitFor("freeview_playback: booked recording " + recording + ": erased once it ended", 120, from))
        << receiver.seen().substr(from);
    for (const std::string& line : lines(receiver, "RECLIST", "RECLIST end")) {
        EXPECT_FALSE(std::regex_search(line, m, listed) && m[1] == recording) << line;
    }
    EXPECT_EQ("0\n", filesOf()) << testsupport::commandOutput("ls -l '" + recs + "'");
    const std::vector<std::string> told = lines(receiver, "BOOKINFO " + seriesCrid, "BOOKINFO end");
    ASSERT_FALSE(told.empty());
    EXPECT_EQ("BOOKINFO: " + seriesCrid + ": no booking", told[0]);
}
