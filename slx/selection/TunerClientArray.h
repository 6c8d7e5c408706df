// TunerClientArray: the fixed list of at most 16 receivers that each tuner keeps per kind
// (observers, state clients), with the mutex that guards it. A receiver already listed is not
// added again, a seventeenth is dropped without a report, and removing one moves the last into its
// place (order is not kept). forEach calls the receivers with the mutex held: a receiver must not
// add itself to or remove itself from the same list from inside the call.
#ifndef SLX_TUNERCLIENTARRAY_H
#define SLX_TUNERCLIENTARRAY_H

#include "utilities/ZidadMutex.h"

template <typename T>
class TunerClientArray {
public:
    enum : unsigned { CAPACITY = 16 };

    // Creates the mutex; nothing else may be called before.
    bool initialise() { return m_mutex.initialise(); }
    void add(T& client) {
        ZidadMutexLock lock(m_mutex);
        for (unsigned i = 0; i < m_count; ++i) {
            if (m_entries[i] == &client) return;
        }
        if (m_count < CAPACITY) m_entries[m_count++] = &client;
    }
    void remove(T& client) {
        ZidadMutexLock lock(m_mutex);
        for (unsigned i = 0; i < m_count; ++i) {
            if (m_entries[i] == &client) {
                m_entries[i] = m_entries[--m_count];
                return;
            }
        }
    }
    // Calls call(client) for each client, in array order.
    template <typename Call>
    void forEach(Call call) const {
        ZidadMutexLock lock(m_mutex);
        for (unsigned i = 0; i < m_count; ++i) call(*m_entries[i]);
    }
    unsigned size() const {
        ZidadMutexLock lock(m_mutex);
        return m_count;
    }

private:
    mutable ZidadMutex m_mutex;  // guards m_entries and m_count
    T* m_entries[CAPACITY] = {};
    unsigned m_count = 0;
};

#endif
