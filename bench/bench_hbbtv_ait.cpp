// An AIT from the section filter to the start of its application: the UK capture's AIT section
// handed over as the filter hands it to the AIT hub, assembled there and reported to a client,
// which passes it, as the browser core does, to the HbbTV add-on on the engine's thread, until
// the add-on reports application 0x0065 created in the engine's window. Beside it, the floor: the
// hub's own section step alone (the section viewed, checked and inserted into a new sub-table
// that is then complete). Each iteration brings a new AIT version; the application is ended
// between iterations outside the timing. All engine calls run on the benchmark's thread.
#include "ait_hub/AitHub.h"
#include "bench/QuietOutput.h"
#include "platform/browser/engine/DavedEngine.h"
#include "platform/browser/hbbtv/DavedHbbTv.h"
#include "tests/ait_hub/FakeAitBroadcast.h"
#include "tests/support/SectionReassembler.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

typedef std::vector<unsigned char> Bytes;

// The capture's AIT section (version 1) with the version given.
Bytes captureAit(unsigned version) {
    static Bytes section;
    if (section.empty()) {
        for (const testsupport::TsSection& s :
             testsupport::sectionsOfFixture(std::string(QUOLT_FIXTURES_DIR) + "/streams/uk-dvbt-bbcnews-mheg-hbbtv.ts"))
            if (s.pid == 0x1BBF && !s.bytes.empty() && s.bytes[0] == 0x74) section = s.bytes;
    }
    Bytes copy = section;
    if (copy.size() > 5) copy[5] = uint8_t((copy[5] & 0xC1) | ((version & 0x1F) << 1));
    return copy;
}

void SectionStepAlone(benchmark::State& state) {
    Bytes section = captureAit(1);
    if (section.empty()) {
        state.SkipWithError("no AIT in the capture");
        return;
    }
    for (auto _ : state) {
        AitSection view(0x1BBF, section.data(), SectionManager::kBufferSize);
        AitSubtable table(ait::SubtableAddress(0x1BBF, 0x74, 1));
        bool complete = AitSubtable::isValidSection(view) && view.applicationType() == 0x0010 && table.insert(view) &&
                        table.isComplete();
        benchmark::DoNotOptimize(complete);
    }
}

// The browser core's part: the reported sub-table's sections, queued for the engine's thread.
class Relay : public AnyAitClient {
public:
    void aitUpdated(const CountedPointerOfAitSubtable& table, bool complete) override {
        if (!complete || table.isNull()) return;
        std::lock_guard<std::mutex> hold(lock);
        for (CountedPointerOfAitSection s = table->findFirstValidSection(); !s.isNull(); s = table->nextSection(s->sectionNo()))
            queued.push_back(Bytes(s->body(), s->body() + s->length()));
        changed.notify_all();
    }
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Bytes> queued;
};

int g_created = 0;
GOGI_DavedWindow* g_window = nullptr;

int onAddOn(int kind, void* record) {
    uintptr_t* words = static_cast<uintptr_t*>(record);
    if (kind == DAVED_HBBTV_NOTE_APP_CREATED) ++g_created;
    if (kind == DAVED_HBBTV_NOTE_WINDOW_REQUEST) {
        *reinterpret_cast<GOGI_DavedWindow**>(words[0]) = g_window;
        words[1] = 1;
    }
    return 0;
}

int onEvent(GOGI_Daved* engine, GOGI_DavedWindow* window, GOGI_DAVED_EVENT event, GOGI_EventData* data) {
    int result = 0;
    return daved_hbbtv_handle_notification(engine, window, event, data, &result) ? result : 0;
}

void sendAit(const Bytes& section) {
    uintptr_t* record = static_cast<uintptr_t*>(std::calloc(DAVED_HBBTV_RECORD_WORDS, sizeof(uintptr_t)));
    void* copy = std::malloc(section.size());
    std::memcpy(copy, section.data(), section.size());
    record[0] = reinterpret_cast<uintptr_t>(copy);
    uint16_t ids[3] = {0x233A, 0x1044, 0x1100};
    std::memcpy(reinterpret_cast<unsigned char*>(record) + DAVED_HBBTV_AIT_IDS, ids, sizeof ids);
    record[3] = 1;
    record[4] = 1;
    daved_hbbtv_send_event(DAVED_HBBTV_EVT_AIT, record);
}

void AitFromFilterToApplicationStart(benchmark::State& state) {
    QuietOutput quiet;  // the engine's trace lines
    std::vector<uint32_t> plane(size_t(1280) * 720, 0);
    GOGI_Screen* screen = nullptr;
    GOGI_Daved* engine = nullptr;
    if (gogi_init(nullptr) != 0 || gogi_new_screen(1280, 720, 1280 * 4, 100, plane.data(), nullptr, &screen) != 0 ||
        op_create_daved(&engine, onEvent, nullptr, nullptr) != 0 || daved_hbbtv_init(engine) != 0) {
        state.SkipWithError("no engine");
        return;
    }
    daved_hbbtv_add_notification_listener(onAddOn);
    op_run_slice(engine);
    op_create_window(engine, &g_window, nullptr, screen);
    op_set_window_rect(g_window, 0, 0, 1280, 720);
    aittest::FakeBroadcast broadcast;
    Relay relay;
    {
        AitHub hub(broadcast);
        hub.initialise();
        hub.registerForUpdates(relay);
        AitChannelChangeCallback(1, 0, ait::kServiceRunning, &hub);
        while (!broadcast.registered()) op_run_slice(engine);
        Bytes pmt = aittest::pmtWithAit(4352, 0x1BBF);
        PMTChangedCallback(4352, pmt.data(), unsigned(pmt.size()), 0, &hub);
        while (broadcast.openPid() != 0x1BBF) op_run_slice(engine);
        unsigned version = 1;
        for (auto _ : state) {
            int before = g_created;
            Bytes section = captureAit(version++);
            while (!broadcast.deliver(0x1BBF, section)) {
            }
            std::vector<Bytes> sections;
            {
                std::unique_lock<std::mutex> hold(relay.lock);
                relay.changed.wait(hold, [&] { return !relay.queued.empty(); });
                sections.swap(relay.queued);
            }
            for (const Bytes& s : sections) sendAit(s);
            if (g_created != before + 1) {
                state.SkipWithError("the application did not start");
                break;
            }
            state.PauseTiming();
            daved_hbbtv_send_event(DAVED_HBBTV_EVT_TERMINATE_APPLICATION, nullptr);
            for (int i = 0; i < 10 && op_run_slice(engine) == 0; ++i) {
            }
            state.ResumeTiming();
        }
        hub.deregisterFromUpdates(relay);
    }
    daved_hbbtv_shutdown();
    op_close_window(engine, g_window);
    op_terminate_daved(engine);
    gogi_shutdown();
}

}  // namespace

BENCHMARK(AitFromFilterToApplicationStart)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(SectionStepAlone)->Unit(benchmark::kMicrosecond);
