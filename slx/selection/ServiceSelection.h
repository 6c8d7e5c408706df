// ServiceSelection: the control task's front to service selection. The receiver has one service
// supervisor per tuner; every request is addressed to a tuner number and passed to that tuner's
// supervisor (an out-of-range tuner is ignored, and the queries then answer false or null). It
// also keeps, per tuner, the two records a supervisor works on: the logical service (asked for)
// and the actual service (really played), which the supervisors reach through AnyServiceSelector.
//
// The lock guards only the record arrays. Requests are posted to the supervisors without it: a
// supervisor's thread takes the lock to read its records while the post may wait for room in that
// supervisor's queue.
#ifndef SLX_SERVICESELECTION_H
#define SLX_SERVICESELECTION_H

#include "slx/acquisition/AnyMediaPidRemapper.h"
#include "slx/acquisition/AnyTunerStateClient.h"
#include "slx/selection/AnyServiceSelector.h"
#include "slx/selection/AnyServiceStatusObserver.h"
#include "utilities/ZidadMutex.h"

#include <memory>

class AnyLNBInfoRequestInterface;
class AnyServiceInfoUpdateListener;
class AnyServiceNetworkTypeListener;
class AnyServiceSupervisor;
class AnySetTop;
class AudioIF;
class ServiceDeselectionParameters;
class ServiceList;
class ServiceSelectionParameters;
class SystemTimeClockIF;

class ServiceSelection : public AnyServiceStatusObserver,
                         public AnyServiceSelector,
                         public AnyMediaPidRemapper,
                         public AnyTunerStateClient {
public:
    // Stores the references; no supervisors yet.
    ServiceSelection(AnySetTop& setTop, ServiceList& serviceList, AnyLNBInfoRequestInterface& lnbInfo);
    // Deletes each supervisor in index order (ending its thread), then the arrays.
    ~ServiceSelection() override;

    // Takes ownership of the supervisor array (allocated with new[]) and its supervisors,
    // initialises each in index order and attaches the control task's status observer and
    // service information listener and the time keeper's network-type listener to it. False when
    // the lock or the records cannot be made or a supervisor fails (the rest are not started).
    bool initialise(AnyServiceStatusObserver& statusObserver, AnyServiceInfoUpdateListener& infoListener,
                    AnyServiceNetworkTypeListener& networkTypeListener, unsigned count, AnyServiceSupervisor** supervisors);
    // Detaches what initialise attached, from every supervisor in order.
    void destroy(AnyServiceStatusObserver& statusObserver, AnyServiceInfoUpdateListener& infoListener,
                 AnyServiceNetworkTypeListener& networkTypeListener);

    AnyServiceSupervisor* getServiceSupervisor(unsigned tuner) const;
    unsigned supervisorCount() const { return m_count; }
    bool activate(unsigned tuner, const ServiceSelectionParameters& parameters, AudioIF* audio, SystemTimeClockIF* clock,
                  DecoderSet decoderSet);
    bool deactivate(unsigned tuner, const ServiceDeselectionParameters& parameters);
    bool changeDecoders(unsigned tuner, AudioIF* audio, SystemTimeClockIF* clock, DecoderSet decoderSet, bool disableOutput);
    bool restartCurrent(unsigned tuner, bool fullRestart);
    void setCountry(unsigned tuner, CountryCode country);
    bool canDecryptActual(unsigned tuner) const;
    bool isQuietTune(unsigned tuner) const;
    // No selection is ever held back: false, and the control task goes on with its own handling.
    bool postponeServiceSelection(unsigned tuner, int handle, AudioIF* audio, SystemTimeClockIF* clock, DecoderSet set);
    void tuningUnlocked(int tuner) {}
    void caReplacePid(unsigned, unsigned, unsigned) {}
    void caRestorePid(unsigned) {}
    void caRestartService() {}

    // AnyServiceStatusObserver: no effect.
    void update(Status, int, int, int, DecoderSet, const ArrayOfServiceComponent&, AnyOpaqueDeletableData*) override {}

    // AnyServiceSelector.
    int catuneType(int tuner) const override { return 0; }
    Service actualService(int tuner) const override;
    Service logicalService(int tuner) const override;
    void setActualService(int tuner, const Service& service) override;
    bool setLogicalService(int tuner, int handle) override;
    ServiceType actualServiceType(int tuner) const override;
    bool programNumberMatch(int tuner, unsigned programNumber) const override;
    bool replacedService(int tuner, unsigned programNumber) const override;
    void determineTSAddrForBroadcastTune(int tuner) override {}
    bool serviceSelectionRequired(int tuner) const override { return true; }
    bool pmtAvailable(int tuner) const override { return false; }
    const PMT* pmt(int tuner) const override { return nullptr; }
    void tunedWithoutServiceSelection(int tuner) override {}

    // AnyTunerStateClient: nothing to do.
    void updateSignalInfo(const ZAZ_SignalParams&, const ZAZ_TuneToParams&) override {}
    void updateTunerState(TunerState, const TransportStreamAddress&) override {}
    void updateTunerErrorStatus(ZAZ_TunerError) override {}

    // AnyMediaPidRemapper: leaves the PID as it is.
    bool remapPid(unsigned& pid) override { return false; }

private:
    ServiceSelection(const ServiceSelection&) = delete;
    ServiceSelection& operator=(const ServiceSelection&) = delete;

    bool inRange(int tuner) const { return tuner >= 0 && static_cast<unsigned>(tuner) < m_count; }

    AnySetTop& m_setTop;
    ServiceList& m_serviceList;
    AnyLNBInfoRequestInterface& m_lnbInfo;
    mutable ZidadMutex m_lock;  // guards m_logical and m_actual
    AnyServiceSupervisor** m_supervisors;
    unsigned m_count;
    std::unique_ptr<Service[]> m_logical;
    std::unique_ptr<Service[]> m_actual;
};

#endif
