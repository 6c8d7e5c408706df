#include "slx/guide/EITEventRecordList.h"

#include <new>

EITEventRecord* EITEventRecordListIterator::next() {
    if (m_current == nullptr) return nullptr;
    EITEventRecordListNode* node = m_current;
    m_current = node == m_last ? nullptr : node->next;
    return node->record;
}

EITEventRecordListNode* EITEventRecordList::position(const EITEventTimeRange& range) const {
    EITEventRecordListNode* node = m_cursor != nullptr ? m_cursor : m_head;
    while (node != nullptr && node->previous != nullptr && !node->previous->record->timeRange().endsBeforeOrAtStart(range)) {
        node = node->previous;
    }
    return node;
}

void EITEventRecordList::insertBefore(EITEventRecordListNode* node, EITEventRecordListNode* before) {
    if (before == nullptr) {
        node->previous = m_tail;
        node->next = nullptr;
        if (m_tail != nullptr) {
            m_tail->next = node;
        } else {
            m_head = node;
        }
        m_tail = node;
        return;
    }
    node->next = before;
    node->previous = before->previous;
    if (before->previous != nullptr) {
        before->previous->next = node;
    } else {
        m_head = node;
    }
    before->previous = node;
}

bool EITEventRecordList::addEvent(EITEventRecord* record) {
    EITEventRecordListNode* node = new (std::nothrow) EITEventRecordListNode{nullptr, nullptr, record};
    if (node == nullptr) {
        delete record;
        return false;
    }
    m_size += NODE_SIZE + record->size();
    const EITEventTimeRange& range = record->timeRange();
    bool inserted = false;
    EITEventRecordListNode* at = position(range);
    while (at != nullptr) {
        EITEventRecordListNode* next = at->next;
        if (at->record->timeRange().intersectsWith(range)) {
            if (!inserted) {
                insertBefore(node, at);
                inserted = true;
            }
            deleteNode(at);
        } else if (!at->record->timeRange().endsBeforeOrAtStart(range)) {
            if (!inserted) {
                insertBefore(node, at);
                inserted = true;
            }
            break;
        }
        at = next;
    }
    if (!inserted) insertBefore(node, nullptr);
    m_cursor = node;
    return true;
}

bool EITEventRecordList::findNodes(const EITEventTimeRange& range, int compareType, EITEventRecordListNode*& first,
                                   EITEventRecordListNode*& last) const {
    first = last = nullptr;
    for (EITEventRecordListNode* node = position(range); node != nullptr; node = node->next) {
        // Nodes from one that begins after the range's end on can neither lie in it nor meet it.
        if (node->record->timeRange().cStartTime() > range.cEndTime()) break;
        if (range.compare(node->record->timeRange(), compareType)) {
            if (first == nullptr) first = node;
            last = node;
        }
    }
    return first != nullptr;
}

bool EITEventRecordList::findEvents(const EITEventTimeRange& range, int compareType, EITEventRecordListIterator& out) {
    EITEventRecordListNode *first, *last;
    if (!findNodes(range, compareType, first, last)) return false;
    out = EITEventRecordListIterator(first, last);
    m_cursor = first;
    return true;
}

void EITEventRecordList::removeEventsBetween(const EITEventTimeRange& range, int compareType) {
    EITEventRecordListNode *first, *last;
    if (!findNodes(range, compareType, first, last)) return;
    for (EITEventRecordListNode* node = first;;) {
        EITEventRecordListNode* next = node->next;
        bool end = node == last;
        deleteNode(node);
        if (end) break;
        node = next;
    }
}

// The list is in time order without overlaps, so starts and ends both rise along it. When the
// mask asks for intersecting ranges, the walk from the start stops at the first node that begins
// at or after the key's end, and the nodes before the start are entered at the earliest one that
// ends after the key's start: nodes skipped either way cannot intersect, so the record found is
// the one a walk over every node would find, and a new event costs a few steps, not the list.
EITEventRecord* EITEventRecordList::findEvent(const EITEventKey& key, unsigned short mask) {
    const bool byRange = (mask & EITEventKey::INTERSECTING_RANGE) != 0;
    const EITEventTimeRange& range = key.timeRange();
    EITEventRecordListNode* start = m_cursor != nullptr ? m_cursor : m_head;
    for (EITEventRecordListNode* node = start; node != nullptr; node = node->next) {
        if (byRange && node->record->timeRange().cStartTime() >= range.cEndTime()) break;
        if (node->record->key().isEquivalentTo(key, mask)) {
            m_cursor = node;
            return node->record;
        }
    }
    EITEventRecordListNode* first = m_head;
    if (byRange && start != nullptr) {
        first = start;
        while (first->previous != nullptr && !first->previous->record->timeRange().endsBeforeOrAtStart(range)) first = first->previous;
    }
    for (EITEventRecordListNode* node = first; node != start; node = node->next) {
        if (node->record->key().isEquivalentTo(key, mask)) {
            m_cursor = node;
            return node->record;
        }
    }
    return nullptr;
}

void EITEventRecordList::deleteNode(EITEventRecordListNode* node) {
    if (node->previous != nullptr) {
        node->previous->next = node->next;
    } else {
        m_head = node->next;
    }
    if (node->next != nullptr) {
        node->next->previous = node->previous;
    } else {
        m_tail = node->previous;
    }
    if (m_cursor == node || m_head == nullptr) m_cursor = nullptr;
    m_size -= NODE_SIZE + node->record->size();
    delete node->record;
    delete node;
}

void EITEventRecordList::clear() {
    while (m_head != nullptr) deleteNode(m_head);
}
