/*
 * Keeps a doubly linked list of item pointers with one cursor that the reading, searching and
 * editing methods share. Get and GetPrevious return the item under the cursor and then move it, so
 * a walk starts by placing the cursor with Head, Tail or SetGetPoint. Nodes are allocated and
 * freed here, while the items remain the caller's.
 */
#include "mheg/engine/EngineList.h"

#include "mheg/engine/MhegAlloc.h"

void EngineList::Clear() {
    while (m_head != nullptr) {
        Node* next = m_head->next;
        delete m_head;
        m_head = next;
    }
    m_tail = m_cursor = nullptr;
    m_size = 0;
}

EngineList::Node* EngineList::nodeAt(int index) const {
    if (index < 0) return nullptr;
    Node* node = m_head;
    while (node != nullptr && index-- > 0) node = node->next;
    return node;
}

bool EngineList::Append(void* item) {
    Node* node = new (mheg_alloc) Node{item, nullptr, m_tail};
    if (node == nullptr) return false;
    if (m_tail != nullptr) m_tail->next = node;
    else m_head = node;
    m_tail = node;
    m_cursor = node;
    ++m_size;
    return true;
}

bool EngineList::Insert(int index, void* item) {
    if (index < 0 || index > m_size) return false;
    // Appending is split off here, so below this line nodeAt finds a node and at is not null. An
    // insert at 0 into an empty list also goes this way and moves the cursor.
    if (index == m_size) return Append(item);
    Node* at = nodeAt(index);
    Node* node = new (mheg_alloc) Node{item, at, at->previous};
    if (node == nullptr) return false;
    if (at->previous != nullptr) at->previous->next = node;
    else m_head = node;
    at->previous = node;
    ++m_size;
    if (index != 0) m_cursor = node;
    return true;
}

// Frees the node, so callers read what they need from it and move the cursor off it first.
void EngineList::unlink(Node* node) {
    if (node->previous != nullptr) node->previous->next = node->next;
    else m_head = node->next;
    if (node->next != nullptr) node->next->previous = node->previous;
    else m_tail = node->previous;
    --m_size;
    delete node;
}

bool EngineList::Remove(void* item) {
    for (Node* node = m_head; node != nullptr; node = node->next) {
        if (node->item != item) continue;
        if (m_cursor == node) m_cursor = node->next;
        unlink(node);
        return true;
    }
    return false;
}

void* EngineList::RemoveAt(int index) {
    Node* node = nodeAt(index);
    if (node == nullptr) return nullptr;
    void* item = node->item;
    Node* next = node->next;
    if (index != 0 || m_cursor == node) m_cursor = next;
    unlink(node);
    return item;
}

bool EngineList::SetGetPoint(int index) {
    Node* node = nodeAt(index);
    if (node == nullptr) return false;
    m_cursor = node;
    return true;
}

void* EngineList::Get() {
    if (m_cursor == nullptr) return nullptr;
    void* item = m_cursor->item;
    m_cursor = m_cursor->next;
    return item;
}

void* EngineList::GetPrevious() {
    if (m_cursor == nullptr) return nullptr;
    void* item = m_cursor->item;
    m_cursor = m_cursor->previous;
    return item;
}

// Leaves the cursor on the head, so a Get that follows returns the same item again.
void* EngineList::Head() {
    m_cursor = m_head;
    return m_head != nullptr ? m_head->item : nullptr;
}

void* EngineList::Tail() {
    m_cursor = m_tail;
    return m_tail != nullptr ? m_tail->item : nullptr;
}

// On success the cursor ends up after the found node, so Get returns the item behind it. On
// failure index is not written.
bool EngineList::Find(const void* item, int& index) {
    int position = 0;
    for (m_cursor = m_head; m_cursor != nullptr; m_cursor = m_cursor->next, ++position) {
        if (m_cursor->item == nullptr) {
            m_cursor = m_cursor->next;
            return false;
        }
        if (m_cursor->item == item) {
            index = position;
            m_cursor = m_cursor->next;
            return true;
        }
    }
    return false;
}

bool EngineList::Check() const {
    if (m_cursor == nullptr) return true;
    for (Node* node = m_head; node != nullptr; node = node->next) {
        if (node == m_cursor) return true;
    }
    return false;
}
