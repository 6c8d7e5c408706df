// The recording stack of the DVR benchmarks over the simulated fixed disk (bench/DvrBenchDrive.h):
// the DVR module's controller, its recordings manager and the control API's DVR interface, with
// one service ("Quolt One") to record; made once per benchmark program.
#ifndef BENCH_DVRBENCHSTACK_H
#define BENCH_DVRBENCHSTACK_H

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

#include <memory>

namespace dvrbench {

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

}  // namespace dvrbench

#endif
