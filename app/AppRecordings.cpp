/*
 * Reads and writes one fixed-size record per recording through a store, and tests whether a
 * booking touches the watershed period. Reading can also write: getRecordingData() saves through
 * saveRecordingData() when it fills in defaults or upgrades a record. The watershed test turns
 * both ends of a booking into local time and then works on plain minutes of the day.
 */
#include "app/AppRecordings.h"

#include "dvr/IVRADvrInterface.h"
#include "ivra/IVRAControlInterface.h"
#include "slx/guide/IVRAReminder.h"
#include "utilities/DateTime.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("app/apprecordings", false);

}  // namespace

AnyAppRecordingStore::ReadResult DvrAppRecordingStore::readAssociatedData(int recordingId, unsigned char* buffer, unsigned length) {
    if (m_dvr == nullptr) return READ_FAILED;
    if (m_dvr->getAssociatedData(recordingId, buffer, length)) return READ_OK;
    // The query's details are not used; its result alone tells a missing record from a failure.
    DvrRecordingInfo info;
    DvrRecordingStats stats;
    return m_dvr->queryRecordingId(recordingId, info, stats) ? READ_NO_DATA : READ_FAILED;
}

bool DvrAppRecordingStore::writeAssociatedData(int recordingId, const unsigned char* data, unsigned length) {
    return m_dvr != nullptr && m_dvr->setAssociatedData(recordingId, data, length);
}

AppRecordings::AppRecordings(AnyAppRecordingStore& store, IVRAControlInterface* control) : m_store(store), m_control(control) {}

bool AppRecordings::saveRecordingData(int recordingId, const AppRecordingData& record) {
    return m_store.writeAssociatedData(recordingId, record.bytes(), AppRecordingData::SIZE);
}

AppRecordingData AppRecordings::getRecordingData(int recordingId) {
    AppRecordingData record;
    record.clear();
    const AnyAppRecordingStore::ReadResult read = m_store.readAssociatedData(recordingId, record.bytes(), AppRecordingData::SIZE);
    if (read == AnyAppRecordingStore::READ_NO_DATA) {
        record.setDefaults();
        // The result of the save is not looked at: the caller gets the defaults even when the
        // write fails, and a later read that still finds no record stores them again.
        saveRecordingData(recordingId, record);
        trace_output(&s_tracer, 3, 1, 0, trace_string("recording %d had no record: the defaults stored\n", recordingId));
        return record;
    }
    if (read != AnyAppRecordingStore::READ_OK || !record.hasMagic()) {
        trace_output(&s_tracer, 2, 1, 0,
                     trace_string("recording %d: its record %s; protected until it reads again\n", recordingId,
                                  read != AnyAppRecordingStore::READ_OK ? "could not be read" : "is not recognised"));
        record.setProtective();
        return record;
    }
    // Taken before upgrade(), so the trace shows the version that was stored.
    const unsigned version = record.version();
    if (record.upgrade()) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("recording %d: record version 0x%x upgraded\n", recordingId, version));
        saveRecordingData(recordingId, record);
    }
    return record;
}

bool AppRecordings::overlapsWatershedPeriod(const IVRAReminder& reminder) {
    DateTime start = reminder.startTime();
    DateTime end = reminder.endTime();
    if (m_control != nullptr) {
        start = m_control->localDateTime(start, nullptr);
        end = m_control->localDateTime(end, nullptr);
    }
    return spanOverlapsWatershed(start, end, reminder.duration(), m_watershedFrom, m_watershedTo);
}

// All comparisons are strict; a span of a day or more always touches a set period.
bool AppRecordings::spanOverlapsWatershed(const DateTime& localStart, const DateTime& localEnd, unsigned spanSeconds, int watershedFrom,
                                          int watershedTo) {
    if (watershedFrom == watershedTo) return false;
    // Leaving here for long spans also makes the day test below sound: under 24 hours, equal day
    // numbers mean the same date.
    if (spanSeconds >= 86400u) return true;
    const int startMinute = static_cast<int>(localStart.hour() * 60 + localStart.minutes());
    const int endMinute = static_cast<int>(localEnd.hour() * 60 + localEnd.minutes());
    const bool sameDay = localStart.day() == localEnd.day();
    // The period runs over midnight, so a span that changes day touches it. With 1320 to 360, a
    // booking from 21:00 to 22:30 gives 1320 < 1350 and overlaps; one ending at 22:00 does not.
    if (watershedTo < watershedFrom) {
        if (!sameDay) return true;
        return watershedFrom < startMinute || watershedFrom < endMinute || startMinute < watershedTo || endMinute < watershedTo;
    }
    // Both halves are needed to catch a span that encloses the period: with 540 to 1020, 08:00 to
    // 18:00 gives 480 < 1020 and 540 < 1080.
    if (sameDay) return (startMinute < watershedTo || endMinute < watershedTo) && (watershedFrom < startMinute || watershedFrom < endMinute);
    // The span crosses midnight but the period does not. With 540 to 1020, 23:00 to 01:00 misses
    // it: 1380 is not below 1020, nor 540 below 60.
    return startMinute < watershedTo || watershedFrom < endMinute;
}
