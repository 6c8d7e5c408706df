// The browser engine over WPE WebKit: one gogi_update_screen of a full 1280 x 720 page (every row
// of the plane changed, so the whole frame is composed, compared and copied) beside a memcpy of
// the same frame, the floor; and a page load from python's http.server on 127.0.0.1 until the
// engine reports loading finished, beside libcurl fetching the same file; and a plug-in property
// read from a page (the test plug-in's getter, through the page bridge's plug-in host) beside a
// "native_" page call of the same page answered by the engine's page call handler, each 100 times
// per key the page gets, until the page's title says it is done. All engine calls run on the
// benchmark's thread, as on the command thread.
#include "bench/QuietOutput.h"
#include "platform/browser/engine/DavedEngine.h"
#include "tests/platform/browser/EngineThread.h"
#include "tests/support/PageServer.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

const int W = 1280, H = 720;

// A page that covers the whole plane, opaque, with a box on it.
const char* const kFullPage = R"(<!DOCTYPE html><html><head><style>
html, body { margin: 0; width: 1280px; height: 720px; background: linear-gradient(90deg, #204080, #80c040); }
#box { position: absolute; left: 100px; top: 100px; width: 300px; height: 200px; background: #ff0000; }
</style></head><body><div id="box"></div></body></html>)";

// A file: page with the test plug-in's object: red reads its "count" 100 times, green makes 100
// "native_count" page calls; then the title counts the keys done.
const char* const kPluginPage = R"(<!DOCTYPE html><html><body><object id="p" type="application/x-quolt-test"></object><script>
var p = document.getElementById('p'), n = 0, sum = 0;
document.addEventListener('keydown', function (e) {
  var i;
  if (e.keyCode === 403) { for (i = 0; i < 100; ++i) sum += p.count; }
  else if (e.keyCode === 404) { for (i = 0; i < 100; ++i) sum += Number(quoltBridge.call('native_count', '')); }
  document.title = 'done ' + (++n);
});
document.title = 'ready';
</script></body></html>)";

struct Bench {
    std::vector<uint32_t> plane = std::vector<uint32_t>(size_t(W) * H, 0);
    GOGI_Daved* engine = nullptr;
    GOGI_Screen* screen = nullptr;
    GOGI_DavedWindow* window = nullptr;
    int finished = 0;
    std::string title;
    std::string root;
    std::string folder;
    std::unique_ptr<testsupport::PageServer> server;
};
Bench* g_bench = nullptr;

int onEvent(GOGI_Daved*, GOGI_DavedWindow*, GOGI_DAVED_EVENT event, GOGI_EventData* data) {
    if (event == GOGI_DAVED_EVT_LOADING_FINISHED) ++g_bench->finished;
    if (event == GOGI_DAVED_EVT_TITLE_CHANGED && data) g_bench->title = reinterpret_cast<const char*>(data->word[0]);
    return 0;
}

// The page calls' handler: "native_count" answers 1.
int onPageCall(GOGI_DavedWindow*, const char* name, const char*, char* answer, int size) {
    if (std::strcmp(name, "native_count") != 0 || size < 2) return -1;
    std::strcpy(answer, "1");
    return 0;
}

bool runUntil(const std::function<bool()>& done) { return ::runUntil(g_bench->engine, g_bench->screen, done, eagerPause); }

// The engine, a full-screen window and the page server, made once for the program.
Bench* bench() {
    if (g_bench) return g_bench;
    g_bench = new Bench;
    char pattern[] = "/tmp/bench_browser_engine.XXXXXX";
    if (!mkdtemp(pattern)) return g_bench;  // no server: the benchmarks say so
    std::string root = pattern;
    g_bench->root = root;
    setenv("DAVED_HOME", root.c_str(), 1);
    // The test plug-in, loaded by the engine at its creation.
    std::string plugins = root + "/daved_dir/plugins";
    if (system(("mkdir -p '" + plugins + "' && cp '" + std::string(QUOLT_TEST_PLUGIN) + "' '" + plugins + "/'").c_str()) == 0)
        setenv("DAVED_DIR", (root + "/daved_dir").c_str(), 1);
    std::ofstream(root + "/plugin.html") << kPluginPage;
    g_bench->folder = root + "/web";
    mkdir(g_bench->folder.c_str(), 0755);
    std::ofstream(g_bench->folder + "/full.html") << kFullPage;
    g_bench->server.reset(new testsupport::PageServer(g_bench->folder));
    // The engine stays to the end; the server and the folder go.
    std::atexit([] {
        g_bench->server.reset();
        if (system(("rm -rf '" + g_bench->root + "'").c_str()) != 0) std::fprintf(stderr, "%s is left\n", g_bench->root.c_str());
    });
    gogi_init(nullptr);
    gogi_new_screen(W, H, W * 4, 100, g_bench->plane.data(), nullptr, &g_bench->screen);
    op_create_daved(&g_bench->engine, onEvent, nullptr, nullptr);
    op_set_page_call_handler(g_bench->engine, onPageCall);
    op_run_slice(g_bench->engine);
    op_create_window(g_bench->engine, &g_bench->window, nullptr, g_bench->screen);
    op_set_window_rect(g_bench->window, 0, 0, W, H);
    op_set_focus(g_bench->window);
    op_show_window(g_bench->window);
    return g_bench;
}

// The page server's port; 0 when it did not start.
int serverPort() { return bench()->server ? bench()->server->port() : 0; }

std::string pageUrl(const std::string& query = "") {
    return "http://127.0.0.1:" + std::to_string(serverPort()) + "/full.html" + query;
}

// The full page on the plane: the box's red and the gradient beside it.
bool fullPageShown() {
    Bench* b = bench();
    if (serverPort() == 0) return false;
    int before = b->finished;
    op_open_url(b->window, pageUrl().c_str());
    return runUntil([&] {
        return b->finished > before && b->plane[size_t(150) * W + 150] == 0xFFFF0000u && (b->plane[size_t(600) * W + 1000] >> 24) == 255;
    });
}

// Every row of the plane changed before each push: the push composes and copies the whole frame.
void UpdateScreenFullFrame(benchmark::State& state) {
    QuietOutput quiet;  // the engine's trace lines
    if (!fullPageShown()) {
        state.SkipWithError("the page did not show");
        return;
    }
    Bench* b = bench();
    for (auto _ : state) {
        state.PauseTiming();
        std::memset(b->plane.data(), 0x01, b->plane.size() * 4);
        state.ResumeTiming();
        gogi_update_screen(b->screen);
    }
    if (b->plane[size_t(150) * W + 150] != 0xFFFF0000u) state.SkipWithError("the push did not restore the page");
    state.SetBytesProcessed(int64_t(state.iterations()) * W * H * 4);
}

// The floor: the same frame copied into the plane.
void MemcpyFullFrame(benchmark::State& state) {
    std::vector<uint32_t> frame(size_t(W) * H, 0xFF336699u);
    std::vector<uint32_t> plane(size_t(W) * H, 0);
    for (auto _ : state) {
        state.PauseTiming();
        std::memset(plane.data(), 0x01, plane.size() * 4);
        state.ResumeTiming();
        std::memcpy(plane.data(), frame.data(), frame.size() * 4);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * W * H * 4);
}

// Each iteration fetches the page at a new address (so nothing comes from a cache) with
// fetch(url), which says whether it came.
template <typename Fetch>
void fetchEachTime(benchmark::State& state, const char* failure, Fetch fetch) {
    QuietOutput quiet;  // the engine's trace lines
    if (serverPort() == 0) {
        state.SkipWithError("the page server did not start");
        return;
    }
    long n = 0;
    for (auto _ : state) {
        if (!fetch(pageUrl("?n=" + std::to_string(++n)))) {
            state.SkipWithError(failure);
            break;
        }
    }
}

// A load of the page until the engine reports loading finished.
void PageLoadToLoadingFinished(benchmark::State& state) {
    fetchEachTime(state, "the page did not load", [](const std::string& url) {
        Bench* b = bench();
        int before = b->finished;
        op_open_url(b->window, url.c_str());
        return runUntil([&] { return b->finished > before; });
    });
}

size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

// The peer: libcurl fetching the same file on a new connection each time.
void CurlOfTheSamePage(benchmark::State& state) {
    fetchEachTime(state, "curl failed", [](const std::string& url) {
        CURL* curl = curl_easy_init();
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
        CURLcode result = curl_easy_perform(curl);
        curl_easy_cleanup(curl);
        return result == CURLE_OK;
    });
}

}  // namespace

// The plug-in page loaded; false when it did not load or its object did not come.
bool pluginPageShown() {
    Bench* b = bench();
    if (b->root.empty()) return false;
    b->title.clear();
    op_open_url(b->window, ("file://" + b->root + "/plugin.html").c_str());
    return runUntil([&] { return b->title == "ready"; });
}

// Each iteration: a key, and the page's 100 reads or calls for it, until the title says done.
void keyRounds(benchmark::State& state, int key) {
    Bench* b = bench();
    if (!pluginPageShown()) {
        state.SkipWithError("the plug-in page did not load");
        return;
    }
    int done = 0;
    for (auto _ : state) {
        std::string expected = "done " + std::to_string(++done);
        gogi_keyboard_evt(0, key, 0);
        gogi_keyboard_evt(1, key, 0);
        if (!runUntil([&] { return b->title == expected; })) {
            state.SkipWithError("the page did not answer the key");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * 100);
}

// 100 reads of the plug-in's "count" from the page: each a getter round trip over the bridge.
void PluginPropertyReadFromThePage(benchmark::State& state) { keyRounds(state, GOGI_KEY_RED); }

// The peer: 100 "native_" page calls of the same page, answered by the page call handler.
void NativeCallFromThePage(benchmark::State& state) { keyRounds(state, GOGI_KEY_GREEN); }

BENCHMARK(UpdateScreenFullFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(MemcpyFullFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(PageLoadToLoadingFinished)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(CurlOfTheSamePage)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(PluginPropertyReadFromThePage)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(NativeCallFromThePage)->Unit(benchmark::kMillisecond)->Iterations(30);
