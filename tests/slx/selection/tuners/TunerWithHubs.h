// TunerWithHubs: tuner 0 of the PC product under its proxy, with its section filter bank and the
// PMT and SDT hubs attached as its observers, for the service supervisor's tests and benchmark.
#ifndef TESTS_SLX_SELECTION_TUNERS_TUNERWITHHUBS_H
#define TESTS_SLX_SELECTION_TUNERS_TUNERWITHHUBS_H

#include "slx/acquisition/FilterBank.h"
#include "slx/acquisition/PMTHub.h"
#include "slx/acquisition/SDTHub.h"
#include "slx/selection/TunerControllerProxy.h"

#include <memory>

class TunerWithHubs {
public:
    // False when the proxy, the bank or a hub does not start.
    bool start(const AnyTunerTraits& traits) {
        tuner.reset(new TunerControllerProxy(0, traits));
        bank.reset(new FilterBank(0));
        pmtHub.reset(new PMTHub(*bank));
        sdtHub.reset(new SDTHub(*bank, nullptr));
        if (!tuner->initialise(nullptr) || !bank->initialise() || !pmtHub->initialise() || !sdtHub->initialise()) return false;
        tuner->attach(*pmtHub);
        tuner->attach(*sdtHub);
        return true;
    }
    ~TunerWithHubs() { stop(); }
    // Detaches the hubs and deletes everything, the tuner first.
    void stop() {
        if (tuner && sdtHub && pmtHub) {
            tuner->detach(*sdtHub);
            tuner->detach(*pmtHub);
        }
        tuner.reset();
        sdtHub.reset();
        pmtHub.reset();
        bank.reset();
    }

    std::unique_ptr<TunerControllerProxy> tuner;
    std::unique_ptr<FilterBank> bank;
    std::unique_ptr<PMTHub> pmtHub;
    std::unique_ptr<SDTHub> sdtHub;
};

#endif
