#include "slx/selection/TunerStatusClientStore.h"

bool TunerStatusClientStore::initialise() { return m_mutex.initialise(); }

void TunerStatusClientStore::attach(AnyTunerStateClient& client) {
    ZidadMutexLock lock(m_mutex);
    m_clients.add(client);
}

void TunerStatusClientStore::detach(AnyTunerStateClient& client) {
    ZidadMutexLock lock(m_mutex);
    m_clients.remove(client);
}

unsigned TunerStatusClientStore::size() const {
    ZidadMutexLock lock(m_mutex);
    return m_clients.size();
}

void TunerStatusClientStore::broadcastSignalInfo(const ZAZ_SignalParams& signal, const ZAZ_TuneToParams& tuning) const {
    ZidadMutexLock lock(m_mutex);
    m_clients.forEach([&](AnyTunerStateClient& client) { client.updateSignalInfo(signal, tuning); });
}

void TunerStatusClientStore::broadcastTunerState(AnyTunerStateClient::TunerState state,
                                                 const TransportStreamAddress& address) const {
    ZidadMutexLock lock(m_mutex);
    m_clients.forEach([&](AnyTunerStateClient& client) { client.updateTunerState(state, address); });
}

void TunerStatusClientStore::broadcastTunerErrorStatus(ZAZ_TunerError error) const {
    ZidadMutexLock lock(m_mutex);
    m_clients.forEach([&](AnyTunerStateClient& client) { client.updateTunerErrorStatus(error); });
}
