// Software update control: the over-air and internet update searches the control API starts and
// stops, their progress reports turned into update finder events, what is kept of a found update
// for the UI, the activation of a newly written image, and the version queries.
#include "ivra/AnyUpdateMonitor.h"
#include "ivra/DoUpdateFinderMessage.h"
#include "ivra/DoWebUpdateFinderMessage.h"
#include "ivra/IVRAControlTask.h"
#include "ivra/IVRASoftwareVersionInfo.h"
#include "ivra/StartupLog.h"
#include "ivra/UpdateFinderMessage.h"
#include "ivra/UpdateMonitorLink.h"
#include "ivra/UpdateMonitorMessage.h"
#include "ivra/WebUpdateMonitorLink.h"
#include "ivra/WebUpdateFinderMessage.h"
#include "ivra/WebUpdateMonitorMessage.h"
#include "porting/system/zaz_flashburner.h"
#include "slx/acquisition/AnyTuner.h"
#include "slx/core/SIText.h"
#include "slx/selection/ServiceDeselectionParameters.h"
#include "slx/servicelist/AnySetTop.h"
#include "update/SoftwareUpgrader.h"
#include "utilities/AppNotify.h"
#include "utilities/NeverFail.h"
#include "utilities/QuoltBuildInfo.h"

namespace {

const char kModule[] = "slx/ivracontroltask";

// The PID an over-air search starts from: none, the monitor finds it.
enum : unsigned { NO_PID = 8192 };

// Posts the message; a message the full queue refuses is deleted. True when posted.
bool postOrDelete(IVRAControlTask& task, AnyMessage* message) {
    if (task.postMessage(message)) return true;
    delete message;
    return false;
}

// The five events of one update finder publisher.
struct FinderEvents {
    void (UpdateFinderPublisher::*finding)(int);
    void (UpdateFinderPublisher::*loading)(int);
    void (UpdateFinderPublisher::*complete)();
    void (UpdateFinderPublisher::*authenticationError)();
    void (UpdateFinderPublisher::*writeError)();
};

const FinderEvents kOverAirEvents = {&UpdateFinderPublisher::updateFinding, &UpdateFinderPublisher::updateLoading,
                                     &UpdateFinderPublisher::updateComplete, &UpdateFinderPublisher::updateAuthenticationError,
                                     &UpdateFinderPublisher::updateWriteError};
const FinderEvents kWebEvents = {&UpdateFinderPublisher::webUpdateFinding, &UpdateFinderPublisher::webUpdateLoading,
                                 &UpdateFinderPublisher::webUpdateComplete, &UpdateFinderPublisher::webUpdateAuthenticationError,
                                 &UpdateFinderPublisher::webUpdateWriteError};

}  // namespace

// ---- Over-air search ----

bool IVRAControlTask::searchForUpdate(unsigned tuner, bool useData) {
    if (tuner >= m_numberOfTuners) return false;
    TaskLock lock(*this);
    if (isAnyWebScanInProgress() || isAnyOadScanInProgress() || m_postedSearchTuner >= 0) return false;
    if (!postOrDelete(*this, new (quolt::neverFail) DoUpdateFinderMessage(tuner, true, useData))) return false;
    m_postedSearchTuner = static_cast<int>(tuner);
    return true;
}

// A search whose start is still queued counts as running: the stop is queued behind the start,
// which the task takes first.
bool IVRAControlTask::stopSearchForUpdate() {
    TaskLock lock(*this);
    unsigned tuner = m_searchTuner.load();
    if (m_postedSearchTuner >= 0) {
        tuner = static_cast<unsigned>(m_postedSearchTuner);
    } else if (!isAnyOadScanInProgress()) {
        return false;
    }
    return postOrDelete(*this, new (quolt::neverFail) DoUpdateFinderMessage(tuner, false, false));
}

bool IVRAControlTask::isAnyOadScanInProgress() const {
    return updateMonitor() != nullptr && updateMonitor()->isOadScanInProgress();
}

bool IVRAControlTask::isOadScanInProgress(unsigned tuner) const { return isAnyOadScanInProgress() && tuner == m_searchTuner.load(); }

// The search tuner is busy for selection, preparation and idle processing while a search runs.
bool IVRAControlTask::isSoftwareScanRunningLocked(int tuner) const {
    return tuner >= 0 && isOadScanInProgress(static_cast<unsigned>(tuner));
}

void IVRAControlTask::startUpdateMonitoringLocked() {
    AnyUpdateMonitor* monitor = updateMonitor();
    AnyTuner* tuner = m_setTop.tuner(0);
    if (monitor != nullptr && tuner != nullptr) monitor->startMonitoring(*tuner, 0);
}

void IVRAControlTask::stopOadScanLocked() {
    if (updateMonitor() == nullptr) return;
    updateMonitor()->stopOadScan();
    startUpdateMonitoringLocked();
}

// Message 8. A start that cannot begin (no monitor, or the monitor refuses) is reported as
// finding at 100 %, so that the UI closes its progress.
void IVRAControlTask::handleDoUpdateFinderMessageLocked(AnyMessage& message) {
    const DoUpdateFinderMessage& request = static_cast<const DoUpdateFinderMessage&>(message);
    unsigned tuner = request.tunerId();
    if (request.start()) m_postedSearchTuner = -1;
    if (tuner >= m_numberOfTuners) return;
    stopTunerIdleProcessingLocked(static_cast<int>(tuner));
    if (!request.start()) {
        stopOadScanLocked();
        return;
    }
    if (isAnyOadScanInProgress()) return;
    clearUpdateInformation();
    deselectServiceSynchronouslyLocked(static_cast<int>(tuner), ServiceDeselectionParameters(nullptr, true, false, false));
    AnyUpdateMonitor* monitor = updateMonitor();
    ServiceList* list = m_setTop.serviceList();
    AnyTuner* searchTuner = m_setTop.tuner(tuner);
    NITHub* nitHub = m_collaborators.nitHub;
    bool started = false;
    if (monitor == nullptr) {
        StartupLog::absent(kModule, "UpdateMonitor", "software update");
    } else if (list != nullptr && searchTuner != nullptr && nitHub != nullptr) {
        started = monitor->startOadScan(*list, *searchTuner, tuner, *nitHub, getCountry(), NO_PID, 0);
    }
    if (!started) m_updateFinderPublisher.updateFinding(100);
    m_searchTuner.store(tuner);
}

// Message 9: one event per report. An authentication or write error is published before
// anything else, also when the report says the update is complete: a failed update must not
// reach the UI as a success.
void IVRAControlTask::handleUpdateFinderMessageLocked(AnyMessage& message) {
    UpdateFinderMessage& report = static_cast<UpdateFinderMessage&>(message);
    takeUpdateProgressLocked(report, m_overAirUpdate, false);
    if (report.percentageSearched() == 100 || report.updateComplete()) stopOadScanLocked();
}

void IVRAControlTask::takeUpdateProgressLocked(UpdateFinderMessage& report, FoundUpdate& found, bool web) {
    bool descriptionsStored = false;
    {
        std::lock_guard<std::mutex> guard(m_updateLock);
        if (report.descriptionCount() > 0) {
            found.descriptions = report.takeDescriptions();
            found.softwareVersion = report.softwareVersion();
        }
        descriptionsStored = !found.descriptions.empty();
    }
    const FinderEvents& events = web ? kWebEvents : kOverAirEvents;
    UpdateFinderPublisher& publisher = web ? m_webUpdateFinderPublisher : m_updateFinderPublisher;
    int error = report.error();
    if (error == UpdateFinderMessage::AUTHENTICATION_ERROR) {
        (publisher.*events.authenticationError)();
    } else if (error == UpdateFinderMessage::WRITE_ERROR) {
        (publisher.*events.writeError)();
    } else if (report.updateComplete()) {
        (publisher.*events.complete)();
    } else if (report.percentageLoaded() > 0 || descriptionsStored) {
        (publisher.*events.loading)(report.percentageLoaded());
    } else if (error != UpdateFinderMessage::NO_ERROR) {
        (publisher.*events.writeError)();
    } else {
        (publisher.*events.finding)(report.percentageSearched());
    }
}

AnyUpdateMonitor* IVRAControlTask::updateMonitor() const {
    return m_collaborators.updateMonitor != nullptr ? m_collaborators.updateMonitor : m_updateLink.get();
}

// Message 15: an update announced on the watched multiplex, published with the details of the
// channel it was found on.
void IVRAControlTask::handleUpdateMonitorMessageLocked(AnyMessage& message) {
    const UpdateMonitorMessage& announcement = static_cast<const UpdateMonitorMessage&>(message);
    RFChannelDetails channel;
    setRFChannelDetailsFromAddress(announcement.getChannelContext(), channel);
    m_updateMonitorPublisher.updateMonitor(announcement.getUpdateType(), announcement.getIdentifiers(), channel,
                                           announcement.getIVRAPermissionHint(), announcement.getDescriptions(),
                                           announcement.getSchedules(), announcement.getProprietaryData(),
                                           announcement.getUpdatePid(), announcement.getUpdateProgramNumber(),
                                           announcement.hasUserDefinedValue1(), announcement.getUserDefinedValue1());
}

// ---- What is kept of a found update ----

unsigned IVRAControlTask::getUpdateDescriptionCount() const {
    std::lock_guard<std::mutex> guard(m_updateLock);
    return static_cast<unsigned>(m_overAirUpdate.descriptions.size());
}

bool IVRAControlTask::getUpdateDescription(unsigned index, LanguageCode& language, UString& text) const {
    if (!isAnyOadScanInProgress()) return false;
    std::lock_guard<std::mutex> guard(m_updateLock);
    if (index >= m_overAirUpdate.descriptions.size()) return false;
    const MultiLanguageString& description = m_overAirUpdate.descriptions[index];
    SIText::extractLongName(description.getString(), text);
    language = LanguageCode(description.getLanguageCode());
    return true;
}

bool IVRAControlTask::getUpdateSoftwareVersion(int& version) const {
    if (!isAnyOadScanInProgress()) return false;
    std::lock_guard<std::mutex> guard(m_updateLock);
    if (m_overAirUpdate.descriptions.empty()) return false;
    version = m_overAirUpdate.softwareVersion;
    return true;
}

void IVRAControlTask::clearUpdateInformation() {
    std::lock_guard<std::mutex> guard(m_updateLock);
    m_overAirUpdate = FoundUpdate();
}

bool IVRAControlTask::activateUpdate() {
    TaskLock lock(*this);
    return ZAZ_ZephrinActivateNewCode() == 1;
}

bool IVRAControlTask::activateWebUpdate() {
    TaskLock lock(*this);
    return ZAZ_ZephrinActivateNewCode() == 1;
}

// ---- Internet search ----

AnyWebUpdateMonitor* IVRAControlTask::webUpdateMonitor() const {
    return m_collaborators.webUpdateMonitor != nullptr ? m_collaborators.webUpdateMonitor : m_webUpdateLink.get();
}

bool IVRAControlTask::searchForWebUpdate(WebUpdateTriggerType trigger, WebSearchType type) {
    TaskLock lock(*this);
    if (isAnyOadScanInProgress()) return false;
    if (isAnyWebScanInProgress()) {
        if (trigger == WEB_UPDATE_TRIGGER_MENU) {
            postOrDelete(*this, new (quolt::neverFail) DoWebUpdateFinderMessage(false, WebUpdateTriggerType(), WebSearchType()));
        }
        return false;
    }
    return postOrDelete(*this, new (quolt::neverFail) DoWebUpdateFinderMessage(true, trigger, type));
}

bool IVRAControlTask::stopSearchForWebUpdate() {
    if (!isAnyWebScanInProgress()) return false;
    return postOrDelete(*this, new (quolt::neverFail) DoWebUpdateFinderMessage(false, WebUpdateTriggerType(), WebSearchType()));
}

bool IVRAControlTask::isAnyWebScanInProgress() const {
    return webUpdateMonitor() != nullptr && webUpdateMonitor()->isWebScanInProgress();
}

bool IVRAControlTask::isWebScanInProgress() const { return isAnyWebScanInProgress(); }

bool IVRAControlTask::isAnyWebUpdateServerAvailable() const {
    return webUpdateMonitor() != nullptr && webUpdateMonitor()->isAnyWebUpdateServerAvailable();
}

bool IVRAControlTask::isWebAutoUpdateSuccess() const {
    return webUpdateMonitor() != nullptr && webUpdateMonitor()->isWebAutoUpdateSuccess();
}

void IVRAControlTask::clearWebAutoUpdateSuccessFlag() {
    callNotifyFunction("clearWebAutoUpdateSuccessFlag");
    if (webUpdateMonitor() != nullptr) webUpdateMonitor()->clearWebAutoUpdateSuccessFlag();
}

bool IVRAControlTask::getWebUpdateSoftwareVersion(int& version) const {
    if (!isAnyWebScanInProgress()) return false;
    std::lock_guard<std::mutex> guard(m_updateLock);
    if (m_webUpdate.descriptions.empty()) return false;
    version = m_webUpdate.softwareVersion;
    return true;
}

void IVRAControlTask::clearWebUpdateInformation() {
    std::lock_guard<std::mutex> guard(m_updateLock);
    m_webUpdate = FoundUpdate();
}

void IVRAControlTask::stopWebScanLocked() {
    if (webUpdateMonitor() != nullptr) webUpdateMonitor()->stopWebScan();
}

// Message 39; a start that cannot begin is reported as finding at 100 %.
void IVRAControlTask::handleDoWebUpdateFinderMessageLocked(AnyMessage& message) {
    const DoWebUpdateFinderMessage& request = static_cast<const DoWebUpdateFinderMessage&>(message);
    if (!request.start()) {
        stopWebScanLocked();
        return;
    }
    if (isAnyWebScanInProgress()) return;
    clearWebUpdateInformation();
    AnyWebUpdateMonitor* monitor = webUpdateMonitor();
    bool started = false;
    if (monitor == nullptr) {
        StartupLog::absent(kModule, "WebUpdateMonitor", "software update");
    } else {
        started = monitor->startWebScan(request.triggerReason(), request.searchType());
    }
    if (!started) m_webUpdateFinderPublisher.webUpdateFinding(100);
}

// Message 40: as message 9, for the internet search.
void IVRAControlTask::handleWebUpdateFinderMessageLocked(AnyMessage& message) {
    WebUpdateFinderMessage& report = static_cast<WebUpdateFinderMessage&>(message);
    takeUpdateProgressLocked(report, m_webUpdate, true);
    if (report.percentageSearched() == 100 || report.webUpdateComplete()) stopWebScanLocked();
}

// Message 41: an update a server announced, published on the internet update monitor publisher.
void IVRAControlTask::handleWebUpdateMonitorMessageLocked(AnyMessage& message) {
    const WebUpdateMonitorMessage& announcement = static_cast<const WebUpdateMonitorMessage&>(message);
    m_webUpdateMonitorPublisher.webUpdateMonitor(announcement.getUpdateType(), announcement.getIdentifiers(),
                                                 announcement.getIVRAPermissionHint(), announcement.getDescriptions());
}

// ---- Removable storage ----

SoftwareUpgrader* IVRAControlTask::softwareUpgrader(bool make) {
    std::lock_guard<std::mutex> guard(m_upgraderLock);
    if (m_softwareUpgrader == nullptr && make) {
        m_softwareUpgrader.reset(new (quolt::neverFail) SoftwareUpgrader());
        if (!m_softwareUpgrader->initialise()) m_softwareUpgrader.reset();
    }
    return m_softwareUpgrader.get();
}

bool IVRAControlTask::searchForSoftwareUpgrade(const char* directory, long size, const char* name, bool* found, long* result) {
    if (found == nullptr || result == nullptr) return false;
    SoftwareUpgrader* upgrader = softwareUpgrader(true);
    return upgrader != nullptr && upgrader->searchForSoftwareUpgrade(directory, size, name, *found, *result);
}

bool IVRAControlTask::upgradeSoftware(unsigned* percentDone) {
    SoftwareUpgrader* upgrader = softwareUpgrader(false);
    return upgrader != nullptr && upgrader->upgradeSoftware(percentDone);
}

bool IVRAControlTask::cancelUpgradeSoftwareOperation() {
    SoftwareUpgrader* upgrader = softwareUpgrader(false);
    if (upgrader == nullptr) return false;
    upgrader->cancelUpgradeSoftwareOperation();
    return true;
}

bool IVRAControlTask::stopUpgradeSoftwareOperation() {
    SoftwareUpgrader* upgrader = softwareUpgrader(false);
    if (upgrader == nullptr) return false;
    upgrader->stopUpgradeSoftwareOperation();
    return true;
}

// ---- Versions ----

bool IVRAControlTask::queryVersions(IVRASoftwareVersionInfo& info) {
    info.first = 1;
    info.second = 29;
    info.softwareVersion = ZAZ_SoftwareVersion();
    info.minorVersion = ZAZ_SoftwareMinorVersion();
    info.buildId = UString(getQuoltBuildId());
    info.revision = UString(getSVNRevisionInfo());
    return true;
}

bool IVRAControlTask::querySoftwarePostfix(unsigned char& postfix) {
    char text[8] = "";
    ZAZ_SoftwareVersionPostfix(text);
    postfix = static_cast<unsigned char>(text[0]);
    return true;
}

bool IVRAControlTask::queryDCFName(UString& name) {
    const char* dcf = ZAZ_ZephrinGetDCFName();
    name = UString(dcf != nullptr ? dcf : "");
    return true;
}
