// MhegAvailability: what the DSM-CC engine reports of MHEG availability to the host. Two flags:
// availability (value 2 sets it, 3 clears it) and forcing (any value but 1, 2 and 3 sets it, 1
// clears it); each notification reports 1 while forcing, else the availability.
#ifndef SLX_DSMCC_MHEGAVAILABILITY_H
#define SLX_DSMCC_MHEGAVAILABILITY_H

#include "slx/selection/DIRU_MHEGServiceObserver.h"
#include "slx/selection/MhegHostCalls.h"

#include <mutex>

class MhegAvailability {
public:
    // The value to report for a notification (0 and 1 come from PMT processing).
    bool notify(int value) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (value == 2) {
            m_available = true;
        } else if (value == 3) {
            m_available = false;
        } else if (value == 1) {
            m_forcing = false;
            return m_available;
        } else {
            m_forcing = true;
            return true;
        }
        return m_forcing || m_available;
    }
    // Reports to the registered MHEG service observer, when there is one.
    void report(int value) {
        bool available = notify(value);
        if (DIRU_MHEGServiceObserver* observer = RegisteredMHEGServiceObserver()) observer->mhegAvailable(available);
    }

private:
    std::mutex m_mutex;  // guards both flags
    bool m_available = false;
    bool m_forcing = false;
};

#endif
