// NullDvbAudioPlayer: the audio-description player that is not there. Starts, stops, selections and
// the queries answer success (out-arguments untouched), the source 50, PID 8192, channel mode 3,
// the default source; everything else does nothing. One shared instance.
#ifndef SLX_AV_NULLDVBAUDIOPLAYER_H
#define SLX_AV_NULLDVBAUDIOPLAYER_H

#include "slx/av/AnyDvbAudioPlayer.h"

class NullDvbAudioPlayer : public AnyDvbAudioPlayer {
public:
    static NullDvbAudioPlayer& instance();

    void notifyDeactivate(bool) override {}
    void initialise(AnyAudioStatusListener&, AnyArbitratedAudioPlayer&, AudioStreamStore&) override {}
    bool setTransportStreamSource(ZAZ_DeviceSource) override { return true; }
    ZAZ_DeviceSource getTransportStreamSource() const override { return 50; }
    bool startDVBAudio(unsigned, AudioStreamType, SolvaneIcsDecryptionData*) override { return true; }
    bool startSelectedDVBAudio(SolvaneIcsDecryptionData*) override { return true; }
    bool stopAudio() override { return true; }
    bool isDecoding() const override { return true; }
    bool setAudioChannelMode(AudioChannelMode) override { return true; }
    AudioChannelMode getAudioChannelMode() const override { return AUDIO_MODE_STEREO; }
    void setPreference(const Audio::Preferences&) override {}
    void getPreference(Audio::Preferences&) const override {}
    void getAudioSelectorCopy(AudioSelector&) const override {}
    const Audio::Source& getSelectedSource() const override { return m_source; }
    bool getSelectedSource(Audio::Source& source) const override {
        source = m_source;
        return true;
    }
    bool selectSource(const Audio::Source&) override { return true; }
    void preselectSource(const Audio::Source&) override {}
    void clearSelectedSource() override {}
    unsigned getAudioPid() override { return AUDIO_NO_PID; }
    AudioStreamType getAudioType() const override { return AudioStreamTypes::MPEG; }
    bool isAC3DualMono(bool&) const override { return false; }
    void setCountry(CountryCode) override {}
    void setPidRemapper(AnyMediaPidRemapper*) override {}
    void audioDecodeStarted() override {}
    bool getSelectedAudioChannelInfo(AudioChannelInfo&) override { return true; }
    bool getAudioStreamType(AudioStreamType&) override { return true; }
    bool getAudioChannelInfo(AudioChannelInfo&) override { return true; }

private:
    const Audio::Source m_source;
};

#endif
