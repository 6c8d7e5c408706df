// MultiTunerPmtProvider: the PMT hubs of the tuners in tuner order (the hub of tuner n at index n;
// the file player's hub is not among them), asked for a programme's cached PMT. The hubs are not
// owned; the vector is filled at start-up only, before other threads use it.
#ifndef SLX_MULTITUNERPMTPROVIDER_H
#define SLX_MULTITUNERPMTPROVIDER_H

#include "slx/acquisition/AnyPmtProvider.h"
#include "utilities/TypedArray.h"

class PMTHub;

class MultiTunerPmtProvider : public AnyPmtProvider {
public:
    QUOLT_DECLARE_ARRAY(VectorOfConstPmtHubPointer, const PMTHub*);

    MultiTunerPmtProvider() {}

    // Appends the next tuner's hub.
    void addTunerPmtProvider(const PMTHub& hub);
    // The hub's cached PMT of the programme (whatever its state), or null; null for an index
    // without a hub.
    CountedPointerOfPMT getPmt(int tunerIndex, unsigned programme) const override;

private:
    VectorOfConstPmtHubPointer m_hubs;
};

#endif
