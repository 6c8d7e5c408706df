/*
 * Reads the common service list by position. The marks and the service record all go through
 * read(), which copies the entry afresh into m_entry, so no answer is reused from an earlier call.
 */
#include "slx/servicelist/CommonServiceListConstIterator.h"

#include "slx/servicelist/CommonServiceList.h"
#include "slx/servicelist/ServiceListConstIterator.h"

CommonServiceListConstIterator::CommonServiceListConstIterator(const CommonServiceList& list, int position)
    : m_list(&list), m_position(position), m_entry{Service(), false, false, false} {}

bool CommonServiceListConstIterator::operator==(const AnyServiceListConstIterator& other) const {
    // Only the kind and the position are compared, not the list: position 3 of two lists compares
    // equal.
    const CommonServiceListConstIterator* same = dynamic_cast<const CommonServiceListConstIterator*>(&other);
    return same != nullptr && same->m_position == m_position;
}

bool CommonServiceListConstIterator::read() const {
    if (m_list->entryAt(m_position, m_entry)) return true;
    m_entry.service = ServiceListConstIterator::defaultService();
    m_entry.notFoundInLastScan = false;
    m_entry.uiDeleted = false;
    m_entry.uiDeletedMark = false;
    return false;
}

bool CommonServiceListConstIterator::uiDeleted() const { return read() && m_entry.uiDeleted; }

bool CommonServiceListConstIterator::notFoundInLastScan() const { return read() && m_entry.notFoundInLastScan; }

// The reference is to this iterator's own copy, which its next read overwrites; copy the record to
// keep it longer.
const Service& CommonServiceListConstIterator::service() const {
    read();
    return m_entry.service;
}

AnyServiceListConstIterator* CommonServiceListConstIterator::clone() const {
    return new CommonServiceListConstIterator(*m_list, m_position);
}
