// LNBInfoRequestHandler: the control task's answerer of service selection's questions about
// which configured LNB reaches a satellite. This receiver answers none: a request is neither
// kept nor answered, and its call-back is never called.
#ifndef SLX_SCAN_LNBINFOREQUESTHANDLER_H
#define SLX_SCAN_LNBINFOREQUESTHANDLER_H

#include "slx/selection/AnyLNBInfoRequestInterface.h"

#include <vector>

class IVRAControlTask;

class LNBInfoRequestHandler : public AnyLNBInfoRequestInterface {
public:
    typedef void (*Callback)(int requestId, void* userData);
    struct SatelliteDescription {
        int orbitalPosition = 0;  // tenths of a degree, east positive
    };
    struct LNBInfoRequest {
        int requestId;
        Callback callback;
        void* userData;
    };

    LNBInfoRequestHandler() : m_controlTask(nullptr) {}
    ~LNBInfoRequestHandler() override { m_requests.clear(); }

    // Keeps the control task; true.
    bool initialise(IVRAControlTask& controlTask) {
        m_controlTask = &controlTask;
        return true;
    }
    // Does nothing.
    void requestLNBConfigId(SatelliteDescription&, Callback, void*) {}

private:
    IVRAControlTask* m_controlTask;
    std::vector<LNBInfoRequest> m_requests;
};

#endif
