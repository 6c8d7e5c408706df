#include "slx/selection/TunerStatusClientStore.h"

void TunerStatusClientStore::broadcastSignalInfo(const ZAZ_SignalParams& signal, const ZAZ_TuneToParams& tuning) const {
    m_clients.forEach([&](AnyTunerStateClient& client) { client.updateSignalInfo(signal, tuning); });
}

void TunerStatusClientStore::broadcastTunerState(AnyTunerStateClient::TunerState state,
                                                 const TransportStreamAddress& address) const {
    m_clients.forEach([&](AnyTunerStateClient& client) { client.updateTunerState(state, address); });
}

void TunerStatusClientStore::broadcastTunerErrorStatus(ZAZ_TunerError error) const {
    m_clients.forEach([&](AnyTunerStateClient& client) { client.updateTunerErrorStatus(error); });
}
