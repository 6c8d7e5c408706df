/*
 * Hands devices of its own array to audio proxies and, when a device is reset, tries to bring back
 * the sound of the current service. The base class does the bookkeeping of proxies; the overrides
 * here are its hooks for setting, clearing and resetting a device. The audio interfaces and the
 * control task are borrowed pointers that may still be null.
 */
#include "slx/av/AudioResourceManager.h"

#include "slx/av/AnyMainServicePresentation.h"
#include "slx/av/AnyMp2AudioPlayer.h"
#include "slx/av/AudioIF.h"
#include "slx/av/AudioProxy.h"

#include <new>

AudioResourceManager::AudioResourceManager(ResourceArbitrator& arbitrator)
    : BaseResourceManager(arbitrator), m_primary(nullptr), m_secondary(nullptr), m_task(nullptr) {}

AudioResourceManager::~AudioResourceManager() {}

bool AudioResourceManager::initialise(unsigned count) {
    if (!BaseResourceManager::initialise(count)) return false;
    // A count of 0 still allocates one device, so a null pointer here means only that memory ran
    // out.
    m_devices.reset(new (std::nothrow) AudioDevice[count > 0 ? count : 1]);
    return m_devices != nullptr;
}

bool AudioResourceManager::addProxy(AudioProxy& proxy, AnyResourceClient& client) {
    return BaseResourceManager::addProxy(proxy, client);
}

void AudioResourceManager::removeProxy(AudioProxy& proxy) { BaseResourceManager::removeProxy(proxy); }

void AudioResourceManager::setProxyDevice(AnyProxy* proxy, unsigned deviceIndex) {
    // The downcast relies on addProxy accepting nothing but an AudioProxy.
    if (proxy != nullptr && deviceIndex < capacity()) static_cast<AudioProxy*>(proxy)->setDevice(&m_devices[deviceIndex]);
}

void AudioResourceManager::clearProxyDevice(AnyProxy* proxy) {
    if (proxy != nullptr) static_cast<AudioProxy*>(proxy)->setDevice(nullptr);
}

void AudioResourceManager::resetDevice(unsigned) {
    DecoderSet set = DECODER_SET_NONE;
    if (m_task == nullptr || !m_task->activeDecoderSet(set)) return;
    AudioIF* audio = set == DECODER_SET_MAIN ? m_primary : set == DECODER_SET_SECOND ? m_secondary : nullptr;
    if (audio == nullptr) return;
    audio->getMp2AudioPlayer().audioFileStop(false);
    // File playback has been stopped by now, but a media player source keeps its sound, so no
    // broadcast component is selected over it.
    if (audio->getTransportStreamSource() == ZAZ_SOURCE_MEDIA_PLAYER) return;
    unsigned serviceId = 0;
    if (!m_task->currentServiceId(serviceId)) return;
    // If no component can be selected, the audio is stopped.
    if (!m_task->selectAudioComponent(serviceId, 256)) audio->stopAudio(true);
}
