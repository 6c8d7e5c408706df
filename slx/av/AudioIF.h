// AudioIF: the receiver's one audio object as the rest of the middleware sees it. The service
// runner starts and stops broadcast audio through it, the control task selects languages, audio
// description (AD) and channel modes, the MHEG host plays broadcast audio and clips, and the audio
// resource manager stops it when another client takes the decoder. It holds the audio streams of
// the current service, forwards decoding to a DVB audio player for the main sound and a second one
// for audio description, gives out the volume control, the S/PDIF control and the clip player,
// and turns the porting layer's decoder call-backs into events for its observers.
//
// Locks: one audio mutex, given by the creator, shared with the clip player and with the service
// runner's refill of the stream store. Operations take it for their whole run except those marked
// "no lock" below. The porting layer's call-backs (audioStatus, playbackComplete) never take it:
// they post to the callback monitor, whose thread ("AudioMonitor") calls handleCallback, which
// takes the mutex and runs the players' and observers' reactions. Observers therefore run on that
// thread with the mutex held.
#ifndef SLX_AV_AUDIOIF_H
#define SLX_AV_AUDIOIF_H

#include "slx/av/AnyArbitratedAudioPlayer.h"
#include "slx/av/AnyAudioStatusListener.h"
#include "slx/av/AudioCallbackBacklog.h"
#include "slx/av/AudioNotifier.h"
#include "slx/av/AudioStreamStore.h"
#include "slx/core/CountryIF.h"
#include "utilities/AnyCallbackHandler.h"

class AnyAudioOutputControl;
class AnyDvbAudioPlayer;
class AnyMediaPidRemapper;
class AnyMp2AudioPlayer;
class AnySPDIFOutputControl;
class AnyZazAudioIF;
class AudioArbitrator;
class AudioSelector;
class SolvaneIcsDecryptionData;
class ZidadMutex;

namespace Audio {
class Preferences;
}

class AudioIF : public AnyCallbackHandler, public AnyAudioStatusListener, public AnyArbitratedAudioPlayer {
public:
    // Word 0 of the messages posted to the callback monitor.
    enum CallbackKind { AUDIO_STATUS = 0, PLAYBACK_COMPLETE = 1 };
    // The decoder statuses handled: 0 decoding started, 1 decoding error, 5 restarted (players only).
    enum : ZAZ_AudioStatus { STATUS_STARTED = 0, STATUS_ERROR = 1, STATUS_RESTARTED = 5 };

    // Stores the references; the AD decoder and player are the null objects until attachADSupport.
    AudioIF(AnyZazAudioIF& mainAudio, ZidadMutex& audioMutex, AudioArbitrator& arbitrator, AnyCallbackMonitor& monitor,
            AnyAudioOutputControl& outputControl, AnyDvbAudioPlayer& mainPlayer, AnyMp2AudioPlayer& clipPlayer);
    ~AudioIF() override;

    // Opens the main decoder and, only when that works, the AD decoder (its result). No lock.
    bool open();
    // Closes the main decoder, then the AD decoder. No lock.
    void close();

    AnyAudioOutputControl& getAudioOutputControl();
    AnySPDIFOutputControl* getSPDIFOutputControl();
    AnyMp2AudioPlayer& getMp2AudioPlayer();
    void attachSPDIFOutputControl(AnySPDIFOutputControl* control);
    void attachADSupport(AnyZazAudioIF& adAudio, AnyDvbAudioPlayer& adPlayer);
    void attach(AnyAudioIFEventsObserver& observer);
    void detach(AnyAudioIFEventsObserver& observer);

    // The main player's, and only when that works the AD player's; true when both worked.
    bool setTransportStreamSource(ZAZ_DeviceSource source);
    ZAZ_DeviceSource getTransportStreamSource() const;  // no lock
    // The main player's start by preference or selection; when it works and AD is enabled with an
    // AD stream in the store, the AD player's too (without decryption data). The main result.
    bool startSelectedDVBAudio(SolvaneIcsDecryptionData* decryption);
    bool startDVBAudio(unsigned pid, AudioStreamType type, SolvaneIcsDecryptionData* decryption);
    // Records the AD PID; starts it on the AD player when AD is enabled.
    bool startDVBAudioDescriptionPid(unsigned pid, AudioStreamType type);
    // Silences the main decoder, stops AD (when enabled) and the main player, and when the main
    // stop worked gives the decoder back to the default player with the flag. AD enabled and the
    // AD PID stay.
    bool stopAudio(bool playbackEnded);

    void setPreference(const Audio::Preferences& preferences);
    void getPreference(Audio::Preferences& preferences);
    void getAudioSelectorCopy(AudioSelector& selector);
    // The store and the audio mutex, for the service runner's refill. No lock.
    AudioStreamStore& getAudioStreams() { return m_streams; }
    ZidadMutex& getAudioStreamsMutex() { return m_audioMutex; }

    // The main player's. No lock.
    unsigned getAudioPid();
    AudioStreamType getAudioType();
    bool isAC3DualMono(bool& dualMono);
    bool setAudioChannelMode(AudioChannelMode mode);
    AudioChannelMode getAudioChannelMode();
    void setPidRemapper(AnyMediaPidRemapper* remapper);
    // The main player's, then the AD player's. No lock.
    void setCountry(CountryCode country);

    // Adds the stream to the store only when the main decoder supports its type.
    void addStream(unsigned pid, const Audio::Iso639::VectorOfLanguage& languages, const Audio::Iso639::VectorOfLanguage& languages2,
                   AudioStreamType type, AC3ComponentType ac3Type, AACType aacType);
    // Empties the store and forgets the AD PID.
    void removeStreams();
    // Forgets the AD PID and both players' selected sources.
    void clearSelectedSource();

    // The store's flags. No lock.
    bool isAC3Available();
    bool isEAC3Available();
    bool isAACAvailable();
    bool isHEAACAvailable();
    bool isHEAACLevel2Available();

    void getAvailableSources(ArrayOfAudioSource& sources);
    Audio::Source getSelectedSource();
    bool getSelectedSource(Audio::Source& source);
    bool selectSource(const Audio::Source& source);
    void preselectSource(const Audio::Source& source);

    // Gives audio type 0 the weight 0 and audio type 3 (visual impaired commentary) 16 in the given
    // preferences and hands them to the AD player.
    void setADPreference(Audio::Preferences& preferences);
    // The store's sources whose language is audio description.
    void getAvailableADSources(ArrayOfAudioSource& sources);
    Audio::Source getSelectedADSource();
    // Only while AD is enabled and the store holds an AD stream: the AD player selects the source
    // and starts it; true when both worked.
    bool selectADSource(const Audio::Source& source);
    // An AD PID was given, or the store holds an AD stream.
    bool isADAvailable();
    // A beep through the main decoder: (2000 with an AD stream in the store, else 1000; 1000; the
    // volume).
    void playADBeep();
    // Enables AD and starts the given AD PID, else (when the main player decodes) the AD stream the
    // AD preferences choose; false when neither is there (AD stays enabled for the next start).
    bool startAudioDescription();
    // Enables AD and, when the store holds an AD stream, starts the PID on the AD player.
    bool startAudioDescription(unsigned pid, AudioStreamType type);
    bool stopAudioDescription();
    unsigned getADAudioPid();  // no lock
    bool isAudioDescriptionEnabled();

    bool getSelectedAudioChannelInfo(AudioChannelInfo& info);
    bool getAudioStreamType(AudioStreamType& type);
    bool getAudioChannelInfo(AudioChannelInfo& info);

    // Stored and returned only. No lock.
    LanguageCode getPreferredAudioLanguage() const { return m_preferredAudioLanguage; }
    void setPreferredAudioLanguage(const LanguageCode& language) { m_preferredAudioLanguage = language; }

    // The decoder was taken away: both players forget their decoding state. No lock.
    void notifyDeactivate(bool playbackEnded) override;
    // Decoder call-backs, on the porting layer's threads: each posts one message to the monitor.
    void audioStatus(ZAZ_AudioStatus status) override;
    void playbackComplete() override;
    // On the monitor's thread: the reaction to a posted call-back (see the source).
    void handleCallback(const ZIDAD_Message& message) override;

private:
    // The description's weights: the visually impaired commentary 16, an undefined audio type 0.
    static void preferCommentary(Audio::Preferences& preferences);
    AudioIF(const AudioIF&) = delete;
    AudioIF& operator=(const AudioIF&) = delete;

    bool adStreamInStore() const { return m_streams.isAudioDescriptionAvailable(); }
    void postCallback(CallbackKind kind, uintptr_t value);

    AudioNotifier m_notifier;
    AudioStreamStore m_streams;
    AnyZazAudioIF& m_mainAudio;
    AnyCallbackMonitor& m_monitor;
    AudioArbitrator& m_arbitrator;
    AnyDvbAudioPlayer& m_mainPlayer;
    AnyMp2AudioPlayer& m_clipPlayer;
    AnyAudioOutputControl& m_outputControl;
    AnySPDIFOutputControl* m_spdifControl;
    AnyZazAudioIF* m_adAudio;
    AnyDvbAudioPlayer* m_adPlayer;
    bool m_adEnabled;
    unsigned m_adPid;
    LanguageCode m_preferredAudioLanguage;
    ZidadMutex& m_audioMutex;
    AudioCallbackBacklog m_backlog;
};

#endif
