// AnyServiceStatusObserver: how a service supervisor reports on its selection. Called on the
// supervisor's thread with its observer lock held: an observer must not block, nor attach or
// detach observers from update.
#ifndef SLX_ANYSERVICESTATUSOBSERVER_H
#define SLX_ANYSERVICESTATUSOBSERVER_H

#include "slx/core/DecoderSet.h"
#include "slx/tables/ServiceComponent.h"

class AnyOpaqueDeletableData;

class AnyServiceStatusObserver {
public:
    enum Status {
        SELECTION_STARTED = 1,
        PREVIOUS_SELECTION_ABANDONED = 2,
        RUNNING = 3,                      // with the playing components
        PMT_MISSING = 4,
        DESELECTED = 5,
        COMPONENTS_CHANGED = 6,           // with the playing components
        CANNOT_DESCRAMBLE = 7,            // the descrambling state changed
        TUNER_NOT_LOCKED = 8,
        NOTHING_PLAYABLE = 9,
        SERVICE_UNKNOWN = 10,
        CONTENT_PROTECTION_LEVEL_KNOWN = 11,
        RELATED_CONTENT_AVAILABLE = 12,
        SERVICE_NAMES_UPDATED = 13,       // never sent by a supervisor
        CI_PLUS_PROTECTION_UPDATED = 14
    };

    // The status; the logical service (the one asked for) and the actual one (different while a
    // replacement is shown); the tuner and decoder set; the playing components when the status
    // concerns them (else empty); the caller data of the request answered (else null).
    virtual void update(Status status, int serviceHandle, int actualServiceHandle, int tunerId, DecoderSet decoderSet,
                        const ArrayOfServiceComponent& components, AnyOpaqueDeletableData* callerData) = 0;
    virtual ~AnyServiceStatusObserver() {}
};

#endif
