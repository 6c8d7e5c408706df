// The DLNA glue's costs, each beside its floor in the same run, in a network namespace of the
// program's own (made at start; the benchmarks that need peers say so where it cannot be made):
//   - a synchronous browse of the first 1,000 of a 2,500-item folder of minidlna through the
//     stack, beside one plain libcurl SOAP Browse of the same items parsed with libxml2;
//   - 1,000 timers added to and run by the kit's event manager, beside a std::multimap of due
//     times run in order;
//   - a device report of the kit (the device gone, then the devices available again) until
//     dlnaDeviceDetected reaches the listener, beside the publisher's bare dlnaDeviceDetected.
#include "dlna/AccessDlnaDevice.h"
#include "dlna/AccessDlnaMediaObject.h"
#include "dlna/AccessDlnaStack.h"
#include "dlna/DlnaEventManager.h"
#include "dlna/DlnaProgressLock.h"
#include "ivra/publishers/DlnaPublisher.h"
#include "tests/dlna/DlnaPeerProcess.h"
#include "tests/dlna/DlnaPeerTools.h"
#include "tests/dlna/DlnaTestDoubles.h"
#include "tests/support/TempRoot.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sched.h>
#include <string>

using namespace dlnapeers;

namespace {

// Constructed before the function-local Peers and so destroyed after it: minidlna is stopped while
// this object still stands.
TempRoot g_root;

// The program's own network: a loopback with a multicast route (minidlna's SSDP needs it) and
// an eth0 whose MAC names the box. Empty when made, else why not.
std::string ownNetwork() {
    // unshare moves the calling thread alone; threads and child processes started later inherit
    // the namespace. That is why this runs during static initialisation, before main starts
    // anything.
    if (unshare(CLONE_NEWNET) != 0) return "no network namespace of our own (unshare)";
    // The order matters: the route needs lo up, and eth0 exists only once the veth pair has been
    // added. The first step to fail ends the setup and is named in the returned text.
    for (const char* step : {"link set lo up", "route add 224.0.0.0/4 dev lo", "link add eth0 type veth peer name peer0", "link set eth0 up",
                             "link set peer0 up"})
        if (!run(std::string("/usr/sbin/ip ") + step + " >/dev/null 2>&1")) return std::string("ip ") + step + " failed";
    return std::string();
}
// A failure here does not end the program. The text is kept for Peers to report, and the
// benchmarks that need no peers still run.
const std::string g_network = ownNetwork();

// minidlna serving a folder of 2,500 pictures, and the stack that found it: made once.
class Peers {
public:
    // The constructor runs inside the first call, which the benchmarks make before their timed
    // loops. A failed setup is kept as well: later calls return the same object with ok() false
    // and do not try again.
    static Peers& instance() {
        static Peers peers;
        return peers;
    }
    bool ok() const { return m_ok; }
    const std::string& why() const { return m_why; }

    DlnaPublisher publisher;
    NoIpSettings settings;
    AnsweringListener listener;
    std::unique_ptr<AnyDlnaStack> any;
    IVRADlnaDevicePtr server;
    IVRADlnaMediaObjectPtr many;
    std::string manyId;  // the folder's object id, as the SOAP floor finds it

private:
    Peers() {
        if (!g_network.empty()) {
            m_why = g_network;
            return;
        }
        std::string media = g_root.path() + "/media", dir = g_root.path() + "/minidlna";
        // The 2,500 pictures are hard links to one file, so the folder takes the space of a single
        // picture. seq -w pads the numbers to one width, item0001 to item2500, so sorting by title
        // is also sorting by number.
        if (!run("mkdir -p '" + media + "/many' '" + dir + "'") ||
            !run("/usr/bin/ffmpeg -loglevel error -y -f lavfi -i testsrc=size=64x36 -frames:v 1 '" + media + "/p.jpg'") ||
            !run("cd '" + media + "/many' && for i in $(seq -w 1 2500); do ln ../p.jpg item$i.jpg; done")) {
            m_why = "the media could not be made";
            return;
        }
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before minidlna reads it. The friendly name must match the lookups by name
        // below, and the port must match the URL in soapBrowse.
        std::ofstream(dir + "/minidlna.conf") << "media_dir=" << media << "\nfriendly_name=QuoltBenchMinidlna\nnetwork_interface=lo\n"
                                                << "port=8200\ndb_dir=" << dir << "\nlog_dir=" << dir << "\ninotify=no\n";
        if (!m_minidlna.start({"/usr/sbin/minidlnad", "-f", dir + "/minidlna.conf", "-P", dir + "/pid", "-d"}, dir + "/out.txt")) {
            m_why = "minidlna could not start";
            return;
        }
        // Registered before the stack is made, so a detection during its start already has a
        // listener.
        publisher.registerListener(&listener);
        any.reset(createDlnaStack(publisher, settings));
        if (any == nullptr) {
            m_why = "the DLNA stack did not start";
            return;
        }
        AccessDlnaStack& stack = static_cast<AccessDlnaStack&>(*any);
        VectorOfIVRADlnaMediaObjectPtr items;
        // Each round starts again from the server list, because the server, its folders and the
        // pictures turn up at different moments. The browse stands last in the condition, so items
        // is filled only after the scan has ended and the folder was found; its size alone then
        // decides m_ok.
        waitUntil(180, [&] {
            VectorOfIVRADlnaDevicePtr servers;
            stack.getMediaServers(servers);
            server = named(servers, "QuoltBenchMinidlna");
            VectorOfIVRADlnaMediaObjectPtr top, folders;
            if (server.isNull() || !server->browseRootDirectorySync(top)) return false;
            IVRADlnaMediaObjectPtr f = named(top, "Browse Folders");
            if (f.isNull() || !f->browseDirectorySync(folders)) return false;
            many = named(folders, "many");
            // Once minidlna's scan has ended: while its scanner writes, its answers stall.
            return m_minidlna.log().find(" finished (") != std::string::npos && !many.isNull() &&
                   many->browseDirectorySync(items) && items.size() == 1000;
        });
        m_ok = items.size() == 1000;
        if (!m_ok) m_why = "minidlna's folder was not read: " + m_minidlna.log().substr(0, 300);
    }
    // Left to the implicit order, m_minidlna would be destroyed first, being declared after the
    // others. Here the object and device pointers go before the stack, and the stack goes while
    // minidlna still runs.
    ~Peers() {
        many = IVRADlnaMediaObjectPtr();
        server = IVRADlnaDevicePtr();
        any.reset();
        m_minidlna.stop();
    }
    DlnaPeerProcess m_minidlna;
    std::string m_why;
    bool m_ok = false;
};

// ---- The floor of the browse: one SOAP Browse through plain libcurl, read with libxml2 ----

size_t keep(char* data, size_t size, size_t count, void* out) {
    // libcurl may hand over one answer in several pieces, so each is appended.
    static_cast<std::string*>(out)->append(data, size * count);
    // Any other number than the bytes received would make libcurl abort the transfer.
    return size * count;
}

// Returns an empty string when the transfer fails. An HTTP error status is not such a failure, as
// CURLOPT_FAILONERROR is not set: the body of a SOAP fault comes back like any answer.
std::string soapBrowse(CURL* curl, const std::string& id, unsigned count) {
    std::string body =
        "<?xml version=\"1.0\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
        "s:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"><s:Body><u:Browse "
        "xmlns:u=\"urn:schemas-upnp-org:service:ContentDirectory:1\"><ObjectID>" + id +
        "</ObjectID><BrowseFlag>BrowseDirectChildren</BrowseFlag><Filter>*</Filter><StartingIndex>0</StartingIndex>"
        "<RequestedCount>" + std::to_string(count) + "</RequestedCount><SortCriteria>+dc:title</SortCriteria></u:Browse></s:Body></s:Envelope>";
    std::string answer;
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: text/xml; charset=\"utf-8\"");
    headers = curl_slist_append(headers, "SOAPAction: \"urn:schemas-upnp-org:service:ContentDirectory:1#Browse\"");
    curl_easy_setopt(curl, CURLOPT_URL, "http://127.0.0.1:8200/ctl/ContentDir");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // libcurl keeps the pointer and does not copy the text, so body must live until
    // curl_easy_perform returns. The same holds for the header list, which is freed only after
    // that. Every call sets all of these options anew before it performs.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &keep);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(headers);
    return code == CURLE_OK ? answer : std::string();
}

// Visits node, its following siblings and everything below them, in document order. The name is
// compared without its namespace prefix, so "title" finds dc:title. A null node ends the walk, so
// an empty document or a childless element needs no check.
void eachElement(xmlNode* node, const char* name, const std::function<void(xmlNode*)>& with) {
    for (; node != nullptr; node = node->next) {
        if (node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0) with(node);
        eachElement(node->children, name, with);
    }
}

std::string textOf(xmlNode* node) {
    // The content is a new string that must be freed here, with its entities already decoded:
    // &lt;item&gt; comes out as <item>.
    xmlChar* t = xmlNodeGetContent(node);
    std::string text = t != nullptr ? reinterpret_cast<const char*>(t) : "";
    xmlFree(t);
    return text;
}

// The (id, title) pairs of the containers and items of a Browse answer.
std::vector<std::pair<std::string, std::string>> browsed(const std::string& answer) {
    std::vector<std::pair<std::string, std::string>> objects;
    // An empty answer, as from a failed transfer, does not parse and gives an empty list.
    xmlDocPtr envelope = xmlReadMemory(answer.data(), static_cast<int>(answer.size()), nullptr, nullptr, XML_PARSE_NONET);
    if (envelope == nullptr) return objects;
    std::string didl;
    // The envelope carries the listing as escaped text inside Result, so there are two parses:
    // this one unwraps the text, the next reads it as a document.
    eachElement(xmlDocGetRootElement(envelope), "Result", [&](xmlNode* n) { didl = textOf(n); });
    xmlFreeDoc(envelope);
    xmlDocPtr doc = xmlReadMemory(didl.data(), static_cast<int>(didl.size()), nullptr, nullptr, XML_PARSE_NONET);
    if (doc == nullptr) return objects;
    // One pass for each kind, so all containers come before all items, whatever their order in the
    // answer.
    for (const char* kind : {"container", "item"})
        eachElement(xmlDocGetRootElement(doc), kind, [&](xmlNode* n) {
            xmlChar* id = xmlGetProp(n, reinterpret_cast<const xmlChar*>("id"));
            std::string title;
            // Starts at the children because eachElement also walks siblings: started at n, it
            // would run on into the following items and leave the last one's title.
            eachElement(n->children, "title", [&](xmlNode* t) { title = textOf(t); });
            objects.emplace_back(id != nullptr ? reinterpret_cast<const char*>(id) : "", title);
            xmlFree(id);
        });
    xmlFreeDoc(doc);
    return objects;
}

// Looks among the first 100 children only. The first of several equal titles wins; no match and a
// failed browse both give an empty string.
std::string idOf(CURL* curl, const std::string& parent, const std::string& title) {
    for (const auto& o : browsed(soapBrowse(curl, parent, 100)))
        if (o.second == title) return o.first;
    return std::string();
}

void BM_StackSyncBrowseOfAThousand(benchmark::State& state) {
    Peers& peers = Peers::instance();
    if (!peers.ok()) {
        state.SkipWithError(peers.why().c_str());
        return;
    }
    size_t got = 0;
    for (auto _ : state) {
        VectorOfIVRADlnaMediaObjectPtr items;
        if (!peers.many->browseDirectorySync(items)) state.SkipWithError("a browse failed");
        got = items.size();
    }
    state.counters["items"] = static_cast<double>(got);
}
// Real time, because the thread spends part of a browse waiting for minidlna, which its CPU time
// would leave out.
BENCHMARK(BM_StackSyncBrowseOfAThousand)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Floor_CurlSoapBrowseOfAThousand(benchmark::State& state) {
    Peers& peers = Peers::instance();
    if (!peers.ok()) {
        state.SkipWithError(peers.why().c_str());
        return;
    }
    CURL* curl = curl_easy_init();
    // Two lookups lead from the root "0" to the folder. They stay outside the loop, so only the
    // browse of the folder and its parsing are timed.
    std::string id = idOf(curl, idOf(curl, "0", "Browse Folders"), "many");
    size_t got = 0;
    for (auto _ : state) got = browsed(soapBrowse(curl, id, 1000)).size();
    curl_easy_cleanup(curl);
    state.counters["items"] = static_cast<double>(got);
    // Failures inside the loop are not reported there: a failed transfer counts as 0 objects and
    // is caught here, for the last iteration.
    if (got != 1000) state.SkipWithError("the SOAP browse did not give 1,000 items");
}
BENCHMARK(BM_Floor_CurlSoapBrowseOfAThousand)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- Timers ----

int countCall(void* data) {
    ++*static_cast<int*>(data);
    return 0;
}

void BM_EventManagerThousandTimers(benchmark::State& state) {
    DlnaEventManager manager(nullptr);
    if (!manager.initialise()) {
        state.SkipWithError("the event manager has no wake socket");
        return;
    }
    int ran = 0;
    for (auto _ : state) {
        ran = 0;
        // Held over adding and running alike, so each iteration pays for one lock and unlock per
        // 1,000 timers.
        manager.progress_lock();
        // All due at once: run in the order they were added.
        for (int i = 0; i < 1000; ++i) {
            dlna_timeval_ delay{0, 0};
            manager.addTimerEvent(&countCall, &ran, &delay);
        }
        // Does not assume that one round runs them all. It spins without sleeping until the
        // callbacks have counted to 1,000, which is why ran is set back to 0 in each iteration.
        while (ran < 1000) {
            manager.collectDue();
            manager.runReadyEntries();
        }
        manager.progress_unlock();
    }
    state.counters["timers"] = ran;
}
BENCHMARK(BM_EventManagerThousandTimers)->Unit(benchmark::kMicrosecond);

void BM_Floor_MultimapOfThousandDueTimes(benchmark::State& state) {
    int ran = 0;
    for (auto _ : state) {
        ran = 0;
        std::multimap<std::chrono::steady_clock::time_point, std::pair<int (*)(void*), void*>> due;
        auto now = std::chrono::steady_clock::now();
        // All 1,000 entries share one key, which a std::map would reduce to a single entry. A
        // multimap keeps equal keys in the order they were inserted, so they run in that order.
        for (int i = 0; i < 1000; ++i) due.emplace(now, std::make_pair(&countCall, &ran));
        while (!due.empty()) {
            // The steady clock never goes back, so this time is at or after the shared due time
            // and the inner loop empties the map in one pass.
            auto at = std::chrono::steady_clock::now();
            while (!due.empty() && due.begin()->first <= at) {
                // Copied out first, since erasing the entry ends the life of what begin() refers
                // to.
                auto entry = due.begin()->second;
                due.erase(due.begin());
                entry.first(entry.second);
            }
        }
    }
    state.counters["timers"] = ran;
}
BENCHMARK(BM_Floor_MultimapOfThousandDueTimes)->Unit(benchmark::kMicrosecond);

// ---- A device report ----

void BM_DeviceReportToDeviceDetected(benchmark::State& state) {
    Peers& peers = Peers::instance();
    if (!peers.ok()) {
        state.SkipWithError(peers.why().c_str());
        return;
    }
    AccessDlnaStack& stack = static_cast<AccessDlnaStack&>(*peers.any);
    // The kit's handle of minidlna as the stack lists it now (each report makes a new device).
    void* handle = nullptr;
    {
        // The block lets go of the device pointers before the timed loop; only the raw handle goes
        // on.
        VectorOfIVRADlnaDevicePtr servers;
        stack.getMediaServers(servers);
        IVRADlnaDevicePtr server = named(servers, "QuoltBenchMinidlna");
        if (!server.isNull()) handle = static_cast<AccessDlnaDevice*>(server.get())->getAccessHandle();
    }
    if (handle == nullptr) {
        state.SkipWithError("minidlna is not listed");
        return;
    }
    // The listener is shared through Peers and has already counted the detections of the start and
    // of earlier runs, so only the difference belongs to this run.
    int before = peers.listener.detected.load();
    for (auto _ : state) {
        // Taken inside the loop, so the cost of the lock is part of each measured report.
        DlnaProgressLock lock(stack.getProgress());
        stack.dmpEventHandler(stack.kitPlayer(), DLNA_DMP_DEVICE_GONE, handle);
        stack.dmpEventHandler(stack.kitPlayer(), DLNA_DMP_DEVICES_AVAILABLE, nullptr);
    }
    // Divided by the iterations: 5,000 detections in 5,000 iterations show as 1, and a lower
    // figure means that some reports reached no listener.
    state.counters["detected"] = benchmark::Counter(peers.listener.detected.load() - before, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DeviceReportToDeviceDetected)->Unit(benchmark::kMicrosecond);

void BM_Floor_PublisherDeviceDetected(benchmark::State& state) {
    // A publisher and listener of its own: the count starts afresh, and this floor runs even where
    // the peers cannot be made.
    DlnaPublisher publisher;
    AnsweringListener listener;
    publisher.registerListener(&listener);
    for (auto _ : state) publisher.dlnaDeviceDetected();
    state.counters["detected"] = benchmark::Counter(listener.detected.load(), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Floor_PublisherDeviceDetected);

}  // namespace
