#include "slx/av/DvbAudioPlayer.h"

#include "slx/av/AnyAudioOutputControl.h"
#include "slx/acquisition/AnyMediaPidRemapper.h"
#include "slx/av/AnyZazAudioIF.h"
#include "slx/av/AudioArbitrator.h"
#include "slx/av/AudioStreamStore.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("slx/dvbaudioplayer", false);

// The descrambler parameter record of an interaction-channel audio stream: (0, PID, 14, 6).
enum : uint32_t { DESCRAMBLER_ALGORITHM = 14, DESCRAMBLER_MODE = 6 };

}  // namespace

DvbAudioPlayer::DvbAudioPlayer(AnyZazAudioIF& audio, AudioArbitrator& arbitrator, AnyAudioOutputControl& outputControl)
    : m_audio(audio),
      m_explicitStart(false),
      m_sourceSelected(false),
      m_decoding(false),
      m_decodingPid(AUDIO_NO_PID),
      m_requestedPid(AUDIO_NO_PID),
      m_defaultChannelMode(AUDIO_MODE_STEREO),
      m_currentChannelMode(AUDIO_MODE_STEREO),
      m_statusListener(nullptr),
      m_arbitrator(arbitrator),
      m_arbitratedPlayer(nullptr),
      m_outputControl(outputControl),
      m_store(nullptr),
      m_remapper(nullptr),
      m_descrambler(&AnyAudioDescrambler::nullInstance()),
      m_descramblerChannel(nullptr),
      m_channelModePending(true) {}

void DvbAudioPlayer::initialise(AnyAudioStatusListener& listener, AnyArbitratedAudioPlayer& arbitrated, AudioStreamStore& store) {
    m_statusListener = &listener;
    m_arbitratedPlayer = &arbitrated;
    m_store = &store;
}

bool DvbAudioPlayer::setTransportStreamSource(ZAZ_DeviceSource source) {
    if (m_decoding) return m_audio.getDeviceSource() == source;
    m_audio.setDeviceSource(source);
    return true;
}

ZAZ_DeviceSource DvbAudioPlayer::getTransportStreamSource() const { return m_audio.getDeviceSource(); }

bool DvbAudioPlayer::startDVBAudio(unsigned pid, AudioStreamType type, SolvaneIcsDecryptionData* decryption) {
    m_explicitStart = true;
    return start(pid, type, decryption);
}

bool DvbAudioPlayer::startSelectedDVBAudio(SolvaneIcsDecryptionData* decryption) {
    unsigned pid = AUDIO_NO_PID;
    AudioStreamType type = AudioStreamTypes::MPEG;
    if (!computeStreamParameters(pid, type)) return false;
    return start(pid, type, decryption);
}

// The PID and type to play: those of the stream that matches the selected source, else those of
// the preferences' choice among all streams. False with an empty store.
bool DvbAudioPlayer::computeStreamParameters(unsigned& pid, AudioStreamType& type) {
    pid = AUDIO_NO_PID;
    type = AudioStreamTypes::MPEG;
    if (m_store == nullptr || m_store->size() == 0) return false;
    const Audio::Stream* matched = m_sourceSelected ? m_selector.matchStream(m_selectedSource, m_store->begin(), m_store->end()) : m_store->end();
    if (matched != m_store->end()) {
        pid = matched->pid;
        type = matched->type;
    } else {
        Audio::Source preferred = m_selector.selectDefaultStreamSource(m_store->begin(), m_store->end());
        pid = preferred.pid();
        type = preferred.streamType();
    }
    m_explicitStart = false;
    return true;
}

// The channel mode that plays the selected source's language of a stream: mono for a mono stream,
// stereo for "other", and for dual mono the channel that carries the language (the first channel
// when the language is not among the stream's).
AudioChannelMode DvbAudioPlayer::channelModeOf(const Audio::Stream& stream) const {
    if (stream.channelInfo == AUDIO_CHANNELS_MONO) return AUDIO_MODE_MONO;
    if (stream.channelInfo != AUDIO_CHANNELS_DUAL_MONO) return AUDIO_MODE_STEREO;
    Audio::Iso639::VectorOfLanguage languages = stream.languages();
    const Audio::Iso639::Language* language = m_selector.matchLanguage(m_selectedSource, languages);
    if (language != languages.end() && language->channelMode == Audio::Iso639::Language::SECOND_CHANNEL) {
        return AUDIO_MODE_SECOND_CHANNEL;
    }
    return AUDIO_MODE_FIRST_CHANNEL;
}

bool DvbAudioPlayer::start(unsigned pid, AudioStreamType type, SolvaneIcsDecryptionData* decryption) {
    // A clip owns the decoder.
    if (m_arbitratedPlayer == nullptr || !m_arbitrator.isActive(*m_arbitratedPlayer)) return false;

    Audio::Stream* stream = m_store != nullptr ? m_store->getStreamFromPid(pid) : nullptr;
    m_requestedPid = pid;
    if (m_remapper != nullptr) m_remapper->remapPid(pid);
    if (pid >= AUDIO_NO_PID) return false;

    m_audio.audioPause(ZAZ_PLAY_NORMAL_SPEED);
    AudioChannelMode channelMode = m_currentChannelMode;
    if (pid == m_decodingPid && m_decoding) refreshChannelInformation();

    bool typeChanged = false;
    if (stream != nullptr && !m_explicitStart) {
        typeChanged = m_selectedSource.streamType() != type;
        if (!m_sourceSelected) {
            m_selectedSource = m_selector.selectDefaultStreamSource(m_store->begin(), m_store->end());
        }
        channelMode = channelModeOf(*stream);
    }

    // Keep a running decoder when it plays this PID and type; stop it when it plays another.
    bool keepRunning = pid == m_decodingPid && !typeChanged && m_decoding;
    if (!keepRunning && m_decoding) {
        if (m_audio.audioStop()) {
            m_decoding = false;
        } else if (pid == m_decodingPid) {
            keepRunning = true;
        }
    }
    bool heAacLevel2 = false;
    if (!keepRunning) {
        if (stream != nullptr && !m_explicitStart) {
            type = stream->type;
            heAacLevel2 = stream->aacType.isHighEfficiencyAACLevel2();
        }
        if (!m_audio.isAudioStreamTypeSupported(type)) return false;
    }

    // The channel mode goes to the decoder once after each start, stop and deactivation, and
    // whenever another language of the running dual-mono stream is chosen.
    if (channelMode == AUDIO_MODE_STEREO) channelMode = m_defaultChannelMode;
    if (m_channelModePending || channelMode != m_currentChannelMode) {
        m_currentChannelMode = channelMode;
        m_audio.setAudioChannelMode(channelMode);
        m_channelModePending = false;
    }
    if (pid == m_decodingPid && m_decoding) return true;

    m_decodingPid = pid;
    m_audio.setVolume(0, true);
    m_decoding = m_audio.audioStart(pid, *m_statusListener, type, heAacLevel2);
    if (!m_decoding) return false;
    m_channelModePending = true;
    if (decryption != nullptr && decryption->isPidEncrypted(static_cast<int>(m_decodingPid))) startDescrambling(*decryption);
    // The sound stays muted until the decoding-started call-back restores the volume.
    return true;
}

// Opens a descrambler channel for the decoding PID with the interaction channel's keys. A failure
// at any step leaves the audio playing undescrambled.
void DvbAudioPlayer::startDescrambling(const SolvaneIcsDecryptionData& decryption) {
    if (m_descramblerChannel != nullptr && m_descrambler->channelClose(m_descramblerChannel)) m_descramblerChannel = nullptr;
    const uint32_t parameters[4] = {0, m_decodingPid, DESCRAMBLER_ALGORITHM, DESCRAMBLER_MODE};
    AnyAudioDescrambler::Channel channel = m_descrambler->channelOpen(parameters);
    if (channel == nullptr) return;
    m_descramblerChannel = channel;
    // The two keys, then the two IVs (the even entry first in each pair): the even and the odd key,
    // each with the stream's one IV.
    using D = SolvaneIcsDecryptionData;
    const D::KeyBlock* const blocks[4] = {&decryption.keys[D::EVEN_KEY], &decryption.keys[D::ODD_KEY],
                                          &decryption.keys[D::INITIALISATION_VECTOR], &decryption.keys[D::INITIALISATION_VECTOR]};
    if (m_descrambler->setKeysAndIVs(channel, blocks)) m_descrambler->setPid(channel, m_decodingPid);
}

void DvbAudioPlayer::closeDescrambler() {
    if (m_descramblerChannel == nullptr) return;
    m_descrambler->channelClose(m_descramblerChannel);
    m_descramblerChannel = nullptr;
}

// Asks the decoder for the layout of the requested stream. A single-language stream that turns out
// to be dual mono gains "und" for its second channel, so both channels can be offered. True when
// the stream's layout changed.
bool DvbAudioPlayer::refreshChannelInformation() {
    Audio::Stream* stream = m_store != nullptr ? m_store->getStreamFromPid(m_requestedPid) : nullptr;
    if (stream == nullptr) return false;
    AudioChannelInfo info = AUDIO_CHANNELS_OTHER;
    if (!m_audio.getAudioChannelInfo(info)) return false;
    if (info == AUDIO_CHANNELS_DUAL_MONO && stream->languages().size() < 2) {
        Audio::Iso639::push_back(stream->secondLanguages, Audio::Iso639::undefinedLanguage(Audio::Iso639::Language::WHOLE_STREAM));
    }
    if (info == stream->channelInfo) return false;
    stream->channelInfo = info;
    return true;
}

void DvbAudioPlayer::forgetDecoding() {
    m_decodingPid = AUDIO_NO_PID;
    m_requestedPid = AUDIO_NO_PID;
    m_decoding = false;
    m_channelModePending = true;
}

bool DvbAudioPlayer::stopAudio() {
    bool stopped = m_audio.audioStop();
    if (stopped) forgetDecoding();
    closeDescrambler();
    return stopped;
}

void DvbAudioPlayer::notifyDeactivate(bool) { forgetDecoding(); }

bool DvbAudioPlayer::setAudioChannelMode(AudioChannelMode mode) {
    m_defaultChannelMode = mode;
    m_currentChannelMode = mode;
    return m_audio.setAudioChannelMode(mode);
}

bool DvbAudioPlayer::getSelectedSource(Audio::Source& source) const {
    source = m_selectedSource;
    return m_sourceSelected;
}

bool DvbAudioPlayer::selectSource(const Audio::Source& source) {
    if (m_store == nullptr || m_selector.matchStream(source, m_store->begin(), m_store->end()) == m_store->end()) {
        return m_sourceSelected;
    }
    m_selectedSource = source;
    m_sourceSelected = true;
    return true;
}

void DvbAudioPlayer::preselectSource(const Audio::Source& source) {
    m_selectedSource = source;
    m_sourceSelected = true;
}

void DvbAudioPlayer::clearSelectedSource() {
    m_sourceSelected = false;
    m_selectedSource = Audio::Source();
}

bool DvbAudioPlayer::isAC3DualMono(bool& dualMono) const {
    const Audio::Stream* stream = m_store != nullptr ? m_store->getStreamFromPid(m_selectedSource.pid()) : nullptr;
    AudioStreamType type = m_selectedSource.streamType();
    if (stream == nullptr || (type != AudioStreamTypes::AC3 && type != AudioStreamTypes::EAC3)) return false;
    dualMono = stream->ac3Type.numberOfChannels() == 1;
    return true;
}

void DvbAudioPlayer::setCountry(CountryCode country) {
    m_selector.setCountry(country);
    m_audio.setCountry(country);
}

void DvbAudioPlayer::audioDecodeStarted() {
    if (!m_explicitStart && refreshChannelInformation()) {
        unsigned pid = AUDIO_NO_PID;
        AudioStreamType type = AudioStreamTypes::MPEG;
        if (computeStreamParameters(pid, type)) {
            m_channelModePending = true;
            start(pid, type, nullptr);
        }
    }
    m_outputControl.refreshVolume();
}

bool DvbAudioPlayer::getSelectedAudioChannelInfo(AudioChannelInfo& info) {
    const Audio::Stream* stream = m_store != nullptr ? m_store->getStreamFromPid(m_requestedPid) : nullptr;
    if (stream == nullptr) return false;
    if (!m_explicitStart && refreshChannelInformation()) {
        unsigned pid = AUDIO_NO_PID;
        AudioStreamType type = AudioStreamTypes::MPEG;
        if (computeStreamParameters(pid, type)) {
            start(pid, type, nullptr);
            m_outputControl.refreshVolume();
        }
    }
    info = stream->channelInfo;
    return true;
}

bool DvbAudioPlayer::getAudioStreamType(AudioStreamType& type) {
    type = m_audio.getAudioStreamType();
    return true;
}

bool DvbAudioPlayer::getAudioChannelInfo(AudioChannelInfo& info) {
    if (m_store == nullptr || m_store->getStreamFromPid(m_requestedPid) == nullptr) return false;
    return m_audio.getAudioChannelInfo(info);
}
