/*
 * Keeps a time-ordered query store of schedule events as one record list per service, created on
 * demand. The lists do the searching and storing, while the bank checks indexes and keeps the
 * total size in step by measuring a list before and after it changes. Edits work on a run of
 * records: findEventsToEdit notes the run and its size, and commitEdits passes the difference to
 * both the bank's total and the list.
 */
#include "slx/guide/RamEITScheduleEventBank.h"

#include <new>

RamEITScheduleEventBank::RamEITScheduleEventBank()
    : m_initialised(false), m_services(0), m_size(BASE_SIZE), m_edited(nullptr), m_editedSize(0) {}

bool RamEITScheduleEventBank::initialise(unsigned services) {
    try {
        m_lists.assign(services, nullptr);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_services = services;
    m_size += POINTER_SIZE * services;
    m_initialised = true;
    return true;
}

void RamEITScheduleEventBank::finalise() {
    // Makes a second call harmless, as when the destructor runs on a bank that was never
    // initialised.
    if (!m_initialised) return;
    // Taken by reference so that the table entry itself is set to null after the delete.
    for (EITEventRecordList*& l : m_lists) {
        if (l != nullptr) m_size -= l->size();
        delete l;
        l = nullptr;
    }
    m_lists.clear();
    m_size -= POINTER_SIZE * m_services;
    m_services = 0;
    m_edited = nullptr;
    m_initialised = false;
}

void RamEITScheduleEventBank::changeNumberOfServices(unsigned services) {
    finalise();
    initialise(services);
}

void RamEITScheduleEventBank::clear() {
    for (EITEventRecordList* l : m_lists) {
        if (l == nullptr) continue;
        m_size -= l->size();
        l->clear();
        // The emptied list stays in the table and still has a size of its own, so it is counted
        // again.
        m_size += l->size();
    }
    m_edited = nullptr;
}

void RamEITScheduleEventBank::removeEventsBetween(unsigned index, const EITEventTimeRange& range, int compareType) {
    EITEventRecordList* l = list(index);
    if (l == nullptr) return;
    m_size -= l->size();
    l->removeEventsBetween(range, compareType);
    m_size += l->size();
}

bool RamEITScheduleEventBank::storeEvent(unsigned index, EITEventRecord& record) {
    if (!m_initialised || index >= m_services) {
        delete &record;
        return false;
    }
    EITEventRecordList*& l = m_lists[index];
    if (l == nullptr) {
        l = new (std::nothrow) EITEventRecordList();
        if (l == nullptr) {
            delete &record;
            return false;
        }
        // The new list is counted while still empty, so that the subtraction below takes off
        // exactly what was added.
        m_size += l->size();
    }
    m_size -= l->size();
    bool added = l->addEvent(&record);
    m_size += l->size();
    return added;
}

const EITEventRecord* RamEITScheduleEventBank::findEvent(unsigned index, const EITEventKey& key, unsigned short mask, bool) {
    EITEventRecordList* l = list(index);
    return l != nullptr ? l->findEvent(key, mask) : nullptr;
}

bool RamEITScheduleEventBank::findEvents(unsigned index, const EITEventTimeRange& range, EITEventRecordListConstIterator& out) {
    EITEventRecordList* l = list(index);
    EITEventRecordListIterator run;
    // With no list or no match the caller's iterator is left untouched.
    if (l == nullptr || !l->findEvents(range, EITEventTimeRange::INTERSECTS, run)) return false;
    out = EITEventRecordListConstIterator(run);
    return true;
}

// The iterator is passed by value: walking the run here does not advance the caller's copy.
unsigned RamEITScheduleEventBank::sizeOfRun(EITEventRecordListIterator run) {
    unsigned total = 0;
    while (EITEventRecord* r = run.next()) total += r->size();
    return total;
}

bool RamEITScheduleEventBank::findEventsToEdit(unsigned index, const EITEventTimeRange& range, EITEventRecordListIterator& out) {
    EITEventRecordList* l = list(index);
    EITEventRecordListIterator run;
    if (l == nullptr || !l->findEvents(range, EITEventTimeRange::INTERSECTS, run)) return false;
    m_edited = l;
    // The run is kept so that commitEdits can measure the same records again.
    m_editedRun = run;
    m_editedSize = sizeOfRun(run);
    out = run;
    return true;
}

void RamEITScheduleEventBank::commitEdits() {
    if (m_edited == nullptr) return;
    // Signed, because an edit may shrink the records: from 300 to 260 gives -40.
    int delta = static_cast<int>(sizeOfRun(m_editedRun)) - static_cast<int>(m_editedSize);
    m_size += static_cast<unsigned>(delta);
    // The list must learn the same difference, since later changes subtract the list's own size
    // from the total.
    m_edited->commitEdits(delta);
    m_edited = nullptr;
}

bool RamEITScheduleEventBank::replaceEventKey(unsigned index, const EITEventKey& key) {
    EITEventRecordList* l = list(index);
    if (l == nullptr) return false;
    EITEventRecord* stored = l->findEvent(key, EITEventKey::INTERSECTING_RANGE);
    // Finding by intersection is only the first step: the time range must be identical and the
    // state must not go backwards. A key of state 1 cannot replace one of state 2, while an equal
    // state is accepted.
    if (stored == nullptr || stored->timeRange() != key.timeRange() || key.state() < stored->state()) return false;
    stored->replaceKey(key);
    return true;
}
