// TunerStatusClientStore: the state clients of one tuner. Every broadcast calls the clients in
// array order with the store's mutex held: a client must not attach or detach from inside it.
#ifndef SLX_TUNERSTATUSCLIENTSTORE_H
#define SLX_TUNERSTATUSCLIENTSTORE_H

#include "slx/acquisition/AnyTunerStateClient.h"
#include "slx/selection/TunerClientArray.h"
#include "utilities/ZidadMutex.h"

class TunerStatusClientStore {
public:
    bool initialise();
    void attach(AnyTunerStateClient& client);
    void detach(AnyTunerStateClient& client);
    unsigned size() const;

    void broadcastSignalInfo(const ZAZ_SignalParams& signal, const ZAZ_TuneToParams& tuning) const;
    void broadcastTunerState(AnyTunerStateClient::TunerState state, const TransportStreamAddress& address) const;
    void broadcastTunerErrorStatus(ZAZ_TunerError error) const;

private:
    mutable ZidadMutex m_mutex;  // guards m_clients
    TunerClientArray<AnyTunerStateClient> m_clients;
};

#endif
