// ZazAudioIF: one porting-layer audio decoder (0 main, 1 audio description) behind AnyZazAudioIF.
// It translates the middleware's stream types and channel modes into the porting layer's numbers,
// remembers the pause mode, channel mode and device source so that repeated requests cost
// nothing, tells the decoder whether an HE-AAC stream is level 2 in the countries that need it
// (Denmark, Finland, Norway, Sweden), and hands the decoder's call-backs to the listener given at
// the start.
//
// Its mutex serialises its porting-layer calls; its extensions (S/PDIF) are given that mutex and
// the current handle and take the mutex for their own calls. The operations that only read what
// is stored take no lock: getDeviceSource, getAudioStreamType, isAudioStreamTypeSupported,
// setCountry and attachAudioStatusListener. Settings survive close and open.
#ifndef SLX_AV_ZAZAUDIOIF_H
#define SLX_AV_ZAZAUDIOIF_H

#include "porting/media/zaz_audio.h"
#include "slx/av/AnyZazAudioIF.h"
#include "utilities/ZidadMutex.h"

class ZazAudioIF : public AnyZazAudioIF {
public:
    enum { EXTENSIONS = 3 };

    ZazAudioIF();
    ~ZazAudioIF() override;

    // Prepares the mutex and the porting layer's decoder, then learns which stream types it
    // supports; false when either preparation fails.
    bool initialise(unsigned decoder) override;
    // Only while closed: opens the decoder (in stereo) and gives the extensions the new handle.
    bool open() override;
    void close() override;
    void setVolume(unsigned volume, bool mute) override;
    void setDeviceSource(ZAZ_DeviceSource source) override;
    ZAZ_DeviceSource getDeviceSource() const override { return m_deviceSource; }
    // Only a mode that differs from the stored one reaches the porting layer (false otherwise).
    bool audioPause(ZAZ_FreezeMode mode) override;
    bool audioStop() override;
    bool audioStart(unsigned pid, AnyAudioStatusListener& listener, AudioStreamType type, bool heAacLevel2) override;
    // True without a call when the decoder already plays the mode.
    bool setAudioChannelMode(AudioChannelMode mode) override;
    bool getAudioChannelInfo(AudioChannelInfo& info) override;
    AudioStreamType getAudioStreamType() override;
    bool isAudioStreamTypeSupported(AudioStreamType type) override;
    bool audioFileLoad(const unsigned char* data, long length) override;
    bool audioPlaySample(unsigned count, AnyAudioStatusListener& listener) override;
    void setCountry(CountryCode country) override { m_country = country; }
    void attachAudioStatusListener(AnyAudioStatusListener&) override {}
    void playBeep(unsigned first, unsigned second, unsigned third) override;
    // Takes the first free of three slots (ignored when none is free) and gives the extension
    // the mutex and the current handle.
    void registerExtension(AnyZazAudioExtension& extension) override;
    void deRegisterExtension(AnyZazAudioExtension& extension);
    void setVolumeCorrection(char correction);

    // The porting layer's numbers: a stream type for a start (larger values give MPEG), the
    // stream type of a porting-layer type read back, and the porting channel mode of a mode.
    static ZAZ_AudioStreamType portingStreamType(AudioStreamType type);
    static AudioStreamType streamTypeOfPorting(ZAZ_AudioStreamType type);
    static uint32_t portingChannelMode(AudioChannelMode mode);

private:
    ZazAudioIF(const ZazAudioIF&) = delete;
    ZazAudioIF& operator=(const ZazAudioIF&) = delete;

    void tellExtensions();
    static void audioDecodingPlayableCallback(void* listener, ZAZ_AudioStatus status, uint32_t, uint32_t);
    static void audioPlayCompleteCallback(void* listener);

    ZAZ_AudioHandle m_handle;
    unsigned m_decoder;
    ZAZ_FreezeMode m_pauseMode;
    uint32_t m_channelMode;
    ZAZ_DeviceSource m_deviceSource;
    bool m_deviceSourceSet;
    unsigned m_supportedTypes;
    ZidadMutex m_mutex;
    CountryCode m_country;
    AnyZazAudioExtension* m_extensions[EXTENSIONS];
};

#endif
