#include "ivra/UpdateMonitorLink.h"

#include "ivra/IVRAConfiguration.h"
#include "ivra/UpdateFinderMessage.h"
#include "ivra/UpdateMonitorMessage.h"
#include "slx/acquisition/NITHub.h"
#include "utilities/NeverFail.h"

UpdateMonitorLink::UpdateMonitorLink(const ServiceList& services, Poster poster)
    : m_poster(std::move(poster)), m_monitor(services, *this) {}

bool UpdateMonitorLink::startOadScan(const ServiceList& list, AnyTuner& tuner, unsigned tunerIndex, NITHub& nitHub,
                                     CountryCode country, unsigned pid, unsigned long options) {
    return m_monitor.startOadScan(list, tuner, tunerIndex, nitHub, country, pid, options);
}

void UpdateMonitorLink::postFinderReport(UpdateFinderReport report) {
    AnyMessage* message = new (quolt::neverFail) UpdateFinderMessage(report.percentageSearched, report.percentageLoaded, report.softwareVersion,
                                                                      report.complete, report.error, std::move(report.descriptions));
    if (!m_poster(message)) delete message;
}

void UpdateMonitorLink::postAnnouncement(UpdateAnnouncement announcement) {
    AnyMessage* message = new (quolt::neverFail) UpdateMonitorMessage(announcement);
    if (!m_poster(message)) delete message;
}

bool UpdateMonitorLink::terrestrialTunerEnabled() { return IVRAConfiguration::isTerrestrialTunerEnabled(); }
