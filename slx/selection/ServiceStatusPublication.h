// ServiceStatusPublication: what the control task publishes, and does with the video, for one
// status a supervisor reported. Most statuses map to one API status; "running" is not published
// during a quiet tune, "deselected" only for the service the control task last asked for on that
// tuner, and "cannot descramble" depends on whether the actual service can be decrypted. While a
// newer activation for the tuner is still queued nothing is published for any status.
#ifndef SLX_SERVICESTATUSPUBLICATION_H
#define SLX_SERVICESTATUSPUBLICATION_H

#include "slx/selection/AnyServiceStatusObserver.h"
#include "slx/selection/IVRAServiceStatus.h"

struct ServiceStatusPublication {
    enum Video { VIDEO_UNCHANGED, VIDEO_SHOW, VIDEO_HIDE };

    // What the control task knows when the report arrives.
    struct Context {
        bool newerActivationQueued;
        bool quietTune;
        bool ownServiceHandle;     // the report's service is the one last asked for on the tuner
        bool canDecryptActual;
    };

    bool publish;
    IVRAServiceStatus status;  // meaningful when publish
    Video video;

    static ServiceStatusPublication of(AnyServiceStatusObserver::Status status, const Context& context);
};

#endif
