// AudioProxy: a client's request for the audio decoder; registered with the audio resource
// manager for its lifetime.
#ifndef SLX_AV_AUDIOPROXY_H
#define SLX_AV_AUDIOPROXY_H

#include "slx/av/AnyProxy.h"

class AnyResourceClient;
class AudioDevice;
class AudioResourceManager;

class AudioProxy : public AnyProxy {
public:
    // A new proxy, added to the manager.
    static AudioProxy* makeProxy(AnyResourceClient& client, AudioResourceManager& manager);
    ~AudioProxy() override;

    // Under the manager's device mutex.
    bool hasDevice() const override;
    void update() override {}
    // Called by the manager with its device mutex held; returns the previous device.
    AudioDevice* setDevice(AudioDevice* device);

private:
    AudioProxy(AnyResourceClient& client, AudioResourceManager& manager);
    AudioProxy(const AudioProxy&) = delete;
    AudioProxy& operator=(const AudioProxy&) = delete;

    AnyResourceClient& m_client;
    AudioResourceManager& m_manager;
    AudioDevice* m_device;
    unsigned m_word;
};

#endif
