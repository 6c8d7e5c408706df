// PreferredChannelTracker: picks the best-received multiplex when one service is broadcast on
// several. Candidates are offered one by one; each is preferred when its cached signal beats the
// best so far (higher quality, or equal quality and higher level), or, while no candidate had
// signal figures, when it has none either. With prefer-current, the multiplex the tuner is on
// wins outright and no later candidate is preferred. A caller keeps the last preferred one, so
// ties go to the earlier candidate.
#ifndef SLX_PREFERREDCHANNELTRACKER_H
#define SLX_PREFERREDCHANNELTRACKER_H

#include "utilities/QuoltString.h"

class AnyTuner;
class TransportStreamAddress;

class PreferredChannelTracker {
public:
    explicit PreferredChannelTracker(bool preferCurrent);

    // Offers one candidate multiplex, asking the tuner for its cached signal and current address.
    void trackChannel(const AnyTuner& tuner, const TransportStreamAddress& address);
    // Whether the last offered candidate became the preferred one.
    bool lastTrackedPreferred() const { return m_lastTrackedPreferred; }
    // "quality <q>, level <l>" of the best candidate so far.
    quolt::String preferredDescription() const;

private:
    int m_bestQuality;
    int m_bestLevel;
    bool m_lastTrackedPreferred;
    bool m_currentFound;
    bool m_preferCurrent;
};

#endif
