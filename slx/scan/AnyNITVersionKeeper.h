// AnyNITVersionKeeper: the NIT versions a receiver last saw per network, as the service finder
// asks for them (kept in persistent storage by the keeper). Used on the finder's thread only.
#ifndef SLX_ANYNITVERSIONKEEPER_H
#define SLX_ANYNITVERSIONKEEPER_H

#include "slx/core/TunerTypes.h"

class AnyNITVersionKeeper {
public:
    // Records a version seen for the network; true when it was taken.
    virtual bool processNitVersion(unsigned networkId, unsigned version, NetworkType type) = 0;
    // Whether the last processNitVersion found a new or changed version.
    virtual bool isNitVersionChanged() const = 0;
    // Forgets the versions of a delivery system; true on success.
    virtual bool clearNitVersionList(NetworkType type) = 0;
    virtual ~AnyNITVersionKeeper() {}
};

#endif
