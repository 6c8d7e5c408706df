/*
 * Keeps a proxy registered with the manager from construction to destruction, and reads its device
 * under the manager's device mutex.
 */
#include "slx/av/AudioProxy.h"

#include "slx/av/AudioResourceManager.h"

#include <new>

// Returns null when memory runs out; otherwise the caller owns the proxy, and deleting it removes
// it from the manager.
AudioProxy* AudioProxy::makeProxy(AnyResourceClient& client, AudioResourceManager& manager) {
    return new (std::nothrow) AudioProxy(client, manager);
}

AudioProxy::AudioProxy(AnyResourceClient& client, AudioResourceManager& manager)
    : m_client(client), m_manager(manager), m_device(nullptr), m_word(0) {
    m_manager.addProxy(*this, m_client);
}

AudioProxy::~AudioProxy() { m_manager.removeProxy(*this); }

bool AudioProxy::hasDevice() const {
    ZidadMutexLock hold(m_manager.getDeviceMutex());
    return m_device != nullptr;
}

AudioDevice* AudioProxy::setDevice(AudioDevice* device) {
    AudioDevice* previous = m_device;
    m_device = device;
    return previous;
}
