// BoundedListenerList: the listeners of a publisher, at most 16, each once, kept under the list's
// lock; forEach calls them with the lock held, so a listener must not register or deregister
// from the call.
#ifndef SLX_BOUNDEDLISTENERLIST_H
#define SLX_BOUNDEDLISTENERLIST_H

#include <algorithm>
#include <mutex>
#include <vector>

template <typename Listener>
class BoundedListenerList {
public:
    enum : unsigned { MAX_LISTENERS = 16 };

    void add(Listener& listener) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_listeners.size() >= MAX_LISTENERS || std::find(m_listeners.begin(), m_listeners.end(), &listener) != m_listeners.end()) {
            return;
        }
        m_listeners.push_back(&listener);
    }
    void remove(Listener& listener) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), &listener), m_listeners.end());
    }
    template <typename Call>
    void forEach(Call call) {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (Listener* listener : m_listeners) call(*listener);
    }

private:
    std::mutex m_mutex;
    std::vector<Listener*> m_listeners;
};

#endif
