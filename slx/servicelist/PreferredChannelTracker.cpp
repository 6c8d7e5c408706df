#include "slx/servicelist/PreferredChannelTracker.h"

#include "slx/acquisition/AnyTuner.h"
#include "slx/core/TransportStreamAddress.h"
#include "utilities/QuoltTracer.h"

#include <cstring>

namespace {

QuoltTracer s_tracer("slx/preferredchanneltracker", false);

}  // namespace

PreferredChannelTracker::PreferredChannelTracker(bool preferCurrent)
    : m_bestQuality(-1), m_bestLevel(-1), m_lastTrackedPreferred(false), m_currentFound(false), m_preferCurrent(preferCurrent) {}

void PreferredChannelTracker::trackChannel(const AnyTuner& tuner, const TransportStreamAddress& address) {
    m_lastTrackedPreferred = false;
    if (m_currentFound) return;

    ZAZ_SignalParams signal;
    ZAZ_TuneToParams tuning;
    std::memset(&signal, 0, sizeof signal);
    std::memset(&tuning, 0, sizeof tuning);
    int quality = -1;
    int level = -1;
    if (tuner.getSignalInfo(address, signal, tuning)) {
        quality = static_cast<int>(signal.quality);
        level = static_cast<int>(signal.strength);
        if (quality > m_bestQuality || (quality == m_bestQuality && level > m_bestLevel)) {
            m_bestQuality = quality;
            m_bestLevel = level;
            m_lastTrackedPreferred = true;
        }
    } else if (m_bestQuality == -1) {
        m_lastTrackedPreferred = true;
    }

    if (m_preferCurrent) {
        TransportStreamAddress current;
        tuner.currentTransportStreamAddress(current);
        if (current == address) {
            m_bestQuality = quality;
            m_bestLevel = level;
            m_lastTrackedPreferred = true;
            m_currentFound = true;
        }
    }
}

quolt::String PreferredChannelTracker::preferredDescription() const {
    quolt::String text("quality ");
    text << m_bestQuality;
    text += ", level ";
    text << m_bestLevel;
    return text;
}
