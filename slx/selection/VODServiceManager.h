// VODServiceManager: selects a service that is not in the service list, named by its address (a
// direct-address request, such as an IP stream). It puts a temporary service record into the
// service list under the reserved handle 2147483647, activates it on the tuner's supervisor,
// removes it again on deselection, and relays trick play to that supervisor while it is
// selected. Called on the control task's and the API callers' threads; its mutex guards the
// selection.
#ifndef SLX_VODSERVICEMANAGER_H
#define SLX_VODSERVICEMANAGER_H

#include "slx/acquisition/AnyTuner.h"
#include "slx/core/DecoderSet.h"

#include <mutex>

class AnyIPTunerStatusHandler;
class AudioIF;
class IPTunerStatusMessage;
class ServiceDeselectionParameters;
class ServiceList;
class ServiceSelectionParameters;
class ServiceSupervisor;
class SystemTimeClockIF;

class VODServiceManager {
public:
    enum : int { RESERVED_HANDLE = 2147483647 };

    VODServiceManager(ServiceList& serviceList, AnyIPTunerStatusHandler* statusHandler);
    bool initialise() { return true; }

    // True when the service was activated; false without a supervisor, without the
    // direct-address flag, or when the service list refuses the record.
    bool selectService(ServiceSupervisor* supervisor, const ServiceSelectionParameters& parameters, AudioIF* audio,
                       SystemTimeClockIF* clock, DecoderSet decoderSet);
    void deselectService(const ServiceDeselectionParameters& parameters);
    bool isServiceSelected() const;

    bool setSpeed(TrickMode mode);
    bool getSpeed(TrickMode& mode);
    bool setPosition(int position);
    bool getPosition(int& position);
    bool getDuration(int& duration);

    void IPTunerDisable() {}
    void IPTunerEnable() {}
    void IPTunerStop() {}
    void statusCallback(IPTunerStatusMessage* message);

private:
    VODServiceManager(const VODServiceManager&) = delete;
    VODServiceManager& operator=(const VODServiceManager&) = delete;

    void deselectLocked(const ServiceDeselectionParameters& parameters);

    mutable std::mutex m_mutex;
    ServiceList& m_serviceList;
    AnyIPTunerStatusHandler* m_statusHandler;
    ServiceSupervisor* m_supervisor;
    bool m_selected;
};

#endif
