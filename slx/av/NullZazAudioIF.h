// NullZazAudioIF: the decoder that is not there. Every operation answers success (the stream type
// 0, the device source 50) and does nothing; one shared instance (AnyZazAudioIF::nullInstance).
#ifndef SLX_AV_NULLZAZAUDIOIF_H
#define SLX_AV_NULLZAZAUDIOIF_H

#include "slx/av/AnyZazAudioIF.h"

class NullZazAudioIF : public AnyZazAudioIF {
public:
    bool initialise(unsigned) override { return true; }
    bool open() override { return true; }
    void close() override {}
    void setVolume(unsigned, bool) override {}
    void setDeviceSource(ZAZ_DeviceSource) override {}
    ZAZ_DeviceSource getDeviceSource() const override { return NO_DEVICE_SOURCE; }
    bool audioPause(ZAZ_FreezeMode) override { return true; }
    bool audioStop() override { return true; }
    bool audioStart(unsigned, AnyAudioStatusListener&, AudioStreamType, bool) override { return true; }
    bool setAudioChannelMode(AudioChannelMode) override { return true; }
    bool getAudioChannelInfo(AudioChannelInfo&) override { return true; }
    AudioStreamType getAudioStreamType() override { return AudioStreamTypes::MPEG; }
    bool isAudioStreamTypeSupported(AudioStreamType) override { return true; }
    bool audioFileLoad(const unsigned char*, long) override { return true; }
    bool audioPlaySample(unsigned, AnyAudioStatusListener&) override { return true; }
    void setCountry(CountryCode) override {}
    void attachAudioStatusListener(AnyAudioStatusListener&) override {}
    void playBeep(unsigned, unsigned, unsigned) override {}
    void registerExtension(AnyZazAudioExtension&) override {}
};

#endif
