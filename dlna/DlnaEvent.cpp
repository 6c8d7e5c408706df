#include "dlna/DlnaEvent.h"

void DlnaEventList::addAfter(DlnaEvent* after, DlnaEvent* entry) {
    if (after == nullptr) {
        entry->previous = nullptr;
        entry->next = m_head;
        if (m_head != nullptr) m_head->previous = entry;
        m_head = entry;
        if (m_tail == nullptr) m_tail = entry;
    } else {
        entry->previous = after;
        entry->next = after->next;
        if (after->next != nullptr) after->next->previous = entry;
        after->next = entry;
        if (m_tail == after) m_tail = entry;
    }
    ++m_count;
}

void DlnaEventList::remove(DlnaEvent* entry) {
    if (entry->previous != nullptr)
        entry->previous->next = entry->next;
    else
        m_head = entry->next;
    if (entry->next != nullptr)
        entry->next->previous = entry->previous;
    else
        m_tail = entry->previous;
    entry->next = nullptr;
    entry->previous = nullptr;
    --m_count;
}

bool DlnaEventList::contains(const DlnaEvent* entry) const {
    for (const DlnaEvent* e = m_head; e != nullptr; e = e->next)
        if (e == entry) return true;
    return false;
}

DlnaEvent* DlnaEventList::popFront() {
    DlnaEvent* entry = m_head;
    if (entry != nullptr) remove(entry);
    return entry;
}
