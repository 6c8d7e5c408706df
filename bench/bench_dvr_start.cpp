// A recording's start through the control API: from IVRADvrInterface::startRecording to the DVR
// message of record event 0 on the control task's queue (the index entry and its backup written
// and flushed, the DVR module's record started on the chip and its started event passed through
// the recording monitor), beside the DVR module's own record start to its started event in the
// same run, on the simulated fixed disk. Each recording is stopped and erased outside the timing.
// Figure: starts per second.
#include "bench/DvrBenchDrive.h"
#include "dvr/DvrDriveConfiguration.h"
#include "dvr/DvrInfFileAdmin.h"
#include "dvr/DvrMessage.h"
#include "dvr/DvrStreamTypes.h"
#include "dvr/IVRADvrInterface.h"
#include "dvr/KalvixerDvrIF.h"
#include "porting/media/dorevo.h"
#include "porting/media/dorevo_private.h"
#include "slx/servicelist/CommonServiceList.h"
#include "tests/dvr/DvrControllerDoubles.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

class Streams : public AnyDvrStreamProvider {
public:
    bool getDvrStreams(int, int, VectorOfDvrStream& out) const override {
        out.clear();
        for (auto type : {DvrStreamTypes::PCR, DvrStreamTypes::MPEG2_VIDEO, DvrStreamTypes::MPEG_AUDIO}) {
            DvrStream s;
            s.type = type;
            s.pid = type == DvrStreamTypes::MPEG_AUDIO ? 0x112 : 0x111;
            out.push_back(s);
        }
        return true;
    }
};

// The recording stack over the DVR module on the drive, made once.
class Stack {
public:
    Stack() : services(0x9000) {
        // The recording key is made from the MAC address, which the PC's interfaces may not give.
        dorevo_set_mac_text("02:00:5e:10:20:30");
        if (!drive.ready() || !av.initialise() || !control.initialise(64) || !services.initialise(10)) return;
        CountedPointerOfSolvaneServices found(new ArrayOfService);
        found->push_back(::Service(quolt::String("Quolt One"), quolt::String("Quolt"), 0x41, -1, -1, 0, -1, 1, 1, 0, 256, 0, 0, 1,
                                   NETWORK_TERRESTRIAL, 7));
        services.foundServices(0, TransportStreamAddress(33), found, UString("N"));
        handle = (*found)[0].handle();
        manager.reset(new DvrRecordingsManager(adapter, admin));
        controller.reset(new DvrController(av.audio, av.clock, nullptr, services, control, av.video, *manager));
        api.reset(new IVRADvrInterface(controller.get(), &streams, task, false));
        if (!controller->initialise()) return;
        for (int i = 0; i < 6000 && !controller->isAvailable(); ++i) ZIDAD_Sleep(10);
        ready = api->getDvrModuleStatus() == 0;
    }
    // The next DVR message of the given reason; false when none comes.
    bool waitFor(DvrStatus reason) {
        for (;;) {
            AnyMessage* m = control.receive(30000);
            if (m == nullptr) return false;
            bool found = m->type() == DvrMessage::TYPE && static_cast<DvrMessage*>(m)->reason() == reason;
            delete m;
            if (found) return true;
        }
    }
    IVRAReminder event() const {
        IVRAReminder r(handle, task.now, DateTime(task.now.cTime32() + 1800), IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, Guidance());
        r.m_eventName = UString("Old Houses");
        return r;
    }

    DvrBenchDrive drive;
    dvrdoubles::AvPath av;
    dvrdoubles::ControlTask task;
    CommonServiceList services;
    MessageQueue control;
    Streams streams;
    KalvixerDvrIF adapter;
    DvrInfFileAdmin admin;
    std::unique_ptr<DvrRecordingsManager> manager;
    std::unique_ptr<DvrController> controller;
    std::unique_ptr<IVRADvrInterface> api;
    int handle = 0;
    bool ready = false;
};

Stack& stack() {
    static Stack s;
    return s;
}

void BM_StartRecordingToRecordEventZero(benchmark::State& state) {
    Stack& s = stack();
    if (!s.ready) return state.SkipWithError("the recording drive did not come up");
    for (auto _ : state) {
        if (s.api->startRecording(s.event(), 0, 0, DVR_RECORDING_ORDINARY, true, 0) != DVR_RECORDING_STARTED) {
            return state.SkipWithError("the recording did not start");
        }
        if (!s.waitFor(DVR_RECORDING_STARTED)) return state.SkipWithError("no record event 0");
        state.PauseTiming();
        int id = 0;
        bool stopped = s.api->getRecordingId(0, id) && s.api->stopRecording(id) && s.waitFor(DVR_RECORDING_ENDED) && s.api->eraseRecording(id);
        state.ResumeTiming();
        if (!stopped) return state.SkipWithError("the recording did not stop and go");
    }
    state.SetItemsProcessed(state.iterations());
}

// The module's started event, handed from its thread.
struct Started {
    std::mutex mutex;
    std::condition_variable changed;
    int count = 0;
    static void callback(void*, int event, void* userData, int) {
        if (event != DOREVO_RECORD_STARTED) return;
        Started* self = static_cast<Started*>(userData);
        std::lock_guard<std::mutex> lock(self->mutex);
        ++self->count;
        self->changed.notify_all();
    }
};

void BM_ModuleRecordStartToStartedEvent(benchmark::State& state) {
    Stack& s = stack();
    if (!s.ready) return state.SkipWithError("the recording drive did not come up");
    Started started;
    DOREVO_RecordParams params = {};
    params.entries[params.count++] = DOREVO_StreamEntry{DOREVO_STREAM_MPEG2_VIDEO, 0x111};
    params.entries[params.count++] = DOREVO_StreamEntry{DOREVO_STREAM_MPEG_AUDIO, 0x112};
    params.entries[params.count++] = DOREVO_StreamEntry{DOREVO_STREAM_PCR, 0x111};
    DOREVO_RecordingDescriptor descriptor = {};
    std::snprintf(descriptor.name, sizeof descriptor.name, "bench");
    int expected = 0;
    for (auto _ : state) {
        DOREVO_RecordingHandle h = DOREVO_RecordStart(descriptor, 0, &params, Started::callback, &started, 0, 1);
        if (h == nullptr) return state.SkipWithError("the module did not start the record");
        ++expected;
        {
            std::unique_lock<std::mutex> lock(started.mutex);
            if (!started.changed.wait_for(lock, std::chrono::seconds(30), [&] { return started.count == expected; })) {
                return state.SkipWithError("no started event");
            }
        }
        state.PauseTiming();
        DOREVO_RecordStop(h);
        for (int i = 0; i < 3000 && !DOREVO_DeleteRecording(descriptor); ++i) ZIDAD_Sleep(10);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_StartRecordingToRecordEventZero)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ModuleRecordStartToStartedEvent)->Unit(benchmark::kMillisecond)->UseRealTime();
