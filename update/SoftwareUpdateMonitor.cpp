/*
 * Turns changed PMTs into section filters, and the sections these deliver into update
 * announcements. processChangedPmt settles the signalling kind and PID; processSectionFor then
 * routes each section by table id and kind to the UNT object or to one of the two DSI handlers.
 * m_version remembers the last DSI version handled, so that repeats of it are dropped early.
 * initialise has to come first, because it sets up the mutex, the section consumer and the UNT
 * object the other methods use.
 */
#include "update/SoftwareUpdateMonitor.h"

#include "slx/dsmcc/AnyDiruSoftwareUpdateNotifier.h"
#include "slx/dsmcc/AnySectionFilterSource.h"
#include "slx/dsmcc/AnyUkOadDetector.h"
#include "slx/dsmcc/DsmccPmtProcessor.h"
#include "slx/dsmcc/DsmccSectionConsumer.h"
#include "update/DiruCompatibilityHost.h"
#include "update/DownloadServerInitiateSSU.h"
#include "update/DownloadServerInitiateUK.h"
#include "update/UpdateNotificationTable.h"
#include "utilities/QuoltTracer.h"

#include <vector>

namespace {

QuoltTracer s_tracer("oad_softwareupdatemonitor", false);

const unsigned DSI_MESSAGE_ID = 0x1006;
const unsigned CONTROL_TABLE_ID = 0x3B;
const unsigned MESSAGE_BODY = 20;  // section header and a message header without adaptation

// The 12-bit length field counts the bytes after the first three, hence the 3. Bytes 1 and 2 of
// 0xB0 0x40 give 3 + 64 = 67.
unsigned sectionLengthOf(const unsigned char* section) { return 3 + (((section[1] & 0x0F) << 8) | section[2]); }
// Five bits, so 0 to 31: NO_VERSION (255) can never equal a real version. A byte 5 of 0xC5 gives
// version 2.
unsigned versionOf(const unsigned char* section) { return (section[5] >> 1) & 0x1F; }

}  // namespace

SoftwareUpdateMonitor::SoftwareUpdateMonitor(AnyUkOadDetector& detector, AnyDiruSoftwareUpdateNotifier& notifier,
                                             AnySectionFilterSource& stream, AnyDiruHost& host,
                                             AnyCompatibilityHost* compatibility)
    : m_detector(detector), m_notifier(notifier), m_stream(stream), m_host(host), m_compatibility(compatibility) {}

SoftwareUpdateMonitor::~SoftwareUpdateMonitor() {
    if (m_monitoring.load()) stopMonitoring();
    // The UNT object was initialised with the consumer, so it has to go before the consumer is
    // destroyed.
    m_unt.reset();
    if (m_consumer != nullptr) m_stream.destroySectionConsumer(m_consumer, false);
}

bool SoftwareUpdateMonitor::initialise() {
    // The mutex comes first because the other operations lock it, and the consumer comes before
    // the UNT object, which is handed it in Initialise.
    if (!m_mutex.initialise()) return false;
    m_consumer = m_stream.createSectionConsumer(this);
    m_unt.reset(new UpdateNotificationTable(m_stream, &m_notifier, m_compatibility));
    return m_unt->Initialise(m_consumer);
}

void SoftwareUpdateMonitor::clear() {
    ZidadMutexLock lock(m_mutex);
    // Forgetting the version lets a DSI that was already handled be announced again. The kind, the
    // PID and the running filter stay as they are.
    m_version = NO_VERSION;
    if (m_unt) m_unt->ClearUNT();
}

// Starts no filter itself; filters come with the next processChangedPmt or
// resumeSoftwareUpdateFilters. Until this has run, processSectionFor drops every section.
void SoftwareUpdateMonitor::startMonitoring() {
    ZidadMutexLock lock(m_mutex);
    m_monitoring.store(true);
    m_version = NO_VERSION;
}

void SoftwareUpdateMonitor::stopMonitoring() {
    ZidadMutexLock lock(m_mutex);
    // processSectionFor tests this flag under the same mutex, so a section delivered late, after
    // the stop, is ignored.
    m_monitoring.store(false);
    m_kind = KIND_NONE;
    cancelSoftwareUpdateFilters();
}

void SoftwareUpdateMonitor::suspendSoftwareUpdateFilters() {
    ZidadMutexLock lock(m_mutex);
    // The kind, PID and version survive a suspension, so a resume filters the same PID again
    // without announcing an unchanged DSI twice.
    cancelSoftwareUpdateFilters();
}

void SoftwareUpdateMonitor::resumeSoftwareUpdateFilters() {
    ZidadMutexLock lock(m_mutex);
    startSoftwareUpdateFilters();
}

// The caller holds the mutex. The monitor's own filter is requested only when filtering is not
// suspended, a PID is known and no filter exists, so a repeated call does not request a second
// one.
void SoftwareUpdateMonitor::startSoftwareUpdateFilters() {
    if (!m_stream.isFilteringSuspended() && m_filter == nullptr && m_pid != NO_PID) {
        DIRU_FilterDescription description;
        description.pid = m_pid;
        description.tableIdAny = 0;
        description.tableId = CONTROL_TABLE_ID;
        description.extensionAny = 1;
        // Any version is let through, because a new version is recognised in the DSI handlers by
        // comparing with m_version.
        description.versionAny = 1;
        m_filter = m_stream.requestSectionFilter(description, m_consumer);
    }
    if (m_unt) m_unt->StartUntMonitoringFilter();
}

void SoftwareUpdateMonitor::cancelOwnFilter() {
    if (m_filter == nullptr) return;
    m_stream.cancelSectionFilter(m_filter);
    // startSoftwareUpdateFilters asks for a new filter only while this is null.
    m_filter = nullptr;
}

void SoftwareUpdateMonitor::cancelSoftwareUpdateFilters() {
    cancelOwnFilter();
    if (m_unt) m_unt->CancelUntMonitoringFilter();
}

// Returns false, with pid untouched, when the PMT carries no update signalling. The type found
// uses the numbers of Kind.
bool SoftwareUpdateMonitor::processChangedPmt(const unsigned char* pmt, unsigned length, bool oadScanRunning,
                                              unsigned& pid) {
    ZidadMutexLock lock(m_mutex);
    // A null pmt becomes an empty copy, whatever length says.
    std::vector<unsigned char> copy(pmt, pmt + (pmt != nullptr ? length : 0));
    unsigned program = 0, found = NO_PID;
    int type = 0;
    if (!DsmccPmtProcessor::searchForSoftwareUpdateSignalling(m_host, copy, program, type, found)) return false;
    pid = found;
    if (type == KIND_SIMPLE_SSU || type == KIND_UK_OAD) {
        if (m_filter != nullptr) {
            // An unchanged PID and kind keep the running filter and m_version, so a PMT change
            // elsewhere does not announce the same DSI again. During a scan the filter is
            // cancelled even when nothing changed.
            if (found == m_pid && type == m_kind && !oadScanRunning) return true;
            cancelOwnFilter();
            // Versions on another PID are unrelated to the old ones; an equal number there must
            // not pass for a repeat.
            m_version = NO_VERSION;
        }
        m_kind = type;
        m_pid = found;
        // During an over-air download scan the session gives the PMT to the download engine.
        if (!oadScanRunning) startSoftwareUpdateFilters();
    } else if (type == KIND_ENHANCED_SSU) {
        m_kind = type;
        // The UNT object learns the new PID before its filter is started.
        m_unt->NewUntPidFound(found);
        m_unt->StartUntMonitoringFilter();
    }
    return true;
}

// The monitor keeps ownership of the table. The result is null unless pid is the one the UNT is
// signalled on. No lock is taken here; readSsuDsi calls it with the mutex held.
UpdateNotificationTable* SoftwareUpdateMonitor::getUpdateNotificationTable(unsigned pid) {
    return m_unt && pid == m_unt->GetUntPid() ? m_unt.get() : nullptr;
}

int SoftwareUpdateMonitor::getUntStatus(unsigned pid) {
    return m_unt && pid == m_unt->GetUntPid() ? m_unt->GetUntStatus() : 0;
}

bool SoftwareUpdateMonitor::getSsuLocationAssociationTag(unsigned pid, unsigned& tag) {
    return m_unt && pid == m_unt->GetUntPid() && m_unt->GetSsuLocationAssociationTag(tag);
}

// The enhanced-SSU state the compatibility check asks for is the carousel's own type here: the
// download carousel this DSI mounts is enhanced exactly when it is of type 2.
bool SoftwareUpdateMonitor::readSsuDsi(const unsigned char* body, unsigned length, int carouselType, unsigned untPid,
                                       unsigned& diiTransactionId) {
    if (body == nullptr || (carouselType != 1 && carouselType != 2)) return false;
    ZidadMutexLock lock(m_mutex);
    DiruCompatibilityHost compatibility(carouselType == 2);
    // Only a type 2 carousel is paired with the UNT; type 1 is parsed without one. On failure
    // diiTransactionId is left untouched.
    DownloadServerInitiateSSU dsi(unsigned(carouselType), carouselType == 2 ? getUpdateNotificationTable(untPid) : nullptr,
                                  &compatibility);
    if (!dsi.LoadsFromStream(body, length)) return false;
    diiTransactionId = dsi.GetDiiTransactionId();
    return true;
}

bool SoftwareUpdateMonitor::isCurrentDateTimeWithinSchedule() {
    return m_unt && m_unt->IsCurrentDateTimeWithinSchedule() == 1;
}

void SoftwareUpdateMonitor::processEnhancedSsuUnt(unsigned pid, const unsigned char* section) {
    m_unt->ProcessSection(pid, section);
}

void SoftwareUpdateMonitor::processSection(const unsigned char* section, unsigned pid) { processSectionFor(section, pid); }

bool SoftwareUpdateMonitor::processSectionFor(const unsigned char* section, unsigned pid) {
    ZidadMutexLock lock(m_mutex);
    if (!m_monitoring.load() || section == nullptr) return false;
    unsigned tableId = section[0];
    if (tableId == UpdateNotificationTable::TABLE_ID) {
        return m_kind == KIND_ENHANCED_SSU && m_unt->ProcessSection(pid, section);
    }
    // Drops control sections that arrive from a PID other than the one currently signalled.
    if (tableId != CONTROL_TABLE_ID || pid != m_pid) return false;
    unsigned length = sectionLengthOf(section);
    // At least 24 bytes are needed: the 20 before the message body and the 4 of the CRC. This also
    // keeps the length subtractions in the DSI handlers from wrapping below zero.
    if (length < MESSAGE_BODY + 4) return false;
    if (m_kind == KIND_UK_OAD) return ukOadDsi(section, length);
    if (m_kind == KIND_SIMPLE_SSU) return simpleSsuDsi(section, length);
    return false;
}

// A UK over-air download DSI of a new section version: each manufacturer structure is offered to
// the detector.
bool SoftwareUpdateMonitor::ukOadDsi(const unsigned char* section, unsigned length) {
    unsigned version = versionOf(section);
    unsigned messageId = (section[10] << 8) | section[11];
    if (version == m_version || messageId != DSI_MESSAGE_ID) return false;
    DownloadServerInitiateUK dsi;
    if (!dsi.LoadsFromStream(section + MESSAGE_BODY, length - MESSAGE_BODY)) return false;
    // Stored only after a successful parse, so a DSI that failed to load is tried again when it is
    // repeated.
    m_version = version;
    bool announced = false;
    // The loop goes on after an accepted structure, so the detector sees all of them.
    for (unsigned i = 0; i < dsi.GetNumberOfMisStructures(); ++i) {
        if (m_detector.sendDetected(dsi, i)) announced = true;
    }
    trace_output(&s_tracer, 4, 1, 0, trace_string("UK OAD DSI version %u: %s\n", version, announced ? "update" : "nothing"));
    return announced;
}

// A simple SSU DSI (transaction id ending 0 or 1) of a new section version: an accepted group is
// announced with its software version.
bool SoftwareUpdateMonitor::simpleSsuDsi(const unsigned char* section, unsigned length) {
    unsigned transaction = (section[14] << 8) | section[15];
    if (transaction > 1) return false;
    unsigned version = versionOf(section);
    if (version == m_version) return false;
    // Stored before parsing, so a DSI that is refused below is not parsed again until its version
    // changes or m_version is reset.
    m_version = version;
    DownloadServerInitiateSSU dsi(KIND_SIMPLE_SSU, nullptr, m_compatibility);
    // The last 4 bytes are the section's CRC and not part of the message.
    if (!dsi.LoadsFromStream(section + MESSAGE_BODY, length - MESSAGE_BODY - 4)) return false;
    // A simple SSU announcement carries no texts and no schedules, hence the zero counts and null
    // arrays.
    m_notifier.notifySoftwareUpdateDetected(0, dsi.GetSoftwareVersion(), 0, nullptr, 0, nullptr);
    return true;
}
