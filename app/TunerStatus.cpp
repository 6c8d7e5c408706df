/*
 * Keeps the recording slots of one tuner in five parallel vectors, where the same position in each
 * belongs to one slot. A slot goes from free to reserved when a recording is asked for, to running
 * when its id is reported, and back to free when it stops; an unasked recording enters as running.
 * The searches scan from slot 0 up and answer from the first match. TunerStatus::initialise has to
 * run before the slot methods, since the constructor sets the count but leaves the vectors empty.
 */
#include "app/TunerStatus.h"

#include "utilities/QuoltTracer.h"

#include <new>

namespace {

QuoltTracer s_tracer("app/tunerstatus", false);

}  // namespace

// The size comes from the constructor's count, already raised to 0 when negative; the argument is
// ignored. A second call drops all reservations and running entries, because assign overwrites the
// old contents.
bool TunerStatus::initialise(int) {
    const std::size_t n = static_cast<std::size_t>(m_slotCount);
    m_stopping.assign(n, false);
    m_recordingIds.assign(n, 0);
    m_reminderIds.assign(n, NO_REMINDER);
    m_kinds.assign(n, SLOT_FREE);
    m_services.assign(n, -1);
    m_invokedService = -1;
    m_notifiedService = -1;
    m_invokedSet = DECODER_SET_NONE;
    m_notifiedSet = DECODER_SET_NONE;
    return true;
}

// Resets the ids as well as the kind: getRecordingId and getReminderId search without asking
// used(), so a stale id in a free slot would still be found.
void TunerStatus::freeSlot(int slot) {
    const std::size_t s = static_cast<std::size_t>(slot);
    m_stopping[s] = false;
    m_recordingIds[s] = 0;
    m_reminderIds[s] = NO_REMINDER;
    m_kinds[s] = SLOT_FREE;
    m_services[s] = -1;
}

// The reminder id alone decides the kind. The service stays -1 until the start is reported. With
// all slots taken the call changes nothing and reports nothing; canMakeRecording tells beforehand.
void TunerStatus::notifyTunerAwaitingRecord(int reminderId) {
    for (int slot = 0; slot < m_slotCount; ++slot) {
        if (used(slot)) continue;
        const std::size_t s = static_cast<std::size_t>(slot);
        m_kinds[s] = reminderId == REVIEW_BUFFER_REMINDER ? SLOT_REVIEW_BUFFER : SLOT_RECORDING;
        m_recordingIds[s] = 0;
        m_reminderIds[s] = reminderId;
        m_stopping[s] = false;
        trace_output(&s_tracer, 3, 1, 0, trace_string("slot %d reserved for reminder %d\n", slot, reminderId));
        return;
    }
}

// Turns the reservation made by notifyTunerAwaitingRecord into a running recording. With slots 0
// and 1 reserved for reminders 4 and 9, recording 31 for reminder 9 goes to slot 1 and slot 0
// keeps waiting.
void TunerStatus::notifyTunerRecording(int recordingId, int reminderId) {
    for (int slot = 0; slot < m_slotCount; ++slot) {
        const std::size_t s = static_cast<std::size_t>(slot);
        if (!used(slot) || m_reminderIds[s] != reminderId) continue;
        m_recordingIds[s] = recordingId;
        m_stopping[s] = false;
        // The report names no service, so the one last asked for is taken; a later selection does
        // not alter the slot.
        m_services[s] = m_invokedService;
        trace_output(&s_tracer, 3, 1, 0, trace_string("slot %d records %d (reminder %d)\n", slot, recordingId, reminderId));
        return;
    }
}

// Looks only for a free slot, not for a reservation: a start that was asked for belongs in
// notifyTunerRecording, or it would take up a second slot.
bool TunerStatus::notifyUnaskedRecording(int recordingId, int reminderId, int service) {
    for (int slot = 0; slot < m_slotCount; ++slot) {
        if (used(slot)) continue;
        const std::size_t s = static_cast<std::size_t>(slot);
        m_kinds[s] = SLOT_RECORDING;
        m_recordingIds[s] = recordingId;
        m_reminderIds[s] = reminderId;
        m_stopping[s] = false;
        m_services[s] = service;
        trace_output(&s_tracer, 3, 1, 0,
                     trace_string("slot %d records %d (reminder %d, service %d, not asked for)\n", slot, recordingId, reminderId, service));
        return true;
    }
    return false;
}

// Only marks the slot, which stays taken until notifyRecordingStopped frees it.
void TunerStatus::notifyTunerStoppingRecord(int recordingId) {
    for (int slot = 0; slot < m_slotCount; ++slot) {
        if (used(slot) && m_recordingIds[static_cast<std::size_t>(slot)] == recordingId) {
            m_stopping[static_cast<std::size_t>(slot)] = true;
            return;
        }
    }
}

// Reserved slots hold id 0, so passing 0 would free the first reservation instead of a running
// recording.
void TunerStatus::notifyRecordingStopped(int recordingId) {
    for (int slot = 0; slot < m_slotCount; ++slot) {
        if (used(slot) && m_recordingIds[static_cast<std::size_t>(slot)] == recordingId) {
            freeSlot(slot);
            trace_output(&s_tracer, 3, 1, 0, trace_string("slot %d free (recording %d stopped)\n", slot, recordingId));
            return;
        }
    }
}

void TunerStatus::notifyServiceRemoved(int service) {
    if (service < 0) return;
    m_notifiedService = ServiceNavigationInfo::indexAfterRemoval(m_notifiedService, service);
}

bool TunerStatus::isRecording(int recordingId) const {
    for (int slot = 0; slot < m_slotCount; ++slot) {
        const std::size_t s = static_cast<std::size_t>(slot);
        if (m_kinds[s] != SLOT_RECORDING) continue;
        // For -1, a review buffer running as 7 beside a reserved recording slot gives false: the
        // first has the wrong kind, the second still has id 0.
        if (recordingId == -1 ? m_recordingIds[s] != 0 : m_recordingIds[s] == recordingId) return true;
    }
    return false;
}

bool TunerStatus::isRecordingReminder(int reminderId) const {
    for (int slot = 0; slot < m_slotCount; ++slot) {
        const std::size_t s = static_cast<std::size_t>(slot);
        if (m_kinds[s] == SLOT_RECORDING && m_reminderIds[s] == reminderId) return true;
    }
    return false;
}

bool TunerStatus::isRecordingServiceIndex(int service) const {
    for (int slot = 0; slot < m_slotCount; ++slot) {
        const std::size_t s = static_cast<std::size_t>(slot);
        // Without the id test a query for service -1 would match reservations, whose service is
        // still -1.
        if (m_kinds[s] == SLOT_RECORDING && m_recordingIds[s] != 0 && m_services[s] == service) return true;
    }
    return false;
}

bool TunerStatus::isAwaitingRecord(int reminderId) const {
    for (int slot = 0; slot < m_slotCount; ++slot) {
        const std::size_t s = static_cast<std::size_t>(slot);
        // A free slot also has recording id 0, with reminder -1, so used() keeps it from matching
        // a query for -1.
        if (used(slot) && m_recordingIds[s] == 0 && m_reminderIds[s] == reminderId) return true;
    }
    return false;
}

bool TunerStatus::isAwaitingRecord() const {
    for (int slot = 0; slot < m_slotCount; ++slot) {
        const std::size_t s = static_cast<std::size_t>(slot);
        if (m_kinds[s] == SLOT_RECORDING && m_recordingIds[s] == 0 && m_reminderIds[s] >= 0) return true;
    }
    return false;
}

bool TunerStatus::isStoppingRecord(int recordingId) const {
    for (int slot = 0; slot < m_slotCount; ++slot) {
        if (used(slot) && m_recordingIds[static_cast<std::size_t>(slot)] == recordingId) return m_stopping[static_cast<std::size_t>(slot)];
    }
    return false;
}

bool TunerStatus::isTimeshiftRecording() const {
    for (int slot = 0; slot < m_slotCount; ++slot) {
        const std::size_t s = static_cast<std::size_t>(slot);
        if (m_kinds[s] == SLOT_REVIEW_BUFFER && m_recordingIds[s] != 0) return true;
    }
    return false;
}

// Gives 0 without a review buffer and also while one is only reserved; getTimeshiftReminderId
// tells the two apart.
int TunerStatus::getTimeshiftRecordingId() const {
    for (int slot = 0; slot < m_slotCount; ++slot) {
        if (m_kinds[static_cast<std::size_t>(slot)] == SLOT_REVIEW_BUFFER) return m_recordingIds[static_cast<std::size_t>(slot)];
    }
    return 0;
}

int TunerStatus::getTimeshiftReminderId() const {
    for (int slot = 0; slot < m_slotCount; ++slot) {
        if (m_kinds[static_cast<std::size_t>(slot)] == SLOT_REVIEW_BUFFER) return m_reminderIds[static_cast<std::size_t>(slot)];
    }
    return NO_REMINDER;
}

int TunerStatus::getRecordingId(int reminderId) const {
    for (int slot = 0; slot < m_slotCount; ++slot) {
        const int reminder = m_reminderIds[static_cast<std::size_t>(slot)];
        // Since -1 also marks an empty entry, it can serve as the wildcard. With reminders -2 and
        // 5 and recordings 9 and 12, asking for -1 gives 12; if the slot of reminder 5 is only
        // reserved, it gives 0.
        const bool match = reminderId == -1 ? reminder != NO_REMINDER && reminder != REVIEW_BUFFER_REMINDER : reminder == reminderId;
        if (match) return m_recordingIds[static_cast<std::size_t>(slot)];
    }
    return 0;
}

int TunerStatus::getReminderId(int recordingId) const {
    for (int slot = 0; slot < m_slotCount; ++slot) {
        const int recording = m_recordingIds[static_cast<std::size_t>(slot)];
        // The wildcard takes the review buffer too, so the answer can be -2.
        if (recordingId == -1 ? recording != 0 : recording == recordingId) return m_reminderIds[static_cast<std::size_t>(slot)];
    }
    return NO_REMINDER;
}

int TunerStatus::getRecordingIdByIndex(int index) const {
    return index >= 0 && index < m_slotCount ? m_recordingIds[static_cast<std::size_t>(index)] : 0;
}

int TunerStatus::getReminderIdByIndex(int index) const {
    return index >= 0 && index < m_slotCount ? m_reminderIds[static_cast<std::size_t>(index)] : NO_REMINDER;
}

bool TunerStatus::canMakeRecording() const {
    for (int slot = 0; slot < m_slotCount; ++slot) {
        if (!used(slot)) return true;
    }
    return false;
}

// Replaces the former status, so pointers obtained earlier from status() become invalid. On failed
// allocation m_status is null, which the destructor can still delete.
bool TunerManagementInfo::initialise(int slots) {
    delete m_status;
    m_status = new (std::nothrow) TunerStatus(slots);
    if (m_status == nullptr) return false;
    return m_status->initialise(slots);
}
