// AudioResourceManager: the audio decoder as a resource. When the decoder comes back and nobody
// takes it, the broadcast audio of the main service is restored.
#ifndef SLX_AV_AUDIORESOURCEMANAGER_H
#define SLX_AV_AUDIORESOURCEMANAGER_H

#include "slx/av/AudioDevice.h"
#include "slx/av/BaseResourceManager.h"

#include <memory>

class AnyMainServicePresentation;
class AudioIF;
class AudioProxy;

class AudioResourceManager : public BaseResourceManager {
public:
    explicit AudioResourceManager(ResourceArbitrator& arbitrator);
    ~AudioResourceManager() override;

    // Base initialisation with that capacity, then that many devices.
    bool initialise(unsigned count);
    void setPrimaryAudioIF(AudioIF* audio) { m_primary = audio; }
    void setSecondaryAudioIF(AudioIF* audio) { m_secondary = audio; }
    void setUIControlTask(AnyMainServicePresentation* task) { m_task = task; }

    bool addProxy(AudioProxy& proxy, AnyResourceClient& client);
    void removeProxy(AudioProxy& proxy);

protected:
    void setProxyDevice(AnyProxy* proxy, unsigned deviceIndex) override;
    void clearProxyDevice(AnyProxy* proxy) override;
    // Restores broadcast audio.
    void resetDevice(unsigned deviceIndex) override;
    bool sendDeviceToFront(unsigned) override { return true; }

private:
    AudioIF* m_primary;
    AudioIF* m_secondary;
    AnyMainServicePresentation* m_task;
    std::unique_ptr<AudioDevice[]> m_devices;
};

#endif
