// A tuner of the PC board for the SI acquisition tests, driven through the tuner porting layer.
#ifndef TESTS_SLX_SIMULATEDTUNER_H
#define TESTS_SLX_SIMULATEDTUNER_H

#include "platform/frontends/Headend.h"
#include "slx/acquisition/AnyTuner.h"
#include "slx/acquisition/AnyTunerObserver.h"
#include "tests/porting/tuners/TunerTestSupport.h"

#include <algorithm>
#include <vector>

// A tuner of the PC board driven through the tuner porting layer, telling its observers what
// service selection's tuner would: a tune starts, then locks or fails.
class SimulatedTuner : public AnyTuner {
public:
    explicit SimulatedTuner(unsigned index) : m_index(index), m_handle(nullptr) {}

    bool open() {
        ZAZ_TunerId id = {0, ZAZ_NETWORK_TERRESTRIAL, m_index};
        if (!ZAZ_TunerInit(&id)) return false;
        TunerOpenParams params = openRequest(m_index);
        m_handle = ZAZ_TunerOpen(&params);
        return m_handle != nullptr;
    }

    void attach(AnyTunerObserver& observer) override { m_observers.push_back(&observer); }
    void detach(AnyTunerObserver& observer) override {
        m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), &observer), m_observers.end());
    }
    unsigned tunerId() const override { return m_index; }
    void currentTransportStreamAddress(TransportStreamAddress& address) const override { address = m_current; }
    bool getSignalInfo(const TransportStreamAddress&, ZAZ_SignalParams&, ZAZ_TuneToParams&) const override { return false; }

    // Tunes to the multiplex; true when it locked.
    bool tune(const Multiplex& mux) {
        // The UK plan's channel of the frequency: 474000 kHz is channel 21.
        TransportStreamAddress address(static_cast<int>((mux.frequencyKHz - 306000) / 8000));
        address.setFrequency(mux.frequencyKHz);
        m_current = address;
        for (AnyTunerObserver* o : m_observers) o->tuneStarted(address, *this);
        bool t2 = mux.system == DeliverySystem::T2;
        ZAZ_TuneToParams params = tuneRequest(mux.frequencyKHz, ZAZ_BANDWIDTH_8MHZ, t2 ? 1 : 0, 0, t2 ? mux.plpIds[0] : 0);
        bool locked = ZAZ_TuneTo(m_handle, &params);
        VectorRazidud_uint8 plps;
        for (AnyTunerObserver* o : m_observers) {
            if (locked) {
                o->lockSucceeded(address, plps, *this);
            } else {
                o->lockFailed(address, *this);
            }
        }
        return locked;
    }

private:
    unsigned m_index;
    ZAZ_TunerHandle m_handle;
    TransportStreamAddress m_current;
    std::vector<AnyTunerObserver*> m_observers;
};

#endif
