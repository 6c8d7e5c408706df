// DiruPmtClient: the raw PMT sections of the services on a tuner for the host interface's
// consumers (the DSM-CC engine's PMT change notifier), as plain call-backs. One observer per tuner
// registers with the tuner's PMT hub and fans each update out to every call-back of that tuner,
// on the hub's thread under the observer's mutex (a call-back must not register or deregister
// on the same tuner). The observer stays attached to its hub while any call-back of its tuner
// is registered; a tuner without a hub is refused.
#ifndef IVRA_DIRU_DIRUPMTCLIENT_H
#define IVRA_DIRU_DIRUPMTCLIENT_H

#include "slx/acquisition/PMTClient.h"
#include "slx/dsmcc/DIRU_FilterDescription.h"
#include "utilities/ZidadMutex.h"

#include <vector>

class PMTHub;

class DiruPmtClient {
public:
    struct PMTChangedCallback {
        DIRU_PmtCallback function;
        void* userData;
    };

    class Observer : public PMTClient {
    public:
        bool initialise() { return m_mutex.initialise(); }
        void update(const TransportStreamAddress& address, const CountedPointerOfPMT& pmt, int numPmtsInPat) override;
        void remove(const TransportStreamAddress& address, unsigned programme) override;
        // False for a null function or one already registered.
        bool addCallback(DIRU_PmtCallback function, void* userData);
        // Whether a call-back is left.
        bool removeCallback(DIRU_PmtCallback function);
        unsigned callbackCount();

    private:
        ZidadMutex m_mutex;  // guards m_callbacks
        std::vector<PMTChangedCallback> m_callbacks;
    };

    DiruPmtClient(PMTHub* hub0, PMTHub* hub1);
    ~DiruPmtClient();

    bool initialise();
    static DiruPmtClient* instance();

    static bool registerPMTObserver(int tuner, DIRU_PmtCallback function, void* userData);
    static bool deregisterPMTObserver(int tuner, DIRU_PmtCallback function);
    static bool getPMTforService(int tuner, unsigned programNumber);

    bool registerObserver(int tuner, DIRU_PmtCallback function, void* userData);
    bool deregisterObserver(int tuner, DIRU_PmtCallback function);
    bool updatePMTforService(int tuner, unsigned programNumber);

private:
    DiruPmtClient(const DiruPmtClient&) = delete;
    DiruPmtClient& operator=(const DiruPmtClient&) = delete;
    PMTHub* hubOf(int tuner) const;

    PMTHub* m_hubs[2];
    Observer m_observers[2];
};

#endif
