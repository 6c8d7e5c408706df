// The networking glue's costs against the python web server on 127.0.0.1, each beside its floor
// in the same run:
//   - 50 GETs of 64 KiB through one Curl::MultiWrapper and through 50 sequential EasyWrapper::get
//     calls, beside the same 50 through libcurl's own multi interface (curl_multi_perform);
//   - one forced internet status update (three interface queries and the connection test
//     against the peer) through the internet monitor's thread, beside the bare
//     ZAZ_CheckInternetConnection call;
//   - an IP event from the porting layer's call-back to the last listener of the IP settings
//     publisher, beside a bare event through the call-back monitor.
#include "network/CurlEasyWrapper.h"
#include "network/CurlMultiWrapper.h"
#include "network/CurlShare.h"
#include "network/CurlWrapper.h"
#include "network/IPSettingsMonitor.h"
#include "network/IPSettingsPublisher.h"
#include "network/InternetMonitor.h"
#include "network/ZazInternetAdapter.h"
#include "porting/system/zaz_download.h"
#include "porting/system/zaz_ip.h"
#include "utilities/CallbackMonitor.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Times pairs of paths through the networking classes, the wrapped one and its bare counterpart,
// inside one process. The transfer and internet status benchmarks go through ready(), which brings
// up the shared Peer before their timed loops and skips the run when no server answers. Work that
// finishes on another thread is timed by a counter: the loop reads the count, triggers the event,
// then blocks until the count has passed the value read. Observers and listeners live on the
// benchmark's stack, so they are detached or deregistered before the function returns.
extern char** environ;

namespace {

const int kGets = 50;
const size_t kBodyBytes = 65536;

// The web server, started once for the whole run in a scratch folder.
class Peer {
public:
    // A function-local static, so the first caller starts the server and its destructor stops it
    // at program exit. The library may call a benchmark function several times while it settles on
    // an iteration count, and all those calls share this one server.
    static Peer& instance() {
        static Peer peer;
        return peer;
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
    bool ok() const { return m_port > 0; }
    ~Peer() {
        // The guard matters because m_pid stays -1 when nothing was spawned, and kill with -1
        // would signal every process this user may signal. Waiting for the child to end comes
        // before its folder is removed.
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
        if (!m_folder.empty()) system(("rm -rf '" + m_folder + "'").c_str());
    }

private:
    Peer() {
        char folder[] = "/tmp/quolt-bench-network-XXXXXX";
        if (mkdtemp(folder) == nullptr) return;
        // Stored before anything else can fail: an early return still leaves a constructed object,
        // so the destructor runs and removes whatever the folder holds by then.
        m_folder = folder;
        std::ofstream(m_folder + "/64k.bin") << std::string(kBodyBytes, 'b');
        std::ofstream(m_folder + "/2kb.txt") << std::string(2048, 'k');
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) return;
        std::string script = std::string(QUOLT_TEST_PEERS) + "/http_peer.py";
        std::string root = m_folder, log = m_folder + "/requests.log";
        std::vector<std::string> words = {"/usr/bin/python3", script, "--root", root, "--log", "/dev/null", "--lifetime", "3600"};
        std::vector<char*> argv;
        // These pointers lead into the strings of words, so words must stay alive and unchanged
        // until posix_spawn has returned.
        for (std::string& w : words) argv.push_back(&w[0]);
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The copy made on descriptor 1 does not inherit close-on-exec, so the child's standard
        // output reaches the pipe, while both original ends close by themselves at exec.
        posix_spawn_file_actions_adddup2(&actions, ends[1], 1);
        // posix_spawn reports failure through a non-zero return value, so m_pid is put back to -1
        // here for the later checks.
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        // The parent must drop its own write end. Otherwise a child that dies early would never
        // give end of file, and the loop below would sit out its whole time limit.
        close(ends[1]);
        std::string line;
        // The line can arrive in pieces: "port 80" followed by "80\n" makes port 8080. The loop
        // gives up after 20 seconds without output, at end of file or on a read error.
        while (m_pid > 0 && line.find('\n') == std::string::npos) {
            pollfd wait = {ends[0], POLLIN, 0};
            if (poll(&wait, 1, 20000) <= 0) break;
            char piece[64];
            ssize_t n = read(ends[0], piece, sizeof piece);
            if (n <= 0) break;
            line.append(piece, static_cast<size_t>(n));
        }
        close(ends[0]);
        // If no such line came, nothing is converted, m_port stays 0 and ok() answers false.
        sscanf(line.c_str(), "port %d", &m_port);
    }
    std::string m_folder;
    pid_t m_pid = -1;
    int m_port = 0;
};

class CountingSink : public AnyDataSink {
public:
    void writeStart(unsigned, bool) override {}
    // Reports all n bytes as taken and keeps none, so storing the body adds no cost to the
    // transfer.
    unsigned write(const void*, unsigned n) override {
        bytes += n;
        return n;
    }
    size_t bytes = 0;
};

class Done : public Curl::AnyMultiClient {
public:
    void requestCompleted(Curl::EasyWrapper*, Curl::Status status) override {
        // Failed requests count as completed too, so a loop waiting for completed to reach kGets
        // still ends when transfers fail.
        ++completed;
        if (status != Curl::STATUS_OK) ++failed;
    }
    int completed = 0;
    int failed = 0;
};

// Server start-up happens here, outside the timed loop. On false the run is already marked as
// skipped and the caller must return at once.
bool ready(benchmark::State& state) {
    Curl::Wrapper::instance().initialise();
    if (Peer::instance().ok()) return true;
    state.SkipWithError("the python web server did not start");
    return false;
}

void BM_MultiWrapper50Gets(benchmark::State& state) {
    if (!ready(state)) return;
    Curl::Share share;
    share.initialise();
    Curl::MultiWrapper set;
    set.initialise(&share);
    std::string url = Peer::instance().url("/64k.bin");
    // Sized once in advance, because each request holds the address of its own element; growing
    // the vector later would move them.
    std::vector<CountingSink> sinks(kGets);
    for (auto _ : state) {
        Done done;
        std::vector<unsigned> ids;
        for (int i = 0; i < kGets; ++i) {
            Curl::EasyWrapper* easy = new Curl::EasyWrapper;
            easy->create();
            easy->prepareGet(url.c_str(), nullptr, nullptr, &sinks[i]);
            ids.push_back(set.add(done, easy, true));
        }
        int running = 1;
        // The loop ends on the call-backs counted in done, not on running. The inner loop repeats
        // perform for as long as it asks to be called again, and the wait is left out once the
        // last request has completed.
        while (done.completed < kGets) {
            while (set.perform(running) == Curl::STATUS_CALL_AGAIN) {
            }
            if (done.completed < kGets) set.waitForData(100);
        }
        // remove hands back the EasyWrapper allocated above, which is deleted here, so the next
        // round starts with an empty set.
        for (unsigned id : ids) delete set.remove(id);
        if (done.failed != 0) state.SkipWithError("a transfer failed");
    }
    // One iteration moves 50 * 65536 = 3276800 bytes of body.
    state.SetBytesProcessed(state.iterations() * kGets * kBodyBytes);
}
// Wall-clock time is used because much of a round is spent waiting for sockets, which CPU time
// would hardly show.
BENCHMARK(BM_MultiWrapper50Gets)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EasyWrapper50SequentialGets(benchmark::State& state) {
    if (!ready(state)) return;
    std::string url = Peer::instance().url("/64k.bin");
    Curl::EasyWrapper easy;
    easy.create();
    for (auto _ : state) {
        for (int i = 0; i < kGets; ++i) {
            CountingSink sink;
            long code = 0;
            // The HTTP code is checked as well as the status, so an error page answered without a
            // transport failure does not pass for a 64 KiB body.
            if (easy.get(url.c_str(), nullptr, &code, nullptr, &sink) != Curl::STATUS_OK || code != 200) {
                state.SkipWithError("a transfer failed");
                return;
            }
        }
    }
    state.SetBytesProcessed(state.iterations() * kGets * kBodyBytes);
}
BENCHMARK(BM_EasyWrapper50SequentialGets)->Unit(benchmark::kMillisecond)->UseRealTime();

// libcurl aborts a transfer when the write function returns a number other than the size it was
// given.
size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

// The floor: the same 50 through libcurl's multi interface with nothing of ours.
void BM_PlainCurlMulti50Gets(benchmark::State& state) {
    if (!ready(state)) return;
    std::string url = Peer::instance().url("/64k.bin");
    // Kept across iterations, so connections held in its cache can serve later rounds.
    CURLM* multi = curl_multi_init();
    for (auto _ : state) {
        std::vector<CURL*> handles;
        for (int i = 0; i < kGets; ++i) {
            CURL* h = curl_easy_init();
            curl_easy_setopt(h, CURLOPT_URL, url.c_str());
            curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, discard);
            curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
            curl_multi_add_handle(multi, h);
            handles.push_back(h);
        }
        int running = 1;
        while (running > 0) {
            curl_multi_perform(multi, &running);
            if (running > 0) curl_multi_wait(multi, nullptr, 0, 100, nullptr);
        }
        // Each handle leaves the multi handle before its own cleanup, the order libcurl requires.
        for (CURL* h : handles) {
            curl_multi_remove_handle(multi, h);
            curl_easy_cleanup(h);
        }
    }
    curl_multi_cleanup(multi);
    state.SetBytesProcessed(state.iterations() * kGets * kBodyBytes);
}
BENCHMARK(BM_PlainCurlMulti50Gets)->Unit(benchmark::kMillisecond)->UseRealTime();

// The porting layer's interface queries asked as the monitor asks them, answered yes so that the
// chain always reaches the connection test.
class QueriedIPInfo : public AnyIPInfoIF {
public:
    // Zero counts as yes here and in the two queries below; a negative result alone means no. The
    // real query is still made, so its cost is part of the measurement.
    bool isLinkUp() const override { return ZAZ_IPIsLinkUp() >= 0; }
    bool isInterfaceEnabled() const override { return ZAZ_IPIsInterfaceEnabled() >= 0; }
    bool isIPSet() const override { return ZAZ_IPIsIPSet() >= 0; }
};

class StatusWaiter : public AnyInternetMonitorEventsObserver {
public:
    void internetStatusUpdatedEvent(const InternetParams& status) override {
        std::lock_guard<std::mutex> hold(m_lock);
        ++m_told;
        m_connected = status.connected();
        m_changed.notify_all();
    }
    bool waitPast(int told) {
        std::unique_lock<std::mutex> hold(m_lock);
        // The predicate compares counts, so an update that arrived before the wait began is seen
        // at once and spurious wake-ups are ignored.
        m_changed.wait_for(hold, std::chrono::seconds(30), [&] { return m_told > told; });
        return m_connected;
    }
    int told() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_told;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_told = 0;
    bool m_connected = false;
};

void BM_ForcedInternetStatusUpdate(benchmark::State& state) {
    if (!ready(state)) return;
    ZazInternetAdapter internet;
    QueriedIPInfo ipInfo;
    IPSettingsPublisher publisher;
    publisher.initialize();
    InternetMonitor monitor(internet, ipInfo);
    monitor.initialise(publisher);
    monitor.setInternetConnectionTestParams(Peer::instance().url("/2kb.txt").c_str(), InternetMonitor::kDefaultUserAgent);
    StatusWaiter waiter;
    monitor.attach(waiter);
    for (auto _ : state) {
        // Must be read before forceUpdate. Read afterwards, it could already include the update,
        // and the wait would then be for one more.
        int before = waiter.told();
        monitor.forceUpdate(false);
        if (!waiter.waitPast(before)) state.SkipWithError("the peer was not reached");
    }
    // waiter is declared after monitor and so is destroyed first; it has to be detached before
    // that.
    monitor.detach(waiter);
}
BENCHMARK(BM_ForcedInternetStatusUpdate)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_BareCheckInternetConnection(benchmark::State& state) {
    if (!ready(state)) return;
    std::string url = Peer::instance().url("/2kb.txt");
    for (auto _ : state) {
        if (ZAZ_CheckInternetConnection(url.c_str(), 15, InternetMonitor::kDefaultUserAgent) != 1) state.SkipWithError("the peer was not reached");
    }
}
BENCHMARK(BM_BareCheckInternetConnection)->Unit(benchmark::kMicrosecond)->UseRealTime();

class LastListener : public AnyIPSettingsListener {
public:
    void ipSettingsUpdated(const IPParams&) override {
        std::lock_guard<std::mutex> hold(m_lock);
        ++m_count;
        m_changed.notify_all();
    }
    void waitPast(unsigned count) {
        std::unique_lock<std::mutex> hold(m_lock);
        // Unlike StatusWaiter, this waits without a time limit, so the event has to arrive for the
        // benchmark to go on.
        m_changed.wait(hold, [&] { return m_count > count; });
    }
    unsigned count() {
        std::lock_guard<std::mutex> hold(m_lock);
        return m_count;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    unsigned m_count = 0;
};

class NoOpListener : public AnyIPSettingsListener {
public:
    void ipSettingsUpdated(const IPParams&) override {}
};

void BM_IPEventToLastListener(benchmark::State& state) {
    CallbackMonitor callbacks;
    callbacks.initialise("IPMonitor", 16, 8192, 1);
    IPSettingsPublisher publisher;
    publisher.initialize();
    IPSettingsMonitor monitor(callbacks);
    monitor.init(publisher);
    callbacks.run();
    NoOpListener others[2];
    publisher.registerListener(&others[0]);
    publisher.registerListener(&others[1]);
    LastListener last;
    publisher.registerListener(&last);
    // Zeroes every field that is not set below.
    ZAZ_IPParams record = {};
    record.link = 1;
    record.state = ZAZ_IP_STATE_DHCP;
    strcpy(record.ipAddress, "10.77.0.2");
    strcpy(record.netmask, "255.255.255.0");
    strcpy(record.gateway, "10.77.0.1");
    strcpy(record.interfaceName, "eth0");
    for (auto _ : state) {
        unsigned before = last.count();
        // The same record is sent every round, so the loop advances only because an unchanged
        // record still reaches the listeners.
        IPSettingsMonitor::ipEventCallback(static_cast<AnyZazIPEventListener*>(&monitor), &record);
        last.waitPast(before);
    }
    // The listeners are destroyed before publisher, which was declared earlier, so they are taken
    // off its list first. The casts give the braced list a single element type.
    for (AnyIPSettingsListener* l : {static_cast<AnyIPSettingsListener*>(&others[0]), static_cast<AnyIPSettingsListener*>(&others[1]),
                                     static_cast<AnyIPSettingsListener*>(&last)}) {
        publisher.deregisterListener(l);
    }
}
BENCHMARK(BM_IPEventToLastListener)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The floor: one event through the call-back monitor to a handler that only signals.
class SignallingHandler : public AnyCallbackHandler {
public:
    // Signals through the same LastListener as the IP event benchmark, so both pay the same lock,
    // count and wake-up.
    void handleCallback(const ZIDAD_Message&) override { last.ipSettingsUpdated(IPParams()); }
    LastListener last;
};

void BM_BareCallbackMonitorEvent(benchmark::State& state) {
    CallbackMonitor callbacks;
    // The same arguments as in BM_IPEventToLastListener, so that the two results differ by the IP
    // classes and not by the monitor's set-up.
    callbacks.initialise("IPMonitor", 16, 8192, 1);
    callbacks.run();
    SignallingHandler handler;
    // The handler travels as an integer, which loses its type, so it is first converted to the
    // AnyCallbackHandler base whose address is meant.
    ZIDAD_Message message = {{0, reinterpret_cast<uintptr_t>(static_cast<AnyCallbackHandler*>(&handler)), 0}};
    for (auto _ : state) {
        unsigned before = handler.last.count();
        callbacks.signalCallback(message);
        handler.last.waitPast(before);
    }
}
BENCHMARK(BM_BareCallbackMonitorEvent)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
