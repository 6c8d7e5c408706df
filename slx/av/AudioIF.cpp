/*
 * Joins the main, description and clip players and the stream store behind one object, with the
 * audio mutex guarding what they share. Playback calls go down to a player, and the description
 * player is started along with the main one when m_adEnabled is set and the store has a
 * description stream. Decoder events come in through audioStatus and playbackComplete, which only
 * post a message; handleCallback later takes the mutex and passes the event on to players and
 * observers.
 */
#include "slx/av/AudioIF.h"

#include "slx/av/AnyAudioOutputControl.h"
#include "slx/av/AnyDvbAudioPlayer.h"
#include "slx/av/AnyMp2AudioPlayer.h"
#include "slx/av/AnyZazAudioIF.h"
#include "slx/av/AudioArbitrator.h"
#include "slx/av/AudioSelector.h"
#include "utilities/QuoltTracer.h"
#include "utilities/ZidadMutex.h"

namespace {
QuoltTracer s_tracer("slx/audioif", false);
}

AudioIF::AudioIF(AnyZazAudioIF& mainAudio, ZidadMutex& audioMutex, AudioArbitrator& arbitrator, AnyCallbackMonitor& monitor,
                 AnyAudioOutputControl& outputControl, AnyDvbAudioPlayer& mainPlayer, AnyMp2AudioPlayer& clipPlayer)
    : m_mainAudio(mainAudio),
      m_monitor(monitor),
      m_arbitrator(arbitrator),
      m_mainPlayer(mainPlayer),
      m_clipPlayer(clipPlayer),
      m_outputControl(outputControl),
      m_spdifControl(nullptr),
      m_adAudio(&AnyZazAudioIF::nullInstance()),
      m_adPlayer(&AnyDvbAudioPlayer::nullInstance()),
      m_adEnabled(false),
      m_adPid(AUDIO_NO_PID),
      m_audioMutex(audioMutex),
      m_backlog(monitor) {}

AudioIF::~AudioIF() {}

// The description decoder is opened only after the main one succeeds. Before attachADSupport this
// is the null decoder, whose open succeeds, so the main decoder alone decides the answer.
bool AudioIF::open() {
    if (!m_mainAudio.open()) return false;
    return m_adAudio->open();
}

void AudioIF::close() {
    m_mainAudio.close();
    m_adAudio->close();
}

AnyAudioOutputControl& AudioIF::getAudioOutputControl() {
    ZidadMutexLock lock(m_audioMutex);
    return m_outputControl;
}

AnySPDIFOutputControl* AudioIF::getSPDIFOutputControl() {
    ZidadMutexLock lock(m_audioMutex);
    return m_spdifControl;
}

AnyMp2AudioPlayer& AudioIF::getMp2AudioPlayer() {
    ZidadMutexLock lock(m_audioMutex);
    return m_clipPlayer;
}

void AudioIF::attachSPDIFOutputControl(AnySPDIFOutputControl* control) {
    ZidadMutexLock lock(m_audioMutex);
    m_spdifControl = control;
}

void AudioIF::attachADSupport(AnyZazAudioIF& adAudio, AnyDvbAudioPlayer& adPlayer) {
    ZidadMutexLock lock(m_audioMutex);
    m_adAudio = &adAudio;
    m_adPlayer = &adPlayer;
    // Until a description language is chosen the description player already prefers the
    // commentary for the visually impaired: with a player's own weights it chose the main audio
    // and played it a second time.
    Audio::Preferences preferences;
    // Read, changed and written back, so that the player's other preferences are kept.
    adPlayer.getPreference(preferences);
    preferCommentary(preferences);
    adPlayer.setPreference(preferences);
}

void AudioIF::attach(AnyAudioIFEventsObserver& observer) {
    ZidadMutexLock lock(m_audioMutex);
    m_notifier.attach(observer);
}

void AudioIF::detach(AnyAudioIFEventsObserver& observer) {
    ZidadMutexLock lock(m_audioMutex);
    m_notifier.detach(observer);
}

// The main player goes first; if it refuses the source, the description player is left on its old
// one.
bool AudioIF::setTransportStreamSource(ZAZ_DeviceSource source) {
    ZidadMutexLock lock(m_audioMutex);
    if (!m_mainPlayer.setTransportStreamSource(source)) return false;
    return m_adPlayer->setTransportStreamSource(source);
}

ZAZ_DeviceSource AudioIF::getTransportStreamSource() const { return m_mainPlayer.getTransportStreamSource(); }

bool AudioIF::startSelectedDVBAudio(SolvaneIcsDecryptionData* decryption) {
    ZidadMutexLock lock(m_audioMutex);
    bool started = m_mainPlayer.startSelectedDVBAudio(decryption);
    // The description follows only a main start that succeeded. Its own result is dropped, so a
    // failed description does not make the main audio look failed, and the decryption data goes to
    // the main player alone.
    if (started && m_adEnabled && adStreamInStore()) m_adPlayer->startSelectedDVBAudio(nullptr);
    return started;
}

bool AudioIF::startDVBAudio(unsigned pid, AudioStreamType type, SolvaneIcsDecryptionData* decryption) {
    ZidadMutexLock lock(m_audioMutex);
    return m_mainPlayer.startDVBAudio(pid, type, decryption);
}

bool AudioIF::startDVBAudioDescriptionPid(unsigned pid, AudioStreamType type) {
    ZidadMutexLock lock(m_audioMutex);
    // Remembered before the enabled test, so that a PID given while description is off can still
    // be started later by startAudioDescription.
    m_adPid = pid;
    if (!m_adEnabled) return false;
    return m_adPlayer->startDVBAudio(pid, type, nullptr);
}

bool AudioIF::stopAudio(bool playbackEnded) {
    ZidadMutexLock lock(m_audioMutex);
    // The end of the sound is silent.
    m_mainAudio.setVolume(0, true);
    // The description player's answer is not used; the main player's decides both the result and
    // whether the arbitrator is told.
    if (m_adEnabled) m_adPlayer->stopAudio();
    bool stopped = m_mainPlayer.stopAudio();
    // Makes the arbitrator notify whichever player is active, with the audio mutex still held, and
    // return to the default player. If the main player did not stop, the active player stays as it
    // is.
    if (stopped) m_arbitrator.deactivateActivePlayer(playbackEnded);
    return stopped;
}

void AudioIF::setPreference(const Audio::Preferences& preferences) {
    ZidadMutexLock lock(m_audioMutex);
    m_mainPlayer.setPreference(preferences);
}

void AudioIF::getPreference(Audio::Preferences& preferences) {
    ZidadMutexLock lock(m_audioMutex);
    m_mainPlayer.getPreference(preferences);
}

void AudioIF::getAudioSelectorCopy(AudioSelector& selector) {
    ZidadMutexLock lock(m_audioMutex);
    m_mainPlayer.getAudioSelectorCopy(selector);
}

unsigned AudioIF::getAudioPid() { return m_mainPlayer.getAudioPid(); }

AudioStreamType AudioIF::getAudioType() { return m_mainPlayer.getAudioType(); }

bool AudioIF::isAC3DualMono(bool& dualMono) { return m_mainPlayer.isAC3DualMono(dualMono); }

bool AudioIF::setAudioChannelMode(AudioChannelMode mode) { return m_mainPlayer.setAudioChannelMode(mode); }

AudioChannelMode AudioIF::getAudioChannelMode() { return m_mainPlayer.getAudioChannelMode(); }

void AudioIF::setPidRemapper(AnyMediaPidRemapper* remapper) { m_mainPlayer.setPidRemapper(remapper); }

void AudioIF::setCountry(CountryCode country) {
    m_mainPlayer.setCountry(country);
    m_adPlayer->setCountry(country);
}

void AudioIF::addStream(unsigned pid, const Audio::Iso639::VectorOfLanguage& languages, const Audio::Iso639::VectorOfLanguage& languages2,
                        AudioStreamType type, AC3ComponentType ac3Type, AACType aacType) {
    ZidadMutexLock lock(m_audioMutex);
    // A type the main decoder cannot play is dropped without any sign to the caller.
    if (m_mainAudio.isAudioStreamTypeSupported(type)) m_streams.addStream(pid, languages, languages2, type, ac3Type, aacType);
}

void AudioIF::removeStreams() {
    ZidadMutexLock lock(m_audioMutex);
    m_streams.removeStreams();
    // The remembered description PID belongs to the streams just removed, and keeping it would let
    // isADAvailable answer true for them.
    m_adPid = AUDIO_NO_PID;
}

// Clears the choice in both players and the remembered description PID, but leaves the stream
// store and m_adEnabled alone.
void AudioIF::clearSelectedSource() {
    ZidadMutexLock lock(m_audioMutex);
    m_adPid = AUDIO_NO_PID;
    m_mainPlayer.clearSelectedSource();
    m_adPlayer->clearSelectedSource();
}

bool AudioIF::isAC3Available() { return m_streams.isAC3Available(); }
bool AudioIF::isEAC3Available() { return m_streams.isEAC3Available(); }
bool AudioIF::isAACAvailable() { return m_streams.isAACAvailable(); }
bool AudioIF::isHEAACAvailable() { return m_streams.isHEAACAvailable(); }
bool AudioIF::isHEAACLevel2Available() { return m_streams.isHEAACLevel2Available(); }

void AudioIF::getAvailableSources(ArrayOfAudioSource& sources) {
    ZidadMutexLock lock(m_audioMutex);
    m_streams.getAvailableSources(sources);
}

Audio::Source AudioIF::getSelectedSource() {
    ZidadMutexLock lock(m_audioMutex);
    return m_mainPlayer.getSelectedSource();
}

bool AudioIF::getSelectedSource(Audio::Source& source) {
    ZidadMutexLock lock(m_audioMutex);
    return m_mainPlayer.getSelectedSource(source);
}

bool AudioIF::selectSource(const Audio::Source& source) {
    ZidadMutexLock lock(m_audioMutex);
    return m_mainPlayer.selectSource(source);
}

void AudioIF::preselectSource(const Audio::Source& source) {
    ZidadMutexLock lock(m_audioMutex);
    m_mainPlayer.preselectSource(source);
}

// Changes two weights and leaves the others: an undefined audio type drops to 0 and commentary for
// the visually impaired rises to 16, so a stream marked as commentary outweighs an unmarked one on
// these two entries.
void AudioIF::preferCommentary(Audio::Preferences& preferences) {
    preferences.languageAudioType[ISO639_AUDIO_UNDEFINED] = 0;
    preferences.languageAudioType[ISO639_AUDIO_VISUAL_IMPAIRED_COMMENTARY] = 16;
}

// The weights are changed in the caller's own object, which therefore comes back different from
// what was passed in.
void AudioIF::setADPreference(Audio::Preferences& preferences) {
    ZidadMutexLock lock(m_audioMutex);
    preferCommentary(preferences);
    m_adPlayer->setPreference(preferences);
}

void AudioIF::getAvailableADSources(ArrayOfAudioSource& sources) {
    ZidadMutexLock lock(m_audioMutex);
    // The same store as for the main sources, narrowed by the selector function to description
    // streams.
    m_streams.getAvailableSources(sources, &AudioStreamStore::audioDescriptionSelector);
}

Audio::Source AudioIF::getSelectedADSource() {
    ZidadMutexLock lock(m_audioMutex);
    return m_adPlayer->getSelectedSource();
}

// Selecting also starts playback. While description is off, or with no description stream in the
// store, the source is refused before it reaches the player, so the selection is not kept for
// later.
bool AudioIF::selectADSource(const Audio::Source& source) {
    ZidadMutexLock lock(m_audioMutex);
    if (!m_adEnabled || !adStreamInStore()) return false;
    if (!m_adPlayer->selectSource(source)) return false;
    return m_adPlayer->startSelectedDVBAudio(nullptr);
}

bool AudioIF::isADAvailable() {
    ZidadMutexLock lock(m_audioMutex);
    // Either way of learning about a description counts: a PID given explicitly through
    // startDVBAudioDescriptionPid, or a stream in the store.
    return m_adPid < AUDIO_NO_PID || adStreamInStore();
}

void AudioIF::playADBeep() {
    ZidadMutexLock lock(m_audioMutex);
    unsigned volume = m_outputControl.getVolume();
    // The first value is 2000 with a description stream in the store and 1000 without, so the two
    // cases give different beeps. Only the store counts here, not m_adPid. The current output
    // volume goes in as the third value.
    m_mainAudio.playBeep(adStreamInStore() ? 2000 : 1000, 1000, volume);
}

// False does not undo the enabling: m_adEnabled stays set, so a later startSelectedDVBAudio brings
// the description in together with the main audio.
bool AudioIF::startAudioDescription() {
    ZidadMutexLock lock(m_audioMutex);
    m_adEnabled = true;
    // An explicitly given PID takes precedence over the store, and is started whether or not the
    // main player is decoding.
    if (m_adPid < AUDIO_NO_PID) return m_adPlayer->startDVBAudio(m_adPid, AudioStreamTypes::MPEG, nullptr);
    // A description from the store is started now only if there is main audio to go with it.
    if (m_mainPlayer.isDecoding() && adStreamInStore()) return m_adPlayer->startSelectedDVBAudio(nullptr);
    return false;
}

bool AudioIF::startAudioDescription(unsigned pid, AudioStreamType type) {
    ZidadMutexLock lock(m_audioMutex);
    m_adEnabled = true;
    // Description is already enabled at this point, so a refusal for want of a stream still leaves
    // it on for the next start.
    if (!adStreamInStore()) return false;
    return m_adPlayer->startDVBAudio(pid, type, nullptr);
}

bool AudioIF::stopAudioDescription() {
    ZidadMutexLock lock(m_audioMutex);
    // Cleared whatever stopAudio answers. m_adPid is kept, so startAudioDescription can pick the
    // same PID up again.
    m_adEnabled = false;
    return m_adPlayer->stopAudio();
}

unsigned AudioIF::getADAudioPid() { return m_adPlayer->getAudioPid(); }

bool AudioIF::isAudioDescriptionEnabled() {
    ZidadMutexLock lock(m_audioMutex);
    return m_adEnabled;
}

bool AudioIF::getSelectedAudioChannelInfo(AudioChannelInfo& info) {
    ZidadMutexLock lock(m_audioMutex);
    return m_mainPlayer.getSelectedAudioChannelInfo(info);
}

bool AudioIF::getAudioStreamType(AudioStreamType& type) {
    ZidadMutexLock lock(m_audioMutex);
    return m_mainPlayer.getAudioStreamType(type);
}

bool AudioIF::getAudioChannelInfo(AudioChannelInfo& info) {
    ZidadMutexLock lock(m_audioMutex);
    return m_mainPlayer.getAudioChannelInfo(info);
}

// Takes no lock, because the arbitrator calls it with the audio mutex already held, for instance
// from stopAudio. Both players are told, since both play on behalf of the AudioIF.
void AudioIF::notifyDeactivate(bool playbackEnded) {
    m_mainPlayer.notifyDeactivate(playbackEnded);
    m_adPlayer->notifyDeactivate(playbackEnded);
}

void AudioIF::postCallback(CallbackKind kind, uintptr_t value) {
    // The three words are the kind, the handler's address and the value; handleCallback reads the
    // first and third by position. The cast to AnyCallbackHandler comes before the conversion to
    // an integer, because a base class can lie at another address than the whole object, and the
    // number must turn back into a valid handler pointer.
    ZIDAD_Message message = {{static_cast<uintptr_t>(kind), reinterpret_cast<uintptr_t>(static_cast<AnyCallbackHandler*>(this)), value}};
    m_backlog.post(message);
}

// Posts instead of acting, so the players are reached only from handleCallback. STATUS_STARTED,
// for example, travels as AUDIO_STATUS, the handler and STATUS_STARTED.
void AudioIF::audioStatus(ZAZ_AudioStatus status) { postCallback(AUDIO_STATUS, status); }

void AudioIF::playbackComplete() { postCallback(PLAYBACK_COMPLETE, 0); }

// Decoding started: both players check the channel layout and restore the volume, and the
// observers hear it; an error reaches the observers only; status 5 reaches the main player only.
// A finished clip gives the decoder back to broadcast audio, and the clip player's observers hear
// that playback completed. Then call-backs that found the queue full follow.
void AudioIF::handleCallback(const ZIDAD_Message& message) {
    if (message.word[0] == AUDIO_STATUS) {
        ZAZ_AudioStatus status = static_cast<ZAZ_AudioStatus>(message.word[2]);
        if (status == STATUS_STARTED) {
            // Each branch takes the mutex for itself, so it is free again before the flush at the
            // end. It is the mutex that attach and detach take, so the list of observers does not
            // change during a notification.
            ZidadMutexLock lock(m_audioMutex);
            m_mainPlayer.audioDecodeStarted();
            // The same two conditions as in startSelectedDVBAudio, so the description player is
            // left out when it has nothing to play.
            if (m_adEnabled && adStreamInStore()) m_adPlayer->audioDecodeStarted();
            m_notifier.audioDecodingStartedEvent();
        } else if (status == STATUS_ERROR) {
            ZidadMutexLock lock(m_audioMutex);
            m_notifier.audioDecodingErrorEvent();
        } else if (status == STATUS_RESTARTED) {
            ZidadMutexLock lock(m_audioMutex);
            m_mainPlayer.audioDecodeStarted();
        }
    } else if (message.word[0] == PLAYBACK_COMPLETE) {
        ZidadMutexLock lock(m_audioMutex);
        // The true tells the active player that its playback ran to the end, as opposed to the
        // false that activatePlayer sends when another player takes over.
        m_arbitrator.deactivateActivePlayer(true);
    }
    // Reached for every message, even one of an unknown kind, because handling a message is the
    // occasion on which waiting call-backs are sent on.
    m_backlog.flush();
}
