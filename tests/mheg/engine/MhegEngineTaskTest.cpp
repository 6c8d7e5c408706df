// The running engine task over a double of the DSM-CC engine's face: start and stop with the
// thread "MHEG Event", the order of the queues and the overflow list, the suspend and resume
// hand-shake, profile selection through the entry points, the key hand-over, application end
// and the out-of-memory mode, and posts from several threads at once.
#include "mheg/host/MhegAuthTlsProvider.h"
#include "ivra/diru/DiruInteractionChannel.h"
#include "mheg/host/MhegIcAccessRules.h"
#include "mheg/host/MhegIcPrograms.h"
#include "mheg/host/MhegInteractionChannel.h"
#include "network/CurlCookie.h"
#include "ivra/diru/DiruServiceInformation.h"
#include "mheg/engine/KeypressProcessor.h"
#include "mheg/engine/MHEGProfileManager.h"
#include "mheg/engine/MhegAlloc.h"
#include "mheg/engine/MhegEngineServices.h"
#include "mheg/engine/MhegEngineTask.h"
#include "mheg/engine/MhegEventLoop.h"
#include "mheg/engine/MhegHostEntryPoints.h"
#include "mheg/engine/MhegMessageTypes.h"
#include "slx/dsmcc/DsmccInterface.h"
#include "slx/selection/MhegHostCalls.h"
#include "tests/utilities/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <dirent.h>
#include <fstream>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <thread>
#include <vector>

namespace mhegenginetasktest {

// What the engine asked of the DSM-CC engine, in order.
class RecordingDsmcc : public DsmccInterface {
public:
    dsmcc::FileInterface* fileInterface() override { return nullptr; }
    dsmcc::StreamInterface* streamInterface() override { return nullptr; }
    bool getNetworkBootInfo(unsigned&, unsigned char*&) override { return false; }
    void searchForMhegBootApp(const char*) override { log("search"); }
    void useDsmccForMhegFileSystem(bool) override { log("configure"); }
    bool usingDsmccForMhegFileSystem() const override { return true; }
    void resetForProfileChange() override { log("reset"); }
    bool camApplicationAvailable(const char*, SolvaneMHEGProfile) override { return false; }
    void camApplicationNotAvailable() override {}

    void log(const std::string& entry) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_log.push_back(entry);
        m_changed.notify_all();
    }
    std::vector<std::string> entries() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_log;
    }
    // Waits (generously) until the log holds the entry.
    bool waitForEntry(const std::string& entry) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(60),
                                  [&] { return std::find(m_log.begin(), m_log.end(), entry) != m_log.end(); });
    }
    // Waits (generously) until the log holds at least `count` entries.
    bool waitForEntries(size_t count) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(60), [&] { return m_log.size() >= count; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_log;
};

// Counts and orders the commands the engine thread ran.
class CommandLog {
public:
    void ran(int index) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_order.push_back(index);
        m_changed.notify_all();
    }
    bool waitFor(size_t count) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(60), [&] { return m_order.size() >= count; });
    }
    std::vector<int> order() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_order;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<int> m_order;
};

class LoggedCommand : public AnyCommand {
public:
    LoggedCommand(CommandLog& log, int index) : m_log(log), m_index(index) {}
    void execute() override { m_log.ran(m_index); }

private:
    CommandLog& m_log;
    int m_index;
};

// Holds the engine thread until opened.
struct Gate {
    testsupport::Gate entered, released;
    void enter() {
        entered.open();
        released.wait();
    }
    bool waitEntered() { return entered.waitOpen(); }
    void open() { released.open(); }
};

class GateCommand : public AnyCommand {
public:
    explicit GateCommand(Gate& gate) : m_gate(gate) {}
    void execute() override { m_gate.enter(); }

private:
    Gate& m_gate;
};

// A display of 1280 x 720 that decodes JPEG.
class HdDisplay : public MHEGDisplayResources {
public:
    bool initialise() override {
        m_width = 1280;
        m_height = 720;
        return true;
    }
    bool isJpegSupportedByHal() const override { return true; }
};

bool threadNamed(const std::string& name) {
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) return false;
    bool found = false;
    while (dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string line;
        if (std::getline(comm, line) && line == name) found = true;
    }
    closedir(tasks);
    return found;
}

bool postTransitionCommand(AnyCommand* command) {
    ZIDAD_Message message = {{MSG_EXECUTE_COMMAND, reinterpret_cast<uintptr_t>(command), 0}};
    if (MHEG_PostTransitionMsg(message)) return true;
    delete command;
    return false;
}

class MhegEngineTask : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(1, MHEG_EngineStart(&dsmcc));
        MhegEngineEntryPoints::install();
        // The loop sets the counter as it begins.
        for (int i = 0; i < 60000 && !isMhegTaskRunning(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(isMhegTaskRunning());
    }
    void TearDown() override {
        MhegEngineEntryPoints::remove();
        EXPECT_TRUE(MHEG_EngineStop());
        mheg::presentation().application.store(false);
        mheg::presentation().scene.store(false);
        mheg::presentation().status.store(0);
        mheg::installDisplayResources(nullptr);
        setEngineState(0);
        mheg::setSavedInputRegister(-1);
        resetEngineOutOfMemory();
    }

    // Outlives the engine's stop in TearDown, which the loop may still be leaving.
    Gate gate;
    RecordingDsmcc dsmcc;
    MhegEngineEntryPoints& engine = MhegEngineEntryPoints::instance();
};

TEST_F(MhegEngineTask, StartsTheThreadUnderTheUkProfileAndStopsIt) {
    EXPECT_TRUE(threadNamed("MHEG Event"));
    EXPECT_EQ(2, mhegTaskCounter());
    EXPECT_EQ(0, MHEGProfileManager::getProfileType());
    ASSERT_NE(nullptr, MHEGProfileManager::getProfile());
    EXPECT_EQ(0, DIRU_GetProfile());
    EXPECT_EQ(3, get_multi_keys());
    MhegEngineEntryPoints::remove();
    EXPECT_TRUE(MHEG_EngineStop());
    EXPECT_EQ(0, mhegTaskCounter());
    EXPECT_FALSE(isMhegTaskRunning());
    EXPECT_FALSE(threadNamed("MHEG Event"));
    EXPECT_EQ(nullptr, MHEGProfileManager::getProfile());
    EXPECT_EQ(0, MHEGProfileManager::getProfileType());  // kept after the profile is freed
    // Nothing is posted to a stopped engine.
    EXPECT_FALSE(MHEGEmulator_ApplicationStart("~//a"));
    EXPECT_EQ(0, MHEG_TerminateApplication(false, false));
    // And it starts again.
    ASSERT_EQ(1, MHEG_EngineStart(&dsmcc));
    MhegEngineEntryPoints::install();
    for (int i = 0; i < 60000 && !isMhegTaskRunning(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(isMhegTaskRunning());
}

// 200 asynchronous messages behind a held loop: 60 fill the queue, the rest wait in the overflow
// list; a transition message posted last is still served first, then all 200 in order.
TEST_F(MhegEngineTask, OverflowingAsynchronousMessagesArriveInOrderBehindATransitionMessage) {
    mheg::presentation().application.store(true);
    ASSERT_TRUE(mheg::command_thread.enqueueCommand(new GateCommand(gate)));
    ASSERT_TRUE(gate.waitEntered());
    CommandLog log;
    for (int i = 0; i < 200; ++i) ASSERT_TRUE(mheg::command_thread.enqueueCommand(new LoggedCommand(log, i)));
    EXPECT_TRUE(isAsyncOverflow());
    EXPECT_EQ(140u, mheg::overflowDepth());
    EXPECT_EQ(60u, mheg::asyncDepth());
    ASSERT_TRUE(postTransitionCommand(new LoggedCommand(log, -1)));
    gate.open();
    ASSERT_TRUE(log.waitFor(201));
    std::vector<int> order = log.order();
    ASSERT_EQ(201u, order.size());
    EXPECT_EQ(-1, order[0]);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(i, order[size_t(i) + 1]) << i;
    EXPECT_FALSE(isAsyncOverflow());
}

TEST_F(MhegEngineTask, SuspendAndResumeHandShakesKeepTheSavedInputRegister) {
    EXPECT_EQ(0, getEngineState());
    DIRU_MhegResume();
    EXPECT_EQ(2, getEngineState());
    EXPECT_EQ(3, mheg::savedInputRegister());  // the first resume only records the register
    DIRU_MhegSuspend();
    EXPECT_EQ(1, getEngineState());
    EXPECT_EQ(3, mheg::savedInputRegister());
    DIRU_MhegResume();
    EXPECT_EQ(2, getEngineState());
    // Suspend without an application still ends in the hand-over; a running engine searches for
    // its next application after each message other than a resume or an auto-boot (here the
    // resume's wake-up).
    EXPECT_TRUE(dsmcc.waitForEntry("search"));
}

TEST_F(MhegEngineTask, ProfileSelectionThroughTheEntryPoints) {
    int code = 0, detail = 0;
    EXPECT_TRUE(DIRU_SelectProfile(0));
    EXPECT_EQ(0, DIRU_GetProfile());
    unsigned reports = DIRU_ErrorReports(nullptr, nullptr);
    // Profile 6 needs a 1280 x 720 display with JPEG: refused with report (10, 0).
    EXPECT_EQ(0, DIRU_IsProfileSupported(6));
    EXPECT_FALSE(DIRU_SelectProfile(6));
    EXPECT_EQ(reports + 1, DIRU_ErrorReports(&code, &detail));
    EXPECT_EQ(10, code);
    EXPECT_EQ(0, detail);
    // Profile 5 is refused quietly.
    EXPECT_FALSE(DIRU_SelectProfile(5));
    EXPECT_EQ(reports + 1, DIRU_ErrorReports(nullptr, nullptr));
    EXPECT_EQ(0, DIRU_GetProfile());
    for (int profile : {1, 3, 4}) EXPECT_EQ(0, DIRU_IsProfileSupported(profile)) << profile;
    EXPECT_EQ(1, DIRU_IsProfileSupported(0));

    // With an HD display, profile 6 is built but fails at its file systems: profile 0 is selected
    // again and stays whole.
    HdDisplay display;
    display.initialise();
    mheg::installDisplayResources(&display);
    for (int profile : {2, 5, 6}) EXPECT_EQ(1, DIRU_IsProfileSupported(profile)) << profile;
    EXPECT_FALSE(DIRU_SelectProfile(6));
    EXPECT_EQ(reports + 2, DIRU_ErrorReports(&code, &detail));
    EXPECT_EQ(10, code);
    EXPECT_EQ(1, detail);
    EXPECT_EQ(0, DIRU_GetProfile());
    AnyMHEGProfile* profile = MHEGProfileManager::getProfile();
    ASSERT_NE(nullptr, profile);
    EXPECT_EQ(0, profile->profileType());
    EXPECT_NE(nullptr, profile->getMhegCarouselInterface());
    EXPECT_NE(nullptr, KeypressProcessor::getInstance());
    EXPECT_NE(nullptr, mheg::stream_player_owner.getProvider());
    // Each selection after the first resets the carousel first and configures it once built.
    std::vector<std::string> entries = dsmcc.entries();
    EXPECT_NE(entries.end(), std::find(entries.begin(), entries.end(), "reset"));
    EXPECT_NE(entries.end(), std::find(entries.begin(), entries.end(), "configure"));
    mheg::installDisplayResources(nullptr);
}

TEST_F(MhegEngineTask, KeysGoBackUnlessAnApplicationTakesThem) {
    EXPECT_FALSE(DIRU_MhegSendKeypress(15));  // no application
    mheg::presentation().application.store(true);
    EXPECT_TRUE(DIRU_MhegSendKeypress(15));   // cancel: in register 3
    EXPECT_FALSE(DIRU_MhegSendKeypress(10));  // up: not in register 3
    // A key refused by a full transition queue is given back.
    ASSERT_TRUE(mheg::command_thread.enqueueCommand(new GateCommand(gate)));
    ASSERT_TRUE(gate.waitEntered());
    ZIDAD_Message update = {{MSG_APP_UPDATE, 0, 0}};
    int filled = 0;
    while (filled < 10 && MHEG_PostTransitionMsg(update)) ++filled;
    EXPECT_LE(filled, 4);
    EXPECT_FALSE(DIRU_MhegSendKeypress(15));
    gate.open();
}

// An application end with wait met while the loop empties its queues (the loop held, the end
// and a marker queued behind it): the marker runs as the end discards the queues, and the boot
// application search is restarted only when the end asks for it.
class MarkerCommand : public AnyCommand {
public:
    explicit MarkerCommand(RecordingDsmcc& dsmcc) : m_dsmcc(dsmcc) {}
    void execute() override { m_dsmcc.log("marker"); }

private:
    RecordingDsmcc& m_dsmcc;
};

std::vector<std::string> entriesAfterHeldApplicationEnd(RecordingDsmcc& dsmcc, Gate& gate, bool restart) {
    DIRU_MhegResume();  // a running engine searches
    EXPECT_TRUE(mheg::command_thread.enqueueCommand(new GateCommand(gate)));
    EXPECT_TRUE(gate.waitEntered());
    size_t before = dsmcc.entries().size();
    std::atomic<int> answer{-1};
    std::thread ender([&] { answer.store(MHEG_TerminateApplication(true, restart)); });
    // The end is queued once the transition queue holds it; the marker goes behind it.
    for (int i = 0; i < 60000 && mheg::transitionDepth() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(postTransitionCommand(new MarkerCommand(dsmcc)));
    gate.open();
    ender.join();
    EXPECT_EQ(1, answer.load());
    // A restart searches once the queues are empty; a quit met while they empty would end the
    // loop first, so the search is awaited before the stop.
    if (restart) EXPECT_TRUE(dsmcc.waitForEntries(before + 2));
    // Stopping settles the loop: nothing else can search after it.
    MhegEngineEntryPoints::remove();
    EXPECT_TRUE(MHEG_EngineStop());
    std::vector<std::string> entries = dsmcc.entries();
    return std::vector<std::string>(entries.begin() + long(before), entries.end());
}

TEST_F(MhegEngineTask, ApplicationEndWithWaitAndNoRestartLeavesTheSearch) {
    EXPECT_EQ((std::vector<std::string>{"marker"}), entriesAfterHeldApplicationEnd(dsmcc, gate, false));
}

TEST_F(MhegEngineTask, ApplicationEndWithWaitAndRestartSearchesAgain) {
    EXPECT_EQ((std::vector<std::string>{"marker", "search"}), entriesAfterHeldApplicationEnd(dsmcc, gate, true));
}

// A resident program runs on "resident_program_forker" and its completion reaches the engine
// thread, which deletes the command.
TEST_F(MhegEngineTask, ResidentProgramsRunOnTheirThreadAndComeBack) {
    // The kernel keeps 15 characters of the name, which the thread gives itself as it starts.
    EXPECT_TRUE(testsupport::eventually([] { return threadNamed("resident_progra"); }));
    CommandLog log;
    ASSERT_TRUE(mheg::resident_program_thread.scheduleResidentProgram(new LoggedCommand(log, 7)));
    ASSERT_TRUE(log.waitFor(1));
    EXPECT_EQ(7, log.order().front());
    EXPECT_FALSE(mheg::resident_program_thread.scheduleResidentProgram(nullptr));
}

// A carousel holding only a server list, each open completing before it returns.
class ServerListCarousel : public AnyMhegFilesystem {
public:
    void* fileOpen(const FileReference& reference, bool, AnyMhegFilesystemClient* client, int, AnyMhegFilesystemClient::ContentType, bool,
                   bool) override {
        if (reference.asString() != "DSM://auth.servers") return nullptr;
        client->fileRequestCompleted(*this, &m_list, AnyMhegFilesystemClient::Success);
        return &m_list;
    }
    FileReference fileName(void*) override { return FileReference::invalid; }
    FileReference targetFileName(void*) override { return FileReference::invalid; }
    unsigned fileSize(void*) override { return unsigned(m_list.size()); }
    const unsigned char* fileRead(void*) override { return reinterpret_cast<const unsigned char*>(m_list.data()); }
    void fileClose(void*) override {}
    void fileUpdateCachePriority(void*, int) override {}
    bool isSourceSupported(const char* source) override { return std::string(source) == "DSM:"; }

private:
    std::string m_list = "http://box.example/\n";
};

// Under profile 0 GetICStatus answers the host's status and ReturnData completes with answer
// code 0 while nothing leaves the receiver: a listener on 127.0.0.1 sees no connection.
TEST_F(MhegEngineTask, UnderProfileZeroNothingLeavesTheReceiver) {
    EXPECT_EQ(0, MHEGProfileManager::getProfileType());
    EXPECT_EQ(DIRU_ICGetStatus(), MhegIcGetICStatus::status());
    int listener = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    ASSERT_EQ(0, bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address));
    ASSERT_EQ(0, listen(listener, 4));
    ASSERT_EQ(0, getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size));
    ASSERT_NE(nullptr, mheg::ic_access_rules);
    MhegIcReturnData program("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/vote", *mheg::ic_access_rules, nullptr);
    ASSERT_TRUE(program.initialise());
    program.addPair("answer", "2");
    program.execute();
    EXPECT_EQ(0, program.responseCode());
    pollfd waiting{listener, POLLIN, 0};
    EXPECT_EQ(0, poll(&waiting, 1, 0));
    close(listener);
}

// The interaction channel opens with the engine and closes with it; its access rules refuse every
// URL while no trusted file system gives them a server list (the UK HD profile's selection gives
// them its carousel, its release takes it back), and an auto-boot clears the cookies.
TEST_F(MhegEngineTask, InteractionChannelLivesWithTheEngine) {
    EXPECT_TRUE(MhegInteractionChannel::instance().isOpen());
    ASSERT_NE(nullptr, mheg::ic_access_rules);
    EXPECT_EQ(3, mheg::ic_access_rules->urlAuthenticationLevel("http://any.example/a"));
    EXPECT_FALSE(mheg::ic_access_rules->allowURL("https://any.example/a"));
    ASSERT_NE(nullptr, mheg::ic_tls_certificates);
    EXPECT_TRUE(mheg::ic_tls_certificates->certificates()->empty());
    ServerListCarousel carousel;
    EXPECT_TRUE(mheg::setIcTrustedFileSystem(&carousel));
    EXPECT_EQ(2, mheg::ic_access_rules->urlAuthenticationLevel("http://box.example/a"));
    EXPECT_EQ(3, mheg::ic_access_rules->urlAuthenticationLevel("http://any.example/a"));
    EXPECT_TRUE(mheg::setIcTrustedFileSystem(nullptr));
    EXPECT_EQ(3, mheg::ic_access_rules->urlAuthenticationLevel("http://box.example/a"));
    Curl::Cookie cookie;
    ASSERT_TRUE(cookie.createFromCookieIdentifier("c,box.example/", "v", 2000000000, false));
    ASSERT_TRUE(MhegInteractionChannel::instance().addCookie(cookie));
    Curl::Cookie found;
    ASSERT_TRUE(found.createFromCookieIdentifier("c,box.example/", "", 0, false));
    EXPECT_TRUE(MhegInteractionChannel::instance().getCookie(&found));
    mheg::autoboot_publisher->onAutoBoot();
    EXPECT_FALSE(MhegInteractionChannel::instance().getCookie(&found));
    MhegEngineEntryPoints::remove();
    EXPECT_TRUE(MHEG_EngineStop());
    EXPECT_FALSE(MhegInteractionChannel::instance().isOpen());
    EXPECT_EQ(nullptr, mheg::ic_access_rules);
    EXPECT_EQ(nullptr, mheg::ic_tls_certificates);
    ASSERT_EQ(1, MHEG_EngineStart(&dsmcc));
    MhegEngineEntryPoints::install();
    for (int i = 0; i < 60000 && !isMhegTaskRunning(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(isMhegTaskRunning());
}

// Out of memory: the loop drops messages up to a quit or an application end, and callers that
// wait on the engine are released meanwhile.
TEST_F(MhegEngineTask, OutOfMemoryModeStillReleasesWaitingCallers) {
    DIRU_MhegResume();
    engineOutOfMemory();
    DIRU_MhegSuspend();
    EXPECT_EQ(1, getEngineState());
    DIRU_MhegResume();
    EXPECT_EQ(2, getEngineState());
    EXPECT_FALSE(DIRU_SelectProfile(5));
    // A profile selection in that mode still runs and signals its caller.
    EXPECT_TRUE(DIRU_SelectProfile(0));
    // An application end with wait is answered too; the stop at the end is a quit in this mode.
    EXPECT_EQ(1, MHEG_TerminateApplication(true, false));
}

// Four threads post events, keys and commands while the control side suspends and resumes.
TEST_F(MhegEngineTask, PostsFromSeveralThreadsWhileSuspendingAndResuming) {
    mheg::presentation().application.store(true);
    DIRU_MhegResume();
    CommandLog log;
    std::atomic<int> commandsPosted{0};
    std::atomic<bool> go{false};
    const int rounds = 300;
    std::vector<std::thread> threads;
    threads.emplace_back([&] {
        while (!go.load()) std::this_thread::yield();
        for (int i = 0; i < rounds; ++i) sendToEngineEventQueue(0x00010001u, 8, i);
    });
    threads.emplace_back([&] {
        while (!go.load()) std::this_thread::yield();
        for (int i = 0; i < rounds; ++i) DIRU_MhegSendKeypress(15 + i % 6);
    });
    threads.emplace_back([&] {
        while (!go.load()) std::this_thread::yield();
        for (int i = 0; i < rounds; ++i) {
            if (mheg::command_thread.enqueueCommand(new LoggedCommand(log, i))) commandsPosted.fetch_add(1);
        }
    });
    threads.emplace_back([&] {
        while (!go.load()) std::this_thread::yield();
        for (int i = 0; i < 50; ++i) {
            DIRU_MhegSuspend();
            DIRU_MhegResume();
        }
    });
    go.store(true);
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(2, getEngineState());
    ASSERT_TRUE(log.waitFor(size_t(commandsPosted.load())));
    EXPECT_EQ(size_t(commandsPosted.load()), log.order().size());
}

// Posters keep sending to the asynchronous queue while the engine stops and starts again: the
// stop destroys its queue only once no poster is inside it (a send into the destroyed queue is
// what AddressSanitizer would find here; the window is narrow, so a run without it proves little).
TEST_F(MhegEngineTask, PostsWhileTheEngineStopsAndStartsNeverReachADestroyedQueue) {
    std::atomic<bool> quit{false};
    std::atomic<long> sent{0};
    std::vector<std::thread> posters;
    struct Ended {
        std::atomic<bool>& quit;
        std::vector<std::thread>& posters;
        ~Ended() {
            quit.store(true);
            for (std::thread& poster : posters) poster.join();
        }
    } ended{quit, posters};
    for (int i = 0; i < 3; ++i) {
        posters.emplace_back([&] {
            while (!quit.load()) {
                if (sendEngineEventToAsyncQueue(1)) sent.fetch_add(1);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    }
    for (int round = 0; round < 10; ++round) {
        MhegEngineEntryPoints::remove();
        ASSERT_TRUE(MHEG_EngineStop());
        ASSERT_EQ(1, MHEG_EngineStart(&dsmcc));
        MhegEngineEntryPoints::install();
        for (int i = 0; i < 60000 && !isMhegTaskRunning(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(isMhegTaskRunning());
    }
    EXPECT_GT(sent.load(), 0);
}

// A discard takes what was queued when it began: each discarded command here posts the next as it
// goes, as posters that never pause would, and the discard still ends (the engine's stop waits on
// it), leaving the newer message queued.
class RepostingCommand : public AnyCommand {
public:
    RepostingCommand(std::atomic<int>& discarded, std::atomic<bool>& repost) : m_discarded(discarded), m_repost(repost) {}
    ~RepostingCommand() override {
        if (m_discarded.fetch_add(1) < 100 && m_repost.load()) post(m_discarded, m_repost);
    }
    void execute() override {}
    static bool post(std::atomic<int>& discarded, std::atomic<bool>& repost) {
        ZIDAD_Message message = {{MSG_RESIDENT_PROGRAM_DONE, reinterpret_cast<uintptr_t>(new RepostingCommand(discarded, repost)), 0}};
        return PassMsgToAsyncEventQueue(&message);
    }

private:
    std::atomic<int>& m_discarded;
    std::atomic<bool>& m_repost;
};

TEST(MhegEngineQueues, ADiscardEndsWhilePostersRefillTheQueue) {
    ASSERT_TRUE(initialiseMhegResources());
    std::atomic<int> discarded{0};
    std::atomic<bool> repost{true};
    ASSERT_TRUE(RepostingCommand::post(discarded, repost));
    discardEngineQueues();
    EXPECT_EQ(1, discarded.load());
    EXPECT_EQ(1u, mheg::asyncDepth()) << "what was posted during the discard waits for the next";
    repost.store(false);
    discardEngineQueues();
    EXPECT_EQ(0u, mheg::asyncDepth());
    terminateMhegResources();
}

}  // namespace mhegenginetasktest
