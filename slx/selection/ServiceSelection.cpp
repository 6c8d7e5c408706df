#include "slx/selection/ServiceSelection.h"

#include "slx/selection/AnyServiceSupervisor.h"
#include "slx/servicelist/ServiceList.h"
#include "utilities/QuoltTracer.h"

#include <new>

namespace {

QuoltTracer s_tracer("slx/serviceselection", false);

}  // namespace

ServiceSelection::ServiceSelection(AnySetTop& setTop, ServiceList& serviceList, AnyLNBInfoRequestInterface& lnbInfo)
    : m_setTop(setTop), m_serviceList(serviceList), m_lnbInfo(lnbInfo), m_supervisors(nullptr), m_count(0) {}

ServiceSelection::~ServiceSelection() {
    if (m_supervisors != nullptr) {
        for (unsigned i = 0; i < m_count; ++i) delete m_supervisors[i];
        delete[] m_supervisors;
    }
}

bool ServiceSelection::initialise(AnyServiceStatusObserver& statusObserver, AnyServiceInfoUpdateListener& infoListener,
                                  AnyServiceNetworkTypeListener& networkTypeListener, unsigned count,
                                  AnyServiceSupervisor** supervisors) {
    m_supervisors = supervisors;
    m_count = supervisors != nullptr ? count : 0;
    if (!m_lock.initialise()) return false;
    m_logical.reset(new (std::nothrow) Service[m_count]);
    m_actual.reset(new (std::nothrow) Service[m_count]);
    if (!m_logical || !m_actual) return false;
    for (unsigned i = 0; i < m_count; ++i) {
        AnyServiceSupervisor* supervisor = m_supervisors[i];
        if (supervisor == nullptr || !supervisor->initialise()) return false;
        supervisor->attach(statusObserver);
        supervisor->registerNetworkTypeListener(networkTypeListener);
        supervisor->registerServiceInfoListener(infoListener);
    }
    return true;
}

void ServiceSelection::destroy(AnyServiceStatusObserver& statusObserver, AnyServiceInfoUpdateListener& infoListener,
                               AnyServiceNetworkTypeListener& networkTypeListener) {
    for (unsigned i = 0; i < m_count; ++i) {
        AnyServiceSupervisor* supervisor = m_supervisors[i];
        if (supervisor == nullptr) continue;
        supervisor->detach(statusObserver);
        supervisor->deregisterNetworkTypeListener(networkTypeListener);
        supervisor->deregisterServiceInfoListener(infoListener);
    }
}

AnyServiceSupervisor* ServiceSelection::getServiceSupervisor(unsigned tuner) const {
    return tuner < m_count ? m_supervisors[tuner] : nullptr;
}

bool ServiceSelection::activate(unsigned tuner, const ServiceSelectionParameters& parameters, AudioIF* audio,
                                SystemTimeClockIF* clock, DecoderSet decoderSet) {
    // Posted without the lock: the supervisor's thread needs it to read its records while this
    // post waits for room in its queue.
    AnyServiceSupervisor* supervisor = getServiceSupervisor(tuner);
    return supervisor != nullptr && supervisor->activate(parameters, audio, clock, decoderSet);
}

bool ServiceSelection::deactivate(unsigned tuner, const ServiceDeselectionParameters& parameters) {
    AnyServiceSupervisor* supervisor = getServiceSupervisor(tuner);
    return supervisor != nullptr && supervisor->deactivate(parameters);
}

bool ServiceSelection::changeDecoders(unsigned tuner, AudioIF* audio, SystemTimeClockIF* clock, DecoderSet decoderSet,
                                      bool disableOutput) {
    AnyServiceSupervisor* supervisor = getServiceSupervisor(tuner);
    return supervisor != nullptr && supervisor->changeDecoders(audio, clock, decoderSet, disableOutput);
}

bool ServiceSelection::restartCurrent(unsigned tuner, bool fullRestart) {
    AnyServiceSupervisor* supervisor = getServiceSupervisor(tuner);
    return supervisor != nullptr && supervisor->restartCurrent(fullRestart);
}

void ServiceSelection::setCountry(unsigned tuner, CountryCode country) {
    AnyServiceSupervisor* supervisor = getServiceSupervisor(tuner);
    if (supervisor != nullptr) supervisor->setCountry(country);
}

bool ServiceSelection::canDecryptActual(unsigned tuner) const {
    AnyServiceSupervisor* supervisor = getServiceSupervisor(tuner);
    return supervisor != nullptr && supervisor->canDecryptActual();
}

bool ServiceSelection::isQuietTune(unsigned tuner) const {
    AnyServiceSupervisor* supervisor = getServiceSupervisor(tuner);
    return supervisor != nullptr && supervisor->isQuietTune();
}

bool ServiceSelection::postponeServiceSelection(unsigned, int, AudioIF*, SystemTimeClockIF*, DecoderSet) { return false; }

Service ServiceSelection::actualService(int tuner) const {
    if (!inRange(tuner)) return Service();
    ZidadMutexLock lock(m_lock);
    return m_actual[tuner];
}

Service ServiceSelection::logicalService(int tuner) const {
    if (!inRange(tuner)) return Service();
    ZidadMutexLock lock(m_lock);
    return m_logical[tuner];
}

void ServiceSelection::setActualService(int tuner, const Service& service) {
    if (!inRange(tuner)) return;
    ZidadMutexLock lock(m_lock);
    m_actual[tuner] = service;
}

bool ServiceSelection::setLogicalService(int tuner, int handle) {
    if (!inRange(tuner)) return false;
    // The service list takes its own lock; the record is looked up before this one is taken.
    Service service;
    bool found = m_serviceList.lookupService(handle, service);
    ZidadMutexLock lock(m_lock);
    m_logical[tuner] = found ? service : Service();
    return found;
}

ServiceType ServiceSelection::actualServiceType(int tuner) const {
    if (!inRange(tuner)) return 0;
    ZidadMutexLock lock(m_lock);
    return m_actual[tuner].type();
}

bool ServiceSelection::programNumberMatch(int tuner, unsigned programNumber) const {
    if (!inRange(tuner)) return false;
    ZidadMutexLock lock(m_lock);
    return m_actual[tuner].id() == programNumber || m_logical[tuner].id() == programNumber;
}

bool ServiceSelection::replacedService(int tuner, unsigned programNumber) const {
    if (!inRange(tuner)) return false;
    ZidadMutexLock lock(m_lock);
    return m_actual[tuner] != m_logical[tuner] && m_logical[tuner].id() == programNumber;
}
