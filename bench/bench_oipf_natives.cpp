// A page's synchronous native call: the channel list's size read 100 times from a page ("oipf.channels",
// the page call behind a video/broadcast object's getChannelConfig().channelList, answered by
// native_ChannelConfigGetChannelList and native_ChannelInitialize over 12 channels of the HBB_DVB
// channel functions), beside the floor: 100 empty page calls of the same page answered at once by
// the engine's page call handler. Each round runs in the page on a script the benchmark sends, and
// ends when the page's title says so; every engine call runs on the benchmark's thread, as on the
// command thread.
#include "bench/QuietOutput.h"
#include "hbb_src/HbbDvbGlobals.h"
#include "platform/browser/engine/DavedEngine.h"
#include "platform/browser/media/OipfNatives.h"
#include "platform/browser/media/OipfObjects.h"
#include "tests/hbb_src/FakeHbbObjects.h"
#include "tests/platform/browser/EngineThread.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

extern "C" int native_ChannelConfigGetChannelList(int* count, void*** channels);

namespace {

const int W = 1280, H = 720;
const int kChannels = 12;

// Round 1 reads the channel list's size 100 times, round 2 makes 100 empty calls; the title then
// counts the rounds done and sums what was read (12 a read, 0 an empty call).
const char* const kPage = R"(<!DOCTYPE html><html><body><script>
var n = 0;
function round(kind) {
  var sum = 0;
  for (var i = 0; i < 100; ++i) {
    if (kind === 1) sum += JSON.parse(quoltBridge.call('oipf.channels', '')).length;
    else sum += quoltBridge.call('bench.empty', '').length;
  }
  document.title = 'done ' + (++n) + ' ' + sum;
}
document.title = 'ready';
</script></body></html>)";

// The receiver's channel list as the HBB_DVB channel functions give it: 12 services.
class Channels : public hbbfake::FakeBroadcastClient {
public:
    Channels() {
        for (int i = 0; i < kChannels; ++i) channels[100 + i] = Channel{0x233a, 0x4002, 0x1301 + i};
    }
    int getChannelIdByIndex(int index) override { return index >= 0 && index < kChannels ? 100 + index : -1; }
    bool getChannelInfoById(int channelId, HBB_DVB_Channel* channel) override {
        if (!FakeBroadcastClient::getChannelInfoById(channelId, channel)) return false;
        std::snprintf(channel->ccid, sizeof channel->ccid, "ccid:%d", channelId);
        std::snprintf(channel->name, sizeof channel->name, "Channel %d", channelId - 99);
        return true;
    }
};

struct Bench {
    std::vector<uint32_t> plane = std::vector<uint32_t>(size_t(W) * H, 0);
    GOGI_Daved* engine = nullptr;
    GOGI_Screen* screen = nullptr;
    GOGI_DavedWindow* window = nullptr;
    std::string title;
    std::string root;
    Channels channels;
    bool shown = false;
};
Bench* g_bench = nullptr;

int onEvent(GOGI_Daved*, GOGI_DavedWindow*, GOGI_DAVED_EVENT event, GOGI_EventData* data) {
    if (event == GOGI_DAVED_EVT_TITLE_CHANGED && data) g_bench->title = reinterpret_cast<const char*>(data->word[0]);
    return 0;
}

// The floor's handler: "bench.empty" answers an empty text.
int onPageCall(GOGI_DavedWindow*, const char* name, const char*, char* answer, int size) {
    if (std::strcmp(name, "bench.empty") != 0 || size < 1) return -1;
    answer[0] = '\0';
    return 0;
}

bool runUntil(const std::function<bool()>& done) { return ::runUntil(g_bench->engine, g_bench->screen, done, eagerPause); }

// The engine with the OIPF page objects, one window showing the page; made once for the program.
Bench* bench() {
    if (g_bench) return g_bench;
    g_bench = new Bench;
    char pattern[] = "/tmp/bench_oipf_natives.XXXXXX";
    if (!mkdtemp(pattern)) return g_bench;
    g_bench->root = pattern;
    setenv("DAVED_HOME", g_bench->root.c_str(), 1);
    std::ofstream(g_bench->root + "/natives.html") << kPage;
    std::atexit([] {
        if (system(("rm -rf '" + g_bench->root + "'").c_str()) != 0) std::fprintf(stderr, "%s is left\n", g_bench->root.c_str());
    });
    hbb::InitialiseChannelInfo(&g_bench->channels);
    gogi_init(nullptr);
    gogi_new_screen(W, H, W * 4, 100, g_bench->plane.data(), nullptr, &g_bench->screen);
    op_create_daved(&g_bench->engine, onEvent, nullptr, nullptr);
    op_set_page_call_handler(g_bench->engine, onPageCall);
    daved_oipf_init(g_bench->engine);
    op_run_slice(g_bench->engine);
    op_create_window(g_bench->engine, &g_bench->window, nullptr, g_bench->screen);
    op_set_window_rect(g_bench->window, 0, 0, W, H);
    op_show_window(g_bench->window);
    op_open_url(g_bench->window, ("file://" + g_bench->root + "/natives.html").c_str());
    g_bench->shown = runUntil([] { return g_bench->title == "ready"; });
    return g_bench;
}

// Each iteration: one round of 100 calls of the kind, until the title says it is done and what
// the calls read.
void rounds(benchmark::State& state, int kind, int perCall) {
    QuietOutput quiet;  // the engine's trace lines
    Bench* b = bench();
    int count = 0;
    void** list = nullptr;
    if (native_ChannelConfigGetChannelList(&count, &list) != 0 || count != kChannels) {
        state.SkipWithError("the natives do not list the channels");
        return;
    }
    std::free(list);
    if (!b->shown) {
        state.SkipWithError("the page did not load");
        return;
    }
    int done = std::atoi(b->title.c_str() + (b->title.rfind("done ", 0) == 0 ? 5 : b->title.size()));
    const std::string script = "round(" + std::to_string(kind) + ")";
    for (auto _ : state) {
        const std::string expected = "done " + std::to_string(++done) + " " + std::to_string(100 * perCall);
        op_execute_atvef_javascript(b->window, script.c_str());
        if (!runUntil([&] { return b->title == expected; })) {
            state.SkipWithError(("the page answered " + b->title + ", not " + expected).c_str());
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * 100);
}

// 100 reads of the channel list's size through the natives.
void ChannelListSizeFromThePage(benchmark::State& state) { rounds(state, 1, kChannels); }

// The floor: 100 empty page calls.
void EmptyPageCallFromThePage(benchmark::State& state) { rounds(state, 2, 0); }

}  // namespace

BENCHMARK(ChannelListSizeFromThePage)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(EmptyPageCallFromThePage)->Unit(benchmark::kMillisecond)->Iterations(30);
