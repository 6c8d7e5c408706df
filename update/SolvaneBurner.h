// SolvaneBurner: the receiver's burner. Every burn is written at once through the host
// functions to the new image the porting layer keeps; nothing is queued.
#ifndef UPDATE_SOLVANEBURNER_H
#define UPDATE_SOLVANEBURNER_H

#include "update/Burner.h"

class SolvaneBurner : public Burner {
public:
    using Burner::Burner;
    using Burner::iUserPermissionRequested;
    using Burner::userPermissionRequested;

    bool burn(const unsigned char* data, unsigned int length, unsigned long target, bool targetIsAbsolute,
              const unsigned char* authentication, const CountedPointerOfDCFProcessorBuffer& buffer, bool last) override;
    bool userPermissionRequested(DIRU_SoftwareUpdateDownloadType type) override;
    bool iUserPermissionRequested(DIRU_SoftwareUpdateDownloadType type) override;
    bool doAnyQueuedBurns() override { return true; }
};

#endif
