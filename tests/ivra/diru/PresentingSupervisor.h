// A service supervisor that only presents one PID (the capture's video, 0x1F5 by default), for the
// DSM-CC host's filter refusal; everything else it is asked succeeds and does nothing.
#ifndef TESTS_IVRA_DIRU_PRESENTINGSUPERVISOR_H
#define TESTS_IVRA_DIRU_PRESENTINGSUPERVISOR_H

#include "slx/selection/AnyServiceSupervisor.h"

namespace diruhostfake {

class PresentingSupervisor : public AnyServiceSupervisor {
public:
    explicit PresentingSupervisor(int presented = 0x1F5) : m_presented(presented) {}
    bool initialise() override { return true; }
    void attach(AnyServiceStatusObserver&) override {}
    void detach(AnyServiceStatusObserver&) override {}
    void registerNetworkTypeListener(AnyServiceNetworkTypeListener&) override {}
    void deregisterNetworkTypeListener(AnyServiceNetworkTypeListener&) override {}
    void registerServiceInfoListener(AnyServiceInfoUpdateListener&) override {}
    void deregisterServiceInfoListener(AnyServiceInfoUpdateListener&) override {}
    bool activate(const ServiceSelectionParameters&, AudioIF*, SystemTimeClockIF*, DecoderSet) override { return true; }
    bool deactivate(const ServiceDeselectionParameters&) override { return true; }
    bool changeDecoders(AudioIF*, SystemTimeClockIF*, DecoderSet, bool) override { return true; }
    bool restartCurrent(bool) override { return true; }
    void setCountry(CountryCode) override {}
    bool canDecryptActual() const override { return true; }
    bool isQuietTune() const override { return false; }
    bool isPidInUse(int pid) const override { return pid == m_presented; }

private:
    int m_presented;
};

}  // namespace diruhostfake

#endif
