// list_lite_voidp: a doubly linked list of untyped pointers with a sentinel end node; the list
// behind the system's light typed lists. The sentinel carries no value and its previous link
// points at the last element; the end iterator designates it. No lock: the owner guards it.
#ifndef UTILITIES_LIST_LITE_VOIDP_H
#define UTILITIES_LIST_LITE_VOIDP_H

class list_lite_voidp {
    struct Node {
        Node* next;  // null for the sentinel
        Node* prev;  // null for the first node
        void* value;
    };

public:
    class iterator {
    public:
        iterator() : m_node(nullptr) {}
        void*& operator*() const { return m_node->value; }
        iterator& operator++() {
            m_node = m_node->next;
            return *this;
        }
        iterator operator++(int) {
            iterator old = *this;
            m_node = m_node->next;
            return old;
        }
        iterator& operator--() {
            m_node = m_node->prev;
            return *this;
        }
        iterator operator--(int) {
            iterator old = *this;
            m_node = m_node->prev;
            return old;
        }
        bool operator==(const iterator& other) const { return m_node == other.m_node; }
        bool operator!=(const iterator& other) const { return m_node != other.m_node; }

    private:
        friend class list_lite_voidp;
        explicit iterator(Node* node) : m_node(node) {}
        Node* m_node;
    };

    class const_iterator {
    public:
        const_iterator() : m_node(nullptr) {}
        const_iterator(const iterator& it) : m_node(it.m_node) {}
        void* const& operator*() const { return m_node->value; }
        const_iterator& operator++() {
            m_node = m_node->next;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            m_node = m_node->next;
            return old;
        }
        const_iterator& operator--() {
            m_node = m_node->prev;
            return *this;
        }
        const_iterator operator--(int) {
            const_iterator old = *this;
            m_node = m_node->prev;
            return old;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.m_node == b.m_node; }
        friend bool operator!=(const const_iterator& a, const const_iterator& b) { return a.m_node != b.m_node; }

    private:
        friend class list_lite_voidp;
        explicit const_iterator(Node* node) : m_node(node) {}
        Node* m_node;
    };

    list_lite_voidp();
    list_lite_voidp(const list_lite_voidp& other);
    list_lite_voidp& operator=(const list_lite_voidp& other);
    ~list_lite_voidp();

    void swap(list_lite_voidp& other);

    bool empty() const { return m_size == 0; }
    unsigned size() const { return m_size; }

    iterator begin() { return iterator(m_head); }
    const_iterator begin() const { return const_iterator(m_head); }
    iterator end() { return iterator(m_sentinel); }
    const_iterator end() const { return const_iterator(m_sentinel); }

    // The first and the last value (the list must not be empty).
    void*& front() { return m_head->value; }
    void* const& front() const { return m_head->value; }
    void*& back() { return lastNode()->value; }
    void* const& back() const { return lastNode()->value; }

    // Links a new node holding value in before pos; returns it. A null pos inserts nothing and
    // returns the end.
    iterator insert(const_iterator pos, void* const& value);
    // Inserts each value from first up to last before pos, in order.
    void insert(const_iterator pos, const_iterator first, const_iterator last);
    void push_back(void* const& value) { insert(end(), value); }
    void push_front(void* const& value) { insert(begin(), value); }

    // Unlinks and frees the node at pos (never the sentinel); returns the next one.
    iterator erase(const_iterator pos);
    // Erases each node from first up to last; returns last.
    iterator erase(const_iterator first, const_iterator last);
    void pop_back();
    void pop_front();
    void clear();

private:
    Node* lastNode() const { return m_sentinel->prev != nullptr ? m_sentinel->prev : m_sentinel; }

    Node* m_head;
    Node* m_sentinel;
    unsigned m_size;
};

#endif
