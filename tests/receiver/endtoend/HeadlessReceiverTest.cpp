// The headless receiver end to end: the receiver program on a fresh root folder and the demo
// broadcast (tools/make-demo-broadcast.sh), driven through its console as a test station would,
// in one run: start-up to the prompt, a scan of the whole broadcast, every channel number
// selected and checked against the broadcast (names from the SDT, PIDs as ffprobe reads the
// streams), now/next and eight days of guide against the demo tool's schedule, passive standby
// woken by a key of the simulated remote, deep standby ending the process, restarts on the stored
// list and on the service watched last, a reset, and bad broadcast input on the way. The control task's country stays at its
// initial value throughout: no UI sets it.
#include "tests/receiver/ReceiverProcess.h"
#include "tests/receiver/endtoend/ReceiverRoot.h"
#include "tests/support/DemoBroadcast.h"
#include "tests/support/TestRootFolder.h"
#include "tools/demobroadcast/DemoBroadcastPlan.h"
#include "tools/demobroadcast/DemoTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cstdio>
#include <fstream>
#include <map>
#include <netinet/in.h>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace {

using Reply = ReceiverProcess::Reply;

const demobroadcast::Plan& plan() { return demobroadcast::demoPlan(); }

std::string output(const std::string& command) {
    std::string text;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return text;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    pclose(pipe);
    return text;
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// One line of "DUMPSL".
struct Listed {
    std::string system;
    int handle = 0;
    int lcn = 0;
    std::string name;
    unsigned sid = 0, tsid = 0, onid = 0, type = 0;
    std::string plp;
    bool operator<(const Listed& o) const {
        return std::tie(handle, lcn, name, sid, tsid, onid, system, plp, type) <
               std::tie(o.handle, o.lcn, o.name, o.sid, o.tsid, o.onid, o.system, o.plp, o.type);
    }
    bool operator==(const Listed& o) const { return !(*this < o) && !(o < *this); }
};

void PrintTo(const Listed& s, std::ostream* out) {
    *out << "(" << s.system << ") " << s.handle << ": " << s.lcn << ". '" << s.name << "' sid " << s.sid << " tsid " << s.tsid << " onid "
         << s.onid << " type " << s.type << " plp " << s.plp;
}

// The video and main audio PIDs of each program of a stream file, as ffprobe reads them (8192
// for a program without video).
std::map<unsigned, std::pair<unsigned, unsigned>> probePids(const std::string& file) {
    std::string text = output("ffprobe -v error -show_entries program=program_id:program_stream=codec_type,id -of flat '" + file + "'");
    std::map<unsigned, std::pair<unsigned, unsigned>> pids;
    std::map<std::string, unsigned> programOf;  // "programs.program.N" -> program id
    std::regex programId(R"((programs\.program\.\d+)\.program_id=(\d+))");
    std::regex stream(R"re((programs\.program\.\d+)\.streams\.stream\.(\d+)\.(codec_type|id)="([^"]*)")re");
    std::map<std::string, std::pair<std::string, std::string>> streams;  // prefix+index -> type, id
    std::istringstream lines(text);
    std::string line;
    std::smatch m;
    while (std::getline(lines, line)) {
        if (std::regex_match(line, m, programId)) {
            programOf[m[1]] = static_cast<unsigned>(std::stoul(m[2]));
        } else if (std::regex_match(line, m, stream)) {
            auto& entry = streams[m[1].str() + "/" + m[2].str()];
            (m[3] == "codec_type" ? entry.first : entry.second) = m[4];
        }
    }
    for (const auto& p : programOf) pids[p.second] = {8192u, 8192u};
    for (const auto& s : streams) {
        unsigned program = programOf[s.first.substr(0, s.first.find('/'))];
        unsigned pid = static_cast<unsigned>(std::stoul(s.second.second, nullptr, 16));
        if (s.second.first == "video") pids[program].first = pid;
        // The main audio comes first; an audio description after it.
        if (s.second.first == "audio" && pids[program].second == 8192u) pids[program].second = pid;
    }
    return pids;
}

// The name of the first short event descriptor of an event of the demo tool's schedule.
std::string eventName(const eitwriter::Event& event) {
    const auto& d = event.descriptors;
    for (size_t at = 0; at + 2 <= d.size(); at += 2 + d[at + 1]) {
        if (d[at] != 0x4D || at + 6 > d.size()) continue;
        size_t length = d[at + 5];
        return std::string(reinterpret_cast<const char*>(&d[at + 6]), length);
    }
    return std::string();
}

class HeadlessReceiver : public ::testing::Test {
protected:
    void SetUp() override {
        root = testRootFolder();
        ASSERT_FALSE(root.empty());
        std::string source = QUOLT_SOURCE_DIR;
        std::string path = getenv("PATH") != nullptr ? getenv("PATH") : "";
        // The stand-in hardware tools come first, as tools/run-receiver.sh puts them.
        setenv("PATH", (source + "/platform/tools/bin:" + path).c_str(), 1);

        // The demo broadcast, made once in the build tree, and copied: the test cuts and breaks it.
        ASSERT_TRUE(receiverroot::installDemoBroadcast(root));

        // The PC's profiles; the software profile with the virtual remote on, the simulated remote
        // a test station can press keys on while the console is busy.
        std::string profiles = root + "/root/rootfs_rarely_rw/hw_sw_profile";
        run("mkdir -p '" + profiles + "' && cp '" + std::string(QUOLT_PC_PROFILE_IMAGES) + "/hwprofile.bin' '" + profiles + "/'");
        std::ifstream in(std::string(QUOLT_PC_PROFILE_TEXTS) + "/swprofile.txt");
        std::stringstream text;
        text << in.rdbuf();
        std::string profile = text.str();
        std::string key = "VirtualRemote = 0";
        size_t at = profile.find(key);
        ASSERT_NE(std::string::npos, at);
        profile.replace(at, key.size(), "VirtualRemote = 1");
        std::ofstream(root + "/swprofile.txt") << receiverroot::installedProfileText(profile);
        run(std::string(QUOLT_PROFILEC_PROGRAM) + " compile '" + root + "/swprofile.txt' '" + profiles + "/swprofile.bin' > /dev/null");
        // The box's flash partitions and network files.
        run("QUOLT_ROOT='" + root + "' quolt-box prepare > /dev/null");
        // The virtual remote's servers on ports the system chooses, so that another run on the
        // machine cannot hold them; the receiver prints the ones it took.
        setenv("QUOLT_VIRTUAL_REMOTE_PORTS", "0,0,0", 1);
    }
    void TearDown() override { unsetenv("QUOLT_VIRTUAL_REMOTE_PORTS"); }

    void run(const std::string& command) { ASSERT_EQ(0, system(command.c_str())) << command; }

    // Starts the receiver and waits for the end of start-up.
    std::unique_ptr<ReceiverProcess> start() {
        std::unique_ptr<ReceiverProcess> receiver(new ReceiverProcess(root));
        EXPECT_TRUE(receiver->started());
        EXPECT_TRUE(receiver->waitFor("slx/startup: start-up complete\n", 60, 0)) << receiver->seen();
        static const std::regex ports(R"(virtual remote: discovery on UDP port \d+, keys on TCP port (\d+), )");
        EXPECT_TRUE(receiver->waitFor(", pointer on TCP port ", 60, 0)) << receiver->seen();
        std::smatch m;
        keyPort = std::regex_search(receiver->seen(), m, ports) ? static_cast<uint16_t>(std::stoul(m[1])) : 0;
        EXPECT_NE(0, keyPort) << receiver->seen();
        return receiver;
    }

    static Reply query(ReceiverProcess& receiver, const std::string& command) {
        Reply reply;
        receiver.query(command, reply);
        return reply;
    }

    // Asks until the reply's first item reads value (true) or the seconds pass.
    static bool waitForReply(ReceiverProcess& receiver, const std::string& command, const std::string& value, int seconds) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            Reply reply = query(receiver, command);
            if (!reply.items.empty() && reply.items[0] == value) return true;
            if (std::chrono::steady_clock::now() > deadline || ::testing::Test::HasFatalFailure()) return false;
            sleepMs(500);
        }
    }

    // The services "DUMPSL" lists, in handle order: the dump follows the order the list was last
    // stored in, scan order at first and channel-number order once read back.
    static std::vector<Listed> dumpServiceList(ReceiverProcess& receiver) {
        size_t from = receiver.mark();
        receiver.type("DUMPSL\n");
        query(receiver, "rt_gtlcs");  // answered after the dump has been written
        std::string text = receiver.seen().substr(from);
        std::regex line(R"(\((DVB-T|DVB-T2|DVB-T/T2|DVB-C|DVB-S|DVB-S2|DVB-S/S2|analog|IP|<unknown>)\) (-?\d+): (-?\d+)\. '([^']*)' - )"
                        R"(sid\(([0-9a-f]{4})\) tsid\(([0-9a-f]{4})\) onid\(([0-9a-f]{4})\) channel\(([0-9a-f]{8})\) type\((\d+)\) )"
                        R"(plp\(([-0-9]+)\))");
        std::vector<Listed> listed;
        for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it) {
            const std::smatch& m = *it;
            Listed s;
            s.system = m[1];
            s.handle = std::stoi(m[2]);
            s.lcn = std::stoi(m[3]);
            s.name = m[4];
            s.sid = static_cast<unsigned>(std::stoul(m[5], nullptr, 16));
            s.tsid = static_cast<unsigned>(std::stoul(m[6], nullptr, 16));
            s.onid = static_cast<unsigned>(std::stoul(m[7], nullptr, 16));
            s.type = static_cast<unsigned>(std::stoul(m[9]));
            s.plp = m[10];
            listed.push_back(s);
        }
        std::sort(listed.begin(), listed.end());
        return listed;
    }

    // Selects the service of a number and waits until it has started: first until the current
    // service is the new one (from then on the status is the new selection's), then for status 0.
    // status: the service status the selection ends in ("0" running; "2" scrambled and not
    // descrambled).
    static bool selectAndStart(ReceiverProcess& receiver, int number, const std::string& name, const char* status = "0") {
        receiver.type("SERVICE " + std::to_string(number) + "\n");
        return waitForReply(receiver, "rt_gsn", name, 30) && waitForReply(receiver, "rt_gss", status, 30);
    }

    // Presses a digit key on the virtual remote (TCP, decimal key code): false when it is not
    // listening.
    bool pressDigitOne() {
        int s = socket(AF_INET, SOCK_STREAM, 0);
        if (s < 0) return false;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(keyPort);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bool sent = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && send(s, "1001", 4, MSG_NOSIGNAL) == 4;
        close(s);
        return sent;
    }

    std::string root;
    uint16_t keyPort = 0;  // the virtual remote's key port in the running receiver
};

}  // namespace

TEST_F(HeadlessReceiver, ScanZapGuideStandbyRestartAndBadInput) {
    // ---- Start-up reaches the prompt, naming each absent neighbour once. ----
    std::unique_ptr<ReceiverProcess> receiver = start();
    ASSERT_TRUE(receiver->waitFor("testtool > ")) << receiver->seen();
    {
        const std::string& seen = receiver->seen();
        EXPECT_EQ(std::string::npos, seen.find("start-up stops"));
        std::map<std::string, int> absent;
        std::istringstream lines(seen);
        std::string line;
        while (std::getline(lines, line)) {
            size_t mark = line.find(": absent: ");
            if (mark != std::string::npos) ++absent[line.substr(mark)];
        }
        EXPECT_FALSE(absent.empty());
        for (const auto& named : absent) EXPECT_EQ(1, named.second) << named.first;
        EXPECT_EQ(0u, absent.count(": absent: registerSolvaneTestToolCommands (test and diagnostics)"));
    }

    // ---- "SCAN" finds every multiplex and service; "DUMPSL" lists them. ----
    receiver->type("SCAN\n");
    auto scanEnd = std::chrono::steady_clock::now() + std::chrono::seconds(400);
    while (query(*receiver, "rt_gtlcs").number(0) == 0 && std::chrono::steady_clock::now() < scanEnd) sleepMs(1000);
    ASSERT_NE(0, query(*receiver, "rt_gtlcs").number(0)) << "the scan did not finish";
    std::vector<Listed> listed = dumpServiceList(*receiver);
    std::map<std::string, Listed> byName;
    for (const Listed& s : listed) byName[s.name] = s;
    // Each numbered as the receiver's kept channel list numbers it ("rt_gcnlan"): the HD simulcast
    // takes its standard-definition service's channel number, and a second service of one number
    // gets one of the free range.
    Reply kept = query(*receiver, "rt_gcnlan");
    std::map<std::string, int> keptNumber;
    for (size_t i = 0; i + 1 < kept.items.size(); i += 2) keptNumber[kept.items[i]] = static_cast<int>(kept.number(i + 1));
    unsigned expected = 0;
    for (const demobroadcast::Multiplex& mux : plan().multiplexes) {
        for (const demobroadcast::Service& s : mux.services) {
            ++expected;
            ASSERT_EQ(1u, byName.count(s.name)) << s.name << "\n" << receiver->seen();
            const Listed& l = byName[s.name];
            EXPECT_EQ(keptNumber.count(s.name) != 0 ? keptNumber[s.name] : static_cast<int>(s.lcn), l.lcn) << s.name;
            EXPECT_EQ(s.id, l.sid) << s.name;
            EXPECT_EQ(mux.tsid, l.tsid) << s.name;
            EXPECT_EQ(plan().originalNetworkId, l.onid) << s.name;
            EXPECT_EQ(s.type, l.type) << s.name;
            EXPECT_EQ(mux.t2 ? "DVB-T2" : "DVB-T", l.system) << s.name;
            EXPECT_EQ(mux.t2 ? std::to_string(mux.plpId) : std::string("-"), l.plp) << s.name;
        }
    }
    EXPECT_EQ(expected, listed.size());

    // ---- "SERVICE n" for each number: status, SDT name, the PIDs ffprobe reads. ----
    std::map<unsigned, std::pair<unsigned, unsigned>> pidsOf;  // by service id
    for (const demobroadcast::Multiplex& mux : plan().multiplexes) {
        for (const auto& p : probePids(root + "/broadcast/" + mux.fileName())) pidsOf[p.first] = p.second;
    }
    std::set<unsigned> scrambled;  // by service id
    for (const demobroadcast::Multiplex& mux : plan().multiplexes)
        for (const demobroadcast::Service& s : mux.services)
            if (s.scrambled) scrambled.insert(s.id);
    std::set<int> numbers;
    for (const Listed& l : listed) {
        if (!numbers.insert(l.lcn).second) continue;  // a shared number selects the first in the list
        SCOPED_TRACE("SERVICE " + std::to_string(l.lcn) + " (" + l.name + ")");
        ASSERT_TRUE(selectAndStart(*receiver, l.lcn, l.name, scrambled.count(l.sid) != 0 ? "2" : "0")) << receiver->seen().substr(receiver->seen().size() > 4000 ? receiver->seen().size() - 4000 : 0);
        EXPECT_EQ(std::vector<std::string>{l.name}, query(*receiver, "rt_gsn").items);
        ASSERT_EQ(1u, pidsOf.count(l.sid));
        EXPECT_EQ(static_cast<long>(pidsOf[l.sid].first), query(*receiver, "rt_gvidpid").number(0));
        EXPECT_EQ(static_cast<long>(pidsOf[l.sid].second), query(*receiver, "rt_gaudpid").number(0));
    }
    // A number no service has changes nothing.
    std::string current = query(*receiver, "rt_gsn").items.at(0);
    long currentStatus = query(*receiver, "rt_gss").number(0);  // 2 when the last was the scrambled one
    size_t from = receiver->mark();
    receiver->type("SERVICE 55\n");
    EXPECT_TRUE(receiver->waitFor("#*selectService() returns unsuccessfully!\n", 60, from));
    EXPECT_EQ(std::vector<std::string>{current}, query(*receiver, "rt_gsn").items);
    EXPECT_EQ(currentStatus, query(*receiver, "rt_gss").number(0));

    // ---- The guide: "EVENTCACHE 1", now/next and eight days of the schedule. ----
    const demobroadcast::Multiplex& firstMux = plan().multiplexes[0];
    const demobroadcast::Service& guided = firstMux.services[0];
    std::vector<eitwriter::Event> schedule = demobroadcast::scheduleOf(plan(), guided);
    // By the number the kept list gives it (its HD simulcast takes the broadcast's number).
    const int guidedNumber = byName[guided.name].lcn;
    ASSERT_TRUE(selectAndStart(*receiver, guidedNumber, guided.name));
    receiver->type("EVENTCACHE 1\n");
    // The present and following events at the broadcast clock; asked again when the clock moved
    // into another event meanwhile.
    auto eventAt = [&](long utc) -> const eitwriter::Event* {
        for (const eitwriter::Event& e : schedule) {
            if (e.start <= utc && utc < static_cast<long>(e.start + e.duration)) return &e;
        }
        return nullptr;
    };
    bool nowNextChecked = false;
    auto guideEnd = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!nowNextChecked && std::chrono::steady_clock::now() < guideEnd) {
        long before = query(*receiver, "rt_grt").number(0);
        Reply present = query(*receiver, "rt_gpe");
        Reply following = query(*receiver, "rt_gfe");
        long after = query(*receiver, "rt_grt").number(0);
        const eitwriter::Event* now = eventAt(before);
        if (present.failed() || following.failed() || now == nullptr || now != eventAt(after)) {
            sleepMs(500);
            continue;
        }
        const eitwriter::Event* next = eventAt(now->start + now->duration);
        ASSERT_NE(nullptr, next);
        ASSERT_EQ(11u, present.items.size()) << present.body;
        ASSERT_EQ(11u, following.items.size()) << following.body;
        EXPECT_EQ(static_cast<long>(now->id), present.number(0));
        EXPECT_EQ(eventName(*now), present.items[1]);
        EXPECT_EQ(static_cast<long>(now->start), present.number(3));
        EXPECT_EQ(static_cast<long>(now->start + now->duration), present.number(5));
        EXPECT_EQ(static_cast<long>(next->id), following.number(0));
        EXPECT_EQ(eventName(*next), following.items[1]);
        EXPECT_EQ(static_cast<long>(next->start), following.number(3));
        from = receiver->mark();
        receiver->type("SHOWNOW " + std::to_string(guidedNumber) + "\n");
        EXPECT_TRUE(receiver->waitFor("NOW/NEXT EVENT:" + guided.name + ": NOW ", 60, from)) << receiver->seen().substr(from);
        nowNextChecked = true;
    }
    EXPECT_TRUE(nowNextChecked) << "no present and following events";
    // Each of the next eight days (UTC calendar days, today from now on) holds the tool's events
    // of that day.
    long now = query(*receiver, "rt_grt").number(0);
    long midnight = now - now % 86400L;
    for (int day = 0; day < 8; ++day) {
        long start = day == 0 ? now : midnight + day * 86400L, end = midnight + (day + 1) * 86400L;
        unsigned count = 0;
        for (const eitwriter::Event& e : schedule) {
            if (static_cast<long>(e.start) < end && start < static_cast<long>(e.start + e.duration)) ++count;
        }
        SCOPED_TRACE("day " + std::to_string(day));
        std::string command = "rt_gcsse " + std::to_string(start) + " " + std::to_string(end - start);
        EXPECT_TRUE(waitForReply(*receiver, command, std::to_string(count), 90)) << query(*receiver, command).body;
    }

    // ---- Passive standby ends on a digit key of the simulated remote; the next selection works.
    from = receiver->mark();
    receiver->type("STANDBY_ZAZ 60\n");
    // The key is pressed until the standby has taken it: a key before the standby began goes to the
    // receiver as usual.
    auto standbyEnd = std::chrono::steady_clock::now() + std::chrono::seconds(70);
    while (!receiver->waitFor("#*Standby exited due to", 1, from) && std::chrono::steady_clock::now() < standbyEnd) pressDigitOne();
    EXPECT_TRUE(receiver->waitFor("#*Standby exited due to keypress.\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(selectAndStart(*receiver, 2, "Quolt Two"));

    // ---- Deep standby ends the process; the receiver starts again on its stored list and on the
    // service watched last: a change to the third service of the list survives the restart. ----
    const Listed& third = listed.at(2);
    ASSERT_TRUE(selectAndStart(*receiver, third.lcn, third.name, scrambled.count(third.sid) != 0 ? "2" : "0"));
    receiver->type("STANDBY\n");
    EXPECT_EQ(0, receiver->waitForExit());
    receiver = start();
    EXPECT_EQ(listed, dumpServiceList(*receiver));
    EXPECT_TRUE(waitForReply(*receiver, "rt_gsn", third.name, 30)) << query(*receiver, "rt_gsn").body;
    EXPECT_TRUE(waitForReply(*receiver, "rt_gss", scrambled.count(third.sid) != 0 ? "2" : "0", 30));

    // ---- After "RESET" and a new start, with no scan, the same list, and a service starts. ----
    receiver->type("RESET\n");
    EXPECT_EQ(75, receiver->waitForExit());
    receiver = start();
    EXPECT_EQ(listed, dumpServiceList(*receiver));
    EXPECT_TRUE(selectAndStart(*receiver, guidedNumber, guided.name));
    receiver->type("RESET\n");
    EXPECT_EQ(75, receiver->waitForExit());

    // ---- Bad input: a stream cut mid-packet plays to its last whole packet and loops. ----
    const demobroadcast::Multiplex& cutMux = plan().multiplexes[2];
    std::string cutFile = root + "/broadcast/" + cutMux.fileName();
    run("truncate -s -100 '" + cutFile + "'");
    receiver = start();
    ASSERT_TRUE(selectAndStart(*receiver, static_cast<int>(cutMux.services[0].lcn), cutMux.services[0].name));
    // Several passes of the loop later its other services still start from the PAT and PMTs
    // the stream repeats.
    sleepMs(static_cast<int>(3 * plan().seconds * 1000));
    EXPECT_EQ(0, query(*receiver, "rt_gss").number(0));
    EXPECT_TRUE(selectAndStart(*receiver, static_cast<int>(cutMux.services[1].lcn), cutMux.services[1].name));
    EXPECT_EQ(std::string::npos, receiver->seen().find("SIMULATED BROADCAST ERROR")) << receiver->seen();
    receiver->type("RESET\n");
    EXPECT_EQ(75, receiver->waitForExit());

    // ---- A headend naming a missing file: a clear error with file and line; the receiver runs on
    // and its stored list is untouched. ----
    std::string headend = root + "/broadcast/headend.txt";
    run("cp '" + headend + "' '" + headend + ".good' && sed -i 's/file=" + plan().multiplexes[3].fileName() + "/file=missing.ts/' '" + headend + "'");
    std::string brokenLine;
    {
        std::ifstream in(headend);
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            if (line.find("missing.ts") != std::string::npos) brokenLine = "line " + std::to_string(n) + ": ";
        }
    }
    ASSERT_FALSE(brokenLine.empty());
    receiver = start();
    from = receiver->mark();
    receiver->type("SERVICE " + std::to_string(guidedNumber) + "\n");
    ASSERT_TRUE(receiver->waitFor("SIMULATED BROADCAST ERROR: headend ", 60, from)) << receiver->seen().substr(from);
    size_t error = receiver->seen().find("SIMULATED BROADCAST ERROR: headend ", from);
    std::string errorLine = receiver->seen().substr(error, receiver->seen().find('\n', error) - error);
    EXPECT_NE(std::string::npos, errorLine.find("headend.txt " + brokenLine)) << errorLine;
    EXPECT_NE(std::string::npos, errorLine.find("missing.ts")) << errorLine;
    EXPECT_EQ(listed, dumpServiceList(*receiver));
    receiver->type("RESET\n");
    EXPECT_EQ(75, receiver->waitForExit());
    run("mv '" + headend + ".good' '" + headend + "'");
    receiver = start();
    EXPECT_EQ(listed, dumpServiceList(*receiver));
}
