// DvbAudioPlayer: decodes one broadcast audio elementary stream on one porting-layer decoder (the
// main sound on decoder 0, audio description on decoder 1). It chooses the stream and language
// from the service's stream store by its preferences or by the source a viewer selected, plays the
// channel of a dual-mono stream that carries the chosen language, restarts itself when the decoder
// reports a different channel layout, and can descramble an encrypted interaction-channel stream.
//
// Every start mutes the decoder; the decoding-started call-back (audioDecodeStarted, on the
// "AudioMonitor" thread) asks the output control to restore the volume. A start computed from
// preferences is "not explicit"; one given a PID and type directly is explicit, and keeps the
// running stream and channel as they are.
//
// Called with the audio mutex held (AudioIF), never from two threads at once.
#ifndef SLX_AV_DVBAUDIOPLAYER_H
#define SLX_AV_DVBAUDIOPLAYER_H

#include "slx/av/AnyAudioDescrambler.h"
#include "slx/av/AnyDvbAudioPlayer.h"
#include "slx/av/AudioSelector.h"

#include <atomic>

class AnyAudioOutputControl;
class AnyZazAudioIF;
class AudioArbitrator;

class DvbAudioPlayer : public AnyDvbAudioPlayer {
public:
    DvbAudioPlayer(AnyZazAudioIF& audio, AudioArbitrator& arbitrator, AnyAudioOutputControl& outputControl);

    // Stores the listener of the decoder's call-backs, the player whose activity the arbitrator is
    // asked about before a start, and the stream store.
    void initialise(AnyAudioStatusListener& listener, AnyArbitratedAudioPlayer& arbitrated, AudioStreamStore& store) override;
    // The descrambler channels for encrypted interaction-channel streams (the null descrambler
    // until set; not owned).
    void setDescrambler(AnyAudioDescrambler& descrambler) { m_descrambler = &descrambler; }

    // While decoding nothing changes and the answer is whether the source is the decoder's already.
    bool setTransportStreamSource(ZAZ_DeviceSource source) override;
    ZAZ_DeviceSource getTransportStreamSource() const override;
    // An explicit start of the PID and type.
    bool startDVBAudio(unsigned pid, AudioStreamType type, SolvaneIcsDecryptionData* decryption) override;
    // A start of the selected source's stream, or of the preferences' choice; false with an empty
    // store.
    bool startSelectedDVBAudio(SolvaneIcsDecryptionData* decryption) override;
    // Stops the decoder (and forgets the decoding state when that worked) and closes a descrambler
    // channel.
    bool stopAudio() override;
    bool isDecoding() const override { return m_decoding; }
    // The mode for streams that are not dual mono, applied at once.
    bool setAudioChannelMode(AudioChannelMode mode) override;
    AudioChannelMode getAudioChannelMode() const override { return m_currentChannelMode; }
    void setPreference(const Audio::Preferences& preferences) override { m_selector.setPreference(preferences); }
    void getPreference(Audio::Preferences& preferences) const override { m_selector.getPreference(preferences); }
    void getAudioSelectorCopy(AudioSelector& selector) const override { selector = m_selector; }
    const Audio::Source& getSelectedSource() const override { return m_selectedSource; }
    // Copies the record; true only when a source is selected.
    bool getSelectedSource(Audio::Source& source) const override;
    // Selects the source when a stream of the store matches it; else keeps the selection and
    // answers whether there is one.
    bool selectSource(const Audio::Source& source) override;
    void preselectSource(const Audio::Source& source) override;
    void clearSelectedSource() override;
    unsigned getAudioPid() override { return m_decodingPid; }
    AudioStreamType getAudioType() const override { return m_selectedSource.streamType(); }
    // For an AC-3 or E-AC-3 selected stream: whether its component type announces dual mono.
    bool isAC3DualMono(bool& dualMono) const override;
    void setCountry(CountryCode country) override;
    void setPidRemapper(AnyMediaPidRemapper* remapper) override { m_remapper = remapper; }
    // The decoder decodes: a layout change restarts a start that was not explicit; then the output
    // volume is restored.
    void audioDecodeStarted() override;
    bool getSelectedAudioChannelInfo(AudioChannelInfo& info) override;
    bool getAudioStreamType(AudioStreamType& type) override;
    bool getAudioChannelInfo(AudioChannelInfo& info) override;
    // The decoder was taken away: the decoding state is forgotten, the decoder left alone.
    void notifyDeactivate(bool playbackEnded) override;

private:
    DvbAudioPlayer(const DvbAudioPlayer&) = delete;
    DvbAudioPlayer& operator=(const DvbAudioPlayer&) = delete;

    bool computeStreamParameters(unsigned& pid, AudioStreamType& type);
    bool start(unsigned pid, AudioStreamType type, SolvaneIcsDecryptionData* decryption);
    bool refreshChannelInformation();
    AudioChannelMode channelModeOf(const Audio::Stream& stream) const;
    void forgetDecoding();
    void startDescrambling(const SolvaneIcsDecryptionData& decryption);
    void closeDescrambler();

    AnyZazAudioIF& m_audio;
    bool m_explicitStart;
    bool m_sourceSelected;
    Audio::Source m_selectedSource;
    bool m_decoding;
    // Read without the audio mutex (getAudioPid answers observers that run under it).
    std::atomic<unsigned> m_decodingPid;
    unsigned m_requestedPid;
    AudioChannelMode m_defaultChannelMode;
    AudioChannelMode m_currentChannelMode;
    AnyAudioStatusListener* m_statusListener;
    AudioArbitrator& m_arbitrator;
    AnyArbitratedAudioPlayer* m_arbitratedPlayer;
    AnyAudioOutputControl& m_outputControl;
    AudioStreamStore* m_store;
    AudioSelector m_selector;
    AnyMediaPidRemapper* m_remapper;
    AnyAudioDescrambler* m_descrambler;
    AnyAudioDescrambler::Channel m_descramblerChannel;
    bool m_channelModePending;
};

#endif
