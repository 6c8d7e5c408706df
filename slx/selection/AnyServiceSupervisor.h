// AnyServiceSupervisor: the operations of a tuner's service supervisor that the selection front
// calls. The requests (activate, deactivate, changeDecoders, restartCurrent) only post a message
// to the supervisor's queue, waiting for room in it but not for the handling, and answer whether
// it was queued. The supervisor's thread reads the front's records through AnyServiceSelector.
#ifndef SLX_ANYSERVICESUPERVISOR_H
#define SLX_ANYSERVICESUPERVISOR_H

#include "slx/core/CountryIF.h"
#include "slx/core/DecoderSet.h"

class AnyServiceInfoUpdateListener;
class AnyServiceNetworkTypeListener;
class AnyServiceStatusObserver;
class AudioIF;
class ServiceDeselectionParameters;
class ServiceSelectionParameters;
class SystemTimeClockIF;

class AnyServiceSupervisor {
public:
    // Deleting a supervisor ends its thread.
    virtual ~AnyServiceSupervisor() {}
    // Starts the supervisor's thread; false on any failure.
    virtual bool initialise() = 0;

    // Status observers (at most 16; an observer already there is not added twice).
    virtual void attach(AnyServiceStatusObserver& observer) = 0;
    virtual void detach(AnyServiceStatusObserver& observer) = 0;
    // The listeners of the supervisor's network-type and service-information publishers.
    virtual void registerNetworkTypeListener(AnyServiceNetworkTypeListener& listener) = 0;
    virtual void deregisterNetworkTypeListener(AnyServiceNetworkTypeListener& listener) = 0;
    virtual void registerServiceInfoListener(AnyServiceInfoUpdateListener& listener) = 0;
    virtual void deregisterServiceInfoListener(AnyServiceInfoUpdateListener& listener) = 0;

    virtual bool activate(const ServiceSelectionParameters& parameters, AudioIF* audio, SystemTimeClockIF* clock,
                          DecoderSet decoderSet) = 0;
    virtual bool deactivate(const ServiceDeselectionParameters& parameters) = 0;
    virtual bool changeDecoders(AudioIF* audio, SystemTimeClockIF* clock, DecoderSet decoderSet, bool disableOutput) = 0;
    virtual bool restartCurrent(bool fullRestart) = 0;
    virtual void setCountry(CountryCode country) = 0;
    virtual bool canDecryptActual() const = 0;
    virtual bool isQuietTune() const = 0;
    // Whether the PID carries a component the supervisor presents (then no other filter may take
    // it).
    virtual bool isPidInUse(int pid) const {
        (void)pid;
        return false;
    }
};

#endif
