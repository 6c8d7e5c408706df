#include "slx/av/KeypressManager.h"

#include "slx/av/AnyResourceAndKeypressClient.h"

KeypressManager::KeypressManager() : m_clients(), m_clientCount(0), m_stack(), m_stackSize(0) {}

KeypressManager::~KeypressManager() {}

bool KeypressManager::initialise() { return m_mutex.initialise(); }

void KeypressManager::registerKeypressClient(AnyResourceAndKeypressClient& client) {
    unsigned level = client.priority();
    if (level >= LEVELS) return;
    ZidadMutexLock hold(m_mutex);
    if (m_clients[level] == nullptr) ++m_clientCount;
    m_clients[level] = &client;
}

void KeypressManager::deregisterKeypressClient(AnyResourceAndKeypressClient& client) {
    unsigned level = client.priority();
    if (level >= LEVELS) return;
    ZidadMutexLock hold(m_mutex);
    if (m_clients[level] != &client) return;
    m_clients[level] = nullptr;
    --m_clientCount;
}

AnyResourceAndKeypressClient* KeypressManager::safeCastLocked(AnyResourceClient* client) const {
    if (client == nullptr) return nullptr;
    for (AnyResourceAndKeypressClient* registered : m_clients) {
        if (registered != nullptr && static_cast<AnyResourceClient*>(registered) == client) return registered;
    }
    return nullptr;
}

bool KeypressManager::inStackLocked(const AnyResourceClient* client) const {
    for (unsigned i = 0; i < m_stackSize; ++i) {
        if (static_cast<const AnyResourceClient*>(m_stack[i]) == client) return true;
    }
    return false;
}

void KeypressManager::registerTopOSDClient(AnyResourceClient* top) {
    ZidadMutexLock hold(m_mutex);
    m_stackSize = 0;
    unsigned threshold = LEVELS;
    if (AnyResourceAndKeypressClient* key = safeCastLocked(top)) {
        m_stack[m_stackSize++] = key;
        threshold = key->priority();
    } else if (top != nullptr) {
        for (unsigned level = LEVELS - 1; level > 0; --level) {
            if (m_clients[level] == nullptr) continue;
            m_stack[m_stackSize++] = m_clients[level];
            threshold = level;
            break;
        }
    }
    for (unsigned level = 0; level < LEVELS && level < threshold; ++level) {
        AnyResourceAndKeypressClient* client = m_clients[level];
        if (client != nullptr && !inStackLocked(client)) m_stack[m_stackSize++] = client;
    }
}

bool KeypressManager::handleKeypress(ZAZ_keypressId& key) {
    AnyResourceAndKeypressClient* stack[LEVELS] = {};
    unsigned size = 0;
    {
        ZidadMutexLock hold(m_mutex);
        size = m_stackSize;
        for (unsigned i = 0; i < size; ++i) stack[i] = m_stack[i];
    }
    if (key == KEY_EPG) {
        for (unsigned i = 0; i < size; ++i) {
            ZAZ_keypressId mhegEpg = KEY_MHEG_EPG;
            if (handled(stack[i], mhegEpg)) return true;
        }
    }
    for (unsigned i = 0; i < size; ++i) {
        if (handled(stack[i], key)) return true;
    }
    return false;
}

bool KeypressManager::findIndexOfClientInStack(unsigned& index, const AnyResourceClient* client) const {
    ZidadMutexLock hold(m_mutex);
    for (unsigned i = 0; i < m_stackSize; ++i) {
        if (static_cast<const AnyResourceClient*>(m_stack[i]) == client) {
            index = i;
            return true;
        }
    }
    return false;
}

AnyResourceAndKeypressClient* KeypressManager::getKeypressStackClient(unsigned index) const {
    ZidadMutexLock hold(m_mutex);
    return index < m_stackSize ? m_stack[index] : nullptr;
}

unsigned KeypressManager::stackSize() const {
    ZidadMutexLock hold(m_mutex);
    return m_stackSize;
}

unsigned KeypressManager::registeredCount() const {
    ZidadMutexLock hold(m_mutex);
    return m_clientCount;
}

AnyResourceAndKeypressClient* KeypressManager::safeCast(AnyResourceClient* client) const {
    ZidadMutexLock hold(m_mutex);
    return safeCastLocked(client);
}

bool KeypressManager::handled(AnyResourceAndKeypressClient* client, ZAZ_keypressId& key) {
    return client != nullptr && client->handleKeypress(key);
}

void KeypressManager::resetStack() {
    ZidadMutexLock hold(m_mutex);
    m_stackSize = 0;
}
