// ObserverStore: up to 16 observers of one kind, and the mutex that guards them. Attaching one
// already there, or a seventeenth, changes nothing; detaching moves the last observer into the
// freed place (order is not kept). Broadcasts call every observer in array order with the mutex
// held: an observer must not attach or detach from within the call. The store never owns its
// observers.
#ifndef SLX_OBSERVERSTORE_H
#define SLX_OBSERVERSTORE_H

#include "utilities/ZidadMutex.h"

template <class Observer>
class ObserverStore {
public:
    enum : unsigned { CAPACITY = 16 };

    ObserverStore() : m_count(0) {}

    bool initialise() { return m_mutex.initialise(); }

    void attach(Observer& observer) const {
        ZidadMutexLock lock(m_mutex);
        if (m_count == CAPACITY || indexOf(observer) >= 0) return;
        m_observers[m_count++] = &observer;
    }

    void detach(Observer& observer) const {
        ZidadMutexLock lock(m_mutex);
        int at = indexOf(observer);
        if (at < 0) return;
        m_observers[at] = m_observers[--m_count];
    }

    unsigned size() const {
        ZidadMutexLock lock(m_mutex);
        return m_count;
    }

protected:
    // Calls op on every observer with the mutex held.
    void broadcast(void (Observer::*op)()) const {
        ZidadMutexLock lock(m_mutex);
        for (unsigned i = 0; i < m_count; ++i) (m_observers[i]->*op)();
    }

private:
    ObserverStore(const ObserverStore&) = delete;
    ObserverStore& operator=(const ObserverStore&) = delete;

    int indexOf(const Observer& observer) const {
        for (unsigned i = 0; i < m_count; ++i) {
            if (m_observers[i] == &observer) return static_cast<int>(i);
        }
        return -1;
    }

    mutable ZidadMutex m_mutex;
    mutable Observer* m_observers[CAPACITY];
    mutable unsigned m_count;
};

#endif
