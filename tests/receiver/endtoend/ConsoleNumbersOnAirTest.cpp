// The console's service numbers on a broadcast without logical channel numbers: two real captures
// (UK BBC NEWS and Australian ABC NEWS, neither with a NIT) on air side by side, the UK one with
// present and following events of BBC NEWS put between its packets (the capture has no EIT). The
// menu application numbers their services from its free range (800, 801, ...); "DUMPSL" lists
// them so, as the application's list does ("rt_gcnlan"), and "SERVICE", "SHOWNOW" and
// "SHOWSCHED" reach the service by the number the viewer sees.
#include "tests/receiver/endtoend/DemoAppOnAir.h"
#include "tests/support/EitSectionWriter.h"
#include "tests/support/MediaStreams.h"

#include <map>
#include <regex>
#include <set>

namespace consolenumbersonair {

using Bytes = std::vector<uint8_t>;

const char kNow[] = "Capture News", kNext[] = "Capture Weather";

// The capture with BBC NEWS's present and following events (the whole day of the capture's clock,
// 14 December 2020, and the hour after) in a packet of their own after every fiftieth packet.
bool addPresentFollowing(const std::string& path) {
    Bytes ts = mediatest::readFile(path);
    if (ts.empty() || ts.size() % 188 != 0) return false;
    eitwriter::Service bbcNews{0x233A, 0x1044, 0x1100};
    eitwriter::Event now, next;
    now.id = 1;
    now.start = 1607904000;  // 2020-12-14 00:00 UTC
    now.duration = 86400;
    now.descriptors = eitwriter::shortEvent("eng", kNow, "");
    next.id = 2;
    next.start = now.start + now.duration;
    next.duration = 3600;
    next.runningStatus = 1;
    next.descriptors = eitwriter::shortEvent("eng", kNext, "");
    std::vector<Bytes> sections = eitwriter::presentFollowing(true, bbcNews, 1, now, next);
    Bytes out;
    unsigned counter = 0;
    for (size_t at = 0, n = 0; at < ts.size(); at += 188, ++n) {
        out.insert(out.end(), ts.begin() + long(at), ts.begin() + long(at + 188));
        if (n % 50 != 0) continue;
        for (const Bytes& section : sections) {
            if (section.size() > 183) return false;
            Bytes packet(188, 0xFF);
            packet[0] = 0x47;
            packet[1] = 0x40;
            packet[2] = 0x12;
            packet[3] = static_cast<uint8_t>(0x10 | (counter++ & 0x0F));
            packet[4] = 0x00;
            std::copy(section.begin(), section.end(), packet.begin() + 5);
            out.insert(out.end(), packet.begin(), packet.end());
        }
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return file.good();
}

class ConsoleNumbersOnAir : public DemoAppOnAirTest {
protected:
    void SetUp() override {
        receiverroot::useStandInTools();
        root = testRootFolder();
        ASSERT_FALSE(root.empty());
        std::string streams = std::string(QUOLT_FIXTURES_DIR) + "/streams/";
        ASSERT_EQ(0, system(("mkdir -p '" + root + "/broadcast' && cp '" + streams + "uk-dvbt-bbcnews-mheg-hbbtv.ts' '" + streams +
                             "au-dvbt-abcnews-hbbtv.ts' '" + root + "/broadcast/'")
                                .c_str()));
        ASSERT_TRUE(addPresentFollowing(root + "/broadcast/uk-dvbt-bbcnews-mheg-hbbtv.ts"));
        std::ofstream(root + "/broadcast/headend.txt")
            << "lock-delay-ms 0\n"
               "T 506000 bandwidth=8 constellation=64qam coderate=2/3 guard=1/32 fft=8k bitrate=4000000 file=uk-dvbt-bbcnews-mheg-hbbtv.ts\n"
               "T 514000 bandwidth=8 constellation=64qam coderate=2/3 guard=1/32 fft=8k bitrate=4000000 file=au-dvbt-abcnews-hbbtv.ts\n";
        ASSERT_TRUE(receiverroot::installPcProfiles(root));
    }

    // The output of the command up to "TIME"'s answer, typed after it as an end mark.
    std::string outputOf(const std::string& command) {
        size_t from = receiver->mark();
        receiver->type(command + "\nTIME\n");
        if (!receiver->waitFor("Time = ", 60, from)) return "<no end mark>";
        std::string seen = receiver->seen().substr(from);
        return seen.substr(0, seen.find("Time = "));
    }
};

TEST_F(ConsoleNumbersOnAir, TheConsoleListsAndSelectsTheServicesByTheNumbersTheViewerSees) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    scan();
    ASSERT_FALSE(HasFatalFailure());

    // The application's list: name and number of each service, as the guide and the lists show them.
    Reply shown = query("rt_gcnlan");
    ASSERT_FALSE(shown.failed());
    ASSERT_GE(shown.items.size(), 4u) << shown.body;
    std::map<int, std::string> viewers;
    for (size_t i = 0; i + 1 < shown.items.size(); i += 2) viewers[static_cast<int>(shown.number(i + 1))] = shown.items[i];
    ASSERT_EQ(800, viewers.begin()->first) << shown.body;
    ASSERT_EQ(1u, viewers.count(801)) << shown.body;

    // "DUMPSL" numbers each service as the application does: none is "-1.".
    std::string dump = outputOf("DUMPSL");
    static const std::regex line(R"(\(DVB-T\) (\d+): (-?\d+)\. '([^']*)')");
    std::map<int, std::string> listed;
    std::map<int, std::string> handles;
    for (std::sregex_iterator it(dump.begin(), dump.end(), line), end; it != end; ++it) {
        int number = std::stoi((*it)[2]);
        EXPECT_NE(-1, number) << it->str();
        listed[number] = (*it)[3];
        handles[number] = (*it)[1];
    }
    EXPECT_EQ(viewers, listed) << dump;

    // "SERVICE 801" selects the service the viewer sees as 801.
    std::string selected = outputOf("SERVICE 801");
    EXPECT_EQ(std::string::npos, selected.find("selectService() returns unsuccessfully!")) << selected;
    unsigned long handle = std::stoul(handles[801]);
    char expected[64];
    std::snprintf(expected, sizeof expected, "selectService() - Service handle = %lx\n", handle);
    EXPECT_NE(std::string::npos, selected.find(expected)) << selected;
    ASSERT_TRUE(waitUntil("rt_gsn", [&](const std::string& name) { return name == viewers[801]; }, 60)) << first("rt_gsn");

    // "SHOWNOW 801" and "SHOWSCHED 801": that service's now and next and its schedule.
    std::string nowNext = outputOf("SHOWNOW 801");
    std::snprintf(expected, sizeof expected, "showNowNext() - Service handle = %lx\n", handle);
    EXPECT_NE(std::string::npos, nowNext.find(expected)) << nowNext;
    EXPECT_EQ("BBC NEWS", viewers[801]);
    // The events come with the capture's loop: asked until they are in the guide's cache.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    const std::string shownNowNext = "NOW/NEXT EVENT:BBC NEWS: NOW " + std::string(kNow) + " : NEXT " + kNext + "\n";
    while (nowNext.find(shownNowNext) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        nowNext = outputOf("SHOWNOW 801");
    }
    EXPECT_NE(std::string::npos, nowNext.find(shownNowNext)) << nowNext;
    std::string schedule = outputOf("SHOWSCHED 801");
    std::snprintf(expected, sizeof expected, "showScheduled() - Service handle = %lx\n", handle);
    EXPECT_NE(std::string::npos, schedule.find(expected)) << schedule;
    EXPECT_NE(std::string::npos, schedule.find("SCHED EVENT " + viewers[801] + "\n")) << schedule;

    // A number the viewer sees on no service is no handle.
    EXPECT_NE(std::string::npos, outputOf("SERVICE 899").find("selectService() returns unsuccessfully!"));
    receiver->type("STANDBY\n");
    EXPECT_EQ(0, receiver->waitForExit());
}

}  // namespace consolenumbersonair
