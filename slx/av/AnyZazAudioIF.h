// AnyZazAudioIF: one porting-layer audio decoder as the audio players drive it (ZazAudioIF), or the
// null decoder that stands for the audio-description decoder until it is attached (every
// operation succeeds and does nothing; see NullZazAudioIF).
#ifndef SLX_AV_ANYZAZAUDIOIF_H
#define SLX_AV_ANYZAZAUDIOIF_H

#include "porting/media/zaz_device_source.h"
#include "slx/av/AudioTypes.h"
#include "slx/core/CountryIF.h"

class AnyAudioStatusListener;
class AnyZazAudioExtension;

class AnyZazAudioIF {
public:
    // The porting layer's "no source".
    enum : ZAZ_DeviceSource { NO_DEVICE_SOURCE = 50 };

    virtual bool initialise(unsigned decoder) = 0;
    virtual bool open() = 0;
    virtual void close() = 0;
    // Volume 0 to 100; mute silences the decoder whatever the volume.
    virtual void setVolume(unsigned volume, bool mute) = 0;
    virtual void setDeviceSource(ZAZ_DeviceSource source) = 0;
    virtual ZAZ_DeviceSource getDeviceSource() const = 0;
    virtual bool audioPause(ZAZ_FreezeMode mode) = 0;
    virtual bool audioStop() = 0;
    // Starts decoding the PID; the listener hears the decoder's status call-backs.
    virtual bool audioStart(unsigned pid, AnyAudioStatusListener& listener, AudioStreamType type, bool heAacLevel2) = 0;
    virtual bool setAudioChannelMode(AudioChannelMode mode) = 0;
    virtual bool getAudioChannelInfo(AudioChannelInfo& info) = 0;
    virtual AudioStreamType getAudioStreamType() = 0;
    virtual bool isAudioStreamTypeSupported(AudioStreamType type) = 0;
    virtual bool audioFileLoad(const unsigned char* data, long length) = 0;
    // Plays the loaded clip count times (0: until stopped); the listener hears its end.
    virtual bool audioPlaySample(unsigned count, AnyAudioStatusListener& listener) = 0;
    virtual void setCountry(CountryCode country) = 0;
    virtual void attachAudioStatusListener(AnyAudioStatusListener& listener) = 0;
    virtual void playBeep(unsigned first, unsigned second, unsigned third) = 0;
    virtual void registerExtension(AnyZazAudioExtension& extension) = 0;
    virtual ~AnyZazAudioIF() {}

    // The shared null decoder.
    static AnyZazAudioIF& nullInstance();
};

#endif
