#include "utilities/list_lite_voidp.h"

list_lite_voidp::list_lite_voidp() : m_head(nullptr), m_sentinel(new Node), m_size(0) {
    m_sentinel->next = nullptr;
    m_sentinel->prev = nullptr;
    m_sentinel->value = nullptr;
    m_head = m_sentinel;
}

list_lite_voidp::list_lite_voidp(const list_lite_voidp& other) : list_lite_voidp() {
    insert(end(), other.begin(), other.end());
}

// Builds a copy of other, swaps it in and lets the old contents go with the copy.
list_lite_voidp& list_lite_voidp::operator=(const list_lite_voidp& other) {
    if (this != &other) {
        list_lite_voidp copy(other);
        swap(copy);
    }
    return *this;
}

list_lite_voidp::~list_lite_voidp() {
    clear();
    delete m_sentinel;
}

void list_lite_voidp::swap(list_lite_voidp& other) {
    Node* head = m_head;
    Node* sentinel = m_sentinel;
    unsigned size = m_size;
    m_head = other.m_head;
    m_sentinel = other.m_sentinel;
    m_size = other.m_size;
    other.m_head = head;
    other.m_sentinel = sentinel;
    other.m_size = size;
}

list_lite_voidp::iterator list_lite_voidp::insert(const_iterator pos, void* const& value) {
    Node* at = pos.m_node;
    if (at == nullptr) return end();
    Node* node = new Node;
    node->value = value;
    node->next = at;
    node->prev = at->prev;
    if (node->prev != nullptr) {
        node->prev->next = node;
    } else {
        m_head = node;
    }
    at->prev = node;
    ++m_size;
    return iterator(node);
}

void list_lite_voidp::insert(const_iterator pos, const_iterator first, const_iterator last) {
    for (; first != last; ++first) insert(pos, *first);
}

list_lite_voidp::iterator list_lite_voidp::erase(const_iterator pos) {
    Node* node = pos.m_node;
    if (node == nullptr || node == m_sentinel) return end();
    Node* next = node->next;
    if (node->prev != nullptr) {
        node->prev->next = next;
    } else {
        m_head = next;
    }
    next->prev = node->prev;
    delete node;
    --m_size;
    return iterator(next);
}

list_lite_voidp::iterator list_lite_voidp::erase(const_iterator first, const_iterator last) {
    while (first != last && first.m_node != m_sentinel) first = erase(first);
    return iterator(last.m_node);
}

void list_lite_voidp::pop_back() {
    if (m_size > 0) erase(const_iterator(m_sentinel->prev));
}

void list_lite_voidp::pop_front() {
    if (m_size > 0) erase(const_iterator(m_head));
}

void list_lite_voidp::clear() { erase(begin(), end()); }
