// DlnaEvent: one progress entry of the DLNA kit (a read or write watch, a timer, a posted event),
// and DlnaEventList, the doubly linked list of entries the event manager keeps them in.
#ifndef DLNA_DLNAEVENT_H
#define DLNA_DLNAEVENT_H

#include "utilities/os/zidad_os.h"

enum DlnaEventType {
    DLNA_EVENT_READ = 0,
    DLNA_EVENT_WRITE = 1,
    DLNA_EVENT_TIMER = 2,
    DLNA_EVENT_POSTED = 3,
    DLNA_EVENT_READY = 4,
    DLNA_EVENT_FREE = 5
};

struct DlnaEvent {
    DlnaEvent* next = nullptr;
    DlnaEvent* previous = nullptr;
    // Watches are called as callback(socket, userData), timers and posted events as callback(userData).
    void* callback = nullptr;
    void* userData = nullptr;
    DlnaEventType type = DLNA_EVENT_FREE;
    DlnaEventType state = DLNA_EVENT_FREE;
    int socket = -1;
    ZIDAD_Time_t due = 0;
    int pollIndex = -1;
};

class DlnaEventList {
public:
    void addToEnd(DlnaEvent* entry) { addAfter(m_tail, entry); }
    // After `after`; first when after is null.
    void addAfter(DlnaEvent* after, DlnaEvent* entry);
    void remove(DlnaEvent* entry);
    bool contains(const DlnaEvent* entry) const;
    bool isEmpty() const { return m_count == 0; }
    // Unlinks and returns the first entry; null when empty.
    DlnaEvent* popFront();
    DlnaEvent* head() const { return m_head; }
    DlnaEvent* tail() const { return m_tail; }
    int count() const { return m_count; }

private:
    DlnaEvent* m_head = nullptr;
    DlnaEvent* m_tail = nullptr;
    int m_count = 0;
};

#endif
