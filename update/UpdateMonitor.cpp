#include "update/UpdateMonitor.h"

#include "porting/system/zaz_flashburner.h"
#include "slx/acquisition/AnyNITHub.h"
#include "slx/acquisition/AnyTuner.h"
#include "slx/descriptors/LinkageDescriptor.h"
#include "slx/descriptors/TerrestrialDeliveryDescriptor.h"
#include "slx/selection/RadioFrequencyPlans.h"
#include "slx/servicelist/ServiceList.h"
#include "slx/tables/NIT.h"
#include "update/DiruZephrin.h"
#include "utilities/DateTime.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <thread>

namespace {

QuoltTracer s_tracer("slx/updatemonitor", false);

enum : unsigned { SSU_SERVICE_LINKAGE = 0x09, SSU_SCAN_LINKAGE = 0x0A };
enum : CountryCode { DENMARK = 2, FINLAND = 3, NORWAY = 8, SWEDEN = 12, IRELAND = 37 };
// The network type of a stream found through an SSU service linkage: terrestrial.
const ZAZ_Network kLinkageNetworkType = ZAZ_NETWORK_TERRESTRIAL;

// Countries whose search leaves out the tuner's known streams.
bool skipsKnownStreams(CountryCode country) {
    return country == DENMARK || country == NORWAY || country == SWEDEN || country == IRELAND;
}

// Countries whose search takes only the service list's streams of their own networks.
bool filtersByNetworkCountry(CountryCode country) { return skipsKnownStreams(country) || country == FINLAND; }

// One unit of a schedule: seconds, minutes, hours or days; anything else is read as seconds. The
// record may hold a number outside the enumeration: its bytes are read as a plain number.
unsigned scheduleUnit(const DIRU_SoftwareUpdateTimeUnit& unit) {
    std::underlying_type<DIRU_SoftwareUpdateTimeUnit>::type raw;
    std::memcpy(&raw, &unit, sizeof raw);
    return raw <= 3 ? static_cast<unsigned>(raw) : 0;
}

}  // namespace

std::recursive_mutex UpdateMonitor::the_mutex;
UpdateMonitor* UpdateMonitor::s_registered = nullptr;
std::atomic<unsigned> UpdateMonitor::s_deliveries{0};

// A post under way: counted, so that a monitor being destroyed waits until its sink is left.
class UpdateMonitor::Delivery {
public:
    Delivery() { s_deliveries.fetch_add(1); }
    ~Delivery() { s_deliveries.fetch_sub(1); }
};

UpdateMonitor::UpdateMonitor(const ServiceList& services, AnyUpdateMonitorSink& sink)
    : m_services(&services),
      m_sink(sink),
      m_nitHub(nullptr),
      m_tuner(nullptr),
      m_tunerId(0),
      m_locked(false),
      m_scanInProgress(false),
      m_nextIndex(0),
      m_total(0),
      m_searched(0),
      m_percentageSearched(0),
      m_percentageLoaded(0),
      m_linkage{-1, -1, -1, -1},
      m_linkagePending(false),
      m_targetPending(false),
      m_softwareVersion(0),
      m_downloadType(0) {}

UpdateMonitor::~UpdateMonitor() {
    AnyTuner* tuner = nullptr;
    AnyNITHub* hub = nullptr;
    {
        std::lock_guard<std::recursive_mutex> hold(the_mutex);
        if (s_registered == this) s_registered = nullptr;
        tuner = m_tuner;
        hub = m_nitHub;
        m_tuner = nullptr;
        m_nitHub = nullptr;
        m_scanInProgress = false;
        m_descriptions.clear();
    }
    if (tuner != nullptr) tuner->detach(*this);
    if (hub != nullptr) hub->deregisterFromUpdates(*this);
    // Posts that began before the deregistration reach the sink still: wait for them to end.
    while (s_deliveries.load() != 0) std::this_thread::yield();
}

bool UpdateMonitor::initialise() {
    std::lock_guard<std::recursive_mutex> hold(the_mutex);
    s_registered = this;
    return true;
}

std::recursive_mutex& UpdateMonitor::getRegisteredUpdateMonitorMutex() { return the_mutex; }

// ---- Monitoring ----

void UpdateMonitor::startMonitoring(AnyTuner& tuner, unsigned tunerId) {
    AnyTuner* previous = nullptr;
    {
        std::lock_guard<std::recursive_mutex> hold(the_mutex);
        if (m_scanInProgress) return;
        if (m_tuner == &tuner) {
            m_tunerId = tunerId;
            return;
        }
        previous = m_tuner;
        m_tuner = &tuner;
        m_tunerId = tunerId;
        m_locked = false;
    }
    if (previous != nullptr) previous->detach(*this);
    tuner.attach(*this);
}

bool UpdateMonitor::stopMonitoring() {
    AnyTuner* tuner = nullptr;
    {
        std::lock_guard<std::recursive_mutex> hold(the_mutex);
        if (m_scanInProgress) return true;
        if (m_tuner == nullptr) return false;
        tuner = m_tuner;
        m_tuner = nullptr;
        m_locked = false;
    }
    tuner->detach(*this);
    return true;
}

bool UpdateMonitor::isMonitoring(int tunerId) const {
    std::lock_guard<std::recursive_mutex> hold(the_mutex);
    return m_tuner != nullptr && static_cast<int>(m_tunerId) == tunerId;
}

// ---- Search ----

bool UpdateMonitor::startOadScan(const ServiceList& services, AnyTuner& tuner, unsigned tunerId, AnyNITHub& nitHub,
                                 CountryCode country, unsigned, unsigned long) {
    AnyTuner* previous = nullptr;
    bool attach = false;
    {
        std::lock_guard<std::recursive_mutex> hold(the_mutex);
        if (m_scanInProgress) return false;
        attach = m_tuner != &tuner;
        if (attach) previous = m_tuner;
        m_services = &services;
        m_tuner = &tuner;
        m_tunerId = tunerId;
        m_streams.clear();
        m_visited.clear();
        m_linkage = DIRU_DVBService{-1, -1, -1, -1};
        m_linkagePending = false;
        // The target of an earlier search would count as already taken, and the linkage that
        // names it would never be followed again.
        m_target = TransportStreamAddress();
        m_targetPending = false;
    }
    if (previous != nullptr) previous->detach(*this);
    if (attach) tuner.attach(*this);

    // The list is gathered without the_mutex: the tuner and the service list have locks of their own.
    std::vector<TransportStreamAddress> streams;
    if (!skipsKnownStreams(country)) {
        ArrayOfTransportStreamAddress known;
        if (tuner.getKnownTransportStreams(known)) {
            for (unsigned i = 0; i < known.size(); ++i) streams.push_back(known[i]);
        }
    }
    for (ServiceListConstIterator it = services.begin(); it != services.end(); ++it) {
        TransportStreamAddress address;
        if (!services.lookup(it->handle(), address)) continue;
        if (std::find(streams.begin(), streams.end(), address) != streams.end()) continue;
        if (filtersByNetworkCountry(country)) {
            CountryCode networkCountry = CountryIF::OTHER;
            if (!CountryIF::getCountryUsingOriginalNetworkId(static_cast<unsigned>(it->onid()), networkCountry) ||
                networkCountry != country) {
                continue;
            }
        }
        streams.push_back(address);
    }
    if (streams.empty() || !DIRU_ZephrinCommenceOadScan(static_cast<int>(tunerId))) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("no search: %u streams\n", unsigned(streams.size())));
        std::lock_guard<std::recursive_mutex> hold(the_mutex);
        m_total = 0;
        return false;
    }
    TransportStreamAddress first;
    {
        std::lock_guard<std::recursive_mutex> hold(the_mutex);
        m_streams = streams;
        m_nitHub = &nitHub;  // registered with below, left when the search stops
        m_total = static_cast<unsigned>(streams.size());
        clearUpdateMonitorLocked();
        m_scanInProgress = true;
        m_nextIndex = 0;
        m_searched = 0;
        m_percentageSearched = 0;
        first = m_streams[0];
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("search of %u streams on tuner %u\n", unsigned(streams.size()), tunerId));
    bool accepted = tune(&tuner, first);
    nitHub.registerForUpdates(*this);
    if (!accepted) {
        {
            std::lock_guard<std::recursive_mutex> hold(the_mutex);
            ++m_searched;
        }
        nextTransportStream();
    }
    return true;
}

void UpdateMonitor::stopOadScan() {
    AnyTuner* tuner = nullptr;
    AnyNITHub* hub = nullptr;
    {
        std::lock_guard<std::recursive_mutex> hold(the_mutex);
        if (!m_scanInProgress) return;
        m_scanInProgress = false;
        tuner = m_tuner;
        hub = m_nitHub;
        m_tuner = nullptr;
        m_nitHub = nullptr;
    }
    if (tuner != nullptr) tuner->detach(*this);
    if (hub != nullptr) hub->deregisterFromUpdates(*this);
    DIRU_ZephrinFinishOadScan(nullptr);
    std::lock_guard<std::recursive_mutex> hold(the_mutex);
    clearUpdateMonitorLocked();
}

bool UpdateMonitor::isOadScanInProgress() const {
    std::lock_guard<std::recursive_mutex> hold(the_mutex);
    return m_scanInProgress;
}

bool UpdateMonitor::isVisitedLocked(const TransportStreamAddress& address) const {
    return std::find(m_visited.begin(), m_visited.end(), address) != m_visited.end();
}

bool UpdateMonitor::tune(AnyTuner* tuner, const TransportStreamAddress& address) {
    if (tuner == nullptr || !tuner->setCurrentTunerChannel(address, false)) return false;
    std::lock_guard<std::recursive_mutex> hold(the_mutex);
    if (!isVisitedLocked(address)) m_visited.push_back(address);
    return true;
}

void UpdateMonitor::nextTransportStream() {
    for (;;) {
        Outbox out;
        TransportStreamAddress address;
        AnyTuner* tuner = nullptr;
        bool tuneIt = false;
        {
            std::lock_guard<std::recursive_mutex> hold(the_mutex);
            if (m_total == 0 || !m_scanInProgress) return;
            m_percentageLoaded = 0;
            m_percentageSearched = static_cast<int>(m_searched * 100 / m_total);
            out.reports.push_back(reportLocked(0, false, 0, false));
            ++m_nextIndex;
            if (m_nextIndex < m_total) {
                address = m_streams[m_nextIndex];
                tuner = m_tuner;
                tuneIt = !isVisitedLocked(address);
            }
        }
        deliver(out);
        // At the list's end the report above is the last; the control task ends the search.
        if (tuner == nullptr) return;
        if (tuneIt && tune(tuner, address)) return;
        std::lock_guard<std::recursive_mutex> hold(the_mutex);
        ++m_searched;
    }
}

// ---- Tuner events ----

void UpdateMonitor::lockSucceeded(const TransportStreamAddress& address, const VectorRazidud_uint8&, AnyTuner&) {
    bool scanning = false;
    {
        std::lock_guard<std::recursive_mutex> hold(the_mutex);
        if (m_locked && m_lockedAddress == address) return;
        m_lockedAddress = address;
        m_locked = true;
        scanning = m_scanInProgress;
    }
    if (scanning) DIRU_ZephrinTSLocked();
}

void UpdateMonitor::lockFailed(const TransportStreamAddress&, AnyTuner&) {
    {
        std::lock_guard<std::recursive_mutex> hold(the_mutex);
        clearUpdateMonitorLocked();
        if (!m_scanInProgress) return;
        ++m_searched;
    }
    nextTransportStream();
}

// ---- NIT ----

void UpdateMonitor::update(const CountedPointerOfNIT& nit, bool complete) {
    if (!complete || nit.get() == nullptr || !isOadScanInProgress()) return;
    for (unsigned n = 0;; ++n) {
        Descriptor descriptor = nit->linkageDescriptor(n);
        if (descriptor.isNull()) break;
        LinkageDescriptor linkage(descriptor);
        unsigned type = linkage.type();
        if (type == SSU_SCAN_LINKAGE) {
            unsigned char tableType = 0;
            unsigned short onid = 0;
            unsigned short tsid = 0;
            if (!linkage.ssuScanLinkage(tableType, onid, tsid) || (tableType != 1 && tableType != 2)) continue;
            std::lock_guard<std::recursive_mutex> hold(the_mutex);
            if (m_linkage.originalNetworkId != onid || m_linkage.transportStreamId != tsid) {
                m_linkage.originalNetworkId = onid;
                m_linkage.transportStreamId = tsid;
                m_linkagePending = true;
            }
        } else if (type == SSU_SERVICE_LINKAGE) {
            unsigned oui = 0;
            if (!linkage.ssuOui(oui) || oui != ZAZ_SoftwareUpdateGetOUI()) continue;
            followServiceLinkage(*nit, linkage.originalNetworkId(), linkage.transportStreamId());
        }
    }
}

// The terrestrial streams of the NIT with the linkage's ids become the search's target; satellite
// and cable delivery are not followed. A stream the service list knows is taken at the address it
// was found at, the one the search's list and visited list hold: the frequency-search step of its
// frequency is another number for the same multiplex, which would be tuned a second time when the
// list reaches it. An unknown stream is tuned at the step of its frequency.
void UpdateMonitor::followServiceLinkage(const NIT& nit, unsigned onid, unsigned tsid) {
    if (!m_sink.terrestrialTunerEnabled()) return;
    RadioFrequencyPlans plans(RadioFrequencyPlans::FREQUENCY_SEARCH, false);
    TransportStreamAddress known;
    bool isKnown = knownTerrestrialAddress(onid, tsid, known);
    for (NITSubtableConstIterator it = nit.begin(); it != nit.end(); ++it) {
        if (it.originalNetworkId() != onid || it.transportStreamId() != tsid) continue;
        Descriptor descriptor = it.terrestrialDeliveryDescriptor();
        if (descriptor.isNull()) continue;
        TerrestrialDeliveryDescriptor delivery(descriptor);
        int index = 0;
        if (!plans.getFrequencySearchChannelIndex(static_cast<int>(delivery.centreFrequency() / 100), index)) continue;
        TransportStreamAddress address = isKnown ? known : TransportStreamAddress(index, kLinkageNetworkType);
        std::lock_guard<std::recursive_mutex> hold(the_mutex);
        bool same = m_target.channelNumber() == address.channelNumber() && m_target.cellIdentifier() == address.cellIdentifier();
        if (same || isVisitedLocked(address)) continue;
        m_target = address;
        m_targetPending = true;
    }
}

bool UpdateMonitor::knownTerrestrialAddress(unsigned onid, unsigned tsid, TransportStreamAddress& address) const {
    const ServiceList* services = nullptr;
    {
        std::lock_guard<std::recursive_mutex> hold(the_mutex);
        services = m_services;
    }
    ArrayOfInt channels;
    if (services == nullptr || !services->lookupChannel(onid, tsid, channels, true)) return false;
    for (unsigned i = 0; i < channels.size(); ++i) {
        TransportStreamAddress candidate;
        if (services->lookupChannel(channels[i], candidate) && (candidate.getNetworkType() & NETWORK_TERRESTRIAL) != 0) {
            address = candidate;
            return true;
        }
    }
    return false;
}

// ---- Findings of the download engine ----

void UpdateMonitor::informTSSearchComplete(signed char code, Outbox& out) {
    bool targetPending = false;
    bool linkagePending = false;
    TransportStreamAddress target;
    DIRU_DVBService linkage{-1, -1, -1, -1};
    {
        std::lock_guard<std::recursive_mutex> hold(the_mutex);
        if (m_total == 0) return;
        ++m_searched;
        m_percentageSearched = static_cast<int>(m_searched * 100 / m_total);
    }
    if (code == 0) {
        void* handle = DIRU_ZephrinFinishOadScan(nullptr);
        if (handle != nullptr) {
            DIRU_ZephrinFree(handle);
            std::lock_guard<std::recursive_mutex> hold(the_mutex);
            out.reports.push_back(reportLocked(100, true, 0, false));
            return;
        }
    } else if (code >= 3 && code <= 6) {
        std::lock_guard<std::recursive_mutex> hold(the_mutex);
        out.reports.push_back(reportLocked(m_percentageLoaded, false, 1, false));
    } else if (code == 14) {
        std::lock_guard<std::recursive_mutex> hold(the_mutex);
        out.reports.push_back(reportLocked(m_percentageLoaded, false, 2, false));
    }
    {
        std::lock_guard<std::recursive_mutex> hold(the_mutex);
        linkagePending = m_linkagePending;
        linkage = m_linkage;
        m_linkagePending = false;
        targetPending = m_targetPending;
        target = m_target;
        m_targetPending = false;
    }
    // The reports go before the next tune, in the order the search made them.
    deliver(out);
    continueAfterSearch(targetPending, target, linkagePending, linkage);
}

void UpdateMonitor::continueAfterSearch(bool targetPending, const TransportStreamAddress& target, bool linkagePending,
                                        const DIRU_DVBService& linkage) {
    AnyTuner* tuner = nullptr;
    TransportStreamAddress address;
    bool tuneIt = false;
    if (targetPending) {
        address = target;
        tuneIt = true;
    } else if (linkagePending) {
        ArrayOfInt handles;
        const ServiceList* services = nullptr;
        {
            std::lock_guard<std::recursive_mutex> hold(the_mutex);
            services = m_services;
        }
        // Services the user removed from the view count too: an update service is rarely watched.
        if (services != nullptr && services->lookup(linkage, handles, true) && handles.size() > 0 &&
            services->lookup(handles[0], address)) {
            std::lock_guard<std::recursive_mutex> hold(the_mutex);
            tuneIt = !m_locked || !(address == m_lockedAddress);
        }
    }
    if (tuneIt) {
        {
            std::lock_guard<std::recursive_mutex> hold(the_mutex);
            if (!m_scanInProgress) return;
            // The linked stream does not count as one of the list.
            if (m_searched > 0) --m_searched;
            m_percentageSearched = static_cast<int>(m_searched * 100 / m_total);
            tuner = m_tuner;
        }
        trace_output(&s_tracer, 3, 1, 0, trace_string("following SSU linkage to channel %d\n", address.channelNumber()));
        tune(tuner, address);
        return;
    }
    nextTransportStream();
}

void UpdateMonitor::softwareUpdateDetected(int tunerId, int downloadType, unsigned version, unsigned textCount,
                                           const DIRU_SoftwareUpdateMessageText* texts, unsigned scheduleCount,
                                           const DIRU_SoftwareUpdateSchedule* schedules, Outbox& out) {
    std::lock_guard<std::recursive_mutex> hold(the_mutex);
    if (m_tuner == nullptr || static_cast<int>(m_tunerId) != tunerId) return;
    if (m_scanInProgress && downloadType != 0) {
        m_downloadType = downloadType;
        m_softwareVersion = version;
        m_descriptions.clear();
        convertDiruSoftwareUpdateMessageTextToIvra(m_descriptions, textCount, texts);
    }
    if (!m_locked) return;
    UpdateAnnouncement announcement;
    announcement.updateType = 1;
    announcement.identifiers[0] = ZAZ_SoftwareUpdateGetOUI();
    announcement.identifiers[4] = version;
    announcement.channel = m_lockedAddress;
    announcement.permissionHint = convertDiruUpdateDownloadTypeToIvra(downloadType);
    convertDiruSoftwareUpdateMessageTextToIvra(announcement.texts, textCount, texts);
    convertDiruSoftwareUpdateScheduleToIvra(announcement.schedules, scheduleCount, schedules);
    out.announcements.push_back(std::move(announcement));
}

void UpdateMonitor::proprietarySoftwareUpdateDetected(UpdateAnnouncement announcement, bool setOui, Outbox& out) {
    std::lock_guard<std::recursive_mutex> hold(the_mutex);
    if (!m_locked) return;
    announcement.channel = m_lockedAddress;
    if (setOui) announcement.identifiers[0] = ZAZ_SoftwareUpdateGetOUI();
    out.announcements.push_back(std::move(announcement));
}

void UpdateMonitor::askPermission(Outbox& out) {
    std::lock_guard<std::recursive_mutex> hold(the_mutex);
    if (m_locked) out.reports.push_back(reportLocked(m_percentageLoaded, false, 0, true));
}

void UpdateMonitor::informPercentageComplete(unsigned percentage, Outbox& out) {
    std::lock_guard<std::recursive_mutex> hold(the_mutex);
    if (!m_locked) return;
    m_percentageLoaded = static_cast<int>(percentage);
    out.reports.push_back(reportLocked(m_percentageLoaded, false, 0, false));
}

void UpdateMonitor::clearUpdateMonitorLocked() {
    m_locked = false;
    m_descriptions.clear();
    m_softwareVersion = 0;
    m_downloadType = 0;
}

// The search reports no update type (0).
UpdateFinderReport UpdateMonitor::reportLocked(int loaded, bool complete, int error, bool withDescriptions) const {
    return makeFinderReport(m_percentageSearched, loaded, complete, m_softwareVersion, 0, m_downloadType, error,
                            withDescriptions ? &m_descriptions : nullptr);
}

void UpdateMonitor::deliver(Outbox& out) {
    Delivery delivery;
    for (UpdateFinderReport& report : out.reports) m_sink.postFinderReport(std::move(report));
    for (UpdateAnnouncement& announcement : out.announcements) m_sink.postAnnouncement(std::move(announcement));
    out.reports.clear();
    out.announcements.clear();
}

// ---- Entry points ----
//
// Each finds the registered monitor and counts a delivery under the_mutex, so that the monitor
// outlives the call after the_mutex is released; what the call leaves is posted after release.

template <typename Call>
bool UpdateMonitor::withRegistered(bool underMutex, Call call) {
    Outbox out;
    std::unique_lock<std::recursive_mutex> hold(the_mutex);
    UpdateMonitor* monitor = s_registered;
    if (monitor == nullptr) return false;
    Delivery delivery;
    if (!underMutex) hold.unlock();
    call(*monitor, out);
    if (hold.owns_lock()) hold.unlock();
    monitor->deliver(out);
    return true;
}

void UpdateMonitor::percentageComplete(unsigned percentage) {
    withRegistered(true, [&](UpdateMonitor& m, Outbox& out) { m.informPercentageComplete(percentage, out); });
}

// The engine may write: always yes.
bool UpdateMonitor::zephrinGetPermissionCalled() {
    withRegistered(true, [](UpdateMonitor& m, Outbox& out) { m.askPermission(out); });
    return true;
}

// Tunes the next stream: runs without the_mutex, which the tuner's own events take.
void UpdateMonitor::tsSearchComplete(signed char code) {
    withRegistered(false, [&](UpdateMonitor& m, Outbox& out) { m.informTSSearchComplete(code, out); });
}

void UpdateMonitor::softwareUpdateFound(int tunerId, int downloadType, unsigned version, unsigned textCount,
                                        const DIRU_SoftwareUpdateMessageText* texts, unsigned scheduleCount,
                                        const DIRU_SoftwareUpdateSchedule* schedules) {
    withRegistered(true, [&](UpdateMonitor& m, Outbox& out) {
        m.softwareUpdateDetected(tunerId, downloadType, version, textCount, texts, scheduleCount, schedules, out);
    });
}

void UpdateMonitor::proprietarySoftwareUpdateFound(UpdateAnnouncement announcement) {
    withRegistered(true, [&](UpdateMonitor& m, Outbox& out) { m.proprietarySoftwareUpdateDetected(std::move(announcement), true, out); });
}

void UpdateMonitor::postUpdateMonitorMessage(UpdateAnnouncement announcement) {
    withRegistered(true, [&](UpdateMonitor& m, Outbox& out) { m.proprietarySoftwareUpdateDetected(std::move(announcement), false, out); });
}

// ---- Conversions ----

int UpdateMonitor::convertDiruUpdateDownloadTypeToIvra(int downloadType) {
    return downloadType >= 0 && downloadType <= 2 ? downloadType : 0;
}

void UpdateMonitor::convertDiruSoftwareUpdateMessageTextToIvra(std::vector<MultiLanguageString>& out, unsigned count,
                                                               const DIRU_SoftwareUpdateMessageText* texts) {
    if (texts == nullptr) return;
    out.reserve(out.size() + count);
    for (unsigned i = 0; i < count; ++i) {
        MultiLanguageString text;
        text.initialise(texts[i].text, texts[i].text != nullptr ? texts[i].length : 0,
                        reinterpret_cast<const unsigned char*>(texts[i].language));
        out.push_back(text);
    }
}

void UpdateMonitor::convertDiruSoftwareUpdateScheduleToIvra(std::vector<UpdateAnnouncementSchedule>& out, unsigned count,
                                                            const DIRU_SoftwareUpdateSchedule* schedules) {
    if (schedules == nullptr) return;
    out.reserve(out.size() + count);
    for (unsigned i = 0; i < count; ++i) {
        const DIRU_SoftwareUpdateSchedule& in = schedules[i];
        UpdateAnnouncementSchedule schedule;
        schedule.start = c5DateTime(in.startDateTime);
        schedule.end = c5DateTime(in.endDateTime);
        schedule.finalAvailability = in.finalAvailability != 0;
        schedule.periodic = in.periodicityFlag != 0;
        schedule.period = in.period;
        schedule.periodUnit = scheduleUnit(in.periodUnit);
        schedule.duration = in.duration;
        schedule.durationUnit = scheduleUnit(in.durationUnit);
        schedule.cycleTime = in.estimatedCycleTime;
        schedule.cycleTimeUnit = scheduleUnit(in.estimatedCycleTimeUnit);
        out.push_back(schedule);
    }
}
