// The running receiver's answers against the broadcast it receives: on a fresh root folder with
// the demo broadcast (tools/make-demo-broadcast.sh) and its list from one "SCAN", each channel
// number "SERVICE" is given selects the first service of the list with that number (a number no
// service has selects nothing), and the test queries "rt_gpe", "rt_gfe" and "rt_gcsse" give the
// events of the demo tool's own schedule at the broadcast clock.
#include "platform/broadcast/PresentFollowing.h"
#include "tests/receiver/ReceiverProcess.h"
#include "tests/support/DemoBroadcast.h"
#include "tests/support/TestRootFolder.h"
#include "tools/demobroadcast/DemoBroadcastPlan.h"
#include "tools/demobroadcast/DemoTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Reply = ReceiverProcess::Reply;

class BroadcastAnswers : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = testRootFolder();
        ASSERT_FALSE(m_root.empty());
        // The stand-in hardware tools come first, as tools/run-receiver.sh puts them.
        const char* path = getenv("PATH");
        m_path = path != nullptr ? path : "";
        setenv("PATH", (std::string(QUOLT_SOURCE_DIR) + "/platform/tools/bin:" + m_path).c_str(), 1);
        std::string demo = std::string(QUOLT_BINARY_DIR) + "/demo-broadcast";
        ASSERT_TRUE(testsupport::makeDemoBroadcast(demo));
        std::string profiles = m_root + "/root/rootfs_rarely_rw/hw_sw_profile";
        run("mkdir -p '" + m_root + "/broadcast' '" + profiles + "' && cp '" + demo + "'/headend.txt '" + demo + "'/mux*.ts '" + m_root +
            "/broadcast/' && cp '" + QUOLT_PC_PROFILE_IMAGES + "'/hwprofile.bin '" + QUOLT_PC_PROFILE_IMAGES + "'/swprofile.bin '" +
            profiles + "/'");
        // A receiver that ends early fails the test at the next line typed, with what it wrote
        // (TearDown), instead of ending the test program.
        m_sigpipe = signal(SIGPIPE, SIG_IGN);
        m_receiver.reset(new ReceiverProcess(m_root));
        ASSERT_TRUE(m_receiver->started());
        ASSERT_TRUE(m_receiver->waitFor("slx/startup: start-up complete\n", 120, 0)) << m_receiver->seen();
    }

    void TearDown() override {
        if (HasFailure() && m_receiver != nullptr) {
            const std::string& seen = m_receiver->seen();
            // A sanitizer's report is shown from its start (it can be longer than the tail).
            size_t report = seen.find("==================\nWARNING: ");
            if (report == std::string::npos) report = seen.find("ERROR: AddressSanitizer");
            size_t from = report != std::string::npos ? report : (seen.size() > 8000 ? seen.size() - 8000 : 0);
            ADD_FAILURE() << "the receiver's output" << (report != std::string::npos ? " from the sanitizer's report" : ", its end")
                          << ":\n" << seen.substr(from, 40000);
        }
        m_receiver.reset();
        signal(SIGPIPE, m_sigpipe);
        setenv("PATH", m_path.c_str(), 1);
    }

    void run(const std::string& command) { ASSERT_EQ(0, system(command.c_str())) << command; }

    Reply query(const std::string& command) {
        Reply reply;
        m_receiver->query(command, reply);
        return reply;
    }

    // Asks until the reply's first item reads value (true) or the seconds pass.
    bool waitForReply(const std::string& command, const std::string& value, int seconds) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            Reply reply = query(command);
            if (!reply.items.empty() && reply.items[0] == value) return true;
            if (std::chrono::steady_clock::now() > deadline || HasFatalFailure()) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
    }

    // "SCAN" and its end (the time of the last scan is no longer 0).
    bool scan() {
        m_receiver->type("SCAN\n");
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(600);
        while (std::chrono::steady_clock::now() < deadline && !HasFatalFailure()) {
            if (query("rt_gtlcs").number(0) > 0) return true;
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
        return false;
    }

    // The services of "DUMPSL" in list order: channel number and name.
    std::vector<std::pair<int, std::string>> listed() {
        size_t from = m_receiver->mark();
        m_receiver->type("DUMPSL\n");
        query("rt_gtlcs");  // answered after the dump
        std::string text = m_receiver->seen().substr(from);
        std::regex line(R"(\) -?\d+: (-?\d+)\. '([^']*)' - sid)");
        std::vector<std::pair<int, std::string>> services;
        for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it) {
            services.emplace_back(std::stoi((*it)[1]), (*it)[2]);
        }
        return services;
    }

    std::string m_root;
    std::string m_path;
    sighandler_t m_sigpipe = SIG_DFL;
    std::unique_ptr<ReceiverProcess> m_receiver;
};

// An event's items in a reply from position at: its id, and its start and end in UTC (items 3
// and 5 of the eleven).
void expectEvent(const Reply& reply, size_t at, const eitwriter::Event& event, const std::string& what) {
    ASSERT_LE(at + 11, reply.items.size()) << what << ": " << reply.body;
    EXPECT_EQ(static_cast<long>(event.id), reply.number(at)) << what;
    EXPECT_EQ(static_cast<long>(event.start), reply.number(at + 3)) << what;
    EXPECT_EQ(static_cast<long>(event.start + event.duration), reply.number(at + 5)) << what;
}

std::string serverProbeText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST_F(BroadcastAnswers, ServiceNumbersNowNextAndScheduleMatchTheBroadcast) {
    const demobroadcast::Plan& plan = demobroadcast::demoPlan();
    ASSERT_TRUE(scan()) << "the scan did not finish";
    std::vector<std::pair<int, std::string>> services = listed();
    size_t planned = 0;
    for (const demobroadcast::Multiplex& mux : plan.multiplexes) planned += mux.services.size();
    ASSERT_EQ(planned, services.size()) << m_receiver->seen();

    // ---- "SERVICE n": the first service of the list with number n, for every number in turn
    // (a number between two others, and one that two services share, included). ----
    std::map<int, std::string> firstWithNumber;
    for (const auto& s : services) firstWithNumber.emplace(s.first, s.second);
    for (const auto& n : firstWithNumber) {
        SCOPED_TRACE("SERVICE " + std::to_string(n.first));
        m_receiver->type("SERVICE " + std::to_string(n.first) + "\n");
        EXPECT_TRUE(waitForReply("rt_gsn", n.second, 60)) << query("rt_gsn").body;
    }
    // Numbers no service has select nothing: the service stays.
    std::string current = firstWithNumber.rbegin()->second;
    for (int missing : {6, 9, 55, 999}) {
        ASSERT_EQ(0u, firstWithNumber.count(missing));
        SCOPED_TRACE("SERVICE " + std::to_string(missing));
        size_t from = m_receiver->mark();
        m_receiver->type("SERVICE " + std::to_string(missing) + "\n");
        EXPECT_TRUE(m_receiver->waitFor("#*selectService() returns unsuccessfully!\n", 30, from)) << m_receiver->seen().substr(from);
        EXPECT_EQ(std::vector<std::string>{current}, query("rt_gsn").items);
    }

    // ---- The guide of the first service: now and next at the broadcast clock, then windows of
    // its schedule. ----
    const demobroadcast::Service& guided = plan.multiplexes[0].services[0];
    std::vector<eitwriter::Event> schedule = demobroadcast::scheduleOf(plan, guided);
    // By the number the list gives it (its HD simulcast takes the broadcast's channel number).
    int guidedNumber = -1;
    for (const auto& s : services) {
        if (s.second == guided.name) guidedNumber = s.first;
    }
    m_receiver->type("SERVICE " + std::to_string(guidedNumber) + "\n");
    ASSERT_TRUE(waitForReply("rt_gsn", guided.name, 60));
    m_receiver->type("EVENTCACHE 1\n");
    // Asked again while an answer fails (the cache still empty) or the clock moved into another
    // event meanwhile.
    bool checked = false;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!checked && std::chrono::steady_clock::now() < deadline && !HasFatalFailure()) {
        long before = query("rt_grt").number(0);
        Reply present = query("rt_gpe");
        Reply following = query("rt_gfe");
        long after = query("rt_grt").number(0);
        // What the broadcast itself says at those times.
        PresentFollowing::Choice aired = PresentFollowing::at(schedule, before);
        if (present.failed() || following.failed() || aired.present == nullptr || aired.following == nullptr ||
            aired.present != PresentFollowing::at(schedule, after).present) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            continue;
        }
        expectEvent(present, 0, *aired.present, "rt_gpe");
        expectEvent(following, 0, *aired.following, "rt_gfe");
        checked = true;
    }
    ASSERT_TRUE(checked) << "no present and following events";

    // "rt_gcsse <start> <seconds>": the number of events in the window and the first five, the
    // start given as decimal seconds since 1970.
    long now = query("rt_grt").number(0);
    long midnight = now - now % 86400L;
    struct Window {
        const char* what;
        long start;
        long seconds;
    } windows[] = {
        {"the next hour", now, 3600},
        {"from two hours on, for six", now + 7200, 6 * 3600},
        {"tomorrow", midnight + 86400, 86400},
        {"an hour of the day after", midnight + 2 * 86400 + 12 * 3600, 3600},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.what);
        std::vector<const eitwriter::Event*> inside;
        for (const eitwriter::Event& e : schedule) {
            long start = static_cast<long>(e.start), end = start + static_cast<long>(e.duration);
            if (start < w.start + w.seconds && w.start < end) inside.push_back(&e);
        }
        ASSERT_FALSE(inside.empty());
        std::string command = "rt_gcsse " + std::to_string(w.start) + " " + std::to_string(w.seconds);
        ASSERT_TRUE(waitForReply(command, std::to_string(inside.size()), 120)) << query(command).body;
        Reply reply = query(command);
        size_t shown = std::min<size_t>(inside.size(), 5);
        ASSERT_EQ(1 + 11 * shown, reply.items.size()) << reply.body;
        for (size_t i = 0; i < shown; ++i) expectEvent(reply, 1 + 11 * i, *inside[i], "event " + std::to_string(i));
    }
}

// "rt_gnlc" and "rt_gcnlan" give the channel list the scan made (each entry's name and number).
// On the service with audio description and DVB subtitles, "rt_gaudpid" and, once subtitles are
// shown, "rt_gsubpid" give the PIDs ffprobe finds in the multiplex; "rt_gaud2pid" gives no PID
// (8192) while audio description is off.
TEST_F(BroadcastAnswers, ChannelListAndStreamPidsOfTheTestQueries) {
    ASSERT_TRUE(scan()) << "the scan did not finish";
    std::vector<std::pair<int, std::string>> services = listed();
    Reply count = query("rt_gnlc");
    Reply names = query("rt_gcnlan");
    ASSERT_FALSE(count.failed()) << count.body;
    ASSERT_EQ(static_cast<size_t>(count.number(0)) * 2, names.items.size()) << names.body;
    EXPECT_EQ(services.size(), static_cast<size_t>(count.number(0)));
    // The services the scan found; the numbers are the UI list's own, given after the scan as a
    // receiver numbers its channels: each service its own number, none left at -1, and the list in
    // the order of its numbers.
    std::multiset<std::string> expectedNames, gotNames;
    std::set<long> numbers;
    for (const auto& service : services) expectedNames.insert(service.second);
    long previous = 0;
    for (size_t i = 0; i + 1 < names.items.size(); i += 2) {
        gotNames.insert(names.items[i]);
        long number = names.number(i + 1);
        EXPECT_TRUE(number >= 1 && number <= 999) << names.items[i] << ": " << names.items[i + 1];
        EXPECT_LT(previous, number) << names.body;
        previous = number;
        numbers.insert(number);
    }
    EXPECT_EQ(expectedNames, gotNames) << names.body;
    EXPECT_EQ(gotNames.size(), numbers.size()) << names.body;

    // ffprobe's PIDs of the audio description and the subtitles of "Quolt Two" (program 0x1042).
    std::string probe = m_root + "/probe.txt";
    run("ffprobe -v error -show_entries program=program_id:stream=id,codec_type,codec_name -of csv=p=0 '" + m_root +
        "/broadcast/mux1.ts' > '" + probe + "'");
    std::ifstream in(probe);
    std::string line;
    bool inProgram = false;
    std::vector<unsigned> audioPids;
    unsigned subtitlePid = 0;
    // ffprobe's lines: "<program id>,<codec>,<type>,<pid>," opens a program with its first stream,
    // "<codec>,<type>,<pid>" are the program's further streams.
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, ',');) fields.push_back(field);
        if (!fields.empty() && !fields[0].empty() && fields[0].find_first_not_of("0123456789") == std::string::npos) {
            inProgram = std::strtoul(fields[0].c_str(), nullptr, 10) == 0x1042;
            fields.erase(fields.begin());
        }
        if (!inProgram || fields.size() < 3) continue;
        unsigned pid = static_cast<unsigned>(std::strtoul(fields[2].c_str(), nullptr, 16));
        if (fields[1] == "audio") audioPids.push_back(pid);
        if (fields[1] == "subtitle") subtitlePid = pid;
    }
    ASSERT_EQ(2u, audioPids.size()) << serverProbeText(probe);
    ASSERT_NE(0u, subtitlePid) << serverProbeText(probe);
    m_receiver->type("SERVICE 2\n");
    ASSERT_TRUE(waitForReply("rt_gsn", "Quolt Two", 60));
    EXPECT_TRUE(waitForReply("rt_gaudpid", std::to_string(std::min(audioPids[0], audioPids[1])), 60)) << query("rt_gaudpid").body;
    // Audio description is off until a viewer turns it on: no secondary audio plays.
    EXPECT_EQ(std::vector<std::string>{"8192"}, query("rt_gaud2pid").items);
    // Subtitles decode once shown.
    m_receiver->type("UISUBTON\n");
    EXPECT_TRUE(waitForReply("rt_gsubpid", std::to_string(subtitlePid), 60)) << query("rt_gsubpid").body;
}
