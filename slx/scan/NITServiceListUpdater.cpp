/*
 * Forwards the service finder's reports to the control task as service list messages, filtered by
 * the active flag and the finder's update state. start and stop bracket the period in which
 * reports arrive.
 */
#include "slx/scan/NITServiceListUpdater.h"

#include "slx/scan/AnyScanReportPoster.h"
#include "slx/scan/AnyServiceFinder.h"
#include "slx/servicelist/ServiceListMessage.h"

bool NITServiceListUpdater::start() {
    m_finder.attach(*this);
    // Set after attaching, so a report that arrives in between is dropped.
    m_active = true;
    return true;
}

void NITServiceListUpdater::stop() {
    m_finder.detach(*this);
    m_active = false;
}

bool NITServiceListUpdater::wantsChannelReports() {
    return m_active.load() && m_finder.isServiceListUpdateFromNITRequired() && !m_finder.isServiceListFindCompleteMessageSent();
}

void NITServiceListUpdater::foundServices(int, const TransportStreamAddress& address, CountedPointerOfSolvaneServices services,
                                          const UString& networkName) {
    if (!wantsChannelReports()) return;
    m_controlTask.postReport(
        new ServiceListMessage(services, address, networkName, 0, ServiceListMessage::CHANNEL_RESULT, false, false, true));
}

void NITServiceListUpdater::foundNoServices(int, const TransportStreamAddress& address) {
    // A multiplex without services still gets its channel result, with a null service pointer and
    // an empty network name.
    if (!wantsChannelReports()) return;
    m_controlTask.postReport(new ServiceListMessage(CountedPointerOfSolvaneServices(), address, UString(), 0,
                                                    ServiceListMessage::CHANNEL_RESULT, false, false, true));
}

void NITServiceListUpdater::findComplete() {
    // Tests for a completed update, not a required one as the channel reports do, so a search that
    // ends without completing the update posts no finish.
    if (!m_active.load() || !m_finder.isServiceListUpdateFromNITCompleted()) return;
    m_controlTask.postReport(new ServiceListMessage(CountedPointerOfSolvaneServices(), TransportStreamAddress(), UString(), 0,
                                                    ServiceListMessage::FINISHED, false, false, true));
}
