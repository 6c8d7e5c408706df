// PublisherOf: what every concrete publisher of the control API shares: it implements the
// registration of its abstract publisher over a ListenerList of its listener interface, and
// gives its notify operations one way to call every listener.
//
//     class ScanPublisher : public PublisherOf<AnyScanPublisher, AnyScanListener> {
//         void scanAborted() { notify(&AnyScanListener::scanAborted); }
//     };
#ifndef IVRA_PUBLISHERS_PUBLISHEROF_H
#define IVRA_PUBLISHERS_PUBLISHEROF_H

#include "ivra/publishers/ListenerList.h"

template <class AbstractPublisher, class Listener>
class PublisherOf : public AbstractPublisher {
public:
    // keepsDuplicates: see ListenerList.
    explicit PublisherOf(bool keepsDuplicates = false) : m_listeners(keepsDuplicates) {}

    bool registerListener(Listener* listener) override { return m_listeners.add(listener); }
    bool deregisterListener(Listener* listener) override { return m_listeners.remove(listener); }

    unsigned listenerCount() const { return m_listeners.size(); }

protected:
    // Calls op on every registered listener in registration order under the publisher's mutex;
    // the number of listeners called.
    template <class... Params, class... Args>
    unsigned notify(void (Listener::*op)(Params...), Args&... args) {
        return m_listeners.notify(op, args...);
    }
    // The same while the caller holds listenerMutex().
    template <class... Params, class... Args>
    unsigned notifyHeld(void (Listener::*op)(Params...), Args&... args) {
        return m_listeners.notifyHeld(op, args...);
    }
    ZidadMutex& listenerMutex() const { return m_listeners.mutex(); }

private:
    ListenerList<Listener> m_listeners;
};

#endif
