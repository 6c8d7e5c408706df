// TunerStatusClientStore: the state clients of one tuner. Every broadcast calls the clients in
// array order with the store's mutex held: a client must not attach or detach from inside it.
#ifndef SLX_TUNERSTATUSCLIENTSTORE_H
#define SLX_TUNERSTATUSCLIENTSTORE_H

#include "slx/acquisition/AnyTunerStateClient.h"
#include "slx/selection/TunerClientArray.h"

class TunerStatusClientStore {
public:
    // Creates the mutex.
    bool initialise() { return m_clients.initialise(); }
    void attach(AnyTunerStateClient& client) { m_clients.add(client); }
    void detach(AnyTunerStateClient& client) { m_clients.remove(client); }
    unsigned size() const { return m_clients.size(); }

    void broadcastSignalInfo(const ZAZ_SignalParams& signal, const ZAZ_TuneToParams& tuning) const;
    void broadcastTunerState(AnyTunerStateClient::TunerState state, const TransportStreamAddress& address) const;
    void broadcastTunerErrorStatus(ZAZ_TunerError error) const;

private:
    TunerClientArray<AnyTunerStateClient> m_clients;
};

#endif
