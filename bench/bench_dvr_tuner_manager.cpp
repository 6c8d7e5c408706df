// The recording build's tuner manager: a channel change through TunerManager's
// selectServiceForDisplay (the request queued, the tuner chosen on the multiplexes, the service
// pre-authorised and asked for, and the service status that completes it) beside the plain
// receiver's STBTunerManager doing the same change (selected at once, the status recorded), in
// the same run. Both over the same application service list of a scanned test broadcast; the
// middleware's answers are the status messages the benchmark hands in, so the figures are the
// managers' own work.
#include "app/TunerManager.h"
#include "app/servicelistviews/AppTuner.h"
#include "app/servicelistviews/STBTunerManager.h"
#include "tests/app/servicelistviews/DvrTunerFakes.h"
#include "tests/app/servicelistviews/ServiceListViewsTestBox.h"
#include "ui_framework_src/UIServiceStatusMessage.h"
#include "utilities/os/zidad_debug.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace servicelistviewstest;

// The scanned broadcast, made once for the run.
struct World {
    World() {
        ZIDAD_DebugDisable();
        if (!store.started()) return;
        box.reset(new ScannedBox(store));
        if (!box->made) return;
        box->scanAll();
        for (const char* name : {"BBC ONE", "HD One", "Radio 4"}) control.channels[handle(name)] = 1;
        for (const char* name : {"Radio X", "Text Data", "Pay TV"}) control.channels[handle(name)] = 2;
        ready = box->services.size() == 6;
    }
    int handle(const char* name) { return box->services.handle(box->indexOf(name)); }

    storagetest::DataStore store;
    std::unique_ptr<ScannedBox> box;
    DvrEvents log;
    DvrFakeApp app{log};
    DvrFakeControl control{log};
    SelectedHandles selection;
    FakeViewPreferences preferences;
    bool ready = false;
};

World& world() {
    static World w;
    return w;
}

// Alternates between a service of each multiplex: each iteration is one change and its status.
void changeChannels(benchmark::State& state, AnyTunerManager& manager) {
    World& w = world();
    manager.getTuner()->initialiseViews();
    manager.initialise(w.box->indexOf("BBC ONE"), -1);
    ServiceListView* all = manager.getTuner()->getAllServicesView();
    const int services[] = {w.box->indexOf("Radio 4"), w.box->indexOf("Radio X")};
    int next = 0;
    for (auto _ : state) {
        const int service = services[next];
        next ^= 1;
        if (!manager.selectServiceForDisplay(all->getViewIndex(service), true, false, all, nullptr)) {
            state.SkipWithError("the change was refused");
            return;
        }
        manager.onServiceStatus(UIServiceStatusMessage(w.box->services.handle(service), 0, DECODER_SET_MAIN, 1));
        w.selection.selected.clear();
        w.log.events.clear();
    }
    if (manager.isBusy()) state.SkipWithError("a change was left waiting");
}

void BM_PlainTunerManagerChannelChange(benchmark::State& state) {
    World& w = world();
    if (!w.ready) return state.SkipWithError("no scanned broadcast");
    STBTunerManager manager(w.app, w.box->services, w.preferences, w.selection, 1);
    changeChannels(state, manager);
}
BENCHMARK(BM_PlainTunerManagerChannelChange);

void BM_DvrTunerManagerChannelChange(benchmark::State& state) {
    World& w = world();
    if (!w.ready) return state.SkipWithError("no scanned broadcast");
    TunerManager manager(w.app, w.box->services, w.preferences, w.selection, w.control, 1);
    changeChannels(state, manager);
}
BENCHMARK(BM_DvrTunerManagerChannelChange);

}  // namespace
