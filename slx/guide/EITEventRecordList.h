// EITEventRecordList: one service's schedule events, kept in time order without overlaps, in a
// doubly linked list that owns its records. A cursor remembers the node last found or inserted,
// so that the mostly sequential arrival of a service's events costs few steps. The list accounts
// its bytes: 16 for the list, and 12 plus the record's size for each node.
#ifndef SLX_EITEVENTRECORDLIST_H
#define SLX_EITEVENTRECORDLIST_H

#include "slx/guide/EITEventRecord.h"

struct EITEventRecordListNode {
    EITEventRecordListNode* next;
    EITEventRecordListNode* previous;
    EITEventRecord* record;
};

// A run of nodes from the current one to the last one; next() returns the current record and
// moves on, and null after the last.
class EITEventRecordListIterator {
public:
    EITEventRecordListIterator() : m_last(nullptr), m_current(nullptr) {}
    EITEventRecordListIterator(EITEventRecordListNode* first, EITEventRecordListNode* last) : m_last(last), m_current(first) {}
    bool hasNext() const { return m_current != nullptr; }
    EITEventRecord* next();

private:
    EITEventRecordListNode* m_last;
    EITEventRecordListNode* m_current;
};

class EITEventRecordListConstIterator {
public:
    EITEventRecordListConstIterator() {}
    explicit EITEventRecordListConstIterator(const EITEventRecordListIterator& it) : m_iterator(it) {}
    bool hasNext() const { return m_iterator.hasNext(); }
    const EITEventRecord* next() { return m_iterator.next(); }

private:
    EITEventRecordListIterator m_iterator;
};

class EITEventRecordList {
public:
    enum : unsigned { LIST_SIZE = 16, NODE_SIZE = 12 };

    EITEventRecordList() : m_head(nullptr), m_tail(nullptr), m_cursor(nullptr), m_size(LIST_SIZE) {}
    ~EITEventRecordList() { clear(); }

    // Takes the record over and puts it in time order, deleting every stored event it overlaps;
    // false (the record deleted) when no node can be made.
    bool addEvent(EITEventRecord* record);
    // The first record from the cursor on (then from the head) whose key is equivalent under mask.
    EITEventRecord* findEvent(const EITEventKey& key, unsigned short mask);
    // The run of events from the first to the last that compare true with the range; false when
    // none (the cursor stays).
    bool findEvents(const EITEventTimeRange& range, int compareType, EITEventRecordListIterator& out);
    void removeEventsBetween(const EITEventTimeRange& range, int compareType);
    void clear();
    EITEventRecordListIterator iterator() const { return EITEventRecordListIterator(m_head, m_tail); }
    unsigned size() const { return m_size; }
    // Adds a size change made by editing records in place.
    void commitEdits(int delta) { m_size = static_cast<unsigned>(static_cast<int>(m_size) + delta); }

private:
    EITEventRecordList(const EITEventRecordList&) = delete;
    EITEventRecordList& operator=(const EITEventRecordList&) = delete;

    // Where a search for the range starts: the cursor (or head), moved back while the previous
    // node does not end at or before the range's start.
    EITEventRecordListNode* position(const EITEventTimeRange& range) const;
    bool findNodes(const EITEventTimeRange& range, int compareType, EITEventRecordListNode*& first,
                   EITEventRecordListNode*& last) const;
    void insertBefore(EITEventRecordListNode* node, EITEventRecordListNode* before);
    void deleteNode(EITEventRecordListNode* node);

    EITEventRecordListNode* m_head;
    EITEventRecordListNode* m_tail;
    EITEventRecordListNode* m_cursor;
    unsigned m_size;
};

#endif
