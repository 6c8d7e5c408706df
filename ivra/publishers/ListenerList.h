// ListenerList: the registered listeners of one publisher, in registration order, and the mutex
// that guards them. A notification holds the mutex until its last listener has returned, so two
// notifications of one publisher never overlap and a registration from another thread waits for
// the running notification. The mutex is not recursive: a listener must not register,
// deregister or raise a notification of the publisher that is calling it.
//
// The list never owns its listeners; a listener that goes away deregisters first.
#ifndef IVRA_PUBLISHERS_LISTENERLIST_H
#define IVRA_PUBLISHERS_LISTENERLIST_H

#include "utilities/TypedArray.h"
#include "utilities/ZidadMutex.h"

template <class Listener>
class ListenerList {
public:
    // keepsDuplicates: a listener registered twice is kept twice (and called twice per event);
    // otherwise the second registration changes nothing.
    explicit ListenerList(bool keepsDuplicates = false) : m_mutex(m_ownMutex), m_keepsDuplicates(keepsDuplicates) {
        m_ownMutex.initialise();
    }
    // A list guarded by a mutex it shares with other lists of the same publisher (initialised by
    // the caller).
    ListenerList(ZidadMutex& sharedMutex, bool keepsDuplicates) : m_mutex(sharedMutex), m_keepsDuplicates(keepsDuplicates) {}

    // Appends the listener; false when it was registered already (then appended only when
    // duplicates are kept).
    bool add(Listener* listener) {
        ZidadMutexLock lock(m_mutex);
        bool present = contains(listener);
        if (!present || m_keepsDuplicates) m_listeners.push_back(listener);
        return !present;
    }

    // Removes the first entry of the listener, later entries moving up; false when there is none.
    bool remove(Listener* listener) {
        ZidadMutexLock lock(m_mutex);
        for (Listener** entry = m_listeners.begin(); entry != m_listeners.end(); ++entry) {
            if (*entry == listener) {
                m_listeners.erase(entry);
                return true;
            }
        }
        return false;
    }

    // Calls op on every listener, first to last, with the arguments as the caller passed them:
    // references and pointers unchanged, arguments the listener takes by value copied for each
    // call. Returns the number of listeners called.
    template <class... Params, class... Args>
    unsigned notify(void (Listener::*op)(Params...), Args&... args) {
        ZidadMutexLock lock(m_mutex);
        return notifyHeld(op, args...);
    }

    // The same for a caller that holds mutex() already (a notification that must change the
    // publisher's own state under the same lock).
    template <class... Params, class... Args>
    unsigned notifyHeld(void (Listener::*op)(Params...), Args&... args) {
        Listener** end = m_listeners.end();
        unsigned called = 0;
        for (Listener** entry = m_listeners.begin(); entry != end; ++entry, ++called) ((*entry)->*op)(args...);
        return called;
    }

    // The listeners as they are now, first to last: for a publisher that calls them one at a
    // time without holding the mutex all along.
    quolt::TypedArray<Listener*> snapshot() const {
        ZidadMutexLock lock(m_mutex);
        return quolt::TypedArray<Listener*>(m_listeners.begin(), m_listeners.end());
    }

    // Whether the listener is registered, for a caller that holds mutex().
    bool containsHeld(Listener* listener) const { return contains(listener); }

    ZidadMutex& mutex() const { return m_mutex; }

    unsigned size() const {
        ZidadMutexLock lock(m_mutex);
        return m_listeners.size();
    }

private:
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;

    bool contains(Listener* listener) const {
        for (Listener* const* entry = m_listeners.begin(); entry != m_listeners.end(); ++entry) {
            if (*entry == listener) return true;
        }
        return false;
    }

    mutable ZidadMutex m_ownMutex;
    ZidadMutex& m_mutex;
    quolt::TypedArray<Listener*> m_listeners;
    const bool m_keepsDuplicates;
};

#endif
