// DIRU_ServiceSelectionParameters: the four words the MHEG engine builds for a tune request and
// that travel with the selection down to the service supervisor, which hands them back to the
// MHEG host with the service change.
#ifndef SLX_DIRU_SERVICESELECTIONPARAMETERS_H
#define SLX_DIRU_SERVICESELECTIONPARAMETERS_H

#include <cstdint>

struct DIRU_ServiceSelectionParameters {
    // Non-zero: a quiet tune (not announced as running, no splash picture).
    uint32_t tuneQuietly;
    // Non-zero: the running MHEG application survives the change (set only when the profile
    // allows a non-destructive tune to that service).
    uint32_t tuneNonDestructively;
    uint32_t carouselSelectionMode;
    // Set only with carousel selection mode 3, else 0.
    uint32_t carouselSelectionId;
};

#endif
