// ControlTaskCollaborators: what the set-top root hands the control task besides itself. Each is
// owned by the root and outlives the task; each is null while its subsystem is not part of the
// build, and the task then leaves out what depends on it.
#ifndef IVRA_CONTROLTASKCOLLABORATORS_H
#define IVRA_CONTROLTASKCOLLABORATORS_H

class AnyDlnaStack;
class AnyEITCacheController;
class AnyGuidancePublisher;
class AnyIPSettingsPublisher;
class AnyMouseEventPublisher;
class AnyPersistentStorage;
class AnyTimeKeeper;
class NetworkChangePublisher;

struct ControlTaskCollaborators {
    AnyPersistentStorage* storage = nullptr;
    // The broadcast time, for the reminder poll.
    AnyTimeKeeper* timeKeeper = nullptr;
    // Background EIT acquisition on idle tuners.
    AnyEITCacheController* eitCacheController = nullptr;
    NetworkChangePublisher* networkChangePublisher = nullptr;
    AnyIPSettingsPublisher* ipSettingsPublisher = nullptr;
    AnyGuidancePublisher* guidancePublisher = nullptr;
    AnyMouseEventPublisher* mousePublisher = nullptr;
    AnyDlnaStack* dlnaStack = nullptr;
    // Whether a second decoder set is built (never on this receiver).
    bool hasSecondDecoderSet = false;
};

#endif
