/*
 * Holds a fixed number of event slots per service and owns the records in them. Records enter
 * through storeEvent, which takes ownership even when it fails, and leave when they are replaced,
 * outdated or removed. The accounted size is adjusted at each of these steps rather than
 * recomputed. An edit runs from getEventToEdit to commitEdits, and deleting the record being
 * edited cancels it.
 */
#include "slx/guide/RamEITNowNextEventBank.h"

#include <new>

RamEITNowNextEventBank::RamEITNowNextEventBank()
    : m_initialised(false), m_size(BASE_SIZE), m_slots(0), m_edited(nullptr), m_editedSize(0), m_services(0) {}

RamEITNowNextEventBank::~RamEITNowNextEventBank() {
    if (m_initialised) release();
}

bool RamEITNowNextEventBank::initialise(unsigned services, unsigned slotsPerService) {
    // With no slots a row could never hold an event, so this is refused before anything is
    // changed.
    if (slotsPerService == 0) return false;
    try {
        m_rows.assign(services, nullptr);
    } catch (const std::bad_alloc&) {
        return false;
    }
    m_services = services;
    m_slots = slotsPerService;
    // The base size is already counted by the constructor: 10 services give 32 + 4 x 10 = 72.
    m_size += POINTER_SIZE * services;
    m_initialised = true;
    return true;
}

void RamEITNowNextEventBank::release() {
    // The rows hold raw pointers, so records and slot arrays must be deleted before the table
    // drops them.
    clear();
    m_rows.clear();
    m_size -= POINTER_SIZE * m_services;
    m_services = 0;
    m_initialised = false;
}

void RamEITNowNextEventBank::changeNumberOfServices(unsigned services) {
    clear();
    if (m_initialised) release();
    // The slot count survives release, so the bank comes back with the same slots per service, and
    // empty.
    initialise(services, m_slots);
}

void RamEITNowNextEventBank::removeEvents(unsigned index) {
    EITEventRecord** slots = row(index);
    if (slots == nullptr) return;
    for (unsigned s = 0; s < m_slots; ++s) {
        if (slots[s] == nullptr) continue;
        // Without this, commitEdits would ask a deleted record for its size.
        if (m_edited == slots[s]) m_edited = nullptr;
        m_size -= slots[s]->size();
        delete slots[s];
    }
    delete[] slots;
    m_rows[index] = nullptr;
    m_size -= POINTER_SIZE * m_slots;
}

void RamEITNowNextEventBank::clear() {
    for (unsigned i = 0; i < m_rows.size(); ++i) removeEvents(i);
}

bool RamEITNowNextEventBank::storeEvent(unsigned index, unsigned slot, EITEventRecord& record) {
    if (!m_initialised || index >= m_services || slot >= m_slots) {
        // The caller has given the record away, so it is deleted on failure and must not be used
        // after a false result.
        delete &record;
        return false;
    }
    EITEventRecord** slots = m_rows[index];
    if (slots == nullptr) {
        // The empty parentheses set the slots to null, which the tests below rely on.
        slots = new (std::nothrow) EITEventRecord*[m_slots]();
        if (slots == nullptr) {
            delete &record;
            return false;
        }
        m_rows[index] = slots;
        m_size += POINTER_SIZE * m_slots;
    }
    if (slots[slot] != nullptr) {
        if (m_edited == slots[slot]) m_edited = nullptr;
        m_size -= slots[slot]->size();
        delete slots[slot];
    }
    slots[slot] = &record;
    m_size += record.size();
    // An event of another version in another slot belongs to an older present/following pair.
    for (unsigned s = 0; s < m_slots; ++s) {
        // For example, with version 5 in both slots, storing version 6 in slot 0 also deletes the
        // version 5 record in slot 1, so the two slots never mix versions.
        if (s == slot || slots[s] == nullptr || slots[s]->version() == record.version()) continue;
        if (m_edited == slots[s]) m_edited = nullptr;
        m_size -= slots[s]->size();
        delete slots[s];
        slots[s] = nullptr;
    }
    return true;
}

const EITEventRecord* RamEITNowNextEventBank::findEvent(unsigned index, const EITEventKey& key, unsigned short mask) const {
    EITEventRecord** slots = row(index);
    if (slots == nullptr) return nullptr;
    for (unsigned s = 0; s < m_slots; ++s) {
        // The mask selects how keys are compared; when several slots match, the lowest one wins.
        if (slots[s] != nullptr && slots[s]->key().isEquivalentTo(key, mask)) return slots[s];
    }
    return nullptr;
}

const EITEventRecord* RamEITNowNextEventBank::getEvent(unsigned index, unsigned slot) const {
    EITEventRecord** slots = row(index);
    return slots != nullptr && slot < m_slots ? slots[slot] : nullptr;
}

EITEventRecord* RamEITNowNextEventBank::getEventToEdit(unsigned index, unsigned slot) {
    EITEventRecord** slots = row(index);
    m_edited = slots != nullptr && slot < m_slots ? slots[slot] : nullptr;
    // The size before the edit is kept because the caller changes the record directly. One edit is
    // tracked at a time, so commit it before starting another.
    m_editedSize = m_edited != nullptr ? m_edited->size() : 0;
    return m_edited;
}

void RamEITNowNextEventBank::commitEdits() {
    // The difference is unsigned and may wrap, but the sum still comes out right: a record
    // shrinking from 100 to 80 lowers the total by 20.
    if (m_edited != nullptr) m_size += m_edited->size() - m_editedSize;
    m_edited = nullptr;
}

bool RamEITNowNextEventBank::replaceEventKey(unsigned index, unsigned slot, const EITEventKey& key) {
    EITEventRecord** slots = row(index);
    if (slots == nullptr || slot >= m_slots || slots[slot] == nullptr) return false;
    slots[slot]->replaceKey(key);
    return true;
}
