#include "slx/scan/ServiceFinderProxy.h"

#include "slx/core/TransportStreamAddress.h"

bool ServiceFinderProxy::initialise() { return m_mutex.initialise(); }

bool ServiceFinderProxy::registerServiceFinder(int mask, AnyServiceFinder& finder) {
    if (mask == 0) return false;
    ZidadMutexLock lock(m_mutex);
    for (ServiceFinderEntry& entry : m_finders) {
        if (entry.mask == mask) {
            entry.finder = &finder;
            return true;
        }
        if ((entry.mask & mask) == 0) continue;
        if ((entry.mask & ~mask) == 0) {
            entry.mask = mask;
            entry.finder = &finder;
            return true;
        }
        entry.mask &= ~mask;
    }
    m_finders.push_back(ServiceFinderEntry{mask, &finder});
    return true;
}

std::vector<ServiceFinderProxy::ServiceFinderEntry> ServiceFinderProxy::entries() const {
    ZidadMutexLock lock(m_mutex);
    return m_finders;
}

void ServiceFinderProxy::route(const TransportStreamAddress& address, const std::function<void(AnyServiceFinder&)>& call) {
    const unsigned type = address.getNetworkType();
    ZidadMutexLock lock(m_mutex);
    for (const ServiceFinderEntry& entry : m_finders) {
        if ((static_cast<unsigned>(entry.mask) & type) != 0 && entry.finder != nullptr) {
            call(*entry.finder);
            return;
        }
    }
}

void ServiceFinderProxy::forEach(const std::function<void(AnyServiceFinder&)>& call) {
    ZidadMutexLock lock(m_mutex);
    for (const ServiceFinderEntry& entry : m_finders) {
        if (entry.finder != nullptr) call(*entry.finder);
    }
}

bool ServiceFinderProxy::any(const std::function<bool(AnyServiceFinder&)>& query) {
    bool result = false;
    forEach([&](AnyServiceFinder& f) { result = query(f) || result; });
    return result;
}

void ServiceFinderProxy::tuneStarted(const TransportStreamAddress& a, AnyTuner& t) {
    route(a, [&](AnyServiceFinder& f) { f.tuneStarted(a, t); });
}
void ServiceFinderProxy::lockSucceeded(const TransportStreamAddress& a, const VectorRazidud_uint8& plps, AnyTuner& t) {
    route(a, [&](AnyServiceFinder& f) { f.lockSucceeded(a, plps, t); });
}
void ServiceFinderProxy::lockFailed(const TransportStreamAddress& a, AnyTuner& t) {
    route(a, [&](AnyServiceFinder& f) { f.lockFailed(a, t); });
}
void ServiceFinderProxy::lockInProgress(const TransportStreamAddress& a, AnyTuner& t) {
    route(a, [&](AnyServiceFinder& f) { f.lockInProgress(a, t); });
}
void ServiceFinderProxy::lostLock(const TransportStreamAddress& a, AnyTuner& t) {
    route(a, [&](AnyServiceFinder& f) { f.lostLock(a, t); });
}
void ServiceFinderProxy::lockSucceededAnalog(const TransportStreamAddress& a, AnyTuner& t) {
    route(a, [&](AnyServiceFinder& f) { f.lockSucceededAnalog(a, t); });
}
void ServiceFinderProxy::lockFailedAnalog(const TransportStreamAddress& a, AnyTuner& t) {
    route(a, [&](AnyServiceFinder& f) { f.lockFailedAnalog(a, t); });
}

void ServiceFinderProxy::attach(AnyServiceFinderObserver& o) { forEach([&](AnyServiceFinder& f) { f.attach(o); }); }
void ServiceFinderProxy::detach(AnyServiceFinderObserver& o) { forEach([&](AnyServiceFinder& f) { f.detach(o); }); }
void ServiceFinderProxy::setCountry(CountryCode c) { forEach([&](AnyServiceFinder& f) { f.setCountry(c); }); }
void ServiceFinderProxy::enableCustomisableServiceSearch(bool e) {
    forEach([&](AnyServiceFinder& f) { f.enableCustomisableServiceSearch(e); });
}
void ServiceFinderProxy::setFreeSatelliteModeEnabled(bool e) { forEach([&](AnyServiceFinder& f) { f.setFreeSatelliteModeEnabled(e); }); }
bool ServiceFinderProxy::getAlternativesForFrequency(ArrayOfInt& alternatives, int& frequency) {
    return any([&](AnyServiceFinder& f) { return f.getAlternativesForFrequency(alternatives, frequency); });
}
bool ServiceFinderProxy::findAlternativeFrequencies(const NIT& nit) {
    return any([&](AnyServiceFinder& f) { return f.findAlternativeFrequencies(nit); });
}
bool ServiceFinderProxy::setInstallationType(InstallationType type) {
    forEach([&](AnyServiceFinder& f) { f.setInstallationType(type); });
    return true;
}
void ServiceFinderProxy::setNitRequiredFlag() { forEach([](AnyServiceFinder& f) { f.setNitRequiredFlag(); }); }
void ServiceFinderProxy::clearNitRequiredFlag() { forEach([](AnyServiceFinder& f) { f.clearNitRequiredFlag(); }); }
void ServiceFinderProxy::setInScanning(bool s) { forEach([&](AnyServiceFinder& f) { f.setInScanning(s); }); }
bool ServiceFinderProxy::isServiceListUpdateFromNITRequired() {
    return any([](AnyServiceFinder& f) { return f.isServiceListUpdateFromNITRequired(); });
}
void ServiceFinderProxy::clearServiceListUpdateFromNITRequiredFlag() {
    forEach([](AnyServiceFinder& f) { f.clearServiceListUpdateFromNITRequiredFlag(); });
}
bool ServiceFinderProxy::isServiceListUpdateFromNITCompleted() {
    return any([](AnyServiceFinder& f) { return f.isServiceListUpdateFromNITCompleted(); });
}
bool ServiceFinderProxy::isServiceListUpdateWrittenToNVRAMRequired() {
    return any([](AnyServiceFinder& f) { return f.isServiceListUpdateWrittenToNVRAMRequired(); });
}
void ServiceFinderProxy::setServiceListUpdateWrittenToNVRAMRequired(bool r) {
    forEach([&](AnyServiceFinder& f) { f.setServiceListUpdateWrittenToNVRAMRequired(r); });
}
NetworkType ServiceFinderProxy::getServiceListUpdateNetworkType() {
    NetworkType type = NETWORK_NONE;
    forEach([&](AnyServiceFinder& f) { type = f.getServiceListUpdateNetworkType(); });
    return type;
}
void ServiceFinderProxy::setCablePreferredNetwork(PreferredNetwork n) { forEach([&](AnyServiceFinder& f) { f.setCablePreferredNetwork(n); }); }
