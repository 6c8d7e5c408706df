#include "slx/acquisition/MultiTunerPmtProvider.h"

#include "slx/acquisition/PMTHub.h"

void MultiTunerPmtProvider::addTunerPmtProvider(const PMTHub& hub) { m_hubs.push_back(&hub); }

CountedPointerOfPMT MultiTunerPmtProvider::getPmt(int tunerIndex, unsigned programme) const {
    if (tunerIndex < 0 || static_cast<unsigned>(tunerIndex) >= m_hubs.size()) return CountedPointerOfPMT();
    return m_hubs[static_cast<unsigned>(tunerIndex)]->getPMT(programme);
}
