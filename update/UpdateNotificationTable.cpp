#include "update/UpdateNotificationTable.h"

#include "slx/core/BitReader.h"
#include "slx/dsmcc/AnySectionFilterSource.h"
#include "dsmcc_src/AnyCompatibilityHost.h"

#include <atomic>

namespace {
const unsigned ACTION_TYPE_SSU = 0x01;
const unsigned char NOT_RECEIVED = 255;
std::atomic<UpdateNotificationTable::CurrentTimeSource> g_timeSource{nullptr};
}  // namespace

void UpdateNotificationTable::setCurrentTimeSource(CurrentTimeSource source) { g_timeSource.store(source); }

UpdateNotificationTable::~UpdateNotificationTable() { CancelUntMonitoringFilter(); }

void UpdateNotificationTable::NewUntPidFound(unsigned pid) {
    if (pid == m_pid && m_filter != nullptr) return;
    ClearUNT();
    m_pid = pid;
}

void UpdateNotificationTable::StartUntMonitoringFilter() {
    if (m_stream.isFilteringSuspended() || m_filter != nullptr || m_pid == NO_PID) return;
    DIRU_FilterDescription description;
    description.pid = m_pid;
    description.tableIdAny = 0;
    description.tableId = TABLE_ID;
    description.extensionAny = 1;
    description.versionAny = 1;
    m_filter = m_stream.requestSectionFilter(description, m_consumer);
    if (m_filter == nullptr) m_pid = NO_PID;
}

void UpdateNotificationTable::CancelUntMonitoringFilter() {
    if (m_filter == nullptr) return;
    m_stream.cancelSectionFilter(m_filter);
    m_filter = nullptr;
}

void UpdateNotificationTable::ClearUNT() {
    CancelUntMonitoringFilter();
    m_pid = NO_PID;
    FlushContents();
}

void UpdateNotificationTable::FlushContents() {
    m_notification.reset();
    m_versions.clear();
    m_complete = false;
    m_processed = false;
    setLoaded(false);
}

bool UpdateNotificationTable::ProcessSection(unsigned pid, const unsigned char* section) {
    if (pid != m_pid || section == nullptr) return false;
    unsigned length = 3 + (((section[1] & 0x0F) << 8) | section[2]);
    bool flush = false;
    bool loaded = LoadsFromStream(section, length, flush);
    if (loaded) {
        m_processed = true;
        setLoaded(true);
    } else if (flush) {
        FlushContents();
    }
    return loaded;
}

bool UpdateNotificationTable::LoadsFromStream(const unsigned char* section, unsigned length, bool& flushRequested) {
    flushRequested = false;
    BitReader r(section, length);
    unsigned tableId = r.getUInt8();
    r.getBits(4);
    unsigned sectionLength = r.getBits(12);
    unsigned actionType = r.getUInt8();
    r.getUInt8();  // OUI hash, not checked
    r.getBits(2);
    unsigned version = r.getBits(5);
    r.getBits(1);
    unsigned sectionNumber = r.getUInt8();
    unsigned lastSectionNumber = r.getUInt8();
    // The section must lie whole in the bytes given and hold at least its header and CRC.
    if (r.error() || tableId != TABLE_ID || sectionLength < 9 || sectionLength + 3 > length) return false;
    if (actionType != ACTION_TYPE_SSU) return false;
    const unsigned char* body = section + 8;
    unsigned bodyLength = sectionLength - 9;
    BitReader ouiReader(body, bodyLength);
    unsigned oui = ouiReader.getUInt24();
    if (ouiReader.error() || m_host == nullptr || !m_host->isDescriptionApplicable(0, oui, 0, 0, false)) return false;

    if (m_versions.empty()) m_versions.assign(lastSectionNumber + 1, NOT_RECEIVED);
    if (sectionNumber >= m_versions.size()) return false;
    if (m_versions[sectionNumber] == version) return false;
    if (m_versions[sectionNumber] != NOT_RECEIVED) {
        flushRequested = true;
        return false;
    }
    m_versions[sectionNumber] = static_cast<unsigned char>(version);
    bool complete = true;
    for (unsigned char v : m_versions) complete = complete && v != NOT_RECEIVED;
    m_complete = complete;

    if (!m_notification) m_notification.reset(new SsuCommonNotification(m_notifier, m_host));
    if (!m_notification->LoadsFromStream(body, bodyLength)) return false;
    if (m_complete) m_notification->SoftwareUpdateDetected(IsCurrentDateTimeWithinSchedule(), m_pid);
    return true;
}

int UpdateNotificationTable::GetUntStatus() const {
    if (!m_complete) return UNT_INCOMPLETE;
    return m_processed && m_notification ? UNT_USED : UNT_UNUSABLE;
}

bool UpdateNotificationTable::GetSsuLocationAssociationTag(unsigned& tag) const {
    return usable() && m_notification->GetSsuLocationAssociationTag(tag);
}

bool UpdateNotificationTable::GetSubgroupAssociation(unsigned& tag24, unsigned& tag16) const {
    return usable() && m_notification->GetSubgroupAssociation(tag24, tag16);
}

int UpdateNotificationTable::IsDateTimeWithinSchedule(const DateTime& time) const {
    return usable() ? m_notification->IsDateTimeWithinSchedule(time) : 0;
}

int UpdateNotificationTable::IsCurrentDateTimeWithinSchedule() const {
    CurrentTimeSource source = g_timeSource.load();
    DateTime now;
    if (source == nullptr || !source(now)) return usable() && m_notification->GetNumberOfSchedulingDescriptors() > 0 ? 2 : 0;
    return IsDateTimeWithinSchedule(now);
}
