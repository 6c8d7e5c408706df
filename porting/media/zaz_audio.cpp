// Opening, starting and stopping audio decoding, the decoders' notifications, channel mode and
// channel information, the SPDIF delay and the restart of audio.
#include "porting/media/zaz_audio_private.h"

#include "platform/chip/SyncChannel.h"
#include "platform/chip/WavFileSink.h"
#include "platform/kernel/plat_refusal.h"
#include "porting/media/dorevo_playback.h"
#include "porting/media/zaz_global_handles.h"
#include "porting/media/zaz_hdmi.h"
#include "porting/media/zaz_media_player_hooks.h"
#include "porting/media/zaz_pid_channel.h"
#include "porting/media/zaz_stc.h"
#include "porting/media/zaz_video.h"
#include "utilities/os/quolt_root.h"
#include "utilities/os/zidad_debug.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <string>

// Turns true in this file with the first PTS of the main decoder, not with the start itself, and
// false again in ZAZ_AudioStop on the main record.
std::atomic<bool> g_mainAudioRunning(false);

namespace {

// Entry 0 is the main audio, entry 1 the audio description. The records are static and serve as
// the handles given out, so a handle stays valid and is never freed.
ZAZ_AudioRecord g_audio[2];
// The PID channel of the main audio in use, set by a start and emptied by fullStop; a start of the
// description does not change it.
ZAZ_PidChannelRecord g_audioPid = {nullptr, ZAZ_NO_PID};
std::atomic<bool> g_firstPtsSinceStart(false);  // M4's first-time flag
std::atomic<uint32_t> g_heAacLevel2(0);           // the next HE-AAC stream is level 2

void callStart(ZAZ_AudioRecord* audio, ZAZ_AudioStatus status, uint32_t word1, uint32_t word2) {
    // The pointer is read once, so the test and the call use the same one. The caller may have
    // passed no callback.
    ZAZ_AudioStartCallback callback = audio->callback;
    if (callback != nullptr) callback(audio->userData, status, word1, word2);
}

// --- notifications of decoder 0 (M1 to M4) and decoder 2 (A1 to A3) ---------------------------

void onMainSourceChanged(void* context, int) {
    ZAZ_AudioRecord* audio = static_cast<ZAZ_AudioRecord*>(context);
    if (audio->source == ZAZ_SOURCE_MEDIA_PLAYER) media_play_started();
}

void onMainLockChanged(void* context, int) {
    ZAZ_AudioRecord* audio = static_cast<ZAZ_AudioRecord*>(context);
    // For these sources the lock is not reported; their start callback comes from onMainFirstPts,
    // when the first PTS arrives.
    if (audio->source == ZAZ_SOURCE_RECORDING_PLAYBACK || audio->source == ZAZ_SOURCE_MEDIA_PLAYER || dorevo_is_playaback_active()) {
        return;
    }
    if (audio->clipPlaying) zaz_audio_clip_decoder_runs();
    AudioDecoder::Status status;
    audio->decoders[0]->getStatus(&status);
    if (!status.locked) return;
    bool expected = false;
    // The exchange lets one lock report through per start, however often the lock is lost and
    // found again; ZAZ_AudioStart resets the flag.
    if (audio->startedReported.compare_exchange_strong(expected, true)) callStart(audio, ZAZ_AUDIO_PLAYABLE, 0, 0);
}

void onMainPtsError(void*, int) {}

void onMainFirstPts(void* context, int param) {
    ZAZ_AudioRecord* audio = static_cast<ZAZ_AudioRecord*>(context);
    if (audio->index == ZAZ_AUDIO_MAIN) g_mainAudioRunning = true;
    bool expected = true;
    // This flag is separate from startedReported, so a live source can get both reports: one at
    // the lock with a first word of 0, and one here with the notification's parameter.
    // ZAZ_AudioStart arms the flag, and the first PTS after it uses it up.
    if (g_firstPtsSinceStart.compare_exchange_strong(expected, false)) {
        callStart(audio, ZAZ_AUDIO_PLAYABLE, static_cast<uint32_t>(param), 0);
    }
    media_play_started();
}

void onDescriptionSourceChanged(void*, int) {}

void onDescriptionLockChanged(void* context, int) {
    ZAZ_AudioRecord* audio = static_cast<ZAZ_AudioRecord*>(context);
    AudioDecoder::Status status;
    audio->decoders[2]->getStatus(&status);
    // The lock is only noted here; the description's callback is called from its first PTS.
    if (status.locked) audio->startedReported = true;
}

void onDescriptionFirstPts(void* context, int param) {
    callStart(static_cast<ZAZ_AudioRecord*>(context), ZAZ_AUDIO_PLAYABLE, static_cast<uint32_t>(param), 0);
}

// The dual-mono mode word of a channel mode.
int dualMonoWord(uint32_t mode) {
    // Modes 1 to 3 become words 0 to 2; mode 0, the value after ZAZ_AudioInit, and unknown modes
    // give 3.
    switch (mode) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    default: return 3;
    }
}

// Decoder 0 belongs to the main audio and decoder 2 to the description. Decoder 1 is never
// returned here, so code that needs it has to address it directly.
AudioDecoder* decoderOf(ZAZ_AudioRecord* audio) { return audio->decoders[audio->index == ZAZ_AUDIO_DESCRIPTION ? 2 : 0]; }

bool isAc3Kind(unsigned codec) { return codec == AUDIO_CODEC_AC3 || codec == AUDIO_CODEC_EAC3; }

bool isAacKind(unsigned codec) {
    return codec == AUDIO_CODEC_AAC_ADTS || codec == AUDIO_CODEC_AAC_LOAS || codec == AUDIO_CODEC_AAC_PLUS_LOAS ||
           codec == AUDIO_CODEC_AAC_PLUS_ADTS;
}

// The codec's mode words, the output mode words and the channel mode, as a start sets them.
void applyCodecSettings(ZAZ_AudioRecord* audio, unsigned codec) {
    // This runs inside a start, after the outputs are connected and before the decoders run.
    // Settings are read, changed and written back throughout, so that fields not named here keep
    // their values.
    AudioDecoder* d0 = audio->decoders[0];
    AudioDecoder* d1 = audio->decoders[1];
    AudioDecoder::CodecSettings codecSettings;
    if (isAc3Kind(codec)) {
        d0->getCodecSettings(codec, &codecSettings);
        codecSettings.first = 1;
        codecSettings.second = 1;
        d0->setCodecSettings(codec, codecSettings);
        // Decoder 1 gets the same words for AC-3 only; for E-AC-3 its codec settings stay
        // untouched.
        if (codec == AUDIO_CODEC_AC3) d1->setCodecSettings(codec, codecSettings);
    } else if (isAacKind(codec)) {
        d0->getCodecSettings(codec, &codecSettings);
        codecSettings.first = 92;
        codecSettings.second = 0;
        d0->setCodecSettings(codec, codecSettings);
    }
    // The output mode is written to all three decoders and follows the codec, so it also replaces
    // the 2 that ZAZ_AudioOpen gave decoder 1 when the stream is neither AC-3 nor E-AC-3.
    for (AudioDecoder* decoder : audio->decoders) {
        AudioDecoder::Settings settings;
        decoder->getSettings(&settings);
        settings.outputMode = isAc3Kind(codec) ? 2 : 0;
        decoder->setSettings(settings);
    }
    AudioDecoder::Settings settings;
    // The settings are read again after the loop, so that writing the dual-mono word does not
    // bring back the old output mode.
    decoderOf(audio)->getSettings(&settings);
    settings.dualMonoMode = dualMonoWord(audio->channelMode);
    decoderOf(audio)->setSettings(settings);
}

// The full stop of the main record.
void fullStop(ZAZ_AudioRecord* audio) {
    // The chain is taken down from the decoders outwards: first they stop, then the outputs and
    // the sync channel lose their inputs, and the PID channel that fed them is closed afterwards.
    // All three decoders are stopped, so a running description ends as well.
    for (AudioDecoder* decoder : audio->decoders) {
        if (decoder->isStarted()) decoder->stop();
    }
    if (audio->platform.spdifOutput != nullptr) audio->platform.spdifOutput->removeAllInputs();
    if (audio->platform.hdmiOutput != nullptr) audio->platform.hdmiOutput->audio().removeAllInputs();
    SyncChannel* sync = zaz_StcGetSyncChannelHandle();
    if (sync != nullptr) {
        SyncChannel::Settings settings;
        sync->getSettings(&settings);
        // Both inputs are cleared, so the sync channel keeps no connector of a decoder that has
        // stopped.
        settings.audioInput[0] = AudioConnector::none();
        settings.audioInput[1] = AudioConnector::none();
        sync->setSettings(settings);
    }
    close_ac3_encode_handle();
    // The shared record is emptied before the channel closes, so ZAZ_Audio_GetPidChannel does not
    // lead to a closed channel.
    g_audioPid.channel = nullptr;
    g_audioPid.pid = ZAZ_NO_PID;
    // The channel is closed for the source it was opened with. lastSource holds that source, as
    // audio->source may have been changed by ZAZ_AudioSelectSource since; it therefore must not be
    // reset earlier.
    zaz_close_pid_channel(audio->lastSource, audio->startSettings.pidChannel);
    if (audio->platform.hdmiOutput != nullptr) zaz_hdmiSetVolume(&audio->platform.hdmiOutput->audio(), 0, 0);
    audio->firstVolume = true;
    zaz_audio_clear_output_flags();
    // Without a last source and PID the next ZAZ_AudioStart cannot pass for a repeat, and a
    // further ZAZ_AudioStop returns early.
    audio->lastSource = ZAZ_AUDIO_NO_SOURCE;
    audio->lastPid = ZAZ_NO_PID;
    audio->state = ZAZ_AUDIO_STATE_STOPPED;
    // The volume is lost here, as are the callback and user data below; zaz_AudioRestart saves
    // them before it stops the audio.
    audio->volume = 0;
    audio->startSettings.pidChannel = nullptr;
    audio->startSettings.stcChannel = nullptr;
    audio->callback = nullptr;
    audio->userData = nullptr;
}

// "audio_outputs": what the simulated outputs run with: the delay added at the S/PDIF output and
// the level at which the audio description decoder is mixed in (-1 without the output or decoder).
void audioOutputsCommand(void*) {
    ChipPlatform::Configuration configuration;
    ChipPlatform::instance().getConfiguration(&configuration);
    long delay = -1;
    if (configuration.spdifOutput != nullptr) {
        AudioOutput::Settings settings;
        configuration.spdifOutput->getSettings(&settings);
        delay = long(settings.additionalDelayMs);
    }
    long level = -1;
    if (AudioDecoder* description = get_audio_decode_handle(2)) {
        AudioDecoder::Settings settings;
        description->getSettings(&settings);
        level = long(settings.volumeMatrix[0][0]);
    }
    ZIDAD_DebugPrintf("audio outputs: S/PDIF delay %ld ms, description level %ld\n", delay, level);
}

// "audio_wav <file>": the DAC's sound from now on into a new WAV file (the file lands in the root
// folder, a relative one as if it began with "/", and one with a ".." segment is refused; 16-bit
// PCM at the rate of the first samples written), in place of the sink there was (the window's, or
// none); "audio_wav off" closes the file and puts that sink back.
std::mutex g_wavMutex;  // guards the two below
std::shared_ptr<WavFileSink> g_wavSink;
// Meaningful only while g_wavSink is set. It may be null, when there was no sink before, and is
// then put back as null.
std::shared_ptr<AudioSink> g_sinkBeforeWav;

// Whether a "/"-separated path holds a ".." segment.
bool hasParentSegment(const std::string& file) {
    // Whole segments are compared, so "a/../b" and a bare ".." are found while "a..b" and "..."
    // pass. The loop also runs with start equal to the size, for the part after a final slash, and
    // ends when start goes one past it.
    size_t start = 0;
    while (start <= file.size()) {
        size_t end = file.find('/', start);
        if (end == std::string::npos) end = file.size();
        if (file.compare(start, end - start, "..") == 0) return true;
        start = end + 1;
    }
    return false;
}

void audioWavCommand(void* argument) {
    std::string file = argument != nullptr ? static_cast<const char*>(argument) : "";
    // A blank argument works without a special case: no character is found, so everything is
    // erased, and in the next line npos + 1 is 0, which is a valid position in the empty string.
    file.erase(0, file.find_first_not_of(" \t"));
    file.erase(file.find_last_not_of(" \t\r\n") + 1);
    if (file.empty()) {
        ZIDAD_DebugOut("usage: audio_wav <file>|off\n", 0);
        return;
    }
    std::lock_guard<std::mutex> lock(g_wavMutex);
    if (file == "off") {
        if (g_wavSink == nullptr) {
            ZIDAD_DebugOut("audio wav: none\n", 0);
            return;
        }
        // The earlier sink is back in place before the frame count is printed and the WAV sink is
        // let go.
        setChipAudioSink(g_sinkBeforeWav);
        ZIDAD_DebugPrintf("audio wav: off, %llu frames kept\n", static_cast<unsigned long long>(g_wavSink->framesWritten()));
        g_wavSink.reset();
        g_sinkBeforeWav.reset();
        return;
    }
    // The file is always one under the root folder: a relative name counts from the root, and a
    // ".." segment, which could climb out of it, is refused.
    if (hasParentSegment(file)) {
        ZIDAD_DebugPrintf("audio wav: %s leaves the root folder\n", file.c_str());
        return;
    }
    // The name is not empty at this point, so its first character can be read. "a.wav" and
    // "/a.wav" give the same path.
    const std::string path = quoltRootPath((file[0] == '/' ? file : "/" + file).c_str());
    std::shared_ptr<WavFileSink> sink = std::make_shared<WavFileSink>(path);
    // The new file is tested before a sink is exchanged, so a failure leaves the present output
    // running, an earlier WAV file included.
    if (!sink->isOpen()) {
        ZIDAD_DebugPrintf("audio wav: cannot write %s\n", path.c_str());
        return;
    }
    // The earlier sink is remembered only when no WAV file is active. Otherwise a second audio_wav
    // would store the first WAV sink, and "off" would bring that back instead of the original one.
    if (g_wavSink == nullptr) g_sinkBeforeWav = chipAudioSink();
    g_wavSink = sink;
    setChipAudioSink(sink);
    ZIDAD_DebugPrintf("audio wav: the DAC's sound goes to %s\n", path.c_str());
}

}  // namespace

// Each index other than the description's leads to the main record, so an unknown index does not
// reach outside the array.
ZAZ_AudioRecord* zaz_audio_record(unsigned index) { return &g_audio[index == ZAZ_AUDIO_DESCRIPTION ? 1 : 0]; }

// The AAC types without ADTS in their name map to the LOAS codecs. An unknown type gives
// AUDIO_CODEC_NONE, and the caller has to deal with that.
unsigned zaz_audio_codec(ZAZ_AudioStreamType streamType) {
    switch (streamType) {
    case ZAZ_AUDIO_MPEG: return AUDIO_CODEC_MPEG;
    case ZAZ_AUDIO_AC3: return AUDIO_CODEC_AC3;
    case ZAZ_AUDIO_EAC3: return AUDIO_CODEC_EAC3;
    case ZAZ_AUDIO_AAC: return AUDIO_CODEC_AAC_LOAS;
    case ZAZ_AUDIO_HE_AAC: return AUDIO_CODEC_AAC_PLUS_LOAS;
    case ZAZ_AUDIO_HE_AAC_ADTS: return AUDIO_CODEC_AAC_PLUS_ADTS;
    case ZAZ_AUDIO_AAC_ADTS: return AUDIO_CODEC_AAC_ADTS;
    default: return AUDIO_CODEC_NONE;
    }
}

const char* AudioStreamTypeString(ZAZ_AudioStreamType streamType) {
    // The stream type is the index into this table. Type 6 has no name but keeps its place, so
    // that 7 still finds "aac_adts"; ZAZ_IsAudioStreamTypeSupported leaves out 6 as well.
    static const char* const kNames[] = {"mpeg", "ac3", "eac3", "aac", "he_aac", "he_aac_adts", "", "aac_adts"};
    if (streamType > 7) return "ERROR audio_stream_type unknown";
    return kNames[streamType];
}

bool ZAZ_IsAudioStreamTypeSupported(ZAZ_AudioStreamType streamType) { return streamType <= 5 || streamType == 7; }

int ZAZ_AudioInit(const unsigned* index) {
    // A null index counts as success with nothing done; 0 is returned only when the switch refuses
    // the call.
    if (index == nullptr) return 1;
    if (plat_call_refused("ZAZ_AudioInit", static_cast<long>(*index))) return 0;
    // The function runs once per record and may run again later, while the console commands are to
    // be registered a single time.
    static bool commandRegistered = false;
    if (!commandRegistered) {
        commandRegistered = true;
        ZIDAD_RegisterCommand("audio_outputs", "Show the S/PDIF delay and the audio description level at the outputs", audioOutputsCommand,
                              ZIDAD_DEBUG_PARAM_NONE);
        ZIDAD_RegisterCommand("audio_wav", "Keep the DAC's sound in a WAV file from now on: <file>, or off", audioWavCommand,
                              ZIDAD_DEBUG_PARAM_STRING);
    }
    ZAZ_AudioRecord* audio = zaz_audio_record(*index);
    // The digital output choice is not among the values reset here, so it outlives a repeated
    // initialisation.
    audio->index = *index == ZAZ_AUDIO_DESCRIPTION ? 1 : 0;
    audio->source = 0;
    audio->lastSource = ZAZ_AUDIO_NO_SOURCE;
    audio->lastPid = ZAZ_NO_PID;
    audio->lastStreamType = 0;
    audio->channelMode = 0;
    audio->spdifDelay = 0;
    audio->firstVolume = true;
    audio->startedReported = false;
    audio->callback = nullptr;
    audio->userData = nullptr;
    std::memset(&audio->startSettings, 0, sizeof audio->startSettings);
    audio->adActive = false;
    audio->volume = 0;
    audio->hdmiVolumeDone = false;
    // The semaphore is made once and kept by a later initialisation, which would otherwise lose
    // it; a clip loaded before stays.
    if (audio->semaphore == nullptr) audio->semaphore = ZIDAD_SemaphoreCreate(1);
    audio->state = ZAZ_AUDIO_STATE_INITIALISED;
    return 1;
}

ZAZ_AudioHandle ZAZ_AudioOpen(const ZAZ_AudioOpenParams* params) {
    if (params == nullptr) return nullptr;
    ZAZ_AudioRecord* audio = zaz_audio_record(params->index);
    // A missing semaphore shows that the record was never initialised, so opening works without a
    // ZAZ_AudioInit before it.
    if (audio->semaphore == nullptr) {
        unsigned index = params->index;
        ZAZ_AudioInit(&index);
    }
    ZIDAD_SemaphoreWait(audio->semaphore);
    audio->index = params->index == ZAZ_AUDIO_DESCRIPTION ? 1 : 0;
    audio->channelMode = params->channelMode;
    audio->lastSource = ZAZ_AUDIO_NO_SOURCE;
    audio->lastPid = ZAZ_NO_PID;
    audio->state = ZAZ_AUDIO_STATE_OPENED;
    audio->parserBand = get_parser_band_handle(0);
    // Both records hold all three decoders, not just their own: a start applies settings to each
    // of them and a full stop ends them together.
    for (unsigned i = 0; i < 3; ++i) audio->decoders[i] = get_audio_decode_handle(i);
    bool ok = true;
    AudioDecoder::Settings settings;
    if (audio->index == ZAZ_AUDIO_MAIN) {
        // The notifications carry the record as their context, which is why it has to live as long
        // as the decoders do. The settings are read first so that only the callbacks change.
        audio->decoders[0]->getSettings(&settings);
        settings.sourceChanged = ChipCallback{onMainSourceChanged, audio, 0};
        settings.lockChanged = ChipCallback{onMainLockChanged, audio, 0};
        settings.ptsError = ChipCallback{onMainPtsError, audio, 0};
        settings.firstPts = ChipCallback{onMainFirstPts, audio, 0};
        ok = audio->decoders[0]->setSettings(settings) == 0;
    } else {
        audio->decoders[2]->getSettings(&settings);
        settings.sourceChanged = ChipCallback{onDescriptionSourceChanged, audio, 0};
        settings.lockChanged = ChipCallback{onDescriptionLockChanged, audio, 0};
        settings.firstPts = ChipCallback{onDescriptionFirstPts, audio, 0};
        ok = audio->decoders[2]->setSettings(settings) == 0;
    }
    audio->decoders[1]->getSettings(&settings);
    settings.outputMode = 2;
    ok = ok && audio->decoders[1]->setSettings(settings) == 0;
    // The record keeps its own copy of the platform's outputs, which fullStop and ZAZ_AudioDelay
    // use later.
    ChipPlatform::instance().getConfiguration(&audio->platform);
    ZIDAD_SemaphoreSignal(audio->semaphore);
    return ok ? audio : nullptr;
}

// There is nothing to free, as the handle is a static record; decoding is ended by ZAZ_AudioStop.
void ZAZ_AudioClose(ZAZ_AudioHandle) {}

unsigned ZAZ_AudioSelectSource(ZAZ_AudioHandle audio, ZAZ_DeviceSource source) {
    if (audio == nullptr) return 0;
    // Choosing a source does not touch running audio. The next ZAZ_AudioStart compares it with
    // lastSource and opens the PID channel on it.
    audio->source = source;
    audio->parserBand = get_parser_band_handle(source);
    return audio->parserBand;
}

int ZAZ_AudioStart(ZAZ_AudioHandle audio, uint32_t pid, void* userData, ZAZ_AudioStartCallback callback,
                   ZAZ_AudioStreamType streamType) {
    // A start ends a clip or stream in progress, notes what was asked for, opens the PID channel,
    // connects the outputs and the sync channel, applies the codec settings and then lets the
    // decoders run. The record's semaphore is held throughout, so starts and stops of one record
    // cannot overlap.
    if (audio == nullptr) return 0;
    // Armed before the decoders can run, so that the first PTS of this start is not missed.
    g_firstPtsSinceStart = true;
    ZIDAD_SemaphoreWait(audio->semaphore);
    if (audio->clipPlaying) zaz_audio_stop_clip(audio);
    zaz_audio_forget_clip(audio);
    // In power mode 0 nothing is started, yet 1 is returned. The request is not stored, so the
    // caller has to start again later.
    if (ZAZ_GetPowerMode() == 0) {
        ZIDAD_SemaphoreSignal(audio->semaphore);
        return 1;
    }
    // A repeat of the start in force is a no-op only while that stream decodes: a start that
    // failed for want of a PID channel is tried again.
    if (audio->source == audio->lastSource && pid == audio->lastPid && streamType == audio->lastStreamType &&
        audio->state == ZAZ_AUDIO_STATE_DECODING) {
        ZIDAD_SemaphoreSignal(audio->semaphore);
        return 1;
    }
    // The description is only disconnected, because a full stop would end the main audio too.
    if (audio->state == ZAZ_AUDIO_STATE_DECODING) {
        if (audio->index == ZAZ_AUDIO_DESCRIPTION) {
            zaz_audio_disconnect_description();
        } else {
            fullStop(audio);
        }
    }
    // These are set after the stop above, since fullStop clears the callback and user data.
    audio->callback = callback;
    audio->userData = userData;
    audio->lastSource = audio->source;
    audio->lastPid = pid;
    audio->lastStreamType = streamType;
    // The playback is stopped while the decoder takes its PID channel from it, and started again
    // once the decoders run (below): before, only an audio-only recording was, so a recording
    // with pictures whose sound started after its pictures stood still from then on.
    bool playbackHeld = false;
    if (audio->source == ZAZ_SOURCE_RECORDING_PLAYBACK && dorevo_is_playaback_active() && !dorevo_is_chase_play_active()) {
        dorevo_stop_playback();
        playbackHeld = true;
    }
    unsigned codec = zaz_audio_codec(streamType);
    AudioDecoder::getDefaultStartSettings(&audio->startSettings);
    audio->startSettings.codec = codec;
    audio->startSettings.pidChannel = zaz_open_pid_channel(audio->source, pid);
    if (audio->startSettings.pidChannel == nullptr) {
        // The semaphore is released before the callback runs, so the callback may itself start or
        // stop audio without waiting on this thread for ever.
        ZIDAD_SemaphoreSignal(audio->semaphore);
        callStart(audio, ZAZ_AUDIO_ERROR, 0, 0);
        return 0;
    }
    if (audio->index == ZAZ_AUDIO_DESCRIPTION) {
        // The description decoder gets no STC channel of its own; the main audio takes the shared
        // one and connects the digital output.
        audio->startSettings.stcChannel = nullptr;
        zaz_audio_connect_description();
        audio->adActive = true;
    } else {
        audio->startSettings.stcChannel = zaz_StcGetChannel();
        zaz_AudioOutputConnect(codec, audio->digitalOutput);
    }
    zaz_AudioSyncChannel();
    applyCodecSettings(audio, codec);
    if (audio->index == ZAZ_AUDIO_MAIN) {
        g_audioPid.channel = audio->startSettings.pidChannel;
        g_audioPid.pid = static_cast<uint16_t>(pid);
    }
    audio->startedReported = false;
    // An audio-only playback is started again before the decoders, other playbacks after them.
    // Clearing playbackHeld prevents a second start below.
    if (audio->source == ZAZ_SOURCE_RECORDING_PLAYBACK && dorevo_is_playaback_active() && dorevo_is_only_audo_playback()) {
        dorevo_start_playback();
        playbackHeld = false;
    }
    audio->state = ZAZ_AUDIO_STATE_DECODING;
    zaz_audio_start_decoders(true);
    if (playbackHeld) dorevo_start_playback();
    // A recording or a TS file is read from storage, and for these two sources ASTM is not
    // started.
    if (audio->source != ZAZ_SOURCE_RECORDING_PLAYBACK && audio->source != ZAZ_SOURCE_TS_FILE_PLAYER) {
        zaz_SetAstm(0);
        zaz_StartAstm();
    }
    ZIDAD_SemaphoreSignal(audio->semaphore);
    return 1;
}

int ZAZ_AudioStop(ZAZ_AudioHandle audio) {
    if (audio == nullptr) return 1;
    // Cleared before the wait, so readers see the end of the main audio even while another call
    // holds the semaphore.
    if (audio->index == ZAZ_AUDIO_MAIN) g_mainAudioRunning = false;
    ZIDAD_SemaphoreWait(audio->semaphore);
    zaz_StopAstm();
    // With no source remembered and no clip there is nothing to take down; this is the normal case
    // of a second stop.
    if (audio->lastSource == ZAZ_AUDIO_NO_SOURCE && !audio->clipPlaying) {
        ZIDAD_SemaphoreSignal(audio->semaphore);
        return 1;
    }
    if (audio->clipPlaying) {
        zaz_audio_stop_clip(audio);
        // After a clip the full stop is applied to the main record, whichever handle was passed
        // in.
        fullStop(zaz_audio_record(ZAZ_AUDIO_MAIN));
    } else if (audio->state == ZAZ_AUDIO_STATE_DECODING) {
        if (audio->index == ZAZ_AUDIO_DESCRIPTION) {
            zaz_audio_disconnect_description();
            audio->adActive = false;
        } else {
            fullStop(audio);
        }
    }
    ZIDAD_SemaphoreSignal(audio->semaphore);
    return 1;
}

bool zaz_AudioIsActive() { return g_audio[0].state == ZAZ_AUDIO_STATE_DECODING; }

int zaz_AudioStop() { return ZAZ_AudioStop(&g_audio[0]); }

uint32_t zaz_AudioGetDigitalOut() { return g_audio[0].digitalOutput; }

ZAZ_PidChannelRecord* ZAZ_Audio_GetPidChannel() { return &g_audioPid; }

ZAZ_AudioHandle getAudioHandleForTestMenu() { return &g_audio[0]; }

int zaz_AudioRestart() {
    ZAZ_AudioRecord* main = &g_audio[0];
    ZAZ_AudioRecord* description = &g_audio[1];
    // 3 means that nothing was decoding. It is not 0, so ZAZ_AudioDelay, which tests for 0, does
    // not take it for a failure.
    if (main->state != ZAZ_AUDIO_STATE_DECODING) return 3;
    // Stopping wipes the PID, callback and user data from the main record, so all that a new start
    // needs is copied for both records first.
    struct Remembered {
        uint32_t pid;
        ZAZ_AudioStreamType type;
        ZAZ_AudioStartCallback callback;
        void* userData;
        bool decoding;
    } kept[2] = {{main->lastPid, main->lastStreamType, main->callback, main->userData, true},
                 {description->lastPid, description->lastStreamType, description->callback, description->userData,
                  description->state == ZAZ_AUDIO_STATE_DECODING}};
    int volume = main->volume;
    // The description stops first and starts last, because the main record's full stop ends all
    // three decoders, the description's included.
    if (kept[1].decoding) ZAZ_AudioStop(description);
    ZAZ_AudioStop(main);
    int result = ZAZ_AudioStart(main, kept[0].pid, kept[0].userData, kept[0].callback, kept[0].type);
    if (kept[1].decoding) ZAZ_AudioStart(description, kept[1].pid, kept[1].userData, kept[1].callback, kept[1].type);
    ZIDAD_SemaphoreWait(main->semaphore);
    // fullStop has set the volume to 0, so the value saved above is applied again, under the
    // semaphore as the start has already released it.
    zaz_audio_apply_volume(main, volume);
    ZIDAD_SemaphoreSignal(main->semaphore);
    return result;
}

bool zaz_AudioDecoderRestart(bool withStc) {
    ZAZ_AudioRecord* main = &g_audio[0];
    // No semaphore means that the main audio was never initialised. Unlike zaz_AudioRestart, this
    // starts only the decoders and leaves PID channel, callback and volume alone.
    if (main->semaphore == nullptr) return false;
    ZIDAD_SemaphoreWait(main->semaphore);
    bool result = zaz_audio_start_decoders(withStc);
    ZIDAD_SemaphoreSignal(main->semaphore);
    return result;
}

int ZAZ_AudioSetDigitalOut(uint32_t choice) {
    // The choice is stored even when nothing is decoding; the next start of the main audio hands
    // it to zaz_AudioOutputConnect. The result is then 3, as zaz_AudioRestart gives it.
    g_audio[0].digitalOutput = choice;
    return zaz_AudioRestart();
}

int ZAZ_SetAudioChannelMode(ZAZ_AudioHandle audio, uint32_t mode) {
    if (audio == nullptr) return 0;
    // The decoder pointers are filled by ZAZ_AudioOpen, so the handle has to be opened before this
    // call.
    AudioDecoder* decoder = decoderOf(audio);
    AudioDecoder::Settings settings;
    decoder->getSettings(&settings);
    int word = dualMonoWord(mode);
    // Both sides have to agree before the call is skipped: the record may already hold the mode
    // while the decoder runs with another word.
    if (mode == audio->channelMode && word == settings.dualMonoMode) return 1;
    audio->channelMode = mode;
    settings.dualMonoMode = word;
    if (decoder->setSettings(settings) != 0) return 0;
    // The main decoder's volume is set again after the mode change; the description's level is
    // left alone.
    if (audio->index == ZAZ_AUDIO_MAIN) zaz_audio_set_decoder_volume(decoder, audio->volume);
    return 1;
}

int ZAZ_GetAudioChannelInfo(ZAZ_AudioHandle audio, uint32_t* info) {
    // A missing argument returns 1 like a success, but *info is not written.
    if (audio == nullptr || info == nullptr) return 1;
    AudioDecoder::Status status;
    decoderOf(audio)->getStatus(&status);
    // A running decoder reports the codec it is decoding; a stopped one has no current value, so
    // the codec of the last start settings is used.
    unsigned codec = decoderOf(audio)->isStarted() ? status.codec : audio->startSettings.codec;
    if (codec == AUDIO_CODEC_MPEG) {
        // Stereo and joint stereo 2, dual channel 1, single channel 0.
        *info = status.mpegMode == 3 ? 0 : (status.mpegMode == 2 ? 1 : 2);
    } else if (isAc3Kind(codec) || isAacKind(codec)) {
        // Every AAC kind reports its channel configuration in the same coding mode.
        *info = status.acmod == 0 ? 1 : (status.acmod == 1 ? 0 : 2);
    } else {
        *info = 2;
    }
    return 1;
}

int ZAZ_AudioDelay(ZAZ_AudioHandle audio, unsigned delayMs) {
    if (audio == nullptr) return 0;
    // Without decoding the delay is only remembered; the output is not touched.
    if (audio->state != ZAZ_AUDIO_STATE_DECODING) {
        audio->spdifDelay = delayMs;
        return 1;
    }
    audio->spdifDelay = delayMs;
    // The output takes the delay first, and the restart then rebuilds the audio with it. If there
    // is no S/PDIF output, or one of the two steps fails, the remembered delay falls back to 0.
    bool ok = zaz_AudioSetDelay(audio->platform.spdifOutput, delayMs) && zaz_AudioRestart() != 0;
    if (!ok) {
        audio->spdifDelay = 0;
        return 0;
    }
    return 1;
}

bool zaz_AudioSetDelay(AudioOutput* output, unsigned delayMs) {
    if (output == nullptr) return false;
    AudioOutput::Settings settings;
    output->getSettings(&settings);
    // An unchanged delay counts as success without writing the output's settings again.
    if (settings.additionalDelayMs == delayMs) return true;
    settings.additionalDelayMs = delayMs;
    return output->setSettings(settings) == 0;
}

void zaz_audio_mute_decoder(bool mute) {
    AudioDecoder* decoder = g_audio[0].decoders[0];
    // Before ZAZ_AudioOpen there is no decoder, and the request is dropped without being
    // remembered.
    if (decoder == nullptr) return;
    AudioDecoder::Settings settings;
    decoder->getSettings(&settings);
    if (settings.muted == mute) return;
    settings.muted = mute;
    decoder->setSettings(settings);
}

int ZAZ_AudioPlayBeep(ZAZ_AudioHandle) { return 0; }

uint32_t ZAZ_GetAudioStreamType(ZAZ_AudioHandle) { return 0; }

// The chip decodes every HE-AAC level alike; the flag is kept for the next start and can be read.
void ZAZ_SetAudioStreamHeAACL2Status(uint32_t status) { g_heAacLevel2 = status; }

uint32_t zaz_AudioGetHeAACL2Status() { return g_heAacLevel2.load(); }

void ZAZ_AudioVolumeCorrection(int) {}

void ZAZ_TraceInit_zaz_audio() {}

void zaz_audio_reset_for_test() {
    // The main record comes first, then the description. A clip is stopped before the test for
    // decoders, so that a record which was never opened loses its clip as well.
    for (unsigned i = 0; i < 2; ++i) {
        ZAZ_AudioRecord* audio = &g_audio[i];
        if (audio->clipPlaying) zaz_audio_stop_clip(audio);
        if (audio->decoders[0] == nullptr) continue;
        if (audio->state == ZAZ_AUDIO_STATE_DECODING) ZAZ_AudioStop(audio);
        audio->source = 0;
        audio->digitalOutput = 0;
        audio->spdifDelay = 0;
        audio->adActive = false;
        audio->volume = 0;
        audio->hdmiVolumeDone = false;
        audio->firstVolume = true;
        audio->channelMode = 0;
        audio->lastStreamType = 0;
        audio->lastSource = ZAZ_AUDIO_NO_SOURCE;
        audio->lastPid = ZAZ_NO_PID;
        // The records go back to opened, not to initialised, because decoder handles,
        // notifications and the semaphore are kept and a start can follow directly.
        audio->state = ZAZ_AUDIO_STATE_OPENED;
    }
    g_mainAudioRunning = false;
    zaz_audio_clear_output_flags();
}
