#include "update/WebUpdateMonitor.h"

#include "porting/system/zaz_flashburner.h"
#include "update/DiruTulve.h"
#include "update/UpdateMonitor.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("slx/webupdatemonitor", false);

std::vector<MultiLanguageString> descriptionsOf(unsigned count, const DIRU_SoftwareUpdateMessageText* texts) {
    std::vector<MultiLanguageString> descriptions;
    UpdateMonitor::convertDiruSoftwareUpdateMessageTextToIvra(descriptions, count, texts);
    return descriptions;
}

}  // namespace

std::recursive_mutex WebUpdateMonitor::m_mutex;
WebUpdateMonitor* WebUpdateMonitor::s_registered = nullptr;

WebUpdateMonitor::WebUpdateMonitor(AnyWebUpdateMonitorSink& sink)
    : m_sink(sink),
      m_scanInProgress(false),
      m_serverCount(0),
      m_serverIndex(0),
      m_failedConnections(0),
      m_autoUpdateSuccess(false),
      m_percentageSearched(0),
      m_percentageLoaded(0),
      m_softwareVersion(0),
      m_updateType(0),
      m_downloadType(0),
      m_trigger(0),
      m_searchType(0) {}

WebUpdateMonitor::~WebUpdateMonitor() {
    std::lock_guard<std::recursive_mutex> hold(m_mutex);
    if (s_registered == this) s_registered = nullptr;
}

bool WebUpdateMonitor::initialise() {
    std::lock_guard<std::recursive_mutex> hold(m_mutex);
    s_registered = this;
    return true;
}

int WebUpdateMonitor::convertToDiruWebSearchType(int searchType) { return searchType >= 0 && searchType <= 3 ? searchType : 0; }

bool WebUpdateMonitor::startWebScan(int trigger, int searchType) {
    int count = DIRU_TulveGetRegisteredUpdateServerCount();
    {
        std::lock_guard<std::mutex> guard(m_stateLock);
        m_serverIndex = 0;
        m_serverCount = count;
        if (count == -1) return false;
        m_scanInProgress = true;
        m_failedConnections = 0;
        m_autoUpdateSuccess = false;
        m_trigger = trigger;
        m_searchType = searchType;
        clearUpdateStateLocked();
        m_percentageSearched = 0;
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("search of %d servers, type %d\n", count, searchType));
    // With no server the first next-server step reports the end.
    if (count == 0) {
        informWebScanComplete(-1);
        return true;
    }
    DIRU_TulveCommenceWebScan(0, convertToDiruWebSearchType(searchType));
    return true;
}

void WebUpdateMonitor::stopWebScan() {
    {
        std::lock_guard<std::mutex> guard(m_stateLock);
        m_scanInProgress = false;
        clearUpdateStateLocked();
    }
    DIRU_TulveFinishWebScan(nullptr);
}

bool WebUpdateMonitor::isWebScanInProgress() const {
    std::lock_guard<std::mutex> guard(m_stateLock);
    return m_scanInProgress;
}

int WebUpdateMonitor::getWhoRequestedWebUpdate() const {
    std::lock_guard<std::mutex> guard(m_stateLock);
    return m_trigger;
}

int WebUpdateMonitor::getSearchType() const {
    std::lock_guard<std::mutex> guard(m_stateLock);
    return m_searchType;
}

bool WebUpdateMonitor::isAnyWebUpdateServerAvailable() const {
    std::lock_guard<std::mutex> guard(m_stateLock);
    return m_serverCount != 0 && m_serverCount != m_failedConnections;
}

bool WebUpdateMonitor::isWebAutoUpdateSuccess() const {
    std::lock_guard<std::mutex> guard(m_stateLock);
    return m_autoUpdateSuccess;
}

void WebUpdateMonitor::clearWebAutoUpdateSuccessFlag() {
    std::lock_guard<std::mutex> guard(m_stateLock);
    m_autoUpdateSuccess = false;
}

void WebUpdateMonitor::clearUpdateStateLocked() {
    m_descriptions.clear();
    m_softwareVersion = 0;
    m_updateType = 0;
    m_downloadType = 0;
}

WebUpdateFinderReport WebUpdateMonitor::reportLocked(int loaded, bool complete, int error, bool withDescriptions) const {
    return makeFinderReport(m_percentageSearched, loaded, complete, m_softwareVersion, m_updateType, m_downloadType, error,
                            withDescriptions ? &m_descriptions : nullptr);
}

// Reports the step and starts the next server's search; false when the servers are done.
bool WebUpdateMonitor::nextServerLocked() {
    m_percentageLoaded = 0;
    ++m_serverIndex;
    m_percentageSearched = m_serverCount > 0 ? m_serverIndex * 100 / m_serverCount : 100;
    return m_serverIndex < m_serverCount;
}

void WebUpdateMonitor::informWebScanComplete(signed char code) {
    enum Next { NEXT_SERVER, STOP, NOTHING } next = NEXT_SERVER;
    bool postReport = false;
    WebUpdateFinderReport report;
    if (code == 0) {
        DIRU_TulveWebHandle_t* handle = DIRU_TulveFinishWebScan(nullptr);
        if (handle != nullptr) {
            DIRU_TulveFree(handle);
            std::lock_guard<std::mutex> guard(m_stateLock);
            if (m_trigger != TRIGGER_AUTOMATIC) {
                report = reportLocked(100, true, 0, false);
                postReport = true;
                next = STOP;
            } else {
                m_autoUpdateSuccess = true;
            }
        }
    } else if (code == 1) {
        std::lock_guard<std::mutex> guard(m_stateLock);
        ++m_failedConnections;
    } else if (code >= 3 && code <= 6) {
        std::lock_guard<std::mutex> guard(m_stateLock);
        report = reportLocked(m_percentageLoaded, false, 1, false);
        postReport = true;
        if (m_trigger == TRIGGER_MENU) next = STOP;
    } else if (code == 10) {
        next = NOTHING;
    } else if (code == 14) {
        std::lock_guard<std::mutex> guard(m_stateLock);
        report = reportLocked(m_percentageLoaded, false, 2, false);
        postReport = true;
        next = STOP;
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("server search complete, code %d\n", code));
    if (postReport) m_sink.postFinderReport(report);
    if (next == STOP) {
        stopWebScan();
        return;
    }
    if (next == NOTHING) return;
    int index = 0;
    int searchType = 0;
    bool more = false;
    {
        std::lock_guard<std::mutex> guard(m_stateLock);
        if (!m_scanInProgress) return;
        more = nextServerLocked();
        report = reportLocked(0, false, 0, false);
        index = m_serverIndex;
        searchType = convertToDiruWebSearchType(m_searchType);
    }
    m_sink.postFinderReport(report);
    if (!more) return;
    DIRU_TulveCommenceWebScan(index, searchType);
    std::lock_guard<std::mutex> guard(m_stateLock);
    clearUpdateStateLocked();
    m_percentageSearched = 0;
}

void WebUpdateMonitor::informPercentageComplete(unsigned percentage) {
    WebUpdateFinderReport report;
    {
        std::lock_guard<std::mutex> guard(m_stateLock);
        m_percentageLoaded = static_cast<int>(percentage);
        report = reportLocked(m_percentageLoaded, false, 0, false);
    }
    m_sink.postFinderReport(report);
}

bool WebUpdateMonitor::askPermission() {
    WebUpdateFinderReport report;
    bool yes = true;
    {
        std::lock_guard<std::mutex> guard(m_stateLock);
        report = reportLocked(m_percentageLoaded, false, 0, true);
        yes = m_trigger != TRIGGER_AUTOMATIC;
    }
    m_sink.postFinderReport(report);
    return yes;
}

void WebUpdateMonitor::softwareUpdateDetected(DIRU_SoftwareUpdateDownloadType type, unsigned version, unsigned textCount,
                                              const DIRU_SoftwareUpdateMessageText* texts) {
    std::vector<MultiLanguageString> descriptions = descriptionsOf(textCount, texts);
    {
        std::lock_guard<std::mutex> guard(m_stateLock);
        if (m_scanInProgress) {
            m_downloadType = type;
            m_softwareVersion = version;
            m_descriptions = descriptions;
        }
    }
    WebUpdateAnnouncement announcement;
    announcement.updateType = 5;
    announcement.oui = ZAZ_SoftwareUpdateGetOUI();
    announcement.version = version;
    announcement.downloadType = type;
    announcement.texts = descriptions;
    m_sink.postAnnouncement(announcement);
}

void WebUpdateMonitor::percentageComplete(unsigned percentage) {
    std::lock_guard<std::recursive_mutex> hold(m_mutex);
    if (s_registered != nullptr) s_registered->informPercentageComplete(percentage);
}

bool WebUpdateMonitor::tulveGetPermissionCalled() {
    std::lock_guard<std::recursive_mutex> hold(m_mutex);
    return s_registered == nullptr || s_registered->askPermission();
}

void WebUpdateMonitor::webScanComplete(signed char code) {
    std::lock_guard<std::recursive_mutex> hold(m_mutex);
    if (s_registered != nullptr) s_registered->informWebScanComplete(code);
}

void WebUpdateMonitor::softwareUpdateFound(DIRU_SoftwareUpdateDownloadType type, unsigned version, unsigned textCount,
                                           const DIRU_SoftwareUpdateMessageText* texts) {
    std::lock_guard<std::recursive_mutex> hold(m_mutex);
    if (s_registered != nullptr) s_registered->softwareUpdateDetected(type, version, textCount, texts);
}

std::recursive_mutex& WebUpdateMonitor::getRegisteredWebUpdateMonitorMutex() { return m_mutex; }
